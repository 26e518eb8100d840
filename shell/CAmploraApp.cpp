/*
 * Takes the program from launch to exit. InitInstance fixes the language and the single-instance
 * lock, fills the settings and tables, opens the log and the database, logs a user in and then
 * runs the windows modally, so all user work happens before it returns. Each stage relies on the
 * one before it, and a stage that fails ends start-up. ExitInstance undoes the work, with
 * m_bStarted telling it whether anything beyond the language needs releasing. The state shared by
 * the stages lives in the application object and in the singletons for configuration, log, public
 * information and instruments.
 */
#include "shell/CAmploraApp.h"

#include "external/cyclonix/CConfigureDB.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/cyclonix/CReagentItemManager.h"
#include "external/cyclonix/CSqliteDb.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/devora/CLogManager.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CAtomicFile.h"
#include "platform/CInstanceLock.h"
#include "platform/CWnd.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/GdiplusTypes.h"
#include "platform/SyncFunctions.h"
#include "platform/SystemInfo.h"
#include "platform/ToolkitLanguage.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraDlg.h"
#include "shell/CStartPageDlg.h"
#include "shell/CUserLoginDlg.h"
#include "shell/LogLossNotice.h"
#include "shell/SampleSetFileChooser.h"
#include "shell/ShutdownSteps.h"
#include "shell/UserLevel.h"
#include "simple/CVexaIvdDlg.h"

#include <memory>

CAmploraApp theApp;

namespace {
// These numbers are looked up through Text(), so they are of use only after InitLanguageText has
// succeeded.
constexpr int kTextAlreadyRunning = 1640;
constexpr int kTextDatabaseNotOpened = 1641;
constexpr int kTextDyesNotRead = 1642;

// No owner window is passed because these messages appear before a main window exists. The call
// returns once the user has dismissed the box.
void ShowStartupMessage(const CString& text)
{
    MessageBox(nullptr, text, u"Amplora", MB_OK | MB_ICONINFORMATION);
}

// The language table is what could not be read, so this one text is kept here, in the language
// language.set chose (English when it is missing).
CString LanguageTableMissingText(CAmploraApp& app, const CString& workbook)
{
    CString text;
    if (app.IsEnglish() == 1) {
        text.Format(u"The program's texts could not be read from %s. Please install the program again.",
                    workbook);
    } else {
        text.Format(u"无法从 %s 读取程序的文字。请重新安装程序。", workbook);
    }
    return text;
}

CString DatabaseNotOpenedText()
{
    // Format fills the placeholders in argument order, database path first and log folder second,
    // so a translation has to keep them in that order.
    CString text;
    text.Format(Text(kTextDatabaseNotOpened), CConfigureDB::GetInstance()->GetFilePath(),
                CLogManager::GetInstance()->GetLogFolder());
    return text;
}

CString DyesNotReadText()
{
    CString text;
    text.Format(Text(kTextDyesNotRead), CConfigureDB::GetInstance()->GetFilePath());
    return text;
}

// Without an initialized log the line is dropped silently, so callers need no check of their own.
void LogLine(const char* text)
{
    CLogManager* log = CLogManager::GetInstance();
    if (log != nullptr && log->IsInitialized()) {
        log->WriteLog(text);
    }
}

// A rewrite cut short by a killed process leaves its temporary file beside the target. With
// the single-instance lock held no other copy is writing, so whatever is left there is stale.
void RemoveStaleTemporariesIn(const CString& folder)
{
    RemoveStaleTemporaries(folder);
    CSqliteDb::RemoveStaleTemporaries(ToSystemPath(folder));
}
} // namespace

