/*
 * Lets the user type the x and y limits of a chart in a modal box and hands them back checked.
 * OnCreate scales the panel sizes, then OnInitDialog creates and styles the controls, fills the
 * edits from currentAxis and lays them out. OnEraseBkgnd paints the card and its captions, while
 * the edits and buttons are child windows placed by the same PanelRect. OnCommand leads the
 * buttons to ShowDefaultAxis, Save or EndDialog. Save writes newAxis, changed, logChanged and
 * logResult just before it closes with IDOK, so a cancelled dialog leaves them as they were.
 */
#include "analysis/CAxisZoomDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "controls/NumberEntry.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/WindowDefs.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kAxisZoomFontSize = 16;
// A COLORREF holds blue, green and red from the high byte down, so 0x654539 is red 57, green 69,
// blue 101, the same colour as the caption colour below.
constexpr COLORREF kAxisZoomTextColour = 0x654539;
constexpr COLORREF kAxisZoomCaptionColour = RGB(57, 69, 101);
constexpr int kTextMinimum = 101;
constexpr int kTextMaximum = 102;
constexpr int kTextXAxis = 103;
constexpr int kTextYAxis = 104;
constexpr int kTextXMinimum = 1585;
constexpr int kTextXMaximum = 1586;
constexpr int kTextYMinimum = 1587;
constexpr int kTextYMaximum = 1588;
constexpr int kAxisZoomTextSave = 148;
constexpr int kAxisZoomTextCancel = 150;
constexpr int kTextBadRange = 162;
constexpr int kTextYMaxTooLarge = 259;
constexpr int kAxisZoomTextTitle = 293;
constexpr int kTextDefault = 295;
constexpr int kTextLogScale = 1442;
// Design geometry relative to the panel's corner.
constexpr int kAxisZoomEditWidth = 200;
constexpr int kAxisZoomEditHeight = 40;
constexpr int kMinColumnX = 84;
// The first edit ends at 84 + 200 = 284, which leaves 74 units before this column for the second
// axis label and its gap.
constexpr int kMaxColumnX = 358;
constexpr int kXRowY = 191;
constexpr int kYRowY = 247;
constexpr int kAxisZoomButtonWidth = 90;
constexpr int kAxisZoomButtonHeight = 40;
constexpr int kButtonRowY = 392;
constexpr int kDefaultX = 32;
constexpr int kSaveX = 356;
constexpr int kCancelX = 470;
constexpr int kCheckX = 32;
constexpr int kCheckY = 320;
constexpr int kCheckWidth = 240;
constexpr int kCheckBoxImageWidth = 20;
constexpr int kCheckBoxTextGap = 8;
constexpr int kCaptionTop = 140;
constexpr int kCaptionBottom = 167;
constexpr int kSeparatorY = 372;
constexpr int kRowLabelGap = 8;
// Field outlines of the program's pages: grey, teal on hover and focus.
constexpr ARGB kAxisZoomEditBorders[4] = {0xFFD8D8D8, 0xFF7CC4CA, 0xFF06919D, 0xFFD1D1D1};
constexpr ARGB kAxisZoomEditBacks[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF6F6F6};

} // namespace

CAxisZoomDlg::CAxisZoomDlg(int logOptionFlag, BOOL logStateFlag)
    : CDialogEx(kTemplate), logState(logStateFlag), logOption(logOptionFlag)
{
}

// The three sizes hold design units until here and pixels afterwards, so a caller that wants other
// sizes has to set them before DoModal. PanelRect and the painting use them without scaling again.
int CAxisZoomDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    panelWidth = ScaleX(panelWidth);
    panelHeight = ScaleY(panelHeight);
    titleHeight = ScaleY(titleHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CAxisZoomDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    CreateControls();
    StyleControls();
    // The edits are still hidden at this point, so their texts are set without a redraw.
    ShowAxis(currentAxis, FALSE);
    Layout();
    saveButton.SetWindowText(Text(kAxisZoomTextSave));
    cancelButton.SetWindowText(Text(kAxisZoomTextCancel));
    defaultButton.SetWindowText(Text(kTextDefault));
    if (showDefaultButton) {
        defaultButton.ShowWindow(SW_SHOW);
    }
    for (CWnd* control : std::initializer_list<CWnd*>{&saveButton, &cancelButton, &xMinEdit, &xMaxEdit,
                                                      &yMinEdit, &yMaxEdit}) {
        control->ShowWindow(SW_SHOW);
    }
    // The box is created and styled even when it stays hidden, so Save and ShowDefaultAxis can
    // read its checked flag in either case.
    if (logOption != 0) {
        logCheck.ShowWindow(SW_SHOW);
    }
    xMinEdit.SetFocus();
    // FALSE tells the dialog manager to leave the focus where SetFocus put it; TRUE would move it
    // to the first tab stop.
    return FALSE;
}

