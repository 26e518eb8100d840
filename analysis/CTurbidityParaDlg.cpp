/*
 * Runs the dialog that edits a calibration's turbidity settings, one row per dye. Values travel
 * through m_rows: LoadFromCalibration fills them, DoDataExchange(false) shows them,
 * DoDataExchange(true) reads the controls back and StoreIntoCalibration writes them out. A click
 * on a row's check box updates m_rows at once and switches the row's two edits. OnOK stores only
 * when every entry parses and something differs from the calibration.
 */
#include "analysis/CTurbidityParaDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "external/cyclonix/CCalibrateParaTurbidity.h"
#include "platform/WindowDefs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The template is laid out in dialog units of an 8-point dialog font.
int DluX(int x)
{
    // A horizontal dialog unit is a quarter of the font's base width, here 6 pixels; a vertical
    // one is an eighth of its height, here 13. The division truncates: 279 units give 418 pixels.
    return x * 3 / 2;
}

int DluY(int y)
{
    return y * 13 / 8;
}

CRect DluRect(int x, int y, int w, int h)
{
    // Converts the edges rather than the size, so rectangles that share an edge in dialog units
    // also share it in pixels. For x = 13 and w = 21 the edges are 19 and 51.
    return CRect(DluX(x), DluY(y), DluX(x + w), DluY(y + h));
}

constexpr int kWidthDlu = 279;
constexpr int kHeightDlu = 191;
constexpr int kRowTopsDlu[CTurbidityParaDlg::kRowCount] = {34, 58, 81, 104, 126};
// Initial captions only; the first DoDataExchange(false) replaces them with the rows' labels.
constexpr const char16_t* kRowTitles[CTurbidityParaDlg::kRowCount] = {u"Dye1", u"Dye2", u"Dye3", u"Dye4",
                                                                      u" Dye5"};
constexpr COLORREF kFaceColour = RGB(240, 240, 240);
constexpr COLORREF kTurbidityParaTextColour = RGB(0, 0, 0);
const CString kFontFace = u"Arial";

// Whole text as a number, blanks around it allowed; locale independent.
template <typename T> bool ParseWhole(const CString& text, T& value)
{
    CString trimmed = text;
    trimmed.Trim();
    const std::string utf8 = trimmed.ToUtf8();
    if (utf8.empty()) {
        return false;
    }
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    const char* first = utf8.data() + (utf8[0] == '+' ? 1 : 0);
    const char* last = utf8.data() + utf8.size();
    T parsed{};
    const auto [end, error] = std::from_chars(first, last, parsed);
    // The end test rejects trailing text: "12a" fails, and so does "3.5" when an integer is
    // wanted, as parsing stops at the point.
    if (error != std::errc() || end != last) {
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // std::from_chars also reads "inf" and "nan", which are no use as settings.
        if (!std::isfinite(parsed)) {
            return false;
        }
    }
    value = parsed;
    return true;
}

// The whole entry as a number, or the message and the focus on the entry.
template <typename T> bool ReadNumber(CMyNewEdit& edit, T& value, const char16_t* message)
{
    if (ParseWhole(edit.GetText(), value)) {
        return true;
    }
    ShowWarning(message);
    // Set after the message, so the user returns to the entry that has to be corrected.
    edit.SetFocus();
    return false;
}

CString FloatText(float value)
{
    CString text;
    // Keeps six significant digits: 0.12345678 is shown as 0.123457, and that is what a later read
    // returns.
    text.Format(u"%g", static_cast<double>(value));
    return text;
}

} // namespace

CTurbidityParaDlg::CTurbidityParaDlg() : CDialog(kTemplateId, nullptr) {}

int CTurbidityParaDlg::EntryRows() const
{
    // Limits the calibration's count to the rows the dialog has: 7 gives 5, and no calibration
    // gives 0.
    return m_pCalibrate != nullptr ? std::clamp(m_pCalibrate->GetParaCount(), 0, kRowCount) : 0;
}

void CTurbidityParaDlg::LoadFromCalibration()
{
    // Rows past EntryRows keep these defaults, so nothing from an earlier load remains in them.
    for (tagRow& row : m_rows) {
        row = tagRow();
    }
    if (m_pCalibrate == nullptr) {
        return;
    }
    m_fJudgeValue = m_pCalibrate->m_fCurveJudgeValue;
    for (int k = 0; k < EntryRows(); ++k) {
        tagRow& row = m_rows[k];
        // The dye is the key for every later lookup and store; the label shows the channel it maps
        // to.
        row.strDye = m_pCalibrate->GetDye(k);
        row.strLabel = IntText(m_pCalibrate->GetChannel(row.strDye));
        row.bUse = m_pCalibrate->UseCalibrate(row.strDye);
        row.nAheadCycle = m_pCalibrate->GetAheadCycle(row.strDye);
        row.fAdjustRatio = m_pCalibrate->GetAdjustRatio(row.strDye);
    }
}

