#include "setup/CPrjManageBaseInfoDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/ParamRanges.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/language/LanguageText.h"

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kTableText = RGB(57, 69, 101);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kHeaderHeight = 24;
constexpr int kPrjManageBaseInfoTablesRowHeight = 37;
constexpr int kAmplifyRowHeight = 30;
constexpr int kBarThickness = 34;
// Rows shrink to show every row of a table, but no lower than this.
constexpr int kMinRowHeight = 24;
constexpr int kChannelTableWidth = 788;
constexpr int kRightTableWidth = 684;
constexpr int kPrjManageBaseInfoTablesTextNumber = 111;
constexpr int kTextItem = 447;
constexpr int kTextDye = 112;
constexpr int kChannelRowTexts[4] = {106, 107, 108, 53};
constexpr int kPrjManageBaseInfoTablesAmplifyWidths[11] = {36, 75, 75, 75, 75, 75, 75, 95, 95, 95, 95};
constexpr int kPrjManageBaseInfoTablesMeltTitles[6] = {111, 112, 53, 122, 123, 124};
constexpr int kPrjManageBaseInfoTablesMeltWidths[5] = {36, 60, 64, 172, 172};
constexpr bool kLinearThresholds[2] = {false, false};

// A cell's value: the stored one while the cell still shows it as written, else the typed number
// inside range; false, with the value unchanged, for typed text that is not such a number.
bool ReadCell(const CMyLstCtrl& table, int row, int col, const CString& shown, const tagNumberRange& range,
              double& value, CString* refused)
{
    const CString text = table.GetCellText(row, col);
    if (text == shown) {
        return true;
    }
    const int result = ReadNumberField(text, range, value);
    if (result != kFieldNumber && refused != nullptr) {
        *refused = NumberRefusalText(GridFieldName(row + 1, table.GetColumnTitle(col)), text, range, result);
    }
    return result == kFieldNumber;
}

// Row heights no taller than designed and no lower than kMinRowHeight, so that as many rows as
// possible show whole; with stretch the rows then fill the table's height.
void FitRows(CMyLstCtrl& table, int designHeight, bool stretch)
{
    const int rows = table.GetRowCount();
    if (rows == 0 || table.GetSafeHwnd() == nullptr) {
        return;
    }
    CRect client;
    table.GetClientRect(&client);
    const int frame = 2 * table.m_nBorderWidth;
    const bool wide = table.CalcTotalWidth() > client.Width() - frame;
    const int area = client.Height() - frame - table.m_nHeaderHeight - (wide ? table.m_hBar.height : 0);
    table.SetRowHeight(std::clamp(area / rows, ScaleY(kMinRowHeight), ScaleY(designHeight)));
    if (stretch) {
        table.FitRowsToHeight();
    }
}

CString ThreeDecimals(double value)
{
    CString text;
    text.Format(u"%.3lf", value);
    return text;
}

// The dye names offered in the dye cell of the first five channels.
const std::vector<std::vector<const char16_t*>> kDyeChoices = {
    {u"SYBR", u"FAM"}, {u"Cy5"}, {u"JOE", u"TET", u"HEX", u"VIC"}, {u"Cy5.5"}, {u"ROX", u"Texas Red"},
};

tagNumLimit RealRule(bool checkMin, double min, bool checkMax, double max)
{
    tagNumLimit rule = GridNumLimit();
    rule.bReal = 1;
    rule.bCheckMin = checkMin ? 1 : 0;
    rule.dMin = min;
    rule.bCheckMax = checkMax ? 1 : 0;
    rule.dMax = max;
    return rule;
}

tagNumLimit WholeRule(int min, int max)
{
    tagNumLimit rule = GridNumLimit();
    rule.bIntegerOnly = 1;
    rule.bCheckMin = 1;
    rule.dMin = min;
    rule.bCheckMax = 1;
    rule.dMax = max;
    return rule;
}

void PrjManageBaseInfoTablesMakeTextColumn(CMyLstCtrl& table, int col, const tagNumLimit& rule)
{
    if (tagColumnInfo* column = table.GetColumn(col)) {
        column->bTextEditable = 1;
        column->numLimit = rule;
    }
}

