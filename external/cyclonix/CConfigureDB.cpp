/*
 * Stores users, their dye tables and one shared password hash in a SQLite file. Open comes first;
 * until it succeeds, queries return 0 and changes return CDB_NOT_OPEN. A change passes through the
 * same stages: find or check the record, check the name, hash the password, then write with bound
 * values. Public calls that use the database hold one recursive mutex, and the private helpers
 * rely on their caller holding it.
 */
#include "external/cyclonix/CConfigureDB.h"

#include "external/cyclonix/CSqliteTransaction.h"
#include "external/cyclonix/PasswordHash.h"
#include "external/devora/CLogManager.h"

#include <filesystem>

namespace {

constexpr std::int32_t kConfigApplicationId = 0x416D4346; // "AmCF"
constexpr int kConfigSchemaVersion = 1;
// Default of the login's own accounts' password; changed through SetBuiltInPassword.
constexpr const char* kDefaultBuiltInPassword = "580739";
constexpr const char* kBuiltInPasswordKey = "built_in_password_hash";

// Dyes refer to their user by name, so a rename must carry over to them and a deletion must remove
// them; the two CASCADE clauses do this, and SQLite obeys them only while foreign key enforcement
// is on for the connection. UNIQUE on the name compares exact case.
const char* const kConfigSchema = R"sql(
CREATE TABLE users(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL DEFAULT '',
    mnemonic TEXT NOT NULL DEFAULT '',
    create_time TEXT NOT NULL DEFAULT '',
    level INTEGER NOT NULL DEFAULT 0,
    built_in INTEGER NOT NULL DEFAULT 0);
CREATE TABLE dyes(
    id INTEGER PRIMARY KEY,
    user_name TEXT NOT NULL REFERENCES users(name) ON UPDATE CASCADE ON DELETE CASCADE,
    channel INTEGER NOT NULL,
    dye_name TEXT NOT NULL,
    color INTEGER NOT NULL);
CREATE INDEX dyes_by_user ON dyes(user_name, channel);
CREATE TABLE settings(
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL);
)sql";

const char* const kUserColumns = "id, name, password_hash, mnemonic, create_time, level, built_in";

// Blue sits in the high byte of the colour, so 0xFF0000 for FAM is pure blue and 0x0000FF for Cy5
// is pure red.
struct DefaultDye
{
    const char* name;
    std::uint32_t colour; // 0x00BBGGRR
};

// The instrument's channel order; MOT is the turbidity channel.
const DefaultDye kSystemDyes[] = {
    {"FAM", 0xFF0000},   {"Cy5", 0x0000FF}, {"VIC", 0x00FF00},
    {"Cy5.5", 0x00008A}, {"ROX", 0x15C7E1}, {"MOT", 0x9191FA},
};

// Fills a newly created file, as the callback given to WriteNewFile. Any row that cannot be
// written makes it return false, so creation is reported as failed instead of continuing with
// partial contents.
bool PopulateNewDatabase(CSqliteDb& db)
{
    // The user goes in before the dyes because each dye row references this name.
    CSqliteStatement user =
        db.Prepare("INSERT INTO users(name, password_hash, level, built_in) VALUES (?, '', 0, 1)");
    user.Bind(1, CString(CConfigureDB::SystemUserName()).ToUtf8());
    if (!user.Execute()) {
        return false;
    }

    CSqliteStatement dye =
        db.Prepare("INSERT INTO dyes(user_name, channel, dye_name, color) VALUES (?, ?, ?, ?)");
    // Channels count from 1 in table order, so FAM gets 1 and MOT gets 6.
    int channel = 1;
    for (const DefaultDye& entry : kSystemDyes) {
        // A statement that has run must be reset before it can take new values and run again.
        dye.Reset();
        if (!dye.BindAll(CString(CConfigureDB::SystemUserName()).ToUtf8(), channel++, std::string(entry.name),
                         static_cast<std::int64_t>(entry.colour)) ||
            !dye.Execute()) {
            return false;
        }
    }

    const std::string hash = HashPassword(kDefaultBuiltInPassword);
    // An empty hash means hashing failed; storing it would leave the built-in accounts without a
    // usable password.
    if (hash.empty()) {
        return false;
    }
    CSqliteStatement setting = db.Prepare("INSERT INTO settings(key, value) VALUES (?, ?)");
    return setting.BindAll(kBuiltInPasswordKey, hash) && setting.Execute();
}

// Created on first use and guarded by the mutex below, so two threads cannot each build an
// instance.
CConfigureDB* g_pConfigureDB = nullptr;
std::mutex g_configureDBMutex;

} // namespace

CConfigureDB* CConfigureDB::GetInstance()
{
    std::lock_guard lock(g_configureDBMutex);
    if (g_pConfigureDB == nullptr) {
        g_pConfigureDB = new CConfigureDB;
    }
    return g_pConfigureDB;
}

