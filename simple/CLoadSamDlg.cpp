/*
 * Builds a dialog page from two child views, a button, a caption and a painted legend, and feeds
 * the views from a CExperimentData the page merely points to. Setting that pointer shows nothing
 * by itself: Refresh pushes the document's tubes and segments into the views, and LoadSamples
 * pushes the tubes again after a successful load. The running step is remembered in the protocol
 * view's own m_nMarkedSeg and m_nMarkedStep, which MarkRunPosition writes and both it and
 * ClearRunPosition use to find the step to unmark. The child windows come into being in
 * OnInitDialog, so the views can be filled only after that.
 */
#include "simple/CLoadSamDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "simple/VexaPageLook.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kTextLoad = 386;
constexpr int kTextProtocol = 465;
constexpr int kTextLoaded = 344;
constexpr int kTextNotSampleSet = 345;
constexpr int kTextInvalidSampleSet = 346;
constexpr int kLoadSamTextCannotOpen = 347;
constexpr int kLoadSamTextSegment = 57;
constexpr int kLoadSamTextStep = 58;
// A COLORREF holds blue in the high byte, unlike the ARGB values below: 0x654539 is red 0x39,
// green 0x45, blue 0x65.
constexpr COLORREF kLoadSamTextColour = 0x654539;
constexpr int kStepValueFontSize = 15;
// WS_VISIBLE is left out, so the buttons stay hidden until OnInitDialog has styled and placed
// them.
constexpr DWORD kLoadSamHiddenChild = WS_CHILD | WS_CLIPSIBLINGS;

// One sample type in the legend: a text id, looked up when the legend is built, and the colour
// used for both outline and fill.
struct tagLegendEntry
{
    int text;
    ARGB colour;
};
// Negative, positive, unknown, standard, blank: the order the plate's users know.
constexpr tagLegendEntry kLegendEntries[5] = {
    {211, 0xFF9B51E0}, {212, 0xFF219653}, {215, 0xFFEB5757}, {214, 0xFF2F80ED}, {213, 0xFFF2994A}};
} // namespace

CLoadSamDlg::CLoadSamDlg(CVexaPageHost* owner) : CDialogEx(129), m_pOwner(owner) {}

// The controls start with empty rectangles and are shown last, once Layout has given them a place.
// Size messages that arrive before m_bCreated is set are ignored, and the direct call to Layout
// makes up for them.
BOOL CLoadSamDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CreateLegend();
    const CRect none(0, 0, 0, 0);
    m_load.Create(u"", kLoadSamHiddenChild, none, this, IDC_LOAD);
    m_protocolCaption.Create(u"", kLoadSamHiddenChild, none, this, IDC_PROTOCOL_CAPTION);
    SetUpViews();
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    textColour = kLoadSamTextColour;
    StyleButtons();
    m_bCreated = 1;
    Layout();
    UpdateTexts();
    m_load.ShowWindow(SW_SHOW);
    m_protocolCaption.ShowWindow(SW_SHOW);
    m_plate.ShowWindow(SW_SHOW);
    m_protocol.ShowWindow(SW_SHOW);
    return TRUE;
}

void CLoadSamDlg::CreateLegend()
{
    // Emptying the list first keeps a repeated call from adding the five entries twice.
    m_legend.items.RemoveAll();
    for (const tagLegendEntry& entry : kLegendEntries) {
        tagLegendItem item;
        item.outlineColour = entry.colour;
        item.fillColour = entry.colour;
        item.text = Text(entry.text);
        m_legend.items.AddTail(item);
    }
    m_legend.leftMargin = ScaleX(41);
    m_legend.radius = ScaleX(6);
    m_legend.circleTextGap = ScaleX(8);
    m_legend.charWidth = ScaleX(20);
    m_legend.textGap = ScaleX(theApp.IsEnglish() ? 14 : 20);
    m_legend.SetFont(g_strUiFontFace, ScaleMean(17), 400, 1);
    m_legend.textColour = kLoadSamTextColour;
}