namespace {
// Steps up to the single-instance check; FALSE ends start-up with only the language released.
BOOL StartLanguageAndLock(CAmploraApp& app, const CString& folder)
{
    app.m_wUiLanguage = GetUserDefaultUILanguage();
    app.m_pLanguage = CLanguageInfo::GetInstance();
    // The chosen language first, so that even a missing language table is reported in it.
    app.LoadLanguage();
    SetToolkitLanguage(app.IsEnglish() == 1 ? LANG_ID_ENGLISH_US : LANG_ID_CHINESE_SIMPLIFIED);
    // Here the language library is only usable with its workbook, so that is what is checked.
    const CString workbook = folder + u"language/language.xlsx";
    // Zero means success here, unlike Login and IsOpen, where zero is the failure.
    if (app.m_pLanguage->InitLanguageText(workbook) != 0) {
        ShowStartupMessage(LanguageTableMissingText(app, workbook));
        return FALSE;
    }
    // When the name already exists CreateMutex still returns a valid handle and tells the
    // difference only through GetLastError, which must be read before another call can overwrite
    // it.
    app.m_hInstanceMutex = CreateMutex(nullptr, TRUE, u"AMPLORA_VEXA");
    if (app.m_hInstanceMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        ShowStartupMessage(Text(kTextAlreadyRunning));
        // The handle holds nothing, but it is ours to close.
        CloseHandle(app.m_hInstanceMutex);
        app.m_hInstanceMutex = nullptr;
        return FALSE;
    }
    // The user's own folder is not in this list because it is known only after login;
    // OpenDatabaseAndLogIn sweeps it then.
    for (const CString& own : {folder, folder + u"System/", folder + u"Template/"}) {
        RemoveStaleTemporariesIn(own);
    }
    return TRUE;
}

// The order matters: the channel tables must exist before dye names and crosstalk defaults can go
// into them, and the defaults must be in place before LoadSystemSettings, which refuses missing
// matrices, compares sizes with the channel count and overwrites only the sections it can read.
void PrepareSettingsAndTables(CAmploraApp& app, const CString& folder)
{
    Gdiplus::GdiplusStartupInput gdiplusInput;
    Gdiplus::GdiplusStartup(&app.m_gdiplusToken, &gdiplusInput, nullptr);
    // ES_CONTINUOUS keeps the display and the system awake until the next call changes the state;
    // ReleaseStartedServices makes that call with ES_CONTINUOUS alone.
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    app.InitScreenMetrics();
    app.LoadTemporarySettings();
    app.InitChannelTables();
    app.InitChannelDyeNames();
    app.InitFilterDefaults();
    app.InitCrosstalkDefaults();
    app.LoadSystemSettings();
    app.LoadTargetNames();
    g_strUiFontFace = app.m_pLanguage->GetBeEnglish() ? u"Arial" : u"黑体";
    app.m_powerOffStore.SetFolder(folder);
    app.LoadTemplateCatalogue();
    InitSampleTypeNames();
    InitSampleTypeIds();
    InitSampleTypeColors();
    InitSampleTypeAbbrs();
    app.InitChannelIndexMap();
    app.LoadIvdSettings();
    app.LoadHarlenSettings();
}

// The user's own dyes come first, and the system user's are searched only when that list is empty.
// A result of 0 is a failed search and differs from an empty list: if both searches succeed
// without finding a dye, the answer is still TRUE.
BOOL ReadUserDyes(CAmploraApp& app)
{
    CConfigureDB* database = CConfigureDB::GetInstance();
    if (database->SearchDye(app.m_dyeList, app.m_user.GetName(), CString()) == 0) {
        return FALSE;
    }
    if (app.m_dyeList.empty() &&
        database->SearchDye(app.m_dyeList, CConfigureDB::SystemUserName(), CString()) == 0) {
        return FALSE;
    }
    return TRUE;
}

// FALSE ends start-up; the full shut-down still runs.
BOOL OpenDatabaseAndLogIn(CAmploraApp& app, const CString& folder)
{
    // First, so that a database that cannot be opened is named in the log with the reason.
    CLogManager::GetInstance()->Initialize(folder);
    WatchLogLoss();
    CConfigureDB* database = CConfigureDB::GetInstance();
    database->Open(folder);
    if (database->IsOpen() == 0) {
        ShowStartupMessage(DatabaseNotOpenedText());
        return FALSE;
    }
    if (app.Login(folder) == 0) {
        return FALSE;
    }
    CPublicInfo* publicInfo = CPublicInfo::GetInstance();
    // The user path asked for below depends on this call, so it has to come after the login and
    // before the sweep and the reagent library.
    publicInfo->Initialize(folder, app.m_user.GetName());
    publicInfo->m_nUserLevel = app.m_user.m_nLevel;
    if (!ReadUserDyes(app)) {
        ShowStartupMessage(DyesNotReadText());
        return FALSE;
    }
    RemoveStaleTemporariesIn(publicInfo->GetUserPath());
    CReagentItemManager::GetInstance()->Initialize(publicInfo->GetUserPath(), folder);
    return TRUE;
}

void RunWindows(CAmploraApp& app, const CString& folder)
{
    auto startPage = std::make_unique<CStartPageDlg>(app);
    startPage->m_strProgramFolder = folder;
    // The result is not looked at: the main window opens however the start page was closed.
    startPage->DoModal();

    // Installed before the main window opens, so that experiment data can ask for a file without
    // knowing the shell's dialogs.
    CExperimentData::SetSampleSetPathChooser(ChooseSampleSetFile);
    std::unique_ptr<CDialog> mainWindow;
    if (app.m_user.m_nLevel == USER_LEVEL_SIMPLIFIED) {
        mainWindow = std::make_unique<CVexaIvdDlg>();
    } else {
        mainWindow = std::make_unique<CAmploraDlg>();
    }
    AfxSetMainWnd(mainWindow.get());
    LogLine("Main window opened");
    mainWindow->DoModal();
    // Cleared before the window is destroyed, so that nobody can fetch a pointer to a window that
    // is going away.
    AfxSetMainWnd(nullptr);
    mainWindow->DestroyWindow();
    mainWindow.reset();
    startPage.reset();
}

// The instrument parameters are saved first because that needs both CPublicInfo for the path and
// CInstrumentPCR for the values, and both are released further down. The second argument of
// NoteShutdownStep turns false in this function with the step that closes the log.
void ReleaseStartedServices(CAmploraApp& app)
{
    SetThreadExecutionState(ES_CONTINUOUS);
    NoteShutdownStep("execution state restored", true);
    // Without a logged-in user this is the program's own System folder, so a start-up that
    // stopped before the user folders existed still saves into a folder that is there.
    const CString instrumentIni = CPublicInfo::GetInstance()->GetIniFilePath(0, 0);
    // Cuts the file name off: "D:/App/System/x.ini" gives the folder "D:/App/System". A path
    // without a slash yields -1 and no folder is created.
    const int slash = instrumentIni.ReverseFind(u'/');
    if (slash > 0) {
        CreateFolderTree(instrumentIni.Left(slash));
    }
    CInstrumentPCR::GetInstance()->SaveInstanceParaForDemo(instrumentIni);
    NoteShutdownStep("instrument parameters saved", true);
    CConfigureDB::DestroyInstance();
    NoteShutdownStep("configuration database closed", true);
    CLogManager::DestroyInstance();
    NoteShutdownStep("log closed", false);
    CInstrumentPCR::CleanUp();
    NoteShutdownStep("instruments released", false);
    CPublicInfo::CleanUp();
    NoteShutdownStep("public information released", false);
    CReagentItemManager::DestroyInstance();
    NoteShutdownStep("project library released", false);
    app.FreeDyeList();
    NoteShutdownStep("dye list freed", false);
    app.FreeChannelTables();
    NoteShutdownStep("channel tables freed", false);
    if (app.m_hInstanceMutex != nullptr) {
        CloseHandle(app.m_hInstanceMutex);
        app.m_hInstanceMutex = nullptr;
    }
    NoteShutdownStep("single-instance lock released", false);
    // GDI+ wants its objects gone before it is shut down; RunWindows has already destroyed the
    // windows by now.
    Gdiplus::GdiplusShutdown(app.m_gdiplusToken);
    app.m_gdiplusToken = 0;
    NoteShutdownStep("drawing shut down", false);
    app.SaveHarlenSettings();
    NoteShutdownStep("Harlen.set saved", false);
}
} // namespace

