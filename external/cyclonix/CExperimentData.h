#pragma once

#include "external/cyclonix/AnalysisParaRecords.h"
#include "external/cyclonix/CAxisInfo.h"
#include "external/cyclonix/CBaselineFit.h"
#include "external/cyclonix/CCalibrateParaTurbidity.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentInfo.h"
#include "external/cyclonix/CHardwareInfo.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSamIdSiteRelation.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/CTemperatureData.h"
#include "external/cyclonix/CTubeInfo.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "platform/CUIntArray.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CDBDyeInfo;
class CInstancePCR;
class CReagentItem;

// The experiment document: plate wells with their samples and targets, dye channels,
// protocol, run information, raw and processed fluorescence, temperatures, analysis
// parameters and results, and the experiment files (see README.md for the schema).
//
// Threads: the run thread appends fluorescence, cycle x values and log lines, the
// temperature thread appends temperature samples, and the user-interface thread reads
// curves and saves, all at once. Those operations take the document's data lock; the
// set-up accessors that hand out record pointers (wells, rows, protocol) are for the
// user-interface thread, which does not change them while a run is going.
class CExperimentData
{
public:
    // File kinds of SaveFile(path, kind).
    enum eFileKind
    {
        FILE_KIND_DATA = 0,     // .qstd: everything
        FILE_KIND_TEMPLATE = 1, // .qsts: set-up only, no run data or results
        FILE_KIND_PROTOCOL = 2, // .qstp: set-up only, as a template
    };
    // Results of OpenFile, SaveFile and the imports.
    enum eFileResult
    {
        FILE_OK = 0,
        FILE_NOT_FOUND = -1,
        FILE_NOT_OURS = -2, // not an SQLite file, or another program's database
        FILE_DAMAGED = -3,  // our file, but its content cannot be read whole
        FILE_NEWER = -4,    // written by a newer version of the program
        FILE_CANNOT_READ = -5,
        FILE_CANNOT_WRITE = -6,
        FILE_BAD_ARGUMENT = -7,
    };
    // Results of InputSampleSetInfo.
    enum eSampleSetResult
    {
        SAMPLE_SET_OK = 0,
        SAMPLE_SET_CANNOT_OPEN = -1,
        SAMPLE_SET_NO_PATH = -2,
        SAMPLE_SET_BAD_FILE = -5, // not a workbook we can read
        SAMPLE_SET_NO_SHEET = -6,
        SAMPLE_SET_NO_HEADER = -7, // first row is not the sample-set header
        SAMPLE_SET_BAD_WELL = -8,  // a well label outside the plate
        SAMPLE_SET_DUPLICATE_WELL = -9,
        SAMPLE_SET_EMPTY = -10, // no well rows
    };

    // Directly read and written by the program.
    int m_nChannelCount = 0;
    float** m_ppAmpCrosstalk = nullptr; // kMaxChannelCount x kMaxChannelCount, [i][j] dye i read in channel j
    float** m_ppMeltCrosstalk = nullptr;                  // same shape, for melt data
    CCalibrateParaTurbidity* m_pTurbidityCalib = nullptr; // owned; null when not calibrated
    CDataAnalysisPara* m_pAnalysisPara = nullptr;         // owned; the program may replace it with new
    CExperimentInfo* m_pExpInfo = nullptr;                // owned, never null
    CReagentItem* m_pReagentItem = nullptr;               // the project record; owned, never null
    int m_nDataStatus = DATA_STATUS_NEW;                  // eDataStatus
    // Run state written by the run controller.
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_nCommState{1}; // 1 restored, 2 gave up
    std::atomic<int> m_nCommLostCount{0};
    std::atomic<int> m_nLidHeatTimeout{0};
    std::atomic<double> m_dDisplayTemp{0.0};

    CExperimentData();
    ~CExperimentData();
    CExperimentData(const CExperimentData&) = delete;
    CExperimentData& operator=(const CExperimentData&) = delete;
    static void DeleteExperimentData(CExperimentData*& document);