void CAxisZoomDlg::CreateControls()
{
    const CRect none(0, 0, 0, 0);
    // These captions are replaced in OnInitDialog by the language texts. The controls start hidden
    // and with an empty rectangle; Layout gives them their places.
    defaultButton.Create(u"默认", WS_CHILD | WS_CLIPSIBLINGS, none, this, kDefaultId);
    saveButton.Create(u"保存", WS_CHILD | WS_CLIPSIBLINGS, none, this, kSaveId);
    cancelButton.Create(u"取消", WS_CHILD | WS_CLIPSIBLINGS, none, this, kCancelId);
    const UINT editIds[] = {kXMinId, kXMaxId, kYMinId, kYMaxId};
    CMyNewEdit* edits[] = {&xMinEdit, &xMaxEdit, &yMinEdit, &yMaxEdit};
    for (int i = 0; i < 4; ++i) {
        edits[i]->Create(nullptr, nullptr, WS_CHILD | WS_TABSTOP, none, this, editIds[i]);
    }
    // The Log box shows only for the views that have a log variant (a caller's log option).
    logCheck.Create(Text(kTextLogScale), WS_CHILD | WS_CLIPSIBLINGS, none, this, kLogId);
}

void CAxisZoomDlg::StyleControls()
{
    SetFont(g_strUiFontFace, ScaleMean(kAxisZoomFontSize), FW_NORMAL, 1);
    CFontSet::textColour = kAxisZoomTextColour;
    // The box's own width, as the parameter dialogs' boxes: the caption stands beside it.
    logCheck.SetImage(u".\\BkPic\\CheckBox.png", 4, ScaleX(kCheckBoxImageWidth), FALSE);
    logCheck.textGap = ScaleX(kCheckBoxTextGap);
    logCheck.textColour = kAxisZoomCaptionColour;
    logCheck.checkedTextColour = kAxisZoomCaptionColour;
    logCheck.checked = logState != 0 ? 1 : 0;
    logCheck.SetFont(g_strUiFontFace, ScaleMean(kAxisZoomFontSize), FW_NORMAL, 1);
    for (CMyNewEdit* edit : {&xMinEdit, &xMaxEdit, &yMinEdit, &yMaxEdit}) {
        edit->SetFont(g_strUiFontFace, ScaleMean(kAxisZoomFontSize), FW_NORMAL, 1);
        std::copy(std::begin(kAxisZoomEditBorders), std::end(kAxisZoomEditBorders), edit->borderColours);
        std::copy(std::begin(kAxisZoomEditBacks), std::end(kAxisZoomEditBacks), edit->backColours);
    }
    StyleOkCancelButtons(saveButton, cancelButton, kAxisZoomFontSize);
    // The helper styles a pair, so Save is passed a second time to give Default the look that
    // Cancel has.
    StyleOkCancelButtons(saveButton, defaultButton, kAxisZoomFontSize);
}

// With a client width of 1920 and a panel of 600 the left edge is 660 - 300 = 360. With a width of
// 1000 it would be 200 - 300 = -100 and is held at the client's left edge. Layout and painting
// both ask here, so the controls and the card under them stay together.
CRect CAxisZoomDlg::PanelRect() const
{
    CRect client;
    GetClientRect(&client);
    // Half a panel left of the centre, as the dialog has always stood; never off the left edge.
    const int left = std::max(client.left, client.left + (client.Width() - panelWidth) / 2 - panelWidth / 2);
    const int top = client.top + (client.Height() - panelHeight) / 2;
    return CRect(left, top, left + panelWidth, top + panelHeight);
}

