/*
 * Tests CConfigureDB on a real Configure.db in a temporary folder, from its creation on first
 * start to the refusal of damaged files. The fixture opens a fresh database for a test and
 * destroys the single shared instance afterwards; the tests that need a bad file do without the
 * fixture and open it themselves. Users go in and out as CDBUserInfo records, and refusals come
 * back as CDB_ codes. Where the class itself cannot show the result, a test reads the raw file
 * bytes, changes stored hashes through a second connection, or searches the log.
 */
#include "external/cyclonix/CConfigureDB.h"

#include "external/cyclonix/CSqliteDb.h"
#include "external/cyclonix/PasswordHash.h"
#include "external/devora/CLogManager.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr std::int32_t kConfigureApplicationId = 0x416D4346;
constexpr int kConfigureVersion = 1;

// Every log file of folder, one after the other.
std::string ReadLog(const TempFolder& folder)
{
    std::string all;
    std::error_code error;
    // With the error code argument a missing Log folder gives an empty range instead of an
    // exception, so the result is then simply an empty string.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "Log", error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Gives a test a folder and an open database of its own. Because CConfigureDB is a single shared
// instance, TearDown has to destroy it, or the next test would get the one still tied to this
// folder. TearDown also runs before m_folder is destroyed, so the database is let go first. A
// failed ASSERT in SetUp keeps the test body from running.
class ConfigureDBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDb = CConfigureDB::GetInstance();
        ASSERT_EQ(m_pDb->Open(CString::FromUtf8(m_folder.Path().string())), CConfigureDB::CDB_OK);
    }
    void TearDown() override { CConfigureDB::DestroyInstance(); }

    static CDBUserInfo MakeUser(const char16_t* name, const char16_t* password, int level = 0)
    {
        CDBUserInfo user;
        user.SetName(name);
        user.SetPassword(password);
        user.SetMnemonic(u"mnemonic");
        user.SetCreateTime(u"2024/03/07 09:05:01");
        user.m_nLevel = level;
        return user;
    }

    // SearchUser fills the vector with objects the caller must delete, so they are put under
    // unique_ptr here. The check is an EXPECT because ASSERT returns without a value, which a
    // function with a result does not allow.
    std::vector<std::unique_ptr<CDBUserInfo>> AllUsers()
    {
        std::vector<CDBUserInfo*> raw;
        EXPECT_TRUE(m_pDb->SearchUser(raw));
        return std::vector<std::unique_ptr<CDBUserInfo>>(raw.begin(), raw.end());
    }

    std::string RawFileBytes() const
    {
        std::ifstream file(m_folder.File("Configure.db"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    TempFolder m_folder;
    CConfigureDB* m_pDb = nullptr;
};

TEST_F(ConfigureDBTest, FirstStartCreatesSystemWithItsDyes)
{
    EXPECT_TRUE(m_pDb->IsOpen());
    EXPECT_TRUE(m_pDb->FindUserRecord(u"SYSTEM"));
    EXPECT_TRUE(AllUsers().empty()) << "the program's own user is not offered at the login";

    std::vector<CDBDyeInfo*> raw;
    ASSERT_TRUE(m_pDb->SearchDye(raw, u"SYSTEM", CString()));
    std::vector<std::unique_ptr<CDBDyeInfo>> dyes(raw.begin(), raw.end());
    // The order matters: a dye's place in this list gives its channel, counted from 1, so ROX in
    // fifth place is the channel 5 checked further down.
    const std::vector<std::pair<std::u16string, std::uint32_t>> expected = {
        {u"FAM", 0xFF0000},   {u"Cy5", 0x0000FF}, {u"VIC", 0x00FF00},
        {u"Cy5.5", 0x00008A}, {u"ROX", 0x15C7E1}, {u"MOT", 0x9191FA}};
    ASSERT_EQ(dyes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dyes[i]->GetDyeName(), CString(expected[i].first));
        EXPECT_EQ(dyes[i]->GetColor(), expected[i].second);
        EXPECT_EQ(dyes[i]->GetChannel(), static_cast<int>(i) + 1);
    }

    raw.clear();
    ASSERT_TRUE(m_pDb->SearchDye(raw, u"SYSTEM", u"ROX"));
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0]->GetChannel(), 5);
    delete raw[0];

    raw.clear();
    EXPECT_TRUE(m_pDb->SearchDye(raw, u"nobody", CString())) << "a user without dyes is not a failure";
    EXPECT_TRUE(raw.empty());
}