void MakeCheckColumn(CMyLstCtrl& table, int col)
{
    if (tagColumnInfo* column = table.GetColumn(col)) {
        column->bCheckColumn = 1;
    }
}

// The last column takes what the others leave of the table's width, inside its frame.
void FillLastColumn(CMyLstCtrl& table, int totalWidth)
{
    const int last = table.GetColumnCount() - 1;
    if (last < 0) {
        return;
    }
    const int used = table.SumColumnWidths(0, last - 1);
    table.SetColumnWidth(last, std::max(0, totalWidth - std::max(0, used) - 2 * table.m_nGridLineWidth));
}

CString Checked(const CMyLstCtrl& table, int row, int col)
{
    int checked = 0;
    table.GetCellCheck(row, col, checked);
    return checked ? u"TRUE" : u"FALSE";
}

bool IsChecked(const CMyLstCtrl& table, int row, int col)
{
    return Checked(table, row, col) == u"TRUE";
}

} // namespace

void CPrjManageBaseInfoDlg::StyleTable(CMyLstCtrl& table, int rowHeight)
{
    table.m_nHeaderHeight = ScaleY(kHeaderHeight);
    table.SetHeaderFont(g_strUiFontFace, ScaleMean(14), 400, 1);
    table.SetFont(g_strUiFontFace, ScaleMean(14), 400, 1);
    table.textColour = kTableText;
    table.m_crHeaderText = kTableText;
    table.m_argbFrameFill = 0xFFFFFFFF;
    table.m_argbCellAreaFill = 0xFFFFFFFF;
    table.m_crRow = kWhite;
    table.m_crRow2 = kWhite;
    table.m_nRowHeight = ScaleY(rowHeight);
    table.m_hBar.height = ScaleY(kBarThickness);
    table.m_vBar.width = ScaleY(kBarThickness);
}

// ---- channel table -------------------------------------------------------------------------

int CPrjManageBaseInfoDlg::ChannelCount() const
{
    return std::max(0, m_channelList.GetColumnCount() - kFirstChannelColumn);
}

void CPrjManageBaseInfoDlg::SetChannelTitles()
{
    if (m_channelList.GetColumnCount() > 1) {
        m_channelList.SetColumnTitle(Text(kPrjManageBaseInfoTablesTextNumber), 0, FALSE);
        m_channelList.SetColumnTitle(Text(kTextItem), 1, FALSE);
    }
    if (m_channelList.GetRowCount() == CHANNEL_ROW_COUNT) {
        for (int row = 0; row < CHANNEL_ROW_COUNT; ++row) {
            m_channelList.SetCellText(Text(kChannelRowTexts[row]), row, 1, FALSE);
        }
    }
    m_channelList.Invalidate();
}

