/*
 * Keeps the threshold lines of the amplification charts in step with the analysis parameter rows
 * of the document. Build, Reload and Load copy thresholds from the rows to the lines; dragging,
 * typing and restoring write a threshold back to the row and then have the Ct values of that
 * channel generated again. For typed input RememberTypedThreshold must run before
 * ApplyTypedThreshold, so that RestoreTypedThreshold can put back both the line and the row.
 * Channels are 0-based here, while the document's calibration channel and Ct call count from 1.
 */
#include "analysis/ThresholdLines.h"

#include "analysis/AnalysisParaRows.h"
#include "controls/ParamRanges.h"
#include "external/cyclonix/AnalysisParaRecords.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "external/language/LanguageText.h"

#include <set>

namespace {

// Taken by position in the list of lines; from the seventh line on, kOtherLineColour is used.
constexpr ARGB kLineColours[] = {0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFF8A0000, 0xFFE1C715, 0xFFFA9191};
constexpr ARGB kOtherLineColour = 0xFF000000;
constexpr int kTextChannelPrefix = 112;
constexpr int kThresholdLinesTextThreshold = 120;
constexpr int kMethod = 1;

bool IsCalibrationChannel(const CExperimentData& document, int channel)
{
    // The document's number is 1-based: a value of 3 means channel 2 here.
    return document.GetCalibrateChannel() == channel + 1;
}

double RowThreshold(const tagAnaAmplifyPara& row, int kind)
{
    return kind == CChanThreInfo::kKindNormalized ? row.dNormThreshold : row.dDeltaRnThreshold;
}

// Storing a value also makes the row's mode manual for this kind. The threshold of the other kind
// is left alone, but the mode is shared, so the last kind stored decides it.
void StoreRowThreshold(tagAnaAmplifyPara& row, int kind, double value)
{
    if (kind == CChanThreInfo::kKindNormalized) {
        row.dNormThreshold = value;
        row.nThresholdMode = THRESHOLD_MANUAL_NORMALIZED;
    } else {
        row.dDeltaRnThreshold = value;
        row.nThresholdMode = THRESHOLD_MANUAL_DELTA_RN;
    }
}

// The line of the chart's kind (line 0 or 1) takes the row's threshold and mode.
void LoadLineFromRow(CChanThreInfo& element, int kind, const tagAnaAmplifyPara& row)
{
    // The kind serves as an index into m_lines, so a kind that comes from a caller has to pass
    // IsChartKind first.
    CThreLineInfo& line = element.m_lines[kind];
    line.m_bAuto = IsAutoThreshold(row) ? 1 : 0;
    // Both values start out equal, so the line stands at the same height whether it is read as
    // automatic or manual.
    line.m_dAutoValue = line.m_dManualValue = RowThreshold(row, kind);
    line.m_bRecompute = 1;
}

bool IsChartKind(int kind)
{
    return kind == CChanThreInfo::kKindNormalized || kind == CChanThreInfo::kKindDeltaRn;
}

int RegenerateChannelCt(CExperimentData& document, int kind, int channel)
{
    // The curve code follows the chart's present log setting, so the same channel is computed from
    // the log or the linear curve accordingly.
    return document.GenerateOneChannelCt(kMethod, ThresholdCurveCode(document, kind), channel + 1);
}

} // namespace

int BuildThresholdLines(const CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines)
{
    // The list is emptied before the checks, so a failed call leaves no lines of an earlier
    // document behind.
    lines.clear();
    if (document == nullptr) {
        return kThresholdNoDocument;
    }
    if (document->GetChannelCount() <= 0) {
        return kThresholdNoChannels;
    }
    for (int c = 0; c < document->GetChannelCount(); ++c) {
        if (IsCalibrationChannel(*document, c)) {
            continue;
        }
        CChanThreInfo element;
        element.m_nKind = kind;
        element.m_nLog = 0;
        element.m_nChannel = c;
        if (const tagAnaAmplifyPara* row = GetChannelAmplifyRow(document, c)) {
            element.m_strDye = row->strDye;
            element.m_strTarget = row->strTarget;
            // With another kind the element still gets its dye and target names, but its lines
            // keep their default values.
            if (IsChartKind(kind)) {
                LoadLineFromRow(element, kind, *row);
            }
        }
        lines.push_back(element);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ARGB colour = i < std::size(kLineColours) ? kLineColours[i] : kOtherLineColour;
        // All lines of an element get the same colour, so a channel looks alike in either chart.
        for (CThreLineInfo& line : lines[i].m_lines) {
            line.m_colour = colour;
        }
    }
    return kThresholdDone;
}