void CLoadSamDlg::StyleButtons()
{
    const ARGB flatFills[4] = {0xFFF1F4F9, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const COLORREF flatTexts[4] = {kLoadSamTextColour, kLoadSamTextColour, kLoadSamTextColour, 0x979797};
    StyleVexaButton(m_load, flatFills, 0xFFD8D8D8, flatTexts, 26);
    // A heading over the protocol, shaped like a button but never pressed.
    const ARGB captionFills[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF06919D, 0xFFFFFFFF};
    const COLORREF captionTexts[4] = {kLoadSamTextColour, kLoadSamTextColour, 0xFFFFFF, kLoadSamTextColour};
    StyleVexaButton(m_protocolCaption, captionFills, 0xFF06919D, captionTexts, 26);
    m_protocolCaption.EnableButton(FALSE);
}

// Creates both views as child dialogs of this page, each from its own template. Their fonts are
// scaled here once, whereas their positions are worked out again in Layout at each resize.
void CLoadSamDlg::SetUpViews()
{
    m_plate.EnableSingleClickSelect();
    m_plate.Create(CMySamPalteDlg::kTemplateId, this);
    m_plate.SetRowCount(8);
    m_plate.SetHeaderFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    m_plate.SetBoldFont(g_strUiFontFace, ScaleMean(16), 600, 1);
    m_plate.SetTypeLabelFont(g_strUiFontFace, ScaleMean(14), 400, 1);
    m_protocol.Create(CMySegDlg::kTemplateId, this);
    const int size = ScaleMean(theApp.IsEnglish() ? 23 : 22);
    m_protocol.m_bEditable = 0;
    m_protocol.m_bRunDisplay = 1;
    m_protocol.m_bNamedRunCycles = 1;
    // Temperatures and hold times sit in the step's box, whose half is 18 design units high.
    m_protocol.m_valueFont.SetFont(g_strUiFontFace, ScaleMean(kStepValueFontSize), 400, 1);
    m_protocol.m_stepNameFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_protocol.m_segNameFont.SetFont(g_strUiFontFace, size, 500, 1);
    m_protocol.SetFont(g_strUiFontFace, size, 400, 1);
    m_protocol.m_strSegBaseName = Text(kLoadSamTextSegment);
    m_protocol.m_strStepBaseName = Text(kLoadSamTextStep);
}

void CLoadSamDlg::UpdateTexts()
{
    m_load.SetWindowText(Text(kTextLoad));
    m_protocolCaption.SetWindowText(Text(kTextProtocol));
}

// The band for the legend along the lower edge. Its height of 35 design units is repeated in
// Layout as legendTop, so the two must change together or the views will overlap the legend.
CRect CLoadSamDlg::LegendRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(ScaleX(16), client.bottom - ScaleY(35), client.right - ScaleX(16), client.bottom);
}

// Places the children from design units scaled to the screen. The plate ends at 611 or at the top
// of the legend, whichever is higher up: at scale 1, a client 600 high puts the legend at 565, and
// the plate, starting at 16, becomes 549 high.
void CLoadSamDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const int legendTop = client.bottom - ScaleY(35);
    const int plateBottom = std::min(legendTop, ScaleY(611));
    m_plate.MoveWindow(ScaleX(16), ScaleY(16), ScaleX(982) - ScaleX(16), plateBottom - ScaleY(16));
    // Both buttons start at 1082, so they are 320 units wide in English and 240 otherwise.
    const int buttonRight = ScaleX(theApp.IsEnglish() ? 1402 : 1322);
    PlaceVexaButton(m_load, CRect(ScaleX(1082), ScaleY(16), buttonRight, ScaleY(76)));
    PlaceVexaButton(m_protocolCaption, CRect(ScaleX(1082), ScaleY(106), buttonRight, ScaleY(166)));
    // Like the plate, the protocol view ends above the legend's band on a short page, so the last
    // legend entries are not hidden under it.
    const CRect protocol(ScaleX(1082), ScaleY(186), client.right - ScaleX(20),
                         std::min(legendTop, ScaleY(646)));
    m_protocol.MoveWindow(&protocol);
    // Comes last, so that it works with the views at their new places.
    SplitAroundChildren(m_paintRegions, *this, {&m_plate, &m_protocol});
}

void CLoadSamDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Windows can send WM_SIZE while the dialog is still being created, when there are no child
    // windows to move.
    if (m_bCreated) {
        Layout();
    }
}

BOOL CLoadSamDlg::OnEraseBkgnd(CDC*)
{
    // Returning TRUE tells Windows the background is done. OnPaint covers the client area itself,
    // and erasing first would only cause flicker.
    return TRUE;
}

void CLoadSamDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    // Frame and legend are drawn on the canvas and reach the window in one copy, so a half-drawn
    // page is not seen.
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    DrawVexaPageFrame(dc, client);
    DrawLegend(LegendRect(), &dc, &m_legend);
    canvas.CopyTo(&paintDC);
}

// Returns 1 when the mode is already set and 0 after a change. Mode 3 enables Load and mode 2
// disables it; other modes are stored but leave the button as it was.
int CLoadSamDlg::SetEditMode(int newMode)
{
    if (newMode == mode) {
        return 1;
    }
    mode = newMode;
    if (newMode == 2 || newMode == 3) {
        m_load.EnableButton(newMode == 3);
    }
    return 0;
}