int CPrjManageBaseInfoDlg::ShowChannels(CReagentItem* project)
{
    m_channelList.DeleteAllRows(FALSE);
    const int n = project != nullptr ? project->GetChannelTargetCount() : 0;
    if (n < 1) {
        m_channelList.Invalidate();
        return kNoChannel;
    }
    m_channelList.DeleteAllColumns();
    m_channelList.InsertColumn(0, Text(kPrjManageBaseInfoTablesTextNumber), FALSE);
    m_channelList.InsertColumn(1, Text(kTextItem), FALSE);
    for (int i = 0; i < n; ++i) {
        m_channelList.InsertColumn(i + kFirstChannelColumn, IntText(i + 1), FALSE);
        m_channelList.GetColumn(i + kFirstChannelColumn)->bNotifyChange = 1;
    }
    m_channelList.SetColumnWidth(0, ScaleX(36));
    m_channelList.SetColumnWidth(1, ScaleX(136));
    const int share = (ScaleX(kChannelTableWidth) - ScaleX(36) - ScaleX(136)) / n;
    for (int i = 0; i < n - 1; ++i) {
        m_channelList.SetColumnWidth(i + kFirstChannelColumn, share);
    }
    FillLastColumn(m_channelList, ScaleX(kChannelTableWidth));
    for (int row = 0; row < CHANNEL_ROW_COUNT; ++row) {
        m_channelList.InsertRowEx(row, ScaleY(kPrjManageBaseInfoTablesRowHeight), FALSE);
        m_channelList.SetCellText(IntText(row + 1), row, 0, FALSE);
        m_channelList.SetCellText(Text(kChannelRowTexts[row]), row, 1, FALSE);
    }
    for (int i = 0; i < n; ++i) {
        const int col = i + kFirstChannelColumn;
        if (i < kChannelsWithDyeChoices) {
            CLinkList<CString> choices;
            for (const char16_t* dye : kDyeChoices[static_cast<std::size_t>(i)]) {
                choices.AddTail(dye);
            }
            m_channelList.SetCellComboItems(CHANNEL_ROW_DYE, col, choices);
        }
        m_channelList.GetCell(CHANNEL_ROW_ENABLED, col)->bCheckCell = 1;
        m_channelList.GetCell(CHANNEL_ROW_TARGET, col)->bTextEditable = 1;
        const CItemChannelInfo* channel = project->GetChannelTargetBy(i);
        CString wavelengths;
        wavelengths.Format(u"%d-%d", channel->m_nExcitation, channel->m_nEmission);
        m_channelList.SetCellText(wavelengths, CHANNEL_ROW_WAVELENGTHS, col, FALSE);
        m_channelList.SetCellText(channel->GetDyeName(), CHANNEL_ROW_DYE, col, FALSE);
        m_channelList.SetCellCheck(CHANNEL_ROW_ENABLED, col, channel->m_bSelected != 0 ? 1 : 0, FALSE);
        if (channel->GetTargetCount() > 0) {
            m_channelList.SetCellText(channel->GetTargetName(0), CHANNEL_ROW_TARGET, col, FALSE);
        }
    }
    FitRows(m_channelList, kPrjManageBaseInfoTablesRowHeight, true);
    m_channelList.Invalidate();
    return kDone;
}

int CPrjManageBaseInfoDlg::SaveChannels(CReagentItem* project)
{
    const int n = project != nullptr ? project->GetChannelTargetCount() : 0;
    if (n < 1) {
        return kNoChannel;
    }
    if (m_channelList.GetRowCount() != CHANNEL_ROW_COUNT) {
        return kDone;
    }
    for (int i = 0; i < n && i < ChannelCount(); ++i) {
        CItemChannelInfo* channel = project->GetChannelTargetBy(i);
        const int col = i + kFirstChannelColumn;
        channel->SetDyeName(m_channelList.GetCellText(CHANNEL_ROW_DYE, col));
        channel->m_bSelected = IsChecked(m_channelList, CHANNEL_ROW_ENABLED, col) ? 1 : 0;
        const CString target = m_channelList.GetCellText(CHANNEL_ROW_TARGET, col);
        if (channel->GetTargetCount() == 0) {
            channel->AddTarget(target);
        } else {
            channel->SetTargetName(0, target);
        }
    }
    return kDone;
}

// A channel's target or dye goes into the same channel's amplification and melt rows; a
// project may hold fewer rows than channels, and the grid refuses rows it does not have.
LRESULT CPrjManageBaseInfoDlg::OnChannelCellChanged(int row, int col)
{
    if (col < kFirstChannelColumn || col >= m_channelList.GetColumnCount()) {
        return 0;
    }
    const int channel = col - kFirstChannelColumn;
    const CString text = m_channelList.GetCellText(row, col);
    if (row == CHANNEL_ROW_TARGET) {
        CopyIntoLinkedRow(m_amplifyList, channel, AMP_TARGET, text);
        CopyIntoLinkedRow(m_meltList, channel, MELT_TARGET, text);
    } else if (row == CHANNEL_ROW_DYE) {
        CopyIntoLinkedRow(m_amplifyList, channel, AMP_DYE, text);
        RefreshExtraDyeChoices();
        CopyIntoLinkedRow(m_meltList, channel, MELT_DYE, text);
        RenameCrosstalkChannel(channel, text);
        if (GetParent() != nullptr && GetParent()->GetSafeHwnd() != nullptr) {
            m_nChangedDyeChannel = channel;
            m_strChangedDyeName = text;
            GetParent()->PostMessage(WM_DYE_NAME_CHANGED, 0, 0);
        }
    }
    return 0;
}

