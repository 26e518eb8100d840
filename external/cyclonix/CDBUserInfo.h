#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <string>

// One user of the configuration database. The password is never read back from
// the database: a stored record carries only the salted hash, and a clear
// password is present only when someone typed it (a new user or a changed
// password) until the database hashes it on insert or update.
class CDBUserInfo
{
public:
    CDBUserInfo() = default;

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    // The password typed for this record, empty for a record read from the database.
    const CString& GetPassword() const { return m_strPassword; }
    void SetPassword(const CString& password) { m_strPassword = password; }
    const CString& GetMnemonic() const { return m_strMnemonic; }
    void SetMnemonic(const CString& mnemonic) { m_strMnemonic = mnemonic; }
    const CString& GetCreateTime() const { return m_strCreateTime; }
    void SetCreateTime(const CString& time) { m_strCreateTime = time; }

    // TRUE when the typed password belongs to this user: checked against the
    // stored hash, or against the typed password of a record that has none yet.
    int CheckPassword(const CString& typed) const;
    bool HasStoredPassword() const { return !m_strPasswordHash.empty(); }

    bool operator==(const CDBUserInfo& other) const;
    bool operator!=(const CDBUserInfo& other) const { return !(*this == other); }

    // 0 normal user, 1 administrator; 3 and 6 only for the accounts the login knows itself.
    std::int32_t m_nLevel = 0;
    // 1 for accounts that belong to the program rather than to a person.
    std::int32_t m_nBuiltIn = 0;

private:
    friend class CConfigureDB;

    CString m_strName;
    CString m_strPassword;
    CString m_strMnemonic;
    CString m_strCreateTime;
    std::string m_strPasswordHash; // libsodium's encoded string, set by the database
    std::int64_t m_nId = 0;        // row of the stored user, 0 when never stored
};
