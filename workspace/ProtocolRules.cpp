/*
 * Tests protocol values against the limits and fills a protocol with one of three built-in
 * programs. The checks keep no state and change nothing they are given; CheckStepEdit and
 * CheckSegmentEdit run single checks in a fixed order and pass on the first failure, whose id
 * RuleMessage turns into text. The three loading functions hand nested tables to LoadTemplate,
 * which rebuilds the list from them. Wherever a language is asked for, it must not be null.
 */
#include "workspace/ProtocolRules.h"

#include "external/language/CLanguageInfo.h"

#include <initializer_list>

namespace {
constexpr int kProtocolRulesTextSegment = 57;
constexpr int kProtocolRulesTextStep = 58;

// Both ends are valid: one character passes, an empty name fails, and with the limit of 20 a name
// of length 21 fails.
bool NameLengthFits(const CString& name)
{
    return name.GetLength() >= 1 && name.GetLength() <= kMaxNameLength;
}

struct tagStepTemplate
{
    float fTemperature;
    int nHoldSec;
    int nCollectMode; // 0 keeps the record default
};

// The step list only refers to a temporary array that lives until the end of the loading call's
// expression, so a template must not be kept for later use.
struct tagSegmentTemplate
{
    int nCycleNum; // 0 keeps the record default
    std::initializer_list<tagStepTemplate> steps;
};

// Drops the old protocol first, then builds each segment with its steps before appending it, so
// the order of the table becomes the order of the protocol. Segments are named with numbers from
// 1; fields the table does not carry, such as the ramp rate, keep the defaults of CSegItemInfo and
// CStepItemInfo.
void LoadTemplate(CLinkList<CSegItemInfo>& protocol, const CLanguageInfo* language,
                  std::initializer_list<tagSegmentTemplate> segments)
{
    protocol.RemoveAll();
    int number = 1;
    for (const tagSegmentTemplate& source : segments) {
        CSegItemInfo segment;
        segment.m_strSegName = MakeSegmentName(language, number++);
        if (source.nCycleNum > 0) {
            segment.m_nCycleNum = source.nCycleNum;
        }
        for (const tagStepTemplate& stepSource : source.steps) {
            CStepItemInfo step;
            step.m_fTemperature = stepSource.fTemperature;
            step.m_nHoldSec = stepSource.nHoldSec;
            if (stepSource.nCollectMode != 0) {
                step.m_nCollectMode = stepSource.nCollectMode;
            }
            segment.m_lnkStep.AddTail(step);
        }
        protocol.AddTail(segment);
    }
}
} // namespace

// The count is the one before the insertion, so a protocol already holding kMaxSegmentCount
// segments is refused and one with a segment fewer may still grow.
int CheckSegmentInsert(int segmentCount)
{
    return segmentCount >= kMaxSegmentCount ? RULE_TEXT_TOO_MANY_SEGMENTS : RULE_OK;
}

// The missing segment is reported first, because the step count means nothing without a segment to
// receive the step.
int CheckStepInsert(int segmentCount, int stepsInReceivingSegment)
{
    if (segmentCount <= 0) {
        return RULE_TEXT_NO_SEGMENT;
    }
    return stepsInReceivingSegment >= kMaxStepCount ? RULE_TEXT_TOO_MANY_STEPS : RULE_OK;
}

// For an empty protocol the index is -1, and the code counts on GetAt giving null for it. The melt
// test precedes the count, so a melt segment that is also full reports the melt message.
int CheckStepAppend(const CLinkList<CSegItemInfo>& protocol)
{
    const CSegItemInfo* last = protocol.GetAt(protocol.GetCount() - 1);
    if (last == nullptr) {
        return RULE_TEXT_NO_SEGMENT;
    }
    if (last->GetBeMeltSeg()) {
        return RULE_TEXT_APPEND_TO_MELT;
    }
    return CheckStepInsert(protocol.GetCount(), last->GetStepNum());
}

int CheckDeleteSelection(int selectedSteps)
{
    return selectedSteps < 1 ? RULE_TEXT_NOTHING_SELECTED : RULE_OK;
}

int CheckCycleCount(int cycles)
{
    return cycles < kMinCycleCount || cycles > kMaxCycleCount ? RULE_TEXT_CYCLES : RULE_OK;
}

// Both limits pass. Written as a test for being inside the range, so that a NaN, which fails every
// comparison, is refused rather than let through.
int CheckStepTemperature(float temperature)
{
    return temperature >= kMinStepTemperature && temperature <= kMaxStepTemperature ? RULE_OK
                                                                                    : RULE_TEXT_TEMPERATURE;
}