    // ---- Files ----
    // mode 0 opens a data or template file as a page, 1 reads a template into a
    // temporary document; both read everything the file holds. Codes: eFileResult.
    int OpenFile(const CString& path, int mode = 0);
    // Writes the document to `path` as one atomic replacement: a crash mid-save leaves
    // the previous file. A data file also becomes the document's file path.
    int SaveFile(const CString& path, int kind);
    // 0: the data file at GetFilePath(); 1: the backup copy prepared by CreateBackupFilePath.
    int SaveFile(int which);

    void SetFilePath(const CString& path)
    {
        auto lock = LockData();
        m_strFilePath = path;
    }
    CString GetFilePath() const
    {
        auto lock = LockData();
        return m_strFilePath;
    }
    void SetFileName(const CString& title) { m_strFileName = title; }
    CString GetFileName() const { return m_strFileName; }
    void SetExpFileSaveDirectory(const CString& folder) { m_pExpInfo->SetFilePath(folder); }
    CString GetExperSaveFolder() const { return m_pExpInfo->GetFilePath(); }
    CString GetExperName() const { return m_pExpInfo->GetExpName(); }
    CExperimentInfo* GetExpInfo() const { return m_pExpInfo; }
    void SetBeTemplateFile(int isTemplate) { m_bTemplateFile = isTemplate != 0 ? 1 : 0; }
    int GetBeTemplateFile() const { return m_bTemplateFile; }
    // A document never opened from nor saved to a file.
    int GetBeNewExperFile() const { return m_bNewFile; }
    void SetBeVEXAExperFile(int isVexa) { m_bVexaFile = isVexa != 0 ? 1 : 0; }
    int GetBeVEXAExperFile() const { return m_bVexaFile; }
    int GetStatus() const { return m_nDataStatus; }
    void SetStatus(int status) { m_nDataStatus = status; }

    // Backup copy of a run: "<startup>/Data2/Backup/<file title>_<stamp>.qstd"; a new
    // stamp at every call, so every start and resume gets its own copy.
    void CreateBackupFilePath(const CString& startupPath);
    CString GetBackupFilePath() const { return m_strBackupPath; }
    // "yyyyMMdd_HHmmss" of the last CreateBackupFilePath, usable in file names.
    CString GetBackupFileCreateTime() const { return m_strBackupStamp; }

    void SetIVDFileRstSaveFolder(const CString& folder) { m_strIvdFolder = folder; }
    void SetIVDFileRstSaveName(const CString& name) { m_strIvdName = name; }
    // Report workbook folder/name.xlsx, and the data workbook folder/name_Data.xlsx, folder and
    // name being the experiment's while no result folder or name is set: never an empty path.
    // MakeIVDResultFilePath is the report path of a folder and name before they are set: a
    // check of the report that a run will write uses it and agrees with the writer.
    CString GetIVDResultFileSavePath() const;
    CString GetIVDResultFileSavePath2() const;
    static CString MakeIVDResultFilePath(const CString& folder, const CString& name);

    // ---- Run information ----
    void SetUserName(const CString& name) { m_strUserName = name; }
    CString GetUserName() const { return m_strUserName; }
    void SetTester(const CString& name) { m_strTester = name; }
    CString GetTester() const { return m_strTester; }
    void SetReviewer(const CString& name) { m_strReviewer = name; }
    CString GetReviewer() const { return m_strReviewer; }
    void SetHardwareInfo(const CHardwareInfo& info);
    CHardwareInfo GetHardwareInfo() const;
    void SetInstance(CInstancePCR* instance) { m_pInstance = instance; }
    CInstancePCR* GetInstance() const { return m_pInstance; }
    void SetTempChannelCount(int count);
    int GetTempChannelCount() const { return m_nTempChannelCount; }
    void SetScanStartPos(int position) { m_nScanStartPos = position; }
    int GetScanStartPos() const { return m_nScanStartPos; }
    void SetStartTime(std::int64_t seconds);
    void SetEndTime(std::int64_t seconds);
    std::int64_t GetStartTime() const { return m_pExpInfo->m_tStartTime; }
    std::int64_t GetEndTime() const { return m_pExpInfo->m_tEndTime; }
    CString GetStartTimeString() const;
    CString GetEndTimeString() const;
    CString GetEndTimeYMDString() const;
    // Elapsed run time "h:mm:ss" from start to end (or the planned total before the end).
    CString GetTotalTimeString() const;
    void SetLidHeater(int on) { m_pExpInfo->m_nLidHeater = on; }
    void SetTempTarget(float t1, float t2, float t3);
    void GetTempTarget(float* t1, float* t2, float* t3) const;
    // Run log: every line; abnormal lines also go to the abnormal log of the data workbook.
    void AddLog(const CString& line, int abnormal = 0);
    CString GetRunLog() const;
    CString GetAbnormalLog() const;

