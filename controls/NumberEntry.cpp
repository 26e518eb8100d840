/*
 * Turns typed text into a number checked against a range, or into the message that refuses it.
 * ReadNumberField does the central work: it picks the whole-number or the real parser by the
 * range's bInteger, maps the parser's result to a field result, then checks the bounds. The
 * integer and warning variants go through it, and the warning variants hand its result to
 * NumberRefusalText for the wording. Nothing is remembered between calls, and a caller's value is
 * written only after the text is accepted.
 */
#include "controls/NumberEntry.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/language/LanguageText.h"
#include "platform/NumberParsing.h"

namespace {

// Bounds this far out mean "no bound" in messages.
constexpr double kUnnamedBound = 1e300;

int FieldResult(int wholeResult)
{
    // A parser result without a case of its own counts as "not a number", so an unexpected one is
    // refused rather than accepted.
    switch (wholeResult) {
    case kWholeNumber:
        return kFieldNumber;
    case kNoNumberText:
        return kFieldEmpty;
    case kNumberOverflow:
        return kFieldOutOfRange;
    case kNotWholeNumber:
        return kFieldNotWhole;
    default:
        return kFieldNotANumber;
    }
}

// A range whose bounds are only what a double or an int can hold: messages name no bounds.
bool Unbounded(const tagNumberRange& range)
{
    if (range.bInteger != 0) {
        return range.dMin <= std::numeric_limits<int>::min() && range.dMax >= std::numeric_limits<int>::max();
    }
    // Both ends must be open: RealFrom(0) has an open top but a real minimum, so its message still
    // names the 0.
    return range.dMin <= -kUnnamedBound && range.dMax >= kUnnamedBound;
}

CString BoundText(double bound, int decimals)
{
    CString format;
    // The format is built first: 3 decimals give "%.3lf", so a bound of 1 reads "1.000". A
    // negative count is taken as 0.
    format.Format(u"%%.%dlf", decimals < 0 ? 0 : decimals);
    CString text;
    text.Format(format, bound);
    return text;
}

} // namespace

tagNumberRange RealRange(double min, double max, int decimals)
{
    tagNumberRange range;
    range.dMin = min;
    range.dMax = max;
    range.nDecimals = decimals;
    return range;
}

tagNumberRange IntegerRange(int min, int max)
{
    tagNumberRange range;
    range.dMin = min;
    range.dMax = max;
    range.bInteger = 1;
    range.nDecimals = 0;
    return range;
}

tagNumberRange RealFrom(double min, int decimals)
{
    // The largest double lies above kUnnamedBound, which makes NumberRefusalText choose the
    // message that names the minimum alone.
    return RealRange(min, std::numeric_limits<double>::max(), decimals);
}

tagNumberRange AnyNumber()
{
    return tagNumberRange();
}

tagNumberRange AnyWholeNumber()
{
    return IntegerRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int ReadNumberField(const CString& text, const tagNumberRange& range, double& value)
{
    double read = 0.0;
    int result = kFieldNumber;
    if (range.bInteger != 0) {
        int whole = 0;
        result = FieldResult(ReadWholeInteger(text, whole));
        // A double holds each 32-bit int exactly, so whole numbers can share the bounds check
        // below and be cast back without loss.
        read = whole;
    } else {
        result = FieldResult(ReadWholeReal(text, read));
    }
    if (result != kFieldNumber) {
        return result;
    }
    // The bounds themselves pass: IntegerRange(1, 100) takes 1 and 100 and refuses 0 and 101.
    if (read < range.dMin || read > range.dMax) {
        return kFieldOutOfRange;
    }
    value = read;
    return kFieldNumber;
}

int ReadIntegerField(const CString& text, const tagNumberRange& range, int& value)
{
    tagNumberRange whole = range;
    // Forced on a copy, so a fraction is refused by the parser instead of being cut off by the
    // cast below, even if the caller passed a real range.
    whole.bInteger = 1;
    double read = 0.0;
    const int result = ReadNumberField(text, whole, read);
    if (result == kFieldNumber) {
        value = static_cast<int>(read);
    }
    return result;
}

CString NumberRefusalText(const CString& field, const CString& text, const tagNumberRange& range, int result)
{
    CString message;
    switch (result) {
    case kFieldNumber:
        break;
    case kFieldEmpty:
        message.Format(Text(1460), field);
        break;
    case kFieldNotANumber:
        if (range.bInteger == 0) {
            message.Format(Text(1461), field, text);
            break;
        }
        // An integer field says that it wants a whole number, with its bounds when it has them.
        [[fallthrough]];
    default:
        // Reached for out of range, not whole, and not a number in an integer field.
        // IntegerRange(1, 100) ends in text 1463 with "1" and "100"; RealRange(0.01, 5) in 1462
        // with "0.01" and "5.00".
        if (Unbounded(range)) {
            message.Format(Text(range.bInteger != 0 ? 1468 : 1461), field, text);
        } else if (range.dMax >= kUnnamedBound) {
            message.Format(Text(1464), field, text, BoundText(range.dMin, range.nDecimals));
        } else {
            message.Format(Text(range.bInteger != 0 ? 1463 : 1462), field, text,
                           BoundText(range.dMin, range.nDecimals), BoundText(range.dMax, range.nDecimals));
        }
        break;
    }
    return message;
}

CString GridFieldName(int row, const CString& columnTitle)
{
    CString name;
    name.Format(Text(1467), row, columnTitle);
    return name;
}

bool ReadNumberOrWarn(const CString& field, const CString& text, const tagNumberRange& range, double& value,
                      const CString& after)
{
    const int result = ReadNumberField(text, range, value);
    if (result == kFieldNumber) {
        return true;
    }
    CString message = NumberRefusalText(field, text, range, result);
    if (!after.IsEmpty()) {
        message += u" " + after;
    }
    ShowWarning(message);
    return false;
}

bool ReadIntegerOrWarn(const CString& field, const CString& text, const tagNumberRange& range, int& value,
                       const CString& after)
{
    double read = 0.0;
    tagNumberRange whole = range;
    // ReadNumberOrWarn uses this flag twice, to choose the parser and to word the refusal, so it
    // has to be set before the call.
    whole.bInteger = 1;
    if (!ReadNumberOrWarn(field, text, whole, read, after)) {
        return false;
    }
    value = static_cast<int>(read);
    return true;
}
