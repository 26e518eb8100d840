#pragma once

#include "analysis/CMyDrawCurveDlg.h"
#include "analysis/CStandardCurve.h"
#include "platform/CDialog.h"
#include "platform/Colors.h"

class CExperimentData;

// The data analysis page of an experiment window.
class CDataAnaDlg : public CDialogEx
{
public:
    CDataAnaDlg() : CDialogEx(129) { SetBackgroundColor(RGB(255, 255, 255), FALSE); }

    // What the experiment window asks of the page around a run; the page has no view to reset
    // or reload yet.
    void ResetView() {}
    void ReloadAfterRun() {}
    void SaveDefaultAxes() {}

    // The standard curves of every channel (codes of CStandardCurve::Calculate): the wells get
    // their calculated quantities and the standard-curve chart one fitted series per channel.
    int CalcStandardCurve(CExperimentData* document);
    // One channel after its threshold changed (codes of CStandardCurve::CalculateChannel); its
    // series shows while the channel's analysis button is on.
    int CalcChannelStandardCurve(CExperimentData* document, int channel);

    CStandardCurve m_stdCurve;
    CMyDrawCurveDlg m_chartStdCurve; // fit mode, one series per channel
};
