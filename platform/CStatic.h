#pragma once

// A static text window. With SS_NOTIFY a click sends STN_CLICKED to the parent; owner classes
// usually paint it themselves in OnPaint.

#include "platform/CWnd.h"

class CStatic : public CWnd
{
public:
    using CWnd::Create;
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

protected:
    void OnPaint() override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
