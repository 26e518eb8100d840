#pragma once

#include "platform/CString.h"

// How quantities read on the screen. Only the shown text is rounded: the documents, the exports
// and the report keep every digit.

// The significant digits a calculated quantity is shown with.
constexpr int kShownQuantityDigits = 3;

// value with `digits` significant digits (trailing zeros kept, they are significant): fixed
// point from 0.001 up to 10000, where whole numbers keep all their digits ("1235"), else
// scientific ("1.23E+05"). Empty for a value that is not a number or infinite.
CString FormatSignificant(double value, int digits);