void CPrjManageBaseInfoDlg::CopyIntoLinkedRow(CMyLstCtrl& table, int row, int col, const CString& text)
{
    if (row < table.GetRowCount()) {
        table.SetCellText(text, row, col, TRUE);
    }
}

// ---- amplification table -------------------------------------------------------------------

void CPrjManageBaseInfoDlg::SetupAmplifyTable()
{
    StyleTable(m_amplifyList, kPrjManageBaseInfoTablesRowHeight);
    m_amplifyList.SetSingleSelect();
    m_amplifyList.m_bNotifyClicks = 1;
    m_amplifyList.m_crRow2 = RGB(225, 225, 225);
    m_amplifyList.SetRowHeight(ScaleY(kAmplifyRowHeight));
    for (int col = 0; col < AMP_COLUMN_COUNT; ++col) {
        m_amplifyList.InsertColumn(col, CString(), FALSE);
    }
    SetAmplifyWidths();
    PrjManageBaseInfoTablesMakeTextColumn(m_amplifyList, AMP_TARGET, GridNumLimit());
    MakeCheckColumn(m_amplifyList, AMP_AUTO_BASELINE);
    PrjManageBaseInfoTablesMakeTextColumn(m_amplifyList, AMP_BASELINE_START, WholeRule(1, 100));
    PrjManageBaseInfoTablesMakeTextColumn(m_amplifyList, AMP_BASELINE_END, WholeRule(1, 100));
    MakeCheckColumn(m_amplifyList, AMP_AUTO_THRESHOLD);
    tagNumLimit manual = RealRule(false, 1.0, false, 100.0);
    PrjManageBaseInfoTablesMakeTextColumn(m_amplifyList, AMP_RN_THRESHOLD, manual);
    PrjManageBaseInfoTablesMakeTextColumn(m_amplifyList, AMP_DELTA_RN_THRESHOLD, manual);
    PrjManageBaseInfoTablesMakeTextColumn(m_amplifyList, AMP_LIMIT, GridNumLimit());
    PrjManageBaseInfoTablesMakeTextColumn(m_amplifyList, AMP_CUT_OFF, GridNumLimit());
    LinkAutomaticColumns(m_amplifyList);
}

void CPrjManageBaseInfoDlg::SetAmplifyWidths()
{
    for (int col = 0; col < AMP_COLUMN_COUNT; ++col) {
        m_amplifyList.SetColumnWidth(col, ScaleX(kPrjManageBaseInfoTablesAmplifyWidths[col]));
    }
}

void CPrjManageBaseInfoDlg::SetAmplifyTitles()
{
    for (int col = 0; col < AMP_COLUMN_COUNT; ++col) {
        m_amplifyList.SetColumnTitle(Text(kAmplifyGridTitles[col]), col, FALSE);
    }
    // Titles too long for their column break into lines rather than run into the next one.
    SetAmplifyWidths();
    m_amplifyList.FitHeaderToTitles(ScaleY(kHeaderHeight));
    FitRows(m_amplifyList, kAmplifyRowHeight, false);
    m_amplifyList.Invalidate();
}

void CPrjManageBaseInfoDlg::FillAmplifyRow(int row, const tagAnaAmplifyPara& para)
{
    m_amplifyList.InsertRowEx(row, ScaleY(kAmplifyRowHeight), FALSE);
    WriteAmplifyGridLine(m_amplifyList, row, para);
}

