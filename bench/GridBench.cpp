// The grid with the tables the program fills most: a 500-row list painted while it scrolls, and
// a whole plate's sample table (96 wells x 6 channels) filled row by row.

#include "controls/CMyLstCtrl.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/UiTestKit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kColumns = 8;
constexpr int kWells = 96;
constexpr int kChannels = 6;

// A top-level page holding one grid of 1200 x 800 pixels.
struct GridPage
{
    CWnd page;
    std::unique_ptr<CMyLstCtrl> grid = std::make_unique<CMyLstCtrl>();

    GridPage()
    {
        UiTestKit::Start();
        page.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0);
        grid->Create(CMyLstCtrl::kTemplate, &page);
        grid->MoveWindow(0, 0, 1200, 800);
        for (int col = 0; col < kColumns; ++col) {
            grid->InsertColumn(col, CString::FromUtf8("Column " + std::to_string(col)), FALSE);
        }
        grid->GetColumn(1)->bCheckColumn = 1;
        grid->GetColumn(2)->bColorColumn = 1;
        grid->GetColumn(3)->bComboColumn = 1;
    }
    ~GridPage()
    {
        grid->DestroyWindow();
        page.DestroyWindow();
    }
    void Fill(int rows)
    {
        grid->DeleteAllRows(FALSE);
        for (int row = 0; row < rows; ++row) {
            grid->InsertRow(row);
            for (int col = 0; col < kColumns; ++col) {
                // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "R" + string.
                std::string text(1, 'R');
                text += std::to_string(row);
                text += 'C';
                text += std::to_string(col);
                grid->SetCellText(CString::FromUtf8(text), row, col, FALSE);
            }
        }
    }
};

void BM_PaintFiveHundredRows(benchmark::State& state)
{
    GridPage page;
    page.Fill(500);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 1200, 800);
    dc.SelectObject(&bitmap);
    int step = 0;
    for (auto _ : state) {
        // Every paint shows another part of the table, as it does while the user scrolls.
        page.grid->SetVertPos((step++ * 280) % (500 * 28));
        benchmark::DoNotOptimize(page.grid->DrawCells(&dc));
    }
}
BENCHMARK(BM_PaintFiveHundredRows)->Unit(benchmark::kMillisecond);

void BM_FillPlateSampleTable(benchmark::State& state)
{
    GridPage page;
    for (auto _ : state) {
        page.Fill(kWells * kChannels);
    }
}
BENCHMARK(BM_FillPlateSampleTable)->Unit(benchmark::kMillisecond);

} // namespace
