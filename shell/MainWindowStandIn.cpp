/*
 * Sizes a main window to the desktop work area and paints its plain background with a title band
 * on top.
 */
#include "shell/MainWindowStandIn.h"

#include "platform/CFont.h"
#include "platform/CRect.h"
#include "platform/CWnd.h"
#include "platform/DesktopFunctions.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"

void PlaceMainWindow(CWnd& window)
{
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    window.MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

void PaintMainWindow(CWnd& window, CDC& dc, const CString& title)
{
    CRect client;
    window.GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(230, 244, 245));
    // The band is 52 design pixels high, cut to whole pixels: 78 at a vertical scale of 1.5.
    const int headerHeight = static_cast<int>(52 * g_dScaleY);
    CRect header(client.left, client.top, client.right, client.top + headerHeight);
    dc.FillSolidRect(&header, RGB(6, 145, 157));
    CFont font;
    // A negative height asks GDI for the character height without the internal leading.
    font.CreateFont(-static_cast<int>(20 * g_dScaleMean), 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0,
                    g_strUiFontFace);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect text = header;
    text.left += static_cast<int>(24 * g_dScaleX);
    dc.DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The old font goes back before the local one is destroyed, as a font must not be deleted
    // while selected.
    dc.SelectObject(old);
}
