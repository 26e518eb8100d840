#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyInsertBt.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/CTubeInfo.h"
#include "platform/CDialog.h"
#include "workspace/CMySegDlg.h"

#include <vector>

class CExperimentData;

// The plate and protocol setup page of an experiment window. It holds the protocol being edited,
// in the protocol view of its protocol panel with the buttons that insert, edit and delete
// segments and steps, and the wells of its plate; a run starts from what this page holds.
class CProcSetDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kInsertSegmentId = 11157;
    static constexpr UINT kInsertStepId = 11158;
    static constexpr UINT kEditStepId = 11159;
    static constexpr UINT kEditSegmentId = 11160;
    static constexpr UINT kDeleteId = 11161;
    static constexpr UINT kSegmentBeforeId = 11163;
    static constexpr UINT kSegmentAfterId = 11164;
    static constexpr UINT kSegmentAppendId = 11165;
    static constexpr UINT kStepBeforeId = 11166;
    static constexpr UINT kStepAfterId = 11167;
    static constexpr UINT kStepAppendId = 11168;

    CProcSetDlg();

    BOOL OnInitDialog() override;
    int SetEditMode(int newMode) override;
    int RefreshLanguage();
    CMySegDlg& GetProtocolView() { return m_segDlg; }

    // The wells of the document, and its protocol when it has one.
    void LoadExperiment(const CExperimentData* document);
    const CLinkList<CSegItemInfo>& GetProtocol() const { return m_segDlg.Segments(); }
    void SetProtocol(const CLinkList<CSegItemInfo>& protocol);
    std::vector<CTubeInfo>& GetTubes() { return m_tubes; }

    CMyInsertBt insertSegmentButton;
    CMyInsertBt insertStepButton;
    CMyButton editStepButton{FALSE};
    CMyButton editSegmentButton{FALSE};
    CMyButton deleteButton{FALSE};

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void StyleControls();
    void StyleProtocolView();
    void Layout();
    bool OnDropPart(CMyInsertBt& button) const;
    void ShowInsertMenu(CMyInsertBt& button, const UINT (&commands)[3], const int (&texts)[3]);
    void EditFirstSelectedStep();
    void EditSelectedSegment();

    CMySegDlg m_segDlg;
    std::vector<CTubeInfo> m_tubes;
    int m_bInitialised = 0;
};
