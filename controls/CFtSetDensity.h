#pragma once

// A one-font variant of CFontSet, second base of the sample table. It keeps no height.
// No virtual functions: never delete through a pointer to this class.

#include "platform/CFont.h"
#include "platform/CString.h"
#include "platform/GdiDefs.h"

class CFtSetDensity
{
public:
    CFtSetDensity();
    ~CFtSetDensity();
    CFtSetDensity(const CFtSetDensity&) = delete;
    CFtSetDensity& operator=(const CFtSetDensity&) = delete;

    void SetFont(CString face, int size, int weight, int unit);

    CFont font;
    LOGFONTW logFont;
};