bool CTurbidityParaDlg::DiffersFromCalibration() const
{
    if (m_pCalibrate == nullptr) {
        return false;
    }
    for (int k = 0; k < EntryRows(); ++k) {
        const tagRow& row = m_rows[k];
        // Ratios pass through rounded text, so an exact comparison could report a change the user
        // never made.
        if (row.bUse != m_pCalibrate->UseCalibrate(row.strDye) ||
            row.nAheadCycle != m_pCalibrate->GetAheadCycle(row.strDye) ||
            std::fabs(row.fAdjustRatio - m_pCalibrate->GetAdjustRatio(row.strDye)) > kRatioTolerance) {
            return true;
        }
    }
    return m_fJudgeValue != m_pCalibrate->m_fCurveJudgeValue;
}

void CTurbidityParaDlg::StoreIntoCalibration()
{
    if (m_pCalibrate == nullptr) {
        return;
    }
    for (int k = 0; k < EntryRows(); ++k) {
        const tagRow& row = m_rows[k];
        m_pCalibrate->EnableUseCalibrate(row.strDye, row.bUse);
        m_pCalibrate->SetAheadCycle(row.strDye, row.nAheadCycle);
        m_pCalibrate->SetAdjustRatio(row.strDye, row.fAdjustRatio);
    }
    m_pCalibrate->m_fCurveJudgeValue = m_fJudgeValue;
}

BOOL CTurbidityParaDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(u"MOT Channel Adjust Parameters");
    CRect frame;
    GetWindowRect(&frame);
    // Taken before the resize, so the window keeps its centre when it gets its new size.
    const CPoint centre = frame.CenterPoint();
    const int width = DluX(kWidthDlu);
    const int height = DluY(kHeightDlu);
    MoveWindow(centre.x - width / 2, centre.y - height / 2, width, height, FALSE);
    SetBackgroundColor(kFaceColour);
    // The order matters: the exchange writes loaded rows into controls that must already exist,
    // and EnableRowEdits reads the loaded use flags.
    CreateControls();
    LoadFromCalibration();
    DoDataExchange(false);
    for (int row = 0; row < kRowCount; ++row) {
        EnableRowEdits(row);
    }
    return TRUE;
}

void CTurbidityParaDlg::CreateControls()
{
    struct Header
    {
        const char16_t* text;
        int x;
        int w;
    };
    const Header headers[] = {{u"Dye", 16, 31},
                              {u"Turbidity adjustment", 50, 81},
                              {u"Number of pre cycles", 138, 76},
                              {u"Adjust scale", 220, 49}};
    for (int i = 0; i < 4; ++i) {
        m_headers[i].SetFont(kFontFace, 13, 400, 1);
        m_headers[i].textColour = kTurbidityParaTextColour;
        m_headers[i].backColour = kFaceColour;
        m_headers[i].drawFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        m_headers[i].Create(headers[i].text, WS_CHILD | WS_VISIBLE,
                            DluRect(headers[i].x, 12, headers[i].w, 12), this);
    }
    for (int row = 0; row < kRowCount; ++row) {
        const int top = kRowTopsDlu[row];
        m_labels[row].SetFont(kFontFace, 13, 400, 1);
        m_labels[row].textColour = kTurbidityParaTextColour;
        m_labels[row].backColour = kFaceColour;
        m_labels[row].drawFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        m_labels[row].Create(kRowTitles[row], WS_CHILD | WS_VISIBLE, DluRect(13, top - 1, 21, 10), this,
                             kLabelIds[row]);
        m_checks[row].squareBox = 1;
        m_checks[row].backColour = kFaceColour;
        m_checks[row].Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, DluRect(64, top, 11, 11),
                             this, kCheckIds[row]);
        CreateEdit(m_aheadEdits[row], 138, top, kAheadIds[row]);
        CreateEdit(m_ratioEdits[row], 220, top, kRatioIds[row]);
    }
    // Kept for the data exchange; never shown.
    m_saveDefault.Create(u"保存为默认调整参数", WS_CHILD | BS_OWNERDRAW, DluRect(7, 174, 80, 10), this,
                         kSaveDefaultId);
    m_judgeLabel.Create(u"判断浊度影响曲线参数：", WS_CHILD, DluRect(7, 150, 79, 8), this);
    // Although hidden, this edit is read on OK, so it must hold a valid number;
    // DoDataExchange(false) puts one there.
    m_judgeEdit.Create(nullptr, nullptr, WS_CHILD, DluRect(96, 148, 35, 13), this, kJudgeId);
    m_btnOk.Create(u"Ok", WS_CHILD | WS_VISIBLE | WS_TABSTOP, DluRect(138, 170, 50, 14), this, IDOK);
    m_btnCancel.Create(u"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, DluRect(220, 170, 50, 14), this,
                       IDCANCEL);
    StyleOkCancelButtons(m_btnOk, m_btnCancel, 13);
}

