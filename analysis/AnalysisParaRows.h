#pragma once

// How the analysis windows find and count the amplification parameter rows of an
// experiment. The rows themselves and their defaults belong to the document library
// (external/cyclonix/AnalysisParaRecords.h).

class CDataAnalysisPara;
class CExperimentData;
struct tagAnaAmplifyPara;

// Values of tagAnaAmplifyPara::nThresholdMode.
enum eThresholdMode
{
    THRESHOLD_AUTO = 0,
    THRESHOLD_MANUAL_NORMALIZED = 1, // set by a drag or typed value on the normalized view
    THRESHOLD_MANUAL_DELTA_RN = 2,   // set by a drag or typed value on the delta Rn view
};

bool IsAutoThreshold(const tagAnaAmplifyPara& row);

// The row of channel `channel` (0-based): rows 0 .. channels-1 are the channel rows in
// channel order. Null without a document, without rows, or past the last row.
tagAnaAmplifyPara* GetChannelAmplifyRow(const CExperimentData* document, int channel);

// The row a well's target on a channel is analysed with: the row of its (dye, target),
// else the row of its dye, else the channel's own row. Null without rows.
tagAnaAmplifyPara* FindAmplifyRow(const CExperimentData* document, int well, int channel);

// Lines of the amplification grid that stand for channels (the rest are added targets):
// the channel rows among the first `channelCount` rows, less the turbidity row, which the
// grid never shows. An instrument without a turbidity channel has one line per channel.
int GetChannelLineCount(const CDataAnalysisPara* para, int channelCount);

// Side of the crosstalk square the parameter dialogs edit: every channel but the turbidity
// channel when that is the last one.
int GetCrosstalkEditSize(const CExperimentData* document);
