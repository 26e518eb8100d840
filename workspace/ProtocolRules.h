#pragma once

// The protocol as the editors see it: the limits of segments and steps with the text
// of the message that reports each, the order in which the dialogs check them, and
// the built-in protocols. Every check returns 0 when the value passes, otherwise the
// text id of its message; RuleMessage turns that id into the text to show (with the
// limits filled in where the text is a format).

#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/ProtocolLimits.h"
#include "platform/CString.h"

class CLanguageInfo;

// Values carried into and out of the segment dialog (and the add-cycle dialog).
struct tagSegEditPara
{
    CString strSegName;
    int nCycleNum = 0;
    int bMelt = 0;
};

// Values carried into and out of the step dialog.
struct tagStepEditPara
{
    CString strSegName;
    CString strStepName;
    float fTemperature = 50.0f;
    int bGradient = 0;
    float fGradientUpper = 90.0f;
    int nHoldSec = 10;
    int nCollectMode = 0;
    float fRampRate = 4.0f;
    float fTempIncrement = 0.5f;
    int bOtherCollectOnce = 0; // another step of the protocol acquires once per cycle
    int bOtherCollectAll = 0;  // another step of the protocol acquires at all points
    int bMeltSegment = 0;
};

constexpr int kMaxNameLength = 20;

// Text ids of the rules' messages.
enum eProtocolRuleText
{
    RULE_OK = 0,
    RULE_TEXT_TEMPERATURE = 229,
    RULE_TEXT_HOLD = 231,
    RULE_TEXT_RAMP = 232,
    RULE_TEXT_SEGMENT_NAME = 233,
    RULE_TEXT_STEP_NAME = 234,
    RULE_TEXT_GRADIENT_SPAN = 235,
    RULE_TEXT_CYCLES = 236,
    RULE_TEXT_MELT_ORDER = 237,
    RULE_TEXT_NOTHING_SELECTED = 239,
    RULE_TEXT_TOO_MANY_STEPS = 244,
    RULE_TEXT_NO_SEGMENT = 245,
    RULE_TEXT_TOO_MANY_SEGMENTS = 250,
    RULE_TEXT_APPEND_TO_MELT = 269,
    RULE_TEXT_MELT_INCREMENT = 307,
    RULE_TEXT_COLLECT_ONCE_TAKEN = 308,
    RULE_TEXT_COLLECT_ALL_TAKEN = 309,
    RULE_TEXT_GRADIENT_RANGE = 310,
};

// Structure of the protocol.
int CheckSegmentInsert(int segmentCount);
int CheckStepInsert(int segmentCount, int stepsInReceivingSegment);
// Appending with no step selected: the last segment receives the step.
int CheckStepAppend(const CLinkList<CSegItemInfo>& protocol);
int CheckDeleteSelection(int selectedSteps);

// Values.
int CheckCycleCount(int cycles);
int CheckStepTemperature(float temperature);
int CheckHoldTime(int seconds);
int CheckRampRate(float rate);
int CheckSegmentName(const CString& name);
int CheckStepName(const CString& name);
// Only with the gradient on: both ends in range first, then the span.
int CheckGradient(float temperature, float upper);
int CheckMeltIncrement(float increment);
// Acquisition mode of the step at (segment, step) (-1, -1 for a step not yet in the
// protocol): at most one step of the whole protocol per acquiring mode.
int CheckCollectMode(const CLinkList<CSegItemInfo>& protocol, int segment, int step, int mode);
// A new temperature of a step inside a melt segment keeps the segment's order.
int CheckMeltOrder(const CSegItemInfo& segment, int step, float temperature);

// The step dialog's Save: the checks in its order; the first failure wins.
int CheckStepEdit(const tagStepEditPara& para, const CLinkList<CSegItemInfo>& protocol, int segment,
                  int step);
// The segment dialog's Save: name, then cycle count.
int CheckSegmentEdit(const tagSegEditPara& para);

// The message of a failed rule in the current language, limits filled in.
CString RuleMessage(int textId, const CLanguageInfo* language);

// Names the editors give: text 57 or 58 followed by the number counted from 1.
CString MakeSegmentName(const CLanguageInfo* language, int number);
CString MakeStepName(const CLanguageInfo* language, int number);

// The built-in protocols; each replaces the whole list.
void LoadDefaultProgram(CLinkList<CSegItemInfo>& protocol, const CLanguageInfo* language);
void LoadAmplifyTemplate(CLinkList<CSegItemInfo>& protocol, const CLanguageInfo* language);
void LoadAmplifyMeltTemplate(CLinkList<CSegItemInfo>& protocol, const CLanguageInfo* language);
