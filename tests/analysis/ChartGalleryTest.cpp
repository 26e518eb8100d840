// Real amplification curves in a chart laid out like the delta Rn chart of the analysis page,
// with a threshold line dragged by the mouse, and the axis dialog over it. With
// AMPLORA_CHART_PNG set it saves the pictures as <AMPLORA_CHART_PNG>-<what>-<en|zh>.png for a
// person to look at; run it under a virtual X display to see the windows on a screen as well.

#include "ChartTestSupport.h"

#include "analysis/CAxisZoomDlg.h"
#include "external/language/CLanguageInfo.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kCycles = 41;

// Each reaction of the data file as a series: FAM runs on channel 0, Cy5 runs on channel 1,
// well = file position - 1, one point per cycle.
int LoadCurves(CMyDrawCurveDlg& chart)
{
    std::ifstream file(AMPLORA_TEST_DATA_DIR "/evagreen_amplification.csv");
    std::string line;
    std::getline(file, line);
    int loaded = 0;
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        const int channel = fields[0].find("Cy5") != std::string::npos ? 1 : 0;
        const int well = channel * CMyDrawCurveDlg::kWellsPerChannel + std::stoi(fields[1]) - 1;
        chart.SetSeries(well, channel, 0, TRUE);
        chart.SetSeriesInfo(well, channel, CString::FromUtf8(fields[2]), CString::FromUtf8(fields[6]),
                            CString::FromUtf8(fields[5]));
        for (std::size_t k = 8; k < fields.size(); ++k) {
            const double xy[2] = {static_cast<double>(k - 7), std::stod(fields[k])};
            chart.AddPoint(well, xy);
        }
        ++loaded;
    }
    return loaded;
}

void Save(CWnd* wnd, const std::string& what, const char* language)
{
    const std::string path =
        std::string(std::getenv("AMPLORA_CHART_PNG")) + "-" + what + "-" + language + ".png";
    EXPECT_EQ(UiTestKit::Render(wnd).Save(CString::FromUtf8(path)), 0) << path;
}

} // namespace

TEST(ChartGalleryTest, RealCurvesWithADraggedThresholdAndTheAxisDialog)
{
    if (std::getenv("AMPLORA_CHART_PNG") == nullptr) {
        GTEST_SKIP() << "set AMPLORA_CHART_PNG to save the chart";
    }
    UiTestKit::Start();
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    ASSERT_EQ(language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
              CLanguageInfo::kLoaded);

    ChartHostPage page;
    ASSERT_TRUE(
        page.CreateEx(0, nullptr, u"chart", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 480), nullptr, 0));
    CMyDrawCurveDlg chart;
    LayOutChart(chart);
    chart.yAxisTitle = u"Rn";
    chart.yDecimals = 2;
    chart.colourMode = 0;
    chart.hoverTipsOn = TRUE;
    chart.floorDisabled = TRUE;
    chart.thresholdsShown = TRUE;
    chart.thresholdsEnabled = TRUE;
    chart.AllocSeries(2 * CMyDrawCurveDlg::kWellsPerChannel);
    ASSERT_EQ(LoadCurves(chart), 60);
    chart.thresholdLines.resize(1);
    chart.thresholdLines[0].m_nKind = CChanThreInfo::kKindDeltaRn;
    chart.thresholdLines[0].m_lines[1].m_colour = 0xFF0000FF;
    chart.thresholdLines[0].m_lines[1].m_dAutoValue = 40.0;
    ASSERT_TRUE(chart.Create(CMyDrawCurveDlg::kTemplate, &page));
    chart.MoveWindow(20, 22, 860, 436);
    chart.AutoScale(1.1);
    chart.SetXCycles(kCycles, TRUE);
    chart.ShowWindow(SW_SHOW);
    UiTestKit::Pump();

    for (int languageNo : {CLanguageInfo::kEnglish, CLanguageInfo::kChinese}) {
        language->SetLanguage(languageNo);
        const char* suffix = languageNo == CLanguageInfo::kEnglish ? "en" : "zh";
        chart.thresholdLines[0].m_lines[1].m_bRecompute = 1;
        chart.Invalidate();
        UiTestKit::Pump();
        Save(&page, "curves", suffix);

        // Drag the line up by 60 pixels, then hover a curve point.
        const int y = chart.thresholdLines[0].m_lines[1].m_nY;
        UiTestKit::LButtonDown(&chart, CPoint(400, y));
        UiTestKit::MouseMove(&chart, CPoint(400, y - 60));
        UiTestKit::LButtonUp(&chart, CPoint(400, y - 60));
        const tagCurvePoint* point = chart.series[0].points.GetAt(34);
        UiTestKit::MouseMove(&chart, CPoint(point->nX + 1, point->nY));
        EXPECT_TRUE(chart.tip.IsWindowVisible());
        UiTestKit::Pump();
        Save(&page, "dragged", suffix);
        Save(&chart.tip, "tip", suffix);
        UiTestKit::MouseMove(&chart.tip, CPoint(-100, -100));
        chart.thresholdLines[0].m_lines[1].m_bAuto = 1;

        UiTestKit::AnswerDialog([suffix](CDialog& dialog) {
            UiTestKit::Pump();
            Save(&dialog, "axis", suffix);
            dialog.EndDialog(IDCANCEL);
        });
        UiTestKit::DoubleClick(&chart, CPoint(30, 200));
    }
    chart.DestroyWindow();
    page.DestroyWindow();
    UiTestKit::Pump();
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}