int CheckHoldTime(int seconds)
{
    return seconds < kMinHoldSec || seconds > kMaxHoldSec ? RULE_TEXT_HOLD : RULE_OK;
}

// Zero is refused and kMaxRampRate itself passes; a NaN is refused as well.
int CheckRampRate(float rate)
{
    return rate > 0.0f && rate <= kMaxRampRate ? RULE_OK : RULE_TEXT_RAMP;
}

int CheckSegmentName(const CString& name)
{
    return NameLengthFits(name) ? RULE_OK : RULE_TEXT_SEGMENT_NAME;
}

int CheckStepName(const CString& name)
{
    return NameLengthFits(name) ? RULE_OK : RULE_TEXT_STEP_NAME;
}

// Equal ends pass as a span of 0, and a span of exactly kMaxGradientSpan passes too. With both
// ends in range, 60 and an upper end of 55 give the span message, not the range message. The
// negated range test also refuses a NaN.
int CheckGradient(float temperature, float upper)
{
    for (float end : {temperature, upper}) {
        if (!(end >= kMinGradientTemperature && end <= kMaxGradientTemperature)) {
            return RULE_TEXT_GRADIENT_RANGE;
        }
    }
    if (upper < temperature || upper - temperature > kMaxGradientSpan) {
        return RULE_TEXT_GRADIENT_SPAN;
    }
    return RULE_OK;
}

int CheckMeltIncrement(float increment)
{
    // Compared as the stored single-precision value: 0.1 passes, 0.09 does not.
    return static_cast<double>(increment) > kMinMeltIncrement ? RULE_OK : RULE_TEXT_MELT_INCREMENT;
}

// Modes other than the two acquiring ones may be used by any number of steps. The step being
// edited is skipped so that it does not collide with its own stored mode: if step 0 of segment 1
// already has COLLECT_ONCE, asking again for (1, 0) passes, while asking for (1, 1) returns
// RULE_TEXT_COLLECT_ONCE_TAKEN. With (-1, -1) no step is skipped.
int CheckCollectMode(const CLinkList<CSegItemInfo>& protocol, int segment, int step, int mode)
{
    if (mode != CStepItemInfo::COLLECT_ONCE && mode != CStepItemInfo::COLLECT_ALL) {
        return RULE_OK;
    }
    int segmentIndex = 0;
    for (auto* seg = protocol.head; seg != nullptr; seg = seg->next, ++segmentIndex) {
        int stepIndex = 0;
        for (auto* node = seg->value.m_lnkStep.head; node != nullptr; node = node->next, ++stepIndex) {
            if (segmentIndex == segment && stepIndex == step) {
                continue;
            }
            if (node->value.m_nCollectMode == mode) {
                return mode == CStepItemInfo::COLLECT_ONCE ? RULE_TEXT_COLLECT_ONCE_TAKEN
                                                           : RULE_TEXT_COLLECT_ALL_TAKEN;
            }
        }
    }
    return RULE_OK;
}

// Compares the new temperature with the stored one of a neighbour: a step without acquisition must
// stay below the next step, a step acquiring at all points above the previous one. With 60
// followed by an acquiring 95, the 60 may become 94 but not 95, and the 95 may become 61 but not
// 60. A step with no such neighbour passes.
int CheckMeltOrder(const CSegItemInfo& segment, int step, float temperature)
{
    const CStepItemInfo* current = segment.GetStepAt(step);
    if (current == nullptr || !segment.GetBeMeltSeg()) {
        return RULE_OK;
    }
    if (current->GetBeNoneCollect()) {
        const CStepItemInfo* next = segment.GetStepAt(step + 1);
        if (next != nullptr && !(temperature < next->m_fTemperature)) {
            return RULE_TEXT_MELT_ORDER;
        }
    } else if (current->GetBeCollectAll()) {
        const CStepItemInfo* previous = step > 0 ? segment.GetStepAt(step - 1) : nullptr;
        if (previous != nullptr && !(temperature > previous->m_fTemperature)) {
            return RULE_TEXT_MELT_ORDER;
        }
    }
    return RULE_OK;
}

// The melt order is not tested here, so a pass says nothing about it; that needs CheckMeltOrder.
// The taken acquisition modes are found by scanning the protocol, not from the bOther flags in
// para.
int CheckStepEdit(const tagStepEditPara& para, const CLinkList<CSegItemInfo>& protocol, int segment, int step)
{
    int result = RULE_OK;
    // All five checks run, left to right, before the loop looks at a result; their order in the
    // list decides which message wins when several fail.
    for (int check : {CheckStepTemperature(para.fTemperature), CheckHoldTime(para.nHoldSec),
                      CheckRampRate(para.fRampRate), CheckSegmentName(para.strSegName),
                      CheckStepName(para.strStepName)}) {
        if (check != RULE_OK) {
            return check;
        }
    }
    // With the gradient off, the upper temperature is ignored, so a leftover value there cannot
    // block saving.
    if (para.bGradient && (result = CheckGradient(para.fTemperature, para.fGradientUpper)) != RULE_OK) {
        return result;
    }
    if ((result = CheckCollectMode(protocol, segment, step, para.nCollectMode)) != RULE_OK) {
        return result;
    }
    return CheckMeltIncrement(para.fTempIncrement);
}

