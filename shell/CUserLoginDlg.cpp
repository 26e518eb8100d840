#include "shell/CUserLoginDlg.h"

#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CConfigureDB.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/DesktopFunctions.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/StandInScreens.h"

#include <algorithm>

namespace {
const char16_t* const kBuiltInNames[] = {u"user", u"admin", u"KZTV"};
const int kBuiltInLevels[] = {6, 1, 3};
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
    CoverWorkArea(*this);
    m_background = LoadStrip(u".\\BkPic\\LoginBk.png");
    m_logo = LoadStrip(kLogoPath);
    m_nameIcon = LoadStrip(u".\\BkPic\\username.png");
    m_passwordIcon = LoadStrip(u".\\BkPic\\code.png");
    const CRect login(ScaleX(422), ScaleY(633), ScaleX(422 + 384), ScaleY(633 + 40));
    const CRect exit(ScaleX(822), ScaleY(633), ScaleX(822 + 80), ScaleY(633 + 40));
    m_btnLogin.Create(Text(144), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, login, this, IDC_LOGIN);
    m_btnExit.Create(Text(206), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, exit, this, IDC_EXIT);
    StyleOkCancelButtons(m_btnLogin, m_btnExit, 18);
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
    const int top = field == FIELD_NAME ? 473 : 547;
    return CRect(ScaleX(422), ScaleY(top), ScaleX(422 + 480), ScaleY(top + 40));
}

BOOL CUserLoginDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CUserLoginDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, RGB(230, 244, 245));
    const auto x = [](int design) { return static_cast<float>(ScaleX(design)); };
    const auto y = [](int design) { return static_cast<float>(ScaleY(design)); };
    DrawRoundRect(&dc, x(360), y(240), x(960) - x(360), y(840) - y(240) - 1, 16, 0, 0, 16, TRUE, 0xFFD8D8D8,
                  1, TRUE, 0xFFFFFFFF);
    DrawProgramPicture(dc, m_background.get(), CRect(ScaleX(960), ScaleY(240), ScaleX(1554), ScaleY(840)));
    CRect bar(ScaleX(394), ScaleY(310), ScaleX(394 + 12), ScaleY(310 + 4));
    dc.FillSolidRect(&bar, RGB(6, 145, 157));
    bar = CRect(ScaleX(398), ScaleY(306), ScaleX(398 + 4), ScaleY(306 + 12));
    dc.FillSolidRect(&bar, RGB(6, 145, 157));
    DrawShellText(dc, Text(140), CRect(ScaleX(422), ScaleY(290), ScaleX(722), ScaleY(334)), 30, 500,
                  RGB(0, 87, 95), kTextLeftLine);
    DrawShellText(dc, Text(207), CRect(ScaleX(422), ScaleY(356), ScaleX(902), ScaleY(386)), 20, 500,
                  RGB(57, 69, 101), kTextLeftLine);
    DrawField(dc, FIELD_NAME);
    DrawField(dc, FIELD_PASSWORD);
    // The product's mark under the buttons, where the panel is otherwise empty.
    DrawProgramPicture(dc, m_logo.get(), CRect(ScaleX(422), ScaleY(760), ScaleX(422 + 76), ScaleY(800)));
    canvas.CopyTo(&paintDC);
}

void CUserLoginDlg::DrawField(CDC& dc, int field)
{
    const CRect box = FieldRect(field);
    const ARGB border = field == m_nField ? 0xFF06919D : 0xFFD8D8D8;
    DrawRoundRect(&dc, static_cast<float>(box.left), static_cast<float>(box.top),
                  static_cast<float>(box.Width() - 1), static_cast<float>(box.Height() - 1), 4, 4, 4, 4, TRUE,
                  border, 1, TRUE, 0xFFFFFFFF);
    const int iconSize = ScaleY(22);
    const int iconTop = box.top + (box.Height() - iconSize) / 2;
    const CRect icon(box.left + ScaleX(14), iconTop, box.left + ScaleX(14) + iconSize, iconTop + iconSize);
    DrawProgramPicture(dc, (field == FIELD_NAME ? m_nameIcon : m_passwordIcon).get(), icon);
    CRect text(box.left + ScaleX(48), box.top, box.right - ScaleX(36), box.bottom);
    if (field == FIELD_NAME) {
        DrawShellText(dc, m_strName, text, 18, 400, 0x654539,
                      kTextLeftLine | DT_END_ELLIPSIS);
        // The drop-down mark of the name's combo box.
        const int cx = box.right - ScaleX(20);
        const int cy = box.top + box.Height() / 2;
        for (int row = 0; row < 5; ++row) {
            CRect line(cx - 5 + row, cy - 2 + row, cx + 5 - row, cy - 1 + row);
            dc.FillSolidRect(&line, RGB(164, 164, 164));
        }
        return;
    }
    const int dot = std::max(1, ScaleX(4));
    const int advance = std::max(dot + 1, ScaleX(9));
    for (int i = 0; i < m_strPassword.GetLength() && text.left + i * advance + dot < text.right; ++i) {
        const int left = text.left + i * advance;
        const int top = box.top + (box.Height() - dot) / 2;
        DrawEllipseFilled(&dc, 0xFF394565, 1, 0xFF394565, left, top, left + dot + 1, top + dot + 1);
    }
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
