#pragma once

// Reading the numbers a user types into fields and grid cells: the whole text must be one number
// (platform/NumberParsing.h) inside the field's range, or it is refused with a message that names
// the field, repeats what was typed and says what is accepted. Every numeric field of the program
// reads through here, so they all refuse the same texts the same way.

#include "platform/CString.h"

#include <limits>

// The values a field accepts, bounds included.
struct tagNumberRange
{
    double dMin = -std::numeric_limits<double>::max();
    double dMax = std::numeric_limits<double>::max();
    int bInteger = 0;
    int nDecimals = 2; // how the bounds are written in the message
};

tagNumberRange RealRange(double min, double max, int decimals = 2);
tagNumberRange IntegerRange(int min, int max);
// From min up, without an upper bound worth naming.
tagNumberRange RealFrom(double min, int decimals = 2);
// Any finite number, any whole number an int holds: for fields whose own rules then check the
// range with their own messages (the protocol editors).
tagNumberRange AnyNumber();
tagNumberRange AnyWholeNumber();

// Results of ReadNumberField and ReadIntegerField.
enum eNumberField
{
    kFieldNumber = 0,
    kFieldEmpty = 1,
    kFieldNotANumber = 2,
    kFieldOutOfRange = 3, // also a number too large or too small for a double or an int
    kFieldNotWhole = 4    // an integer field given a fraction
};

// The value is written only for kFieldNumber.
int ReadNumberField(const CString& text, const tagNumberRange& range, double& value);
int ReadIntegerField(const CString& text, const tagNumberRange& range, int& value);

// The message for a refused text; empty for kFieldNumber.
CString NumberRefusalText(const CString& field, const CString& text, const tagNumberRange& range, int result);
// "Row 3, Baseline end": the field name of a grid cell in messages.
CString GridFieldName(int row, const CString& columnTitle);

// Reads the field; on refusal shows the message as a warning (modal) followed by `after` (for
// example "The previous value is kept.") and returns false with the value untouched.
bool ReadNumberOrWarn(const CString& field, const CString& text, const tagNumberRange& range, double& value,
                      const CString& after);
bool ReadIntegerOrWarn(const CString& field, const CString& text, const tagNumberRange& range, int& value,
                       const CString& after);