TEST_F(ConfigureDBTest, ReopeningKeepsUsersAndTheChangedBuiltInPassword)
{
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"alice", u"secret1")), CConfigureDB::CDB_OK);
    EXPECT_TRUE(m_pDb->CheckBuiltInPassword(u"580739"));
    ASSERT_EQ(m_pDb->SetBuiltInPassword(u"n3w-pass"), CConfigureDB::CDB_OK);
    // Destroying the instance stands for a program restart: what is read afterwards must have come
    // from the file. m_pDb dangles until it is set again, and TearDown then destroys the second
    // instance.
    CConfigureDB::DestroyInstance();

    m_pDb = CConfigureDB::GetInstance();
    ASSERT_EQ(m_pDb->Open(CString::FromUtf8(m_folder.Path().string())), CConfigureDB::CDB_OK);
    EXPECT_TRUE(m_pDb->FindUserRecord(u"alice"));
    EXPECT_FALSE(m_pDb->CheckBuiltInPassword(u"580739"));
    EXPECT_TRUE(m_pDb->CheckBuiltInPassword(u"n3w-pass"));
    EXPECT_EQ(m_pDb->SetBuiltInPassword(CString()), CConfigureDB::CDB_INVALID);
}

TEST_F(ConfigureDBTest, InsertRefusesWhatMayNotBeStored)
{
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"alice", u"secret1")), CConfigureDB::CDB_OK);
    CDBUserInfo builtIn = MakeUser(u"bob", u"secret1");
    builtIn.m_nBuiltIn = 1;
    struct Case
    {
        CDBUserInfo user;
        int result;
    };
    // SYSTEM is refused as a duplicate and not as a reserved name, since the first start has
    // stored it as a user. The name carol can appear twice because its first row is refused; the
    // second then fails on its level 3 and not on the name.
    const Case cases[] = {
        {MakeUser(u"admin", u"secret1"), CConfigureDB::CDB_RESERVED_NAME},
        {MakeUser(u"user", u"secret1"), CConfigureDB::CDB_RESERVED_NAME},
        {MakeUser(u"KZTV", u"secret1"), CConfigureDB::CDB_RESERVED_NAME},
        {MakeUser(u"alice", u"other12"), CConfigureDB::CDB_DUPLICATE},
        {MakeUser(u"SYSTEM", u"secret1"), CConfigureDB::CDB_DUPLICATE},
        {MakeUser(u"", u"secret1"), CConfigureDB::CDB_INVALID},
        {MakeUser(u"carol", u""), CConfigureDB::CDB_INVALID},
        {MakeUser(u"carol", u"secret1", 3), CConfigureDB::CDB_INVALID},
        {builtIn, CConfigureDB::CDB_BUILT_IN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_pDb->InsertUserRecord(c.user), c.result) << c.user.GetName().ToUtf8();
    }

    // Exact case: a capitalised reserved name or another case of a stored one is a new user.
    EXPECT_EQ(m_pDb->InsertUserRecord(MakeUser(u"Admin", u"secret1", 1)), CConfigureDB::CDB_OK);
    EXPECT_EQ(m_pDb->InsertUserRecord(MakeUser(u"ALICE", u"secret1")), CConfigureDB::CDB_OK);
    const auto users = AllUsers();
    // These are alice, Admin and ALICE: the refused rows left nothing behind, and SYSTEM is kept
    // out of the list. The order checked next is that of insertion; a sort by name would put Admin
    // before alice.
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0]->GetName(), CString(u"alice"));
    EXPECT_EQ(users[1]->GetName(), CString(u"Admin"));
    EXPECT_EQ(users[1]->m_nLevel, 1);
    EXPECT_EQ(users[0]->GetMnemonic(), CString(u"mnemonic"));
    EXPECT_EQ(users[0]->GetCreateTime(), CString(u"2024/03/07 09:05:01"));
}

