/*
 * Shows the login page and decides which user the typed name and password stand for. OnInitDialog
 * creates the fields and buttons and offers the known names; the login button leads through
 * OnLogin and CheckLoginBusy to CheckLogin, which tries the built-in accounts first and then the
 * given users. A successful check leaves the user in m_user before the dialog ends with IDOK, so
 * the caller can rely on it only after that result. OnPaint draws the whole background itself.
 */
#include "shell/CUserLoginDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/PopupCard.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/cyclonix/CConfigureDB.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/CWaitCursor.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/UserLevel.h"

#include <algorithm>
#include <iterator>

namespace {

struct BuiltInAccount
{
    const char16_t* name;
    int level;
};

// These names win over database users. CUserDlgBase::IsNameTaken lists the same three, so a name
// added here belongs there as well.
const BuiltInAccount kBuiltInAccounts[] = {
    {kSimplifiedUserName, USER_LEVEL_SIMPLIFIED},
    {kAdministratorName, USER_LEVEL_ADMINISTRATOR},
    {kMaintenanceName, USER_LEVEL_MAINTENANCE},
};

} // namespace

// The vector holds plain pointers, so the user records must outlive the dialog.
CUserLoginDlg::CUserLoginDlg(const std::vector<CDBUserInfo*>& users)
    : CDialogEx(130), CFontSet(TRUE), m_users(users), m_background(LoadStrip(u".\\BkPic\\LoginBk.png"))
{
}

// Writes m_user only when it returns LOGIN_OK; after a failed attempt it keeps its former value.
int CUserLoginDlg::CheckLogin(const CString& name, const CString& password)
{
    for (const BuiltInAccount& account : kBuiltInAccounts) {
        if (name != account.name) {
            continue;
        }
        // The database's users are not consulted for a built-in name.
        CConfigureDB* database = CConfigureDB::GetInstance();
        // Without a database there is nothing to check against, and a built-in name is answered as
        // a wrong password.
        if (database == nullptr || database->CheckBuiltInPassword(password) == 0) {
            return LOGIN_WRONG_PASSWORD;
        }
        // Starts from an empty record, so nothing of an earlier value remains beside the name,
        // level and built-in mark set here.
        m_user = CDBUserInfo();
        m_user.SetName(name);
        m_user.m_nLevel = account.level;
        m_user.m_nBuiltIn = 1;
        return LOGIN_OK;
    }
    // The first record of that name decides; later ones are never tried.
    for (const CDBUserInfo* user : m_users) {
        if (user == nullptr || user->GetName() != name) {
            continue;
        }
        if (user->CheckPassword(password) == 0) {
            return LOGIN_WRONG_PASSWORD;
        }
        m_user = *user;
        return LOGIN_OK;
    }
    return LOGIN_UNKNOWN_USER;
}

// A function of its own because the wait cursor lasts until its object is destroyed: that happens
// on return, before OnLogin shows a warning.
int CUserLoginDlg::CheckLoginBusy(const CString& name, const CString& password)
{
    // The password hash takes a second or two on purpose; the cursor is back before any message.
    CWaitCursor wait;
    return CheckLogin(name, password);
}

// Empty fields are refused first, name before password, which spares the slow hash. A refused
// attempt leaves the dialog open for another try.
void CUserLoginDlg::OnLogin()
{
    const CString name = m_cbUser.GetText();
    const CString password = m_edPassword.GetText();
    if (name.IsEmpty()) {
        ShowWarning(Text(142));
        return;
    }
    if (password.IsEmpty()) {
        ShowWarning(Text(143));
        return;
    }
    const int result = CheckLoginBusy(name, password);
    // Everything but these two results counts as success, so a new failure code needs its own
    // branch before the last one.
    if (result == LOGIN_UNKNOWN_USER) {
        ShowWarning(Text(145));
    } else if (result == LOGIN_WRONG_PASSWORD) {
        ShowWarning(Text(146));
    } else {
        EndDialog(IDOK);
    }
}

BOOL CUserLoginDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    SetFont(g_strUiFontFace, ScaleMean(20), 500, 1);
    // OnPaint uses this second font for the title and the first one for the subtitle.
    SetFont2(g_strUiFontFace, ScaleMean(30), 500, 1);
    CreateFields();
    m_btnLogin.Create(Text(144), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, DesignRect(422, 633, 384, 40), this,
                      IDC_LOGIN);
    m_btnExit.Create(Text(206), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, DesignRect(822, 633, 80, 40), this,
                     IDC_EXIT);
    StyleOkCancelButtons(m_btnLogin, m_btnExit, 18);
    // The name is already filled in by FillUserList, so typing starts at the password. Returning
    // FALSE tells the dialog manager to keep this focus.
    m_edPassword.SetFocus();
    return FALSE;
}

