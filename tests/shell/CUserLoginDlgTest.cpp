// The login on its own: which account a name and password reach and at which level, what each
// refusal warns, what the fields offer when it opens, the keys that must not end it, and how it
// looks. The database's users are real stored users (salted hashes) of a private program folder.

#include "shell/CUserLoginDlg.h"
#include "ScreenCheckSupport.h"
#include "StartupTestSupport.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CConfigureDB.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "shell/UserLevel.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace screencheck;

class LoginTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CLanguageInfo::GetInstance()->InitLanguageText(CString::FromUtf8(File("language/language.xlsx")));
        CConfigureDB* database = CConfigureDB::GetInstance();
        ASSERT_EQ(database->Open(m_folder->Folder()), CConfigureDB::CDB_OK);
        Store(u"Admin", u"Capital9", USER_LEVEL_NORMAL);
        Store(u"alice", u"Secret-1", USER_LEVEL_ADMINISTRATOR);
        Store(u"bob", u"bobs pass", USER_LEVEL_NORMAL);
        ASSERT_NE(database->SearchUser(m_stored), 0);
        for (CDBUserInfo* user : m_stored) {
            m_users.push_back(user);
        }
    }

    void TearDown() override
    {
        for (CDBUserInfo* user : m_stored) {
            delete user;
        }
        CConfigureDB::GetInstance()->Close();
        StartupTest::TearDown();
    }

    static void Store(const CString& name, const CString& password, int level)
    {
        CDBUserInfo user;
        user.SetName(name);
        user.SetPassword(password);
        user.m_nLevel = level;
        ASSERT_EQ(CConfigureDB::GetInstance()->InsertUserRecord(user), CConfigureDB::CDB_OK);
    }

    // A record that was never stored (the database refuses its name), as a list could hold it.
    CDBUserInfo* Unstored(const CString& name, const CString& password)
    {
        auto user = std::make_unique<CDBUserInfo>();
        user->SetName(name);
        user->SetPassword(password);
        m_stored.push_back(user.release());
        return m_stored.back();
    }

    static void ClickButton(CDialog& dialog, UINT id)
    {
        CWnd* button = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr);
        CRect rect;
        button->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        UiTestKit::MouseMove(&dialog, rect.CenterPoint());
        UiTestKit::Click(&dialog, rect.CenterPoint());
    }

    // Runs the login with the given list; play acts on the open dialog and must end it.
    INT_PTR Run(const std::vector<CDBUserInfo*>& users, std::function<void(CUserLoginDlg&)> play,
                CDBUserInfo* result = nullptr)
    {
        CUserLoginDlg dialog(users);
        UiTestKit::AnswerDialog([&play](CDialog& shown) {
            UiTestKit::Pump();
            play(dynamic_cast<CUserLoginDlg&>(shown));
        });
        const INT_PTR answer = dialog.DoModal();
        if (result != nullptr) {
            *result = dialog.m_user;
        }
        return answer;
    }

    std::vector<CDBUserInfo*> m_stored; // deleted by the fixture
    std::vector<CDBUserInfo*> m_users;  // what the login is handed
};

struct CheckCase
{
    const char16_t* name;
    const char16_t* password;
    int result;
    int level;   // when the check passes
    int builtIn; // when the check passes
};

