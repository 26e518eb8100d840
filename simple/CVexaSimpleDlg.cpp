/*
 * Runs the main page for one experiment: an instrument list, a start/stop button, a countdown and
 * two sub pages that share one rectangle, with one of them shown at a time. OnInitDialog creates
 * the windows, then styles, places, captions and shows them, and later steps rely on earlier ones.
 * User input arrives through OnCommand, while instrument choices and run messages arrive through
 * WindowProc and go to the base class when not handled here. The document in m_pExpData feeds the
 * fields, the curve processing and the run clock, and m_bRunning keeps the instrument choice fixed
 * during a run.
 */
#include "simple/CVexaSimpleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/LanguageText.h"
#include "platform/WindowDefs.h"
#include "setup/CInstrumentInfoDlg.h"
#include "shell/CAmploraApp.h"
#include "simple/CVexaIvdDlg.h"
#include "simple/CVexaSimpleSetDlg.h"
#include "simple/CVexaWorkDlg.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/PowerOffRecordStore.h"
#include "workspace/RunMessages.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

// The two colour types order their bytes differently: COLORREF is 0x00BBGGRR, ARGB is 0xAARRGGBB.
// So 0xF5F4E6 here and 0xFFE6F4F5 below are the same colour (red E6, green F4, blue F5), and
// changing one means changing the other with its bytes swapped.
constexpr COLORREF kBackground = 0xF5F4E6;
constexpr ARGB kBackgroundFill = 0xFFE6F4F5;
constexpr COLORREF kPageText = 0x5F5700;
constexpr COLORREF kControlText = 0x654539;
constexpr COLORREF kDisabledText = 0x979797;
constexpr ARGB kTeal = 0xFF06919D;
constexpr ARGB kGrey = 0xFFD8D8D8;
constexpr COLORREF kTimeFill = 0x1A06FF;
constexpr int kTextName = 7;
constexpr int kTextFolder = 19;
constexpr int kTextInstrument = 23;
constexpr int kTextRemaining = 88;
constexpr int kTextStart = 4;
constexpr int kTextSettings = 293;
constexpr int kTextAssayPage = 379;
constexpr int kTextSamplePage = 382;
constexpr int kTextRefresh = 474;
constexpr int kTextConnected = 314;
constexpr int kTextDisconnected = 315;
constexpr int kTextNoReportTemplate = 521;
// Given to the combo as its controlTag and compared with wParam in WindowProc, so a pick is
// recognised only while both use this constant.
constexpr int kInstrumentComboTag = 1;
constexpr int kSubPageTop = 270;
// Without WS_VISIBLE the controls stay hidden until ShowControls, so none appears before it has
// its place, style and text.
constexpr DWORD kHiddenChild = WS_CHILD | WS_CLIPSIBLINGS;

// The kit's plain tool button; fill is the normal state's.
void StyleToolButton(CMyButton& button, ARGB fill, int fontSize)
{
    button.roundedLook = 1;
    // Resets the whole look, so an icon or text rectangle set earlier is lost. A caller that wants
    // an icon sets it after this call, as StyleButtons does for the start button.
    button.look = tagButtonLook();
    button.look.showIcon = 0;
    // Same state order as the text colours below: the first entry is the normal state and the last
    // the disabled one, which keeps the normal fill and differs by its grey text.
    const ARGB fills[4] = {fill, 0xFFFFFFFF, 0xFFE7E7E7, fill};
    std::copy(std::begin(fills), std::end(fills), button.look.fillColours);
    std::fill(std::begin(button.look.borderColours), std::end(button.look.borderColours), kGrey);
    const COLORREF texts[4] = {kControlText, kControlText, kControlText, kDisabledText};
    std::copy(std::begin(texts), std::end(texts), button.textColours);
    button.SetFont(g_strUiFontFace, ScaleMean(fontSize), 400, 1);
}

// Moves the button and, if it has no icon, spreads its text over the whole face in the button's
// own coordinates. A button with an icon keeps the text rectangle its styling gave it, so showIcon
// has to be settled before this is called.
void PlaceButton(CMyButton& button, const CRect& rect)
{
    button.MoveWindow(&rect);
    if (!button.look.showIcon) {
        button.look.textRect = RECT{0, 0, rect.Width(), rect.Height()};
    }
}