int CPrjManageBaseInfoDlg::ShowAmplifyRows(CDataAnalysisPara* parameters)
{
    m_amplifyList.DeleteAllRows(FALSE);
    if (parameters == nullptr) {
        m_amplifyList.Invalidate();
        return kNoParameters;
    }
    int row = 0;
    for (int i = 0; i < parameters->GetAmplifyParaCount(); ++i) {
        if (const tagAnaAmplifyPara* para = parameters->GetAmplifyParaBy(i)) {
            FillAmplifyRow(row++, *para);
        }
    }
    FitRows(m_amplifyList, kAmplifyRowHeight, false);
    RefreshExtraDyeChoices();
    m_amplifyList.Invalidate();
    return kDone;
}

int CPrjManageBaseInfoDlg::SaveAmplifyRows(CDataAnalysisPara* parameters)
{
    if (parameters == nullptr) {
        return kNoParameters;
    }
    const int rows = m_amplifyList.GetRowCount();
    if (parameters->SetAmplifyParaCount(rows) < 0) {
        return kCountRefused;
    }
    if (rows == 0) {
        return kEmptyTable;
    }
    for (int i = 0; i < rows; ++i) {
        tagAnaAmplifyPara* para = parameters->GetAmplifyParaBy(i);
        if (para == nullptr) {
            continue;
        }
        para->strDye = m_amplifyList.GetCellText(i, AMP_DYE);
        para->strTarget = m_amplifyList.GetCellText(i, AMP_TARGET);
        para->bAutoBaseline = IsChecked(m_amplifyList, i, AMP_AUTO_BASELINE) ? 1 : 0;
        para->nThresholdMode = IsChecked(m_amplifyList, i, AMP_AUTO_THRESHOLD) ? 0 : 1;
        // A refused cell keeps the row's value; the save checks every cell first.
        tagAmplifyGridNumbers numbers;
        if (ReadAmplifyGridNumbers(m_amplifyList, i, *para, kLinearThresholds, numbers).IsEmpty()) {
            para->nBaselineStart = numbers.nBaselineStart;
            para->nBaselineEnd = numbers.nBaselineEnd;
            para->dNormThreshold = numbers.dNormThreshold;
            para->dDeltaRnThreshold = numbers.dDeltaRnThreshold;
            para->dLimitPara = numbers.dLimitPara;
            para->dCutOff = numbers.dCutOff;
        }
    }
    return kDone;
}

void CPrjManageBaseInfoDlg::RefreshExtraDyeChoices()
{
    CLinkList<CString> dyes;
    for (int i = 0; i < ChannelCount(); ++i) {
        dyes.AddTail(m_channelList.GetCellText(CHANNEL_ROW_DYE, i + kFirstChannelColumn));
    }
    for (int row = ChannelCount(); row < m_amplifyList.GetRowCount(); ++row) {
        m_amplifyList.SetCellComboItems(row, AMP_DYE, dyes);
    }
}

void CPrjManageBaseInfoDlg::AddTarget()
{
    const int row = m_amplifyList.GetRowCount();
    FillAmplifyRow(row, tagAnaAmplifyPara());
    FitRows(m_amplifyList, kAmplifyRowHeight, false);
    RefreshExtraDyeChoices();
    m_amplifyList.Invalidate();
}

LRESULT CPrjManageBaseInfoDlg::OnAmplifyRowClicked()
{
    const std::vector<int> selected = m_amplifyList.GetSelectedRows();
    if (selected.empty()) {
        return 1;
    }
    m_deleteTargetButton.EnableButton(selected.front() >= ChannelCount() ? TRUE : FALSE);
    return 0;
}

void CPrjManageBaseInfoDlg::RenumberAmplifyRows(int from)
{
    for (int row = std::max(0, from); row < m_amplifyList.GetRowCount(); ++row) {
        m_amplifyList.SetCellText(IntText(row + 1), row, AMP_NUMBER, FALSE);
    }
}

void CPrjManageBaseInfoDlg::DeleteTargets()
{
    std::vector<int> selected = m_amplifyList.GetSelectedRows();
    if (selected.empty()) {
        return;
    }
    m_amplifyList.DeleteRows(selected, TRUE);
    RenumberAmplifyRows(*std::min_element(selected.begin(), selected.end()));
    FitRows(m_amplifyList, kAmplifyRowHeight, false);
    m_amplifyList.Invalidate();
    m_deleteTargetButton.EnableButton(FALSE);
}

