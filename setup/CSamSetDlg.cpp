/*
 * Keeps a plate, a table and an information form in step over one set of wells. The plate holds
 * the records; the table is text written from them, and m_rowMap ties each table row to its well.
 * A selection in either view goes into m_selectedWells, then to the other view and the form. A
 * form edit is written to the plate first, read back into the table cells, and finally copied to
 * the setup page. Whatever rebuilds the rows must update the plate beforehand, because the rebuild
 * ends by reading the plate's selection again.
 */
#include "setup/CSamSetDlg.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "setup/SampleFieldId.h"
#include "setup/SampleTypeTables.h"
#include "workspace/CMiddleDlg.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

constexpr COLORREF kSamSetPageBack = RGB(0xE6, 0xF4, 0xF5);
constexpr COLORREF kSamSetTableText = RGB(0x59, 0x59, 0x59);
constexpr COLORREF kLegendText = RGB(0x39, 0x45, 0x65);
constexpr ARGB kSamSetTeal = 0xFF06919D;
constexpr int kTextPlateMode = 60;
constexpr int kTextTableMode = 61;
// Text numbers passed to Text(), one per column in eColumn order, so inserting a column means
// shifting this list and both width lists.
constexpr int kSamSetColumnTitles[CSamSetDlg::kColumnCount] = {111, 76, 47, 48, 64, 95, 96, 66, 67,
                                                               68,  69, 70, 71, 72, 73, 74, 75, 20};
// Columns 0 to 16; column 17 takes the rest of the table width.
constexpr int kEnglishWidths[] = {46, 72, 106, 102, 130, 170, 81, 76, 48, 49, 99, 79, 78, 62, 62, 100, 72};
constexpr int kOtherWidths[] = {46, 72, 106, 102, 131, 131, 48, 76, 48, 49, 99, 79, 78, 62, 62, 62, 62};
// Unscaled widths of the whole table. The 17 English widths add up to 1432, which leaves 168 for
// the comments column before the borders are taken off; the other list adds up to 1313 and leaves
// 191.
constexpr int kEnglishTableWidth = 1600;
constexpr int kOtherTableWidth = 1504;
constexpr int kSamSetRowHeight = 54;
constexpr int kSamSetHeaderHeight = 24;
constexpr int kQuantityDigits = 8;

int ByLanguage(int other, int english)
{
    return IsEnglish() ? english : other;
}

// Moves an odd value to an even neighbour so that it can be halved without a remainder: 41 becomes
// 42 with correction 1 and 40 with -1. The correction itself must be odd.
int Even(int value, int correction)
{
    return value % 2 != 0 ? value + correction : value;
}

bool HasSample(const CTubeInfo& tube)
{
    return tube.GetSampleType() != SAMPLE_TYPE_NONE;
}

// The table column a well field is shown in; -1 for fields the table does not show.
int ColumnOfField(int fieldId)
{
    switch (fieldId) {
    case FIELD_SAMPLE_TYPE:
        return CSamSetDlg::COL_TYPE;
    case FIELD_SAMPLE_NAME:
        return CSamSetDlg::COL_SAMPLE_NAME;
    case FIELD_SAMPLE_ID:
        return CSamSetDlg::COL_SAMPLE_ID;
    default:
        // Field ids in this range are returned unchanged as column numbers, so their values have
        // to stay equal to the table's columns. Renumbering either side would send edits to the
        // wrong cell.
        return fieldId >= FIELD_PATIENT_NAME && fieldId <= FIELD_COMMENTS ? fieldId : -1;
    }
}

