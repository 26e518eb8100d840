/*
 * Lets the user choose the sample ID order and maintain the list of report templates in one popup.
 * The template commands work on m_pWorking, a private copy of the shared templates, and change the
 * copy first and the grid after it, so that a grid row and the template of the same index stay one
 * entry. Changes set the copy's m_bModified. Nothing shared is touched until OnSaveSettings, which
 * stores the order in the application and copies changed templates back and to their file. Import
 * and export use separate files holding a template of their own.
 */
#include "simple/CVexaSimpleSetDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CDC.h"
#include "platform/CFileDialog.h"
#include "shell/CAmploraApp.h"
#include "simple/CVexaAddTemplateDlg.h"
#include "simple/VexaPopupLook.h"

#include <algorithm>

namespace {

constexpr int kTextTitle = 293;
constexpr int kTextOrderLabel = 394;
constexpr int kTextOrder1 = 197;
constexpr int kTextOrder2 = 198;
constexpr int kTextAdd = 501;
constexpr int kTextEdit = 502;
constexpr int kTextDelete = 503;
constexpr int kTextImport = 515;
constexpr int kTextExport = 516;
// One title per column, in the order of the column indexes. If COLUMN_COUNT grows without a new
// entry here, the last column silently gets text 0.
constexpr int kColumnTitles[CVexaSimpleSetDlg::COLUMN_COUNT] = {28, 29, 296};
constexpr int kTextSelectRow = 380;
constexpr int kTextFileNotSaved = 530;
constexpr int kTextDeleteQuestion = 381;
constexpr int kTextNameTaken = 513;
constexpr int kTextImported = 517;
constexpr int kTextUnreadable = 518;
constexpr int kTextExported = 519;
constexpr int kTextExportFailed = 520;
// In design units. CreateColumns divides this width among the columns and LayOut gives it to the
// grid, so both must use the same value.
constexpr int kGridWidth = 668;
constexpr int kFirstRowHeight = 60;
constexpr int kAddedRowHeight = 70;
constexpr int kOrderRelation = 1;
constexpr int kOrderOther = 2;
// Without the dot, unlike the data extension of the run: the filter's pattern adds it.
const CString kTemplateExtension = u"qstr";

CString TemplateFilter()
{
    CString filter;
    // Gives "Report Template File(*.qstr)|*.qstr||". The casts hand over the character pointer
    // that %s expects.
    filter.Format(u"Report Template File(*.%s)|*.%s||", static_cast<LPCTSTR>(kTemplateExtension),
                  static_cast<LPCTSTR>(kTemplateExtension));
    return filter;
}

// Turns the zero-based index into the number shown, so index 0 reads "1".
CString RowNumber(int index)
{
    CString number;
    number.Format(u"%d", index + 1);
    return number;
}

} // namespace

CVexaSimpleSetDlg::CVexaSimpleSetDlg() : CParamPopupDlg(VexaPopupFrame(900, 760, 60, kTextTitle)) {}

// The order matters: the working copy must exist before the grid is filled from it, the columns
// before the rows, and the controls before LayOut, since the buttons and options are created with
// empty rectangles. The grid is shown last, when it has its rows and its place.
BOOL CVexaSimpleSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    InitFrame(kVexaPopupFontSize, kVexaPopupFontSize);
    m_pWorking = std::make_unique<CReportTemplateData>();
    CPublicInfo::GetInstance()->GetReportTemplateData()->CopyTo(m_pWorking.get());
    CreateButtons();
    CreateOptions();
    m_grid.Create(CMyLstCtrl::kTemplate, this);
    CreateColumns();
    FillTemplateGrid();
    LayOut();
    m_grid.ShowWindow(SW_SHOW);
    return TRUE;
}

void CVexaSimpleSetDlg::CreateButtons()
{
    const CRect none(0, 0, 0, 0);
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;
    CreateSaveCancel(m_btnOk, kOkId, m_btnCancel, kCancelId, kVexaButtonFontSize);
    struct Command
    {
        CMyButton& button;
        UINT id;
        int text;
    };
    // A further command needs a row here, a place in both lists of LayOut and a case in OnCommand.
    const Command commands[] = {{m_btnAdd, kAddId, kTextAdd},
                                {m_btnEdit, kEditId, kTextEdit},
                                {m_btnDelete, kDeleteId, kTextDelete},
                                {m_btnImport, kImportId, kTextImport},
                                {m_btnExport, kExportId, kTextExport}};
    for (const Command& c : commands) {
        c.button.Create(Text(c.text), style, none, this, c.id);
    }
    for (const Command& c : commands) {
        StyleOkButton(c.button, kVexaButtonFontSize);
    }
}