int CPrjManageBaseInfoDlg::CheckTargets() const
{
    const int rows = m_amplifyList.GetRowCount();
    for (int i = 0; i < rows; ++i) {
        const CString dye = m_amplifyList.GetCellText(i, AMP_DYE);
        if (dye.IsEmpty()) {
            return kRowWithoutDye;
        }
        const CString target = m_amplifyList.GetCellText(i, AMP_TARGET);
        for (int j = i + 1; j < rows; ++j) {
            if (m_amplifyList.GetCellText(j, AMP_DYE) == dye &&
                m_amplifyList.GetCellText(j, AMP_TARGET) == target) {
                return kTargetTwice;
            }
        }
    }
    return kTargetsOk;
}

// ---- melt table ----------------------------------------------------------------------------

void CPrjManageBaseInfoDlg::SetupMeltTable()
{
    StyleTable(m_meltList, kPrjManageBaseInfoTablesRowHeight);
    m_meltList.m_crRow2 = RGB(241, 241, 241);
    for (int col = 0; col < MELT_COLUMN_COUNT; ++col) {
        m_meltList.InsertColumn(col, CString(), FALSE);
        if (col < MELT_PEAK) {
            m_meltList.SetColumnWidth(col, ScaleX(kPrjManageBaseInfoTablesMeltWidths[col]));
        }
    }
    FillLastColumn(m_meltList, ScaleX(kRightTableWidth));
    PrjManageBaseInfoTablesMakeTextColumn(m_meltList, MELT_MIN_TEMP, RealRule(true, 4.0, true, 100.0));
    PrjManageBaseInfoTablesMakeTextColumn(m_meltList, MELT_MAX_TEMP, RealRule(true, 4.0, true, 100.0));
    PrjManageBaseInfoTablesMakeTextColumn(m_meltList, MELT_PEAK, RealRule(true, 0.0, false, 0.0));
    SetMeltTitles();
}

void CPrjManageBaseInfoDlg::SetMeltTitles()
{
    for (int col = 0; col < MELT_COLUMN_COUNT; ++col) {
        m_meltList.SetColumnTitle(Text(kPrjManageBaseInfoTablesMeltTitles[col]), col, FALSE);
        if (col < MELT_PEAK) {
            m_meltList.SetColumnWidth(col, ScaleX(kPrjManageBaseInfoTablesMeltWidths[col]));
        }
    }
    FillLastColumn(m_meltList, ScaleX(kRightTableWidth));
    // The last column gives back what short titles kept whole ("序号") took, so the table still
    // fits its frame and shows every row.
    m_meltList.FitHeaderToTitles(ScaleY(kHeaderHeight),
                                 ScaleX(kRightTableWidth) - 2 * m_meltList.m_nGridLineWidth);
    FitRows(m_meltList, kPrjManageBaseInfoTablesRowHeight, true);
    m_meltList.Invalidate();
}

void CPrjManageBaseInfoDlg::FitTableRows()
{
    FitRows(m_amplifyList, kAmplifyRowHeight, false);
    FitRows(m_meltList, kPrjManageBaseInfoTablesRowHeight, true);
    FitRows(m_crosstalkList, kPrjManageBaseInfoTablesRowHeight, true);
    FitRows(m_channelList, kPrjManageBaseInfoTablesRowHeight, true);
}