// The one place that turns a record into cell text, used for whole rows and for single edited
// cells alike. Columns without a record value, such as the row number and the well label, give an
// empty string.
CString CellText(const CTubeInfo& tube, int col)
{
    switch (col) {
    case CSamSetDlg::COL_TYPE:
        return GetSampleTypeName(tube.GetSampleType());
    case CSamSetDlg::COL_SAMPLE_NAME:
        return tube.GetSampleName();
    case CSamSetDlg::COL_SAMPLE_ID:
        return tube.GetSampleID();
    case CSamSetDlg::COL_QUANTITY:
        // The quantity stays blank unless the record asks for one.
        return tube.GetBeNeedDensity() ? tube.GetAllChannelDensityString(kQuantityDigits) : CString();
    case CSamSetDlg::COL_TUBE_NAME:
        return tube.GetTubeFlag();
    case CSamSetDlg::COL_PATIENT_NAME:
        return tube.GetPatientName();
    case CSamSetDlg::COL_SEX:
        return tube.GetSexualityString();
    case 9:
        return tube.GetAgeString();
    case 10:
        return tube.GetCollectDate();
    case 11:
        return tube.GetProposer();
    case 12:
        return tube.GetDepartment();
    case 13:
        return tube.GetCaseID();
    case 14:
        return tube.GetBedNo();
    case 15:
        return tube.GetHospital();
    case 16:
        return tube.GetClinicID();
    case CSamSetDlg::COL_COMMENTS:
        return tube.GetComments();
    default:
        return CString();
    }
}

CString WellLabel(int well)
{
    CString label;
    // Wells are counted along the rows from 0. On a plate 12 columns wide, well 13 is row 1 and
    // column 1, which reads B2.
    label.Format(u"%c%d", static_cast<char16_t>(u'A' + well / CMySamPalteDlg::kColumnCount),
                 well % CMySamPalteDlg::kColumnCount + 1);
    return label;
}

} // namespace

CSamSetDlg::CSamSetDlg(CMiddleDlg* owner) : CDialogEx(kTemplate), m_pOwner(owner), m_form(this, this)
{
    SetBackgroundColor(kSamSetPageBack, FALSE);
}

CSamSetDlg::~CSamSetDlg() = default;

BOOL CSamSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    InitLegend();
    m_form.Create(CSamInfoDlg::kTemplate, this);
    m_form.EnableInfo(FALSE);
    const CRect none(0, 0, 0, 0);
    m_plateButton.Create(u"Plate", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_PLATE_MODE);
    m_tableButton.Create(u"Table", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_TABLE_MODE);
    m_table.Create(CMyLstCtrl::kTemplate, this);
    m_plate.Create(CMySamPalteDlg::kTemplateId, this);
    // From here on OnSize may call Layout, which moves the child windows and therefore needs all
    // of them created.
    m_bInitialised = 1;
    StyleModeButtons();
    InitTable();
    InitPlate();
    // The children were created with empty rectangles and get their real places here, before they
    // are shown.
    Layout();
    m_plateButton.ShowWindow(SW_SHOW);
    m_tableButton.ShowWindow(SW_SHOW);
    m_plate.ShowWindow(SW_SHOW);
    m_form.ShowWindow(SW_SHOW);
    m_plateButton.SetWindowText(Text(kTextPlateMode));
    m_tableButton.SetWindowText(Text(kTextTableMode));
    SetTableTitlesAndWidths();
    // ShowPlateMode returns at once when the mode is unchanged, and m_bPlateMode starts as TRUE.
    // Setting it to FALSE first forces a full switch, which hides the table and puts both buttons
    // into their proper states.
    m_bPlateMode = FALSE;
    ShowPlateMode(TRUE);
    return TRUE;
}

// Also runs on a language change, since both the legend's entries and its font size (13 or 15
// before scaling) depend on the language.
void CSamSetDlg::InitLegend()
{
    FillSampleTypeLegend(m_legend, IsEnglish());
    m_legend.leftMargin = ScaleX(46);
    m_legend.textGap = ScaleX(80);
    m_legend.SetFont(g_strUiFontFace, ScaleMean(ByLanguage(13, 15)), 400, 1);
    m_legend.textColour = kLegendText;
}