void CVexaSimpleSetDlg::CreateOptions()
{
    const CRect none(0, 0, 0, 0);
    m_chkOrder1.Create(Text(kTextOrder1), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, kOrderOption1Id);
    m_chkOrder2.Create(Text(kTextOrder2), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, kOrderOption2Id);
    for (CMyCheckButton* option : {&m_chkOrder1, &m_chkOrder2}) {
        option->SetImage(u".\\BkPic\\singleselect2.png", 4, ScaleX(30), FALSE);
        option->SetFont(g_strUiFontFace, ScaleMean(kVexaButtonFontSize), FW_NORMAL, 1);
        option->textColour = kTextColour;
        option->checkedTextColour = kTextColour;
        // The panel's white behind them: the frame paints around its children, so a box that
        // leaves its own background unpainted shows black.
        option->fillBack = 1;
        option->backColour = RGB(255, 255, 255);
        option->textGap = ScaleX(8);
        // ChooseOrder sets both ticks together, so a click must not flip one of them by itself.
        option->noToggle = 1;
    }
    // Any stored value other than kOrderRelation shows as the second option.
    ChooseOrder(theApp.m_nSampleIdOrder == kOrderRelation ? kOrderRelation : kOrderOther);
}

void CVexaSimpleSetDlg::CreateColumns()
{
    StyleVexaPopupGrid(m_grid, 70, kFirstRowHeight);
    const int firstWidths[2] = {150, 150};
    int used = 0;
    for (int col = 0; col < COLUMN_COUNT; ++col) {
        m_grid.InsertColumn(col, Text(kColumnTitles[col]), FALSE);
        if (col < 2) {
            // The scaled widths are summed, not the design widths, so that rounding leaves no gap
            // or overlap in the name column's share.
            m_grid.SetColumnWidth(col, ScaleX(firstWidths[col]));
            used += ScaleX(firstWidths[col]);
        }
    }
    // The name column takes what is left. At scale 1 with a border of 1 that is 668 - 300 - 2 =
    // 366. The lower limit of 0 keeps the width from going negative.
    m_grid.SetColumnWidth(COL_NAME, std::max(0, ScaleX(kGridWidth) - used - 2 * m_grid.m_nBorderWidth));
    m_grid.GetColumn(COL_MARK)->bSelectionMark = 1;
}

void CVexaSimpleSetDlg::LayOut()
{
    PlaceOrderOptions();
    Place(m_grid, 16, 155, kGridWidth, 485);
    CMyButton* commands[] = {&m_btnAdd, &m_btnEdit, &m_btnDelete, &m_btnImport, &m_btnExport};
    for (int i = 0; i < 5; ++i) {
        // Steps of 75 leave 15 between buttons 60 high: the first starts at 155 and the fifth at
        // 455.
        Place(*commands[i], 700, 155 + i * 75, 160, 60);
    }
    Place(m_btnOk, 500, 685, 160, 60);
    Place(m_btnCancel, 700, 685, 160, 60);
    // Names every control placed above and the two options. A new control has to join this list,
    // because the frame paints around its children.
    PaintAround({&m_chkOrder1, &m_chkOrder2, &m_grid, &m_btnAdd, &m_btnEdit, &m_btnDelete, &m_btnImport,
                 &m_btnExport, &m_btnOk, &m_btnCancel});
}

// Each option as wide as its mark and caption need, never narrower than designed, the second
// after the first: "Horizontal" is wider than its designed box at 1280 x 1024.
void CVexaSimpleSetDlg::PlaceOrderOptions()
{
    const CRect panel = PanelRect();
    const int designLefts[2] = {360, 540};
    int next = 0;
    int i = 0;
    for (CMyCheckButton* option : {&m_chkOrder1, &m_chkOrder2}) {
        // Measured with the option's own font and image width, so CreateOptions must have set both
        // before this runs.
        const int needed = option->imageWidth + option->textGap +
                           KitTextWidth(option->font, option->GetWindowTextString()) + ScaleX(4);
        const int width = std::max(ScaleX(160), needed);
        // With the panel at 0 and scale 1, a first option 160 wide ends its share at 360 + 160 +
        // 20 = 540, just where the second is designed to start. If it needs 210, the second moves
        // on to 590.
        const int left = std::max(panel.left + ScaleX(designLefts[i++]), next);
        option->MoveWindow(left, panel.top + ScaleY(80), width, ScaleY(60));
        next = left + width + ScaleX(20);
    }
}