// Refreshes existing elements in place: names, colours and the lines of the other kind stay as
// they are, which a new build would reset.
int ReloadThresholdLines(const CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines)
{
    if (document == nullptr) {
        return kThresholdNoDocument;
    }
    if (document->GetChannelCount() <= 0) {
        return kThresholdNoChannels;
    }
    for (int c = 0; c < document->GetChannelCount(); ++c) {
        if (IsCalibrationChannel(*document, c)) {
            continue;
        }
        if (c >= static_cast<int>(lines.size())) {
            // Elements before this one have already been reloaded when the call stops here.
            return kThresholdMissingElement;
        }
        lines[c].m_nLog = 0;
        const tagAnaAmplifyPara* row = GetChannelAmplifyRow(document, c);
        if (row != nullptr && IsChartKind(kind)) {
            LoadLineFromRow(lines[c], kind, *row);
        }
    }
    return kThresholdDone;
}

int LoadThresholdsFromPara(const CExperimentData* document, std::vector<CChanThreInfo>& normalized,
                           std::vector<CChanThreInfo>& deltaRn)
{
    if (document == nullptr) {
        return kThresholdNoDocument;
    }
    if (document->GetChannelCount() <= 0) {
        return kThresholdNoChannels;
    }
    // The shorter list sets the limit, as each step writes the same index in both.
    const int elements = static_cast<int>(std::min(normalized.size(), deltaRn.size()));
    for (int c = 0; c < elements && c < document->GetChannelCount(); ++c) {
        if (const tagAnaAmplifyPara* row = GetChannelAmplifyRow(document, c)) {
            LoadLineFromRow(normalized[c], CChanThreInfo::kKindNormalized, *row);
            LoadLineFromRow(deltaRn[c], CChanThreInfo::kKindDeltaRn, *row);
        }
    }
    return kThresholdDone;
}

// Any kind other than normalized is treated as delta Rn.
int ThresholdCurveCode(const CExperimentData& document, int kind)
{
    if (kind == CChanThreInfo::kKindNormalized) {
        return document.GetNormalizeSelectLogState() != 0 ? DATA_NORMALIZED_LOG : DATA_NORMALIZED;
    }
    return document.GetDeltaRnSelectLogState() != 0 ? DATA_DELTA_RN_LOG : DATA_DELTA_RN;
}

int StoreDraggedThreshold(CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines, int channel,
                          double& value)
{
    if (document == nullptr) {
        return kThresholdNoDocument;
    }
    tagAnaAmplifyPara* row = GetChannelAmplifyRow(document, channel);
    if (channel < 0 || channel >= document->GetChannelCount() || channel >= static_cast<int>(lines.size()) ||
        row == nullptr || !IsChartKind(kind)) {
        return kThresholdRefused;
    }
    const CThreLineInfo* line = lines[channel].GetCurSelThreInfo();
    if (line == nullptr) {
        return kThresholdRefused;
    }
    // The dragged position is read from the line, so the line must already hold it when this is
    // called. The caller's value is not touched when the call is refused.
    value = line->m_dManualValue;
    StoreRowThreshold(*row, kind, value);
    // No threshold is passed on, so the row has to hold the new value before the Ct values are
    // generated.
    RegenerateChannelCt(*document, kind, channel);
    return kThresholdDone;
}

tagNumberRange TypedThresholdRange(const CExperimentData& document, int kind)
{
    // The permitted range depends on whether the chart's threshold is given in log units, so the
    // same text can be accepted in one setting and refused in the other.
    return ThresholdRange(document.GetThresholdLogUnits(kind) != 0);
}

CString TypedThresholdRefusal(const CExperimentData& document, int kind, const CString& text)
{
    const tagNumberRange range = TypedThresholdRange(document, kind);
    double value = 0.0;
    const int result = ReadNumberField(text, range, value);
    // An empty text means the input is accepted; otherwise the message names the field and is made
    // from the range and the reason for the refusal.
    return result == kFieldNumber
               ? CString()
               : NumberRefusalText(Text(kThresholdLinesTextThreshold), text, range, result);
}

int ApplyTypedThreshold(CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines, int channel,
                        const CString& text)
{
    if (document == nullptr) {
        return kThresholdNoDocument;
    }
    double value = 0.0;
    // The text is checked before the channel, so unreadable or out-of-range input is reported as
    // such even when the channel would be refused too.
    if (ReadNumberField(text, TypedThresholdRange(*document, kind), value) != kFieldNumber) {
        return kThresholdNotANumber;
    }
    tagAnaAmplifyPara* row = GetChannelAmplifyRow(document, channel);
    if (channel < 0 || channel >= static_cast<int>(lines.size()) || channel >= document->GetChannelCount() ||
        row == nullptr || !IsChartKind(kind)) {
        return kThresholdRefused;
    }
    CThreLineInfo* line = lines[channel].GetCurSelThreInfo();
    if (line == nullptr) {
        return kThresholdRefused;
    }
    // Entering the value already shown changes nothing: an automatic threshold stays automatic and
    // no Ct values are generated.
    if (line->m_dManualValue == value) {
        return kThresholdUnchanged;
    }
    line->m_dManualValue = value;
    // A typed value ends automatic mode on the line, and StoreRowThreshold does the same for the
    // row, so the two agree.
    line->m_bAuto = 0;
    line->m_bRecompute = 1;
    StoreRowThreshold(*row, kind, value);
    RegenerateChannelCt(*document, kind, channel);
    return kThresholdDone;
}

