#pragma once

#include "controls/CEditModeAbs.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/CTubeInfo.h"
#include "platform/CDialog.h"
#include "platform/Colors.h"

#include <utility>
#include <vector>

class CExperimentData;

// The plate and protocol setup page of an experiment window. It holds the protocol being edited
// and the wells of its plate; a run starts from what this page holds.
class CProcSetDlg : public CDialogEx, public CEditModeAbs
{
public:
    CProcSetDlg() : CDialogEx(129) { SetBackgroundColor(RGB(255, 255, 255), FALSE); }

    int SetEditMode(int newMode) override { return std::exchange(mode, newMode) == newMode ? 1 : 0; }

    // The wells of the document, and its protocol when it has one.
    void LoadExperiment(const CExperimentData* document);
    CLinkList<CSegItemInfo>& GetProtocol() { return m_protocol; }
    void SetProtocol(const CLinkList<CSegItemInfo>& protocol);
    std::vector<CTubeInfo>& GetTubes() { return m_tubes; }

private:
    CLinkList<CSegItemInfo> m_protocol;
    std::vector<CTubeInfo> m_tubes;
};