void CSamSetDlg::StyleModeButtons()
{
    // The current mode's button is the white one (its disabled state) inside the teal capsule.
    const ARGB fills[4] = {kSamSetTeal, kSamSetTeal, 0xFFE7E7E7, 0xFFFFFFFF};
    const COLORREF texts[4] = {RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF), RGB(0x00, 0x58, 0x5F),
                               RGB(0x00, 0x58, 0x5F)};
    for (CMyButton* button : {&m_plateButton, &m_tableButton}) {
        std::copy(std::begin(fills), std::end(fills), button->fillColours);
        std::copy(std::begin(fills), std::end(fills), button->bottomColours);
        std::copy(std::begin(fills), std::end(fills), button->borderColours);
        std::copy(std::begin(texts), std::end(texts), button->textColours);
        // The same teal as kSamSetTeal, written as a COLORREF because that type stores red and
        // blue the other way round from ARGB.
        button->backColour = RGB(0x06, 0x91, 0x9D);
        // Rounded segments over the capsule: their corners show the capsule and the panel
        // beneath, so the switch keeps its round ends.
        button->roundedLook = 1;
        button->transparent = 1;
        button->look.showIcon = 0;
        std::copy(std::begin(fills), std::end(fills), button->look.fillColours);
        std::copy(std::begin(fills), std::end(fills), button->look.borderColours);
        button->SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    }
}

void CSamSetDlg::InitTable()
{
    m_table.m_nHeaderHeight = ScaleY(kSamSetHeaderHeight);
    m_table.m_nRowHeight = ScaleY(kSamSetRowHeight);
    m_table.textColour = kSamSetTableText;
    m_table.m_crHeaderText = kSamSetTableText;
    m_table.m_bNotifyClicks = 1;
    SetTableFonts();
    // The columns must exist before the density flag, widths and titles below can be set on them.
    for (int col = 0; col < kColumnCount; ++col) {
        m_table.InsertColumn(col, CString(), FALSE);
    }
    m_table.GetColumn(COL_QUANTITY)->bDensityFont = 1;
    SetTableTitlesAndWidths();
}

void CSamSetDlg::SetTableFonts()
{
    const int size = ScaleMean(ByLanguage(14, 15));
    m_table.SetHeaderFont(g_strUiFontFace, size, 400, 1);
    m_table.SetTitleFont(g_strUiFontFace, size, 400, 1);
    m_table.SetFont(g_strUiFontFace, size, 400, 1);
    // The quantities read at the size of the other cells; several channels' values wrap.
    CFtSetDensity& density = m_table;
    density.SetFont(g_strUiFontFace, size, 400, 1);
}

void CSamSetDlg::SetTableTitlesAndWidths()
{
    const int* widths = IsEnglish() ? kEnglishWidths : kOtherWidths;
    int used = 0;
    for (int col = 0; col < kColumnCount - 1; ++col) {
        // Each width is scaled and rounded separately, and the same rounded values are summed, so
        // the last column absorbs the rounding differences and the table keeps its total width.
        m_table.SetColumnWidth(col, ScaleX(widths[col]));
        used += ScaleX(widths[col]);
    }
    const int total = ScaleX(ByLanguage(kOtherTableWidth, kEnglishTableWidth));
    // Both side borders come out of the remainder, and the result is held at 0 in case the columns
    // already fill the table.
    m_table.SetColumnWidth(COL_COMMENTS, std::max(0, total - used - 2 * m_table.m_nBorderWidth));
    for (int col = 0; col < kColumnCount; ++col) {
        m_table.SetColumnTitle(Text(kSamSetColumnTitles[col]), col, FALSE);
    }
    // Runs after the widths and titles are in place, because the header height is fitted to them.
    m_table.FitHeaderToTitles(ScaleY(kSamSetHeaderHeight));
    m_table.Invalidate();
}

void CSamSetDlg::InitPlate()
{
    m_plate.m_nRowHeaderWidth = ScaleX(28);
    m_plate.m_nColHeaderHeight = ScaleY(28);
    m_plate.m_nPillWidth = ScaleX(100);
    m_plate.m_nPillHeight = ScaleY(70);
    SetPlateFonts();
    m_plate.SetRowCount(8);
    m_table.DeleteAllRows(FALSE);
    m_plate.m_bNotifyParent = TRUE;
    m_plate.EnableSingleClickSelect();
    m_plate.m_crOutside = RGB(0xFF, 0xFF, 0xFF);
    m_plate.m_bShowSampleID = TRUE;
    // Delete requests reach this page as kDeleteRequested, and WindowProc passes them to the
    // owner.
    m_plate.m_bParentHandlesDelete = TRUE;
    m_plate.m_bShowNumber = FALSE;
}

