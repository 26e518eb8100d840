/*
 * Builds and runs the setup page of an experiment: it creates the child panes and buttons, scales
 * and places them, paints the panel, heading and legend behind them, and switches what may be
 * edited. Initialisation creates the windows first, then styles, fills, positions and finally
 * shows them, with m_bInitialised holding back resize and language work until the windows exist.
 * Captions drive the geometry: the protocol buttons are measured after their texts are set, and
 * the column position found there is shared with the painting code through m_nProtocolColumnLeft.
 * Commands and child messages are either handled by the page's own methods or passed to the owner
 * window.
 */
#include "setup/CProcSetDlg.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "setup/ProtocolPanel.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "workspace/CMiddleDlg.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr COLORREF kProcSetPageBack = RGB(0xE6, 0xF4, 0xF5);
constexpr COLORREF kProcSetAccent = RGB(0x06, 0x91, 0x9D);
constexpr COLORREF kProcSetPageText = RGB(0x39, 0x45, 0x65);
constexpr int kTextHeading = 35;
constexpr int kProcSetTextInsertSegment = 36;
constexpr int kProcSetTextInsertStep = 41;
constexpr int kProcSetTextEditStep = 44;
constexpr int kProcSetTextEditSegment = 40;
constexpr int kProcSetTextDelete = 45;
constexpr int kTextChooserCheck = 28;
constexpr int kTextChooserNumber = 29;
constexpr int kTextChooserProject = 30;
constexpr int kTextChooserTemplate = 296;
// The simplified level chooses a template instead of a project.
constexpr int kProcSetSimplifiedLevel = 6;
// Edit modes.
constexpr int kModeNormal = 0;
// The edit-mode checks in SetEditMode accept 0 to 3; mode 1 has no name here but is valid and
// falls between normal and running.
constexpr int kModeRunning = 2;
constexpr int kModeEnded = 3;

// Lets one call site give both sizes, in design units that the caller still has to scale: (13, 15)
// yields 15 in English and 13 otherwise.
int LanguageFontSize(int chinese, int english)
{
    return IsEnglish() ? english : chinese;
}

// The protocol panel and its button column, design pixels.
constexpr int kProtocolPanelLeft = 738;
// The panel spans 738 to 1768 in design pixels, so with the 12 pixel margin the button column must
// end by 1756.
constexpr int kProtocolPanelWidth = 1030;
constexpr int kProtocolColumnLeft = 1630;
constexpr int kProtocolColumnMargin = 12;
constexpr int kButtonTextPadding = 16;
constexpr int kInsertButtonDropPart = 27;

void ProcSetPlace(CWnd& child, int x, int y, int width, int height)
{
    child.MoveWindow(ScaleX(x), ScaleY(y), ScaleX(width), ScaleY(height));
}

} // namespace

// Each colour array has four entries, and only the text colour singles out the last one: entries 0
// to 2 use the page text colour, entry 3 a grey. The top and bottom fills are equal, which gives a
// flat face. A null button is ignored.
void StyleProtocolButton(CMyButton* button)
{
    if (button == nullptr) {
        return;
    }
    const ARGB fills[4] = {0xFFF1F4F9, 0xFFFFFFFF, 0xFFE7E7E7, 0xFFF1F4F9};
    for (int i = 0; i < 4; ++i) {
        button->fillColours[i] = fills[i];
        button->bottomColours[i] = fills[i];
        button->borderColours[i] = 0xFFD8D8D8;
        button->textColours[i] = i < 3 ? kProcSetPageText : RGB(0x97, 0x97, 0x97);
    }
    button->backColour = RGB(0xFF, 0xFF, 0xFF);
    button->SetFont(g_strUiFontFace, ScaleMean(LanguageFontSize(13, 15)), 400, 1);
}

// Sets the glyph and font but leaves splitX alone, because the split position depends on the
// caption and is set by the page itself. A null button is ignored.
void StyleInsertButton(CMyInsertBt* button)
{
    if (button == nullptr) {
        return;
    }
    button->glyph.chevron = 1;
    button->glyph.width = ScaleX(8);
    button->glyph.height = ScaleY(4);
    button->SetFont(g_strUiFontFace, ScaleMean(LanguageFontSize(13, 15)), 400, 1);
}

CProcSetDlg::CProcSetDlg(CMiddleDlg* owner)
    : CDialogEx(129), m_pOwner(owner), m_baseInfo(CPrjBaseInfoDlg::kHostSetupPage, this, this),
      m_wellEditor(this, this)
{
    SetBackgroundColor(kProcSetPageBack, FALSE);
}