// Pointers obtained from GetInstance earlier dangle after this. A later GetInstance builds a new
// object that has to be opened again.
void CConfigureDB::DestroyInstance()
{
    std::lock_guard lock(g_configureDBMutex);
    delete g_pConfigureDB;
    g_pConfigureDB = nullptr;
}

int CConfigureDB::Open(const CString& folder)
{
    std::lock_guard lock(m_mutex);
    // Closing first lets Open be called again for another folder. The folder must be stored before
    // GetFilePath, which builds the path from it.
    m_db.Close();
    m_strFolder = folder;
    const std::string path = GetFilePath().ToUtf8();
    if (const char* damage = OpenOrCreate(path); damage != nullptr) {
        // A failed open may leave the handle in use, so closing it keeps IsOpen in step with the
        // returned CDB_FAILED.
        m_db.Close();
        CLogManager::GetInstance()->WriteLog(
            ("Configuration database " + path + " not opened: " + damage).c_str());
        return CDB_FAILED;
    }
    // Removed and replaced hashes are overwritten in the file, not left in free pages.
    m_db.Exec("PRAGMA secure_delete = ON");
    return CDB_OK;
}

// Returns null on success, otherwise a fixed phrase that Open puts at the end of its log line.
const char* CConfigureDB::OpenOrCreate(const std::string& path)
{
    // A first start builds the whole file beside its place and renames it in, so a cut never
    // leaves an empty file behind. An empty file is therefore damage: taking it as new would
    // silently drop every user and bring back the default built-in password.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(path), error) &&
        !CSqliteDb::WriteNewFile(path, kConfigApplicationId, kConfigSchemaVersion, kConfigSchema,
                                 PopulateNewDatabase)) {
        return "it could not be created";
    }
    // This test comes before the open because SQLite itself accepts a zero-byte file as a valid
    // empty database. The error_code overloads report trouble without throwing, and a size that
    // could not be read does not count as empty.
    if (std::filesystem::is_regular_file(std::filesystem::path(path), error) &&
        std::filesystem::file_size(std::filesystem::path(path), error) == 0 && !error) {
        return "the file is empty (0 bytes), so it is damaged";
    }
    switch (m_db.Open(path, kConfigApplicationId, kConfigSchemaVersion, CSqliteDb::OPEN_EXISTING)) {
    case CSqliteDb::OPEN_OK:
        return nullptr;
    case CSqliteDb::OPEN_NOT_FOUND:
        return "the file is missing";
    case CSqliteDb::OPEN_NOT_OURS:
        return "the file is damaged or not a configuration database";
    case CSqliteDb::OPEN_NEWER:
        return "the file was written by a newer program";
    case CSqliteDb::OPEN_OLDER:
        return "the file has an older layout";
    default:
        return "the file cannot be opened";
    }
}

int CConfigureDB::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_db.IsOpen() ? 1 : 0;
}

void CConfigureDB::Close()
{
    std::lock_guard lock(m_mutex);
    m_db.Close();
}

CString CConfigureDB::GetFilePath() const
{
    std::filesystem::path path(m_strFolder.ToUtf8());
    path /= CString(FileName()).ToUtf8();
    return CString::FromUtf8(path.string());
}

namespace {

// The column numbers follow the order in kUserColumns, so the two must change together. The hash
// goes out separately and the password stays empty, which UpdateUserRecord takes as "keep the
// stored one"; a record that is read, edited and written back therefore keeps its password.
void FillUser(const CSqliteStatement& row, CDBUserInfo& user, std::int64_t& id, std::string& hash)
{
    id = row.ColumnInt64(0);
    user.SetName(CString::FromUtf8(row.ColumnText(1)));
    hash = row.ColumnText(2);
    user.SetPassword(CString());
    user.SetMnemonic(CString::FromUtf8(row.ColumnText(3)));
    user.SetCreateTime(CString::FromUtf8(row.ColumnText(4)));
    user.m_nLevel = row.ColumnInt(5);
    user.m_nBuiltIn = row.ColumnInt(6);
}

} // namespace

// Records are appended to whatever the vector already holds. When reading fails midway, those
// already added stay there and still belong to the caller.
int CConfigureDB::SearchUser(std::vector<CDBUserInfo*>& users)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.IsOpen()) {
        return 0;
    }
    CSqliteStatement query =
        m_db.Prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE built_in = 0 ORDER BY id");
    const bool read = query.ForEachRow([&users](const CSqliteStatement& row) {
        auto* user = new CDBUserInfo;
        FillUser(row, *user, user->m_nId, user->m_strPasswordHash);
        users.push_back(user);
    });
    return read ? 1 : 0;
}