TEST_F(LoginTest, BuiltInNamesAreExactAndTheFirstStoredRecordOfANameDecides)
{
    // A later record of a stored name, and a record taking a built-in name, as a list may hold them.
    m_users.push_back(Unstored(u"alice", u"later one"));
    m_users.insert(m_users.begin(), Unstored(u"admin", u"database admin"));
    const CheckCase cases[] = {
        {u"user", u"580739", CUserLoginDlg::LOGIN_OK, USER_LEVEL_SIMPLIFIED, 1},
        {u"admin", u"580739", CUserLoginDlg::LOGIN_OK, USER_LEVEL_ADMINISTRATOR, 1},
        {u"KZTV", u"580739", CUserLoginDlg::LOGIN_OK, USER_LEVEL_MAINTENANCE, 1},
        {u"KZTV", u"5807390", CUserLoginDlg::LOGIN_WRONG_PASSWORD, 0, 0},
        {u"user", u"", CUserLoginDlg::LOGIN_WRONG_PASSWORD, 0, 0},
        // The database's "admin" is never consulted.
        {u"admin", u"database admin", CUserLoginDlg::LOGIN_WRONG_PASSWORD, 0, 0},
        // Another letter case is no built-in name: the database decides.
        {u"Admin", u"580739", CUserLoginDlg::LOGIN_WRONG_PASSWORD, 0, 0},
        {u"Admin", u"Capital9", CUserLoginDlg::LOGIN_OK, USER_LEVEL_NORMAL, 0},
        {u"kztv", u"580739", CUserLoginDlg::LOGIN_UNKNOWN_USER, 0, 0},
        {u"alice", u"Secret-1", CUserLoginDlg::LOGIN_OK, USER_LEVEL_ADMINISTRATOR, 0},
        {u"alice", u"secret-1", CUserLoginDlg::LOGIN_WRONG_PASSWORD, 0, 0},
        {u"alice", u"later one", CUserLoginDlg::LOGIN_WRONG_PASSWORD, 0, 0},
        {u"bob", u"bobs pass", CUserLoginDlg::LOGIN_OK, USER_LEVEL_NORMAL, 0},
        {u"bob ", u"bobs pass", CUserLoginDlg::LOGIN_UNKNOWN_USER, 0, 0},
        {u"carol", u"580739", CUserLoginDlg::LOGIN_UNKNOWN_USER, 0, 0},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8() + " / " + CString(c.password).ToUtf8());
        CUserLoginDlg dialog(m_users);
        EXPECT_EQ(dialog.CheckLogin(c.name, c.password), c.result);
        if (c.result != CUserLoginDlg::LOGIN_OK) {
            EXPECT_TRUE(dialog.m_user.GetName().IsEmpty());
            continue;
        }
        EXPECT_EQ(dialog.m_user.GetName(), CString(c.name));
        EXPECT_EQ(dialog.m_user.m_nLevel, c.level);
        EXPECT_EQ(dialog.m_user.m_nBuiltIn, c.builtIn);
        // The typed password is not carried on in the record.
        EXPECT_TRUE(dialog.m_user.GetPassword().IsEmpty());
    }
}

TEST_F(LoginTest, WithAnEmptyListTheBuiltInAccountsStillLogIn)
{
    const std::vector<CDBUserInfo*> none;
    for (const char16_t* name : {u"user", u"admin", u"KZTV"}) {
        CUserLoginDlg dialog(none);
        EXPECT_EQ(dialog.CheckLogin(name, u"580739"), CUserLoginDlg::LOGIN_OK);
    }
    CUserLoginDlg dialog(none);
    EXPECT_EQ(dialog.CheckLogin(u"alice", u"Secret-1"), CUserLoginDlg::LOGIN_UNKNOWN_USER);
}

struct RefusalCase
{
    const char16_t* name;
    const char16_t* password;
    std::optional<int> warning; // the text warned; none: the login passes
};

// The check (a slow password hash) runs under the busy cursor, which is back before a warning shows.
TEST_F(LoginTest, TheLoginButtonWarnsOnceForWhatIsWrongAndKeepsWhatWasTyped)
{
    const RefusalCase cases[] = {
        {u"", u"", 142}, // only the name is asked for
        {u"", u"580739", 142},     {u"alice", u"", 143},      {u"carol", u"x", 145},
        {u"alice", u"wrong", 146}, {u"admin", u"58073", 146}, {u"alice", u"Secret-1", std::nullopt},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8() + " / " + CString(c.password).ToUtf8());
        std::vector<CString> warnings;
        std::vector<bool> busy;
        CDBUserInfo user;
        const INT_PTR answer = Run(
            m_users,
            [&](CUserLoginDlg& login) {
                if (c.warning) {
                    UiTestKit::AnswerDialog([&warnings](CDialog& box) {
                        EXPECT_FALSE(UiTestKit::WaitCursorShown());
                        warnings.push_back(dynamic_cast<CMyGeneTipDlg&>(box).text);
                        box.SendMessage(WM_COMMAND, CMyGeneTipDlg::kFirstButtonId);
                    });
                }
                // A passing check fills the record between the cursor's two changes.
                UiTestKit::WatchWaitCursor([&](bool shown) {
                    busy.push_back(shown);
                    EXPECT_TRUE(warnings.empty());
                    EXPECT_EQ(login.m_user.GetName().IsEmpty(), shown || c.warning.has_value());
                });
                login.m_cbUser.SetText(c.name);
                login.m_edPassword.SetText(c.password);
                ClickButton(login, CUserLoginDlg::IDC_LOGIN);
                UiTestKit::Pump();
                if (!c.warning) {
                    return;
                }
                EXPECT_FALSE(login.HasEnded());
                EXPECT_EQ(login.m_cbUser.GetText(), CString(c.name));
                EXPECT_EQ(login.m_edPassword.GetText(), CString(c.password));
                ClickButton(login, CUserLoginDlg::IDC_EXIT);
            },
            &user);
        UiTestKit::WatchWaitCursor(nullptr);
        const bool checked = c.name[0] != u'\0' && c.password[0] != u'\0';
        EXPECT_EQ(busy, checked ? (std::vector<bool>{true, false}) : std::vector<bool>());
        EXPECT_FALSE(UiTestKit::WaitCursorShown());
        if (c.warning) {
            EXPECT_EQ(answer, IDCANCEL);
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], Text(*c.warning));
        } else {
            EXPECT_EQ(answer, IDOK);
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(user.GetName(), CString(u"alice"));
            EXPECT_EQ(user.m_nLevel, USER_LEVEL_ADMINISTRATOR);
        }
    }
}