int CPrjManageBaseInfoDlg::ShowMeltRows(CDataAnalysisPara* parameters)
{
    m_meltList.DeleteAllRows(FALSE);
    if (parameters == nullptr) {
        m_meltList.Invalidate();
        return kNoParameters;
    }
    int row = 0;
    for (int i = 0; i < parameters->GetMeltCurveParaCount(); ++i) {
        const tagAnaMeltCurvePara* para = parameters->GetMeltCurveParaBy(i);
        if (para == nullptr) {
            continue;
        }
        m_meltList.InsertRowEx(row, ScaleY(kPrjManageBaseInfoTablesRowHeight), FALSE);
        m_meltList.SetCellText(IntText(row + 1), row, MELT_NUMBER, FALSE);
        m_meltList.SetCellText(para->strDye, row, MELT_DYE, FALSE);
        m_meltList.SetCellText(para->strChannelName, row, MELT_TARGET, FALSE);
        m_meltList.SetCellText(TwoDecimals(para->dMinTemp), row, MELT_MIN_TEMP, FALSE);
        m_meltList.SetCellText(TwoDecimals(para->dMaxTemp), row, MELT_MAX_TEMP, FALSE);
        m_meltList.SetCellText(TwoDecimals(para->dPeakThreshold), row, MELT_PEAK, FALSE);
        ++row;
    }
    if (m_meltList.GetColumnCount() > 0) {
        FitRows(m_meltList, kPrjManageBaseInfoTablesRowHeight, true);
    }
    m_meltList.Invalidate();
    return kDone;
}

int CPrjManageBaseInfoDlg::SaveMeltRows(CDataAnalysisPara* parameters)
{
    if (parameters == nullptr) {
        return kNoParameters;
    }
    const int rows = m_meltList.GetRowCount();
    if (parameters->SetMeltCurveParaCount(rows) < 0) {
        return kCountRefused;
    }
    if (rows == 0) {
        return kEmptyTable;
    }
    for (int i = 0; i < rows; ++i) {
        tagAnaMeltCurvePara* para = parameters->GetMeltCurveParaBy(i);
        if (para == nullptr) {
            continue;
        }
        para->strDye = m_meltList.GetCellText(i, MELT_DYE);
        para->strChannelName = m_meltList.GetCellText(i, MELT_TARGET);
        ReadCell(m_meltList, i, MELT_MIN_TEMP, TwoDecimals(para->dMinTemp), MeltTemperatureRange(),
                 para->dMinTemp, nullptr);
        ReadCell(m_meltList, i, MELT_MAX_TEMP, TwoDecimals(para->dMaxTemp), MeltTemperatureRange(),
                 para->dMaxTemp, nullptr);
        ReadCell(m_meltList, i, MELT_PEAK, TwoDecimals(para->dPeakThreshold), PeakThresholdRange(),
                 para->dPeakThreshold, nullptr);
    }
    return kDone;
}

// ---- crosstalk table -----------------------------------------------------------------------

int CPrjManageBaseInfoDlg::SetupCrosstalk(int n, const CLinkList<CString>& dyeNames)
{
    m_crosstalkList.DeleteAllColumns();
    if (n < 1) {
        m_crosstalkList.Invalidate();
        return kNoDimension;
    }
    m_crosstalkList.InsertColumn(0, Text(kTextDye), FALSE);
    std::vector<CString> labels;
    for (int col = 1; col <= n; ++col) {
        const CString* name = dyeNames.GetAt(col - 1);
        labels.push_back(name != nullptr ? *name : IntText(col));
        m_crosstalkList.InsertColumn(col, labels.back(), FALSE);
        PrjManageBaseInfoTablesMakeTextColumn(m_crosstalkList, col, RealRule(true, 0.0, true, 1.0));
    }
    const int share = ScaleX(kRightTableWidth) / (n + 1);
    for (int col = 0; col < n; ++col) {
        m_crosstalkList.SetColumnWidth(col, share);
    }
    FillLastColumn(m_crosstalkList, ScaleX(kRightTableWidth));
    for (int row = 0; row < n; ++row) {
        m_crosstalkList.InsertRowEx(row, ScaleY(kPrjManageBaseInfoTablesRowHeight), FALSE);
        m_crosstalkList.SetCellText(labels[static_cast<std::size_t>(row)], row, 0, FALSE);
        m_crosstalkList.GetCell(row, row + 1)->bReadOnly = 1;
    }
    return kDone;
}

int CPrjManageBaseInfoDlg::ShowCrosstalk(const double* matrix, int n)
{
    if (matrix == nullptr) {
        return kNoMatrix;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            CString value;
            value.Format(u"%.3lf", matrix[i * n + j]);
            m_crosstalkList.SetCellText(value, i, j + 1, FALSE);
        }
    }
    if (m_crosstalkList.GetColumnCount() > 0) {
        FitRows(m_crosstalkList, kPrjManageBaseInfoTablesRowHeight, true);
    }
    m_crosstalkList.Invalidate();
    return kDone;
}