TEST_F(ConfigureDBTest, PasswordsAreCheckedButNeverReturned)
{
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"alice", u"Secret-1")), CConfigureDB::CDB_OK);
    CDBUserInfo alice;
    ASSERT_TRUE(m_pDb->SearchUser(u"alice", alice));
    // A record read back has an empty password field but carries the stored hash, so
    // HasStoredPassword and CheckPassword still work on it.
    EXPECT_TRUE(alice.GetPassword().IsEmpty());
    EXPECT_TRUE(alice.HasStoredPassword());
    EXPECT_TRUE(alice.CheckPassword(u"Secret-1"));
    // A different case, a trailing space, nothing at all and a cut password are near misses that a
    // case-blind, trimming or prefix comparison would let through.
    for (const char16_t* wrong : {u"secret-1", u"Secret-1 ", u"", u"Secret-"}) {
        EXPECT_FALSE(alice.CheckPassword(wrong)) << CString(wrong).ToUtf8();
    }

    CDBUserInfo system;
    ASSERT_TRUE(m_pDb->SearchUser(u"SYSTEM", system));
    EXPECT_FALSE(system.CheckPassword(u"")) << "the program's own user cannot log in";
    EXPECT_FALSE(system.CheckPassword(u"580739"));
    EXPECT_FALSE(m_pDb->SearchUser(u"nobody", alice));
}

TEST_F(ConfigureDBTest, EditKeepsOrChangesThePasswordAndRefusesTakenNames)
{
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"alice", u"first-pw")), CConfigureDB::CDB_OK);
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"bob", u"bobs-pw")), CConfigureDB::CDB_OK);
    CDBUserInfo alice;
    ASSERT_TRUE(m_pDb->SearchUser(u"alice", alice));

    // The copy comes from a record that was read, so its password field is empty and it still
    // belongs to the stored user. The first update therefore changes the note and the level and
    // leaves the password alone.
    CDBUserInfo edited = alice;
    EXPECT_TRUE(edited == alice);
    edited.SetMnemonic(u"new note");
    edited.m_nLevel = 1;
    ASSERT_EQ(m_pDb->UpdateUserRecord(edited), CConfigureDB::CDB_OK);
    CDBUserInfo reread;
    ASSERT_TRUE(m_pDb->SearchUser(u"alice", reread));
    EXPECT_EQ(reread.GetMnemonic(), CString(u"new note"));
    EXPECT_EQ(reread.m_nLevel, 1);
    EXPECT_EQ(reread.GetCreateTime(), alice.GetCreateTime());
    EXPECT_TRUE(reread.CheckPassword(u"first-pw")) << "an empty password keeps the stored one";

    edited.SetPassword(u"second-pw");
    ASSERT_EQ(m_pDb->UpdateUserRecord(edited), CConfigureDB::CDB_OK);
    ASSERT_TRUE(m_pDb->SearchUser(u"alice", reread));
    EXPECT_FALSE(reread.CheckPassword(u"first-pw"));
    EXPECT_TRUE(reread.CheckPassword(u"second-pw"));

    struct Case
    {
        const char16_t* name;
        int level;
        int result;
    };
    // The last row keeps alice's own name, which does not count as taken, so the refusal comes
    // from level 6.
    const Case refused[] = {
        {u"bob", 0, CConfigureDB::CDB_DUPLICATE},      {u"SYSTEM", 0, CConfigureDB::CDB_DUPLICATE},
        {u"KZTV", 0, CConfigureDB::CDB_RESERVED_NAME}, {u"", 0, CConfigureDB::CDB_INVALID},
        {u"alice", 6, CConfigureDB::CDB_INVALID},
    };
    for (const Case& c : refused) {
        CDBUserInfo change = reread;
        change.SetName(c.name);
        change.m_nLevel = c.level;
        EXPECT_EQ(m_pDb->UpdateUserRecord(change), c.result) << CString(c.name).ToUtf8();
    }
    ASSERT_TRUE(m_pDb->SearchUser(u"alice", reread)) << "a refused edit changes nothing";
    EXPECT_EQ(reread.m_nLevel, 1);

    // A record read from the database may rename its user, and the dyes follow the name.
    CDBUserInfo renamed = reread;
    renamed.SetName(u"alicia");
    EXPECT_EQ(m_pDb->UpdateUserRecord(renamed), CConfigureDB::CDB_OK);
    EXPECT_FALSE(m_pDb->FindUserRecord(u"alice"));
    EXPECT_TRUE(m_pDb->FindUserRecord(u"alicia"));

    // This record was built by hand and its name is not stored, so the update has nothing to
    // change; it must report that and not insert the user instead.
    CDBUserInfo stranger = MakeUser(u"nobody", u"whatever");
    EXPECT_EQ(m_pDb->UpdateUserRecord(stranger), CConfigureDB::CDB_NOT_FOUND);
    CDBUserInfo system;
    ASSERT_TRUE(m_pDb->SearchUser(u"SYSTEM", system));
    system.SetMnemonic(u"x");
    EXPECT_EQ(m_pDb->UpdateUserRecord(system), CConfigureDB::CDB_BUILT_IN);
}

