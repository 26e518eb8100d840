/*
 * Turns the wells and channels of an experiment into the rows of the result list on screen.
 * CollectRows decides which well and channel pairs get a row and in what order; the fill and
 * refresh methods all go through it, so list row n stands for the nth pair collected.
 * FillResultList rebuilds the rows, while the two refresh methods rewrite single columns in place
 * and therefore need the same selection, channel buttons and user level as the last fill. The
 * columns must be created by InitResultList before titles, widths or rows are set.
 */
#include "analysis/CResultList.h"

#include "analysis/QuantityText.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "setup/SampleTypeTables.h"

namespace {

// Sizes here and in kColumns are unscaled; ScaleX and ScaleY convert them where they are handed to
// the list.
constexpr int kResultListHeaderHeight = 24;
constexpr int kResultListRowHeight = 30;
constexpr int kSwatchSize = 12;
constexpr COLORREF kBackColour = RGB(230, 244, 245);
constexpr COLORREF kResultListTextColour = RGB(57, 69, 101);

// Levels whose users never see the last (turbidity) channel in the results.
constexpr int kNoLastChannelLevels[] = {1, 6};

// Either nTitleId names a language text, or it is 0 and pTitle holds the title itself. The two
// widths exist because headings differ in length between English and the other languages.
struct tagColumnSpec
{
    int nTitleId; // 0: a fixed title
    const char16_t* pTitle;
    int nWidthEnglish;
    int nWidthOther;
};

// Indexed by column number, so the entries must keep the order of the COL_ values. The fixed title
// in the entry for COL_CT is not used, because GetColumnTitle answers that column before it reads
// the table.
constexpr tagColumnSpec kColumns[CResultList::COLUMN_COUNT] = {
    {29, nullptr, 36, 51},  {76, nullptr, 51, 64},  {47, nullptr, 82, 79},   {64, nullptr, 68, 131},
    {51, nullptr, 75, 49},  {53, nullptr, 75, 75},  {0, u"Ct", 49, 49},      {0, u"Tm1", 75, 75},
    {0, u"Tm2", 71, 71},    {55, nullptr, 110, 78}, {95, nullptr, 156, 131}, {48, nullptr, 86, 63},
    {30, nullptr, 78, 110}, {54, nullptr, 71, 71},  {98, nullptr, 81, 49},   {20, nullptr, 160, 160},
};

bool IsColumn(int column)
{
    return column >= 0 && column < CResultList::COLUMN_COUNT;
}

// Each listed level appears once, so at most one channel is taken off: level 6 with 6 channels
// sees 5, channels 0 to 4.
int ChannelsShown(const CExperimentData& document, int userLevel)
{
    int channels = document.m_nChannelCount;
    for (int level : kNoLastChannelLevels) {
        if (userLevel == level) {
            --channels;
        }
    }
    return channels;
}

// A row needs both the channel's button state to be 1 and a selected target in the tube. A channel
// without a button entry counts as switched off, which also keeps the index inside the vector.
bool HasRow(const CTubeInfo& tube, const std::vector<int>& buttons, int channel)
{
    if (channel >= static_cast<int>(buttons.size()) || buttons[static_cast<size_t>(channel)] != 1) {
        return false;
    }
    const CDyeTargetInfo* target = tube.GetTargetInfo(channel);
    return target != nullptr && target->GetBeSelected();
}

} // namespace

