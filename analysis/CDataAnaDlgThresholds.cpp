// The page's threshold lines and their controls: the lines of the delta Rn and normalized
// charts, the threshold edit and the threshold-channel selector.

#include "analysis/CDataAnaDlg.h"

#include "analysis/ThresholdLines.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"

namespace {
constexpr int kDataAnaThresholdsNormalizedKind = CChanThreInfo::kKindNormalized;
constexpr int kDataAnaThresholdsDeltaRnKind = CChanThreInfo::kKindDeltaRn;

void SwitchLinesOn(CMyDrawCurveDlg& chart)
{
    chart.thresholdsShown = TRUE;
    chart.thresholdsEnabled = TRUE;
}
} // namespace

// Clears m_typedStart even before the controls exist; only writing to the edit needs m_bCreated. A
// caller that still needs the remembered threshold must use it before this call, as
// OnThresholdLeft does.
void CDataAnaDlg::ShowThreshold(double value)
{
    // The edit shows a threshold in use: typing starts afresh from it.
    m_typedStart = tagTypedThresholdStart();
    if (m_bCreated) {
        m_thresholdEdit.SetValue(value);
    }
}

// The normalized lines come first, and a failure there returns before the delta Rn chart is
// touched. Without a document the result is the code from Document, otherwise that of the last
// builder that ran.
int CDataAnaDlg::BuildThresholdLines()
{
    int result = PAGE_OK;
    const CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    SwitchLinesOn(m_chartNormalized);
    const int built =
        ::BuildThresholdLines(document, kDataAnaThresholdsNormalizedKind, m_chartNormalized.thresholdLines);
    if (built != kThresholdDone) {
        return built;
    }
    SwitchLinesOn(m_chartDeltaRn);
    return ::BuildThresholdLines(document, kDataAnaThresholdsDeltaRnKind, m_chartDeltaRn.thresholdLines);
}

int CDataAnaDlg::LoadNormalizedThresholds()
{
    int result = PAGE_OK;
    const CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    result =
        ReloadThresholdLines(document, kDataAnaThresholdsNormalizedKind, m_chartNormalized.thresholdLines);
    // The chart is repainted whether or not the reload succeeded; the caller learns of a failure
    // from the returned code.
    if (m_bCreated) {
        m_chartNormalized.Invalidate(FALSE);
    }
    return result;
}

int CDataAnaDlg::LoadDeltaRnThresholds()
{
    int result = PAGE_OK;
    const CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    result = ReloadThresholdLines(document, kDataAnaThresholdsDeltaRnKind, m_chartDeltaRn.thresholdLines);
    if (m_bCreated) {
        m_chartDeltaRn.Invalidate(FALSE);
    }
    return result;
}

// Refills the lines of both charts but repaints neither, so the caller has to do that, as
// SetCtBasis does with RepaintThresholdCharts.
int CDataAnaDlg::LoadThresholdsFromPara()
{
    int result = PAGE_OK;
    const CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    ++m_runCounts.thresholdsFromPara;
    return ::LoadThresholdsFromPara(document, m_chartNormalized.thresholdLines,
                                    m_chartDeltaRn.thresholdLines);
}

// Handles a dragged threshold line of one channel: stores it, then brings the standard curve, the
// result rows and the edit up to date. It returns PAGE_OK even when nothing was stored, so the
// result does not tell whether the threshold changed.
int CDataAnaDlg::OnThresholdMoving(int channel)
{
    CExperimentData* document = Document();
    const int view = GetViewIndex();
    if (document == nullptr || (view != VIEW_DELTA_RN && view != VIEW_NORMALIZED)) {
        return PAGE_OK;
    }
    const bool deltaRn = view == VIEW_DELTA_RN;
    double value = 0.0;
    std::vector<CChanThreInfo>& lines =
        deltaRn ? m_chartDeltaRn.thresholdLines : m_chartNormalized.thresholdLines;
    // StoreDraggedThreshold hands back the stored number in value, which is used below only after
    // this check has passed.
    if (StoreDraggedThreshold(document,
                              deltaRn ? kDataAnaThresholdsDeltaRnKind : kDataAnaThresholdsNormalizedKind,
                              lines, channel, value) != kThresholdDone) {
        return PAGE_OK;
    }
    // The curve is recalculated before the rows are refreshed, for the same reason as in
    // OnThresholdEdited.
    CalcChannelStandardCurve(document, channel);
    m_resultList.RefreshChannelRows(PageState(), channel);
    // The edit belongs to the selected channel: dragging channel 2 while channel 0 is selected
    // must leave its text alone.
    if (m_bCreated && m_thresholdChannel.GetCurSel() == channel) {
        ShowThreshold(value);
    }
    return PAGE_OK;
}

