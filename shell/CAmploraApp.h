#pragma once

// The application object: home of the settings every window reads, and of the program's
// start-up and shut-down. One global object, theApp, exists.
//
// Who builds what:
// - start-up and shut-down (InitInstance, ExitInstance, Login, IsEnglish, InitScreenMetrics,
//   InitChannelIndexMap, AddExperimentName, the running-data-file list, FileExists and the
//   definition of theApp): CAmploraApp.cpp and its neighbours, built with the start-up;
// - construction, destruction, channel tables and their defaults, the dye list's release and
//   the target names: CAmploraAppTables.cpp; the global values: AmploraGlobals.cpp;
// - settings files: CAmploraAppSettings.cpp;
// - template lists: CAmploraAppTemplates.cpp.
// When the platform offers its application class, CAmploraApp derives from it.

#include "controls/ScreenScale.h"
#include "controls/tagTemplateFile.h"
#include "external/cyclonix/AnalysisParaRecords.h"
#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CDBUserInfo.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CBinaryReader.h"
#include "platform/CString.h"
#include "platform/CStringArray.h"
#include "platform/Colors.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"
#include "shell/tagLisSetting.h"
#include "workspace/PowerOffRecordStore.h"

#include <map>
#include <vector>

class CLanguageInfo;

class CAmploraApp
{
public:
    // Magic numbers of the settings files and template lists.
    static constexpr int kHarlenMagic = 305419899;
    static constexpr int kSystemSettingsMagic = 305419900;
    static constexpr int kTargetNamesMagic = 305419901;
    static constexpr int kUserTemplatesMagic = 305419896;
    static constexpr int kScannedTemplatesMagic = 305419898;
    // Results every settings-file reader and writer shares.
    enum eSettingsResult
    {
        SETTINGS_OK = CBinaryReader::OPEN_OK,
        SETTINGS_CANNOT_OPEN = CBinaryReader::OPEN_FAILED,      // or a writer cannot replace the file
        SETTINGS_WRONG_MAGIC = CBinaryReader::OPEN_WRONG_MAGIC, // not the file its name says
    };
    // language.set
    enum eLanguageResult
    {
        LANGUAGE_READ = 0,
        LANGUAGE_MISSING = 1, // English is set and the file written
    };
    // a.s, in the order they are checked; a section that does not fit changes nothing of its
    // own, and the sections before it stay applied.
    enum eSystemSettingsResult
    {
        SYSTEM_SETTINGS_READ = 2,
        SYSTEM_NO_AMPLIFY_MATRIX = -3,    // before the file is opened
        SYSTEM_NO_MELT_MATRIX = -4,       // before the file is opened
        SYSTEM_AMPLIFY_SIZE_DIFFERS = -5, // from the channel count; nothing changed
        SYSTEM_MELT_SIZE_DIFFERS = -6,    // the amplification matrix is already replaced
        SYSTEM_AMPLIFY_ROWS_DIFFER = -7,  // the filter list is already replaced
        SYSTEM_MELT_ROWS_DIFFER = -8,     // the amplification rows are already replaced
    };
    // A file that ends inside a field or holds an impossible count. Each reader returns its
    // own code for it, beside the codes of the missing and the foreign file.
    static constexpr int kHarlenDamaged = -3;
    static constexpr int kIvdDamaged = -2;
    static constexpr int kSystemSettingsDamaged = -9;
    static constexpr int kTargetNamesDamaged = -3;
    static constexpr int kUserTemplatesDamaged = -3;
    static constexpr int kDefaultChannelCount = 6;

    CAmploraApp();
    ~CAmploraApp();
    CAmploraApp(const CAmploraApp&) = delete;
    CAmploraApp& operator=(const CAmploraApp&) = delete;

    // --- start-up and shut-down (built with the start-up) ---
    BOOL InitInstance();
    int ExitInstance();
    int Login(CString programFolder);
    int IsEnglish();
    BOOL AddExperimentName(CString name);
    int AddRunningDataFile(CString file);
    void RemoveRunningDataFile(CString file);
    BOOL FileExists(CString path);
    void InitScreenMetrics();
    void InitChannelIndexMap();

    // --- channel tables (CAmploraAppTables.cpp) ---
    // Channel count 6, both matrices 6 x 6 of zeros, six default amplification and melt rows.
    void InitChannelTables();
    // The channel table's dye names, also into every amplification and melt row.
    void InitChannelDyeNames();
    // The six default filter rows, appended.
    void InitFilterDefaults();
    // The three default crosstalk coefficients, in both matrices.
    void InitCrosstalkDefaults();
    // Frees both matrices; channel count 0; dye names and parameter rows emptied (filters stay).
    void FreeChannelTables();
    // Deletes every dye record of m_dyeList and empties it.
    void FreeDyeList();
    // -1 empty name, 1 already listed, 0 inserted in order (and dg.n written when save is set).
    int AddTargetName(CString name, BOOL save);

