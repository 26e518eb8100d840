/*
 * Keeps a four-column grid in step with the user records of the configuration database. Each
 * command checks the logged-in user's level first, then the selection or a dialog, and passes the
 * database's result code to CheckStored, which rebuilds the grid after a refusal. Rows hold
 * nothing but text, so the name cell is the key for finding a record again, and the role cell has
 * to be translated back when the language changes. The grid exists only after OnInitDialog, which
 * is why resizing and language changes test for it first.
 */
#include "shell/CUserManageSetDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CConfigureDB.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/CWaitCursor.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "shell/CAddUserDlg.h"
#include "shell/CAmploraApp.h"
#include "shell/CEditUserDlg.h"
#include "shell/UserLevel.h"

#include <algorithm>

namespace {

constexpr COLORREF kPageColour = RGB(230, 244, 245);
constexpr int kTextNumber = 29;
constexpr int kUserManageSetTextName = 350;
constexpr int kUserManageSetTextRole = 351;
constexpr int kUserManageSetTextMnemonic = 352;
constexpr int kUserManageSetTextNormalUser = 355;
constexpr int kUserManageSetTextAdministrator = 356;
constexpr int kTextNoRightToAdd = 354;
constexpr int kTextNoRightToEdit = 373;
constexpr int kTextNoRightToDelete = 364;
constexpr int kTextNoUsersToEdit = 374;
constexpr int kTextSelectUserToEdit = 375;
constexpr int kTextOnlyOneToEdit = 376;
constexpr int kTextNoUsersToDelete = 365;
constexpr int kTextSelectUsersToDelete = 366;
constexpr int kTextDeleteQuestion = 367;
constexpr int kTextDatabaseRefused = 560;
constexpr int kListWidth = 1720;
constexpr int kListHeight = 840;
constexpr int kRowHeight = 53;

// Reads the level at each call, so a change of login counts from the next command on. Only
// USER_LEVEL_NORMAL is turned away; every other value passes.
bool MayManageUsers()
{
    return theApp.m_user.m_nLevel != USER_LEVEL_NORMAL;
}

// Grid rows count from 0 and the shown numbers from 1, so row 0 reads "1".
CString RowNumber(int row)
{
    CString text;
    text.Format(u"%d", row + 1);
    return text;
}

} // namespace

CUserManageSetDlg::CUserManageSetDlg() : CDialogEx(129) {}

CString CUserManageSetDlg::RoleText(int level)
{
    return Text(level == USER_LEVEL_NORMAL ? kUserManageSetTextNormalUser : kUserManageSetTextAdministrator);
}

BOOL CUserManageSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_userList.Create(CMyLstCtrl::kTemplate, this);
    m_userList.m_nRowHeight = ScaleY(kRowHeight);
    m_userList.textColour = RGB(57, 69, 101);
    m_userList.m_bInPlaceEdit = 0;
    SetListFonts();
    // The columns start without a title, because SetColumnTitles sets the titles and runs again
    // after a change of language. The loop needs the eColumn values to stay consecutive.
    for (int col = COL_NUMBER; col <= COL_MNEMONIC; ++col) {
        m_userList.InsertColumn(col, CString(), FALSE);
    }
    SetColumnTitles();
    LayoutList();
    FillUserList();
    m_userList.ShowWindow(SW_SHOW);
    // Lets OnSize lay out the grid from here on. A size message that arrives earlier would reach a
    // grid that has no window or columns yet.
    m_bOpened = 1;
    return TRUE;
}

// Takes the font face from g_strUiFontFace at each call, so calling it again is enough to pick up
// another face.
void CUserManageSetDlg::SetListFonts()
{
    m_userList.SetHeaderFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    m_userList.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
}

void CUserManageSetDlg::SetColumnTitles()
{
    // Indexed by eColumn, so the order must follow the enum and a new column needs its entry here.
    const int ids[4] = {kTextNumber, kUserManageSetTextName, kUserManageSetTextRole,
                        kUserManageSetTextMnemonic};
    for (int col = COL_NUMBER; col <= COL_MNEMONIC; ++col) {
        m_userList.SetColumnTitle(Text(ids[col]), col, FALSE);
    }
    m_userList.Invalidate();
}

