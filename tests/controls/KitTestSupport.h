#pragma once

// A top-level page that records what the kit's controls tell it, the galleries' page, strips of
// solid frames, and a manual clock for hover timing.

#include "platform/CDC.h"
#include "platform/CImage.h"
#include "platform/CManualClock.h"
#include "platform/CWnd.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RecordingPage : public CWnd
{
public:
    struct Note
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<UINT> clicks; // control ids of BN_CLICKED
    std::vector<Note> custom; // messages from WM_USER up

    BOOL CreateTop(CRect rect)
    {
        return CreateEx(0, nullptr, u"page", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER) {
            custom.push_back({message, wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED) {
            clicks.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

// A page in the program's background colour, for the galleries a person looks at.
class GalleryPage : public RecordingPage
{
protected:
    BOOL OnEraseBkgnd(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, 0xF5F4E6);
        return TRUE;
    }
};

// Frame colours of generated strips: frame k (1-based) is kStripColours[k - 1].
inline constexpr COLORREF kStripColours[5] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255),
                                              RGB(200, 200, 0), RGB(0, 200, 200)};

class KitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        ASSERT_TRUE(page.CreateTop(CRect(0, 0, 400, 300)));
    }
    void TearDown() override
    {
        page.DestroyWindow();
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }

    // A PNG strip of frames solid frames, each frameWidth x height.
    CString MakeStrip(int frames, int frameWidth, int height)
    {
        CImage image;
        image.Create(frames * frameWidth, height, 32);
        for (int x = 0; x < frames * frameWidth; ++x) {
            for (int y = 0; y < height; ++y) {
                image.SetPixel(x, y, kStripColours[x / frameWidth]);
            }
        }
        const std::string path = m_folder.File("strip" + std::to_string(frames) + ".png");
        const CString text = CString::FromUtf8(path);
        image.Save(text);
        return text;
    }

    static COLORREF PixelOf(CWnd& wnd, int x, int y)
    {
        UiTestKit::Pump();
        CImage image = UiTestKit::Render(&wnd);
        return image.GetPixel(x, y);
    }

    // Client point of a child in the page's coordinates.
    CPoint InPage(CWnd& child, CPoint local)
    {
        CRect rect;
        child.GetWindowRect(&rect);
        page.ScreenToClient(&rect);
        return CPoint(rect.left + local.x, rect.top + local.y);
    }

    void Hover(CWnd& child, CPoint local)
    {
        UiTestKit::MouseMove(&page, InPage(child, local));
        UiTestKit::AdvanceClock(clock, 5);
    }

    CManualClock clock;
    CClockOverride useClock{clock};
    RecordingPage page;
    TempFolder m_folder;
};