void CSamSetDlg::SetPlateFonts()
{
    const int size = ScaleMean(18);
    m_plate.SetFont(g_strUiFontFace, size, 400, 1);
    m_plate.SetHeaderFont(g_strUiFontFace, size, 400, 1);
    m_plate.SetBoldFont(g_strUiFontFace, size, 600, 1);
    m_plate.SetTypeLabelFont(g_strUiFontFace, ScaleMean(14), 400, 1);
}

// Shared by Layout and OnEraseBkgnd, so the painted capsule and the buttons inside it cannot drift
// apart. Both sides are made even to let Layout split them exactly.
CRect CSamSetDlg::CapsuleRect() const
{
    const int width = Even(ScaleX(244), 1);
    const int height = Even(ScaleY(40), 1);
    return CRect(ScaleX(32), ScaleY(28), ScaleX(32) + width, ScaleY(28) + height);
}

void CSamSetDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const CRect capsule = CapsuleRect();
    // Rounded down while the capsule's height is rounded up, so the difference is even and the
    // margin is the same above and below. Unscaled, (40 - 32) / 2 gives a margin of 4, and each
    // button is (244 - 8) / 2 = 118 wide.
    const int buttonHeight = Even(ScaleY(32), -1);
    // The segments keep the same margin to the capsule's ends as to its top and bottom, so that
    // their round ends sit inside the capsule's.
    const int margin = (capsule.Height() - buttonHeight) / 2;
    const int buttonWidth = (capsule.Width() - 2 * margin) / 2;
    const int left = capsule.left + margin;
    const int top = capsule.top + margin;
    m_plateButton.MoveWindow(left, top, buttonWidth, buttonHeight);
    m_tableButton.MoveWindow(left + buttonWidth, top, buttonWidth, buttonHeight);
    for (CMyButton* button : {&m_plateButton, &m_tableButton}) {
        button->look.cornerRadius = buttonHeight / 2;
        button->look.textRect = RECT{0, 0, buttonWidth, buttonHeight};
    }
    m_plate.MoveWindow(ScaleX(32), ScaleY(84), ScaleX(1344), ScaleY(746));
    // The table reaches down to 9 scaled units above the window's bottom, while the plate has a
    // fixed height of 746 and leaves room for the legend below it. The height is held at 0 for
    // very low windows.
    m_table.MoveWindow(ScaleX(32), ScaleY(84), ScaleX(1344),
                       std::max(0, client.Height() - ScaleY(84) - ScaleY(9)));
    m_form.MoveWindow(ScaleX(1408), ScaleY(12), ScaleX(360),
                      std::max(0, client.Height() - ScaleY(12) - ScaleY(9)));
    Invalidate();
}

void CSamSetDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Size messages can arrive before OnInitDialog has created the children, and there is nothing
    // to lay out then.
    if (m_bInitialised) {
        Layout();
    }
}

BOOL CSamSetDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Everything is drawn on the canvas and copied in one step at the end, which avoids flicker
    // between the layers.
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kSamSetPageBack);
    DrawRoundRectSimple(&dc, static_cast<float>(ScaleX(16)), static_cast<float>(ScaleY(12)),
                        static_cast<float>(ScaleX(1376)),
                        static_cast<float>(std::max(0, client.Height() - ScaleY(12) - ScaleY(8))), 8.0f,
                        0xFFD8D8D8, 1.0f, 0xFFFFFFFF);
    const CRect capsule = CapsuleRect();
    DrawRoundRectSimple(&dc, static_cast<float>(capsule.left), static_cast<float>(capsule.top),
                        static_cast<float>(capsule.Width()), static_cast<float>(capsule.Height()),
                        static_cast<float>(capsule.Height()) / 2.0f, 0xFFE7E7E7, 1.0f, kSamSetTeal);
    // The legend starts at 830, exactly where the plate ends (84 + 746). In table mode the table
    // covers that strip.
    if (m_bPlateMode) {
        DrawLegend(CRect(ScaleX(32), ScaleY(830), ScaleX(1376), ScaleY(857)), &dc, &m_legend);
    }
    canvas.CopyTo(pDC);
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

// ---- the two views ---------------------------------------------------------------------------