CProcSetDlg::~CProcSetDlg() = default;

// The order matters: all child windows are created before m_bInitialised lets OnSize lay them out,
// and styles and fonts are set before captions are measured. The default program is loaded only
// outside the simplified level. NoteShownSetup comes last so that the protocol loaded here counts
// as the unedited state.
BOOL CProcSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CFontSet::textColour = kProcSetPageText;
    SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    InitLegend();
    m_baseInfo.Create(129, this);
    m_wellEditor.Create(129, this);
    CreateControls();
    m_bInitialised = 1;
    StyleButtons();
    InitChooser();
    InitPlate();
    StyleProtocolView();
    if (theApp.m_user.m_nLevel != kProcSetSimplifiedLevel) {
        m_segDlg.LoadDefaultProgram();
    }
    Layout();
    SetButtonTexts();
    m_wellEditor.SetEditorEnabled(FALSE);
    ShowControls();
    NoteShownSetup();
    return TRUE;
}

// Called again by RefreshLanguage, since both the labels and the font size depend on the current
// language.
void CProcSetDlg::InitLegend()
{
    FillSampleTypeLegend(m_legend, IsEnglish());
    m_legend.SetFont(g_strUiFontFace, ScaleMean(LanguageFontSize(13, 15)), 400, 1);
    m_legend.textColour = kProcSetPageText;
}

// The buttons start without WS_VISIBLE, with empty rectangles and captions; SetButtonTexts, Layout
// and ShowControls supply these later. The plate's measures and flags are set before its window is
// created.
void CProcSetDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    const DWORD hidden = WS_CHILD | WS_CLIPSIBLINGS;
    insertSegmentButton.Create(u"", hidden, none, this, kInsertSegmentId);
    editSegmentButton.Create(u"", hidden, none, this, kEditSegmentId);
    insertStepButton.Create(u"", hidden, none, this, kInsertStepId);
    editStepButton.Create(u"", hidden, none, this, kEditStepId);
    deleteButton.Create(u"", hidden, none, this, kDeleteId);
    m_chooser.Create(CMyLstCtrl::kTemplate, this);
    // WindowProc answers the plate's kSelectionChanged and kDeleteRequested messages.
    m_plate.m_bNotifyParent = TRUE;
    m_plate.m_bParentHandlesDelete = TRUE;
    m_plate.m_bShowNumber = FALSE;
    m_plate.m_nRowHeaderWidth = ScaleX(28);
    m_plate.m_nColHeaderHeight = ScaleY(28);
    m_plate.m_nCellWidth = ScaleX(50);
    m_plate.m_nCellHeight = ScaleY(38);
    m_plate.m_crOutside = kProcSetPageBack;
    m_plate.Create(CMySamPalteDlg::kTemplateId, this);
    m_segDlg.Create(CMySegDlg::kTemplateId, this);
}

// The split positions set here are only the design minimums. LayoutProtocolColumn widens them to
// fit the captions, so a layout has to follow each call, as it does in OnInitDialog and
// RefreshLanguage.
void CProcSetDlg::StyleButtons()
{
    StyleInsertButton(&insertSegmentButton);
    insertSegmentButton.splitX = ScaleX(94);
    StyleInsertButton(&insertStepButton);
    insertStepButton.splitX = ScaleX(82);
    for (CMyButton* button : {&editStepButton, &editSegmentButton, &deleteButton}) {
        StyleProtocolButton(button);
    }
}

// Runs once per page because it inserts the three columns; a language change calls only the font
// and title helpers, otherwise the columns would be inserted again. The user level decides whether
// the rows are templates or projects.
void CProcSetDlg::InitChooser()
{
    m_chooser.m_nHeaderHeight = ScaleY(24);
    m_chooser.m_nRowHeight = ScaleY(54);
    m_chooser.textColour = kProcSetPageText;
    m_chooser.m_crHeaderText = kProcSetPageText;
    m_chooser.m_bInPlaceEdit = 0;
    m_chooser.m_bNotifyClicks = 1;
    m_chooser.SetSingleSelect();
    for (int col = 0; col < 3; ++col) {
        m_chooser.InsertColumn(col, CString(), FALSE);
    }
    m_chooser.GetColumn(0)->bCheckColumn = 1;
    SetChooserFonts();
    SetChooserTitles();
    if (theApp.m_user.m_nLevel == kProcSetSimplifiedLevel) {
        FillTemplateRows();
    } else {
        FillProjectRows();
    }
}

