// The settings area and its user page, headless: which page and buttons show, the user dialogs'
// checks in their order, and the list against the configuration database after every change,
// including changes the database refuses. Users are real stored users of a private folder.

#include "shell/CSetDlg.h"
#include "StartupTestSupport.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CConfigureDB.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "shell/CAddUserDlg.h"
#include "shell/CAmploraApp.h"
#include "shell/CEditUserDlg.h"
#include "shell/UserLevel.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tests drive a real settings area under a visible host window by sending it the commands its
// buttons send. The fixture opens a database with three users and gives theApp.m_user the
// administrator level, which several tests then lower to see what each level may do. Answers to
// modal dialogs are armed first through ExpectMessage or WithDialog, because the command that
// opens a dialog does not return until it is answered. Results are compared as two lists of
// StoredUser, one read from the database and one from the cells on screen.
class HostWindow : public CWnd
{
public:
    // The host is visible from the start because IsWindowVisible also requires every ancestor to
    // be visible.
    BOOL CreateTop(CRect rect)
    {
        return CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
};

// The common form of a database record and a list row. The defaulted comparison covers all three
// fields, and comparing vectors of it checks the order of users too.
struct StoredUser
{
    CString name;
    // The expected lists write this as a plain number: 1 for an administrator, as alice is stored,
    // and 0 for a normal user, as bob is.
    int level;
    CString mnemonic;
    bool operator==(const StoredUser& other) const = default;
};

class SetAreaTest : public StartupTest
{
protected:
    // The order matters: the base prepares the folder, and the texts and the users must exist
    // before the area that shows them is created.
    void SetUp() override
    {
        StartupTest::SetUp();
        CLanguageInfo::GetInstance()->InitLanguageText(CString::FromUtf8(File("language/language.xlsx")));
        m_nLanguage = CLanguageInfo::GetInstance()->GetLanguage();
        CLanguageInfo::GetInstance()->SetLanguage(1);
        ASSERT_EQ(CConfigureDB::GetInstance()->Open(m_folder->Folder()), CConfigureDB::CDB_OK);
        // The tests address users by row, so this order counts: alice is row 0, bob row 1 and
        // carol row 2.
        Store(u"alice", u"Secret-1", USER_LEVEL_ADMINISTRATOR, u"al");
        Store(u"bob", u"bobs pass", USER_LEVEL_NORMAL, u"");
        Store(u"carol", u"carols pw", USER_LEVEL_NORMAL, u"cc");
        // The signed-in user lives only in theApp and is not stored, so the database holds three
        // users, not four.
        theApp.m_user = CDBUserInfo();
        theApp.m_user.SetName(u"admin");
        theApp.m_user.m_nLevel = USER_LEVEL_ADMINISTRATOR;
        ASSERT_TRUE(m_host.CreateTop(CRect(0, 0, 1920, 1030)));
        ASSERT_TRUE(m_area.Create(129, &m_host));
        m_area.MoveWindow(0, 0, 1920, 960);
        m_area.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    // Undoes SetUp backwards: the windows go before the database they read, and the base goes
    // last. Closing must also work when a test has already closed the database itself.
    void TearDown() override
    {
        m_area.DestroyWindow();
        m_host.DestroyWindow();
        UiTestKit::Pump();
        theApp.m_user = CDBUserInfo();
        CLanguageInfo::GetInstance()->SetLanguage(m_nLanguage);
        CConfigureDB::GetInstance()->Close();
        StartupTest::TearDown();
    }

    // A failed ASSERT here returns from this helper only; the calling test records the failure but
    // runs on.
    static void Store(const CString& name, const CString& password, int level, const CString& mnemonic)
    {
        CDBUserInfo user;
        user.SetName(name);
        user.SetPassword(password);
        user.SetMnemonic(mnemonic);
        user.m_nLevel = level;
        ASSERT_EQ(CConfigureDB::GetInstance()->InsertUserRecord(user), CConfigureDB::CDB_OK);
    }

    static std::vector<StoredUser> Database()
    {
        std::vector<StoredUser> result;
        std::vector<CDBUserInfo*> users;
        // SearchUser hands over heap objects that the caller must delete. Its result is not
        // checked, so a search that finds nothing and one that fails both give an empty list.
        CConfigureDB::GetInstance()->SearchUser(users);
        for (CDBUserInfo* user : users) {
            result.push_back({user->GetName(), user->m_nLevel, user->GetMnemonic()});
            delete user;
        }
        return result;
    }

    // Rebuilds users from the visible cells. The role is recognised by its caption in the current
    // language: text 355 means normal and anything else counts as administrator, so exact captions
    // need a check of their own.
    std::vector<StoredUser> List() const
    {
        std::vector<StoredUser> result;
        const CMyLstCtrl& list = m_area.m_userManageDlg.m_userList;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            const CString role = list.GetCellText(row, CUserManageSetDlg::COL_ROLE);
            result.push_back({list.GetCellText(row, CUserManageSetDlg::COL_NAME),
                              role == Text(355) ? USER_LEVEL_NORMAL : USER_LEVEL_ADMINISTRATOR,
                              list.GetCellText(row, CUserManageSetDlg::COL_MNEMONIC)});
            // Each call also checks the numbering, row 0 showing "1", so a list left unnumbered
            // after a delete fails here. EXPECT is used because ASSERT cannot stand in a function
            // that returns a value.
            EXPECT_EQ(list.GetCellText(row, CUserManageSetDlg::COL_NUMBER),
                      CString::FromUtf8(std::to_string(row + 1)));
        }
        return result;
    }

