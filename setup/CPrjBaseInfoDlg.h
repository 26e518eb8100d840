#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CInterfaceB.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyNewEdit.h"
#include "platform/CDialog.h"

class CReagentItem;

// The base information of a project: name, type, reaction volume and unit. It lives in the
// project editor (host mode 1: name and type edits are reported at once) and on the experiment
// setup page (host mode 0: only type changes are reported). It reads and writes a project only
// when the host asks.
class CPrjBaseInfoDlg : public CDialogEx, public CEditModeAbs, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT IDC_TYPE = 11041;
    static constexpr UINT IDC_NAME = 11042;
    static constexpr UINT IDC_VOLUME = 11043;
    static constexpr UINT IDC_UNIT = 11044;
    static constexpr int kTypeTag = 22;
    static constexpr int kNameTag = 23;
    static constexpr int kHostSetupPage = 0;
    static constexpr int kHostProjectEditor = 1;
    // Results of the field-changed handler.
    enum eFieldResult
    {
        FIELD_REPORTED = 0,
        FIELD_IGNORED = 1,
        FIELD_NO_LISTENER = 2,
    };

    CPrjBaseInfoDlg(int hostMode, CWnd* parent, CInterfaceB* listener);

    void ClearFields();
    // 0, or -1 for a null project.
    int LoadFromItem(const CReagentItem* project);
    int SaveToItem(CReagentItem* project) const;
    void SetFieldsEnabled(BOOL enable, BOOL redraw);
    int SetEditMode(int newMode) override;
    int RefreshLanguage();

    CMyNewCb m_cbType;
    CMyNewEdit m_edName;
    CMyNewEdit m_edVolume;
    CMyNewEdit m_edUnit;

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StyleFields();
    void StyleTypeBox();
    void FillTypeEntries();
    void Layout();
    int OnFieldChanged(WPARAM tag);
    void SetTypeIndex(int type, BOOL redraw);

    int m_nHostMode;
    int m_bCreated = 0;
    CInterfaceB* m_pListener;
    // A loaded type the box has no entry for (3 and 4); written back unless the user picks one.
    int m_nUnlistedType = -1;
};