void CUserLoginDlg::CreateFields()
{
    StyleField(m_cbUser, u".\\BkPic\\username.png");
    StyleField(m_edPassword, u".\\BkPic\\code.png");
    // The arrow clear of the rounded frame; the list in the fields' font.
    m_cbUser.rightMargin = ScaleX(36);
    m_cbUser.list.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_edPassword.passwordMode = 1;
    m_edPassword.dotDiameter = ScaleX(4);
    m_edPassword.dotAdvance = ScaleX(9);
    m_cbUser.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                    DesignRect(422, 473, 480, 40), this, IDC_USER);
    m_edPassword.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                        DesignRect(422, 547, 480, 40), this, IDC_PASSWORD);
    FillUserList();
}

void CUserLoginDlg::StyleField(CMyNewEdit& field, const char16_t* icon)
{
    field.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    field.iconShown = 1;
    field.iconPath = icon;
    // Border and margin together come to ScaleX(48), which leaves room for the icon: with a border
    // of 1 and no scaling, the margin is 47.
    field.leftMargin = ScaleX(48) - field.borderWidth;
    // Opaque outlines in the panel's grey and the theme's teal: the kit's defaults draw none on
    // a rounded field.
    const ARGB borders[4] = {0xFFD8D8D8, 0xFF7CC4CA, 0xFF06919D, 0xFFD1D1D1};
    const ARGB backs[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF6F6F6};
    std::copy(std::begin(borders), std::end(borders), field.borderColours);
    std::copy(std::begin(backs), std::end(backs), field.backColours);
}

// The simplified user takes position 0 and the others are appended in the order of m_users. Null
// entries are skipped without a gap: two users with a null between them get positions 1 and 2.
void CUserLoginDlg::FillUserList()
{
    // "admin" and "KZTV" are only typed, never offered.
    m_cbUser.InsertString(0, kSimplifiedUserName, FALSE);
    for (const CDBUserInfo* user : m_users) {
        if (user != nullptr) {
            m_cbUser.InsertString(m_cbUser.list.GetCount(), user->GetName(), FALSE);
        }
    }
    m_cbUser.SetText(kSimplifiedUserName, TRUE, TRUE);
}

BOOL CUserLoginDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == IDC_LOGIN) {
        OnLogin();
        return TRUE;
    }
    if (id == IDC_EXIT) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// OnPaint covers the whole client area, so erasing it first would only cause flicker.
BOOL CUserLoginDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Everything is drawn on the canvas and reaches the screen in the single copy at the end, so no
// half-drawn state shows.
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
    // The width is the difference of two scaled edges, not a scaled 600, so the card's right edge
    // meets the picture at ScaleX(960) without a rounding gap.
    DrawRoundRect(&dc, x(360), y(240), x(960) - x(360), y(840) - y(240) - 1, 16, 0, 0, 16, TRUE, 0xFFD8D8D8,
                  1, TRUE, 0xFFFFFFFF);
    // The picture is optional: if it could not be loaded, the card is shown without it.
    if (m_background) {
        DrawStripFrame(dc, *m_background, 1, 1, CRect(ScaleX(960), ScaleY(240), ScaleX(1554), ScaleY(840)));
    }
    // Two bars form a plus sign centred on (400, 312): 394 + 12/2 and 398 + 4/2 both give 400, 310
    // + 4/2 and 306 + 12/2 both give 312. That is also the middle of the title's band from 290 to
    // 334.
    CRect bar = DesignRect(394, 310, 12, 4);
    dc.FillSolidRect(&bar, RGB(6, 145, 157));
    bar = DesignRect(398, 306, 4, 12);
    dc.FillSolidRect(&bar, RGB(6, 145, 157));
    DrawKitText(dc, Text(140), CRect(ScaleX(422), ScaleY(290), ScaleX(722), ScaleY(334)), font2,
                RGB(0, 87, 95), kTextLeftLine);
    // As wide as the fields: the subtitle is longer than the title in every language.
    DrawKitText(dc, Text(207), CRect(ScaleX(422), ScaleY(356), ScaleX(902), ScaleY(386)), font,
                RGB(57, 69, 101), kTextLeftLine | DT_END_ELLIPSIS);
    canvas.CopyTo(&paintDC);
}