// Position and sizes come from the constants and the screen scale, not from the dialog's client
// area.
void CUserManageSetDlg::LayoutList()
{
    const int width = ScaleX(kListWidth);
    m_userList.MoveWindow(ScaleX(16), ScaleY(16), width, ScaleY(kListHeight));
    const int fixed[3] = {ScaleX(60), ScaleX(466), ScaleX(540)};
    for (int col = 0; col < 3; ++col) {
        m_userList.SetColumnWidth(col, fixed[col]);
    }
    // The last column takes what the three fixed ones and the two side borders leave. At a scale
    // of 1 with a border of 1 that is 1720 - 60 - 466 - 540 - 2 = 652. The clamp below keeps the
    // width from going negative.
    const int rest = width - fixed[0] - fixed[1] - fixed[2] - 2 * m_userList.m_nBorderWidth;
    m_userList.SetColumnWidth(COL_MNEMONIC, std::max(0, rest));
}

void CUserManageSetDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bOpened) {
        LayoutList();
    }
}

int CUserManageSetDlg::FillUserList()
{
    // The old rows go before the database is asked, so a missing database or a failed search
    // leaves an empty grid, not stale users.
    m_userList.DeleteAllRows(FALSE);
    CConfigureDB* database = CConfigureDB::GetInstance();
    if (database == nullptr || database->IsOpen() == 0) {
        m_userList.Invalidate();
        return FILL_NO_DATABASE;
    }
    // The records are owned here once SearchUser has filled the vector. The loop deletes each one
    // even when the search reports failure with 0; deleting a null entry does nothing.
    std::vector<CDBUserInfo*> users;
    const int found = database->SearchUser(users);
    for (CDBUserInfo* user : users) {
        if (found != 0 && user != nullptr) {
            AppendRow(*user);
        }
        delete user;
    }
    m_userList.Invalidate();
    return found != 0 ? FILL_OK : FILL_SEARCH_FAILED;
}

void CUserManageSetDlg::AppendRow(const CDBUserInfo& user)
{
    // The row count before the insertion is the new row's index: with three rows the new one gets
    // index 3 and shows "4". Repainting is left to the callers, which do it once after their last
    // row.
    const int row = m_userList.GetRowCount();
    m_userList.InsertRowEx(row, ScaleY(kRowHeight), FALSE);
    m_userList.SetCellText(RowNumber(row), row, COL_NUMBER, FALSE);
    SetRowTexts(row, user);
}

// Leaves the number cell alone, since an edit does not move the row.
void CUserManageSetDlg::SetRowTexts(int row, const CDBUserInfo& user)
{
    m_userList.SetCellText(user.GetName(), row, COL_NAME, FALSE);
    m_userList.SetCellText(RoleText(user.m_nLevel), row, COL_ROLE, FALSE);
    m_userList.SetCellText(user.GetMnemonic(), row, COL_MNEMONIC, FALSE);
}

void CUserManageSetDlg::RenumberFrom(int row)
{
    // A negative start counts as 0, and a start at or past the end changes nothing.
    for (int i = std::max(0, row); i < m_userList.GetRowCount(); ++i) {
        m_userList.SetCellText(RowNumber(i), i, COL_NUMBER, FALSE);
    }
}

// The busy cursor lasts as long as this call, so store must finish its work before it returns.
// That also lets the callers' lambdas hold their dialog by reference.
int CUserManageSetDlg::StoreBusy(const std::function<int()>& store)
{
    // Storing a password hashes it, which takes a second or two on purpose.
    CWaitCursor wait;
    return store();
}

void CUserManageSetDlg::CheckStored(int result)
{
    if (result == CConfigureDB::CDB_OK) {
        return;
    }
    // The refill acts as the undo: the grid was changed to match the request, and reading the
    // users again puts back what is really stored.
    ShowWarning(Text(kTextDatabaseRefused));
    FillUserList();
}

void CUserManageSetDlg::AddUser()
{
    if (!MayManageUsers()) {
        ShowWarning(Text(kTextNoRightToAdd));
        return;
    }
    CAddUserDlg dialog;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // The row appears before the store starts, as storing can take a noticeable time.
    AppendRow(dialog.m_user);
    m_userList.Invalidate();
    CConfigureDB* database = CConfigureDB::GetInstance();
    if (database != nullptr) {
        CheckStored(StoreBusy([database, &dialog] { return database->InsertUserRecord(dialog.m_user); }));
    }
}

