#pragma once

// Base of the drawing objects a device context selects: pens, brushes, fonts, bitmaps.

#include "platform/WinTypes.h"

class CGdiObject
{
public:
    CGdiObject() = default;
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    virtual BOOL DeleteObject();

    HGDIOBJ m_hObject = nullptr;

protected:
    void MarkCreated() { m_hObject = reinterpret_cast<HGDIOBJ>(this); }
};