void DrawLabel(CDC& dc, int textId, const CRect& rect, UINT align)
{
    // DrawText takes a modifiable rectangle, hence the copy; DT_VCENTER works only together with
    // DT_SINGLELINE.
    CRect box = rect;
    dc.DrawText(Text(textId), &box, align | DT_SINGLELINE | DT_VCENTER);
}

} // namespace

CVexaSimpleDlg::CVexaSimpleDlg() = default;

// The order matters: Layout returns at once until m_bCreated is set, and it reads the showIcon
// flags that ApplyStyles writes. TellInstrumentStatus comes last, so its answer for the start
// button replaces the ones SetBusy and SetCanRun gave during the earlier steps.
BOOL CVexaSimpleDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(24), 500, 1);
    textColour = kPageText;
    CreatePages();
    CreateControls();
    m_bCreated = 1;
    ApplyStyles();
    Layout();
    UpdateTexts();
    ShowControls();
    ShowSubPage(kAssaySubPage);
    TellInstrumentStatus();
    return TRUE;
}

// The first available instrument says whether a run can start; one that cannot take a run says
// why.
void CVexaSimpleDlg::TellInstrumentStatus()
{
    CInstancePCR* instance = CInstrumentPCR::GetInstance()->GetAvailableInstance();
    if (instance != nullptr) {
        // The tip is a text number; 0 means there is nothing to tell the user.
        if (const int tip = InstrumentStatusTip(instance->GetInstanceStatus())) {
            ShowTip(Text(tip));
        }
    }
    // With no available instrument the button is disabled and no tip appears.
    GetStartStopButton().EnableButton(instance != nullptr && instance->CanRunExp() ? TRUE : FALSE);
}

// Both pages exist from the start, so documents, edit mode and layout can be passed to both
// whichever one is showing.
void CVexaSimpleDlg::CreatePages()
{
    m_assayPage.Create(129, this);
    m_loadPage.Create(129, this);
}

void CVexaSimpleDlg::CreateControls()
{
    CreateButtons();
    CreateStatics();
    m_instruments.readOnly = 1;
    m_instruments.setNotify = 1;
    m_instruments.controlTag = kInstrumentComboTag;
    m_instruments.Create(nullptr, nullptr, kHiddenChild | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                         IDC_INSTRUMENTS);
    m_instruments.SetReadOnly(1);
}

// Empty captions and rectangles are placeholders: UpdateTexts supplies the words and Layout the
// positions. OnCommand here has no case for IDC_RUN_STOP, so the start button's click goes on to
// CMiddleDlg.
void CVexaSimpleDlg::CreateButtons()
{
    const CRect none(0, 0, 0, 0);
    m_refresh.Create(u"", kHiddenChild, none, this, IDC_REFRESH);
    GetStartStopButton().Create(u"", kHiddenChild, none, this, IDC_RUN_STOP);
    m_settings.Create(u"", kHiddenChild, none, this, IDC_SETTINGS);
    m_assayButton.Create(u"", kHiddenChild, none, this, IDC_ASSAY_PAGE);
    m_sampleButton.Create(u"", kHiddenChild, none, this, IDC_SAMPLE_PAGE);
}

void CVexaSimpleDlg::CreateStatics()
{
    const CRect none(0, 0, 0, 0);
    GetConnectionLabel().Create(u"", WS_CHILD, none, this, IDC_CONNECTION);
    m_time.Create(u"00:00:00", WS_CHILD, none, this, IDC_TIME);
    m_name.Create(u"", WS_CHILD, none, this, IDC_NAME);
    m_folder.Create(u"", WS_CHILD, none, this, IDC_FOLDER);
}

void CVexaSimpleDlg::ApplyStyles()
{
    StyleButtons();
    StyleStatics();
    StyleInstrumentCombo();
}