    // The project record's name.
    CString GetProjectName() const;
    void SetProjectName(const CString& name);
    // The project record becomes a copy of `item` (of another document's record).
    void PasteReagentItemInfo(const CReagentItem* item);
    void PasteReagentItemInfo(const CExperimentData* other);
    CString GetTempateName() const { return m_strTemplateName; }
    void SetTemplateNane(const CString& name) { m_strTemplateName = name; }
    int GetReactionVolume() const { return m_nReactionVolume; }
    void SetReactionVolume(int microlitres) { m_nReactionVolume = microlitres; }

    // Experiment-level sample fields (sample field ids 25 to 31).
    void SetHRSampleCategory(const CString& text) { m_arrHR[0] = text; }
    void SetHRProductBatchNumber(const CString& text) { m_arrHR[1] = text; }
    void SetHRSampleCount(const CString& text) { m_arrHR[2] = text; }
    void SetHRSampleState(const CString& text) { m_arrHR[3] = text; }
    void SetHRComment(const CString& text) { m_arrHR[4] = text; }
    void SetHRTestItem(const CString& text) { m_arrHR[5] = text; }
    void SetHRCollectDate(const CString& text) { m_arrHR[6] = text; }
    CString GetHRSampleCategory() const { return m_arrHR[0]; }
    CString GetHRProductBatchNumber() const { return m_arrHR[1]; }
    CString GetHRSampleCount() const { return m_arrHR[2]; }
    CString GetHRSampleState() const { return m_arrHR[3]; }
    CString GetHRComment() const { return m_arrHR[4]; }
    CString GetHRTestItem() const { return m_arrHR[5]; }
    CString GetHRCollectDate() const { return m_arrHR[6]; }

    // ---- Protocol ----
    CLinkList<CSegItemInfo>& GetSegment() { return m_lnkSegment; }
    const CLinkList<CSegItemInfo>& GetSegment() const { return m_lnkSegment; }
    void SetSegment(const CLinkList<CSegItemInfo>& segments);
    void SetSegment(const CLinkList<CSegItemInfo>* segments);
    int GetSegmentCount() const { return m_lnkSegment.GetCount(); }
    // Nonzero when some step acquires (once per cycle or all points).
    int CheckSegmentExistDataCollect() const;
    // Nonzero when a non-melt segment that acquires has fewer than `cycles` cycles.
    int IsExistAmpSegmentLessThanCycleNum(int cycles) const;
    // Cycles from the start up to the end of the first acquiring non-melt segment; 0 without one.
    int GetFirstEndCollectCycleNum() const;
    // Start and end temperature of the first all-points step: 1 found; 0 leaves the outputs untouched.
    int GetFirstMeltCollectStartAndEndTemperature(double& start, double& end) const;
    float GetFirstMeltStepStartTem() const;
    float GetFirstMeltStepEndTem() const;
    void CorrectSegmentNameByLanguage(const CString& oldBase, const CString& newBase);
    // Temperature of the step before (segment, step) in run order; the first step has none (-1).
    float GetPreStepTemperature(int segment, int step) const;
    // Seconds of ramping from the previous step's temperature to this step's, at its rate.
    int GetPreStepDelay(int segment, int step) const;
    // Extra hold seconds the reaction volume needs at temperature `temperature`; no volume, no delay.
    int GetStepVolumeDelaySec(float temperature) const;
    int GetTotalVolumeDelaySec(int withCycles) const;
    // Adds cycles to a non-melt segment (0-based); 0 done, -1 no such segment, -2 melt segment,
    // -3 more than 999 cycles.
    int AddCycle(int segment, int cycles);