std::vector<CResultList::tagRowRef> CResultList::CollectRows(const CExperimentData& document,
                                                             const std::vector<int>& selection, int userLevel)
{
    std::vector<tagRowRef> rows;
    const int wells = document.GetTubeCount();
    // The selection holds one entry per well and is indexed by well number below, so a size that
    // differs from the tube count gives no rows at all.
    if (wells < 1 || static_cast<int>(selection.size()) != wells) {
        return rows;
    }
    const std::vector<int> buttons = document.GetDataAnaChannelBtSelectState();
    const int channels = ChannelsShown(document, userLevel);
    for (int r = 0; r < document.GetRowCount(); ++r) {
        for (int c = 0; c < document.GetColCount(); ++c) {
            // Wells are numbered row by row: with 12 columns, r = 1 and c = 2 give well 14. This
            // order, with channels ascending inside a well, is the order of the list.
            const int well = r * document.GetColCount() + c;
            const CTubeInfo* tube = document.GetTubeInfoAt(well);
            if (tube == nullptr || selection[static_cast<size_t>(well)] != 1 || tube->GetBeNoneSampleType()) {
                continue;
            }
            for (int channel = 0; channel < channels; ++channel) {
                if (HasRow(*tube, buttons, channel)) {
                    rows.push_back({well, channel});
                }
            }
        }
    }
    return rows;
}

CString CResultList::FormatCt(double ct, int cycles)
{
    // The test is written as a negated range so that NaN, which fails every comparison, also ends
    // as "N/A". With 40 cycles, 1.0 shows "1.00" and 40.0 shows "N/A". The lower limit is
    // included, unlike on the workbook's result sheet.
    if (!(ct >= 1.0 && ct < cycles)) {
        return CString(u"N/A");
    }
    CString text;
    text.Format(u"%.2lf", ct);
    return text;
}

CString CResultList::GetCtColumnTitle(const CExperimentData* document)
{
    // A missing document is treated like a VEXA one and gives "Tt".
    return document == nullptr || document->GetBeVEXAExperFile() ? CString(u"Tt") : CString(u"Ct");
}

CString CResultList::GetColumnTitle(int column, const CExperimentData* document)
{
    if (!IsColumn(column)) {
        return CString();
    }
    // This title depends on the document, so it is settled before the table lookup.
    if (column == COL_CT) {
        return GetCtColumnTitle(document);
    }
    const tagColumnSpec& spec = kColumns[column];
    return spec.nTitleId != 0 ? Text(spec.nTitleId) : CString(spec.pTitle);
}

int CResultList::GetColumnWidth(int column, bool english)
{
    if (!IsColumn(column)) {
        return 0;
    }
    return english ? kColumns[column].nWidthEnglish : kColumns[column].nWidthOther;
}

// Text of one cell before any special display rule. rowIndex is the position in the list, needed
// just for the running number. If the tube or its target is missing, the whole row is empty,
// including that number.
CString CResultList::GetCellText(const CExperimentData& document, const tagRowRef& row, int rowIndex,
                                 int column, int quantityDigits)
{
    const CTubeInfo* tube = document.GetTubeInfoAt(row.nWell);
    const CDyeTargetInfo* target = tube != nullptr ? tube->GetTargetInfo(row.nChannel) : nullptr;
    if (target == nullptr) {
        return CString();
    }
    CString text;
    switch (column) {
    case COL_NUMBER:
        text.Format(u"%d", rowIndex + 1);
        return text;
    case COL_WELL:
        return tube->GetTubeLabel(document.GetColCount());
    case COL_SAMPLE_TYPE:
        return GetSampleTypeName(tube->GetSampleType());
    case COL_SAMPLE_ID:
        return tube->GetSampleID();
    case COL_DYE:
        return tube->GetDyeName(row.nChannel);
    case COL_TARGET:
        return tube->GetTargetName(row.nChannel);
    case COL_CT:
        return FormatCt(target->m_dCt, document.GetAmplifyDataNum());
    case COL_TM1:
        return target->GetTm1String();
    case COL_CALC_QUANTITY:
        return tube->GetCalculatedDensityString(row.nChannel, quantityDigits);
    case COL_STD_QUANTITY:
        // The standard quantity is filled in only for tubes that need one; for the rest the cell
        // is empty.
        return tube->GetBeNeedDensity() ? tube->GetDensityString(row.nChannel, quantityDigits) : CString();
    case COL_SAMPLE_NAME:
        return tube->GetSampleName();
    case COL_PROJECT:
        return document.GetProjectName();
    case COL_COMMENTS:
        return tube->GetComments();
    default: // Tm2, colour and conclusion stay empty
        return CString();
    }
}

