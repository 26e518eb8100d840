// A small dialog built only from the platform's window shapes (two owner-drawn children, GDI and
// anti-aliased painting, CJK text) driven end to end by the test kit.

#include "platform/UiTestKit.h"
#include "SolidWnd.h"
#include "platform/CButton.h"
#include "platform/CDialog.h"
#include "platform/CPaintDC.h"
#include "platform/Gdiplus.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Carries the new colour in wParam; the dialog only counts the messages.
constexpr UINT WM_SWATCH_CHANGED = 7050;
constexpr UINT ID_SWATCH = 10001;
constexpr UINT ID_OK_BUTTON = 10067;
constexpr COLORREF teal = RGB(6, 145, 157);
constexpr COLORREF orange = RGB(230, 120, 20);

// Paints one colour; a click switches it and tells the parent (posted, as the kit's controls do).
class SwatchWnd : public SolidWnd
{
public:
    SwatchWnd() : SolidWnd(teal) {}

protected:
    void OnLButtonUp(UINT, CPoint) override
    {
        colour = colour == teal ? orange : teal;
        // No erase is needed, as the inherited OnPaint fills the whole client area.
        Invalidate(FALSE);
        // Posting lets this handler finish first; the parent counts the change when the message is
        // dispatched.
        GetParent()->PostMessage(WM_SWATCH_CHANGED, colour);
    }
};

// A rounded owner-drawn button in the program's style.
class RoundButton : public CButton
{
public:
    CFont font;

    // Paints from back to front: a white rectangle, the rounded shape, then the caption. The white
    // left outside the arcs is what makes the corners look round.
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        CDC* dc = CDC::FromHandle(item->hDC);
        CRect rect(item->rcItem);
        dc->FillSolidRect(&rect, RGB(255, 255, 255));
        Gdiplus::Graphics graphics(item->hDC);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::GraphicsPath path;
        // One less than the size, so that the far edges fall on the last pixel: a button of 100 by
        // 40 gives 99 and 39.
        const Gdiplus::REAL r = 8, w = static_cast<Gdiplus::REAL>(rect.Width() - 1),
                            h = static_cast<Gdiplus::REAL>(rect.Height() - 1);
        // Quarter circles of radius 8, clockwise from the top left. The path links the end of each
        // arc to the start of the next, which draws the straight sides.
        path.AddArc(0.0f, 0.0f, 2 * r, 2 * r, 180, 90);
        path.AddArc(w - 2 * r, 0.0f, 2 * r, 2 * r, 270, 90);
        path.AddArc(w - 2 * r, h - 2 * r, 2 * r, 2 * r, 0, 90);
        path.AddArc(0.0f, h - 2 * r, 2 * r, 2 * r, 90, 90);
        path.CloseFigure();
        // The normal colour equals teal and the pressed one is darker, so a single pixel tells the
        // test which state was drawn.
        Gdiplus::SolidBrush fill((item->itemState & ODS_SELECTED) ? Gdiplus::Color(255, 0, 87, 95)
                                                                  : Gdiplus::Color(255, 6, 145, 157));
        graphics.FillPath(&fill, &path);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(255, 255, 255));
        dc->SelectObject(&font);
        dc->DrawText(GetWindowTextString(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
};

// Joins the two children to the test: the swatch reports through a posted message that is counted
// here, and the button's click ends the dialog with IDOK.
class DemoDlg : public CDialogEx
{
public:
    DemoDlg() : CDialogEx(130) {}
    SwatchWnd swatch;
    RoundButton ok;
    CFont titleFont;
    int swatchChanges = 0;

    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        MoveWindow(200, 150, 320, 200);
        titleFont.CreateFont(22, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0x42,
                             u"微软雅黑");
        // Made before the button is created, so the font exists by the time DrawItem selects it.
        ok.font.CreateFont(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0x42,
                           u"Arial");
        swatch.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 60, 120, 140), this, ID_SWATCH);
        ok.Create(u"确定 OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(200, 140, 300, 180), this,
                  ID_OK_BUTTON);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SWATCH_CHANGED) {
            ++swatchChanges;
            return 0;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }

protected:
    // The white fill must come first, since the teal band of 44 pixels and the title are painted
    // over it. Returning TRUE reports the background as done.
    BOOL OnEraseBkgnd(CDC* pDC) override
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, RGB(255, 255, 255));
        pDC->FillSolidRect(0, 0, client.Width(), 44, teal);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->SelectObject(&titleFont);
        CRect title(12, 0, client.Width(), 44);
        pDC->DrawText(CString(u"荧光定量 · 示例"), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word holds the control's ID and the high word its notification. Both must match,
        // so other notifications from the button do not close the dialog.
        if (LOWORD(wParam) == ID_OK_BUTTON && HIWORD(wParam) == BN_CLICKED) {
            EndDialog(IDOK);
            return TRUE;
        }
        return CDialogEx::OnCommand(wParam, lParam);
    }
};

} // namespace

TEST(UiTestKit, DrivesADialogWithOwnerDrawnChildrenEndToEnd)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    DemoDlg dialog;
    // Set late in the callback, so a callback that never ran, or left early on a failed ASSERT, is
    // noticed after DoModal.
    bool checked = false;
    // Registered before DoModal, which does not return until the dialog has ended. The callback
    // does its work while the dialog is open.
    UiTestKit::AnswerDialog([&](CDialog&) {
        CImage before = UiTestKit::Render(&dialog);
        ASSERT_EQ(before.GetWidth(), 320);
        EXPECT_EQ(before.GetPixel(70, 100), teal) << "the swatch child";
        EXPECT_EQ(before.GetPixel(250, 160), teal) << "the middle of the rounded button";
        EXPECT_EQ(before.GetPixel(200, 140), RGB(255, 255, 255)) << "its corner is round";
        int titleInk = 0;
        // Counts the pixels that differ from the band's colour in an area of 148 by 35 that lies
        // wholly inside the 44-pixel band, so only the title can add to the count.
        for (int x = 12; x < 160; ++x) {
            for (int y = 5; y < 40; ++y) {
                titleInk += before.GetPixel(x, y) != teal;
            }
        }
        EXPECT_GT(titleInk, 100) << "the CJK title was drawn";

        if (const char* shot = std::getenv("AMPLORA_DEMO_SCREENSHOT")) {
            EXPECT_TRUE(UiTestKit::SaveScreen(CString::FromUtf8(shot)));
        }

        // The middle of the swatch, which spans 20 to 120 across and 60 to 140 down.
        UiTestKit::Click(&dialog, CPoint(70, 100));
        EXPECT_EQ(UiTestKit::Render(&dialog).GetPixel(70, 100), orange);
        EXPECT_EQ(dialog.swatchChanges, 1);

        // Pressed and dragged off, the button does not click; released over it, it does.
        UiTestKit::LButtonDown(&dialog, CPoint(250, 160));
        EXPECT_NE(UiTestKit::Render(&dialog).GetPixel(250, 160), teal) << "drawn pressed";
        // This point is in the title band, outside both children, so the release that follows must
        // not count as a click.
        UiTestKit::MouseMove(&dialog, CPoint(20, 20));
        UiTestKit::LButtonUp(&dialog, CPoint(20, 20));
        EXPECT_FALSE(dialog.HasEnded());
        checked = true;
        // Has to come last, because this click ends the dialog and lets DoModal return IDOK.
        UiTestKit::Click(&dialog, CPoint(250, 160));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}
