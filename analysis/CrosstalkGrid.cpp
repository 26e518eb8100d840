/*
 * Moves a square coefficient matrix into an editable grid and back. FillCrosstalkGrid rebuilds the
 * grid from nothing, with names in column 0 and the diagonal locked; StoreCrosstalkGrid takes the
 * matrix size from the grid's row count, so it relies on the layout the fill produced. The matrix
 * stays the caller's and is written only after all cells have been read and a difference found.
 */
#include "analysis/CrosstalkGrid.h"

#include "analysis/CParamPopupDlg.h"
#include "controls/CMyLstCtrl.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "external/language/LanguageText.h"
#include "platform/NumberParsing.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kCrosstalkGridTextChannel = 51;
constexpr int kNameColumnWidth = 87;
constexpr int kCrosstalkGridHeaderHeight = 28;
constexpr int kCrosstalkGridRowHeight = 30;

CString NameOrNumber(const ChannelNameOf& nameOf, int channel)
{
    // Both a missing callback and an empty name fall back to the numbered text; channel 0 is shown
    // as number 1.
    CString name = nameOf ? nameOf(channel) : CString();
    if (name.IsEmpty()) {
        name.Format(u"%s%d", Text(kCrosstalkGridTextChannel), channel + 1);
    }
    return name;
}

tagNumLimit CoefficientRule()
{
    // Starting from GridNumLimit keeps its settings for whatever is not overridden here.
    // Coefficients are real numbers with 0 as the lower bound.
    tagNumLimit rule = GridNumLimit();
    rule.bReal = 1;
    rule.bCheckMin = 1;
    rule.dMin = 0.0;
    rule.dMax = 1.0;
    return rule;
}

void SetColumnWidths(CMyLstCtrl& grid, int n)
{
    CRect client;
    grid.GetClientRect(&client);
    const int nameWidth = ScaleX(kNameColumnWidth);
    // Needs n of at least 1, which FillCrosstalkGrid checks before calling.
    const int share = (client.Width() - nameWidth) / n;
    grid.SetColumnWidth(0, nameWidth);
    for (int col = 1; col < n; ++col) {
        grid.SetColumnWidth(col, share);
    }
    // The last column takes what the integer division left over, less both borders. With a width
    // of 800, a name column of 87 and n = 6, the share is 118 and the last column gets 123 minus
    // the borders. The lower bound of 0 covers a grid too narrow for its columns.
    grid.SetColumnWidth(n,
                        std::max(0, client.Width() - nameWidth - (n - 1) * share - 2 * grid.m_nBorderWidth));
}

} // namespace

void FillCrosstalkGrid(CMyLstCtrl& grid, const float* const* matrix, int n, const ChannelNameOf& nameOf)
{
    grid.DeleteAllRows(FALSE);
    grid.DeleteAllColumns();
    grid.m_nHeaderHeight = ScaleY(kCrosstalkGridHeaderHeight);
    StyleParamGrid(grid, 15, 17);
    // By now the grid is already emptied and styled, so a missing matrix shows as a blank grid
    // rather than the previous contents.
    if (matrix == nullptr || n < 1) {
        grid.Invalidate();
        return;
    }
    grid.InsertColumn(0, Text(kCrosstalkGridTextChannel), FALSE);
    for (int j = 1; j <= n; ++j) {
        grid.InsertColumn(j, NameOrNumber(nameOf, j - 1), FALSE);
        tagColumnInfo* column = grid.GetColumn(j);
        column->bTextEditable = 1;
        column->numLimit = CoefficientRule();
    }
    grid.GetColumn(0)->bReadOnly = 1;
    SetColumnWidths(grid, n);
    for (int i = 0; i < n; ++i) {
        grid.InsertRowEx(i, ScaleY(kCrosstalkGridRowHeight), FALSE);
        grid.SetCellText(NameOrNumber(nameOf, i), i, 0, FALSE);
        for (int j = 0; j < n; ++j) {
            CString value;
            // The cell holds three decimals only: 0.12345 becomes 0.123, and StoreCrosstalkGrid
            // reads back that text.
            value.Format(u"%.3lf", static_cast<double>(matrix[i][j]));
            grid.SetCellText(value, i, j + 1, FALSE);
        }
        // A channel's coefficient on itself is not crosstalk.
        grid.GetCell(i, i + 1)->bReadOnly = 1;
    }
    grid.FitRowsToHeight();
    grid.Invalidate();
}

int StoreCrosstalkGrid(CMyLstCtrl& grid, float* const* matrix, int& changed)
{
    if (matrix == nullptr) {
        return CROSSTALK_NO_MATRIX;
    }
    const int n = grid.GetRowCount();
    if (n < 1) {
        return CROSSTALK_NO_ROWS;
    }
    // The matrices have kMaxChannelCount rows and columns, so a larger grid would write past them.
    if (n > kMaxChannelCount) {
        return CROSSTALK_TOO_LARGE;
    }
    // One name column plus one column per row; anything else is not the layout FillCrosstalkGrid
    // builds.
    if (grid.GetColumnCount() != n + 1) {
        return CROSSTALK_BAD_COLUMNS;
    }
    // The cells go into a buffer first, so the comparison and the copy both work on one complete
    // set of values.
    std::vector<float> read(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            read[static_cast<size_t>(i * n + j)] = static_cast<float>(_wtof(grid.GetCellText(i, j + 1)));
        }
    }
    bool differs = false;
    for (int i = 0; i < n && !differs; ++i) {
        for (int j = 0; j < n && !differs; ++j) {
            // An exact float comparison; the loop conditions end both loops at the first
            // difference.
            differs = read[static_cast<size_t>(i * n + j)] != matrix[i][j];
        }
    }
    if (!differs) {
        return CROSSTALK_STORED;
    }
    // The flag is only ever raised, never cleared, so a caller can pass the same one for several
    // grids.
    changed = 1;
    for (int i = 0; i < n; ++i) {
        // Copied row by row because each matrix row is reached through its own pointer.
        std::copy_n(read.begin() + i * n, n, matrix[i]);
    }
    return CROSSTALK_STORED;
}
