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
    int LoadTemporarySettings(); // temporary.set, then System/LisSet.ini: 0; -1
    int SaveTemporarySettings(); // 0; -1
    int LoadLanguage();          // language.set: 0 read; 1 missing (English set, file written)
    int SaveLanguage();          // 0; -1
    int LoadHarlenSettings();    // 0; -1 cannot open; -2 wrong magic; kHarlenDamaged
    int SaveHarlenSettings();    // 0; -1
    int LoadIvdSettings();       // 0; -1 cannot open; kIvdDamaged
    int SaveIvdSettings();       // 0; -1
    int LoadSystemSettings();    // a.s: 2 read; -1 to -8 (see the .cpp); kSystemSettingsDamaged
    int SaveSystemSettings();    // 0; -1
    int LoadTargetNames();       // dg.n: 0; -1; -2 wrong magic; kTargetNamesDamaged
    int SaveTargetNames();       // 0; -1

    // --- template lists in Template/ (CAmploraAppTemplates.cpp) ---
    int LoadTemplateCatalogue(); // 0; -1 both the scan and template.tl failed
    int ScanTemplateFolder();    // 0; -1 no folder; -2 nothing found
    int LoadUserTemplates();     // 0; -1 cannot open; -2 wrong magic; kUserTemplatesDamaged
    int SaveUserTemplates();     // 0; -1
    int SaveScannedTemplates();  // 0; -1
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
    // Allocated size of both matrices (they are freed with it, whatever the channel count says).
    int m_nMatrixSize = 0;
};

extern CAmploraApp theApp;
