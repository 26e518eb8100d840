#pragma once

#include "platform/CString.h"

// Through it the sample form reports a changed field.
class CInterfaceC
{
public:
    virtual void OnSampleFieldChanged(int fieldId, CString text, int value, double realValue) = 0;

protected:
    ~CInterfaceC() = default;
};