void CVexaSimpleDlg::StyleButtons()
{
    StyleToolButton(m_refresh, 0xFFF1F4F9, 26);
    StyleToolButton(m_settings, kBackgroundFill, 26);
    CMyButton& run = GetStartStopButton();
    // Has to come before the icon settings below, because it clears the look.
    StyleToolButton(run, kBackgroundFill, 64);
    run.look.showIcon = 1;
    run.look.iconPath = u".\\BkPic\\start.png";
    const int icon = ScaleMean(96);
    // Centres the icon across the 200 unit wide button: at a scale of 1 that is (200 - 96) / 2 =
    // 52. The icon then covers 18 to 114 from the top, and the caption gets the band from 118 to
    // 190 below it.
    run.look.iconRect[0] = (ScaleX(200) - icon) / 2;
    run.look.iconRect[1] = ScaleY(18);
    run.look.iconRect[2] = icon;
    run.look.iconRect[3] = icon;
    run.look.textRect = RECT{0, ScaleY(118), ScaleX(200), ScaleY(190)};
    for (CMyButton* page : {&m_assayButton, &m_sampleButton}) {
        page->roundedLook = 1;
        page->look = tagButtonLook();
        page->look.showIcon = 0;
        // The last entry, the disabled state, is teal with white text because ShowSubPage disables
        // the button of the page on display. For these two buttons disabled means selected, not
        // unavailable.
        const ARGB fills[4] = {0xFFFFFFFF, 0xFFF1F4F9, kTeal, kTeal};
        std::copy(std::begin(fills), std::end(fills), page->look.fillColours);
        std::fill(std::begin(page->look.borderColours), std::end(page->look.borderColours), kTeal);
        const COLORREF texts[4] = {kControlText, kControlText, 0xFFFFFF, 0xFFFFFF};
        std::copy(std::begin(texts), std::end(texts), page->textColours);
        page->SetFont(g_strUiFontFace, ScaleMean(26), 400, 1);
    }
    // Gives the start button its first enabled state, according to whether an idle instrument
    // exists.
    SetBusy(0);
}

void CVexaSimpleDlg::StyleStatics()
{
    for (CMyStatic* field : {&m_name, &m_folder}) {
        field->SetFont(g_strUiFontFace, ScaleMean(24), 400, 1);
        field->textColour = kPageText;
        field->opaque = 1;
        field->backColour = 0xFFFFFF;
        // A name or folder path too long for the field is cut off with an ellipsis instead of
        // wrapping.
        field->drawFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        // The text starts inside the white field, as the instrument's name does in its box.
        field->textGap = ScaleX(12);
    }
    CMyStatic& status = GetConnectionLabel();
    status.SetFont(g_strUiFontFace, ScaleMean(24), 400, 1);
    status.textColour = kPageText;
    status.transparent = 1;
    status.drawFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    m_time.SetFont(g_strUiFontFace, ScaleMean(40), 700, 1);
    m_time.textColour = 0xFFFFFF;
    m_time.opaque = 1;
    m_time.backColour = kTimeFill;
    m_time.drawFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
}

void CVexaSimpleDlg::StyleInstrumentCombo()
{
    const int fontSize = ScaleMean(24);
    m_instruments.SetFont(g_strUiFontFace, fontSize, 400, 1);
    m_instruments.list.SetFont(g_strUiFontFace, fontSize, 400, 1);
    const ARGB borders[4] = {kGrey, kTeal, kTeal, kGrey};
    std::copy(std::begin(borders), std::end(borders), m_instruments.borderColours);
    for (ARGB& back : m_instruments.backColours) {
        // Forces full opacity while keeping the colour: 0x00FFFFFF, for example, becomes
        // 0xFFFFFFFF.
        back |= 0xFF000000;
    }
    const COLORREF texts[4] = {kControlText, kControlText, kControlText, kDisabledText};
    std::copy(std::begin(texts), std::end(texts), m_instruments.textColours);
    std::copy(std::begin(texts), std::end(texts), m_instruments.selectedTextColours);
    m_instruments.rightMargin = ScaleX(44);
    m_instruments.UpdateTextMetrics();
    // Styling also loads the list, so applying the styles again rebuilds both the entries and
    // their registry indices.
    FillInstrumentCombo();
}

// Width in design units, wider for the English captions. Layout starts the second button where the
// first ends, at 60 + 220 = 280 in English and 260 otherwise.
int CVexaSimpleDlg::PageButtonWidth() const
{
    return CLanguageInfo::GetInstance()->GetBeEnglish() ? 220 : 200;
}