// Reads the first row that matches. whereClause is pasted into the SQL text, so it must be fixed
// text with one placeholder and never carry user input; the value to match is bound separately.
// The record is left untouched when no row matches.
bool CConfigureDB::ReadUser(const char* whereClause, const std::string& key, std::int64_t id,
                            CDBUserInfo& user)
{
    CSqliteStatement query =
        m_db.Prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE " + whereClause);
    // An id is used only with an empty key. An empty name with id 0 is still bound as text and
    // searches for the empty name.
    if (key.empty() && id > 0) {
        query.Bind(1, id);
    } else {
        query.Bind(1, key);
    }
    if (query.Step() != CSqliteStatement::STEP_ROW) {
        return false;
    }
    FillUser(query, user, user.m_nId, user.m_strPasswordHash);
    return true;
}

int CConfigureDB::SearchUser(const CString& name, CDBUserInfo& user)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.IsOpen() || name.IsEmpty()) {
        return 0;
    }
    return ReadUser("name = ?", name.ToUtf8(), 0, user) ? 1 : 0;
}

int CConfigureDB::FindUserRecord(const CString& name)
{
    CDBUserInfo found;
    return SearchUser(name, found);
}

// "SYSTEM" is not listed because it is a stored row, so CheckNewName refuses it as a duplicate
// instead.
bool CConfigureDB::IsReservedName(const CString& name)
{
    return name == CString(u"user") || name == CString(u"admin") || name == CString(u"KZTV");
}

// exceptId is the row that may already carry the name: the user's own id on an update. An insert
// passes 0, which matches no automatically numbered row, so any hit counts as a duplicate.
int CConfigureDB::CheckNewName(const CString& name, std::int64_t exceptId)
{
    if (name.IsEmpty()) {
        return CDB_INVALID;
    }
    if (IsReservedName(name)) {
        return CDB_RESERVED_NAME;
    }
    CDBUserInfo other;
    if (ReadUser("name = ?", name.ToUtf8(), 0, other) && other.m_nId != exceptId) {
        return CDB_DUPLICATE;
    }
    return CDB_OK;
}

int CConfigureDB::InsertUserRecord(const CDBUserInfo& user)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.IsOpen()) {
        return CDB_NOT_OPEN;
    }
    if (user.m_nBuiltIn != 0) {
        return CDB_BUILT_IN;
    }
    // A new user needs a password here, whereas an update may leave it empty.
    if (user.GetPassword().IsEmpty() || (user.m_nLevel != 0 && user.m_nLevel != 1)) {
        return CDB_INVALID;
    }
    if (const int nameCheck = CheckNewName(user.GetName(), 0); nameCheck != CDB_OK) {
        return nameCheck;
    }

    // Hashing waits until every check has passed, so a refused record costs no hash computation.
    const std::string hash = HashPassword(user.GetPassword().ToUtf8());
    if (hash.empty()) {
        return CDB_FAILED;
    }
    // built_in is a literal 0, so this path can never create a built-in user.
    CSqliteStatement insert = m_db.Prepare("INSERT INTO users(name, password_hash, mnemonic, create_time, "
                                           "level, built_in) VALUES (?, ?, ?, ?, ?, 0)");
    const bool stored =
        insert.BindAll(user.GetName(), hash, user.GetMnemonic(), user.GetCreateTime(), user.m_nLevel) &&
        insert.Execute();
    return stored ? CDB_OK : CDB_FAILED;
}

// The id takes precedence so that a rename works: the record then carries the new name, while its
// id still points to the old row. A record without an id can be found only under its current
// stored name. Returns 0 when nothing matches.
std::int64_t CConfigureDB::FindStoredId(const CDBUserInfo& user, CDBUserInfo& stored)
{
    const bool found = user.m_nId > 0 ? ReadUser("id = ?", std::string(), user.m_nId, stored)
                                      : ReadUser("name = ?", user.GetName().ToUtf8(), 0, stored);
    return found ? stored.m_nId : 0;
}

// Whether a user is built in is decided from the stored row, not from the caller's record, so
// clearing the flag in the record does not open the row to changes.
int CConfigureDB::FindChangeableUser(const CDBUserInfo& user, CDBUserInfo& stored, std::int64_t& id)
{
    if (!m_db.IsOpen()) {
        return CDB_NOT_OPEN;
    }
    id = FindStoredId(user, stored);
    if (id == 0) {
        return CDB_NOT_FOUND;
    }
    return stored.m_nBuiltIn != 0 ? CDB_BUILT_IN : CDB_OK;
}