    // Arms the next message box: its text is recorded and it is answered with its first button.
    void ExpectMessage()
    {
        UiTestKit::AnswerDialog([this](CDialog& box) {
            // Holds for every box armed this way: the busy cursor must be gone before the user is
            // asked or told anything.
            EXPECT_FALSE(UiTestKit::WaitCursorShown());
            // The cast to a reference throws if some other dialog opens instead of a message box.
            m_messages.push_back(dynamic_cast<CMyGeneTipDlg&>(box).text);
            box.SendMessage(WM_COMMAND, CMyGeneTipDlg::kFirstButtonId);
        });
    }

    // Runs an action of the area with play acting on the user dialog it opens.
    template <typename Dialog> void WithDialog(UINT command, std::function<void(Dialog&)> play)
    {
        UiTestKit::AnswerDialog([play](CDialog& shown) {
            // Lets messages still waiting from the dialog's opening run before play touches its
            // controls.
            UiTestKit::Pump();
            play(dynamic_cast<Dialog&>(shown));
        });
        // play must end the dialog, by Cancel, Save or Esc, or this call does not return.
        m_area.SendMessage(WM_COMMAND, command);
        UiTestKit::Pump();
    }

    void ShowUsers()
    {
        m_area.ChooseTab(CSetDlg::IDC_TAB_USERS);
        UiTestKit::Pump();
    }