void CSamSetDlg::ShowPlateMode(BOOL plate)
{
    // Both values are reduced to true or false before comparing, since a BOOL may hold a nonzero
    // value other than TRUE.
    if ((m_bPlateMode != FALSE) == (plate != FALSE)) {
        return;
    }
    // Both buttons are picked while m_bPlateMode still holds the old mode; the member changes only
    // after the old view is hidden.
    CMyButton& current = m_bPlateMode ? m_plateButton : m_tableButton;
    CMyButton& chosen = plate ? m_plateButton : m_tableButton;
    (m_bPlateMode ? static_cast<CWnd&>(m_plate) : m_table).ShowWindow(SW_HIDE);
    current.state = BUTTON_NORMAL;
    current.EnableWindow(TRUE);
    current.Invalidate();
    chosen.tracking = 0;
    // Pending hover and leave tracking is cancelled before the button is disabled, so that a late
    // mouse message does not replace the disabled look.
    if (chosen.GetSafeHwnd() != nullptr) {
        CancelHoverAndLeave(chosen.GetSafeHwnd());
    }
    chosen.state = BUTTON_DISABLED;
    // The current mode's button is disabled, so it cannot be clicked again.
    chosen.EnableWindow(FALSE);
    chosen.Invalidate();
    m_bPlateMode = plate ? TRUE : FALSE;
    (plate ? static_cast<CWnd&>(m_plate) : m_table).ShowWindow(SW_SHOW);
    Invalidate();
}

BOOL CSamSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_PLATE_MODE:
        ShowPlateMode(TRUE);
        return TRUE;
    case IDC_TABLE_MODE:
        ShowPlateMode(FALSE);
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

LRESULT CSamSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMySamPalteDlg::kSelectionChanged:
        return OnPlateSelChanged();
    case CMyLstCtrl::kRowClicked:
        return OnTableSelChanged();
    case CMySamPalteDlg::kDeleteRequested:
        if (m_pOwner != nullptr) {
            m_pOwner->ClearSelectedWells();
        }
        return 0;
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

// ---- the table -------------------------------------------------------------------------------

int CSamSetDlg::LoadExperiment(CExperimentData* document)
{
    m_table.DeleteAllRows(TRUE);
    m_form.ClearInfo();
    if (document != nullptr) {
        const std::vector<CTubeInfo*> wells = document->GetAllTubeInfoPtr();
        // The plate receives the records before the table is filled, because filling ends in
        // OnPlateSelChanged, which reads the selection and the records from the plate.
        m_plate.SetTubes(wells, TRUE);
        FillSampleTable(wells, TRUE);
    }
    m_form.LoadExperiment(document);
    return 0;
}

void CSamSetDlg::FillSampleTable(const std::vector<CTubeInfo*>& wells, BOOL redraw)
{
    std::vector<std::pair<int, const CTubeInfo*>> rows;
    for (size_t well = 0; well < wells.size(); ++well) {
        // Empty positions and wells without a sample get no row, so a row number is not a well
        // number. The well index travels with its record to keep the link.
        if (wells[well] != nullptr && !wells[well]->GetBeNoneSampleType()) {
            rows.emplace_back(static_cast<int>(well), wells[well]);
        }
    }
    FillRows(rows, redraw);
}

void CSamSetDlg::FillSampleTableFromRecords(const std::vector<CTubeInfo>& wells, BOOL redraw)
{
    std::vector<std::pair<int, const CTubeInfo*>> rows;
    for (size_t well = 0; well < wells.size(); ++well) {
        if (HasSample(wells[well])) {
            // Points into the caller's vector. FillRows keeps only the well index, so the pointers
            // need to last no longer than this call.
            rows.emplace_back(static_cast<int>(well), &wells[well]);
        }
    }
    FillRows(rows, redraw);
}

void CSamSetDlg::RefillSampleTableFromPlate()
{
    std::vector<CTubeInfo> wells;
    m_plate.GetAllTubes(wells);
    FillSampleTableFromRecords(wells, TRUE);
}

