/*
 * Edits the melt curve limits of each channel and the melt crosstalk matrix in two grids of one
 * dialog. Opening fills both from the experiment, and Save writes them back and closes. Besides
 * the values, saving records what was altered: one flag per channel and value in m_channelFlags,
 * and m_bMatrixChanged for the matrix. Both fills and both stores cope with a null experiment by
 * doing nothing.
 */
#include "analysis/CAnaMeltParamDlg.h"

#include "analysis/AnalysisParaRows.h"
#include "analysis/CrosstalkGrid.h"
#include "controls/HelperFunctions.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "platform/CDC.h"
#include "platform/NumberParsing.h"

#include <algorithm>

namespace {

constexpr int kAnaMeltParamTextTitle = 311;
constexpr int kTextMeltCaption = 121;
constexpr int kTextMatrixCaption = 126;
constexpr int kAnaMeltParamColumnTitles[CAnaMeltParamDlg::COLUMN_COUNT] = {111, 112, 122, 123, 124};
constexpr int kAnaMeltParamColumnWidths[CAnaMeltParamDlg::COLUMN_COUNT - 1] = {46, 70, 245, 245};
constexpr int kMeltGridWidth = 809;
constexpr int kMeltHeaderHeight = 24;
constexpr int kAnaMeltParamRowHeight = 30;
constexpr double kLowestTemperature = 4.0;
constexpr double kHighestTemperature = 100.0;
constexpr int kSecondCaptionOffset = 266;
constexpr COLORREF kMarkerColour = RGB(6, 145, 157);
constexpr COLORREF kAnaMeltParamCaptionColour = RGB(0, 87, 95);

// Starts from the grid's general rule and always checks a minimum. Without a maximum, dMax keeps
// the general rule's value and bCheckMax is off. The temperature columns accept 4 to 100, and the
// peak threshold 0 or more.
tagNumLimit RealRule(double minimum, bool withMaximum)
{
    tagNumLimit rule = GridNumLimit();
    rule.bReal = 1;
    rule.bCheckMin = 1;
    rule.dMin = minimum;
    rule.bCheckMax = withMaximum ? 1 : 0;
    rule.dMax = withMaximum ? kHighestTemperature : rule.dMax;
    return rule;
}

} // namespace

CAnaMeltParamDlg::CAnaMeltParamDlg(CExperimentData* data)
    : CParamPopupDlg(tagFrame{.nWidth = 865, .nHeight = 666, .nTitleTextId = kAnaMeltParamTextTitle}),
      m_pData(data)
{
    if (data != nullptr) {
        // One set of flags per channel. StoreMeltRows checks against this size before it marks a
        // line, so a null experiment simply has none.
        m_channelFlags.SetCount(data->m_nChannelCount);
    }
}

BOOL CAnaMeltParamDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    InitFrame(16, 17);
    // The grids and buttons must exist before Place and PaintAround use them, and the melt columns
    // before FillMeltGrid writes into them.
    m_meltGrid.Create(CMyLstCtrl::kTemplate, this);
    m_matrixGrid.Create(CMyLstCtrl::kTemplate, this);
    CreateSaveCancel(m_btnSave, kSaveId, m_btnCancel, kCancelId);
    Place(m_meltGrid, 30, 90, kMeltGridWidth, 220);
    Place(m_matrixGrid, 30, 356, 809, 210);
    Place(m_btnSave, 617, 600, 90, 40);
    Place(m_btnCancel, 731, 600, 90, 40);
    PaintAround({&m_meltGrid, &m_matrixGrid, &m_btnSave, &m_btnCancel});
    CreateMeltColumns();
    FillMeltGrid();
    FillMatrixGrid();
    m_meltGrid.ShowWindow(SW_SHOW);
    m_matrixGrid.ShowWindow(SW_SHOW);
    return TRUE;
}

void CAnaMeltParamDlg::CreateMeltColumns()
{
    const char16_t* created[COLUMN_COUNT] = {u"序号", u"通道", u"最低温度", u"最高温度", u"峰高阈值"};
    m_meltGrid.m_nHeaderHeight = ScaleY(kMeltHeaderHeight);
    StyleParamGrid(m_meltGrid, 15, 17);
    int used = 0;
    for (int col = 0; col < COLUMN_COUNT; ++col) {
        m_meltGrid.InsertColumn(col, created[col], FALSE);
        m_meltGrid.SetColumnTitle(Text(kAnaMeltParamColumnTitles[col]), col, FALSE);
        if (col < COLUMN_COUNT - 1) {
            m_meltGrid.SetColumnWidth(col, ScaleX(kAnaMeltParamColumnWidths[col]));
            used += ScaleX(kAnaMeltParamColumnWidths[col]);
        }
    }
    // The last column takes the rest of the width. Unscaled, the other four use 606 of 809,
    // leaving 203 less both borders; max keeps the width from going negative.
    m_meltGrid.SetColumnWidth(COL_PEAK_THRESHOLD,
                              std::max(0, ScaleX(kMeltGridWidth) - used - 2 * m_meltGrid.m_nBorderWidth));
    m_meltGrid.GetColumn(COL_NUMBER)->bReadOnly = 1;
    m_meltGrid.GetColumn(COL_CHANNEL)->bReadOnly = 1;
    for (int col : {COL_MIN_TEMP, COL_MAX_TEMP, COL_PEAK_THRESHOLD}) {
        m_meltGrid.GetColumn(col)->bTextEditable = 1;
    }
    m_meltGrid.GetColumn(COL_MIN_TEMP)->numLimit = RealRule(kLowestTemperature, true);
    m_meltGrid.GetColumn(COL_MAX_TEMP)->numLimit = RealRule(kLowestTemperature, true);
    m_meltGrid.GetColumn(COL_PEAK_THRESHOLD)->numLimit = RealRule(0.0, false);
}