void CProcSetDlg::SetChooserFonts()
{
    const int size = ScaleMean(LanguageFontSize(14, 15));
    m_chooser.SetTitleFont(g_strUiFontFace, size, 500, 1);
    m_chooser.SetHeaderFont(g_strUiFontFace, size, 400, 1);
    m_chooser.SetFont(g_strUiFontFace, size, 400, 1);
}

// Only the third title depends on the user level; it has to agree with the kind of rows
// InitChooser fills in.
void CProcSetDlg::SetChooserTitles()
{
    const int nameText =
        theApp.m_user.m_nLevel == kProcSetSimplifiedLevel ? kTextChooserTemplate : kTextChooserProject;
    const int titles[3] = {kTextChooserCheck, kTextChooserNumber, nameText};
    for (int col = 0; col < 3; ++col) {
        m_chooser.SetColumnTitle(Text(titles[col]), col, FALSE);
    }
    m_chooser.Invalidate();
}

void CProcSetDlg::InitPlate()
{
    m_plate.SetRowCount(8);
    m_plate.EnableSingleClickSelect();
    const int size = ScaleMean(18);
    m_plate.SetFont(g_strUiFontFace, size, 400, 1);
    m_plate.SetHeaderFont(g_strUiFontFace, size, 400, 1);
    m_plate.SetBoldFont(g_strUiFontFace, size, 600, 1);
    m_plate.SetTypeLabelFont(g_strUiFontFace, ScaleMean(14), 400, 1);
}

void CProcSetDlg::StyleProtocolView()
{
    const int size = ScaleMean(LanguageFontSize(14, 15));
    m_segDlg.m_valueFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_stepNameFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_segNameFont.SetFont(g_strUiFontFace, size, 500, 1);
    m_segDlg.m_edit.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.TakeLabelsFromLanguage();
}

// The captions must be in place before LayoutProtocolColumn, which reads them back from the
// buttons to measure their width.
void CProcSetDlg::SetButtonTexts()
{
    insertSegmentButton.SetWindowText(Text(kProcSetTextInsertSegment));
    insertStepButton.SetWindowText(Text(kProcSetTextInsertStep));
    editStepButton.SetWindowText(Text(kProcSetTextEditStep));
    editSegmentButton.SetWindowText(Text(kProcSetTextEditSegment));
    deleteButton.SetWindowText(Text(kProcSetTextDelete));
    // The column's widths follow the captions.
    LayoutProtocolColumn();
    Invalidate();
}

void CProcSetDlg::ShowControls()
{
    // The element type is spelled out because the addresses have different pointer types, from
    // which a braced list could not deduce a common one.
    for (CWnd* child : std::initializer_list<CWnd*>{&m_chooser, &m_baseInfo, &m_segDlg, &m_plate,
                                                    &m_wellEditor, &insertSegmentButton, &editSegmentButton,
                                                    &insertStepButton, &editStepButton, &deleteButton}) {
        child->ShowWindow(SW_SHOW);
    }
}

void CProcSetDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // A size message can arrive before the children are created, and moving them then would act on
    // windows that do not exist.
    if (m_bInitialised) {
        Layout();
    }
}

void CProcSetDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const int height = client.Height();
    // Starting at 12 and being 20 shorter than the client area, the chooser ends 8 design pixels
    // above the bottom edge. The well editor below gets the same gap from 327 and 335. Both
    // heights are clamped at 0 for a very small window.
    m_chooser.MoveWindow(ScaleX(16), ScaleY(12), ScaleX(320), std::max(0, height - ScaleY(20)));
    // The name column takes what the two 60 pixel columns and both borders leave: at a scale of 1,
    // 200 minus twice the border width.
    const int rest = ScaleX(320) - ScaleX(60) - ScaleX(60) - 2 * m_chooser.m_nBorderWidth;
    m_chooser.SetColumnWidth(0, ScaleX(60));
    m_chooser.SetColumnWidth(1, ScaleX(60));
    m_chooser.SetColumnWidth(2, std::max(0, rest));
    ProcSetPlace(m_baseInfo, 352, 12, 369, 298);
    ProcSetPlace(m_plate, 352, 327, 868, 505);
    m_wellEditor.MoveWindow(ScaleX(1237), ScaleY(327), ScaleX(532), std::max(0, height - ScaleY(335)));
    LayoutProtocolColumn();
    Invalidate();
}

