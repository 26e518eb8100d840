#include "external/cyclonix/CSqliteDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

namespace {

constexpr int kBusyTimeoutMs = 3000;
constexpr std::string_view kSavingMark = ".saving-";
constexpr std::string_view kJournalSuffix = "-journal";

bool AllDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<target>.saving-<process tag>-<serial>", or its journal, as WriteNewFile names them.
bool IsSavingName(std::string_view name)
{
    // Stripping the suffix first lets "a.db.saving-12-3-journal" be judged exactly like
    // "a.db.saving-12-3".
    if (name.ends_with(kJournalSuffix)) {
        name.remove_suffix(kJournalSuffix.size());
    }
    // The last mark counts, because the target's own name may contain one too. A mark at position
    // 0 leaves no target name.
    const std::size_t mark = name.rfind(kSavingMark);
    if (mark == std::string_view::npos || mark == 0) {
        return false;
    }
    const std::string_view tail = name.substr(mark + kSavingMark.size());
    const std::size_t dash = tail.find('-');
    // "12-3" passes as "12" and "3"; "12-3-4" fails because "3-4" is not all digits.
    return dash != std::string_view::npos && AllDigits(tail.substr(0, dash)) &&
           AllDigits(tail.substr(dash + 1));
}

bool FileExists(const std::string& utf8Path)
{
    // With the error_code overload a lookup that fails counts as a missing file instead of
    // throwing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(utf8Path), error);
}

} // namespace

CSqliteDb::~CSqliteDb()
{
    Close();
}

CSqliteDb::OpenResult CSqliteDb::Open(const std::string& utf8Path, std::int32_t applicationId,
                                      int schemaVersion, OpenMode mode, const std::string& schemaSql,
                                      const Populate& populate)
{
    Close();
    const bool exists = FileExists(utf8Path);
    if (!exists && (mode == OPEN_EXISTING || mode == OPEN_READ_ONLY)) {
        return OPEN_NOT_FOUND;
    }
    if (exists && mode == CREATE_REPLACE) {
        std::error_code error;
        if (!std::filesystem::remove(std::filesystem::path(utf8Path), error)) {
            return OPEN_FAILED;
        }
        // SQLite could take a journal left by the old file for one of the new file and play it
        // back into it. Usually there is none, so the result is ignored.
        std::filesystem::remove(std::filesystem::path(utf8Path + "-journal"), error);
    }

    int flags = SQLITE_OPEN_FULLMUTEX;
    flags |= mode == OPEN_READ_ONLY ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == OPEN_OR_CREATE || mode == CREATE_REPLACE) {
        flags |= SQLITE_OPEN_CREATE;
    }
    if (sqlite3_open_v2(utf8Path.c_str(), &m_pDb, flags, nullptr) != SQLITE_OK) {
        // SQLite normally returns a handle even when opening fails, and it has to be closed as
        // well.
        Close();
        return OPEN_FAILED;
    }
    sqlite3_busy_timeout(m_pDb, kBusyTimeoutMs);
    m_strPath = utf8Path;

    const bool mayCreate = mode == OPEN_OR_CREATE || mode == CREATE_REPLACE;
    const OpenResult result = CheckOrCreate(applicationId, schemaVersion, mayCreate, schemaSql, populate);
    // Only the failures are negative, so an OPEN_OLDER file stays open and the caller can upgrade
    // it.
    if (result < 0) {
        Close();
        return result;
    }
    // Foreign keys are off by default in SQLite and cannot change inside a transaction.
    sqlite3_exec(m_pDb, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    return result;
}