// Positions are design units that DesignRect, ScaleX and ScaleY turn into pixels. The controls
// have fixed design places; the sub pages alone follow the size of the client area.
void CVexaSimpleDlg::Layout()
{
    if (!m_bCreated) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    m_name.MoveWindow(DesignRect(220, 10, 900, 50));
    m_folder.MoveWindow(DesignRect(220, 75, 900, 50));
    m_instruments.MoveWindow(DesignRect(220, 140, 450, 50));
    PlaceButton(m_refresh, DesignRect(680, 140, 200, 50));
    // Kept as a member because SetCanRun repaints this area of the page when the status text
    // changes.
    m_rcStatus = DesignRect(910, 140, 210, 50);
    GetConnectionLabel().MoveWindow(&m_rcStatus);
    PlaceButton(GetStartStopButton(), DesignRect(1200, 20, 200, 200));
    m_time.MoveWindow(DesignRect(1500, 100, 200, 120));
    PlaceButton(m_settings, DesignRect(1760, 100, 120, 70));
    const int width = PageButtonWidth();
    PlaceButton(m_assayButton, DesignRect(60, 220, width, 60));
    PlaceButton(m_sampleButton, DesignRect(60 + width, 220, width, 60));
    // The lower bounds keep the rectangle from turning inside out in a tiny window. At a scale of
    // 1, a client 100 wide would put the right edge at 40, left of the left edge at 60, so 60 is
    // used and the width is 0.
    const CRect pages(ScaleX(60), ScaleY(kSubPageTop), std::max<int>(ScaleX(60), client.right - ScaleX(60)),
                      std::max<int>(ScaleY(kSubPageTop), client.bottom));
    m_assayPage.MoveWindow(&pages);
    m_loadPage.MoveWindow(&pages);
    Invalidate();
}

void CVexaSimpleDlg::ShowControls()
{
    // The sub pages are absent from this list on purpose: ShowSubPage alone decides which of them
    // is visible.
    for (CWnd* control : std::initializer_list<CWnd*>{&m_instruments, &m_refresh, &m_time, &m_name, &m_folder,
                                                      &GetStartStopButton(), &m_settings, &m_assayButton,
                                                      &m_sampleButton, &GetConnectionLabel()}) {
        control->ShowWindow(SW_SHOW);
    }
}

// Draws background and labels on a canvas and copies the result over in one go. The four labels
// are painted text rather than controls, so a change of language reaches them only when the page
// is repainted.
BOOL CVexaSimpleDlg::DrawBackground(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kBackground);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kPageText);
    CFont* old = dc.SelectObject(&font);
    DrawLabel(dc, kTextName, DesignRect(10, 10, 200, 50), DT_RIGHT);
    DrawLabel(dc, kTextFolder, DesignRect(10, 75, 200, 50), DT_RIGHT);
    DrawLabel(dc, kTextInstrument, DesignRect(10, 140, 200, 50), DT_RIGHT); // level with the list
    DrawLabel(dc, kTextRemaining, DesignRect(1500, 20, 200, 70), DT_LEFT);
    // The previous font goes back in before the canvas is finished with, since a GDI font must not
    // be deleted while a device context still holds it.
    dc.SelectObject(old);
    canvas.CopyTo(pDC);
    return 1;
}

void CVexaSimpleDlg::UpdateTexts()
{
    GetStartStopButton().SetWindowText(Text(kTextStart));
    m_settings.SetWindowText(Text(kTextSettings));
    m_assayButton.SetWindowText(Text(kTextAssayPage));
    m_sampleButton.SetWindowText(Text(kTextSamplePage));
    m_refresh.SetWindowText(Text(kTextRefresh));
    // Rewrites the connection text in the current language too, and with it sets the start
    // button's state again.
    SetCanRun(m_bCanRun);
}

// Swaps the visible sub page. A request for the page already shown or for an unknown number
// changes nothing, and the null checks cover the first call, when there is no previous page to
// hide.
void CVexaSimpleDlg::ShowSubPage(int page)
{
    if (page == m_nCurSubPage || (page != kAssaySubPage && page != kSampleSubPage)) {
        return;
    }
    if (m_pCurSubPage != nullptr) {
        m_pCurSubPage->ShowWindow(SW_HIDE);
    }
    if (m_pCurSubButton != nullptr) {
        m_pCurSubButton->EnableButton(TRUE);
    }
    // The two pages are of different classes, so the cast gives both branches the common type
    // CDialog*.
    m_pCurSubPage = page == kAssaySubPage ? static_cast<CDialog*>(&m_assayPage) : &m_loadPage;
    m_pCurSubButton = &GetSubPageButton(page);
    m_pCurSubPage->ShowWindow(SW_SHOW);
    // Marks the button as the selected one and also blocks a second click on it; the previous
    // button was enabled again above.
    m_pCurSubButton->EnableButton(FALSE);
    m_nCurSubPage = page;
}

