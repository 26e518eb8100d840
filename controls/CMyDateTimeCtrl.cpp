#include "controls/CMyDateTimeCtrl.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "platform/CBrush.h"
#include "platform/CPaintDC.h"

using namespace Gdiplus;

CString CMyDateTimeCtrl::FaceText() const
{
    SYSTEMTIME date{};
    CString text;
    if (GetTime(&date) == GDT_VALID)
        text.Format(u"%04d/%02d/%02d", date.wYear, date.wMonth, date.wDay);
    return text;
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
        iconLoaded = true;
    }
    if (icon) {
        Graphics graphics(dc.GetSafeHdc());
        graphics.SetInterpolationMode(InterpolationModeHighQualityBicubic);
        const int w = static_cast<int>(icon->GetWidth());
        const int h = static_cast<int>(icon->GetHeight());
        graphics.DrawImage(icon.get(), client.Width() - w - 10, (client.Height() - h) / 2, w, h);
    }
    const int right = static_cast<int>(client.Width() - (10 * g_dScaleX + ScaleX(40)));
    const CRect textRect(ScaleX(5), 0, right, client.Height());
    DrawKitText(dc, FaceText(), textRect, font, 0x565656, DT_SINGLELINE | DT_VCENTER);
    canvas.CopyTo(&paint);
}

BOOL CMyDateTimeCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message != WM_NOTIFY || !header || header->code != DTN_DATETIMECHANGE)
        return CDateTimeCtrl::OnChildNotify(message, wParam, lParam, pResult);
    if (pResult)
        *pResult = 0;
    Invalidate();
    if (notify && GetParent())
        GetParent()->PostMessage(kDateChanged, static_cast<WPARAM>(id), 0);
    return TRUE;
}
