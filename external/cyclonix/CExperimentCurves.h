#pragma once

struct tagAnaAmplifyPara;
class CExperimentData;

// Runs the curve processing on a document: reads its raw data and analysis settings,
// stores every curve code back into it, and writes Ct, negative flags, automatic
// thresholds and Tm into its wells and rows. The document's processing calls forward here.
class CExperimentCurves
{
public:
    // Nonzero on success, 0 without data.
    static int ProcessAmplify(CExperimentData& document);
    // points < 0: every collected melt point.
    static int ProcessMelt(CExperimentData& document, int points);
    // code 6/7 (linear) or 10/11 (log); channel < 0 for every channel. Nonzero on success.
    static int GenerateCt(CExperimentData& document, int code, int channel);
    // kind 0 normalized, 1 delta Rn: converts the rows' thresholds to the units of the
    // current log state of that curve kind.
    static int TransformThresholds(CExperimentData& document, int kind);

    // The parameter row of a well (0-based) and channel: the row of the well's target,
    // else the row of the channel's dye, else the channel's own row; null without rows.
    static tagAnaAmplifyPara* RowFor(const CExperimentData& document, int well, int channel);
    // The turbidity channel (0-based), -1 when the plate has none.
    static int TurbidityChannel(const CExperimentData& document);
};