// Only 0 acts: it enables the start button if an idle instrument exists and disables it otherwise.
// A nonzero value returns 1 and leaves the button as it is.
int CVexaSimpleDlg::SetBusy(int busy)
{
    if (busy != 0) {
        return 1;
    }
    GetStartStopButton().EnableButton(CInstrumentPCR::GetInstance()->IsExistIdleInstrument() ? TRUE : FALSE);
    return 0;
}

// Prepares the document, then selects the instrument it names, but only if that name and serial
// number are registered here. Otherwise the current choice stays. A null document is ignored.
void CVexaSimpleDlg::LoadExperiment(CExperimentData* document)
{
    if (document == nullptr) {
        return;
    }
    PrepareDocument(document);
    const CExperimentInfo* info = document->GetExpInfo();
    if (CInstrumentPCR::GetInstance()->GetInstancePCR(info->GetInstrument(), info->GetInstrumentSN()) !=
        nullptr) {
        SelectInstrument(info->GetInstrument(), info->GetInstrumentSN());
        SetCanRun(m_bCanRun);
    }
}

int CVexaSimpleDlg::SetEditMode(int mode)
{
    m_assayPage.SetEditMode(mode);
    m_loadPage.SetEditMode(mode);
    return 0;
}

int CVexaSimpleDlg::SelectAssayRow(int index)
{
    m_assayPage.SelectRow(index);
    return 0;
}

int CVexaSimpleDlg::InsertAssayRow(int index)
{
    m_assayPage.InsertRow(index);
    return 0;
}

int CVexaSimpleDlg::RemoveAssayRow(int index)
{
    m_assayPage.RemoveRow(index);
    return 0;
}

// Null is passed on to the base class and both pages as well, so they are told when there is no
// document; only the protocol and the button need a real one.
void CVexaSimpleDlg::SetExperimentData(CExperimentData* document)
{
    CMiddleDlg::SetExperimentData(document);
    m_assayPage.SetExperimentData(document);
    m_loadPage.SetExperimentData(document);
    if (document == nullptr) {
        return;
    }
    m_loadPage.GetProtocol().SetSegments(&document->GetSegment(), TRUE);
    // An experiment that already holds run data must not be started again.
    if (document->HasRunData()) {
        GetStartStopButton().EnableButton(FALSE);
    }
}

void CVexaSimpleDlg::ShowExperimentInfo()
{
    if (m_pExpData == nullptr) {
        return;
    }
    m_name.SetWindowText(m_pExpData->GetExperName());
    m_folder.SetWindowText(m_pExpData->GetExperSaveFolder());
}

// Fills the same two fields as ShowExperimentInfo, but from the experiment info record instead of
// the document's own name and save folder.
void CVexaSimpleDlg::ShowRunInfo()
{
    if (m_pExpData == nullptr) {
        return;
    }
    const CExperimentInfo* info = m_pExpData->GetExpInfo();
    m_name.SetWindowText(info->GetExpName());
    m_folder.SetWindowText(info->GetFilePath());
}

void CVexaSimpleDlg::RefreshPages()
{
    m_assayPage.SelectTemplateRow();
    m_assayPage.ShowComments();
    m_loadPage.Refresh();
    ProcessRunData();
}

void CVexaSimpleDlg::ClearSamplePage()
{
    m_loadPage.ClearViews();
}

// Processes the curves first and derives the Ct values last, stopping at the first failure so that
// GenerateCt never follows a failed step. A kind of data the document lacks is skipped: with melt
// data only, the amplification step is passed over and just a 0 from ProcessMeltFluData ends the
// work early.
int CVexaSimpleDlg::ProcessRunData()
{
    if (m_pExpData == nullptr) {
        return PROCESS_NO_DOCUMENT;
    }
    constexpr int kFilteredStage = 5;
    // The curve processing answers nonzero when it succeeded.
    if (m_pExpData->HasAmplifyData() && m_pExpData->ProcessAmplifyFluData(kFilteredStage) == 0) {
        return PROCESS_AMPLIFY_FAILED;
    }
    if (m_pExpData->HasMeltData() && m_pExpData->ProcessMeltFluData() == 0) {
        return PROCESS_MELT_FAILED;
    }
    m_pExpData->GenerateCt(1, 1, DATA_DELTA_RN);
    return PROCESS_DONE;
}