// The protocol buttons stand where the design puts them while their captions fit; a caption
// that needs more (a narrow screen, the other language) widens its button, the column moves
// left inside the panel and the protocol view gives way.
void CProcSetDlg::LayoutProtocolColumn()
{
    const int padding = ScaleX(kButtonTextPadding);
    const int dropPart = ScaleX(kInsertButtonDropPart);
    // The split lies after the caption and its padding, but never left of the design position. At
    // a scale of 1, a caption 100 pixels wide gives 116, and the drop part then makes the button
    // 143 wide instead of 121.
    insertSegmentButton.splitX =
        std::max(ScaleX(94),
                 KitTextWidth(insertSegmentButton.font, insertSegmentButton.GetWindowTextString()) + padding);
    insertStepButton.splitX = std::max(
        ScaleX(82), KitTextWidth(insertStepButton.font, insertStepButton.GetWindowTextString()) + padding);
    struct tagColumnButton
    {
        CWnd* button;
        int y;
        int width;
    };
    // A width of 0 marks a plain button, whose width is measured in the loop below; the split
    // buttons bring theirs along, since it must include the drop part.
    tagColumnButton column[] = {
        {&insertSegmentButton, 64, std::max(ScaleX(121), insertSegmentButton.splitX + dropPart)},
        {&editSegmentButton, 104, 0},
        {&insertStepButton, 144, std::max(ScaleX(110), insertStepButton.splitX + dropPart)},
        {&editStepButton, 184, 0},
        {&deleteButton, 224, 0},
    };
    int widest = 0;
    for (tagColumnButton& entry : column) {
        if (entry.width == 0) {
            auto* plain = static_cast<CMyButton*>(entry.button);
            entry.width =
                std::max(ScaleX(110), KitTextWidth(plain->font, plain->GetWindowTextString()) + padding);
        }
        widest = std::max(widest, entry.width);
    }
    const int panelRight = ScaleX(kProtocolPanelLeft + kProtocolPanelWidth - kProtocolColumnMargin);
    // The column moves left only when the widest button no longer fits between 1630 and 1756. At a
    // scale of 1, a widest button of 121 leaves it at 1630, while one of 176 moves it to 1580.
    m_nProtocolColumnLeft = std::min(ScaleX(kProtocolColumnLeft), panelRight - widest);
    for (const tagColumnButton& entry : column) {
        entry.button->MoveWindow(m_nProtocolColumnLeft, ScaleY(entry.y), entry.width, ScaleY(28));
    }
    // The protocol view normally ends at 1590 and shrinks only when the column comes closer than
    // the margin. With the column at 1580 it ends at 1568, so it is 814 wide instead of 836.
    const int viewRight = std::min(ScaleX(754 + 836), m_nProtocolColumnLeft - ScaleX(kProtocolColumnMargin));
    m_segDlg.MoveWindow(ScaleX(754), ScaleY(28), std::max(0, viewRight - ScaleX(754)), ScaleY(274));
}

// Everything is drawn on the canvas and copied to the device context in one go at the end.
// Returning TRUE tells Windows that the background is done. The heading uses the column position
// from the last layout, which is why Layout and SetButtonTexts both invalidate the page.
BOOL CProcSetDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kProcSetPageBack);
    DrawRoundRect(&dc, static_cast<float>(ScaleX(kProtocolPanelLeft)), static_cast<float>(ScaleY(12)),
                  static_cast<float>(ScaleX(kProtocolPanelWidth)), static_cast<float>(ScaleY(298)), 8, 8, 8,
                  8, TRUE, 0xFFD8D8D8, 1, TRUE, 0xFFFFFFFF);
    // The heading stands over the button column, wherever that went.
    const int column = m_nProtocolColumnLeft;
    dc.FillSolidRect(column, ScaleY(33), ScaleX(4), ScaleY(14), kProcSetAccent);
    const CRect heading(column + ScaleX(15), ScaleY(28),
                        ScaleX(kProtocolPanelLeft + kProtocolPanelWidth - kProtocolColumnMargin), ScaleY(52));
    DrawKitText(dc, Text(kTextHeading), heading, font, CFontSet::textColour, kTextLeftLine);
    // The legend strip starts at 832, exactly where the plate ends (327 + 505), and has the
    // plate's left and right edges.
    DrawLegend(CRect(ScaleX(352), ScaleY(832), ScaleX(1220), ScaleY(859)), &dc, &m_legend);
    canvas.CopyTo(pDC);
    return TRUE;
}