void CTurbidityParaDlg::CreateEdit(CMyNewEdit& edit, int x, int y, UINT id)
{
    edit.SetFont(kFontFace, 13, 400, 1);
    // A plain bordered box: the kit's rounded margins would leave no room for the text.
    edit.roundedStyle = 0;
    edit.leftMargin = edit.rightMargin = 3;
    edit.topMargin = edit.bottomMargin = 2;
    const ARGB borders[4] = {0xFF7A7A7A, 0xFF7A7A7A, 0xFF0078D7, 0xFFCCCCCC};
    std::copy(std::begin(borders), std::end(borders), edit.borderColours);
    edit.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, DluRect(x, y, 35, 13), this, id);
}

void CTurbidityParaDlg::EnableRowEdits(int row)
{
    // The edits follow the use flag in m_rows, not the check box, so the flag must be updated
    // before this call.
    const BOOL on = m_rows[row].bUse != 0 ? TRUE : FALSE;
    for (CMyNewEdit* edit : {&m_aheadEdits[row], &m_ratioEdits[row]}) {
        edit->EnableWindow(on);
        edit->SetEnable(on != FALSE);
    }
}

bool CTurbidityParaDlg::ReadInt(CMyNewEdit& edit, int& value)
{
    return ReadNumber(edit, value, u"Please enter an integer.");
}

bool CTurbidityParaDlg::ReadFloat(CMyNewEdit& edit, float& value)
{
    return ReadNumber(edit, value, u"Please enter a number.");
}

bool CTurbidityParaDlg::DoDataExchange(bool save)
{
    if (!save) {
        m_saveDefault.checked = m_bSaveAsDefault;
        for (int row = 0; row < kRowCount; ++row) {
            m_labels[row].SetWindowText(m_rows[row].strLabel);
            m_checks[row].checked = m_rows[row].bUse;
            // Setting the checked member only changes data; the box has to be asked to repaint.
            m_checks[row].Invalidate();
            m_aheadEdits[row].SetText(IntText(m_rows[row].nAheadCycle));
            m_ratioEdits[row].SetText(FloatText(m_rows[row].fAdjustRatio));
        }
        m_judgeEdit.SetText(FloatText(m_fJudgeValue));
        return true;
    }
    // Reads into a copy, so a bad entry in a later row leaves m_rows untouched. Starting from the
    // current rows keeps the dye and label, which no control supplies.
    tagRow rows[kRowCount];
    std::copy(std::begin(m_rows), std::end(m_rows), rows);
    for (int row = 0; row < kRowCount; ++row) {
        rows[row].bUse = m_checks[row].checked ? 1 : 0;
        // Stops at the first bad entry, so the user gets one message at a time. Rows with disabled
        // edits are read as well.
        if (!ReadInt(m_aheadEdits[row], rows[row].nAheadCycle) ||
            !ReadFloat(m_ratioEdits[row], rows[row].fAdjustRatio)) {
            return false;
        }
    }
    float judge = 0.0f;
    if (!ReadFloat(m_judgeEdit, judge)) {
        return false;
    }
    std::copy(std::begin(rows), std::end(rows), m_rows);
    m_fJudgeValue = judge;
    m_bSaveAsDefault = m_saveDefault.checked ? 1 : 0;
    return true;
}

BOOL CTurbidityParaDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT* check = std::find(std::begin(kCheckIds), std::end(kCheckIds), id);
    if (check != std::end(kCheckIds) && HIWORD(wParam) == BN_CLICKED) {
        // The position in the id table is the row number: the third id gives row 2.
        const int row = static_cast<int>(check - std::begin(kCheckIds));
        m_rows[row].bUse = m_checks[row].checked ? 1 : 0;
        EnableRowEdits(row);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CTurbidityParaDlg::OnOK()
{
    if (!DoDataExchange(true)) {
        // The dialog stays open with the focus on the bad entry.
        return;
    }
    // Must be worked out before storing, since afterwards the rows and the calibration would
    // agree.
    m_bChanged = DiffersFromCalibration() ? 1 : 0;
    if (m_bChanged) {
        StoreIntoCalibration();
    }
    EndDialog(IDOK);
}