void CAxisZoomDlg::Layout()
{
    const CRect panel = PanelRect();
    PlaceOnCard(xMinEdit, panel, kMinColumnX, kXRowY, kAxisZoomEditWidth, kAxisZoomEditHeight);
    PlaceOnCard(xMaxEdit, panel, kMaxColumnX, kXRowY, kAxisZoomEditWidth, kAxisZoomEditHeight);
    PlaceOnCard(yMinEdit, panel, kMinColumnX, kYRowY, kAxisZoomEditWidth, kAxisZoomEditHeight);
    PlaceOnCard(yMaxEdit, panel, kMaxColumnX, kYRowY, kAxisZoomEditWidth, kAxisZoomEditHeight);
    PlaceOnCard(defaultButton, panel, kDefaultX, kButtonRowY, kAxisZoomButtonWidth, kAxisZoomButtonHeight);
    PlaceOnCard(saveButton, panel, kSaveX, kButtonRowY, kAxisZoomButtonWidth, kAxisZoomButtonHeight);
    PlaceOnCard(cancelButton, panel, kCancelX, kButtonRowY, kAxisZoomButtonWidth, kAxisZoomButtonHeight);
    PlaceOnCard(logCheck, panel, kCheckX, kCheckY, kCheckWidth, kAxisZoomButtonHeight);
    // A hidden Default button is kept out of the list, so that its place is treated as background
    // like the rest of the card. The Log box is in neither list.
    if (showDefaultButton) {
        SplitAroundChildren(
            *this, *this,
            {&xMinEdit, &xMaxEdit, &yMinEdit, &yMaxEdit, &defaultButton, &saveButton, &cancelButton});
    } else {
        SplitAroundChildren(*this, *this,
                            {&xMinEdit, &xMaxEdit, &yMinEdit, &yMaxEdit, &saveButton, &cancelButton});
    }
}

// Save reads these texts back and not the axis they came from, so digits beyond the second decimal
// do not survive an IDOK.
void CAxisZoomDlg::ShowAxis(const CAxisInfo& axis, BOOL redraw)
{
    xMinEdit.SetText(TwoDecimals(axis.m_dXMin), redraw);
    xMaxEdit.SetText(TwoDecimals(axis.m_dXMax), redraw);
    yMinEdit.SetText(TwoDecimals(axis.m_dYMin), redraw);
    yMaxEdit.SetText(TwoDecimals(axis.m_dYMax), redraw);
}