// Rebuilds the rows and m_rowMap together, so that entry i of the map is the well shown in row i.
// With samples in wells 0 and 3 only, the rows are numbered 1 and 2 and the map holds {0, 3}.
void CSamSetDlg::FillRows(const std::vector<std::pair<int, const CTubeInfo*>>& wells, BOOL redraw)
{
    m_table.DeleteAllRows(FALSE);
    m_rowMap.clear();
    for (const auto& [well, tube] : wells) {
        const int row = m_table.GetRowCount();
        m_table.InsertRowEx(row, ScaleY(kSamSetRowHeight), FALSE);
        CString number;
        number.Format(u"%d", row + 1);
        m_table.SetSampleCellText(number, row, COL_NUMBER);
        m_table.SetSampleCellText(WellLabel(well), row, COL_WELL);
        WriteCells(row, *tube, COL_TYPE, COL_COMMENTS);
        m_rowMap.push_back(well);
    }
    // The new rows carry no selection yet. This call needs the finished map to find the rows of
    // the plate's selected wells, and it refreshes m_selectedWells and the form too.
    OnPlateSelChanged();
    if (redraw) {
        m_table.Invalidate();
    }
}

void CSamSetDlg::WriteCells(int row, const CTubeInfo& tube, int firstColumn, int lastColumn)
{
    for (int col = firstColumn; col <= lastColumn; ++col) {
        m_table.SetSampleCellText(CellText(tube, col), row, col);
    }
}

// Searches m_rowMap from the front and gives -1 for a well that has no row, which is normal for a
// well without a sample.
int CSamSetDlg::RowOfWell(int well) const
{
    const auto found = std::find(m_rowMap.begin(), m_rowMap.end(), well);
    return found == m_rowMap.end() ? -1 : static_cast<int>(found - m_rowMap.begin());
}

// Gives a separate copy, so changes to it do not reach the plate; those go through SetTubeField or
// SetTubes.
CTubeInfo CSamSetDlg::PlateRecord(int well) const
{
    CTubeInfo copy;
    m_plate.GetTubeCopy(well, copy);
    return copy;
}

// ---- selections ------------------------------------------------------------------------------

void CSamSetDlg::DisableForm()
{
    if (m_form.IsInfoEnabled()) {
        m_form.EnableInfo(FALSE);
    }
}

// One selected well shows its own record. With several, merged asks the plate to combine the
// records of its own selection, and otherwise the form is cleared. A merged call with no selection
// shows a blank record.
void CSamSetDlg::ShowRecordsInForm(bool merged)
{
    if (m_selectedWells.size() == 1) {
        const CTubeInfo one = PlateRecord(m_selectedWells.front());
        m_form.ShowTubeInfo(&one);
    } else if (merged) {
        CTubeInfo common;
        if (!m_selectedWells.empty()) {
            m_plate.MergeSelectedTubes(common);
        }
        m_form.ShowTubeInfo(&common);
    } else {
        m_form.ClearInfo();
    }
}

int CSamSetDlg::OnPlateSelChanged()
{
    std::vector<int> wells;
    if (m_plate.CollectSelectedWells(wells) != 0) {
        m_form.ClearInfo();
        DisableForm();
        return 0;
    }
    // Holds every selected well, including those without a sample, which have no row to highlight
    // but can still be given a type in the form.
    m_selectedWells = wells;
    std::vector<int> rows;
    for (size_t row = 0; row < m_rowMap.size(); ++row) {
        // The search relies on the plate listing its wells in ascending order. With a map of {0,
        // 3, 7} and wells 3 and 7 selected, rows 1 and 2 are highlighted.
        if (std::binary_search(wells.begin(), wells.end(), m_rowMap[row])) {
            rows.push_back(static_cast<int>(row));
        }
    }
    m_table.SetSelectedRows(rows);
    m_table.Invalidate();
    if (wells.empty()) {
        DisableForm();
    } else if (!m_form.IsInfoEnabled()) {
        m_form.EnableInfo(TRUE);
    }
    ShowRecordsInForm(true);
    return 1;
}

int CSamSetDlg::OnTableSelChanged()
{
    const std::vector<int> rows = m_table.GetSelectedRows();
    if (rows.empty()) {
        m_form.ClearInfo();
        DisableForm();
        return 0;
    }
    m_selectedWells.clear();
    for (int row : rows) {
        // Rows outside the map have no well behind them and are skipped.
        if (row >= 0 && row < static_cast<int>(m_rowMap.size())) {
            m_selectedWells.push_back(m_rowMap[static_cast<size_t>(row)]);
        }
    }
    if (m_plate.GetRowCount() > 0) {
        // The plate takes the selection before the form is filled, so both views already agree
        // when the records are shown.
        m_plate.SetSelectedWells(m_selectedWells);
    }
    if (!m_form.IsInfoEnabled()) {
        m_form.EnableInfo(TRUE);
    }
    ShowRecordsInForm(false);
    return 1;
}