CSqliteDb::OpenResult CSqliteDb::CheckOrCreate(std::int32_t applicationId, int schemaVersion, bool mayCreate,
                                               const std::string& schemaSql, const Populate& populate)
{
    // The first read of the header is where a file that is not a database shows itself.
    if (sqlite3_exec(m_pDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return OPEN_NOT_OURS;
    }
    // A zero-byte file also lands here, since SQLite opens it as an empty database. Modes that may
    // not create refuse it as not ours.
    if (IsBlank()) {
        if (!mayCreate) {
            return OPEN_NOT_OURS;
        }
        if (!Begin()) {
            return OPEN_FAILED;
        }
        const std::string stamp = "PRAGMA application_id = " + std::to_string(applicationId) +
                                  "; PRAGMA user_version = " + std::to_string(schemaVersion) + ";";
        // The first failing step ends the chain and rolls back everything, including the stamp,
        // which is part of the transaction. populate runs inside it too, so a Begin of its own
        // would fail.
        if (!Exec(stamp) || (!schemaSql.empty() && !Exec(schemaSql)) || (populate && !populate(*this)) ||
            !Commit()) {
            Rollback();
            return OPEN_FAILED;
        }
        m_nStoredVersion = schemaVersion;
        return OPEN_CREATED;
    }
    if (PragmaInt("application_id") != applicationId) {
        return OPEN_NOT_OURS;
    }
    // With schemaVersion 3, a stored 2 gives OPEN_OLDER, 3 gives OPEN_OK and 4 gives OPEN_NEWER.
    m_nStoredVersion = PragmaInt("user_version");
    if (m_nStoredVersion > schemaVersion) {
        return OPEN_NEWER;
    }
    return m_nStoredVersion < schemaVersion ? OPEN_OLDER : OPEN_OK;
}

bool CSqliteDb::IsBlank() const
{
    // Both header numbers must be 0 as well, so a file that another program stamped but left
    // without tables is not taken over.
    CSqliteStatement count = Prepare("SELECT count(*) FROM sqlite_master");
    return count.Step() == CSqliteStatement::STEP_ROW && count.ColumnInt(0) == 0 &&
           PragmaInt("application_id") == 0 && PragmaInt("user_version") == 0;
}

int CSqliteDb::PragmaInt(const char* pragma) const
{
    CSqliteStatement statement = Prepare(std::string("PRAGMA ") + pragma);
    return statement.Step() == CSqliteStatement::STEP_ROW ? statement.ColumnInt(0) : -1;
}

bool CSqliteDb::WriteNewFile(const std::string& utf8Path, std::int32_t applicationId, int schemaVersion,
                             const std::string& schemaSql, const Populate& populate)
{
    // Unique per process and call, so two writers never share a temporary file.
    static const unsigned processTag = std::random_device{}();
    static std::atomic<unsigned> serial{0};
    // For target "x.db", tag 12 and serial 0 this gives "x.db.saving-12-0", the form IsSavingName
    // recognises. A change here must be made there too.
    const std::string temporary =
        utf8Path + std::string(kSavingMark) + std::to_string(processTag) + "-" + std::to_string(serial++);
    OpenResult created;
    {
        // The inner scope closes the connection before the rename, as some platforms refuse to
        // rename an open file.
        CSqliteDb db;
        created = db.Open(temporary, applicationId, schemaVersion, CREATE_REPLACE, schemaSql, populate);
    }
    std::error_code error;
    if (created == OPEN_CREATED) {
        std::filesystem::rename(std::filesystem::path(temporary), std::filesystem::path(utf8Path), error);
    }
    // Up to here the target has not been touched, so a failure costs only the temporary file and
    // its journal.
    if (created != OPEN_CREATED || error) {
        std::filesystem::remove(std::filesystem::path(temporary), error);
        std::filesystem::remove(std::filesystem::path(temporary + "-journal"), error);
        return false;
    }
    return true;
}

int CSqliteDb::RemoveStaleTemporaries(const std::string& utf8Folder)
{
    int removed = 0;
    std::error_code error;
    // A folder that cannot be opened gives an empty range, hence a count of 0.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(utf8Folder), error)) {
        if (entry.is_regular_file(error) && IsSavingName(entry.path().filename().string()) &&
            std::filesystem::remove(entry.path(), error)) {
            ++removed;
        }
    }
    return removed;
}

void CSqliteDb::Close()
{
    if (m_pDb != nullptr) {
        // The v2 close accepts statements that are still alive; SQLite frees the connection once
        // the last of them is finalized.
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
    }
    m_strPath.clear();
    m_nStoredVersion = 0;
}

bool CSqliteDb::SetStoredVersion(int version)
{
    if (!Exec("PRAGMA user_version = " + std::to_string(version))) {
        return false;
    }
    m_nStoredVersion = version;
    return true;
}

bool CSqliteDb::Exec(const std::string& sql)
{
    return m_pDb != nullptr && sqlite3_exec(m_pDb, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

CSqliteStatement CSqliteDb::Prepare(const std::string& sql) const
{
    return CSqliteStatement(m_pDb, sql);
}

bool CSqliteDb::Begin()
{
    // IMMEDIATE takes the write lock up front, so a second writer waits here
    // rather than failing halfway through its changes.
    return Exec("BEGIN IMMEDIATE");
}

bool CSqliteDb::Commit()
{
    return Exec("COMMIT");
}

bool CSqliteDb::Rollback()
{
    // SQLite rolls back by itself after some errors, such as a full disk, and a second ROLLBACK
    // would then fail; the result is false in that case.
    return InTransaction() && Exec("ROLLBACK");
}

bool CSqliteDb::InTransaction() const
{
    return m_pDb != nullptr && sqlite3_get_autocommit(m_pDb) == 0;
}

std::int64_t CSqliteDb::LastInsertRowId() const
{
    return m_pDb == nullptr ? 0 : sqlite3_last_insert_rowid(m_pDb);
}

int CSqliteDb::Changes() const
{
    return m_pDb == nullptr ? 0 : sqlite3_changes(m_pDb);
}

std::string CSqliteDb::LastError() const
{
    return m_pDb == nullptr ? std::string("database not open") : std::string(sqlite3_errmsg(m_pDb));
}

bool CSqliteDb::HasTable(const std::string& table) const
{
    // On a closed database the statement is invalid, Step returns STEP_ERROR and the answer is
    // false.
    CSqliteStatement query = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.Bind(1, table);
    return query.Step() == CSqliteStatement::STEP_ROW;
}
