/*
 * Checks a typed password against a user record and compares records field by field, with a stored
 * hash taking precedence over a clear password.
 */
#include "external/cyclonix/CDBUserInfo.h"

#include "external/cyclonix/PasswordHash.h"

int CDBUserInfo::CheckPassword(const CString& typed) const
{
    if (!m_strPasswordHash.empty()) {
        return VerifyPassword(m_strPasswordHash, typed.ToUtf8(), "user " + m_strName.ToUtf8()) ? 1 : 0;
    }
    // An empty clear password matches nothing, so a record with neither hash nor password rejects
    // even empty input.
    return !m_strPassword.IsEmpty() && m_strPassword == typed ? 1 : 0;
}

bool CDBUserInfo::operator==(const CDBUserInfo& other) const
{
    return m_strName == other.m_strName && m_strPassword == other.m_strPassword &&
           m_strMnemonic == other.m_strMnemonic && m_strCreateTime == other.m_strCreateTime &&
           m_nLevel == other.m_nLevel && m_nBuiltIn == other.m_nBuiltIn &&
           m_strPasswordHash == other.m_strPasswordHash && m_nId == other.m_nId;
}
