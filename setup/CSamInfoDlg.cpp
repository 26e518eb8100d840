/*
 * Builds a form of labelled rows from two tables, kEditSlots and kRows, in which the field tag
 * links a control, its label and the value sent out. Data runs two ways: ShowTubeInfo and
 * ClearInfo fill the controls, while WindowProc routes the controls' change messages to
 * OnTextEdited, OnTextSet and OnDateChanged, which pass tag and text to the listener. m_bUpdating
 * is set while the form fills itself, so that a date message arriving then is not taken for a
 * user's change. OnInitDialog has to create the controls before m_bInitialised lets LayoutControls
 * move them.
 */
#include "setup/CSamInfoDlg.h"

#include "controls/CInterfaceC.h"
#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/cyclonix/CTubeInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CDC.h"
#include "platform/NumberParsing.h"
#include "setup/InfoPanePainting.h"
#include "setup/SampleFieldId.h"
#include "shell/CAmploraApp.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

namespace {

constexpr DWORD kSamInfoFieldStyle = WS_CHILD | WS_TABSTOP;
constexpr COLORREF kFormText = RGB(0x39, 0x45, 0x65);
constexpr int kSamInfoFontSize = 16;
constexpr int kTextNotToday = 396;
// Types 1, 2, 5, 4, 3 and 0 in list order; sex codes 1 and 2.
constexpr int kSamInfoTypeTexts[] = {211, 212, 215, 214, 213, 292};
// The position in this list plus one is the stored sex code: ShowTubeInfo subtracts one to select
// an entry and OnTextSet adds it back, so a new entry may only go at the end.
constexpr int kSexTexts[] = {182, 183};

// The edits in creation order: control id and field tag.
struct tagEditSlot
{
    UINT id;
    int tag;
};
// The index here is also the index into m_edits: CreateEdits, InitEdits and FieldOfTag all pair
// the two arrays by position.
constexpr tagEditSlot kEditSlots[CSamInfoDlg::kEditCount] = {
    {10052, FIELD_SAMPLE_NAME}, {10053, FIELD_PATIENT_NAME}, {10054, FIELD_AGE},
    {10056, FIELD_PROPOSER},    {10057, FIELD_DEPARTMENT},   {10058, FIELD_CASE_ID},
    {10059, FIELD_BED_NO},      {10060, FIELD_HOSPITAL},     {10061, FIELD_CLINIC_ID},
    {10062, FIELD_COMMENTS},    {10063, FIELD_SAMPLE_ID},
};

// The rows top to bottom: the field tag of the row's control and the label's text.
struct tagFormRow
{
    int tag;
    int label;
};
// Each tag except FIELD_COLLECT_DATE must be one that FieldOfTag knows, because LayoutControls
// uses the returned pointer without a null test.
constexpr tagFormRow kRows[CSamInfoDlg::kRowCount] = {
    {FIELD_SAMPLE_TYPE, 47}, {FIELD_SAMPLE_NAME, 48}, {FIELD_SAMPLE_ID, 64},    {FIELD_PATIENT_NAME, 66},
    {FIELD_SEX, 67},         {FIELD_AGE, 68},         {FIELD_COLLECT_DATE, 69}, {FIELD_PROPOSER, 70},
    {FIELD_DEPARTMENT, 71},  {FIELD_CASE_ID, 72},     {FIELD_BED_NO, 73},       {FIELD_HOSPITAL, 74},
    {FIELD_CLINIC_ID, 75},   {FIELD_COMMENTS, 20},
};

// Positions and sizes are in design units, which DesignRect turns into a rectangle for the window.
constexpr int kFirstRowTop = 20;
constexpr int kRowStep = 56;
constexpr int kLabelLeft = 16;
constexpr int kControlLeft = 124;
constexpr int kControlWidth = 220;
constexpr int kSamInfoRowHeight = 40;

// Shared by LayoutControls and OnEraseBkgnd, which keeps each label level with its control. Row 0
// starts at 20, row 1 at 76 and the last, row 13, at 20 + 13 * 56 = 748.
int RowTop(int row)
{
    return kFirstRowTop + row * kRowStep;
}

// Tags that OnTextEdited accepts. The last test takes in a whole range, so it depends on the
// numeric order of the tags in SampleFieldId: a tag inserted between FIELD_PROPOSER and
// FIELD_COMMENTS is accepted too.
bool IsTextFieldTag(int tag)
{
    return tag == FIELD_SAMPLE_TYPE || tag == FIELD_SAMPLE_NAME || tag == FIELD_SAMPLE_ID ||
           tag == FIELD_PATIENT_NAME || tag == FIELD_AGE || (tag >= FIELD_PROPOSER && tag <= FIELD_COMMENTS);
}

// "yyyy-mm-dd hh:mm:ss" exactly, as the form writes it.
bool ReadWrittenFormat(const CString& text, COleDateTime& out)
{
    static constexpr char16_t kShape[] = u"dddd-dd-dd dd:dd:dd";
    // std::size counts the terminating zero, so 20 - 1 = 19 characters are required. "2024-3-5"
    // fails here and is left to the caller's second attempt.
    if (text.GetLength() != static_cast<int>(std::size(kShape)) - 1) {
        return false;
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        const bool digit = c >= u'0' && c <= u'9';
        // A 'd' in the shape stands for one decimal digit; every other character has to match
        // itself.
        if (kShape[i] == u'd' ? !digit : c != kShape[i]) {
            return false;
        }
    }
    // The shape is already checked, so the offsets are fixed: "2024-03-05 14:07:09" gives 2024, 3,
    // 5, 14, 7 and 9. A well-shaped text with an impossible value, such as month 13, is turned
    // down by SetDateTime, whose result 0 means valid.
    const auto number = [&text](int from, int length) { return _wtoi(text.Mid(from, length).GetString()); };
    return out.SetDateTime(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                           number(17, 2)) == 0;
}

} // namespace

