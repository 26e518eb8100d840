#include "workspace/CRunMonitorDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "platform/Colors.h"
#include "workspace/CMiddleDlg.h"

#include <algorithm>

namespace {
constexpr int kFirstCaption = 83; // start, end, lid, block, total, remaining
constexpr int kTextSegment = 57;
constexpr int kTextStep = 58;
constexpr int kTextCycle = 238;
constexpr UINT kFirstLabelId = 11170;
constexpr UINT kPositionId = 11176;
constexpr int kLineHeight = 32;
constexpr int kLineWidth = 600;
constexpr int kMargin = 40;
constexpr const char16_t* kNoTemperature = u"--℃";
constexpr COLORREF kTextColour = RGB(0x39, 0x45, 0x65);

// Labels whose text changes every second: each paint fills the whole label first.
void StyleLabel(CMyStatic& label)
{
    label.opaque = 1;
    label.backColour = RGB(255, 255, 255);
    label.textColour = kTextColour;
}
} // namespace

CRunMonitorDlg::CRunMonitorDlg(CMiddleDlg* owner) : CDialogEx(129), m_pOwner(owner)
{
    SetBackgroundColor(RGB(255, 255, 255), FALSE);
    m_values[LABEL_LID_TEMP] = kNoTemperature;
    m_values[LABEL_BLOCK_TEMP] = kNoTemperature;
}

BOOL CRunMonitorDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CRect none(0, 0, 0, 0);
    for (int label = 0; label < kLabelCount; ++label) {
        m_labels[label].Create(CString(), WS_CHILD | WS_VISIBLE, none, this, kFirstLabelId + label);
        m_labels[label].SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
        StyleLabel(m_labels[label]);
    }
    m_position.Create(CString(), WS_CHILD | WS_VISIBLE, none, this, kPositionId);
    m_position.SetFont(g_strUiFontFace, ScaleMean(18), 600, 1);
    StyleLabel(m_position);
    m_bCreated = 1;
    Layout();
    RefreshLanguage();
    return TRUE;
}

void CRunMonitorDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bCreated) {
        Layout();
    }
}

void CRunMonitorDlg::Layout()
{
    const int x = ScaleX(kMargin);
    const int width = ScaleX(kLineWidth);
    const int height = ScaleY(kLineHeight);
    m_position.MoveWindow(x, ScaleY(kMargin), width, height);
    for (int label = 0; label < kLabelCount; ++label) {
        m_labels[label].MoveWindow(x, ScaleY(kMargin) + (label + 2) * height, width, height);
    }
}

void CRunMonitorDlg::ResetView(BOOL)
{
    m_protocol.RemoveAll();
    std::fill(std::begin(m_pointCount), std::end(m_pointCount), 0);
    for (int label = 0; label < kLabelCount; ++label) {
        const bool temperature = label == LABEL_LID_TEMP || label == LABEL_BLOCK_TEMP;
        SetStateText(static_cast<eStateLabel>(label), temperature ? CString(kNoTemperature) : CString());
    }
    m_nMarkedSegment = m_nMarkedStep = m_nMarkedCycle = -1;
    ShowPosition();
    if (m_pOwner != nullptr && m_pOwner->GetExperimentData() != nullptr) {
        m_pOwner->GetExperimentData()->ResetMonitorChannelBtSelectState();
    }
}

void CRunMonitorDlg::BuildSeriesFromArray(int count, const CTubeInfo* wells)
{
    const CExperimentData* document = m_pOwner != nullptr ? m_pOwner->GetExperimentData() : nullptr;
    if (count <= 0 || wells == nullptr || document == nullptr || count != document->GetTubeCount()) {
        return;
    }
    m_nSeriesCount = document->GetChannelCount() * count;
}

void CRunMonitorDlg::ShowRunProtocol(const CLinkList<CSegItemInfo>& protocol)
{
    m_protocol = protocol;
    m_nMarkedSegment = m_nMarkedStep = m_nMarkedCycle = -1;
    ShowPosition();
}

int CRunMonitorDlg::SetCurrentStep(int segment, int step, int cycle)
{
    m_nMarkedSegment = segment;
    m_nMarkedStep = step;
    m_nMarkedCycle = cycle;
    ShowPosition();
    return 0;
}

void CRunMonitorDlg::ShowPosition()
{
    if (!m_bCreated) {
        return;
    }
    const CSegItemInfo* segment = m_nMarkedSegment >= 0 ? m_protocol.GetAt(m_nMarkedSegment) : nullptr;
    if (segment == nullptr || m_nMarkedStep < 0 || m_nMarkedStep >= segment->GetStepNum()) {
        m_position.SetWindowText(CString());
        return;
    }
    CString text;
    text.Format(u"%s %d / %d    %s %d / %d    %s %d / %d", Text(kTextSegment), m_nMarkedSegment + 1,
                m_protocol.GetCount(), Text(kTextStep), m_nMarkedStep + 1, segment->GetStepNum(), Text(kTextCycle),
                m_nMarkedCycle + 1, segment->m_nCycleNum);
    m_position.SetWindowText(text);
}

void CRunMonitorDlg::TickRunClock()
{
    CExperimentData* document = m_pOwner != nullptr ? m_pOwner->GetExperimentData() : nullptr;
    if (document == nullptr) {
        return;
    }
    CExperimentInfo* info = document->GetExpInfo();
    const int elapsed = info->GetHasRunSec() + 1;
    info->SetHasRunSec(elapsed);
    const int remaining = std::max(0, info->GetTotalSec() - elapsed);
    info->SetRemainSec(remaining);
    SetStateText(LABEL_REMAIN_TIME, FormatHms(remaining));
}

void CRunMonitorDlg::SetStateText(eStateLabel label, const CString& text)
{
    m_values[label] = text;
    if (m_bCreated) {
        m_labels[label].SetWindowText(Text(kFirstCaption + label) + u": " + text);
    }
}

CString CRunMonitorDlg::GetStateText(eStateLabel label) const
{
    return m_values[label];
}

void CRunMonitorDlg::ClearChart(eChart chart, BOOL)
{
    m_pointCount[chart] = 0;
}

void CRunMonitorDlg::AddLivePoint(eChart chart, int, double, double, double, BOOL)
{
    ++m_pointCount[chart];
}

void CRunMonitorDlg::AutoScaleY(eChart, BOOL, double)
{
}

void CRunMonitorDlg::SetXCycles(int cycles)
{
    m_nXCycles = cycles;
}

void CRunMonitorDlg::SetMeltRange(double from, double to)
{
    m_dMeltFrom = from;
    m_dMeltTo = to;
}

void CRunMonitorDlg::SelectAllWells()
{
}

void CRunMonitorDlg::UpdateCurveVisibility(BOOL)
{
}

int CRunMonitorDlg::RefreshLanguage()
{
    for (int label = 0; label < kLabelCount; ++label) {
        SetStateText(static_cast<eStateLabel>(label), m_values[label]);
    }
    ShowPosition();
    return 0;
}