    // Declared before the area, so that the area, its child, is destroyed first.
    HostWindow m_host;
    CSetDlg m_area;
    std::vector<CString> m_messages;
    int m_nLanguage = 1;
};

TEST_F(SetAreaTest, InstrumentPageFirstActionsOnlyOnTheUserPageAndEveryCaptionFollowsTheLanguage)
{
    EXPECT_EQ(m_area.GetCurrentPage(), &m_area.m_vexaSetDlg);
    EXPECT_TRUE(m_area.m_vexaSetDlg.IsWindowVisible());
    for (CWnd* action : {&m_area.m_btnAdd, &m_area.m_btnEdit, &m_area.m_btnDelete}) {
        EXPECT_FALSE(action->IsWindowVisible());
    }
    // The tab of the page on show is disabled, so it cannot be chosen again; the enabled states
    // swap with the page.
    EXPECT_FALSE(m_area.m_tabInstrument.IsWindowEnabled());
    // An action sent while the instrument page shows opens nothing.
    m_area.SendMessage(WM_COMMAND, CSetDlg::IDC_ADD);
    UiTestKit::Pump();

    ShowUsers();
    EXPECT_TRUE(m_area.m_userManageDlg.IsWindowVisible());
    EXPECT_FALSE(m_area.m_vexaSetDlg.IsWindowVisible());
    EXPECT_TRUE(m_area.m_tabInstrument.IsWindowEnabled());
    EXPECT_FALSE(m_area.m_tabUsers.IsWindowEnabled());
    for (CWnd* action : {&m_area.m_btnAdd, &m_area.m_btnEdit, &m_area.m_btnDelete}) {
        EXPECT_TRUE(action->IsWindowVisible());
    }
    EXPECT_EQ(List(), Database());

    CLanguageInfo::GetInstance()->SetLanguage(0);
    m_area.RefreshLanguage();
    EXPECT_EQ(m_area.m_tabUsers.GetWindowTextString(), Text(349));
    EXPECT_EQ(m_area.m_userManageDlg.m_userList.GetColumnTitle(1), Text(350));
    EXPECT_EQ(List(), Database()); // the role column too
    const CMyLstCtrl& list = m_area.m_userManageDlg.m_userList;
    EXPECT_EQ(list.GetCellText(0, CUserManageSetDlg::COL_ROLE),
              CLanguageInfo::GetInstance()->GetText(356, 0));
    EXPECT_EQ(list.GetCellText(1, CUserManageSetDlg::COL_ROLE),
              CLanguageInfo::GetInstance()->GetText(355, 0));
    const std::pair<CWnd*, int> actions[] = {
        {&m_area.m_btnAdd, 372}, {&m_area.m_btnEdit, 353}, {&m_area.m_btnDelete, 172}};
    for (const auto& [button, id] : actions) {
        EXPECT_EQ(button->GetWindowTextString(), CLanguageInfo::GetInstance()->GetText(id, 0));
        // Guards the check above: if both languages had the same text, a caption that was never
        // refreshed would pass.
        EXPECT_NE(button->GetWindowTextString(), CLanguageInfo::GetInstance()->GetText(id, 1));
    }
}

struct AddCase
{
    const char16_t* name;
    const char16_t* password;
    const char16_t* confirm;
    // The id of the text CheckInput returns as its refusal, or 0 when the input is accepted.
    int refusal;
};

TEST_F(SetAreaTest, AddChecksInOrderAndStoresTheNewUser)
{
    // Each row shows which check wins. alice with an empty password gives 363, so the name is
    // checked before the password. Five characters give 378 and six pass on to the comparison with
    // the confirmation. admin, user and KZTV are refused although none is stored, while Admin
    // passes, so case counts.
    const AddCase cases[] = {
        {u"", u"", u"", 360},
        {u"alice", u"", u"", 363},
        {u"admin", u"abcdef", u"abcdef", 363},
        {u"user", u"abcdef", u"abcdef", 363},
        {u"KZTV", u"abcdef", u"abcdef", 363},
        {u"dave", u"", u"", 361},
        {u"dave", u"abcde", u"abcde", 378},
        {u"dave", u"abcdef", u"abcdeg", 362},
        {u"Admin", u"abcdef", u"abcdef", 0},
    };
    ShowUsers();
    WithDialog<CAddUserDlg>(CSetDlg::IDC_ADD, [&cases](CAddUserDlg& dialog) {
        for (const AddCase& c : cases) {
            dialog.m_edName.SetText(c.name);
            dialog.m_edPassword.SetText(c.password);
            dialog.m_edConfirm.SetText(c.confirm);
            EXPECT_EQ(dialog.CheckInput(), c.refusal) << CString(c.name).ToUtf8();
        }
        dialog.SendMessage(WM_COMMAND, CAddUserDlg::IDC_CANCEL);
    });
    EXPECT_EQ(Database().size(), 3u);

    // Through Save: a refusal warns and keeps the dialog open; a passing input is stored, its
    // password hashed (slow on purpose) under the busy cursor.
    std::vector<bool> busy;
    // Reads the database at both switches of the cursor: three users when it appears and four when
    // it goes, so the insert lies between them.
    UiTestKit::WatchWaitCursor([&busy](bool shown) {
        busy.push_back(shown);
        EXPECT_EQ(Database().size(), shown ? 3u : 4u);
    });
    WithDialog<CAddUserDlg>(CSetDlg::IDC_ADD, [this](CAddUserDlg& dialog) {
        EXPECT_TRUE(dialog.m_chkAdministrator.IsWindowEnabled());
        dialog.m_edName.SetText(u"dave");
        dialog.m_edPassword.SetText(u"abcdef");
        // The confirmation is still empty, so this Save is refused with 362.
        ExpectMessage();
        dialog.SendMessage(WM_COMMAND, CAddUserDlg::IDC_SAVE);
        UiTestKit::Pump();
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.m_edConfirm.SetText(u"abcdef");
        dialog.m_edMnemonic.SetText(u"dv");
        dialog.SendMessage(WM_COMMAND, CAddUserDlg::IDC_ADMINISTRATOR);
        dialog.SendMessage(WM_COMMAND, CAddUserDlg::IDC_SAVE);
    });
    // The watcher holds a reference to the local busy, so it must be removed before the test
    // returns.
    UiTestKit::WatchWaitCursor(nullptr);
    // One pair only: the refused Save never showed the busy cursor.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_messages, std::vector<CString>{Text(362)});
    const std::vector<StoredUser> expected{
        {u"alice", 1, u"al"}, {u"bob", 0, u""}, {u"carol", 0, u"cc"}, {u"dave", 1, u"dv"}};
    EXPECT_EQ(Database(), expected);
    EXPECT_EQ(List(), expected);
    CDBUserInfo dave;
    ASSERT_NE(CConfigureDB::GetInstance()->SearchUser(u"dave", dave), 0);
    EXPECT_NE(dave.CheckPassword(u"abcdef"), 0);
    EXPECT_EQ(dave.GetCreateTime().GetLength(), 19);

    // The maintenance account may add only normal users.
    theApp.m_user.m_nLevel = USER_LEVEL_MAINTENANCE;
    WithDialog<CAddUserDlg>(CSetDlg::IDC_ADD, [](CAddUserDlg& dialog) {
        EXPECT_FALSE(dialog.m_chkAdministrator.IsWindowEnabled());
        dialog.SendMessage(WM_COMMAND, CAddUserDlg::IDC_CANCEL);
    });
}

TEST_F(SetAreaTest, EscInAnyFieldCancelsTheAddUserDialogAndStoresNobody)
{
    ShowUsers();
    const std::vector<StoredUser> before = Database();
    for (int field = 0; field < 4; ++field) {
        bool ended = false;
        WithDialog<CAddUserDlg>(CSetDlg::IDC_ADD, [field, &ended](CAddUserDlg& dialog) {
            // The input is complete and valid, so an Esc that acted as Save would store erin and
            // be noticed.
            dialog.m_edName.SetText(u"erin");
            dialog.m_edPassword.SetText(u"abcdef");
            dialog.m_edConfirm.SetText(u"abcdef");
            CMyNewEdit* const fields[] = {&dialog.m_edName, &dialog.m_edMnemonic, &dialog.m_edPassword,
                                          &dialog.m_edConfirm};
            fields[field]->SetFocus();
            UiTestKit::PressKey(VK_ESCAPE);
            UiTestKit::Pump();
            ended = dialog.HasEnded();
            // Closes the dialog if Esc did not, so that a failure is reported instead of leaving
            // the test stuck in the dialog.
            if (!ended) {
                dialog.SendMessage(WM_COMMAND, CAddUserDlg::IDC_CANCEL);
            }
        });
        EXPECT_TRUE(ended) << field;
    }
    EXPECT_EQ(Database(), before);
    EXPECT_EQ(List(), before);
}

TEST_F(SetAreaTest, EditKeepsAnEmptyPasswordAndStoresTheChange)
{
    ShowUsers();
    CMyLstCtrl& list = m_area.m_userManageDlg.m_userList;
    // Edit needs exactly one selected row: none gives text 375 and two give 376, both before any
    // dialog opens.
    ExpectMessage();
    m_area.SendMessage(WM_COMMAND, CSetDlg::IDC_EDIT);
    list.SetSelectedRows({0, 1});
    ExpectMessage();
    m_area.SendMessage(WM_COMMAND, CSetDlg::IDC_EDIT);
    UiTestKit::Pump();
    EXPECT_EQ(m_messages, (std::vector<CString>{Text(375), Text(376)}));

    list.SetSelectedRows({1});
    std::vector<bool> busy;
    UiTestKit::WatchWaitCursor([&busy](bool shown) { busy.push_back(shown); });
    // Unchanged: nothing stored, nothing shown.
    WithDialog<CEditUserDlg>(CSetDlg::IDC_EDIT, [](CEditUserDlg& dialog) {
        EXPECT_EQ(dialog.m_edName.enabled, 0);
        EXPECT_TRUE(dialog.m_edPassword.GetText().IsEmpty());
        // Unlike in Add, an empty password is accepted and means keep the old one; a password that
        // is typed must still pass the length check, so "short" with five characters gives 378.
        EXPECT_EQ(dialog.CheckInput(), 0);
        dialog.m_edPassword.SetText(u"short");
        EXPECT_EQ(dialog.CheckInput(), 378);
        dialog.m_edPassword.SetText(u"");
        dialog.SendMessage(WM_COMMAND, CEditUserDlg::IDC_SAVE);
        EXPECT_TRUE(dialog.m_edited == dialog.m_user);
    });
    // The cursor never showed, so Save with unchanged data did not reach the store.
    EXPECT_TRUE(busy.empty());
    // The maintenance account may promote through Edit.
    theApp.m_user.m_nLevel = USER_LEVEL_MAINTENANCE;
    WithDialog<CEditUserDlg>(CSetDlg::IDC_EDIT, [](CEditUserDlg& dialog) {
        EXPECT_TRUE(dialog.m_chkAdministrator.IsWindowEnabled());
        dialog.m_edMnemonic.SetText(u"bb");
        dialog.SendMessage(WM_COMMAND, CEditUserDlg::IDC_ADMINISTRATOR);
        dialog.SendMessage(WM_COMMAND, CEditUserDlg::IDC_SAVE);
    });
    const std::vector<StoredUser> expected{{u"alice", 1, u"al"}, {u"bob", 1, u"bb"}, {u"carol", 0, u"cc"}};
    EXPECT_EQ(Database(), expected);
    EXPECT_EQ(List(), expected);
    CDBUserInfo bob;
    ASSERT_NE(CConfigureDB::GetInstance()->SearchUser(u"bob", bob), 0);
    // The password field was left empty in that change, and the old password still matches.
    EXPECT_NE(bob.CheckPassword(u"bobs pass"), 0);

    // No row is selected again here: bob's selection must survive the refill of the list after the
    // previous change.
    WithDialog<CEditUserDlg>(CSetDlg::IDC_EDIT, [](CEditUserDlg& dialog) {
        dialog.m_edPassword.SetText(u"new password");
        dialog.SendMessage(WM_COMMAND, CEditUserDlg::IDC_SAVE);
    });
    UiTestKit::WatchWaitCursor(nullptr);
    // Each stored change ran under the busy cursor.
    EXPECT_EQ(busy, (std::vector<bool>{true, false, true, false}));
    ASSERT_NE(CConfigureDB::GetInstance()->SearchUser(u"bob", bob), 0);
    EXPECT_NE(bob.CheckPassword(u"new password"), 0);
    EXPECT_EQ(bob.CheckPassword(u"bobs pass"), 0);
}

TEST_F(SetAreaTest, DeleteRenumbersAndARefusedChangeLeavesTheListEqualToTheDatabase)
{
    Store(u"dave", u"daves pw", USER_LEVEL_NORMAL, u"");
    ShowUsers();
    // dave was stored directly, not through the page, so the list is filled again to include him.
    m_area.m_userManageDlg.FillUserList();
    CMyLstCtrl& list = m_area.m_userManageDlg.m_userList;
    // Rows 0 and 2 are alice and carol. Rows that are not adjacent show that removing one does not
    // shift the choice of the other; bob and dave remain as numbers 1 and 2.
    list.SetSelectedRows({0, 2});
    ExpectMessage(); // the question, answered Yes
    m_area.SendMessage(WM_COMMAND, CSetDlg::IDC_DELETE);
    UiTestKit::Pump();
    EXPECT_EQ(m_messages, std::vector<CString>{Text(367)});
    const std::vector<StoredUser> left{{u"bob", 0, u""}, {u"dave", 0, u""}};
    EXPECT_EQ(Database(), left);
    EXPECT_EQ(List(), left);

    // bob disappears from the database behind the page's back: deleting him is refused.
    CDBUserInfo bob;
    bob.SetName(u"bob");
    ASSERT_EQ(CConfigureDB::GetInstance()->DeleteUserRecord(bob), CConfigureDB::CDB_OK);
    m_messages.clear();
    // The page still shows bob in row 0, as nothing has told it of his removal.
    list.SetSelectedRows({0});
    // Two boxes are armed: the question, then the refusal with text 560.
    ExpectMessage();
    ExpectMessage();
    m_area.SendMessage(WM_COMMAND, CSetDlg::IDC_DELETE);
    UiTestKit::Pump();
    EXPECT_EQ(m_messages, (std::vector<CString>{Text(367), Text(560)}));
    // The refusal also reloads the list, which drops bob and leaves dave.
    EXPECT_EQ(List(), Database());

    // An insert into a closed database is refused: the list shows what is stored (nothing), and
    // the busy cursor is gone before the refusal shows.
    CConfigureDB::GetInstance()->Close();
    m_messages.clear();
    std::vector<bool> busy;
    UiTestKit::WatchWaitCursor([&busy](bool shown) { busy.push_back(shown); });
    WithDialog<CAddUserDlg>(CSetDlg::IDC_ADD, [this](CAddUserDlg& dialog) {
        // Armed inside the dialog, because an answer armed earlier would be taken by the user
        // dialog itself.
        ExpectMessage();
        dialog.m_edName.SetText(u"erin");
        dialog.m_edPassword.SetText(u"abcdef");
        dialog.m_edConfirm.SetText(u"abcdef");
        dialog.SendMessage(WM_COMMAND, CAddUserDlg::IDC_SAVE);
    });
    UiTestKit::WatchWaitCursor(nullptr);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_messages, std::vector<CString>{Text(560)});
    EXPECT_EQ(list.GetRowCount(), 0);
}

TEST_F(SetAreaTest, ANormalUserIsRefusedEveryChange)
{
    theApp.m_user.m_nLevel = USER_LEVEL_NORMAL;
    ShowUsers();
    // With a row selected, Edit and Delete can be refused only for the user's level, not for a
    // missing selection.
    m_area.m_userManageDlg.m_userList.SetSelectedRows({0});
    for (UINT command : {CSetDlg::IDC_ADD, CSetDlg::IDC_EDIT, CSetDlg::IDC_DELETE}) {
        ExpectMessage();
        m_area.SendMessage(WM_COMMAND, command);
        UiTestKit::Pump();
    }
    // Each action has its own refusal text, in the order Add, Edit, Delete.
    EXPECT_EQ(m_messages, (std::vector<CString>{Text(354), Text(373), Text(364)}));
    EXPECT_EQ(Database().size(), 3u);
}

} // namespace