void CAxisZoomDlg::DrawCaptions(CDC& dc, const CRect& panel)
{
    // Takes two corners in design units, not a corner and a size. Each edge is scaled on its own
    // from the panel's corner, so rectangles that share a design edge also share the pixel.
    auto at = [&panel](int x, int y, int x2, int y2) {
        return CRect(panel.left + ScaleX(x), panel.top + ScaleY(y), panel.left + ScaleX(x2),
                     panel.top + ScaleY(y2));
    };
    DrawKitText(dc, Text(kTextMinimum),
                at(kMinColumnX, kCaptionTop, kMinColumnX + kAxisZoomEditWidth, kCaptionBottom), font,
                kAxisZoomCaptionColour, kTextCentredLine);
    DrawKitText(dc, Text(kTextMaximum),
                at(kMaxColumnX, kCaptionTop, kMaxColumnX + kAxisZoomEditWidth, kCaptionBottom), font,
                kAxisZoomCaptionColour, kTextCentredLine);
    const int rowLabelRight = kMinColumnX - kRowLabelGap;
    DrawKitText(dc, Text(kTextXAxis), at(0, kXRowY, rowLabelRight, kXRowY + kAxisZoomEditHeight), font,
                kAxisZoomCaptionColour, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    DrawKitText(dc, Text(kTextYAxis), at(0, kYRowY, rowLabelRight, kYRowY + kAxisZoomEditHeight), font,
                kAxisZoomCaptionColour, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The second label of a row stands between the two edits, from 284 to 358 - 8 = 350, and is
    // right-aligned towards the maximum edit.
    const int secondLabelLeft = kMinColumnX + kAxisZoomEditWidth;
    const int secondLabelRight = kMaxColumnX - kRowLabelGap;
    DrawKitText(dc, Text(kTextXAxis),
                at(secondLabelLeft, kXRowY, secondLabelRight, kXRowY + kAxisZoomEditHeight), font,
                kAxisZoomCaptionColour, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    DrawKitText(dc, Text(kTextYAxis),
                at(secondLabelLeft, kYRowY, secondLabelRight, kYRowY + kAxisZoomEditHeight), font,
                kAxisZoomCaptionColour, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

BOOL CAxisZoomDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    tagPopupCard look;
    look.card = PanelRect();
    look.titleHeight = titleHeight;
    look.cornerRadius = static_cast<float>(cornerRadius);
    look.title = Text(kAxisZoomTextTitle);
    look.titleFont = &font;
    look.titleColour = 0xFFFFFF;
    look.separatorY = ScaleY(kSeparatorY);
    // The captions are drawn through a callback so that they land on the same DC as the card,
    // using the card rectangle already computed for it.
    PaintPopupCard(pDC, client, m_backdrop, look, paintRects,
                   [this, &look](CDC& dc) { DrawCaptions(dc, look.card); });
    return TRUE;
}

// Goes by the box as it is checked now, not by logState. The values only reach the edits: nothing
// is taken over until Save has read and checked them like typed ones.
void CAxisZoomDlg::ShowDefaultAxis()
{
    const CAxisInfo axis = logCheck.checked != 0 ? defaultAxis.CalculateLogValaue() : defaultAxis;
    ShowAxis(axis, TRUE);
}

void CAxisZoomDlg::Save()
{
    // Each edit must hold one finite number; a refused one is said and the dialog stays open.
    double values[4] = {};
    const CMyNewEdit* edits[4] = {&xMinEdit, &xMaxEdit, &yMinEdit, &yMaxEdit};
    // Whole names: a name put together with a space would be where the warning breaks a Chinese line.
    const int names[4] = {kTextXMinimum, kTextXMaximum, kTextYMinimum, kTextYMaximum};
    // The edits, the names and the values share one order, x minimum, x maximum, y minimum, y
    // maximum, which is also the order CAxisInfo is built in below. The loop stops at the first
    // refused edit, so the user sees one warning at a time.
    for (int i = 0; i < 4; ++i) {
        if (!ReadNumberOrWarn(Text(names[i]), edits[i]->GetText(), tagNumberRange(), values[i], CString())) {
            return;
        }
    }
    const CAxisInfo read(values[0], values[1], values[2], values[3]);
    // Equal limits are refused as well: an x axis from 5 to 5 has no width to draw in.
    if (read.m_dXMax <= read.m_dXMin || read.m_dYMax <= read.m_dYMin) {
        ShowWarning(Text(kTextBadRange));
        return;
    }
    // The limit itself is still accepted, so 65535 passes and 65535.01 is refused. The other three
    // values have no such bound here.
    if (read.m_dYMax > kYMaxLimit) {
        ShowWarning(Text(kTextYMaxTooLarge));
        return;
    }
    // The results are written after the last check, so a refused entry leaves the earlier ones
    // untouched.
    newAxis = read;
    changed = newAxis != currentAxis ? TRUE : FALSE;
    logResult = logCheck.checked != 0 ? TRUE : FALSE;
    // logState may be any nonzero value, so it is brought to TRUE or FALSE first. Compared
    // directly, a logState of 2 with the box still checked would count as a change.
    logChanged = logResult != (logState != 0 ? TRUE : FALSE) ? TRUE : FALSE;
    EndDialog(IDOK);
}

// The Enter key reaches a dialog as IDOK. Sending it through Save keeps it from closing the box
// with unchecked limits.
void CAxisZoomDlg::OnOK()
{
    Save();
}

BOOL CAxisZoomDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kDefaultId:
        ShowDefaultAxis();
        return TRUE;
    case kSaveId:
        Save();
        return TRUE;
    case kCancelId:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}