    // ---- Plate and wells ----
    void SetPlateInfo(int first, int second, int third, int columns, int rows);
    int GetRowCount() const { return m_nRows; }
    int GetColCount() const { return m_nCols; }
    int GetTubeCount() const { return static_cast<int>(m_arrTube.size()); }
    CTubeInfo* GetTubeInfoAt(int index) const;
    std::vector<CTubeInfo*> GetAllTubeInfoPtr() const;
    // Copies min(count, wells) records into the plate, keeping each well's own index.
    void SetTubeInfo(const CTubeInfo* wells, int count);
    void SetTubeInfo(const std::vector<CTubeInfo*>& wells);
    void DeleteAllTubeInfo();
    int IsAllNoneSampleType() const;
    // Nonzero when every well with a sample has a sample ID.
    int IsSampleIdSetAtExceptNoneSampleType() const;
    // Selects (or deselects) the target of channel `channel` (0-based) in every well.
    void SetTubeChannelSelectState(int channel, int state);
    // Wells that hold data join the analysis: marked processed, type none becomes unknown
    // and channels with data get their target selected.
    void SetTubeInfoToBeAllProcessed();
    CSamIdSiteRelation* GetSampleIdSiteIndexRelation(int horizontal);
    // Entry c nonzero when some well with a sample selects a target on channel c.
    std::vector<int> GetChannelIsSelectedByAtLeastOneTube() const;
    // "dye(target)" per channel, from the first well that selects a target there.
    std::vector<CString> GetResultFileDyeTargetTitle() const;

    // Sample-set exchange through a workbook (layout in README.md). Without a path the
    // chooser set by SetSampleSetPathChooser is asked; a cancelled choice gives -2.
    int InputSampleSetInfo(const std::vector<int>& sampleTypes);
    int InputSampleSetInfo(const std::vector<int>& sampleTypes, const CString& path);
    int ExportSampleSetInfo(int vertical, int withSamples);
    int ExportSampleSetInfo(int vertical, int withSamples, const CString& path);
    // (save, suggested name) -> chosen path, empty when cancelled. Set by the program.
    using PathChooser = CString (*)(int save, const CString& suggestedName);
    static void SetSampleSetPathChooser(PathChooser chooser);

    // ---- Channels and dyes ----
    void SetChannelCount(int count);
    int GetChannelCount() const { return m_nChannelCount; }
    std::vector<CString> GetChannelDyeName() const { return m_arrDyeName; }
    void SetChannelDyeName(const std::vector<CString>& names);
    void SetOneChannelDyeName(int channel, const CString& name);
    CString GetOneChannelDyeName(int channel) const;
    // Every channel has a dye name and no two are the same.
    int GetBeValidChannelDyeName() const;
    // Channel dye names from the wells' target records; 1 when that made them valid.
    int GetChannelDyeNameFromTubeInfo();
    void SetChannelDyeNameIfEmpty(const std::vector<CString>& names);
    std::vector<CString> GetDefaultDyeName() const { return m_arrDyeName; }
    void SetChannelColor(int channel, COLORREF color);
    COLORREF GetChannelColor(int channel) const;
    int GetDyeChannelCount() const { return m_nChannelCount; }
    tagDyeChannelInfo* GetDyeChannelInfo(int index);
    // Channels with dye names and colours: sets the count, names and colours, and gives every
    // well one target record per channel carrying the dye name and colour.
    void InitDyeChannelInfo(const std::vector<CString>& dyes, const std::vector<COLORREF>& colors);
    // The same from a user's dye table: dye i sits on its channel number (from 1).
    void InitDyeChannelInfo(const std::vector<CDBDyeInfo*>& dyes);

    void SetCalibrateMethod(int method) { m_nCalibrateMethod = method; }
    int GetCalibrateMethod() const { return m_nCalibrateMethod; }
    void SetCalibrateChannel(int channelNo) { m_nCalibrateChannel = channelNo; }
    int GetCalibrateChannel() const { return m_nCalibrateChannel; } // counted from 1, 0 none
    int GetBeUseTurbidityCalibration() const;