BOOL CAmploraApp::InitInstance()
{
    const CString folder = GetProgramFolder();
    // Every window, the first message box included, wears the program's icon.
    SetProgramIcon(folder + u"BkPic/Amplora.png");
    if (!StartLanguageAndLock(*this, folder)) {
        // Tells ExitInstance to skip ReleaseStartedServices, since neither GDI+ nor the services
        // were started.
        m_bStarted = 0;
        return FALSE;
    }
    PrepareSettingsAndTables(*this, folder);
    if (OpenDatabaseAndLogIn(*this, folder)) {
        RunWindows(*this, folder);
    }
    // FALSE also after a normal session: the dialogs ran their own modal loops, so no message loop
    // is left to run.
    return FALSE;
}

// The language is released on both paths and before the other services, so the steps that follow
// should not depend on the text table.
int CAmploraApp::ExitInstance()
{
    if (m_pLanguage == nullptr) {
        m_pLanguage = CLanguageInfo::GetInstance();
    }
    m_pLanguage->CleanUp();
    NoteShutdownStep("language released", false);
    if (m_bStarted) {
        ReleaseStartedServices(*this);
    }
    return 0;
}

// Returns 1 only when the dialog ends with IDOK; on cancel m_user keeps its former value.
int CAmploraApp::Login(CString programFolder)
{
    (void)programFolder;
    std::vector<CDBUserInfo*> users;
    if (CConfigureDB* database = CConfigureDB::GetInstance(); database != nullptr) {
        database->SearchUser(users);
    }
    CUserLoginDlg dialog(users);
    const INT_PTR answer = dialog.DoModal();
    if (answer == IDOK) {
        m_user = dialog.m_user;
    }
    // The records found by SearchUser belong to this method and are deleted on OK and cancel
    // alike, which is why the chosen user is taken from the dialog as a value first.
    for (CDBUserInfo* user : users) {
        delete user;
    }
    return answer == IDOK ? 1 : 0;
}