void CAnaMeltParamDlg::FillMeltGrid()
{
    m_meltGrid.DeleteAllRows(FALSE);
    const CDataAnalysisPara* para = m_pData != nullptr ? m_pData->GetAnalysisPara() : nullptr;
    if (para == nullptr) {
        return;
    }
    for (int i = 0; i < para->GetMeltCurveParaCount(); ++i) {
        const tagAnaMeltCurvePara* row = para->m_arrMeltCurvePara[static_cast<size_t>(i)];
        if (row == nullptr) {
            continue;
        }
        // The line comes from the grid and not from i, so a null row leaves no gap in the lines or
        // their numbers.
        const int line = m_meltGrid.GetRowCount();
        m_meltGrid.InsertRowEx(line, ScaleY(kAnaMeltParamRowHeight), FALSE);
        CString number;
        number.Format(u"%d", line + 1);
        m_meltGrid.SetCellText(number, line, COL_NUMBER, FALSE);
        m_meltGrid.SetCellText(row->strChannelName, line, COL_CHANNEL, FALSE);
        m_meltGrid.SetCellText(TwoDecimals(row->dMinTemp), line, COL_MIN_TEMP, FALSE);
        m_meltGrid.SetCellText(TwoDecimals(row->dMaxTemp), line, COL_MAX_TEMP, FALSE);
        m_meltGrid.SetCellText(TwoDecimals(row->dPeakThreshold), line, COL_PEAK_THRESHOLD, FALSE);
    }
    m_meltGrid.FitRowsToHeight();
    m_meltGrid.Invalidate();
}

void CAnaMeltParamDlg::FillMatrixGrid()
{
    if (m_pData == nullptr) {
        return;
    }
    const CExperimentData* data = m_pData;
    // The side leaves out a turbidity channel in last place, the same square the amplification
    // crosstalk uses. The callback gives the dye of a channel, or an empty text when the channel
    // has no melt row.
    FillCrosstalkGrid(m_matrixGrid, data->m_ppMeltCrosstalk, GetCrosstalkEditSize(data), [data](int channel) {
        const tagAnaMeltCurvePara* row = data->GetMeltAnaParamAt(channel);
        return row != nullptr ? row->strDye : CString();
    });
}

void CAnaMeltParamDlg::Save()
{
    // Open edits in both grids are ended before either is read. StoreMeltRows makes its own check
    // for a null experiment, so only the matrix needs one here.
    m_meltGrid.EndEdit();
    m_matrixGrid.EndEdit();
    if (m_pData != nullptr) {
        StoreCrosstalkGrid(m_matrixGrid, m_pData->m_ppMeltCrosstalk, m_bMatrixChanged);
    }
    StoreMeltRows();
    EndDialog(IDOK);
}

// Fits the number of rows to the grid first and gives up with a code if that is refused, before
// any value is written. Lines then go into the rows of the same index.
int CAnaMeltParamDlg::StoreMeltRows()
{
    if (m_pData == nullptr) {
        return kNoExperiment;
    }
    CDataAnalysisPara* para = m_pData->GetAnalysisPara();
    if (para == nullptr) {
        return kNoParameters;
    }
    const int lines = m_meltGrid.GetRowCount();
    if (para->SetMeltCurveParaCount(lines) < 0) {
        return kCountRefused;
    }
    for (int i = 0; i < lines; ++i) {
        tagAnaMeltCurvePara* row = para->GetMeltCurveParaBy(i);
        if (row == nullptr) {
            continue;
        }
        row->strChannelName = m_meltGrid.GetCellText(i, COL_CHANNEL);
        // Must stay in the order of the columns, because the cell is found as COL_MIN_TEMP + v: 0
        // is the minimum, 1 the maximum and 2 the peak threshold. The flags use the same index.
        double* values[3] = {&row->dMinTemp, &row->dMaxTemp, &row->dPeakThreshold};
        for (int v = 0; v < 3; ++v) {
            // Taken before the assignment below, which overwrites the old value.
            const CString before = TwoDecimals(*values[v]);
            const CString typed = m_meltGrid.GetCellText(i, COL_MIN_TEMP + v);
            *values[v] = _wtof(typed);
            // Compared as texts: whatever the user retyped counts, as the grid shows it.
            if (i < static_cast<int>(m_channelFlags.flags.size()) && typed != before) {
                m_channelFlags.flags[static_cast<size_t>(i)][static_cast<size_t>(v)] = 1;
            }
        }
    }
    return kStored;
}

// Draws a plus sign and a caption above each grid. The bar is 12 by 4 and the post 4 by 12,
// crossing in the middle. The second pass shifts everything down by 266, so the caption area moves
// from 62-89 to 328-355, just above the matrix grid at 356. Moving a grid in OnInitDialog means
// adjusting these positions too.
void CAnaMeltParamDlg::DrawPanelExtras(CDC& dc, const CRect& panel)
{
    const int captions[2] = {kTextMeltCaption, kTextMatrixCaption};
    for (int k = 0; k < 2; ++k) {
        const int dy = k * kSecondCaptionOffset;
        const CRect bar = OnPanel(panel, 30, 74 + dy, 42, 78 + dy);
        const CRect post = OnPanel(panel, 34, 70 + dy, 38, 82 + dy);
        dc.FillSolidRect(&bar, kMarkerColour);
        dc.FillSolidRect(&post, kMarkerColour);
        DrawKitText(dc, Text(captions[k]), OnPanel(panel, 44, 62 + dy, 244, 89 + dy), font,
                    kAnaMeltParamCaptionColour, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}
