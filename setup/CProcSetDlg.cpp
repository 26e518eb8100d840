#include "setup/CProcSetDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CMenu.h"
#include "platform/CPaintDC.h"
#include "shell/CAmploraApp.h"

#include <initializer_list>

namespace {

constexpr COLORREF kPageBack = RGB(0xE6, 0xF4, 0xF5);
constexpr COLORREF kAccent = RGB(0x06, 0x91, 0x9D);
constexpr COLORREF kPageText = RGB(0x39, 0x45, 0x65);
constexpr int kTextHeading = 35;
constexpr int kTextInsertSegment = 36;
constexpr int kTextInsertStep = 41;
constexpr int kTextEditStep = 44;
constexpr int kTextEditSegment = 40;
constexpr int kTextDelete = 45;
constexpr int kTextNoSegment = 240;
constexpr int kTextNoStepForStep = 241;
constexpr int kTextNoStepForSegment = 242;
constexpr int kTextGradient = 449;
constexpr int kTextSegment = 57;
constexpr int kTextStep = 58;
constexpr int kTextColumn = 450;
constexpr int kTextSpan = 451;
// The drop part of a split button: this many pixels from its right edge.
constexpr int kDropPartWidth = 28;
// The simplified level chooses an assay instead of starting from the default program.
constexpr int kSimplifiedLevel = 6;

int LanguageFontSize(int chinese, int english)
{
    return CLanguageInfo::GetInstance()->GetBeEnglish() ? english : chinese;
}

void StyleProtocolButton(CMyButton& button)
{
    const ARGB fills[4] = {0xFFF1F4F9, 0xFFFFFFFF, 0xFFE7E7E7, 0xFFF1F4F9};
    for (int i = 0; i < 4; ++i) {
        button.fillColours[i] = fills[i];
        button.bottomColours[i] = fills[i];
        button.borderColours[i] = 0xFFD8D8D8;
        button.textColours[i] = i < 3 ? kPageText : RGB(0x97, 0x97, 0x97);
    }
    button.backColour = RGB(0xFF, 0xFF, 0xFF);
    button.SetFont(g_strUiFontFace, ScaleMean(LanguageFontSize(13, 15)), 400, 1);
}

void StyleInsertButton(CMyInsertBt& button, int splitX)
{
    button.glyph.chevron = 1;
    button.glyph.width = ScaleX(8);
    button.glyph.height = ScaleY(4);
    button.splitX = ScaleX(splitX);
    button.SetFont(g_strUiFontFace, ScaleMean(LanguageFontSize(13, 15)), 400, 1);
}

} // namespace

CProcSetDlg::CProcSetDlg() : CDialogEx(129)
{
    SetBackgroundColor(kPageBack, FALSE);
}