// The standard curve goes before the list, so the list never shows quantities of the old
// threshold.
int CDataAnaDlg::OnThresholdEdited()
{
    CExperimentData* document = Document();
    const int view = GetViewIndex();
    // Before the controls exist the channel is -1, which the next check turns into an early
    // return.
    const int channel = m_bCreated ? m_thresholdChannel.GetCurSel() : -1;
    if (document == nullptr || channel < 0 || (view != VIEW_DELTA_RN && view != VIEW_NORMALIZED) ||
        channel >= static_cast<int>(m_chartDeltaRn.thresholdLines.size()) ||
        channel >= static_cast<int>(m_chartNormalized.thresholdLines.size())) {
        return PAGE_OK;
    }
    const bool deltaRn = view == VIEW_DELTA_RN;
    CMyDrawCurveDlg& chart = deltaRn ? m_chartDeltaRn : m_chartNormalized;
    const int kind = deltaRn ? kDataAnaThresholdsDeltaRnKind : kDataAnaThresholdsNormalizedKind;
    // The start is taken before ApplyTypedThreshold can change the line, and only when the
    // remembered channel or kind differs. Typing 0, then 0.2, on one line therefore keeps the
    // threshold from before the first key, which OnThresholdLeft may need to put back.
    if (m_typedStart.nChannel != channel || m_typedStart.nKind != kind) {
        RememberTypedThreshold(document, kind, chart.thresholdLines, channel, m_typedStart);
    }
    if (ApplyTypedThreshold(document, kind, chart.thresholdLines, channel, m_thresholdEdit.GetText()) !=
        kThresholdDone) {
        return PAGE_OK;
    }
    chart.Invalidate(FALSE);
    // Unlike a drag, typing must not end in ShowThreshold: that would replace the text being typed
    // and clear m_typedStart.
    CalcChannelStandardCurve(document, channel);
    m_resultList.RefreshChannelRows(PageState(), channel);
    return PAGE_OK;
}

// Closes a round of typing. Accepted text only clears m_typedStart, as OnThresholdEdited has
// already applied it; refused text puts the remembered threshold back, recalculates what depends
// on it and warns the user.
int CDataAnaDlg::OnThresholdLeft()
{
    CExperimentData* document = Document();
    const int view = GetViewIndex();
    if (document == nullptr || !m_bCreated || (view != VIEW_DELTA_RN && view != VIEW_NORMALIZED)) {
        return PAGE_OK;
    }
    const CString refused = TypedThresholdRefusal(
        *document, view == VIEW_DELTA_RN ? kDataAnaThresholdsDeltaRnKind : kDataAnaThresholdsNormalizedKind,
        m_thresholdEdit.GetText());
    if (refused.IsEmpty()) {
        m_typedStart = tagTypedThresholdStart();
        return PAGE_OK;
    }
    // Channel and chart come from m_typedStart, not from the selector and the view, so the line
    // that was typed on is restored even if another one is selected by now.
    const int channel = m_typedStart.nChannel;
    CMyDrawCurveDlg& chart =
        m_typedStart.nKind == kDataAnaThresholdsDeltaRnKind ? m_chartDeltaRn : m_chartNormalized;
    // With a negative channel there is nothing to restore, but the edit is still reset and the
    // warning still shown.
    if (channel >= 0 &&
        RestoreTypedThreshold(document, chart.thresholdLines, m_typedStart) == kThresholdDone) {
        chart.Invalidate(FALSE);
        CalcChannelStandardCurve(document, channel);
        m_resultList.RefreshChannelRows(PageState(), channel);
    }
    // The edit shows the threshold in use before the warning takes the focus, so leaving the
    // edit for the warning finds nothing more to refuse.
    ShowChannelThreshold();
    ShowWarning(refused + u" " + Text(1465));
    return PAGE_REFUSED;
}