int CheckSegmentEdit(const tagSegEditPara& para)
{
    const int name = CheckSegmentName(para.strSegName);
    return name != RULE_OK ? name : CheckCycleCount(para.nCycleNum);
}

// The language text serves as the format string, so its placeholders must match the number, order
// and types of the arguments here: integers for counts, ramp and gradient limits, floating point
// for the step temperatures. A limit that gains a fraction would be cut by the integer casts.
CString RuleMessage(int textId, const CLanguageInfo* language)
{
    const CString text = language->GetText(textId);
    CString message;
    switch (textId) {
    case RULE_TEXT_TOO_MANY_SEGMENTS:
        message.Format(text, kMaxSegmentCount);
        return message;
    case RULE_TEXT_TOO_MANY_STEPS:
        message.Format(text, kMaxStepCount);
        return message;
    case RULE_TEXT_CYCLES:
        message.Format(text, kMinCycleCount, kMaxCycleCount);
        return message;
    case RULE_TEXT_TEMPERATURE:
        message.Format(text, static_cast<double>(kMinStepTemperature),
                       static_cast<double>(kMaxStepTemperature));
        return message;
    case RULE_TEXT_RAMP:
        message.Format(text, static_cast<int>(kMaxRampRate));
        return message;
    case RULE_TEXT_GRADIENT_RANGE:
        message.Format(text, static_cast<int>(kMinGradientTemperature),
                       static_cast<int>(kMaxGradientTemperature));
        return message;
    // These texts never pass through Format, so a percent sign in them is shown as it stands.
    default:
        return text;
    }
}

// The number follows the text directly, so a space between them has to be part of the text.
CString MakeSegmentName(const CLanguageInfo* language, int number)
{
    CString name = language->GetText(kProtocolRulesTextSegment);
    name.AppendFormat(u"%d", number);
    return name;
}

CString MakeStepName(const CLanguageInfo* language, int number)
{
    CString name = language->GetText(kProtocolRulesTextStep);
    name.AppendFormat(u"%d", number);
    return name;
}

// One hold of 180 s without acquisition, then 60 cycles of 60 s at the same 61 degrees, each
// acquiring once: 180 + 60 x 60 = 3780 s of holding, ramps not counted.
void LoadDefaultProgram(CLinkList<CSegItemInfo>& protocol, const CLanguageInfo* language)
{
    LoadTemplate(
        protocol, language,
        {{1, {{61.0f, 180, CStepItemInfo::COLLECT_NONE}}}, {60, {{61.0f, 60, CStepItemInfo::COLLECT_ONCE}}}});
}

// The zeros leave cycle count and acquisition mode at the record defaults. The 45 cycles hold 10 +
// 30 s each, 1800 s together, and their second step is the only one given COLLECT_ONCE, as
// CheckCollectMode demands.
void LoadAmplifyTemplate(CLinkList<CSegItemInfo>& protocol, const CLanguageInfo* language)
{
    LoadTemplate(protocol, language,
                 {{0, {{95.0f, 120, 0}}},
                  {45, {{95.0f, 10, 0}, {60.0f, 30, CStepItemInfo::COLLECT_ONCE}}},
                  {1, {{40.0f, 15, CStepItemInfo::COLLECT_NONE}}}});
}

// Adds a segment of 95, 60 and 95 degrees before the final 40. Only its last step acquires at all
// points, so each acquiring mode is assigned once in the whole protocol, and 60 below 95 keeps the
// order CheckMeltOrder wants for that pair.
void LoadAmplifyMeltTemplate(CLinkList<CSegItemInfo>& protocol, const CLanguageInfo* language)
{
    LoadTemplate(protocol, language,
                 {{0, {{95.0f, 120, 0}}},
                  {45, {{95.0f, 10, 0}, {60.0f, 30, CStepItemInfo::COLLECT_ONCE}}},
                  {1,
                   {{95.0f, 15, CStepItemInfo::COLLECT_NONE},
                    {60.0f, 30, CStepItemInfo::COLLECT_NONE},
                    {95.0f, 10, CStepItemInfo::COLLECT_ALL}}},
                  {1, {{40.0f, 10, CStepItemInfo::COLLECT_NONE}}}});
}
