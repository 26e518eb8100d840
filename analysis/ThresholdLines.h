#pragma once

// The threshold lines of the analysis page's two amplification charts and their link to the
// amplification parameter rows: building and reloading the lines from the rows, storing a
// dragged or typed threshold back into its row with the channel's Ct regenerated, and the
// threshold-channel list. The page runs these from its threshold operations; the standard
// curve and the result list that follow are the page's (the standard curve first, so that the
// list never shows quantities of the old threshold).
//
// A chart's vector holds one element per channel except the calibration (turbidity) channel,
// which is the last, so element c is channel c. Kind 0 is the normalized chart (line 0, row
// field dNormThreshold), kind 1 the delta Rn chart (line 1, dDeltaRnThreshold).

#include "analysis/CChanThreInfo.h"
#include "controls/NumberEntry.h"
#include "platform/CString.h"

#include <vector>

class CExperimentData;

constexpr int kThresholdDone = 0;
constexpr int kThresholdNoDocument = -2;
constexpr int kThresholdNoChannels = -3;
constexpr int kThresholdMissingElement = -4;
// Results of ApplyTypedThreshold and StoreDraggedThreshold beside kThresholdDone.
constexpr int kThresholdUnchanged = 1;
constexpr int kThresholdNotANumber = 2; // the text is not a number in the threshold's range: nothing changed
constexpr int kThresholdRefused = -5;   // channel out of range, no row, no line in use or another kind

// Rebuilds a chart's vector from the rows: shown and enabled are the caller's (the chart's).
// A channel without a row gets a line at the defaults of CChanThreInfo.
int BuildThresholdLines(const CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines);

// Reloads the line of the chart's kind of every channel's element from its row (scale reset to
// linear) after a log change; kThresholdMissingElement when a channel lacks its element.
int ReloadThresholdLines(const CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines);

// After the amplification parameters changed: both charts' lines from the rows.
int LoadThresholdsFromPara(const CExperimentData* document, std::vector<CChanThreInfo>& normalized,
                           std::vector<CChanThreInfo>& deltaRn);

// The curve code a channel's Ct is generated on for a chart kind: the log view's when the
// document shows that view's log scale.
int ThresholdCurveCode(const CExperimentData& document, int kind);

// The chart has moved channel c's line: its manual value goes into the row (the mode becomes the
// kind's manual mode) and the channel's Ct is regenerated. value receives the stored threshold.
int StoreDraggedThreshold(CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines, int channel,
                          double& value);

// A threshold typed for channel c: the line becomes manual at that value, the row takes it and
// the channel's Ct is regenerated. The line's partner on the other scale is left as it is.
// kThresholdUnchanged when the line already has it; kThresholdNotANumber, with nothing changed,
// when the whole text is not a number inside TypedThresholdRange.
int ApplyTypedThreshold(CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines, int channel,
                        const CString& text);
// What a channel's threshold was when the user began typing into the field: the line of the
// chart's kind and the row's threshold and mode. The field applies each number as it is typed,
// so a text refused at the end puts all of this back: the value the field showed is the one kept.
struct tagTypedThresholdStart
{
    int nChannel = -1; // -1: nothing remembered
    int nKind = -1;
    CThreLineInfo line;
    double dRowThreshold = 0.0;
    int nRowMode = 0;
};
// Remembers channel c's threshold of that kind into start; kThresholdRefused (start emptied) as
// ApplyTypedThreshold refuses a channel.
int RememberTypedThreshold(const CExperimentData* document, int kind, std::vector<CChanThreInfo>& lines,
                           int channel, tagTypedThresholdStart& start);
// Puts the remembered threshold back into the line and the row and regenerates the channel's Ct
// when something differs (kThresholdDone), else kThresholdUnchanged; start is emptied either way.
// lines are the chart's of start's kind.
int RestoreTypedThreshold(CExperimentData* document, std::vector<CChanThreInfo>& lines,
                          tagTypedThresholdStart& start);
// The range a typed threshold of that kind must be in: the linear one, or its logarithm while the
// rows hold the kind's thresholds as logarithms.
tagNumberRange TypedThresholdRange(const CExperimentData& document, int kind);
// The warning for a refused threshold text, empty when the text is a threshold.
CString TypedThresholdRefusal(const CExperimentData& document, int kind, const CString& text);

// The entries of the threshold-channel list: channel i's dye name, or "<text 112><i + 1>"
// without one; one fewer for the Vexa instrument's files. A name that an earlier entry already
// has gets " (<i + 1>)" added, so that entry i is always channel i.
std::vector<CString> ThresholdChannelNames(const CExperimentData& document);

// Where the threshold-channel list goes after channel's button became `state`: the channel
// itself when switched on (0), the first other switched-on channel (1, target set), or nowhere
// (2). -1 channel < 0, -4 channel not below the number of button states.
constexpr int kChannelSelected = 0;
constexpr int kOtherChannelSelected = 1;
constexpr int kNoChannelOn = 2;
constexpr int kBadChannel = -1;
constexpr int kChannelBeyondButtons = -4;
int NextThresholdChannel(const std::vector<int>& buttonStates, int channel, int state, int& target);