// Puts the threshold of the selected channel into the edit. The checks run in a fixed order and
// the first that fails decides the code, with the edit left unchanged.
int CDataAnaDlg::ShowChannelThreshold()
{
    if (m_thresholdChannel.m_hWnd == nullptr) {
        return SHOW_NO_SELECTOR;
    }
    const int channel = m_thresholdChannel.GetCurSel();
    if (channel < 0) {
        return SHOW_NOT_FOUND;
    }
    if (channel >= static_cast<int>(m_chartDeltaRn.thresholdLines.size())) {
        return SHOW_BEYOND_DELTA_RN;
    }
    if (channel >= static_cast<int>(m_chartNormalized.thresholdLines.size())) {
        return SHOW_BEYOND_NORMALIZED;
    }
    int result = PAGE_OK;
    const CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result == PAGE_NO_OWNER ? SHOW_NO_OWNER : SHOW_NO_DOCUMENT;
    }
    if (channel >= document->m_nChannelCount) {
        return SHOW_BEYOND_CHANNELS;
    }
    const int view = GetViewIndex();
    // Only the delta Rn and normalized views have threshold lines; in any other view the pointer
    // stays null and the result is SHOW_NO_LINE. The index below is in range because channel was
    // compared with both lists above.
    std::vector<CChanThreInfo>* lines = view == VIEW_DELTA_RN     ? &m_chartDeltaRn.thresholdLines
                                        : view == VIEW_NORMALIZED ? &m_chartNormalized.thresholdLines
                                                                  : nullptr;
    const CThreLineInfo* line =
        lines != nullptr ? (*lines)[static_cast<size_t>(channel)].GetCurSelThreInfo() : nullptr;
    if (line == nullptr) {
        return SHOW_NO_LINE;
    }
    ShowThreshold(line->m_dManualValue);
    return PAGE_OK;
}

// Entry i must stand for channel i, because the other methods use GetCurSel directly as a channel
// index. The document is checked before the reset, so without one the old entries remain.
int CDataAnaDlg::FillChannelCombo()
{
    int result = PAGE_OK;
    const CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result;
    }
    m_thresholdChannel.list.ResetContent();
    const std::vector<CString> names = ThresholdChannelNames(*document);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        m_thresholdChannel.list.InsertString(i, names[static_cast<size_t>(i)], FALSE);
    }
    if (m_thresholdChannel.list.GetCount() > 0) {
        m_thresholdChannel.SetCurSel(0, FALSE, TRUE);
    }
    return PAGE_OK;
}

int CDataAnaDlg::SelectThresholdChannel(int channel, int state)
{
    if (channel < 0) {
        return SELECT_BAD_CHANNEL;
    }
    int result = PAGE_OK;
    const CExperimentData* document = Document(&result);
    if (document == nullptr) {
        return result == PAGE_NO_OWNER ? SELECT_NO_OWNER : SELECT_NO_DOCUMENT;
    }
    int target = -1;
    // The choice is made from the channel buttons, and target receives the channel to select.
    // Negative results are translated to SELECT_ codes; the others go back to the caller as they
    // are.
    const int next = NextThresholdChannel(document->GetDataAnaChannelBtSelectState(), channel, state, target);
    if (next < 0) {
        return next == kChannelBeyondButtons ? SELECT_BEYOND_BUTTONS : SELECT_BAD_CHANNEL;
    }
    // With no channel on, the selector keeps its present entry.
    if (next != kNoChannelOn && m_bCreated) {
        m_thresholdChannel.SetCurSel(target, TRUE, FALSE);
    }
    return next;
}

int CDataAnaDlg::SetChannelDyeName(const CString& name, int channel)
{
    if (channel < 0) {
        return DYE_NAME_BAD_CHANNEL;
    }
    if (channel >= m_thresholdChannel.list.GetCount()) {
        return DYE_NAME_BEYOND_ENTRIES;
    }
    // The chart series is renamed before the name is tested, so an empty name reaches the chart
    // while the selector entry keeps its old text and DYE_NAME_EMPTY is returned.
    m_chartStdCurve.SetChannelSeriesName(channel, name, m_bCreated ? TRUE : FALSE);
    if (name.IsEmpty()) {
        return DYE_NAME_EMPTY;
    }
    // Read before the text changes, so that only the current entry is selected again; renaming
    // another channel leaves the selection alone.
    const bool shown = m_thresholdChannel.GetCurSel() == channel;
    if (m_thresholdChannel.SetItemText(channel, name) != CKitSelWnd::kDone) {
        return DYE_NAME_NOT_SET;
    }
    if (shown) {
        m_thresholdChannel.SetCurSel(channel, TRUE, TRUE);
    }
    return PAGE_OK;
}