int CConfigureDB::UpdateUserRecord(const CDBUserInfo& user)
{
    std::lock_guard lock(m_mutex);
    CDBUserInfo stored;
    std::int64_t id = 0;
    if (const int found = FindChangeableUser(user, stored, id); found != CDB_OK) {
        return found;
    }
    // A record that claims to be built in is refused as well, even when the stored row is not.
    if (user.m_nBuiltIn != 0) {
        return CDB_BUILT_IN;
    }
    if (user.m_nLevel != 0 && user.m_nLevel != 1) {
        return CDB_INVALID;
    }
    // An unchanged name skips the check.
    if (user.GetName() != stored.GetName()) {
        if (const int nameCheck = CheckNewName(user.GetName(), id); nameCheck != CDB_OK) {
            return nameCheck;
        }
    }

    // Starting from the stored hash means one UPDATE serves both cases: an empty password writes
    // the same hash back.
    std::string hash = stored.m_strPasswordHash;
    if (!user.GetPassword().IsEmpty()) {
        hash = HashPassword(user.GetPassword().ToUtf8());
        if (hash.empty()) {
            return CDB_FAILED;
        }
    }
    CSqliteStatement update = m_db.Prepare("UPDATE users SET name = ?, password_hash = ?, mnemonic = ?, "
                                           "create_time = ?, level = ? WHERE id = ?");
    // An empty creation time keeps the stored one, but an empty mnemonic replaces the stored text.
    const CString createTime = user.GetCreateTime().IsEmpty() ? stored.GetCreateTime() : user.GetCreateTime();
    // The row count turns an update that matched no row into a failure, since SQLite itself
    // reports success for it.
    const bool updated =
        update.BindAll(user.GetName(), hash, user.GetMnemonic(), createTime, user.m_nLevel, id) &&
        update.Execute() && m_db.Changes() == 1;
    return updated ? CDB_OK : CDB_FAILED;
}

int CConfigureDB::DeleteUserRecord(const CDBUserInfo& user)
{
    std::lock_guard lock(m_mutex);
    CDBUserInfo stored;
    std::int64_t id = 0;
    if (const int found = FindChangeableUser(user, stored, id); found != CDB_OK) {
        return found;
    }
    // The user's dye rows are not deleted here; that is left to ON DELETE CASCADE in the schema.
    CSqliteStatement remove = m_db.Prepare("DELETE FROM users WHERE id = ?");
    remove.Bind(1, id);
    return remove.Execute() && m_db.Changes() == 1 ? CDB_OK : CDB_FAILED;
}

int CConfigureDB::SearchDye(std::vector<CDBDyeInfo*>& dyes, const CString& userName, const CString& dyeName)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.IsOpen()) {
        return 0;
    }
    // The numbered placeholder ?2 appears twice but is bound once. An empty dye name makes its
    // first condition true, which switches the filter off. The id settles the order of dyes on the
    // same channel.
    CSqliteStatement query =
        m_db.Prepare("SELECT user_name, channel, dye_name, color FROM dyes WHERE user_name = ?1 "
                     "AND (?2 = '' OR dye_name = ?2) ORDER BY channel, id");
    const bool read =
        query.BindAll(userName, dyeName) && query.ForEachRow([&dyes](const CSqliteStatement& row) {
            // The colour is read as 64 bits and then narrowed, so a value above 0x7FFFFFFF
            // survives.
            dyes.push_back(new CDBDyeInfo(row.ColumnString(0), row.ColumnInt(1), row.ColumnString(2),
                                          static_cast<std::uint32_t>(row.ColumnInt64(3))));
        });
    return read ? 1 : 0;
}

// A closed database and a missing hash give 0, just like a wrong password, so callers cannot tell
// these apart.
int CConfigureDB::CheckBuiltInPassword(const CString& typed)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.IsOpen()) {
        return 0;
    }
    CSqliteStatement query = m_db.Prepare("SELECT value FROM settings WHERE key = ?");
    query.Bind(1, kBuiltInPasswordKey);
    if (query.Step() != CSqliteStatement::STEP_ROW) {
        return 0;
    }
    return VerifyPassword(query.ColumnText(0), typed.ToUtf8(), "the built-in accounts") ? 1 : 0;
}

int CConfigureDB::SetBuiltInPassword(const CString& password)
{
    std::lock_guard lock(m_mutex);
    if (!m_db.IsOpen()) {
        return CDB_NOT_OPEN;
    }
    if (password.IsEmpty()) {
        return CDB_INVALID;
    }
    const std::string hash = HashPassword(password.ToUtf8());
    if (hash.empty()) {
        return CDB_FAILED;
    }
    // The key is the table's primary key, so OR REPLACE overwrites the old hash and leaves one
    // row.
    CSqliteStatement store = m_db.Prepare("INSERT OR REPLACE INTO settings(key, value) VALUES (?, ?)");
    return store.BindAll(kBuiltInPasswordKey, hash) && store.Execute() ? CDB_OK : CDB_FAILED;
}