CSamInfoDlg::CSamInfoDlg(CWnd* parent, CInterfaceC* listener)
    : CDialogEx(kTemplate, parent), m_pListener(listener)
{
}

CSamInfoDlg::~CSamInfoDlg() = default;

// The fixed format is tried first so that a date the form wrote itself reads the same whatever the
// user's locale is; ParseDateTime gets only the texts that fail it.
COleDateTime CSamInfoDlg::ParseCollectDate(const CString& text)
{
    COleDateTime date;
    if (!ReadWrittenFormat(text, date)) {
        date.ParseDateTime(text);
    }
    return date;
}

// The two lists are returned as their edit base, which lets callers treat lists and edits alike.
// Callers must allow for null unless the tag is known to have a field.
CMyNewEdit* CSamInfoDlg::FieldOfTag(int tag)
{
    if (tag == FIELD_SAMPLE_TYPE) {
        return &m_cbType;
    }
    if (tag == FIELD_SEX) {
        return &m_cbSex;
    }
    for (int i = 0; i < kEditCount; ++i) {
        if (kEditSlots[i].tag == tag) {
            return &m_edits[i];
        }
    }
    return nullptr;
}

// The child windows come first, since the Init steps, the layout and ShowWindow all work on them.
// The flag is set before LayoutControls, which would otherwise return without placing anything.
// The controls are created without WS_VISIBLE and with empty rectangles, and are shown only once
// styled and placed.
BOOL CSamInfoDlg::OnInitDialog()
{
    CreateCombos();
    CreateEdits();
    CreateDatePicker();
    CDialogEx::OnInitDialog();
    m_bInitialised = 1;
    CFontSet::textColour = kFormText;
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(kSamInfoFontSize), 400, 1);
    InitEdits();
    InitCombos();
    InitDatePicker();
    LayoutControls();
    ShowControls();
    InitExtra();
    return TRUE;
}