// ---- edits -----------------------------------------------------------------------------------

int CSamSetDlg::SetExperimentField(int fieldId, const CString& text)
{
    if (m_pOwner == nullptr) {
        return EXPERIMENT_FIELD_NO_OWNER;
    }
    CExperimentData* document = m_pOwner->GetExperimentData();
    if (document == nullptr) {
        return EXPERIMENT_FIELD_NO_DOCUMENT;
    }
    switch (fieldId) {
    case FIELD_HR_SAMPLE_CATEGORY:
        document->SetHRSampleCategory(text);
        break;
    case FIELD_HR_PRODUCT_BATCH_NUMBER:
        document->SetHRProductBatchNumber(text);
        break;
    case FIELD_HR_SAMPLE_COUNT:
        document->SetHRSampleCount(text);
        break;
    case FIELD_HR_SAMPLE_STATE:
        document->SetHRSampleState(text);
        break;
    case FIELD_HR_COMMENT:
        document->SetHRComment(text);
        break;
    case FIELD_HR_TEST_ITEM:
        document->SetHRTestItem(text);
        break;
    case FIELD_HR_COLLECT_DATE:
        document->SetHRCollectDate(text);
        break;
    default:
        return EXPERIMENT_FIELD_OTHER;
    }
    return EXPERIMENT_FIELD_SET;
}

void CSamSetDlg::OnSampleFieldChanged(int fieldId, CString text, int value, double)
{
    // Only EXPERIMENT_FIELD_OTHER lets the edit go on to the wells; a stored experiment field and
    // the two negative results all end here.
    if (SetExperimentField(fieldId, text) != EXPERIMENT_FIELD_OTHER) {
        return;
    }
    bool rowsChange = false;
    if (fieldId == FIELD_SAMPLE_TYPE) {
        const bool toNoSample = GetSampleTypeByName(text) == SAMPLE_TYPE_NONE;
        // Compares the old records with the new type, so it must run before the plate is written.
        // A row has to go when a well with a sample becomes empty, or appear when an empty well
        // gets a type; changing one type into another keeps the rows.
        rowsChange =
            std::any_of(m_selectedWells.begin(), m_selectedWells.end(),
                        [this, toNoSample](int well) { return HasSample(PlateRecord(well)) == toNoSample; });
    }
    for (int well : m_selectedWells) {
        m_plate.SetTubeField(well, fieldId, text, value, FALSE);
    }
    if (rowsChange) {
        std::vector<CTubeInfo> wells;
        m_plate.GetAllTubes(wells);
        // Rebuilding also runs OnPlateSelChanged, which replaces m_selectedWells, so the loop
        // below works with the selection as read back from the plate.
        FillSampleTableFromRecords(wells, FALSE);
    }
    const int col = ColumnOfField(fieldId);
    for (int well : m_selectedWells) {
        const int row = RowOfWell(well);
        // Skips wells without a row and fields that have no column; the plate already has their
        // new values.
        if (row < 0 || col < 0) {
            continue;
        }
        // The cell text comes from the stored record and not from the form's text, so the table
        // shows what the plate kept.
        const CTubeInfo tube = PlateRecord(well);
        m_table.SetSampleCellText(CellText(tube, col), row, col);
        if (fieldId == FIELD_SAMPLE_TYPE) {
            // Whether a quantity is shown is asked of the record again after a type change.
            m_table.SetSampleCellText(CellText(tube, COL_QUANTITY), row, COL_QUANTITY);
        }
    }
    m_plate.Invalidate();
    m_table.Invalidate();
    // Comes last, so that the setup page receives the records with the edit already in them.
    SyncSelectedWells();
}

