#pragma once

#include "external/cyclonix/CReportTemplateData.h"
#include "platform/CString.h"

#include <cstdint>
#include <mutex>

// Paths and the logged-in user, for the whole program. Usable before Initialize
// (a start-up that stopped early still shuts down through it): the program
// folder is then the executable's folder and the user paths are empty.
// Folders are returned with a trailing '/'.
class CPublicInfo
{
public:
    // Kinds of settings file for GetIniFilePath.
    enum eIniFileType
    {
        INI_INSTRUMENT = 0, // the instruments' parameters (the demo instrument's among them)
        INI_ALGORITHM = 1,  // analysis algorithm parameters
    };
    enum Result
    {
        PI_OK = 0,
        PI_NO_FOLDER = -1,
        PI_CREATE_FAILED = -2
    };

    static CPublicInfo* GetInstance();
    static void CleanUp();

    // Remembers the program folder and the user, creates the user's folders when
    // missing and loads the user's report templates. PI_OK or a negative Result.
    int Initialize(const CString& folder, const CString& userName);
    bool IsInitialized() const;

    CString GetStartupPath() const;
    // <program>/User/<user>/, the user's name made safe as one folder name.
    CString GetUserPath() const;
    // Default folder of the user's experiment files; <user path>Data/ until set.
    CString GetUserDataSavePath() const;
    void SetUserDataSavePath(const CString& folder);
    CString GetUserNameW() const;
    CString GetUserName() const { return GetUserNameW(); }
    // A settings file of the given type: in the program's System folder when
    // inUserFolder is 0 (or no user is known), else in the user's folder.
    // Empty for an unknown type.
    CString GetIniFilePath(int type, int inUserFolder) const;

    // The shared report templates; saved to GetReportTemplateFilePath.
    CReportTemplateData* GetReportTemplateData() { return &m_reportTemplateData; }
    CString GetReportTemplateFilePath() const;

    // One folder name for a user name: every character that could leave the
    // folder or is not allowed in a file name becomes %XX, so distinct names stay distinct.
    static CString MakeSafeFolderName(const CString& name);

    // The user's level, written by the application after the login.
    std::int32_t m_nUserLevel = 0;
    CReportTemplateData m_reportTemplateData;

private:
    CPublicInfo() = default;
    CString UserPathLocked() const;
    CString StartupPathLocked() const;

    mutable std::recursive_mutex m_mutex;
    CString m_strStartupPath;
    CString m_strUserName;
    CString m_strDataSavePath;
};