// Fetches the language object on first use, so it also works before start-up has set m_pLanguage.
// Without such an object the answer is 0, and callers take their Chinese branch.
int CAmploraApp::IsEnglish()
{
    if (m_pLanguage == nullptr) {
        m_pLanguage = CLanguageInfo::GetInstance();
    }
    if (m_pLanguage == nullptr) {
        return 0;
    }
    return CLanguageInfo::IsEnglishNumber(m_pLanguage->GetLanguage()) ? 1 : 0;
}

// TRUE means the name was already there and nothing was added: adding "Run1" twice gives FALSE,
// then TRUE, and the list holds it once.
BOOL CAmploraApp::AddExperimentName(CString name)
{
    for (int i = 0; i < m_usedExperimentNames.GetSize(); ++i) {
        if (m_usedExperimentNames.GetAt(i) == name) {
            return TRUE;
        }
    }
    m_usedExperimentNames.Add(name);
    return FALSE;
}

// Returns 1 for a file already listed, 0 for one just added. The texts are compared as they stand,
// so one file spelled in two ways counts as two.
int CAmploraApp::AddRunningDataFile(CString file)
{
    for (int i = 0; i < m_runningDataFiles.GetSize(); ++i) {
        if (m_runningDataFiles.GetAt(i) == file) {
            return 1;
        }
    }
    m_runningDataFiles.Add(file);
    return 0;
}

// Stopping at the first match is enough because AddRunningDataFile does not add a text twice. A
// file that is not listed is ignored.
void CAmploraApp::RemoveRunningDataFile(CString file)
{
    for (int i = 0; i < m_runningDataFiles.GetSize(); ++i) {
        if (m_runningDataFiles.GetAt(i) == file) {
            m_runningDataFiles.RemoveAt(i);
            return;
        }
    }
}

BOOL CAmploraApp::FileExists(CString path)
{
    // The leading :: reaches the platform function; without it the method would call itself
    // without end.
    return ::FileExists(path);
}

void CAmploraApp::InitScreenMetrics()
{
    g_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    g_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &m_rcWorkArea, 0);
    // Width is scaled by the whole screen, height by the work area without the taskbar. A 1920 x
    // 1080 screen with a 50-pixel taskbar gives 1.0 for both; 2560 pixels with a work area 1400
    // high give about 1.33 and 1.36, mean 1.35.
    g_dScaleX = g_nScreenWidth / 1920.0;
    g_dScaleY = (m_rcWorkArea.bottom - m_rcWorkArea.top) / 1030.0;
    g_dScaleMean = 0.5 * g_dScaleX + 0.5 * g_dScaleY;
}

void CAmploraApp::InitChannelIndexMap()
{
    // Sample type -> position in the sample-type drop-down; mixed has none.
    m_sampleTypeComboIndex = {{1, 0}, {2, 1}, {5, 2}, {4, 3}, {3, 4}, {0, 5}, {10, -1}};
}