// Differs from GetCellText only for the calculated quantity, where the list shows significant
// digits and disregards quantityDigits.
CString CResultList::GetShownCellText(const CExperimentData& document, const tagRowRef& row, int rowIndex,
                                      int column, int quantityDigits)
{
    if (column != COL_CALC_QUANTITY) {
        return GetCellText(document, row, rowIndex, column, quantityDigits);
    }
    const CTubeInfo* tube = document.GetTubeInfoAt(row.nWell);
    const CDyeTargetInfo* target = tube != nullptr ? tube->GetTargetInfo(row.nChannel) : nullptr;
    // No calculation yet leaves the cell empty, while a calculation with a negative outcome shows
    // "N/A" below, so the two cases can be told apart.
    if (target == nullptr || target->m_bHasCalcQuantity == 0) {
        return CString();
    }
    // The calculated quantity of a standard curve carries three digits' worth of meaning.
    return target->m_dCalcQuantity < 0.0 ? CString(u"N/A")
                                         : FormatSignificant(target->m_dCalcQuantity, kShownQuantityDigits);
}

COLORREF CResultList::GetRowColor(const CExperimentData& document, const tagRowRef& row)
{
    const CTubeInfo* tube = document.GetTubeInfoAt(row.nWell);
    // The fallback 0 is black as a COLORREF.
    return tube != nullptr ? tube->GetSampleDyeTargetColor(row.nChannel) : 0;
}

void CResultList::InitResultList()
{
    const bool english = CLanguageInfo::GetInstance()->GetBeEnglish() != FALSE;
    const int fontSize = ScaleMean(english ? 15 : 14);
    m_list.m_nHeaderHeight = ScaleY(kResultListHeaderHeight);
    m_list.m_nRowHeight = ScaleY(kResultListRowHeight);
    m_list.m_crTransparent = kBackColour;
    m_list.m_crHeaderText = kResultListTextColour;
    m_list.textColour = kResultListTextColour;
    m_list.SetHeaderFont(g_strUiFontFace, fontSize, 400, 1);
    m_list.SetFont(g_strUiFontFace, fontSize, 400, 1);
    // Columns start with empty titles because the Ct title depends on the document;
    // SetResultListTitles supplies them later. The colour flag and the widths below need the
    // columns to exist already.
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        m_list.InsertColumn(column, CString(), FALSE);
    }
    m_list.GetColumn(COL_COLOR)->bColorColumn = 1;
    SetResultListWidths();
}

void CResultList::SetResultListTitles(const tagPageState& page)
{
    // The document counts only when the page has an owner. Otherwise the titles are made as if
    // there were none, which gives "Tt" for the Ct column.
    const CExperimentData* document = page.pOwner != nullptr ? page.pDocument : nullptr;
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        m_list.SetColumnTitle(GetColumnTitle(column, document), column, FALSE);
    }
    FitTitles();
}

// Titles too long for their column ("Sample type" at 1280) break into lines, and a column
// narrower than a title's widest word widens; the list scrolls sideways.
void CResultList::FitTitles()
{
    m_list.FitHeaderToTitles(ScaleY(kResultListHeaderHeight));
}

void CResultList::SetResultListWidths()
{
    const bool english = CLanguageInfo::GetInstance()->GetBeEnglish() != FALSE;
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        // Each column goes back to its table width first, undoing earlier widening; FitTitles must
        // follow to widen those still too narrow for their titles.
        m_list.SetColumnWidth(column, ScaleX(GetColumnWidth(column, english)));
    }
    FitTitles();
}

// Tells whether the page has a document with at least one well and a selection entry for every
// well. Callers rely on it before they dereference the page's document and selection.
bool CResultList::HasPlateRows(const tagPageState& page)
{
    if (page.pSelection == nullptr || page.pSelection->empty() || page.pDocument == nullptr) {
        return false;
    }
    const int wells = page.pDocument->GetTubeCount();
    return wells >= 1 && wells == static_cast<int>(page.pSelection->size());
}