int CSamSetDlg::SyncSelectedWells()
{
    if (m_selectedWells.empty()) {
        return -1;
    }
    if (m_pOwner != nullptr) {
        std::vector<CTubeInfo> copies;
        for (int well : m_selectedWells) {
            copies.push_back(PlateRecord(well));
        }
        // Copy i belongs to selected well i; UpdateWells on the setup page receives the two lists
        // in the same order.
        m_pOwner->GetSetupPage().UpdateWells(m_selectedWells, copies);
    }
    return 0;
}

// Writes the given records into the plate, then either rewrites the rows concerned or rebuilds the
// table. If the lists differ in length, the surplus entries are ignored.
int CSamSetDlg::UpdateWells(const std::vector<int>& wells, const std::vector<CTubeInfo>& tubes)
{
    const size_t count = std::min(wells.size(), tubes.size());
    // One slot per plate position, null for wells that are not in the list. The lower limit of 0
    // keeps a negative count from turning into a huge size.
    std::vector<CTubeInfo*> slots(static_cast<size_t>(std::max(m_plate.GetTubeCount(), 0)), nullptr);
    // The slots need pointers to records that can be changed, so they point into this copy. It
    // must not grow after the loop has taken addresses from it.
    std::vector<CTubeInfo> records(tubes.begin(), tubes.begin() + static_cast<std::ptrdiff_t>(count));
    bool selectedChanged = false;
    bool rebuild = false;
    for (size_t i = 0; i < count; ++i) {
        const int well = wells[i];
        if (well < 0 || well >= static_cast<int>(slots.size())) {
            continue;
        }
        // If a well is listed twice, the later record replaces the earlier one.
        slots[static_cast<size_t>(well)] = &records[i];
        selectedChanged =
            selectedChanged || std::binary_search(m_selectedWells.begin(), m_selectedWells.end(), well);
        const bool hasRow = RowOfWell(well) >= 0;
        // A rebuild is needed as soon as having a row and having a sample disagree: a well without
        // a row that now holds a sample, or the reverse. If they agree for all listed wells,
        // rewriting the cells is enough.
        rebuild = rebuild || hasRow != HasSample(records[i]) || (m_rowMap.empty() && HasSample(records[i]));
    }
    if (!slots.empty()) {
        m_plate.SetTubes(slots, FALSE);
    }
    m_plate.Invalidate();
    if (rebuild) {
        RefillSampleTableFromPlate();
    } else {
        for (size_t i = 0; i < count; ++i) {
            // Wells without a row give -1 here, which also covers listed numbers outside the
            // plate.
            const int row = RowOfWell(wells[i]);
            if (row >= 0) {
                WriteCells(row, records[i], COL_TYPE, COL_COMMENTS);
            }
        }
        m_table.Invalidate();
    }
    if (selectedChanged) {
        // The form still shows the old values of a selected well until the selection is read
        // again.
        OnPlateSelChanged();
    }
    return 0;
}

// ---- language and modes ----------------------------------------------------------------------

int CSamSetDlg::RefreshLanguage()
{
    if (!m_bInitialised) {
        return 0;
    }
    SetTableFonts();
    // Titles, widths and the total width all differ between English and the other languages.
    SetTableTitlesAndWidths();
    for (size_t row = 0; row < m_rowMap.size(); ++row) {
        const CTubeInfo tube = PlateRecord(m_rowMap[row]);
        // Only the sample type and sex cells are written again; the remaining cells keep their
        // text.
        for (int col : {static_cast<int>(COL_TYPE), static_cast<int>(COL_SEX)}) {
            m_table.SetSampleCellText(CellText(tube, col), static_cast<int>(row), col);
        }
    }
    StyleModeButtons();
    m_plateButton.SetWindowText(Text(kTextPlateMode));
    m_tableButton.SetWindowText(Text(kTextTableMode));
    SetPlateFonts();
    InitLegend();
    m_form.RefreshLanguage();
    m_plate.Invalidate();
    m_table.Invalidate();
    Invalidate();
    return 0;
}

int CSamSetDlg::SetEditMode(int newMode)
{
    // Returns 1 when the mode is already set and 0 after a change.
    if (mode == newMode) {
        return 1;
    }
    mode = newMode;
    // Sample and patient details stay editable in every mode, during a run too.
    m_form.SetEditMode(newMode);
    return 0;
}