// The label is painted on the panel and is no control, so it does not appear in the PaintAround
// list.
void CVexaSimpleSetDlg::DrawPanelExtras(CDC& dc, const CRect& panel)
{
    DrawKitText(dc, Text(kTextOrderLabel), OnPanel(panel, 20, 70, 350, 150), font, kTextColour,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// Rebuilds all rows from the working copy and asks for one repaint at the end instead of one per
// cell.
void CVexaSimpleSetDlg::FillTemplateGrid()
{
    m_grid.DeleteAllRows(FALSE);
    for (int i = 0; i < m_pWorking->GetTemplateCount(); ++i) {
        m_grid.InsertRowEx(i, ScaleY(kFirstRowHeight), FALSE);
        m_grid.SetCellText(RowNumber(i), i, COL_NUMBER, FALSE);
        m_grid.SetCellText(m_pWorking->GetStringBy(CReportTemplateData::DATA_NAME, i), i, COL_NAME, FALSE);
    }
    m_grid.Invalidate();
}

// Reads the name from the working copy, so the template must already be there. The index is the
// one AddTemplate returned, which keeps row and template in step.
void CVexaSimpleSetDlg::InsertTemplateRow(int index)
{
    m_grid.InsertRowEx(index, ScaleY(kAddedRowHeight), FALSE);
    m_grid.SetCellText(RowNumber(index), index, COL_NUMBER, FALSE);
    m_grid.SetCellText(m_pWorking->GetStringBy(CReportTemplateData::DATA_NAME, index), index, COL_NAME,
                       FALSE);
    m_grid.Invalidate();
}

// The chosen option is ticked and disabled, so the pair acts as radio buttons.
void CVexaSimpleSetDlg::ChooseOrder(int mode)
{
    // Exactly one option is ticked after each call. OnSaveSettings relies on this when it reads
    // the choice from the first option alone.
    m_chkOrder1.checked = mode == kOrderRelation ? 1 : 0;
    m_chkOrder2.checked = mode == kOrderRelation ? 0 : 1;
    m_chkOrder1.EnableWindow(mode != kOrderRelation);
    m_chkOrder2.EnableWindow(mode == kOrderRelation);
    m_chkOrder1.Invalidate();
    m_chkOrder2.Invalidate();
}

void CVexaSimpleSetDlg::OnOrderOption1()
{
    ChooseOrder(kOrderRelation);
}

void CVexaSimpleSetDlg::OnOrderOption2()
{
    ChooseOrder(kOrderOther);
}

// Tells the user itself when nothing usable is selected, so callers just return on -1. With
// several rows selected, the first one reported counts.
int CVexaSimpleSetDlg::SelectedTemplate()
{
    const std::vector<int> rows = m_grid.GetSelectedRows();
    // A row left selected past the end of the list (after deletes) counts as none.
    if (rows.empty() || rows.front() < 0 || rows.front() >= m_pWorking->GetTemplateCount()) {
        ShowTip(Text(kTextSelectRow));
        return -1;
    }
    return rows.front();
}

void CVexaSimpleSetDlg::OnAddTemplate()
{
    CVexaAddTemplateDlg form;
    form.m_bAddMode = 1;
    form.m_pTemplates = m_pWorking.get();
    if (form.DoModal() != IDOK) {
        return;
    }
    // The name creates the entry, and the remaining fields are filled in by the loop from 1. The
    // form's field numbers are used directly as the template's data numbers, so the two orders
    // must match.
    const int index = m_pWorking->AddTemplate(CReportTemplateData::DATA_NAME, form.m_texts[0]);
    if (index < 0) {
        return;
    }
    for (int f = 1; f < CVexaAddTemplateDlg::kFieldCount; ++f) {
        m_pWorking->SetStringTo(f, form.m_texts[f], index);
    }
    m_pWorking->m_bModified = 1;
    InsertTemplateRow(index);
}

void CVexaSimpleSetDlg::OnEditTemplate()
{
    const int index = SelectedTemplate();
    if (index < 0) {
        return;
    }
    CVexaAddTemplateDlg form;
    form.m_bAddMode = 0;
    form.m_pTemplates = m_pWorking.get();
    for (int f = 0; f < CVexaAddTemplateDlg::kFieldCount; ++f) {
        form.m_texts[f] = m_pWorking->GetStringBy(f, index);
    }
    // Confirming the form without a change leaves m_bModified alone, so saving the settings does
    // not rewrite the template file for it.
    if (form.DoModal() != IDOK || form.m_bChanged == 0) {
        return;
    }
    for (int f = 0; f < CVexaAddTemplateDlg::kFieldCount; ++f) {
        m_pWorking->SetStringTo(f, form.m_texts[f], index);
    }
    m_pWorking->m_bModified = 1;
    // The name is the only edited field that the grid shows.
    m_grid.SetCellText(form.m_texts[0], index, COL_NAME);
}

void CVexaSimpleSetDlg::OnDeleteTemplate()
{
    const int index = SelectedTemplate();
    if (index < 0 || ShowQuery(Text(kTextDeleteQuestion)) != IDYES) {
        return;
    }
    // The copy is changed first. When it reports 0, the grid keeps its row and the two still
    // match.
    if (m_pWorking->DeleteTemplate(index) == 0) {
        return;
    }
    m_pWorking->m_bModified = 1;
    m_grid.DeleteRow(index, TRUE);
    // The rows below have moved up by one. Clearing the selection makes the user pick again before
    // the next command, instead of hitting the template that moved into the deleted place.
    m_grid.SetSelectedRows({});
}

void CVexaSimpleSetDlg::OnImportTemplate()
{
    CFileDialog dialog(TRUE, kTemplateExtension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       TemplateFilter(), this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    CReportTemplateData file;
    // A file without a template is as unusable as one that cannot be read.
    if (file.OpenFile(dialog.GetPathName()) == 0 || file.GetTemplateCount() == 0) {
        ShowTip(Text(kTextUnreadable));
        return;
    }
    // Only the first template of a file is looked at and taken over. Its name must not yet occur
    // in the working copy, unsaved additions included.
    if (m_pWorking->FindSameName(file.GetStringBy(CReportTemplateData::DATA_NAME, 0)) != 0) {
        ShowTip(Text(kTextNameTaken));
        return;
    }
    const int index = m_pWorking->AddTemplate(file.GetTemplate(0));
    if (index < 0) {
        return;
    }
    m_pWorking->m_bModified = 1;
    InsertTemplateRow(index);
    ShowTip(Text(kTextImported));
}

void CVexaSimpleSetDlg::OnExportTemplate()
{
    const int index = SelectedTemplate();
    if (index < 0) {
        return;
    }
    const CString name = m_pWorking->GetStringBy(CReportTemplateData::DATA_NAME, index);
    CFileDialog dialog(FALSE, u"", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, TemplateFilter(), nullptr);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // A temporary set with this single template is written, which puts it at index 0, where the
    // import looks for it. The working copy is only read, so m_bModified stays as it was.
    CReportTemplateData file;
    file.AddTemplate(m_pWorking->GetTemplate(index));
    ShowTip(Text(file.SaveFile(dialog.GetPathName()) != 0 ? kTextExported : kTextExportFailed));
}

void CVexaSimpleSetDlg::OnSaveSettings()
{
    const int mode = m_chkOrder1.checked != 0 ? kOrderRelation : kOrderOther;
    // A text left in m_strIvdText forces the save even when the order is unchanged, because it has
    // to be emptied. A stored order of 0 is also written back, as 2, since it was shown as the
    // second option.
    if (mode != theApp.m_nSampleIdOrder || !theApp.m_strIvdText.IsEmpty()) {
        theApp.m_nSampleIdOrder = mode;
        theApp.m_strIvdText.Empty();
        theApp.SaveIvdSettings();
    }
    // Without a change to the templates, neither the shared set nor its file is written.
    if (m_pWorking->m_bModified != 0) {
        CReportTemplateData* shared = CPublicInfo::GetInstance()->GetReportTemplateData();
        // Copies into the shared object instead of replacing it, so pointers to it stay valid.
        shared->CopyFrom(m_pWorking.get());
        shared->m_bModified = 1;
        if (shared->SaveFile() == 0) {
            // The templates stay for this session; without their file they are gone at the next start.
            ShowWarning(Text(kTextFileNotSaved) + u" " + shared->GetDefaultFilePath());
        }
    }
    // Closes with IDOK even after a failed write: the user has been warned and the settings apply
    // to this session.
    EndDialog(IDOK);
}

// Only the control's number in the low word is examined. The save and cancel buttons have no case
// here and go on to the base class.
BOOL CVexaSimpleSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kOrderOption1Id:
        OnOrderOption1();
        return TRUE;
    case kOrderOption2Id:
        OnOrderOption2();
        return TRUE;
    case kAddId:
        OnAddTemplate();
        return TRUE;
    case kEditId:
        OnEditTemplate();
        return TRUE;
    case kDeleteId:
        OnDeleteTemplate();
        return TRUE;
    case kImportId:
        OnImportTemplate();
        return TRUE;
    case kExportId:
        OnExportTemplate();
        return TRUE;
    default:
        return CParamPopupDlg::OnCommand(wParam, lParam);
    }
}