void CResultList::FillResultList(const tagPageState& page)
{
    // Without a usable plate the rows already shown are kept rather than cleared.
    if (!HasPlateRows(page)) {
        return;
    }
    m_list.DeleteAllRows(FALSE);
    for (const tagRowRef& row : CollectRows(*page.pDocument, *page.pSelection, page.nUserLevel)) {
        AddResultRow(*page.pDocument, row, page.nQuantityDigits);
    }
    m_list.Invalidate();
}

void CResultList::AddResultRow(const CExperimentData& document, const tagRowRef& row, int quantityDigits)
{
    // The row count before the insertion is the index of the new last row, so rows are appended in
    // the order of CollectRows.
    const int index = m_list.GetRowCount();
    m_list.InsertRowEx(index, ScaleY(kResultListRowHeight), FALSE);
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        if (column == COL_COLOR) {
            m_list.SetCellColor(index, column, GetRowColor(document, row), ScaleX(kSwatchSize),
                                ScaleY(kSwatchSize));
        } else {
            m_list.SetCellText(GetShownCellText(document, row, index, column, quantityDigits), index, column,
                               FALSE);
        }
    }
}

// Rewrites the Ct and calculated quantity of one channel without rebuilding the list. The checks
// run in a fixed order, so when several things are missing the code names the first one.
int CResultList::RefreshChannelRows(const tagPageState& page, int channel)
{
    if (channel < 0) {
        return REFRESH_BAD_CHANNEL;
    }
    if (page.pOwner == nullptr) {
        return REFRESH_NO_OWNER;
    }
    if (page.pSelection == nullptr || page.pSelection->empty()) {
        return REFRESH_NO_SELECTION;
    }
    if (m_list.GetRowCount() < 1) {
        return REFRESH_NO_ROWS;
    }
    if (page.pDocument == nullptr) {
        return REFRESH_NO_DOCUMENT;
    }
    // Null pointers and an empty selection are ruled out above, so what remains is a plate without
    // wells or a selection of another size.
    if (!HasPlateRows(page)) {
        return REFRESH_BAD_WELL_COUNT;
    }
    const std::vector<tagRowRef> rows = CollectRows(*page.pDocument, *page.pSelection, page.nUserLevel);
    // Pairs list rows with collected rows by index and stops at the shorter of the two, so neither
    // side is read past its end. If the selection, buttons or user level have changed since the
    // fill, the pairs no longer match and FillResultList is needed instead.
    for (int index = 0; index < static_cast<int>(rows.size()) && index < m_list.GetRowCount(); ++index) {
        if (rows[static_cast<size_t>(index)].nChannel != channel) {
            continue;
        }
        // A new analysis of a channel alters these two texts; the other cells keep what the fill
        // wrote.
        for (int column : {static_cast<int>(COL_CT), static_cast<int>(COL_CALC_QUANTITY)}) {
            m_list.SetCellText(GetShownCellText(*page.pDocument, rows[static_cast<size_t>(index)], index,
                                                column, page.nQuantityDigits),
                               index, column, FALSE);
        }
    }
    m_list.Invalidate();
    return REFRESH_OK;
}

void CResultList::RefreshSampleTypeColumn(const tagPageState& page)
{
    // With no rows or no usable plate there is nothing to rewrite, and the method returns without
    // a code.
    if (m_list.GetRowCount() < 1 || !HasPlateRows(page)) {
        return;
    }
    const std::vector<tagRowRef> rows = CollectRows(*page.pDocument, *page.pSelection, page.nUserLevel);
    for (int index = 0; index < static_cast<int>(rows.size()) && index < m_list.GetRowCount(); ++index) {
        // Rows are paired by index as in RefreshChannelRows, but for all channels, since the
        // sample type belongs to the well and repeats on each of its rows.
        m_list.SetCellText(GetCellText(*page.pDocument, rows[static_cast<size_t>(index)], index,
                                       COL_SAMPLE_TYPE, page.nQuantityDigits),
                           index, COL_SAMPLE_TYPE, FALSE);
    }
    m_list.Invalidate();
}
