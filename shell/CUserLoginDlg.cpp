#include "shell/CUserLoginDlg.h"

#include "external/cyclonix/CConfigureDB.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CFont.h"
#include "platform/CPaintDC.h"
#include "platform/DesktopFunctions.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"

namespace {
const char16_t* const kBuiltInNames[] = {u"user", u"admin", u"KZTV"};
const int kBuiltInLevels[] = {6, 1, 3};

int Scaled(int design, double scale)
{
    return static_cast<int>(design * scale);
}

CString Text(int id)
{
    return CLanguageInfo::GetInstance()->GetText(id);
}
} // namespace

CUserLoginDlg::CUserLoginDlg() : CDialogEx(130) {}

int CUserLoginDlg::CheckLogin(const CString& name, const CString& password)
{
    for (int i = 0; i < 3; ++i) {
        if (name != kBuiltInNames[i]) {
            continue;
        }
        CConfigureDB* database = CConfigureDB::GetInstance();
        if (database == nullptr || database->CheckBuiltInPassword(password) == 0) {
            return LOGIN_WRONG_PASSWORD;
        }
        m_user = CDBUserInfo();
        m_user.SetName(name);
        m_user.m_nLevel = kBuiltInLevels[i];
        m_user.m_nBuiltIn = 1;
        return LOGIN_OK;
    }
    if (m_pUsers == nullptr) {
        return LOGIN_UNKNOWN_USER;
    }
    // The first stored user of that name decides.
    for (CDBUserInfo* user : *m_pUsers) {
        if (user != nullptr && user->GetName() == name) {
            if (user->CheckPassword(password) == 0) {
                return LOGIN_WRONG_PASSWORD;
            }
            m_user = *user;
            return LOGIN_OK;
        }
    }
    return LOGIN_UNKNOWN_USER;
}

void CUserLoginDlg::TryLogin()
{
    if (m_strName.IsEmpty()) {
        Warn(142);
        return;
    }
    if (m_strPassword.IsEmpty()) {
        Warn(143);
        return;
    }
    const int result = CheckLogin(m_strName, m_strPassword);
    if (result == LOGIN_UNKNOWN_USER) {
        Warn(145);
    } else if (result == LOGIN_WRONG_PASSWORD) {
        Warn(146);
    } else {
        EndDialog(IDOK);
    }
}

void CUserLoginDlg::Warn(int textId)
{
    MessageBox(Text(textId), u"Amplora", MB_OK | MB_ICONWARNING);
}

BOOL CUserLoginDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top);
    const double xs = g_dScaleX;
    const double ys = g_dScaleY;
    CRect login(Scaled(422, xs), Scaled(640, ys), Scaled(842, xs), Scaled(690, ys));
    CRect exit(Scaled(422, xs), Scaled(710, ys), Scaled(842, xs), Scaled(760, ys));
    m_btnLogin.Create(Text(144), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, login, this, IDC_LOGIN);
    m_btnExit.Create(Text(206), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, exit, this, IDC_EXIT);
    SetFocus();
    return FALSE;
}

BOOL CUserLoginDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == IDC_LOGIN) {
        TryLogin();
        return TRUE;
    }
    if (id == IDC_EXIT) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

CRect CUserLoginDlg::FieldRect(int field) const
{
    const int top = field == FIELD_NAME ? 440 : 530;
    return CRect(Scaled(422, g_dScaleX), Scaled(top, g_dScaleY), Scaled(842, g_dScaleX),
                 Scaled(top + 56, g_dScaleY));
}

BOOL CUserLoginDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CUserLoginDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(230, 244, 245));
    const double xs = g_dScaleX;
    const double ys = g_dScaleY;
    CRect panel(Scaled(360, xs), Scaled(240, ys), Scaled(960, xs), Scaled(840, ys) - 1);
    dc.FillSolidRect(&panel, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);

    CFont title;
    title.CreateFont(-Scaled(30, g_dScaleMean), 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, g_strUiFontFace);
    CFont* old = dc.SelectObject(&title);
    dc.SetTextColor(RGB(0, 87, 95));
    CRect titleRect(Scaled(422, xs), Scaled(290, ys), Scaled(722, xs), Scaled(334, ys));
    dc.DrawText(Text(140), &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    CFont body;
    body.CreateFont(-Scaled(18, g_dScaleMean), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, g_strUiFontFace);
    dc.SelectObject(&body);
    dc.SetTextColor(RGB(57, 69, 101));
    CRect subtitle(Scaled(422, xs), Scaled(356, ys), Scaled(942, xs), Scaled(386, ys));
    dc.DrawText(Text(207), &subtitle, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    for (int field = FIELD_NAME; field <= FIELD_PASSWORD; ++field) {
        CRect box = FieldRect(field);
        const COLORREF border = field == m_nField ? RGB(6, 145, 157) : RGB(216, 216, 216);
        dc.FillSolidRect(&box, border);
        CRect inner(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
        dc.FillSolidRect(&inner, RGB(255, 255, 255));
        CString shown = m_strName;
        if (field == FIELD_PASSWORD) {
            shown = CString();
            for (int i = 0; i < m_strPassword.GetLength(); ++i) {
                shown += u"\u25CF";
            }
        }
        inner.left += Scaled(16, xs);
        dc.DrawText(shown, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

void CUserLoginDlg::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar < 0x20 || nChar == 0x7F) {
        return;
    }
    CString& text = m_nField == FIELD_NAME ? m_strName : m_strPassword;
    text += CString(std::u16string(1, static_cast<char16_t>(nChar)));
    Invalidate(FALSE);
}

void CUserLoginDlg::OnKeyDown(UINT nChar, UINT, UINT)
{
    CString& text = m_nField == FIELD_NAME ? m_strName : m_strPassword;
    if (nChar == VK_BACK && !text.IsEmpty()) {
        text = text.Left(text.GetLength() - 1);
    } else if (nChar == VK_TAB) {
        m_nField = m_nField == FIELD_NAME ? FIELD_PASSWORD : FIELD_NAME;
    } else {
        return;
    }
    Invalidate(FALSE);
}

void CUserLoginDlg::OnLButtonDown(UINT, CPoint point)
{
    for (int field = FIELD_NAME; field <= FIELD_PASSWORD; ++field) {
        if (FieldRect(field).PtInRect(point)) {
            m_nField = field;
            SetFocus();
            Invalidate(FALSE);
        }
    }
}
