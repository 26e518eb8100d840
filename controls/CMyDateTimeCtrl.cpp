/*
 * Paints the whole face of the Windows date picker, while the system control keeps the date and
 * the drop-down calendar. Each paint reads the date afresh through FaceText, so no second copy can
 * go stale. A change of date arrives in OnChildNotify, which repaints and tells the parent, and a
 * left press hands over the calendar's look before the base class acts on it.
 */
#include "controls/CMyDateTimeCtrl.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CBrush.h"
#include "platform/CPaintDC.h"

#include <algorithm>

using namespace Gdiplus;

CString CMyDateTimeCtrl::FaceText() const
{
    SYSTEMTIME date{};
    CString text;
    // A picker set to no date does not return GDT_VALID, so the text stays empty; OnPaint takes
    // that as the unticked state. A date reads like 2024/03/05.
    if (GetTime(&date) == GDT_VALID) {
        text.Format(u"%04d/%02d/%02d", date.wYear, date.wMonth, date.wDay);
    }
    return text;
}

void CMyDateTimeCtrl::DrawDateCheckBox(CDC& dc, int square, BOOL checked)
{
    // The left square switches between a date and no date; the box shows which one holds.
    const int side = std::max(8, std::min(ScaleY(16), square - 8));
    const int left = (square - side) / 2;
    const int top = (square - side) / 2;
    Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    const Color frame = checked ? Color(0xFF06919D) : Color(0xFFC5C5C5);
    Pen pen(frame, 1.0f);
    graphics.DrawRectangle(&pen, left, top, side - 1, side - 1);
    if (!checked) {
        return;
    }
    Pen tick(Color(0xFF06919D), 2.0f);
    // The points are fractions of the side, so the tick keeps its shape at every box size.
    const PointF points[3] = {PointF(left + side * 0.22f, top + side * 0.52f),
                              PointF(left + side * 0.43f, top + side * 0.72f),
                              PointF(left + side * 0.78f, top + side * 0.3f)};
    graphics.DrawLines(&tick, points, 3);
}

BOOL CMyDateTimeCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMyDateTimeCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paint, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, 0xFFFFFF);
    CBrush frame(0xC5C5C5);
    dc.FrameRect(&client, &frame);
    if (!iconLoaded) {
        icon = LoadStrip(u".\\BkPic\\date.png");
        // Set even when loading fails, so a missing picture is not looked for on every paint.
        iconLoaded = true;
    }
    if (icon) {
        Graphics graphics(dc.GetSafeHdc());
        graphics.SetInterpolationMode(InterpolationModeHighQualityBicubic);
        const int w = static_cast<int>(icon->GetWidth());
        const int h = static_cast<int>(icon->GetHeight());
        graphics.DrawImage(icon.get(), client.Width() - w - 10, (client.Height() - h) / 2, w, h);
    }
    int textLeft = ScaleX(5);
    if (GetStyle() & DTS_SHOWNONE) {
        DrawDateCheckBox(dc, client.Height(), FaceText().IsEmpty() ? FALSE : TRUE);
        // The check box takes a square as wide as the control is high, and the text starts after
        // it.
        textLeft = client.Height();
    }
    const int right = static_cast<int>(client.Width() - (10 * g_dScaleX + ScaleX(40)));
    const CRect textRect(textLeft, 0, right, client.Height());
    DrawKitText(dc, FaceText(), textRect, font, 0x565656, DT_SINGLELINE | DT_VCENTER);
    canvas.CopyTo(&paint);
}

BOOL CMyDateTimeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The cast alone reads nothing; the header is used only once the message is known to be
    // WM_NOTIFY.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message != WM_NOTIFY || !header || header->code != DTN_DATETIMECHANGE) {
        return CDateTimeCtrl::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult) {
        *pResult = 0;
    }
    Invalidate();
    if (notify && GetParent()) {
        // Posted, so the parent's handler runs after this notification has returned.
        GetParent()->PostMessage(kDateChanged, static_cast<WPARAM>(id), 0);
    }
    return TRUE;
}

void CMyDateTimeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Built on every press, so a font or language changed since the last one is taken up.
    CalendarLook look;
    look.font = font.LogFont();
    look.hasFont = font.GetSafeHandle() != nullptr;
    look.accent = RGB(0x06, 0x91, 0x9D);
    look.text = 0x565656;
    look.chinese = !CLanguageInfo::GetInstance()->GetBeEnglish();
    SetCalendarLook(look);
    CDateTimeCtrl::OnLButtonDown(nFlags, point);
}