    // --- settings files in the program folder (CAmploraAppSettings.cpp) ---
    // Writers return SETTINGS_OK or SETTINGS_CANNOT_OPEN; readers as noted.
    int LoadTemporarySettings(); // temporary.set, then System/LisSet.ini: OK; CANNOT_OPEN
    int SaveTemporarySettings();
    int LoadLanguage(); // eLanguageResult
    int SaveLanguage();
    // OK; CANNOT_OPEN; WRONG_MAGIC; kHarlenDamaged. A text read before the damage is kept.
    int LoadHarlenSettings();
    // After a load that found the file foreign or damaged, that file is first moved aside
    // (MoveAsideAsUnreadable), so what it still held is not lost to the new one.
    int SaveHarlenSettings();
    int LoadIvdSettings(); // OK; CANNOT_OPEN; kIvdDamaged
    int SaveIvdSettings();
    int LoadSystemSettings(); // eSystemSettingsResult; CANNOT_OPEN; WRONG_MAGIC; kSystemSettingsDamaged
    int SaveSystemSettings();
    int LoadTargetNames(); // dg.n: OK; CANNOT_OPEN; WRONG_MAGIC; kTargetNamesDamaged
    int SaveTargetNames();
    // Values read from files as the windows branch on them: a stored value outside its domain
    // gives the default here and stays stored as it was.
    int GetExportOrientation() const; // m_nExportOrientation: 0 horizontal, 1 vertical
    int GetSampleIdOrder() const;     // m_nSampleIdOrder: 1 relation mode, 2 the other

    // --- template lists in Template/ (CAmploraAppTemplates.cpp) ---
    int LoadTemplateCatalogue(); // OK; CANNOT_OPEN when both the scan and template.tl failed
    int ScanTemplateFolder();    // 0; -1 no folder; -2 nothing found
    int LoadUserTemplates();     // OK; CANNOT_OPEN; WRONG_MAGIC; kUserTemplatesDamaged
    int SaveUserTemplates();     // OK; CANNOT_OPEN
    int SaveScannedTemplates();  // OK; CANNOT_OPEN
    void LoadTemplateOrder(CStringArray& titles);
    void SaveTemplateOrder();
    int IsTemplateTitleUsed(CString title);
    int FindTemplateByTitle(CString title, int& index);
    int FindUserTemplateIndex(CString title);
    int FindScannedTemplateIndex(CString title);
    int HasTemplateExtension(CString path);
    int AddUserTemplate(const tagTemplateFile& entry, int& index); // 0; 1 title used; -1 write failed
    int DeleteTemplateAt(int position);                            // 0; -1 negative; -2 beyond

    // --- fields, in the order of the design ---
    RECT m_rcWorkArea{};
    ULONG_PTR m_gdiplusToken = 0;
    HANDLE m_hInstanceMutex = nullptr;
    tagLisSetting m_lisSetting;
    int m_nSampleIdOrder = 2; // 1 selects the sample-ID-to-well relation mode
    CString m_strIvdText;
    int m_nTabStripHeight = 44;
    std::vector<CDBDyeInfo*> m_dyeList;
    CDBUserInfo m_user;
    int m_nExportOrientation = 1; // 0 horizontal, 1 vertical
    CLanguageInfo* m_pLanguage = nullptr;
    std::map<int, int> m_sampleTypeComboIndex;
    CLinkList<tagTemplateFile> m_userTemplates;
    CLinkList<tagTemplateFile> m_scannedTemplates;
    CLinkList<tagTemplateFile> m_templateCatalogue;
    BOOL m_bStarted = 1;
    PowerOffRecordStore m_powerOffStore;
    CLinkList<int> m_resumeIndexes;
    ARGB m_argbHeaderFrom = 0xFF06919D;
    ARGB m_argbHeaderTo = 0xFF1D97C4;
    COLORREF m_crBody = 0xF5F4E6;
    WORD m_wUiLanguage = 2052;
    int m_nConcentrationDigits = 8;
    CString m_strHarlenText1;
    CString m_strHarlenText2;
    std::vector<CString> m_dyeNames;
    int m_nChannelCount = 0;
    float** m_ampCrosstalk = nullptr;  // m_nChannelCount rows of m_nChannelCount
    float** m_meltCrosstalk = nullptr; // same shape
    std::vector<tagFilterItem> m_filters;
    std::vector<tagAnaAmplifyPara> m_ampParams;
    std::vector<tagAnaMeltCurvePara> m_meltParams;
    CLinkList<CString> m_targetNames; // ascending, as CString::Compare orders
    CStringArray m_usedExperimentNames;
    CStringArray m_runningDataFiles;

private:
    // The sections of a.s, in file order (LoadSystemSettings): SETTINGS_OK when the section was
    // applied, else the code LoadSystemSettings returns.
    int ReadCrosstalkInto(CBinaryReader& reader, float** matrix, int sizeDiffers);
    int ReadAmplifyCrosstalk(CBinaryReader& reader);
    int ReadMeltCrosstalk(CBinaryReader& reader);
    int ReadFilterRows(CBinaryReader& reader);
    int ReadAmplifyRows(CBinaryReader& reader);
    int ReadMeltRows(CBinaryReader& reader);

    // Allocated size of both matrices (they are freed with it, whatever the channel count says).
    int m_nMatrixSize = 0;
    // What the last LoadHarlenSettings found (SaveHarlenSettings moves a bad file aside).
    int m_nHarlenLoadResult = SETTINGS_CANNOT_OPEN;
};

extern CAmploraApp theApp;