void CVexaSimpleDlg::SetCanRun(int canRun)
{
    CMyStatic& status = GetConnectionLabel();
    status.SetWindowText(Text(m_bCanRun ? kTextConnected : kTextDisconnected));
    status.Invalidate();
    InvalidateRect(&m_rcStatus);
    // The same button stops a run, so it stays enabled while one goes on: canRun 0 with m_bRunning
    // set still gives an enabled button.
    GetStartStopButton().EnableButton(canRun != 0 || m_bRunning ? TRUE : FALSE);
}

// Fills the list and m_arrRegistryIndex together. ShownRegistryIndex relies on entry n of one
// belonging to entry n of the other, so neither may be changed alone.
int CVexaSimpleDlg::FillInstrumentCombo()
{
    return ListInstruments(m_instruments, m_arrRegistryIndex);
}

// Goes from the shown text to its list position and from there to the registry index. With indices
// {0, 3, 5}, the text at position 2 gives 5. Empty text, a text not in the list or a position
// beyond the array gives -1.
int CVexaSimpleDlg::ShownRegistryIndex() const
{
    const CString shown = m_instruments.GetText();
    const int position = shown.IsEmpty() ? -1 : m_instruments.list.FindString(shown);
    return position >= 0 && position < static_cast<int>(m_arrRegistryIndex.size())
               ? m_arrRegistryIndex[position]
               : -1;
}

void CVexaSimpleDlg::RefreshInstrumentList()
{
    if (m_bRunning) {
        return;
    }
    // The choice is remembered as text, not as a position, because refilling can move an
    // instrument to another place in the list. Empty text becomes position -1.
    const CString remembered = m_instruments.GetText();
    FillInstrumentCombo();
    const int position = remembered.IsEmpty() ? -1 : m_instruments.list.FindString(remembered);
    m_instruments.SetCurSel(position, TRUE, TRUE);
}

// While a run goes on the drop-down keeps showing the instrument that runs it.
void CVexaSimpleDlg::SelectInstrument(const CString& name, const CString& sn)
{
    if (m_bRunning) {
        return;
    }
    // The lookup works by text, so FormatInstrumentName has to produce exactly the wording the
    // list entries have.
    m_instruments.SetCurSel(m_instruments.list.FindString(FormatInstrumentName(name, sn)), TRUE, FALSE);
}

// Needs the shared info object, its template data, at least one template and a selection. Two
// templates with m_nCurSel at -1 still give FALSE.
BOOL CVexaSimpleDlg::HasChosenReportTemplate()
{
    CPublicInfo* info = CPublicInfo::GetInstance();
    const CReportTemplateData* templates = info != nullptr ? info->GetReportTemplateData() : nullptr;
    return templates != nullptr && templates->GetTemplateCount() > 0 && templates->m_nCurSel != -1 ? TRUE
                                                                                                   : FALSE;
}

// The template check comes first, so without a chosen template the user gets a tip and ExportExcel
// is never reached. Otherwise the result is whatever ExportExcel returns.
int CVexaSimpleDlg::ExportReport()
{
    if (!HasChosenReportTemplate()) {
        ShowTip(Text(kTextNoReportTemplate));
        return EXPORT_REPORT_NO_TEMPLATE;
    }
    return ExportExcel();
}

BOOL CVexaSimpleDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_SETTINGS:
        OpenSettings();
        return TRUE;
    case IDC_ASSAY_PAGE:
        ShowSubPage(kAssaySubPage);
        return TRUE;
    case IDC_SAMPLE_PAGE:
        ShowSubPage(kSampleSubPage);
        return TRUE;
    case IDC_REFRESH:
        OnRefresh();
        return TRUE;
    default:
        return CMiddleDlg::OnCommand(wParam, lParam);
    }
}

void CVexaSimpleDlg::OpenSettings()
{
    CVexaSimpleSetDlg settings;
    // The settings dialog is modal; the template list is reloaded only after OK, and any other way
    // of closing leaves it untouched.
    if (settings.DoModal() == IDOK) {
        m_assayPage.FillReportTemplateCombo();
    }
}