    std::vector<int> GetMonitorChannelBtSelectState() const { return m_arrMonitorSel; }
    void SetMonitorChannelBtSelectState(int channel, int state);
    void ResetMonitorChannelBtSelectState() { m_arrMonitorSel.clear(); }
    void SetMonitorChannelBtAllSelected();
    std::vector<int> GetDataAnaChannelBtSelectState() const { return m_arrAnalysisSel; }
    void SetDataAnaChannelBtSelectState(int channel, int state);
    void ResetDataAnaChannelBtSelectState() { m_arrAnalysisSel.clear(); }
    void SetDataAnaChannelBtAllSelected();

    // ---- Analysis parameters ----
    CDataAnalysisPara* GetAnalysisPara() const { return m_pAnalysisPara; }
    void SetAnalysisPara(const CDataAnalysisPara& para);
    tagAnaAmplifyPara* GetAmplifyParaBy(int index) const;
    tagAnaMeltCurvePara* GetMeltAnaParamAt(int channel) const;
    // Square n x n row-major matrix (n <= kMaxChannelCount); the rest of the matrix is cleared.
    void SetChannelCrossTalkParam(const double* matrix, int n);
    // With no amplification rows yet: one row per channel (its dye, the first target a well
    // names there), then one row for each further target of a channel. Returns the row count.
    int CreateAmplifyParaFromTubeTargets();
    void SetMeltCrossTalkParam(const double* matrix, int n);
    int GetFilterCount() const { return static_cast<int>(m_arrFilter.size()); }
    tagFilterItem* GetFilterBy(int index);
    void SetFilterList(const std::vector<tagFilterItem>& filters) { m_arrFilter = filters; }
    // The default list: item 0 median {1,1,1,5,0}, item 1 smoothing {1,2,3,1,3}, items 2-5 {0,2,3,1,3}.
    static std::vector<tagFilterItem> DefaultFilterList();
    void SetTurbidityCalib(const CCalibrateParaTurbidity* calib);
    // Storing the turbidity calibration as the user's default is not offered: -1.
    int SaveCalibratePara();

    int GetFilterSelectLogState() const { return m_nFilterLog; }
    void SetFilterSelectLogState(int state) { m_nFilterLog = state != 0 ? 1 : 0; }
    int GetNormalizeSelectLogState() const { return m_nNormalizeLog; }
    void SetNormalizeSelectLogState(int state) { m_nNormalizeLog = state != 0 ? 1 : 0; }
    int GetDeltaRnSelectLogState() const { return m_nDeltaRnLog; }
    void SetDeltaRnSelectLogState(int state) { m_nDeltaRnLog = state != 0 ? 1 : 0; }
    // Units the stored thresholds of a kind are in (0 normalized, 1 delta Rn): 1 = log10.
    int GetThresholdLogUnits(int kind) const;
    void SetThresholdLogUnits(int kind, int logUnits);
    // Stored Ct basis: 2 delta Rn, 1 normalized.
    int GetSplineThresholdType() const { return m_nSplineThresholdType; }
    void SetSplineThresholdType(int type) { m_nSplineThresholdType = type; }

    int GetDefaultAxisCount() const { return static_cast<int>(m_arrDefaultAxis.size()); }
    void SetDefaultAxisCount(int count);
    CAxisInfo GetDefaultAxisInfoAt(int index) const;
    void SetDefaultAxisInfoAt(int index, double xMin, double xMax, double yMin, double yMax);
    void SetDefaultAxisInfoAt(int index, const CAxisInfo& axis);
    int GetBeHasDefaultAxis() const { return m_arrDefaultAxis.empty() ? 0 : 1; }

