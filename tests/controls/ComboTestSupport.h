#pragma once

// A combo on the kit's recording page, on a pretended 1920 x 1080 screen whose work area ends
// at y 1030, with a second top-level window to take the focus away.

#include "controls/ScreenScale.h"
#include "platform/DesktopFunctions.h"

#include "KitTestSupport.h"

template <class Combo> class ComboTest : public KitTest
{
protected:
    static constexpr UINT kComboId = 81;

    void SetUp() override
    {
        KitTest::SetUp();
        g_dScaleX = g_dScaleY = 1.0;
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
        ASSERT_TRUE(other.CreateTop(CRect(1500, 0, 1600, 100)));
        Place(CRect(10, 10, 210, 42));
    }
    void TearDown() override
    {
        combo.DestroyWindow();
        other.DestroyWindow();
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        KitTest::TearDown();
    }
    // Creates the combo at rect of the page (the page is at the screen's origin).
    void Place(const CRect& rect)
    {
        combo.SetFont(u"Arial", 16, 400, 1);
        ASSERT_TRUE(
            combo.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, &page, kComboId));
        combo.UpdateTextMetrics();
        combo.setNotify = 1;
        combo.controlTag = 9;
        UiTestKit::Pump();
    }
    void Fill(std::initializer_list<const char16_t*> texts)
    {
        for (const char16_t* text : texts) {
            combo.list.AddString(text, FALSE);
        }
    }
    CRect ListOnScreen()
    {
        CRect rect;
        combo.list.GetWindowRect(&rect);
        return rect;
    }
    size_t Count(UINT message) const
    {
        size_t n = 0;
        for (const auto& note : page.custom) {
            n += note.message == message;
        }
        return n;
    }
    // Clicks at a point of the open list, in its client coordinates.
    void ClickList(CPoint point)
    {
        UiTestKit::Click(&combo.list, point);
        UiTestKit::Pump();
    }

    Combo combo;
    RecordingPage other;
};
