/*
 * Sets up a live chart window for pixel and message tests. SetUp makes the page, fills the chart
 * with one flat curve, creates it as the page's child and pumps so that it is shown before the
 * test body starts. A test then changes the chart's fields, calls Repaint and reads colours
 * through Pixel or messages through the page's notes. TearDown fails the test if UiTestKit has
 * gathered any problems.
 */
#pragma once

// A page that hosts a chart and records the messages the chart sends it, and a chart laid out
// so that values land on known pixels: plot (70, 12) .. (886, 367) in a 900 x 400 client,
// x 0 .. 10 and y 0 .. 10 in ten divisions each, so x pixel = 70 + 81.6 x and
// y pixel = 367 - 35.5 y.

#include "ChartFixture.h"

#include "analysis/CMyDrawCurveDlg.h"
#include "controls/ScreenScale.h"
#include "platform/CImage.h"
#include "platform/CWnd.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"

#include <gtest/gtest.h>

#include <vector>

class ChartHostPage : public CWnd
{
public:
    struct Note
    {
        UINT message;
        WPARAM wParam;
    };
    std::vector<Note> notes;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Messages from WM_USER upwards are noted and answered with 0 without reaching CWnd; lower
        // ones, such as painting, keep their normal handling.
        if (message >= WM_USER) {
            notes.push_back({message, wParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const Note& note : notes) {
            n += note.message == message ? 1 : 0;
        }
        return n;
    }
};

class ChartWindowTest : public ::testing::Test
{
protected:
    static constexpr COLORREF kCurveColour = RGB(255, 0, 0);
    // ARGB keeps red above blue and COLORREF the reverse, so the second line's 0xFF0000FF is blue
    // and reads back from Pixel as RGB(0, 0, 255).
    static constexpr ARGB kFirstLineColour = 0xFF00C000;
    static constexpr ARGB kSecondLineColour = 0xFF0000FF;

    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        // Keeps one layout unit equal to one pixel, which the pixel formulas above depend on.
        g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
        ASSERT_TRUE(
            page.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 500), nullptr, 0));
        LayOutChart(chart);
        chart.curvePenWidth = 6;
        chart.legendFont.SetFont(u"Arial", 14, FW_NORMAL, 1);
        chart.SetSeries(0, 0, kCurveColour, TRUE);
        // A level curve at y 5 runs across the whole plot: its points fall on x pixels 70, 478 and
        // 886, at y pixel 367 - 177.5 = 189.5.
        for (double x : {0.0, 5.0, 10.0}) {
            const double xy[2] = {x, 5.0};
            chart.AddPoint(0, xy);
        }
        ASSERT_TRUE(chart.Create(CMyDrawCurveDlg::kTemplate, &page));
        // This size gives the plot its known edges: 900 - 14 = 886 on the right and 400 - 33 = 367
        // at the bottom.
        chart.MoveWindow(0, 0, 900, 400);
        chart.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }
    void TearDown() override
    {
        // The child window goes before the page that hosts it.
        chart.DestroyWindow();
        page.DestroyWindow();
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        RECT none{0, 0, 0, 0};
        SetScreenMetricsForTesting(0, 0, none);
    }

    // Two channels' delta Rn lines: channel 0 at y 8, channel 1 at y 2.
    void AddThresholdLines(double firstValue = 8.0, double secondValue = 2.0)
    {
        chart.thresholdsShown = TRUE;
        chart.thresholdsEnabled = TRUE;
        chart.thresholdLines.clear();
        chart.thresholdLines.resize(2);
        const double values[2] = {firstValue, secondValue};
        const ARGB colours[2] = {kFirstLineColour, kSecondLineColour};
        for (int i = 0; i < 2; ++i) {
            CChanThreInfo& channel = chart.thresholdLines[i];
            channel.m_nKind = CChanThreInfo::kKindDeltaRn;
            channel.m_nChannel = i;
            // By default the lines lie at y pixels 367 - 284 = 83 and 367 - 71 = 296, well away
            // from the curve.
            channel.m_lines[1].m_dAutoValue = values[i];
            channel.m_lines[1].m_colour = colours[i];
            channel.m_lines[1].m_bRecompute = 1;
        }
        Repaint();
    }
    void Repaint()
    {
        // Invalidating only marks the window; pumping lets the paint happen before the test reads
        // anything.
        chart.Invalidate(FALSE);
        UiTestKit::Pump();
    }
    COLORREF Pixel(int x, int y)
    {
        // Renders the chart anew on each call, so the colour reflects its present state.
        CImage image = UiTestKit::Render(&chart);
        return image.GetPixel(x, y);
    }

    ChartHostPage page;
    CMyDrawCurveDlg chart;
};
