#pragma once

#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CDBUserInfo.h"
#include "external/cyclonix/CSqliteDb.h"
#include "platform/CString.h"

#include <mutex>
#include <string>
#include <vector>

// The configuration database: the users who may log in and the dye table of
// each user, in one SQLite file in the program folder. Created on first start
// with the program's own user "SYSTEM" and its six dyes. Every value reaches
// SQL as a bound parameter, and passwords are kept only as salted hashes.
class CConfigureDB
{
public:
    // Results of the operations that change users: 0 done, negative refused.
    enum Result
    {
        CDB_OK = 0,
        CDB_NOT_OPEN = -1,
        CDB_INVALID = -2,       // empty name, empty password of a new user, level other than 0 or 1
        CDB_RESERVED_NAME = -3, // "user", "admin" or "KZTV"
        CDB_DUPLICATE = -4,     // another stored user has that name
        CDB_NOT_FOUND = -5,
        CDB_BUILT_IN = -6, // the program's own records cannot be changed or deleted
        CDB_FAILED = -7,   // the file could not be written
    };

    static CConfigureDB* GetInstance();
    static void DestroyInstance();

    // Opens the database file of the program folder, creating it on first start.
    // Returns CDB_OK or CDB_FAILED; IsOpen tells the same afterwards. A file that cannot be
    // opened (an empty one included) is left as it is, and the log names it and the reason.
    int Open(const CString& folder);
    int IsOpen() const;
    void Close();
    static const char16_t* FileName() { return u"Configure.db"; }
    CString GetFilePath() const;

    // Every user who may log in, in the order they were added; the caller deletes
    // the records. Nonzero on success (also when there is none).
    int SearchUser(std::vector<CDBUserInfo*>& users);
    // Nonzero when a stored user of exactly this name exists; fills the record.
    int SearchUser(const CString& name, CDBUserInfo& user);
    // Nonzero when a stored user (the program's own included) has exactly this name.
    int FindUserRecord(const CString& name);
    int InsertUserRecord(const CDBUserInfo& user);
    // The record names the stored user by the row it was read from, or by its
    // name when it was never read. An empty password keeps the stored one.
    int UpdateUserRecord(const CDBUserInfo& user);
    int DeleteUserRecord(const CDBUserInfo& user);

    // The dyes of a user, by channel; the caller deletes them. dyeName empty
    // gives all of them. Nonzero on success (also when the user has none).
    int SearchDye(std::vector<CDBDyeInfo*>& dyes, const CString& userName, const CString& dyeName);

    // Names the login keeps for itself; no stored user may take one (exact case).
    static bool IsReservedName(const CString& name);
    static const char16_t* SystemUserName() { return u"SYSTEM"; }
    // The one password of the login's own accounts, kept as a hash like the rest.
    int CheckBuiltInPassword(const CString& typed);
    int SetBuiltInPassword(const CString& password);

private:
    CConfigureDB() = default;
    ~CConfigureDB() = default;
    CConfigureDB(const CConfigureDB&) = delete;
    CConfigureDB& operator=(const CConfigureDB&) = delete;

    // Opens the file at path into m_db, creating it when missing; the reason when it cannot.
    const char* OpenOrCreate(const std::string& path);
    int CheckNewName(const CString& name, std::int64_t exceptId);
    bool ReadUser(const char* whereClause, const std::string& key, std::int64_t id, CDBUserInfo& user);
    std::int64_t FindStoredId(const CDBUserInfo& user, CDBUserInfo& stored);
    // The stored record user names and its id, when it exists and may be changed; else why not.
    int FindChangeableUser(const CDBUserInfo& user, CDBUserInfo& stored, std::int64_t& id);

    mutable std::recursive_mutex m_mutex;
    CSqliteDb m_db;
    CString m_strFolder;
};