TEST_F(ConfigureDBTest, DeleteByNameOnlyAndNeverTheProgramsOwnUser)
{
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"alice", u"secret1")), CConfigureDB::CDB_OK);
    // A name alone is enough to delete: no password, level or record read beforehand.
    CDBUserInfo byName;
    byName.SetName(u"alice");
    EXPECT_EQ(m_pDb->DeleteUserRecord(byName), CConfigureDB::CDB_OK);
    EXPECT_FALSE(m_pDb->FindUserRecord(u"alice"));
    EXPECT_EQ(m_pDb->DeleteUserRecord(byName), CConfigureDB::CDB_NOT_FOUND);

    byName.SetName(u"SYSTEM");
    EXPECT_EQ(m_pDb->DeleteUserRecord(byName), CConfigureDB::CDB_BUILT_IN);
    std::vector<CDBDyeInfo*> dyes;
    ASSERT_TRUE(m_pDb->SearchDye(dyes, u"SYSTEM", CString()));
    EXPECT_EQ(dyes.size(), 6u);
    for (CDBDyeInfo* dye : dyes) {
        delete dye;
    }
}

TEST_F(ConfigureDBTest, SqlLookingNamesAreStoredAsPlainText)
{
    // Pasted into a statement, the first name could widen a condition to all rows, and the second
    // could end the statement and drop the table. Taken as plain text they are ordinary
    // characters, so each must be found again under exactly the same name.
    const char16_t* const names[] = {u"x' OR '1'='1", u"bob'); DROP TABLE users; --", u"张三 \"quoted\" %_*"};
    for (const char16_t* name : names) {
        ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(name, u"secret1")), CConfigureDB::CDB_OK)
            << CString(name).ToUtf8();
    }
    for (const char16_t* name : names) {
        CDBUserInfo found;
        ASSERT_TRUE(m_pDb->SearchUser(name, found));
        EXPECT_EQ(found.GetName(), CString(name));
    }
    EXPECT_FALSE(m_pDb->FindUserRecord(u"x")) << "a quote in a name never widens a lookup";
    EXPECT_EQ(AllUsers().size(), 3u);
    EXPECT_TRUE(m_pDb->FindUserRecord(u"SYSTEM"));
}

TEST_F(ConfigureDBTest, TheFileHoldsNoPasswordInClear)
{
    const char16_t* const passwords[] = {u"Tr0ub4dor&3", u"correct-horse", u"口令-123456"};
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"alice", passwords[0])), CConfigureDB::CDB_OK);
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"bob", passwords[1])), CConfigureDB::CDB_OK);
    CDBUserInfo bob;
    ASSERT_TRUE(m_pDb->SearchUser(u"bob", bob));
    bob.SetPassword(passwords[2]);
    ASSERT_EQ(m_pDb->UpdateUserRecord(bob), CConfigureDB::CDB_OK);
    // Closing first ensures that the file is scanned after the database has finished writing to
    // it.
    m_pDb->Close();

    const std::string bytes = RawFileBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.find("alice"), std::string::npos) << "the scan must see the file's text";
    for (const char16_t* password : passwords) {
        EXPECT_EQ(bytes.find(CString(password).ToUtf8()), std::string::npos) << CString(password).ToUtf8();
    }
    EXPECT_EQ(bytes.find("580739"), std::string::npos);
}

