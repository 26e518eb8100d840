#pragma once

// A window that paints its client area in one colour, for the window and painting tests.

#include "platform/CPaintDC.h"
#include "platform/CRect.h"
#include "platform/CWnd.h"

class SolidWnd : public CWnd
{
public:
    explicit SolidWnd(COLORREF colour = RGB(10, 20, 30)) : colour(colour) {}

    COLORREF colour;

protected:
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, colour);
    }
};