    // ---- Run data ----
    // One acquisition: the raw value of every well for one channel (counted from 1).
    // 0 done, -1 bad channel, -2 no values.
    int AddAmplifyFluOriginalData(const unsigned int* values, int count, int channelNo);
    int AddMeltFluOriginalData(const unsigned int* values, int count, int channelNo, double temperature);
    int AddAmplifyFluOriginalData(const CUIntArray* values, int channelNo);
    int AddMeltFluOriginalData(const CUIntArray* values, int channelNo, double temperature);
    // One x value per well for the cycle just collected.
    int AddAmplifyCycleX(const std::vector<double>& xPerWell);
    // Keeps only the first `points` amplification points (raw values and x) of every well: a
    // cycle run again replaces its scan.
    void TruncateAmplifyData(int points);
    // Cycles collected on every channel that has data.
    int GetAmplifyDataNum() const;
    int GetMeltDataNum() const;
    int HasRunData() const { return GetAmplifyDataNum() > 0 || GetMeltDataNum() > 0 ? 1 : 0; }
    int HasAmplifyData() const { return GetAmplifyDataNum() > 0 ? 1 : 0; }
    int HasMeltData() const { return GetMeltDataNum() > 0 ? 1 : 0; }
    // x of cycle k (0-based) of a well (1-based); the cycle number k + 1 when none was stored.
    double GetAmplifyCycleX(int well1, int k) const;
    // Melt temperatures of a well (1-based): n values into out (NaN past the data); 0 done, -1 bad args.
    int GetMeltCycleX(int well1, int n, double* out) const;
    double GetMeltCycleX(int well1, int k) const;
    // A copy of the raw amplification (or melt) values of a well (0-based) and channel (0-based).
    std::vector<double> GetAmplifyRawData(int well, int channel) const;
    std::vector<double> GetMeltRawData(int well, int channel) const;
    // Replaces the raw amplification values of a well and channel (imports, tests).
    void SetAmplifyRawData(int well, int channel, const std::vector<double>& values);
    void SetMeltRawData(int well, int channel, const std::vector<double>& values,
                        const std::vector<double>& temperatures);
    // Deleting run data clears fluorescence, temperatures, results, log and times; the
    // set-up stays. The argument is accepted for the callers' shape.
    void DeleteRunData(int flag);
    void DeleteMeltData(int flag);

    // Processed curves per curve code (eDataType): [code] -> [channel][well] values. Code 0
    // is the raw data. Filled by the curve processing under the data lock; not saved.
    using CurveSet = std::vector<std::vector<std::vector<double>>>;
    CurveSet& AmplifyCurves(int code);
    CurveSet& MeltCurves(int code);
    const CurveSet* FindAmplifyCurves(int code) const;
    const CurveSet* FindMeltCurves(int code) const;
    void ClearProcessedCurves();
    // The baseline of each amplification curve, [channel][well], as the last processing
    // found it; Ct generation measures from these. Empty before processing; not saved.
    using BaselineSet = std::vector<std::vector<CBaselineFit>>;
    BaselineSet& AmplifyBaselines() { return m_arrAmpBaseline; }
    const BaselineSet& GetAmplifyBaselines() const { return m_arrAmpBaseline; }
    // The data lock; recursive, so a holder may call the document's own locked operations.
    std::unique_lock<std::recursive_mutex> LockData() const { return std::unique_lock(m_dataMutex); }

    // ---- Curve processing (CExperimentCurves) ----
    // Recomputes every curve code from the raw data; each stage value does the same, so no
    // stale stage can remain. Nonzero on success, 0 without data.
    int ProcessAmplifyFluData(int stage);
    int ProcessMeltFluData();
    // The melt curves of the first n points, while a run is still collecting them.
    int MonitorProcessMeltFluData(int n);
    // Ct and negative flag of the wells' targets on curve code 6, 7, 10 or 11; rows in
    // automatic mode get their threshold written back. Method and flag are accepted for the
    // callers' shape (there is one method). Nonzero on success.
    int GenerateCt(int method = 1, int flag = 1, int code = DATA_DELTA_RN);
    int GenerateOneChannelCt(int method, int code, int channelNo);
    // kind 0 normalized, 1 delta Rn: the rows' thresholds follow that kind's log state.
    int AutoTransformThresholdValue(int kind);
    // One curve value: well counted from 1, channel and cycle from 0; NaN when undefined.
    double GetAmplifyChannelCycleFluY(int well1, int code, int channel, int k) const;
    // The first n values of a curve into out (NaN past the data); 0 done, -1 bad arguments.
    int GetAmplifyChannelFluY(int well1, int code, int channel, int n, double* out) const;
    // Melt codes: 0 raw, 5 melt curve, 14 melt peak.
    int GetMeltChannelFluY(int well1, int code, int channel, int n, double* out) const;