// A hash names its own costs; one that asks for more (or much less) than ours would freeze the
// login or weaken it, so it is taken as a damaged record: refused like a wrong password, and
// logged with the reason. Only the stored text is changed here, never the password.
TEST_F(ConfigureDBTest, HashesOutsideOurOwnFormAndCostAreRefusedAndLogged)
{
    CLogManager::GetInstance()->Initialize(CString::FromUtf8(m_folder.Path().string()));
    ASSERT_EQ(m_pDb->InsertUserRecord(MakeUser(u"alice", u"Secret-1")), CConfigureDB::CDB_OK);
    CSqliteDb raw;
    ASSERT_EQ(raw.Open(m_folder.File("Configure.db"), kConfigureApplicationId, kConfigureVersion,
                       CSqliteDb::OPEN_EXISTING),
              CSqliteDb::OPEN_OK);
    // The lambda returns nothing, which ASSERT_TRUE needs. A failure inside it leaves the lambda
    // but not the test around it.
    const auto storeHash = [&raw](const char* sql, const std::string& hash) {
        CSqliteStatement update = raw.Prepare(sql);
        ASSERT_TRUE(update.BindAll(hash) && update.Execute());
    };
    const char* const aliceSql = "UPDATE users SET password_hash = ? WHERE name = 'alice'";
    const char* const builtInSql = "UPDATE settings SET value = ? WHERE key = 'built_in_password_hash'";
    CSqliteStatement read = raw.Prepare("SELECT password_hash FROM users WHERE name = 'alice'");
    ASSERT_EQ(read.Step(), CSqliteStatement::STEP_ROW);
    const std::string good = read.ColumnText(0);
    CDBUserInfo alice;
    // rfind with position 0 serves as a starts-with test. The replacements below rely on these
    // exact fields, because replace throws if the text to be changed was not found.
    ASSERT_EQ(good.rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u) << good;

    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string hash = good;
        return hash.replace(hash.find(from), from.size(), to);
    };
    // The reason holds the start of the logged explanation, which may go on after it. The last row
    // keeps the first 20 characters, "$argon2id$v=19$m=655", and so ends in the middle of the
    // memory cost.
    const struct
    {
        const char* what;
        std::string hash;
        const char* reason;
    } hostile[] = {
        {"many passes", replaced("t=2,", "t=100000,"), "cost t=100000"},
        {"a few more passes", replaced("t=2,", "t=5,"), "cost t=5"},
        {"much memory", replaced("m=65536", "m=4194304"), "cost t=2, m=4194304 KiB"},
        {"little memory", replaced("m=65536", "m=8"), "cost t=2, m=8 KiB"},
        {"several lanes", replaced("p=1$", "p=4$"), "version 19, lanes 4"},
        {"older Argon2", replaced("v=19", "v=16"), "version 16"},
        {"Argon2i", replaced("$argon2id$", "$argon2i$"), "not an Argon2id hash"},
        {"cost too long to read", replaced("t=2,", "t=99999999999999999999999,"), "parameters unreadable"},
        {"cut", good.substr(0, 20), "parameters unreadable"},
    };
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.what);
        storeHash(aliceSql, h.hash);
        storeHash(builtInSql, h.hash);
        // The log grows from round to round, so its length is noted first and only the text added
        // after that point is searched.
        const std::size_t logged = ReadLog(m_folder).size();
        // The user is read anew in each round, because alice still holds the hash read before. A
        // damaged hash does not hide the user; it makes the password check fail.
        ASSERT_TRUE(m_pDb->SearchUser(u"alice", alice));
        EXPECT_FALSE(alice.CheckPassword(u"Secret-1"));
        EXPECT_FALSE(m_pDb->CheckBuiltInPassword(u"580739"));
        const std::string log = ReadLog(m_folder).substr(logged);
        EXPECT_EQ(Count(log, std::string("Stored hash of user alice is damaged and refused: ") + h.reason),
                  1u)
            << log;
        EXPECT_EQ(Count(log, std::string("Stored hash of the built-in accounts is damaged and refused: ") +
                                 h.reason),
                  1u);
    }

    // Within a factor of two of our own cost, a hash is checked as usual.
    storeHash(aliceSql, good);
    ASSERT_TRUE(m_pDb->SearchUser(u"alice", alice));
    EXPECT_TRUE(alice.CheckPassword(u"Secret-1"));
    EXPECT_FALSE(alice.CheckPassword(u"Secret-2"));
    // Both edges of the accepted range: t=4 is twice our 2 and m=32768 is half of 65536, while t=5
    // was refused above. An empty string means that no damage was found.
    EXPECT_EQ(HashDamage(replaced("t=2,", "t=4,")), "");
    EXPECT_EQ(HashDamage(replaced("m=65536", "m=32768")), "");
    CLogManager::DestroyInstance();
}