// Unlike RefreshInstrumentList, this has the instruments set up anew before the list is read
// again. If that fails, the old list and choice stay and the container is not told.
void CVexaSimpleDlg::OnRefresh()
{
    const CString remembered = m_instruments.GetText();
    if (!CInstrumentPCR::GetInstance()->Reinitialize(0)) {
        return;
    }
    FillInstrumentCombo();
    const int position = remembered.IsEmpty() ? -1 : m_instruments.list.FindString(remembered);
    m_instruments.SetCurSel(position, TRUE, TRUE);
    if (CWnd* container = GetParent()) {
        // Sent after this page's own list is up to date; SendMessage returns only when the
        // container has dealt with it.
        container->SendMessage(CWorkDlg::WM_INSTRUMENT_LIST_CHANGED, 0, 0);
    }
}

// An index without an instrument leaves the start button alone. A demo instrument is not taken
// over by TakeChosenInstrument, yet its CanRunExp still decides whether the button is enabled.
LRESULT CVexaSimpleDlg::OnInstrumentPicked()
{
    CInstancePCR* instance = CInstrumentPCR::GetInstance()->GetInstancePCR(ShownRegistryIndex());
    if (instance != nullptr) {
        if (!instance->IsDemo()) {
            TakeChosenInstrument(instance);
        }
        SetCanRun(instance->CanRunExp());
    }
    Invalidate();
    return 0;
}

LRESULT CVexaSimpleDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The tag test lets the same message from other controls go through to the base class.
    if (message == CMyNewEdit::kTextSet && static_cast<int>(wParam) == kInstrumentComboTag) {
        return OnInstrumentPicked();
    }
    // Handled before the closing test, so the end of a run is still reported while the page is
    // closing. The run messages in the switch below are left to the base class at that stage.
    if (message == WM_RUN_END_REPORT) {
        return ReportRunEnd(static_cast<int>(wParam));
    }
    if (!IsClosing()) {
        switch (message) {
        // Answered here with nothing done, so the base class does not see temperature samples
        // while the page is open.
        case WM_RUN_TEMP_SAMPLE:
            return 0;
        case WM_RUN_DATA_POINT:
            if (m_pExpData == nullptr) {
                return 1;
            }
            SaveRunFile(0);
            SaveRunFile(1);
            return 0;
        case WM_RUN_STEP_CHANGED:
            return OnStepChanged();
        default:
            break;
        }
    }
    return CMiddleDlg::WindowProc(message, wParam, lParam);
}

// Passes the run's new segment, step and cycle to the power-off store under this page's id, then
// marks the place on the sample page and saves the run file if there is a document. Returns 1 when
// no run control or run parameters exist.
LRESULT CVexaSimpleDlg::OnStepChanged()
{
    if (!m_pRunCtrl || m_pRunCtrl->GetRunPara() == nullptr) {
        return 1;
    }
    const tagRunPosition position = m_pRunCtrl->GetRunPara()->GetCurPosition();
    theApp.m_powerOffStore.UpdatePosition(m_nPageId, position.nSegment, position.nStep, position.nCycle);
    m_loadPage.MarkRunPosition(position.nSegment, position.nStep, position.nCycle);
    if (m_pExpData != nullptr) {
        SaveRunFile(0);
    }
    return 0;
}

void CVexaSimpleDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRunClockTimer) {
        TickRunClock();
        return;
    }
    CDialogEx::OnTimer(nIDEvent);
}

// Counts calls instead of reading a clock: each one adds a second to the elapsed time kept in the
// experiment info, so the timer has to fire once a second for the display to be right.
void CVexaSimpleDlg::TickRunClock()
{
    if (m_pExpData == nullptr || m_pExpData->GetExpInfo() == nullptr) {
        return;
    }
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    const int elapsed = info->GetHasRunSec() + 1;
    info->SetHasRunSec(elapsed);
    // Stops at zero when a run takes longer than planned: with a total of 3600, an elapsed 3599
    // leaves 1 and 3605 leaves 0, while the elapsed count goes on.
    info->SetRemainSec(std::max(0, info->GetTotalSec() - elapsed));
    ShowTime(info->GetRemainSec());
}

void CVexaSimpleDlg::ShowTime(int seconds)
{
    m_time.SetWindowText(FormatHms(seconds));
    m_time.Invalidate();
}