void CUserManageSetDlg::EditUser()
{
    if (!MayManageUsers()) {
        ShowWarning(Text(kTextNoRightToEdit));
        return;
    }
    // The checks run from the empty grid to the selection, so the user hears the first thing that
    // stands in the way. Exactly one row must be selected, because the dialog works on one record.
    if (m_userList.GetRowCount() == 0) {
        ShowTip(Text(kTextNoUsersToEdit));
        return;
    }
    const std::vector<int> selected = m_userList.GetSelectedRows();
    if (selected.empty()) {
        ShowTip(Text(kTextSelectUserToEdit));
        return;
    }
    if (selected.size() > 1) {
        ShowWarning(Text(kTextOnlyOneToEdit));
        return;
    }
    const int row = selected.front();
    CConfigureDB* database = CConfigureDB::GetInstance();
    CDBUserInfo stored;
    // The grid lacks the full record, so it is read back by the name in the row. Without a match
    // no dialog opens.
    if (database == nullptr || database->SearchUser(m_userList.GetCellText(row, COL_NAME), stored) == 0) {
        return;
    }
    CEditUserDlg dialog(stored);
    // An edit that compares equal to the stored record is dropped, so neither grid nor database is
    // touched.
    if (dialog.DoModal() != IDOK || dialog.m_edited == stored) {
        return;
    }
    SetRowTexts(row, dialog.m_edited);
    m_userList.Invalidate();
    CheckStored(StoreBusy([database, &dialog] { return database->UpdateUserRecord(dialog.m_edited); }));
}

void CUserManageSetDlg::DeleteUsers()
{
    if (!MayManageUsers()) {
        ShowWarning(Text(kTextNoRightToDelete));
        return;
    }
    if (m_userList.GetRowCount() == 0) {
        ShowWarning(Text(kTextNoUsersToDelete));
        return;
    }
    const std::vector<int> selected = m_userList.GetSelectedRows();
    if (selected.empty()) {
        ShowWarning(Text(kTextSelectUsersToDelete));
        return;
    }
    if (ShowQuery(Text(kTextDeleteQuestion)) != IDYES) {
        return;
    }
    // Keeps the last refusal. A refused user does not stop the loop: with the answers OK, refused,
    // OK the other two are deleted and the result is the refusal.
    int result = CConfigureDB::CDB_OK;
    if (CConfigureDB* database = CConfigureDB::GetInstance()) {
        for (int row : selected) {
            CDBUserInfo named;
            named.SetName(m_userList.GetCellText(row, COL_NAME));
            const int one = database->DeleteUserRecord(named);
            if (one != CConfigureDB::CDB_OK) {
                result = one;
            }
        }
    }
    // The names had to be read before this, as the rows vanish here. Refused users lose their row
    // too; the refill in CheckStored brings them back.
    m_userList.DeleteRows(selected, FALSE);
    // The selection is not assumed to be sorted, and it is known not to be empty here. Deleting
    // rows 4 and 2 renumbers from 2, so the former row 3 changes from "4" to "3".
    RenumberFrom(*std::min_element(selected.begin(), selected.end()));
    m_userList.Invalidate();
    CheckStored(result);
}

void CUserManageSetDlg::RefreshLanguage()
{
    // Before the grid exists there is nothing to change; OnInitDialog writes all texts in the
    // language then current.
    if (m_userList.GetSafeHwnd() == nullptr) {
        return;
    }
    SetListFonts();
    SetColumnTitles();
    SetRoleTexts();
}

void CUserManageSetDlg::SetRoleTexts()
{
    // The cell says which role a row has in whichever language it was written.
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    for (int row = 0; row < m_userList.GetRowCount(); ++row) {
        const CString role = m_userList.GetCellText(row, COL_ROLE);
        // The level is not kept in the grid, so it is worked out from the cell. A match with the
        // normal user's text in either language means normal; any other text is rewritten as
        // administrator.
        const bool normal =
            role == language->GetText(kUserManageSetTextNormalUser, CLanguageInfo::kEnglish) ||
            role == language->GetText(kUserManageSetTextNormalUser, CLanguageInfo::kChinese);
        m_userList.SetCellText(RoleText(normal ? USER_LEVEL_NORMAL : USER_LEVEL_ADMINISTRATOR), row, COL_ROLE,
                               FALSE);
    }
    m_userList.Invalidate();
}

BOOL CUserManageSetDlg::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area, so a separate erase would only add flicker.
    return TRUE;
}

void CUserManageSetDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kPageColour);
    // The right and bottom edges are one less than the size, so the outline falls on the last
    // pixel: a width of 800 gives 799. The page colour stays visible outside the rounded corners.
    DrawRoundRectSimple(&dc, 0.0f, 0.0f, static_cast<float>(client.Width() - 1),
                        static_cast<float>(client.Height() - 1), 8.0f, 0xFFD8D8D8, 1.0f, 0xFFFFFFFF);
    canvas.CopyTo(&paintDC);
}