int CPrjManageBaseInfoDlg::SaveCrosstalk(double* matrix, int n)
{
    const int rows = m_crosstalkList.GetRowCount();
    if (matrix == nullptr || rows < 1) {
        return kNothingToSave;
    }
    // The matrix holds n × n values: a table of another size must not write past it.
    if (rows != n || m_crosstalkList.GetColumnCount() != n + 1) {
        return kDimensionDiffers;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double& value = matrix[i * n + j];
            ReadCell(m_crosstalkList, i, j + 1, ThreeDecimals(value), CrosstalkRange(), value, nullptr);
        }
    }
    return kDone;
}

int CPrjManageBaseInfoDlg::RenameCrosstalkChannel(int channel, const CString& dye)
{
    const int rows = m_crosstalkList.GetRowCount();
    const int columns = m_crosstalkList.GetColumnCount();
    if (rows < 1) {
        return kRenameNoRows;
    }
    if (columns < 2) {
        return kRenameFewColumns;
    }
    if (columns != rows + 1) {
        return kRenameNotSquare;
    }
    if (channel < 0) {
        return kRenameNegative;
    }
    if (channel >= rows) {
        return kRenameBeyond;
    }
    m_crosstalkList.SetCellText(dye, channel, 0, FALSE);
    m_crosstalkList.SetColumnTitle(dye, channel + 1, TRUE);
    return kDone;
}

CString CPrjManageBaseInfoDlg::FirstRefusedNumber(const CReagentItem* project) const
{
    CDataAnalysisPara* parameters = project != nullptr ? project->m_pAnalysisPara : nullptr;
    const tagAnaAmplifyPara amplifyDefaults;
    for (int i = 0; i < m_amplifyList.GetRowCount(); ++i) {
        const tagAnaAmplifyPara* para = parameters != nullptr ? parameters->GetAmplifyParaBy(i) : nullptr;
        tagAmplifyGridNumbers numbers;
        const CString refused = ReadAmplifyGridNumbers(
            m_amplifyList, i, para != nullptr ? *para : amplifyDefaults, kLinearThresholds, numbers);
        if (!refused.IsEmpty()) {
            return refused;
        }
    }
    const tagAnaMeltCurvePara meltDefaults;
    CString refused;
    for (int i = 0; i < m_meltList.GetRowCount(); ++i) {
        const tagAnaMeltCurvePara* found =
            parameters != nullptr ? parameters->GetMeltCurveParaBy(i) : nullptr;
        tagAnaMeltCurvePara para = found != nullptr ? *found : meltDefaults;
        if (!ReadCell(m_meltList, i, MELT_MIN_TEMP, TwoDecimals(para.dMinTemp), MeltTemperatureRange(),
                      para.dMinTemp, &refused) ||
            !ReadCell(m_meltList, i, MELT_MAX_TEMP, TwoDecimals(para.dMaxTemp), MeltTemperatureRange(),
                      para.dMaxTemp, &refused) ||
            !ReadCell(m_meltList, i, MELT_PEAK, TwoDecimals(para.dPeakThreshold), PeakThresholdRange(),
                      para.dPeakThreshold, &refused)) {
            return refused;
        }
    }
    const int n = project != nullptr ? project->m_nCrossTalkDim : 0;
    for (int i = 0; i < m_crosstalkList.GetRowCount(); ++i) {
        for (int j = 0; j + 1 < m_crosstalkList.GetColumnCount(); ++j) {
            double value = 0.0;
            const bool stored = project != nullptr && project->m_pCrossTalk != nullptr && i < n && j < n;
            const CString shown = stored ? ThreeDecimals(project->m_pCrossTalk[i * n + j]) : CString();
            if (!ReadCell(m_crosstalkList, i, j + 1, shown, CrosstalkRange(), value, &refused)) {
                return refused;
            }
        }
    }
    return CString();
}