TEST(ConfigureDBOpen, AFileThatIsNotTheDatabaseLeavesItClosed)
{
    TempFolder folder;
    // The temporary stream is destroyed at the end of the statement, so the text is in the file
    // before Open looks at it.
    std::ofstream(folder.File("Configure.db"))
        << "this is not a database, just some words in a text file....\n";
    CConfigureDB* db = CConfigureDB::GetInstance();
    EXPECT_EQ(db->Open(CString::FromUtf8(folder.Path().string())), CConfigureDB::CDB_FAILED);
    EXPECT_FALSE(db->IsOpen());
    std::vector<CDBUserInfo*> users;
    EXPECT_FALSE(db->SearchUser(users));
    // An empty record would be CDB_INVALID on an open database; CDB_NOT_OPEN shows that the open
    // state is checked first.
    EXPECT_EQ(db->InsertUserRecord(CDBUserInfo()), CConfigureDB::CDB_NOT_OPEN);
    EXPECT_FALSE(db->Open(CString::FromUtf8((folder.Path() / "missing").string())) == CConfigureDB::CDB_OK);
    CConfigureDB::DestroyInstance();
}

// Our own first start writes the whole file at once, so an empty or cut file is damage, never a
// new start: taking it as new would drop every user and bring back the default password. It is
// left as it is for the administrator, and the log names it and the reason.
TEST(ConfigureDBOpen, AnEmptyOrCutFileIsDamageLeftAsItIsAndLogged)
{
    TempFolder folder;
    const CString path = CString::FromUtf8(folder.Path().string());
    CLogManager::GetInstance()->Initialize(path);
    CConfigureDB* db = CConfigureDB::GetInstance();
    ASSERT_EQ(db->Open(path), CConfigureDB::CDB_OK);
    db->Close();
    const std::string file = folder.File("Configure.db");
    std::string whole;
    {
        std::ifstream in(file, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first start leaves nothing but the database behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2)
        << "Configure.db, Log";

    const struct
    {
        const char* what;
        // An SQLite file starts with a 100-byte header, so 50 bytes cut it in half.
        std::string bytes;
        const char* reason;
    } damaged[] = {
        {"empty", "", "the file is empty (0 bytes), so it is damaged"},
        {"cut inside the header", whole.substr(0, 50), "the file is damaged or not a configuration database"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d.bytes;
        EXPECT_EQ(db->Open(path), CConfigureDB::CDB_FAILED);
        EXPECT_FALSE(db->IsOpen());
        EXPECT_FALSE(db->CheckBuiltInPassword(u"580739"));
        // A refused Open must not repair, pad or replace the file, so its size has to stay at 0 or
        // 50 bytes.
        EXPECT_EQ(std::filesystem::file_size(file), d.bytes.size());
        // The log is not cleared between rounds, but the two reasons differ, so a count of 1 still
        // belongs to this round alone.
        EXPECT_EQ(Count(ReadLog(folder), "Configuration database " + file + " not opened: " + d.reason), 1u)
            << ReadLog(folder);
    }
    CConfigureDB::DestroyInstance();
    CLogManager::DestroyInstance();
}

} // namespace
