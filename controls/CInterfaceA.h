#pragma once

#include "controls/tagTargetEdit.h"
#include "platform/CString.h"

// Through it the well editor reports its edits to the page that owns it.
class CInterfaceA
{
public:
    virtual int ApplyChannelTarget(tagTargetEdit edit) = 0;
    virtual void ApplyWellField(int fieldId, CString text, int value, double realValue) = 0;

protected:
    ~CInterfaceA() = default;
};
