#pragma once

#include "platform/CString.h"

// Through it the project base-info pane reports a changed field (22 type, 23 name).
class CInterfaceB
{
public:
    virtual void OnBaseInfoChanged(int fieldId, CString text, int value, double realValue) = 0;

protected:
    ~CInterfaceB() = default;
};