// Does nothing before initialisation. StyleButtons must precede SetButtonTexts: it sets the fonts
// used for measuring and resets the split positions, which the layout inside SetButtonTexts then
// widens again. The closing Invalidate repaints the heading and legend, which belong to the page
// and not to a child.
int CProcSetDlg::RefreshLanguage()
{
    if (!m_bInitialised) {
        return 0;
    }
    SetFaceName(g_strUiFontFace);
    StyleButtons();
    SetButtonTexts();
    SetChooserFonts();
    SetChooserTitles();
    InitPlate();
    StyleProtocolView();
    m_segDlg.CorrectNamesLanguage();
    m_segDlg.Invalidate();
    InitLegend();
    m_wellEditor.RefreshLanguage();
    m_baseInfo.RefreshLanguage();
    Invalidate();
    return 0;
}

// Returns 1 when the mode is already set and 0 otherwise. A value outside 0 to 3 is stored but
// leaves the controls as they are.
int CProcSetDlg::SetEditMode(int newMode)
{
    if (mode == newMode) {
        return 1;
    }
    mode = newMode;
    if (newMode < kModeNormal || newMode > kModeEnded) {
        return 0;
    }
    const bool simplified = theApp.m_user.m_nLevel == kProcSetSimplifiedLevel;
    // The chooser and the protocol are decided separately. Mode 0 opens both, mode 1 keeps the
    // chooser open but closes the protocol, and mode 2 closes both. Mode 3 opens both, except at
    // the simplified level, where both are closed.
    const bool locked = newMode == kModeRunning || (newMode == kModeEnded && simplified);
    const bool protocolOpen = newMode == kModeNormal || (newMode == kModeEnded && !simplified);
    // The chooser should be editable exactly when it is not locked, so equality here means its
    // state is out of date; it is changed and repainted only then.
    if ((m_chooser.m_bEditable != FALSE) == locked) {
        m_chooser.m_bEditable = locked ? 0 : 1;
        m_chooser.Invalidate();
    }
    m_segDlg.m_bEditable = protocolOpen ? 1 : 0;
    insertSegmentButton.EnableWindow(protocolOpen ? TRUE : FALSE);
    insertStepButton.EnableWindow(protocolOpen ? TRUE : FALSE);
    for (CMyButton* button : {&editStepButton, &editSegmentButton, &deleteButton}) {
        button->EnableButton(protocolOpen ? TRUE : FALSE);
    }
    m_baseInfo.SetEditMode(newMode);
    m_wellEditor.SetEditMode(newMode);
    return 0;
}

// ---- protocol -------------------------------------------------------------------------------

void CProcSetDlg::SetProtocol(const CLinkList<CSegItemInfo>& protocol)
{
    m_segDlg.SetSegments(&protocol, TRUE);
}

// Hands over an empty list only if segments are shown, so an already empty view is not set again.
void CProcSetDlg::EmptyProtocolView()
{
    if (m_segDlg.Segments().GetCount() > 0) {
        const CLinkList<CSegItemInfo> none;
        m_segDlg.SetSegments(&none, TRUE);
    }
}

// The shared protocol commands are tried first, then the add-cycle command, which needs the owner
// window. Without one that command does nothing but still counts as handled. Everything else goes
// to the base class.
BOOL CProcSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The values are matched by position, so the order of the buttons and ids has to follow
    // tagProtocolCommands; note that the step id comes before the segment id in the edit pair.
    const tagProtocolCommands protocol{insertSegmentButton, insertStepButton, kInsertSegmentId,
                                       kInsertStepId,       kEditStepId,      kEditSegmentId,
                                       kDeleteId,           kSegmentBeforeId, kStepBeforeId};
    if (RunProtocolCommand(this, m_segDlg, protocol, LOWORD(wParam))) {
        return TRUE;
    }
    if (LOWORD(wParam) == kAddCycleId) {
        if (HasOwnerWindow()) {
            m_pOwner->AddCyclesToSelectedSegment();
        }
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// Turns the children's notifications into page actions. A chooser click reports just 0 or 1, so
// the detailed result code of OnChooserItemChosen does not reach the sender.
LRESULT CProcSetDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMySamPalteDlg::kSelectionChanged:
        return OnPlateSelChanged();
    case CMyLstCtrl::kRowClicked:
        return OnChooserItemChosen() != 0 ? 1 : 0;
    // The page does not clear wells itself; the owner window does it, and the request is dropped
    // when there is none.
    case CMySamPalteDlg::kDeleteRequested:
        if (HasOwnerWindow()) {
            m_pOwner->ClearSelectedWells();
        }
        return 0;
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}