BOOL CProcSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CFontSet::textColour = kPageText;
    SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    const CRect none(0, 0, 0, 0);
    const DWORD hidden = WS_CHILD | WS_CLIPSIBLINGS;
    insertSegmentButton.Create(u"", hidden, none, this, kInsertSegmentId);
    editSegmentButton.Create(u"", hidden, none, this, kEditSegmentId);
    insertStepButton.Create(u"", hidden, none, this, kInsertStepId);
    editStepButton.Create(u"", hidden, none, this, kEditStepId);
    deleteButton.Create(u"", hidden, none, this, kDeleteId);
    m_segDlg.Create(CMySegDlg::kTemplateId, this);
    m_bInitialised = 1;
    StyleControls();
    if (theApp.m_user.m_nLevel != kSimplifiedLevel) {
        m_segDlg.LoadDefaultProgram();
    }
    Layout();
    RefreshLanguage();
    for (CWnd* child : std::initializer_list<CWnd*>{&m_segDlg, &insertSegmentButton, &editSegmentButton,
                                                    &insertStepButton, &editStepButton, &deleteButton}) {
        child->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CProcSetDlg::LoadExperiment(const CExperimentData* document)
{
    if (document == nullptr) {
        return;
    }
    m_tubes.clear();
    for (const CTubeInfo* well : document->GetAllTubeInfoPtr()) {
        m_tubes.push_back(*well);
    }
    if (document->GetSegmentCount() > 0) {
        SetProtocol(document->GetSegment());
    }
}

void CProcSetDlg::SetProtocol(const CLinkList<CSegItemInfo>& protocol)
{
    m_segDlg.SetSegments(&protocol, TRUE);
}

void CProcSetDlg::StyleControls()
{
    StyleInsertButton(insertSegmentButton, 94);
    StyleInsertButton(insertStepButton, 82);
    for (CMyButton* button : {&editStepButton, &editSegmentButton, &deleteButton}) {
        StyleProtocolButton(*button);
    }
    StyleProtocolView();
}

void CProcSetDlg::StyleProtocolView()
{
    const int size = ScaleMean(LanguageFontSize(14, 15));
    m_segDlg.m_valueFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_stepNameFont.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_segNameFont.SetFont(g_strUiFontFace, size, 500, 1);
    m_segDlg.m_edit.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.SetFont(g_strUiFontFace, size, 400, 1);
    m_segDlg.m_strSegBaseName = Text(kTextSegment);
    m_segDlg.m_strStepBaseName = Text(kTextStep);
    m_segDlg.m_strGradHeading = Text(kTextGradient);
    m_segDlg.m_strGradSegment = Text(kTextSegment);
    m_segDlg.m_strGradStep = Text(kTextStep);
    m_segDlg.m_strGradColumn = Text(kTextColumn);
    m_segDlg.m_strGradSpan = Text(kTextSpan);
}

int CProcSetDlg::RefreshLanguage()
{
    if (!m_bInitialised) {
        return 0;
    }
    SetFaceName(g_strUiFontFace);
    StyleControls();
    m_segDlg.CorrectNamesLanguage();
    m_segDlg.Invalidate();
    insertSegmentButton.SetWindowText(Text(kTextInsertSegment));
    insertStepButton.SetWindowText(Text(kTextInsertStep));
    editStepButton.SetWindowText(Text(kTextEditStep));
    editSegmentButton.SetWindowText(Text(kTextEditSegment));
    deleteButton.SetWindowText(Text(kTextDelete));
    Invalidate();
    return 0;
}

int CProcSetDlg::SetEditMode(int newMode)
{
    if (mode == newMode) {
        return 1;
    }
    mode = newMode;
    // Modes 1 and 2 lock the protocol; 0 and 3 (a finished run) open it again.
    const bool editable = newMode == 0 || newMode == 3;
    if (newMode >= 0 && newMode <= 3) {
        m_segDlg.m_bEditable = editable ? 1 : 0;
        insertSegmentButton.EnableWindow(editable ? TRUE : FALSE);
        insertStepButton.EnableWindow(editable ? TRUE : FALSE);
        for (CMyButton* button : {&editStepButton, &editSegmentButton, &deleteButton}) {
            button->EnableButton(editable ? TRUE : FALSE);
        }
    }
    return 0;
}

void CProcSetDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bInitialised) {
        Layout();
    }
}

void CProcSetDlg::Layout()
{
    const auto place = [](CWnd& child, int x, int y, int width, int height) {
        child.MoveWindow(ScaleX(x), ScaleY(y), ScaleX(width), ScaleY(height));
    };
    place(m_segDlg, 754, 28, 836, 274);
    place(insertSegmentButton, 1630, 64, 121, 28);
    place(editSegmentButton, 1630, 104, 110, 28);
    place(insertStepButton, 1630, 144, 110, 28);
    place(editStepButton, 1630, 184, 110, 28);
    place(deleteButton, 1630, 224, 110, 28);
}