TEST_F(LoginTest, OpensWithUserChosenAndOffersTheStoredNamesButNotTheOtherBuiltInOnes)
{
    Run(m_users, [](CUserLoginDlg& login) {
        EXPECT_EQ(login.m_cbUser.GetText(), CString(u"user"));
        EXPECT_TRUE(login.m_edPassword.GetText().IsEmpty());
        EXPECT_TRUE(login.m_edPassword.passwordMode);
        const CString expected[] = {u"user", u"Admin", u"alice", u"bob"};
        ASSERT_EQ(login.m_cbUser.list.GetCount(), 4);
        for (int i = 0; i < 4; ++i) {
            CString item;
            login.m_cbUser.list.GetText(i, item);
            EXPECT_EQ(item, expected[i]);
        }
        // Picking a stored name from the open list puts it into the field.
        EXPECT_EQ(login.m_cbUser.OpenDropDown(), 0);
        login.m_cbUser.SendMessage(CKitSelWnd::kItemChosen, 2, 0);
        EXPECT_EQ(login.m_cbUser.GetText(), CString(u"alice"));
        login.EndDialog(IDCANCEL);
    });
}

TEST_F(LoginTest, EnterAndEscapeInTheFieldsNeitherLogInNorLeave)
{
    CDBUserInfo user;
    const INT_PTR answer = Run(
        m_users,
        [](CUserLoginDlg& login) {
            // Typed, not set: the name replaces the chosen "user".
            login.m_cbUser.SetFocus();
            login.m_cbUser.SelectAll();
            UiTestKit::TypeText(u"alice");
            login.m_edPassword.SetFocus();
            UiTestKit::TypeText(u"Secret-1");
            for (CWnd* field :
                 {static_cast<CWnd*>(&login.m_cbUser), static_cast<CWnd*>(&login.m_edPassword)}) {
                field->SetFocus();
                UiTestKit::PressKey(VK_RETURN);
                UiTestKit::PressKey(VK_ESCAPE);
                UiTestKit::Pump();
                EXPECT_FALSE(login.HasEnded());
            }
            EXPECT_EQ(login.m_cbUser.GetText(), CString(u"alice"));
            EXPECT_EQ(login.m_edPassword.GetText(), CString(u"Secret-1"));
            ClickButton(login, CUserLoginDlg::IDC_LOGIN);
        },
        &user);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(user.GetName(), CString(u"alice"));
}

TEST_F(LoginTest, ShowsThePanelPictureIconsDotsAndButtons)
{
    Run(m_users, [](CUserLoginDlg& login) {
        login.m_edPassword.SetText(u"5807");
        login.Invalidate();
        UiTestKit::Pump();
        const CImage shot = UiTestKit::Render(&login);
        Keep(shot, "login");
        ASSERT_EQ(shot.GetWidth(), 1920);
        EXPECT_EQ(shot.GetPixel(100, 100), RGB(230, 244, 245));
        // The login picture fills its place at its own size, right of the white panel.
        EXPECT_GT(ShareLikePicture(shot, CPoint(960, 240), LoadPicture("LoginBk.png")), 0.95);
        EXPECT_EQ(shot.GetPixel(700, 420), RGB(255, 255, 255));
        // The plus sign and the title.
        EXPECT_EQ(shot.GetPixel(399, 311), RGB(6, 145, 157));
        EXPECT_GT(ShareUnlike(shot, CRect(422, 290, 722, 334), RGB(255, 255, 255)), 0.03);
        // Both fields show their outline on the white panel.
        EXPECT_GT(ColourDistance(shot.GetPixel(600, 473), RGB(255, 255, 255)), 24);
        EXPECT_GT(ColourDistance(shot.GetPixel(600, 547), RGB(255, 255, 255)), 24);
        // The two field icons, the password's dots and the teal login button.
        EXPECT_GT(ShareUnlike(shot, CRect(432, 482, 462, 504), RGB(255, 255, 255)), 0.05);
        EXPECT_GT(ShareUnlike(shot, CRect(432, 556, 462, 578), RGB(255, 255, 255)), 0.05);
        EXPECT_GT(ShareUnlike(shot, CRect(470, 560, 520, 574), RGB(255, 255, 255)), 0.02);
        EXPECT_GT(ShareTeal(shot, CRect(430, 640, 790, 666)), 0.5);
        login.EndDialog(IDCANCEL);
    });
}

} // namespace