void CSamInfoDlg::CreateCombos()
{
    const CRect none(0, 0, 0, 0);
    m_cbType.Create(nullptr, nullptr, kSamInfoFieldStyle | WS_VSCROLL, none, this, IDC_TYPE);
    m_cbSex.Create(nullptr, nullptr, kSamInfoFieldStyle | WS_VSCROLL, none, this, IDC_SEX);
}

void CSamInfoDlg::CreateEdits()
{
    const CRect none(0, 0, 0, 0);
    for (int i = 0; i < kEditCount; ++i) {
        m_edits[i].Create(nullptr, nullptr, kSamInfoFieldStyle, none, this, kEditSlots[i].id);
    }
}

// DTS_SHOWNONE gives the picker a "no date" state, which PushDateToPicker and ReadDateFromPicker
// map to a date that is not valid.
void CSamInfoDlg::CreateDatePicker()
{
    m_picker.Create(WS_CHILD | WS_TABSTOP | DTS_SHOWNONE, CRect(0, 0, 0, 0), this, IDC_COLLECT_DATE);
}

// Clears the list first, so it can be called again after a language change without doubling the
// entries.
void CSamInfoDlg::FillListItems(CMyNewCb& list, const int* texts, int count)
{
    list.list.ResetContent();
    for (int i = 0; i < count; ++i) {
        list.list.AddString(Text(texts[i]), FALSE);
    }
}

void CSamInfoDlg::InitCombos()
{
    for (CMyNewCb* list : {&m_cbType, &m_cbSex}) {
        StyleSampleField(*list, ScaleMean(kSamInfoFontSize));
        list->textColours[CMyNewEdit::kDisabled] = kSampleFieldDisabledText;
        StyleSampleDropList(*list, ScaleMean(kSamInfoFontSize));
        list->caretHidden = 1;
        list->setNotify = 1;
    }
    // The tag set here is the one the change handlers use to tell the fields apart.
    m_cbType.controlTag = FIELD_SAMPLE_TYPE;
    m_cbSex.controlTag = FIELD_SEX;
    FillListItems(m_cbType, kSamInfoTypeTexts, static_cast<int>(std::size(kSamInfoTypeTexts)));
    FillListItems(m_cbSex, kSexTexts, static_cast<int>(std::size(kSexTexts)));
    m_cbType.UpdateTextMetrics();
    m_cbSex.UpdateTextMetrics();
}

void CSamInfoDlg::InitEdits()
{
    for (int i = 0; i < kEditCount; ++i) {
        CMyNewEdit& edit = m_edits[i];
        StyleSampleField(edit, ScaleMean(kSamInfoFontSize));
        edit.textColours[CMyNewEdit::kDisabled] = kSampleFieldDisabledText;
        edit.controlTag = kEditSlots[i].tag;
        edit.editNotify = 1;
        edit.UpdateTextMetrics();
    }
}

// The form starts at the current time. Notification is switched on last, after the starting date
// is in the picker.
void CSamInfoDlg::InitDatePicker()
{
    m_collectDate = COleDateTime::GetCurrentTime();
    PushDateToPicker();
    m_picker.SetFont(g_strUiFontFace, ScaleMean(kSamInfoFontSize), 400, 1);
    m_picker.id = FIELD_COLLECT_DATE;
    m_picker.notify = 1;
}

void CSamInfoDlg::LayoutControls()
{
    // OnSize can arrive while the dialog is being built, before there are controls to move.
    if (!m_bInitialised) {
        return;
    }
    for (int row = 0; row < kRowCount; ++row) {
        CWnd* control =
            kRows[row].tag == FIELD_COLLECT_DATE ? static_cast<CWnd*>(&m_picker) : FieldOfTag(kRows[row].tag);
        control->MoveWindow(DesignRect(kControlLeft, RowTop(row), kControlWidth, kSamInfoRowHeight));
    }
    Invalidate();
}

void CSamInfoDlg::ShowControls()
{
    m_cbType.ShowWindow(SW_SHOW);
    m_cbSex.ShowWindow(SW_SHOW);
    for (CMyNewEdit& edit : m_edits) {
        edit.ShowWindow(SW_SHOW);
    }
    m_picker.ShowWindow(SW_SHOW);
}

void CSamInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutControls();
}

// Background, frame and labels are drawn on one canvas and copied in a single step, which avoids
// flicker. Returning TRUE tells Windows that the background is done.
BOOL CSamInfoDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kPageBackColour);
    // The outline ends at width - 1 and height - 1, the last pixels inside the client area.
    DrawRoundRectSimple(&dc, 0.0f, 0.0f, static_cast<float>(client.Width() - 1),
                        static_cast<float>(client.Height() - 1), 8.0f, 0xFFD8D8D8, 1.0f, 0xFFFFFFFF);
    for (int row = 0; row < kRowCount; ++row) {
        DrawLabel(dc, Text(kRows[row].label),
                  DesignRect(kLabelLeft, RowTop(row), kControlLeft - kLabelLeft, kSamInfoRowHeight));
    }
    canvas.CopyTo(pDC);
    return TRUE;
}

void CSamInfoDlg::DrawLabel(CDC& dc, const CString& text, const CRect& room)
{
    // A label longer than the room left of its control (longer English ones) takes two lines.
    CRect needed(room.left, 0, room.right - ScaleX(4), 0);
    CFont* old = dc.SelectObject(&font);
    // DT_CALCRECT draws nothing; it only adjusts the rectangle to the wrapped text. The label font
    // must be selected for this, and the old one is put back afterwards.
    dc.DrawText(text, &needed, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
    dc.SelectObject(old);
    // One and a half line heights separates one line from two: with a fontHeight of 16 the limit
    // is 24, which a second line exceeds.
    if (needed.Height() <= fontHeight * 3 / 2) {
        DrawKitText(dc, text, room, font, kFormText, kTextLeftLine | DT_END_ELLIPSIS);
        return;
    }
    // DT_VCENTER works for single lines only, so wrapped text is centred by hand: 32 pixels of
    // text in a room of 40 start 4 below its top. Text taller than the room starts at the top
    // instead of above it.
    const int top = room.top + std::max(0, (room.Height() - needed.Height()) / 2);
    DrawKitText(dc, text, CRect(room.left, top, room.right - ScaleX(4), room.bottom), font, kFormText,
                DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS);
}

// ---- what the sample page shows ------------------------------------------------------------

void CSamInfoDlg::SelectSilently(CMyNewCb& list, int position)
{
    if (position < 0 || list.SetCurSel(position, TRUE, TRUE) != CMyNewCb::kDone) {
        list.SetCurSel(-1, TRUE, TRUE);
    }
}

void CSamInfoDlg::PushDateToPicker()
{
    SYSTEMTIME date{};
    if (m_collectDate.GetAsSystemTime(date)) {
        m_picker.SetTime(&date);
    } else {
        // A null time switches the picker to "no date"; this is how a stored text that could not
        // be parsed appears.
        m_picker.SetTime(nullptr);
    }
}

void CSamInfoDlg::ReadDateFromPicker()
{
    SYSTEMTIME date{};
    if (m_picker.GetTime(&date) != GDT_VALID) {
        // With the status null the date formats to an empty text, and OnDateChanged passes that on
        // as "no date".
        m_collectDate.SetStatus(COleDateTime::null);
        return;
    }
    // The picker holds the day; the time of day stays the one the form had.
    m_collectDate.SetDateTime(date.wYear, date.wMonth, date.wDay, m_collectDate.GetHour(),
                              m_collectDate.GetMinute(), m_collectDate.GetSecond());
}

// The fields become empty, but the date goes to the current time, not to "no date".
void CSamInfoDlg::ClearInfo()
{
    m_bUpdating = 1;
    SelectSilently(m_cbType, -1);
    SelectSilently(m_cbSex, -1);
    for (CMyNewEdit& edit : m_edits) {
        edit.SetText(CString(), TRUE, TRUE);
    }
    m_collectDate = COleDateTime::GetCurrentTime();
    PushDateToPicker();
    m_bUpdating = 0;
}

void CSamInfoDlg::ShowTubeInfo(const CTubeInfo* tube)
{
    if (tube == nullptr) {
        // Comes before the flag is set because ClearInfo sets and resets m_bUpdating itself.
        ClearInfo();
        return;
    }
    m_bUpdating = 1;
    // The map gives the list position for a sample type, so its positions have to agree with the
    // order of kSamInfoTypeTexts. A type it lacks shows no selection.
    const auto found = theApp.m_sampleTypeComboIndex.find(tube->GetSampleType());
    SelectSilently(m_cbType, found == theApp.m_sampleTypeComboIndex.end() ? -1 : found->second);
    // Code 1 selects position 0 and code 2 position 1; code 0 becomes -1 and clears the list.
    SelectSilently(m_cbSex, tube->GetSexuality() - 1);
    const struct
    {
        int tag;
        CString text;
    } texts[] = {
        {FIELD_SAMPLE_ID, tube->GetSampleID()},       {FIELD_SAMPLE_NAME, tube->GetSampleName()},
        {FIELD_PATIENT_NAME, tube->GetPatientName()}, {FIELD_AGE, tube->GetAgeString()},
        {FIELD_PROPOSER, tube->GetProposer()},        {FIELD_DEPARTMENT, tube->GetDepartment()},
        {FIELD_CASE_ID, tube->GetCaseID()},           {FIELD_BED_NO, tube->GetBedNo()},
        {FIELD_HOSPITAL, tube->GetHospital()},        {FIELD_CLINIC_ID, tube->GetClinicID()},
        {FIELD_COMMENTS, tube->GetComments()},
    };
    for (const auto& field : texts) {
        FieldOfTag(field.tag)->SetText(field.text, TRUE, TRUE);
    }
    const CString collected = tube->GetCollectDate();
    // A well without a collect date shows the current time. That is display only: the listener
    // hears of a date only through OnDateChanged, which returns early while m_bUpdating is set.
    m_collectDate = collected.IsEmpty() ? COleDateTime::GetCurrentTime() : ParseCollectDate(collected);
    PushDateToPicker();
    m_bUpdating = 0;
}

void CSamInfoDlg::EnableInfo(BOOL enable)
{
    // Reduced to a bool because any nonzero BOOL means enabled; fields already in the wanted state
    // are left alone.
    const bool wanted = enable != FALSE;
    for (int tag : {FIELD_SAMPLE_TYPE, FIELD_SEX}) {
        CMyNewEdit* list = FieldOfTag(tag);
        if ((list->enabled != FALSE) != wanted) {
            list->SetEnable(wanted);
        }
    }
    for (CMyNewEdit& edit : m_edits) {
        if ((edit.enabled != FALSE) != wanted) {
            edit.SetEnable(wanted);
        }
    }
    if (m_picker.GetSafeHwnd() != nullptr) {
        m_picker.EnableWindow(enable);
    }
    m_bEnabled = wanted ? 1 : 0;
}

void CSamInfoDlg::RefreshLanguage()
{
    SetFaceName(g_strUiFontFace);
    const struct
    {
        CMyNewCb* list;
        const int* texts;
        int count;
    } lists[] = {{&m_cbType, kSamInfoTypeTexts, static_cast<int>(std::size(kSamInfoTypeTexts))},
                 {&m_cbSex, kSexTexts, static_cast<int>(std::size(kSexTexts))}};
    for (const auto& entry : lists) {
        CMyNewCb& list = *entry.list;
        const CString shown = list.GetText();
        // The position has to be found before FillListItems replaces the entries, while the shown
        // text is still in the same language as the list. A text found at position 1 is thus
        // replaced by the new language's entry 1; an empty or unmatched text stays unselected.
        const int position = shown.IsEmpty() ? -1 : list.list.FindString(shown);
        list.SetFaceName(g_strUiFontFace);
        list.list.SetFaceName(g_strUiFontFace);
        FillListItems(list, entry.texts, entry.count);
        SelectSilently(list, position);
        list.UpdateTextMetrics();
    }
    for (CMyNewEdit& edit : m_edits) {
        edit.SetFaceName(g_strUiFontFace);
        edit.UpdateTextMetrics();
    }
    m_picker.SetFaceName(g_strUiFontFace);
    m_picker.Invalidate();
    // The labels are no controls: OnEraseBkgnd fetches their text at each painting, so a repaint
    // is enough to change their language.
    Invalidate();
}

// Returns 1 when the mode was already set and 0 when it changed.
int CSamInfoDlg::SetEditMode(int newMode)
{
    if (mode == newMode) {
        return 1;
    }
    mode = newMode;
    return 0;
}

// ---- user changes ---------------------------------------------------------------------------

int CSamInfoDlg::OnTextEdited(int tag)
{
    if (!IsTextFieldTag(tag)) {
        return FIELD_OTHER_TAG;
    }
    CMyNewEdit* field = FieldOfTag(tag);
    if (field == nullptr || field->GetSafeHwnd() == nullptr) {
        return FIELD_NO_WINDOW;
    }
    if (m_pListener == nullptr) {
        return FIELD_NO_LISTENER;
    }
    const CString text = field->GetText();
    // Only the age also travels as a number: "35" sends 35, while an empty or non-numeric text
    // sends 0. The text goes along unchanged in either case.
    m_pListener->OnSampleFieldChanged(tag, text, tag == FIELD_AGE ? _wtoi(text.GetString()) : 0, 0.0);
    return FIELD_SENT;
}

int CSamInfoDlg::OnTextSet(int tag)
{
    if (tag != FIELD_SAMPLE_TYPE && tag != FIELD_SEX) {
        return FIELD_OTHER_TAG;
    }
    CMyNewCb& list = tag == FIELD_SAMPLE_TYPE ? m_cbType : m_cbSex;
    if (list.GetSafeHwnd() == nullptr) {
        return FIELD_NO_WINDOW;
    }
    if (m_pListener == nullptr) {
        return FIELD_NO_LISTENER;
    }
    const CString text = list.GetText();
    // The position plus one is the sex code, so the second entry sends 2. A text not in the list
    // gives -1 + 1 = 0, meaning no sex chosen. The sample type is sent as text only, with the
    // value 0.
    const int value = tag == FIELD_SEX ? list.list.FindString(text) + 1 : 0;
    m_pListener->OnSampleFieldChanged(tag, text, std::max(value, 0), 0.0);
    return FIELD_SENT;
}

int CSamInfoDlg::OnDateChanged(int tag)
{
    // Tested first, so filling the form neither shows the tip nor writes a date back to the wells.
    if (m_bUpdating) {
        return DATE_UPDATING;
    }
    if (tag != FIELD_COLLECT_DATE) {
        return DATE_OTHER_TAG;
    }
    if (m_picker.GetSafeHwnd() == nullptr) {
        return DATE_NO_PICKER;
    }
    // m_collectDate must be refreshed before it is formatted, since the text sent is made from it
    // and not from the picker.
    ReadDateFromPicker();
    const CString text = m_collectDate.Format(kDateFormat);
    // Switching the date off is no date of another day.
    if (!text.IsEmpty() && text.Left(10) != COleDateTime::GetCurrentTime().Format(u"%Y-%m-%d")) {
        ShowTip(Text(kTextNotToday));
    }
    if (m_pListener == nullptr) {
        return DATE_NO_LISTENER;
    }
    m_pListener->OnSampleFieldChanged(FIELD_COLLECT_DATE, text, 0, 0.0);
    return DATE_SENT;
}

// The message's wParam carries the field tag, and the handler's result code goes back to the
// sender as the message result.
LRESULT CSamInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CMyNewEdit::kTextEdited:
        return OnTextEdited(static_cast<int>(wParam));
    case CMyNewEdit::kTextSet:
        return OnTextSet(static_cast<int>(wParam));
    case CMyDateTimeCtrl::kDateChanged:
        return OnDateChanged(static_cast<int>(wParam));
    default:
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
}