BOOL CProcSetDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kPageBack);
    DrawRoundRect(&dc, static_cast<float>(ScaleX(738)), static_cast<float>(ScaleY(12)),
                  static_cast<float>(ScaleX(1030)), static_cast<float>(ScaleY(298)), 8, 8, 8, 8, TRUE,
                  0xFFD8D8D8, 1, TRUE, 0xFFFFFFFF);
    dc.FillSolidRect(ScaleX(1630), ScaleY(33), ScaleX(4), ScaleY(14), kAccent);
    const CRect heading(ScaleX(1645), ScaleY(28), ScaleX(1750), ScaleY(52));
    DrawKitText(dc, Text(kTextHeading), heading, font, CFontSet::textColour, kTextLeftLine);
    canvas.CopyTo(pDC);
    return TRUE;
}

bool CProcSetDlg::OnDropPart(CMyInsertBt& button) const
{
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    CRect rect;
    button.GetWindowRect(&rect);
    return cursor.x >= rect.right - kDropPartWidth;
}

void CProcSetDlg::ShowInsertMenu(CMyInsertBt& button, const UINT (&commands)[3], const int (&texts)[3])
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < 3; ++i) {
        menu.AppendMenu(MF_STRING, commands[i], Text(texts[i]));
    }
    CRect rect;
    button.GetWindowRect(&rect);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.bottom, this);
    menu.DestroyMenu();
}

BOOL CProcSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    static constexpr UINT kSegmentCommands[3] = {kSegmentBeforeId, kSegmentAfterId, kSegmentAppendId};
    static constexpr int kSegmentTexts[3] = {254, 255, 256};
    static constexpr UINT kStepCommands[3] = {kStepBeforeId, kStepAfterId, kStepAppendId};
    static constexpr int kStepTexts[3] = {257, 258, 256};
    switch (LOWORD(wParam)) {
    case kInsertSegmentId:
        if (OnDropPart(insertSegmentButton)) {
            ShowInsertMenu(insertSegmentButton, kSegmentCommands, kSegmentTexts);
        } else {
            m_segDlg.InsertSegment(CMySegDlg::INSERT_AFTER);
        }
        return TRUE;
    case kInsertStepId:
        if (OnDropPart(insertStepButton)) {
            ShowInsertMenu(insertStepButton, kStepCommands, kStepTexts);
        } else {
            m_segDlg.InsertStep(CMySegDlg::INSERT_AFTER);
        }
        return TRUE;
    case kSegmentBeforeId:
    case kSegmentAfterId:
    case kSegmentAppendId:
        m_segDlg.InsertSegment(static_cast<int>(LOWORD(wParam) - kSegmentBeforeId) +
                               CMySegDlg::INSERT_BEFORE);
        return TRUE;
    case kStepBeforeId:
    case kStepAfterId:
    case kStepAppendId:
        m_segDlg.InsertStep(static_cast<int>(LOWORD(wParam) - kStepBeforeId) + CMySegDlg::INSERT_BEFORE);
        return TRUE;
    case kEditStepId:
        EditFirstSelectedStep();
        return TRUE;
    case kEditSegmentId:
        EditSelectedSegment();
        return TRUE;
    case kDeleteId:
        m_segDlg.DeleteSelectedSteps();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

void CProcSetDlg::EditFirstSelectedStep()
{
    const CLinkList<CSegItemInfo>& protocol = m_segDlg.Segments();
    if (protocol.GetCount() == 0) {
        ShowTip(Text(kTextNoSegment));
        return;
    }
    int s = 0;
    for (auto* seg = protocol.head; seg != nullptr; seg = seg->next, ++s) {
        int t = 0;
        for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next, ++t) {
            if (step->value.m_bSelected) {
                m_segDlg.EditStep(s, t);
                return;
            }
        }
    }
    ShowTip(Text(kTextNoStepForStep));
}

void CProcSetDlg::EditSelectedSegment()
{
    if (m_segDlg.Segments().GetCount() == 0) {
        ShowTip(Text(kTextNoSegment));
        return;
    }
    const int segment = m_segDlg.GetSelectedSegment();
    if (segment < 0) {
        ShowTip(Text(kTextNoStepForSegment));
        return;
    }
    m_segDlg.EditSegment(segment);
}