// Returns -1 without a document and then leaves the views as they were; ClearViews is the call
// that empties them. The run position is reset before the new segments go in, so that old indexes
// are not applied to another protocol.
int CLoadSamDlg::Refresh()
{
    if (m_pExpData == nullptr) {
        return -1;
    }
    m_plate.SetTubes(m_pExpData->GetAllTubeInfoPtr(), TRUE);
    m_protocol.ResetRunPosition();
    m_protocol.SetSegments(&m_pExpData->GetSegment(), TRUE);
    m_protocol.ClearSelection();
    return 0;
}

// Leaves m_pExpData alone, so a later Refresh can fill the views from the same document again.
void CLoadSamDlg::ClearViews()
{
    m_plate.ClearAllWells();
    const CLinkList<CSegItemInfo> none;
    m_protocol.ResetRunPosition();
    m_protocol.SetSegments(&none, TRUE);
}

// Hands the document the sample types as the plate view holds them, then turns its result into a
// message and an eLoadResult. The plate view is given the tubes again only on SAMPLE_SET_OK.
int CLoadSamDlg::LoadSamples()
{
    if (m_pExpData == nullptr) {
        return LOAD_NO_DOCUMENT;
    }
    std::vector<int> types;
    m_plate.GetSampleTypes(types);
    const int result = m_pExpData->InputSampleSetInfo(types);
    switch (result) {
    case CExperimentData::SAMPLE_SET_OK:
        m_plate.SetTubes(m_pExpData->GetAllTubeInfoPtr(), TRUE);
        ShowTip(Text(kTextLoaded));
        return LOAD_DONE;
    // These five results share one message and one return value, so a caller cannot tell them
    // apart.
    case CExperimentData::SAMPLE_SET_EMPTY:
    case CExperimentData::SAMPLE_SET_DUPLICATE_WELL:
    case CExperimentData::SAMPLE_SET_BAD_WELL:
    case CExperimentData::SAMPLE_SET_NO_HEADER:
    case CExperimentData::SAMPLE_SET_NO_SHEET:
        ShowWarning(Text(kTextInvalidSampleSet));
        return LOAD_INVALID;
    // Differs from SAMPLE_SET_CANNOT_OPEN only in the message; both return LOAD_NOT_READ.
    case CExperimentData::SAMPLE_SET_BAD_FILE:
        ShowWarning(Text(kTextNotSampleSet));
        return LOAD_NOT_READ;
    case CExperimentData::SAMPLE_SET_CANNOT_OPEN:
        ShowWarning(Text(kLoadSamTextCannotOpen));
        return LOAD_NOT_READ;
    default:
        return LOAD_DONE;
    }
}

// Returns nullptr for indexes outside the protocol shown, negative ones included, so callers can
// pass a stale or unset position. In a segment with 3 steps, steps 0 to 2 are found and 3 gives
// nullptr.
CStepItemInfo* CLoadSamDlg::StepAt(int segment, int step) const
{
    if (segment < 0 || segment >= m_protocol.Segments().GetCount()) {
        return nullptr;
    }
    const CSegItemInfo* shown = m_protocol.Segments().GetAt(segment);
    return step >= 0 && step < shown->GetStepNum() ? shown->GetStepAt(step) : nullptr;
}

// The step marked before is looked up again: the protocol may have been replaced since.
void CLoadSamDlg::MarkRunPosition(int segment, int step, int cycle)
{
    if (CStepItemInfo* previous = StepAt(m_protocol.m_nMarkedSeg, m_protocol.m_nMarkedStep)) {
        previous->m_bSelected = 0;
    }
    // The current position moves only if the step exists. Callers count cycles from 0 and the view
    // from 1, so cycle 0 is stored as 1.
    if (CStepItemInfo* current = StepAt(segment, step)) {
        current->m_bSelected = 1;
        m_protocol.m_nCurSeg = segment;
        m_protocol.m_nCurStep = step;
        m_protocol.m_nCurCycle = cycle + 1;
    }
    m_protocol.EnsureStepVisible(segment, step);
    // Stored even when no such step exists; StepAt then finds nothing to unmark next time.
    m_protocol.m_nMarkedSeg = segment;
    m_protocol.m_nMarkedStep = step;
    m_protocol.Invalidate();
}

void CLoadSamDlg::ClearRunPosition()
{
    // The flag is cleared while the marked indexes still name the step, hence before
    // ResetRunPosition.
    if (CStepItemInfo* previous = StepAt(m_protocol.m_nMarkedSeg, m_protocol.m_nMarkedStep)) {
        previous->m_bSelected = 0;
    }
    m_protocol.ResetRunPosition();
    m_protocol.Invalidate();
}

BOOL CLoadSamDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_LOAD) {
        // LoadSamples shows its own messages, so its return value is not needed here.
        LoadSamples();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}
