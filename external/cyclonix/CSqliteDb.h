#pragma once

#include "external/cyclonix/CSqliteStatement.h"

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;

// One connection to an SQLite file that belongs to this program. Each kind of
// file carries its own application id and schema version in the header, so a
// foreign or newer file is refused instead of being misread. Only constant SQL
// goes through Exec; anything that carries a value is prepared and bound.
class CSqliteDb
{
public:
    enum OpenMode
    {
        OPEN_EXISTING,  // read and write a file that must exist
        OPEN_READ_ONLY, // read a file that must exist
        OPEN_OR_CREATE, // open, or create with the schema when missing or empty
        CREATE_REPLACE, // start a new file with the schema, dropping what was at the path
    };
    enum OpenResult
    {
        OPEN_OK = 0,      // our file at the current schema version
        OPEN_CREATED = 1, // a new file, schema created
        OPEN_OLDER = 2,   // our file at an older version; StoredVersion() tells which
        OPEN_NOT_FOUND = -1,
        OPEN_NOT_OURS = -2, // not an SQLite file, damaged, or another application id
        OPEN_NEWER = -3,    // written by a newer program
        OPEN_FAILED = -4,   // cannot open or create (folder missing, no permission, ...)
    };

    CSqliteDb() = default;
    ~CSqliteDb();
    CSqliteDb(const CSqliteDb&) = delete;
    CSqliteDb& operator=(const CSqliteDb&) = delete;

    // Fills a newly created file (bound values allowed); false aborts the creation.
    using Populate = std::function<bool(CSqliteDb&)>;

    // schemaSql and populate run only when the file is created, in the same
    // transaction that stamps the application id and version, so a file is
    // either complete or not there at all.
    OpenResult Open(const std::string& utf8Path, std::int32_t applicationId, int schemaVersion, OpenMode mode,
                    const std::string& schemaSql = std::string(), const Populate& populate = Populate());
    void Close();
    // Writes a whole new file: schema and content go into a temporary file beside
    // the target, which then replaces the target in one rename, so a crash leaves
    // either the old file or the new one, never a mix.
    static bool WriteNewFile(const std::string& utf8Path, std::int32_t applicationId, int schemaVersion,
                             const std::string& schemaSql, const Populate& populate);
    // Removes what WriteNewFile calls cut short by a killed process left in folder (not in its
    // subfolders); returns how many files. Only for a folder no writer is using.
    static int RemoveStaleTemporaries(const std::string& utf8Folder);
    bool IsOpen() const { return m_pDb != nullptr; }
    const std::string& Path() const { return m_strPath; }
    int StoredVersion() const { return m_nStoredVersion; }
    // Records a new schema version after an upgrade (inside the caller's transaction).
    bool SetStoredVersion(int version);

    // Constant SQL only (schema, pragmas); may hold several statements.
    bool Exec(const std::string& sql);
    CSqliteStatement Prepare(const std::string& sql) const;

    bool Begin();
    bool Commit();
    bool Rollback();
    bool InTransaction() const;

    std::int64_t LastInsertRowId() const;
    int Changes() const;
    std::string LastError() const;

    // True when the table exists in this file (name bound, not pasted).
    bool HasTable(const std::string& table) const;

private:
    OpenResult CheckOrCreate(std::int32_t applicationId, int schemaVersion, bool mayCreate,
                             const std::string& schemaSql, const Populate& populate);
    bool IsBlank() const;
    int PragmaInt(const char* pragma) const;

    sqlite3* m_pDb = nullptr;
    std::string m_strPath;
    int m_nStoredVersion = 0;
};