    // Temperature record: one sample per call, in ms of run time; 0 block, 1 lid.
    void AddTemperatureData(double timeMs, const std::vector<double>& temps);
    CTemperatureData* GetTemperatureData() { return &m_temperature; }
    // Latest temperature of a channel in hundredths of a degree; 0 without samples.
    unsigned int GetCurTemp(int channel, int flag) const;
    // Run time (ms) of the latest temperature sample.
    double GetCurTempCollectTime() const;
    void SetTempCollectInterval(int milliseconds) { m_nTempIntervalMs = milliseconds; }
    int GetTempCollectInterval() const { return m_nTempIntervalMs; }

    // ---- Raw data import ----
    // Reads the first sheet of a raw-data workbook (layout in README.md) into `lists`
    // (listCount value lists, one per well position). 0 done, else eFileResult.
    int ReadOriginalDataFromExcel(const CString& path, std::vector<double>* lists, int listCount = 64);
    // Takes columns x rows value lists as the raw amplification data of channel 1 of wells
    // 0..columns*rows-1. 0 done, -1 bad arguments, -2 more lists than wells.
    int SetTubeData(const std::vector<double>* lists, int columns, int rows);

private:
    CString IVDResultFolder() const;
    CString IVDResultName() const;
    void AllocCrosstalk();
    void FreeCrosstalk();
    void ResizeWells(int count);
    void ResizeCurveSet(CurveSet& set) const;
    void ResizeChannelStates();
    int AppendRawValues(CurveSet& set, const unsigned int* values, int count, int channel);
    void ClearRunDataLocked();
    int SaveToPath(const CString& path, int kind) const;
    int LoadFromPath(const CString& path);
    // Swaps everything a file holds with `other` (the instrument binding stays).
    void TakeContentFrom(CExperimentData& other);
    friend class CExperimentFile;

    CString m_strFilePath;
    CString m_strFileName;
    int m_bTemplateFile = 0;
    int m_bNewFile = 1;
    int m_bVexaFile = 0;
    CString m_strBackupPath;
    CString m_strBackupStamp;
    CString m_strIvdFolder;
    CString m_strIvdName;
    CString m_strUserName;
    CString m_strTester;
    CString m_strReviewer;
    CString m_strTemplateName;
    int m_nReactionVolume = 0;
    CString m_arrHR[7];
    CHardwareInfo m_hardware;
    CInstancePCR* m_pInstance = nullptr;
    int m_nTempChannelCount = 2;
    int m_nScanStartPos = 0;
    float m_arrTempTarget[3] = {0.0f, 0.0f, 0.0f};
    std::vector<CString> m_arrLog;
    std::vector<CString> m_arrAbnormalLog;

    CLinkList<CSegItemInfo> m_lnkSegment;

    int m_nRows = kPlateRowCount;
    int m_nCols = kPlateColCount;
    int m_arrPlateInfo[3] = {0, 1, 0};
    std::vector<std::unique_ptr<CTubeInfo>> m_arrTube;
    CSamIdSiteRelation m_relation;

    std::vector<CString> m_arrDyeName;
    std::vector<COLORREF> m_arrChannelColor;
    std::vector<tagDyeChannelInfo> m_arrDyeChannelInfo;
    int m_nCalibrateMethod = 0;
    int m_nCalibrateChannel = 0;
    std::vector<int> m_arrMonitorSel;
    std::vector<int> m_arrAnalysisSel;

    std::vector<tagFilterItem> m_arrFilter;
    int m_nFilterLog = 0;
    int m_nNormalizeLog = 0;
    int m_nDeltaRnLog = 0;
    int m_arrThresholdLogUnits[2] = {0, 0};
    int m_nSplineThresholdType = 2;
    std::vector<CAxisInfo> m_arrDefaultAxis;

    mutable std::recursive_mutex m_dataMutex;
    std::map<int, CurveSet> m_mapAmplify; // code -> curves; code 0 raw
    std::map<int, CurveSet> m_mapMelt;
    BaselineSet m_arrAmpBaseline;
    std::vector<std::vector<double>> m_arrAmpX;  // [well] x per cycle
    std::vector<std::vector<double>> m_arrMeltX; // [well] temperature per melt point
    CTemperatureData m_temperature;
    int m_nTempIntervalMs = 1000;

    static PathChooser s_pathChooser;
};
