/*
 * Runs the project editing page: base information, channel, amplification, melting curve and
 * crosstalk tables, and a protocol view with its buttons. OnInitDialog creates, styles, places and
 * titles these children before showing them; LoadFromItem then spreads a CReagentItem over them
 * and SaveToItem gathers it back. Button clicks arrive in OnCommand, table messages in WindowProc,
 * and base information edits in OnBaseInfoChanged, which hands them to the parent page.
 * PaintPanels draws the frames and captions behind the children from the same row constants that
 * Layout uses, so the two have to change together.
 */
#include "setup/CPrjManageBaseInfoDlg.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/language/LanguageText.h"
#include "setup/CPrjManageDlg.h"
#include "setup/CProcSetDlg.h"
#include "setup/ProtocolPanel.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr COLORREF kPageBack = RGB(230, 244, 245);
constexpr COLORREF kAccent = RGB(6, 145, 157);
constexpr COLORREF kRightCaption = RGB(0, 87, 95);
constexpr COLORREF kLeftCaption = RGB(57, 69, 101);
constexpr int kTextInsertSegment = 36;
constexpr int kTextInsertStep = 41;
constexpr int kTextEditStep = 44;
constexpr int kTextEditSegment = 40;
constexpr int kPrjManageBaseInfoTextDelete = 45;
constexpr int kTextAddTarget = 522;
constexpr int kTextDeleteTarget = 523;
// The crosstalk table's first column holds dye names, before and after a language switch.
constexpr int kTextDyeHeading = 112;
// The protocol copied back on Save holds at most this many segments.
constexpr int kMaxSavedSegments = 100;

// One caption drawn by PaintPanels: a language text number and a rectangle in design pixels,
// scaled when it is drawn.
struct tagPanelCaption
{
    int textId;
    int left, top, right, bottom;
};
// Three rows of panels, the same on both sides. The top row is high enough for the
// amplification table's six channel rows under titles of two lines, with its horizontal bar;
// the bottom row takes what the page has left.
constexpr int kMiddleRowTop = 329;
constexpr int kBottomRowTop = 589;
constexpr int kRowGap = 16;
// 329 - 16 = 313: the row starts at 0 and ends one gap above the middle row.
constexpr int kTopRowHeight = kMiddleRowTop - kRowGap;
// 589 - 16 - 329 = 244, the same as the least height of the bottom row.
constexpr int kMiddleRowHeight = kBottomRowTop - kRowGap - kMiddleRowTop;
constexpr int kBottomRowHeight = 244; // at least
// The amplification caption runs up to the Add target button.
constexpr tagPanelCaption kRightCaptions[3] = {{125, 872, 9, 1296, 36},
                                               {121, 872, kMiddleRowTop + 8, 1072, kMiddleRowTop + 35},
                                               {126, 872, kBottomRowTop + 8, 1072, kBottomRowTop + 35}};
constexpr tagPanelCaption kLeftCaptions[2] = {{448, 16, kMiddleRowTop + 17, 186, kMiddleRowTop + 31},
                                              {35, 710, kBottomRowTop + 7, 800, kBottomRowTop + 31}};
// Top edge of the upright bar of each plus mark; PaintPanels works out the crossbar from it.
constexpr int kPlusMarkTops[3] = {17, kMiddleRowTop + 16, kBottomRowTop + 16};

// Takes design pixels only. The bottom row children do not all go through here, because the height
// they get from BottomRowHeight is already in screen pixels.
void Place(CWnd& child, int x, int y, int width, int height)
{
    child.MoveWindow(DesignRect(x, y, width, height));
}

} // namespace

// The page is both parent and listener of the base information panel, which is how name and type
// edits reach OnBaseInfoChanged.
CPrjManageBaseInfoDlg::CPrjManageBaseInfoDlg()
    : CDialogEx(kTemplate), m_baseInfo(CPrjBaseInfoDlg::kHostProjectEditor, this, this)
{
    SetBackgroundColor(kPageBack, FALSE);
}

BOOL CPrjManageBaseInfoDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CreateControls();
    // Set once the children exist; OnSize and RefreshLanguage do nothing before that.
    m_bCreated = 1;
    SetFont(g_strUiFontFace, ScaleMean(18), 700, 1);
    CFontSet::textColour = kRightCaption;
    m_leftPanelFont.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    m_leftPanelFont.textColour = kLeftCaption;
    StyleButtons();
    SetupAmplifyTable();
    SetupMeltTable();
    StyleTable(m_crosstalkList, 37);
    StyleTable(m_channelList, 37);
    StyleProtocolView();
    Layout();
    SetTexts();
    // The children are shown only after Layout and SetTexts have run, so none appears unplaced or
    // without its title.
    for (CWnd* child : std::initializer_list<CWnd*>{
             &m_baseInfo, &m_channelList, &m_amplifyList, &m_addTargetButton, &m_deleteTargetButton,
             &m_meltList, &m_crosstalkList, &m_segDlg, &m_insertSegmentButton, &m_insertStepButton,
             &m_editStepButton, &m_editSegmentButton, &m_deleteButton}) {
        child->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CPrjManageBaseInfoDlg::CreateControls()
{
    m_baseInfo.Create(kTemplate, this);
    const CRect none(0, 0, 0, 0);
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    m_addTargetButton.Create(u"", style, none, this, kAddTargetId);
    m_deleteTargetButton.Create(u"", style, none, this, kDeleteTargetId);
    m_deleteTargetButton.EnableButton(FALSE);
    m_insertSegmentButton.Create(u"", style, none, this, kInsertSegmentId);
    m_insertStepButton.Create(u"", style, none, this, kInsertStepId);
    m_editStepButton.Create(u"", style, none, this, kEditStepId);
    m_editSegmentButton.Create(u"", style, none, this, kEditSegmentId);
    m_deleteButton.Create(u"", style, none, this, kDeleteId);
    for (CMyLstCtrl* table : {&m_channelList, &m_amplifyList, &m_meltList, &m_crosstalkList}) {
        table->Create(CMyLstCtrl::kTemplate, this);
    }
    m_segDlg.Create(CMySegDlg::kTemplateId, this);
}

void CPrjManageBaseInfoDlg::StyleButtons()
{
    StyleInsertButton(&m_insertSegmentButton);
    // The split is set after the shared styling, so each insert button keeps its own value.
    // RefreshLanguage runs this method again before it sets the new texts.
    m_insertSegmentButton.splitX = ScaleX(94);
    StyleInsertButton(&m_insertStepButton);
    m_insertStepButton.splitX = ScaleX(82);
    for (CMyButton* button : {&m_editStepButton, &m_editSegmentButton, &m_deleteButton, &m_addTargetButton,
                              &m_deleteTargetButton}) {
        StyleProtocolButton(button);
    }
}

void CPrjManageBaseInfoDlg::StyleProtocolView()
{
    const int size = ScaleMean(14);
    m_segDlg.m_valueFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_stepNameFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_segNameFont.SetFont(g_strUiFontFace, size, 700, 1);
    m_segDlg.m_edit.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_crBack = kPageBack;
    m_segDlg.m_hScroll.height = ScaleY(34);
    m_segDlg.TakeLabelsFromLanguage();
}

// The result is in screen pixels. At a scale of one, a client height of 900 gives 900 - 589 - 1 =
// 310, while 800 would give 210 and is raised to 244. Layout and PaintPanels both ask here, so the
// frame and its contents keep the same height.
int CPrjManageBaseInfoDlg::BottomRowHeight() const
{
    CRect client;
    GetClientRect(&client);
    return std::max(ScaleY(kBottomRowHeight), client.Height() - ScaleY(kBottomRowTop) - 1);
}

void CPrjManageBaseInfoDlg::Layout()
{
    const int bottomRow = BottomRowHeight();
    Place(m_baseInfo, 0, 0, 820, kTopRowHeight);
    Place(m_channelList, 16, kMiddleRowTop + 56, 788, kMiddleRowHeight - 72);
    // bottomRow is already scaled, so this window and the crosstalk table are moved directly;
    // Place would scale the height a second time.
    m_segDlg.MoveWindow(0, ScaleY(kBottomRowTop), ScaleX(680), bottomRow - ScaleY(2));
    // Tops relative to the bottom row, 40 apart, paired by index with the buttons below. Only the
    // first button, insert segment, is 121 wide instead of 110.
    const int buttonTops[5] = {52, 92, 132, 172, 212};
    CWnd* protocolButtons[5] = {&m_insertSegmentButton, &m_editSegmentButton, &m_insertStepButton,
                                &m_deleteButton, &m_editStepButton};
    for (int i = 0; i < 5; ++i) {
        Place(*protocolButtons[i], 690, kBottomRowTop + buttonTops[i], i == 0 ? 121 : 110, 28);
    }
    // A table's height is its row less the offset at the top and a margin at the foot. Here 47 +
    // 12 = 59, so the table ends at 47 + 254 = 301, twelve above the panel's lower edge at 313.
    Place(m_amplifyList, 852, 47, 684, kTopRowHeight - 59);
    Place(m_addTargetButton, 1306, 9, 110, 28);
    Place(m_deleteTargetButton, 1426, 9, 110, 28);
    Place(m_meltList, 852, kMiddleRowTop + 46, 684, kMiddleRowHeight - 58);
    m_crosstalkList.MoveWindow(ScaleX(852), ScaleY(kBottomRowTop + 46), ScaleX(684), bottomRow - ScaleY(58));
    FitTableRows();
}

void CPrjManageBaseInfoDlg::SetButtonTexts()
{
    m_insertSegmentButton.SetWindowText(Text(kTextInsertSegment));
    m_insertStepButton.SetWindowText(Text(kTextInsertStep));
    m_editStepButton.SetWindowText(Text(kTextEditStep));
    m_editSegmentButton.SetWindowText(Text(kTextEditSegment));
    m_deleteButton.SetWindowText(Text(kPrjManageBaseInfoTextDelete));
    m_addTargetButton.SetWindowText(Text(kTextAddTarget));
    m_deleteTargetButton.SetWindowText(Text(kTextDeleteTarget));
}

void CPrjManageBaseInfoDlg::SetTexts()
{
    SetButtonTexts();
    SetAmplifyTitles();
    SetMeltTitles();
    SetChannelTitles();
}

// Does more than SetTexts: fonts are set again as well, since the font face can change with the
// language. Before the children exist it returns at once, and OnInitDialog later takes the
// language then in force.
int CPrjManageBaseInfoDlg::RefreshLanguage()
{
    if (!m_bCreated) {
        return 0;
    }
    SetFaceName(g_strUiFontFace);
    m_leftPanelFont.SetFaceName(g_strUiFontFace);
    StyleButtons();
    SetButtonTexts();
    m_segDlg.m_valueFont.SetFaceName(g_strUiFontFace);
    m_segDlg.m_stepNameFont.SetFaceName(g_strUiFontFace);
    m_segDlg.m_segNameFont.SetFont(g_strUiFontFace, ScaleMean(14), 700, 1);
    m_segDlg.m_edit.SetFont(g_strUiFontFace, ScaleMean(14), 400, 1);
    m_segDlg.TakeLabelsFromLanguage();
    m_segDlg.CorrectNamesLanguage();
    m_segDlg.Invalidate();
    for (CMyLstCtrl* table : {&m_channelList, &m_amplifyList, &m_meltList, &m_crosstalkList}) {
        table->SetHeaderFont(g_strUiFontFace, ScaleMean(14), 400, 1);
        table->SetFaceName(g_strUiFontFace);
    }
    SetAmplifyTitles();
    SetMeltTitles();
    SetChannelTitles();
    // A crosstalk table without rows keeps its heading as it is.
    if (m_crosstalkList.GetRowCount() > 0) {
        m_crosstalkList.SetColumnTitle(Text(kTextDyeHeading), 0, TRUE);
    }
    m_baseInfo.RefreshLanguage();
    Invalidate();
    return 0;
}

// A null project leaves the page showing what it had and also returns 0, so the result does not
// tell the two cases apart.
int CPrjManageBaseInfoDlg::LoadFromItem(CReagentItem* project)
{
    if (project == nullptr) {
        return 0;
    }
    m_baseInfo.LoadFromItem(project);
    ShowChannels(project);
    ShowAmplifyRows(project->m_pAnalysisPara);
    ShowMeltRows(project->m_pAnalysisPara);
    // The numbers are filled in only if SetupCrosstalk reports kDone for this dimension and these
    // dye names. Any other answer skips the crosstalk values alone; the protocol is still loaded.
    if (SetupCrosstalk(project->m_nCrossTalkDim, project->GetLnkDyeName()) == kDone) {
        ShowCrosstalk(project->m_pCrossTalk, project->m_nCrossTalkDim);
    }
    m_segDlg.SetSegments(&project->m_lnkSegment, TRUE);
    return 0;
}

// Writes each part of the page into the project. The analysis parameters and the crosstalk matrix
// go through the project's own pointers, while the protocol is collected in a separate list and
// handed over whole.
int CPrjManageBaseInfoDlg::SaveToItem(CReagentItem* project)
{
    if (project == nullptr) {
        return 0;
    }
    m_baseInfo.SaveToItem(project);
    SaveAmplifyRows(project->m_pAnalysisPara);
    SaveMeltRows(project->m_pAnalysisPara);
    SaveCrosstalk(project->m_pCrossTalk, project->m_nCrossTalkDim);
    CLinkList<CSegItemInfo> protocol;
    // The count is tested before each addition, so the hundredth segment is still taken and the
    // loop then stops: of 103 segments, the last three are not saved.
    for (auto* node = m_segDlg.Segments().head; node != nullptr && protocol.GetCount() < kMaxSavedSegments;
         node = node->next) {
        protocol.AddTail(node->value);
    }
    project->SetSegment(protocol);
    SaveChannels(project);
    return 0;
}

// Covers the base information fields and the four tables; for the protocol view and the buttons
// nothing changes here beyond m_bEditable. The melting table's m_bMouseInput is also written by
// OnMeltInput, so whichever ran last decides.
void CPrjManageBaseInfoDlg::SetEditable(BOOL editable)
{
    m_baseInfo.SetFieldsEnabled(editable, TRUE);
    for (CMyLstCtrl* table : {&m_channelList, &m_amplifyList, &m_meltList, &m_crosstalkList}) {
        table->m_bMouseInput = editable ? 1 : 0;
        table->Invalidate();
    }
    m_bEditable = editable ? 1 : 0;
}

void CPrjManageBaseInfoDlg::OnBaseInfoChanged(int fieldId, CString text, int, double)
{
    if (fieldId != CPrjBaseInfoDlg::kTypeTag && fieldId != CPrjBaseInfoDlg::kNameTag) {
        return;
    }
    // The cast gives null for a missing parent or one of another class, and the edit is then
    // dropped without a message.
    if (auto* page = dynamic_cast<CPrjManageDlg*>(GetParent());
        page != nullptr && page->GetSafeHwnd() != nullptr) {
        page->ApplyBaseInfoChange(fieldId, text);
    }
}

BOOL CPrjManageBaseInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only the control number in the low word is looked at; the notification code in the high word
    // plays no part in the choice.
    const UINT id = LOWORD(wParam);
    if (id == kAddTargetId) {
        AddTarget();
        return TRUE;
    }
    if (id == kDeleteTargetId) {
        DeleteTargets();
        return TRUE;
    }
    // Bundles the buttons and command numbers so that RunProtocolCommand can handle them for this
    // page. Its answer says whether the number was one of its own; the rest goes to the base
    // class.
    const tagProtocolCommands protocol{
        m_insertSegmentButton, m_insertStepButton, kInsertSegmentId, kInsertStepId, kEditStepId,
        kEditSegmentId,        kDeleteId,          kSegmentBeforeId, kStepBeforeId};
    if (RunProtocolCommand(this, m_segDlg, protocol, id)) {
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// Passes the switch on to the parent each time, even when the table already has that state, but
// repaints the table only on a real change. The message is posted, so the parent reacts after this
// returns.
LRESULT CPrjManageBaseInfoDlg::OnMeltInput(WPARAM wParam)
{
    if (GetParent() != nullptr && GetParent()->GetSafeHwnd() != nullptr) {
        GetParent()->PostMessage(WM_MELT_INPUT, wParam, 0);
    }
    if (static_cast<BOOL>(wParam) != m_meltList.m_bMouseInput) {
        m_meltList.m_bMouseInput = static_cast<BOOL>(wParam);
        m_meltList.Invalidate();
    }
    return static_cast<LRESULT>(wParam);
}

LRESULT CPrjManageBaseInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMyLstCtrl::kRowClicked:
        return OnAmplifyRowClicked();
    case CMyLstCtrl::kCellChanged:
        return OnChannelCellChanged(static_cast<int>(wParam), static_cast<int>(lParam));
    case WM_MELT_INPUT:
        return OnMeltInput(wParam);
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

void CPrjManageBaseInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // A size message can arrive while the dialog is still being created, when there is nothing to
    // place.
    if (m_bCreated) {
        Layout();
    }
}

void CPrjManageBaseInfoDlg::PaintPanels(CDC& dc)
{
    const int bottomRow = BottomRowHeight();
    // x, width in design pixels; top and height in pixels.
    const int panels[5][4] = {{836, 716, 0, ScaleY(kTopRowHeight)},
                              {836, 716, ScaleY(kMiddleRowTop), ScaleY(kMiddleRowHeight)},
                              {836, 716, ScaleY(kBottomRowTop), bottomRow},
                              {0, 820, ScaleY(kMiddleRowTop), ScaleY(kMiddleRowHeight)},
                              {0, 820, ScaleY(kBottomRowTop), bottomRow}};
    for (const auto& panel : panels) {
        DrawRoundRect(&dc, static_cast<float>(ScaleX(panel[0])), static_cast<float>(panel[2]),
                      static_cast<float>(ScaleX(panel[1])), static_cast<float>(panel[3]), 8, 8, 8, 8, TRUE,
                      0xFFD8D8D8, 1, TRUE, 0xFFFFFFFF);
    }
    // The marks must follow the panels, whose filling would cover them. For the top 17, the
    // upright bar runs from 17 to 29 and the crossbar from 21 to 25, so they cross in the middle;
    // across, 856 to 860 sits midway in 852 to 864.
    for (int top : kPlusMarkTops) {
        dc.FillSolidRect(ScaleX(852), ScaleY(top + 4), ScaleX(12), ScaleY(4), kAccent);
        dc.FillSolidRect(ScaleX(856), ScaleY(top), ScaleX(4), ScaleY(12), kAccent);
    }
    dc.FillSolidRect(ScaleX(690), ScaleY(kBottomRowTop + 12), ScaleX(4), ScaleY(14), kAccent);
    // The right side uses the page's own font and colour, the left side those of m_leftPanelFont;
    // a new caption belongs in the array of its side to get the matching look.
    for (const tagPanelCaption& caption : kRightCaptions) {
        const CRect rect(ScaleX(caption.left), ScaleY(caption.top), ScaleX(caption.right),
                         ScaleY(caption.bottom));
        DrawKitText(dc, Text(caption.textId), rect, font, CFontSet::textColour, kTextLeftLine);
    }
    for (const tagPanelCaption& caption : kLeftCaptions) {
        const CRect rect(ScaleX(caption.left), ScaleY(caption.top), ScaleX(caption.right),
                         ScaleY(caption.bottom));
        DrawKitText(dc, Text(caption.textId), rect, m_leftPanelFont.font, m_leftPanelFont.textColour,
                    kTextLeftLine);
    }
}

// The page colour goes down first, then the panels, all on a canvas that is copied to the window
// once, so no half-painted state shows. TRUE tells Windows not to erase the background again.
BOOL CPrjManageBaseInfoDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kPageBack);
    PaintPanels(dc);
    canvas.CopyTo(pDC);
    return TRUE;
}