int RememberTypedThreshold(const CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines,
                           int channel, tagTypedThresholdStart& start)
{
    // Cleared first, so a refused call cannot leave the state of an earlier edit to be restored.
    start = tagTypedThresholdStart();
    if (document == nullptr) {
        return kThresholdNoDocument;
    }
    const tagAnaAmplifyPara* row = GetChannelAmplifyRow(document, channel);
    if (channel < 0 || channel >= static_cast<int>(lines.size()) || channel >= document->GetChannelCount() ||
        row == nullptr || !IsChartKind(kind)) {
        return kThresholdRefused;
    }
    const CThreLineInfo* line = lines[channel].GetCurSelThreInfo();
    if (line == nullptr) {
        return kThresholdRefused;
    }
    start.nChannel = channel;
    start.nKind = kind;
    // The line is copied whole, and the row's threshold and mode are kept beside it, because
    // applying a typed value changes both places.
    start.line = *line;
    start.dRowThreshold = RowThreshold(*row, kind);
    start.nRowMode = row->nThresholdMode;
    return kThresholdDone;
}

int RestoreTypedThreshold(CExperimentData* document, std::vector<CChanThreInfo>& lines,
                          tagTypedThresholdStart& start)
{
    const tagTypedThresholdStart remembered = start;
    // Cleared before any check, so a remembered state is used at most once, even if the restore is
    // refused.
    start = tagTypedThresholdStart();
    if (document == nullptr) {
        return kThresholdNoDocument;
    }
    const int channel = remembered.nChannel;
    tagAnaAmplifyPara* row = GetChannelAmplifyRow(document, channel);
    if (channel < 0 || channel >= static_cast<int>(lines.size()) || channel >= document->GetChannelCount() ||
        row == nullptr || !IsChartKind(remembered.nKind)) {
        return kThresholdRefused;
    }
    CThreLineInfo* line = lines[channel].GetCurSelThreInfo();
    if (line == nullptr) {
        return kThresholdRefused;
    }
    // Value and mode are compared on both the line and the row; a difference in one of the four is
    // enough to restore and generate the Ct values again.
    if (line->m_dManualValue == remembered.line.m_dManualValue && line->m_bAuto == remembered.line.m_bAuto &&
        RowThreshold(*row, remembered.nKind) == remembered.dRowThreshold &&
        row->nThresholdMode == remembered.nRowMode) {
        return kThresholdUnchanged;
    }
    line->m_dManualValue = remembered.line.m_dManualValue;
    line->m_dAutoValue = remembered.line.m_dAutoValue;
    line->m_bAuto = remembered.line.m_bAuto;
    line->m_bRecompute = 1;
    // The row is written directly because StoreRowThreshold would set a manual mode, and a row
    // that was automatic must become automatic again.
    if (remembered.nKind == CChanThreInfo::kKindNormalized) {
        row->dNormThreshold = remembered.dRowThreshold;
    } else {
        row->dDeltaRnThreshold = remembered.dRowThreshold;
    }
    row->nThresholdMode = remembered.nRowMode;
    RegenerateChannelCt(*document, remembered.nKind, channel);
    return kThresholdDone;
}

std::vector<CString> ThresholdChannelNames(const CExperimentData& document)
{
    int count = document.GetChannelCount();
    if (document.GetBeVEXAExperFile() != 0) {
        // For such a document the last channel gets no name, so the list is one shorter than the
        // channel count.
        --count;
    }
    std::vector<CString> names;
    std::set<CString> taken;
    for (int i = 0; i < count; ++i) {
        CString name = document.GetOneChannelDyeName(i);
        CString number;
        number.Format(u"%d", i + 1);
        if (name.IsEmpty()) {
            name = Text(kTextChannelPrefix) + number;
        }
        if (taken.count(name) != 0) {
            // The number added is the channel's own and not a count of repeats: dyes FAM, HEX, FAM
            // give "FAM", "HEX", "FAM (3)".
            name += u" (" + number + u")";
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

int NextThresholdChannel(const std::vector<int>& buttonStates, int channel, int state, int& target)
{
    if (channel < 0) {
        return kBadChannel;
    }
    if (channel >= static_cast<int>(buttonStates.size())) {
        return kChannelBeyondButtons;
    }
    // A button switched on becomes the target at once, whatever the others show.
    if (state != 0) {
        target = channel;
        return kChannelSelected;
    }
    for (int i = 0; i < static_cast<int>(buttonStates.size()); ++i) {
        // The button's own entry is skipped, so it does not matter whether buttonStates already
        // shows it off. With states 1, 0, 1 and channel 0 switched off, the target is 2.
        if (i != channel && buttonStates[i] != 0) {
            target = i;
            return kOtherChannelSelected;
        }
    }
    // No other button is on, and target keeps the value the caller gave it.
    return kNoChannelOn;
}
