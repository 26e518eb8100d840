// The experiment window's start, resume and stop of a run: the checks of a start in their
// order, the preparation of the document, the pages and the instrument, the run controller's
// start and the run's power-off record.

#include "workspace/CMiddleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/cyclonix/ExperimentFileName.h"
#include "external/devora/CInstancePCR.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/FileSystem.h"
#include "platform/TimeFunctions.h"
#include "shell/CAmploraApp.h"
#include "workspace/CExpRunCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kTextInstrumentRunning = 475;
constexpr int kTextNameMissing = 221;
constexpr int kTextFolderMissing = 222;
constexpr int kTextFolderNotFound = 223;
constexpr int kTextSegmentMissing = 224;
constexpr int kTextNoAcquisition = 225;
constexpr int kTextFewCycles = 316;
constexpr int kTextNoSample = 312;
constexpr int kTextSampleIdMissing = 299;
constexpr int kTextDeleteRunData = 163;
constexpr int kTextBlockUnreadable = 271;
constexpr int kTextCoolingFailed = 272;
constexpr int kTextBlockTooWarm = 270;
constexpr int kTextDoorUnreadable = 421;
constexpr int kTextDoorOpen = 422;
constexpr int kTextFileInUse = 476;
constexpr int kTextFileExists = 477;
constexpr int kTextChooseAnotherName = 1584;
constexpr int kTextLidUnreadable = 226;
constexpr int kTextResult = 348;
constexpr int kTextStopQuestion = 156;
constexpr int kTextDamagedRecord = 529;
constexpr int kInstrumentBusy = 1;
constexpr int kFewestAmplifyCycles = 15;
// The block may be this much warmer than the first step; below kCoolableFirstStep the start
// cools it on the way out.
constexpr float kBlockTolerance = 1.0f;
constexpr float kCoolableFirstStep = 45.0f;
constexpr float kCoolingRate = 4.0f;
constexpr int kRunTimeStartTemperature = 20;
constexpr int kDoorOpen = 1;
constexpr int kTextNameBadCharacter = 1580;
constexpr int kTextNameReserved = 1581;
constexpr int kTextNameTooLong = 1582;
constexpr const char16_t* kDataFileExtension = u".qstd";
constexpr int kMostAsideNames = 1000;

// The protocol as the instrument's run-time estimate reads it.
std::vector<tagRunTimeSegment> RunTimeProtocol(const CLinkList<CSegItemInfo>& protocol)
{
    std::vector<tagRunTimeSegment> segments;
    for (const CLinkNode<CSegItemInfo>* node = protocol.head; node != nullptr; node = node->next) {
        tagRunTimeSegment segment;
        segment.nCycles = node->value.m_nCycleNum;
        for (const CLinkNode<CStepItemInfo>* step = node->value.m_lnkStep.head; step != nullptr;
             step = step->next) {
            const CStepItemInfo& s = step->value;
            segment.steps.push_back(
                {s.m_fTemperature, s.m_nHoldSec, s.m_fRampRate, s.m_nCollectMode, s.m_fTempIncrement});
        }
        segments.push_back(segment);
    }
    return segments;
}

// What is left of the protocol from a position (0-based): the rest of that cycle, the segment's
// other cycles and the segments after it. A melt segment runs again whole.
std::vector<tagRunTimeSegment> RunTimeProtocolFrom(const CLinkList<CSegItemInfo>& protocol, int segment,
                                                   int step, int cycle)
{
    std::vector<tagRunTimeSegment> all = RunTimeProtocol(protocol);
    if (segment < 0 || segment >= static_cast<int>(all.size())) {
        return {};
    }
    std::vector<tagRunTimeSegment> rest;
    const tagRunTimeSegment& current = all[static_cast<size_t>(segment)];
    if (protocol.GetAt(segment)->GetBeMeltSeg()) {
        rest.push_back(current);
    } else {
        tagRunTimeSegment partial;
        partial.nCycles = 1;
        const size_t first = static_cast<size_t>(std::clamp(step, 0, static_cast<int>(current.steps.size())));
        partial.steps.assign(current.steps.begin() + static_cast<std::ptrdiff_t>(first), current.steps.end());
        rest.push_back(partial);
        tagRunTimeSegment whole = current;
        whole.nCycles = std::max(0, current.nCycles - cycle - 1);
        rest.push_back(whole);
    }
    rest.insert(rest.end(), all.begin() + segment + 1, all.end());
    return rest;
}

// The one step of the protocol that scans once per cycle: its segment and index, or -1.
void FindCollectStep(const CLinkList<CSegItemInfo>& protocol, int& segment, int& step)
{
    segment = -1;
    step = -1;
    for (int s = 0; s < protocol.GetCount(); ++s) {
        const CSegItemInfo* item = protocol.GetAt(s);
        for (int k = 0; !item->GetBeMeltSeg() && k < item->GetStepNum(); ++k) {
            if (item->GetStepAt(k)->GetBeCollect()) {
                segment = s;
                step = k;
                return;
            }
        }
    }
}

// A data file in the run's way: which one, and what the user can change so the run has its own.
CString FileInTheWay(const CString& file)
{
    return Text(kTextFileExists) + u" " + file + u"\n" + Text(kTextChooseAnotherName);
}

} // namespace

int CMiddleDlg::FindRunParties(CExperimentInfo*& info, CInstancePCR*& instance)
{
    ForgetRunPosition();
    if (m_pExpData == nullptr) {
        return START_NO_DOCUMENT;
    }
    info = m_pExpData->GetExpInfo();
    if (info == nullptr) {
        return START_NO_INFORMATION;
    }
    instance = FindExperimentInstrument();
    return instance == nullptr ? START_NO_INSTRUMENT : START_OK;
}

int CMiddleDlg::StartRun()
{
    CExperimentInfo* info = nullptr;
    CInstancePCR* instance = nullptr;
    if (const int refused = FindRunParties(info, instance); refused != START_OK) {
        return refused;
    }
    if (instance->GetInstanceStatus() == kInstrumentBusy) {
        ShowWarning(Text(kTextInstrumentRunning));
        return START_NO_INSTRUMENT;
    }
    const CString name = m_baseSet.GetExperimentNameText();
    const CString folder = m_baseSet.GetFolderText();
    if (const int refused = CheckNameAndFolder(name, folder); refused != START_OK) {
        return refused;
    }
    const bool sameExperiment = name == info->GetExpName() && folder == info->GetFilePath();
    if (m_procSet.GetProtocol().GetCount() == 0) {
        ShowWarning(Text(kTextSegmentMissing));
        return START_NO_SEGMENT;
    }
    m_baseSet.GetExperimentInfo(info);
    m_procSet.GetBaseInfoPane().SaveToItem(m_pExpData->m_pReagentItem);
    m_pExpData->SetSegment(m_procSet.GetProtocol());
    if (const int refused = CheckProtocol(TRUE); refused != START_OK) {
        return refused;
    }
    if (const int refused = CheckWells(instance); refused != START_OK) {
        return refused;
    }
    m_pExpData->CreateBackupFilePath(CPublicInfo::GetInstance()->GetStartupPath());
    // The run data go only once the run is sure to start: a refused start leaves them, in the
    // document and in its file.
    const BOOL replaceRunData = m_pExpData->HasRunData();
    if (replaceRunData && sameExperiment && ShowQuery(Text(kTextDeleteRunData)) != IDYES) {
        return START_KEEP_RUN_DATA;
    }
    if (const int refused = CheckInstrumentReady(instance, TRUE); refused != START_OK) {
        return refused;
    }
    const CString file = info->GetSaveDataFileName();
    if (theApp.AddRunningDataFile(file) == 1) {
        ShowWarning(Text(kTextFileInUse));
        return START_NO_FOLDER;
    }
    // From here on a refusal withdraws the registration: the file counts as written only while
    // a run of it goes on. The experiment's own file (a run the user has agreed to run again, or
    // the set-up saved under the run's name) is no refusal: it is put aside when the run starts.
    const BOOL ownFile = sameExperiment && file == m_pExpData->GetFilePath();
    if (FileExists(file) && !ownFile) {
        theApp.RemoveRunningDataFile(file);
        ShowWarning(FileInTheWay(file));
        return START_NO_FOLDER;
    }
    const __time64_t previousStart = m_pExpData->GetStartTime();
    SetPlannedRunTime(instance);
    m_pExpData->SetScanStartPos(instance->GetScanStartPos());
    PrepareMonitorForRun(TRUE);
    const __time64_t now = _time64(nullptr);
    m_pExpData->SetStartTime(now);
    m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_START_TIME, info->GetStartTime());
    m_dataAna.ResetView();
    NameTabAfterRun(info->GetExpName(), file);
    m_pExpData->SetFilePath(file);
    TakeHardwareInfo(instance);
    if (!TakeLidTemperature(instance)) {
        theApp.RemoveRunningDataFile(file);
        if (replaceRunData) {
            // The run that was not started leaves the last one on show.
            m_pExpData->SetStartTime(previousStart);
            RefreshAllPages();
        }
        return START_NO_LID_ANSWER;
    }
    if (ownFile && FileExists(file) && !PutDataFileAside(file)) {
        theApp.RemoveRunningDataFile(file);
        ShowWarning(FileInTheWay(file));
        return START_NO_FOLDER;
    }
    if (replaceRunData) {
        m_pExpData->DeleteRunData(1);
        m_pExpData->SetStartTime(now);
    }
    return LaunchRun(instance, FALSE, now);
}

// The data file of the run before is renamed beside itself ("<name> (previous run).qstd", or
// with a number when that exists) until the new run has saved its first data point: a run that
// fails before leaves the old data under that name.
BOOL CMiddleDlg::PutDataFileAside(const CString& file)
{
    const CString stem = file.Left(file.GetLength() -
                                   static_cast<int>(std::char_traits<char16_t>::length(kDataFileExtension)));
    for (int number = 1; number < kMostAsideNames; ++number) {
        CString aside = stem + u" (previous run";
        if (number > 1) {
            aside.AppendFormat(u" %d", number);
        }
        aside += CString(u")") + kDataFileExtension;
        if (!PathFileExists(aside)) {
            if (!MoveFile(file, aside)) {
                return FALSE;
            }
            m_strAsideDataFile = aside;
            return TRUE;
        }
    }
    return FALSE;
}

int CMiddleDlg::ResumeRun()
{
    CExperimentInfo* info = nullptr;
    CInstancePCR* instance = nullptr;
    if (const int refused = FindRunParties(info, instance); refused != START_OK) {
        return refused;
    }
    if (m_pExpData->GetSegmentCount() == 0) {
        ShowWarning(Text(kTextSegmentMissing));
        return START_NO_SEGMENT;
    }
    if (const int refused = CheckResumePosition(); refused != START_OK) {
        return refused;
    }
    if (const int refused = CheckProtocol(FALSE); refused != START_OK) {
        return refused;
    }
    if (!TakeLidTemperature(instance)) {
        return START_NO_LID_ANSWER;
    }
    if (const int refused = CheckInstrumentReady(instance, FALSE); refused != START_OK) {
        return refused;
    }
    if (const int refused = CheckNameAndFolder(m_baseSet.GetExperimentNameText(), m_baseSet.GetFolderText());
        refused != START_OK) {
        return refused;
    }
    m_pExpData->CreateBackupFilePath(CPublicInfo::GetInstance()->GetStartupPath());
    PrepareMonitorForRun(FALSE);
    // The run keeps the start it had before the power failed.
    m_pExpData->SetStartTime(m_resumeRecord.startTime);
    m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_START_TIME, info->GetStartTime());
    m_runMonitor.SetStateText(CRunMonitorDlg::LABEL_END_TIME, CString());
    m_dataAna.ResetView();
    NameTabAfterRun(info->GetExpName(), info->GetSaveDataFileName());
    m_pExpData->SetFilePath(info->GetSaveDataFileName());
    TakeHardwareInfo(instance);
    m_pExpData->SetIVDFileRstSaveFolder(info->GetFilePath());
    m_pExpData->SetIVDFileRstSaveName(Text(kTextResult) + info->GetExpName());
    const CString file = info->GetSaveDataFileName();
    m_pExpData->SetFilePath(file);
    // A resumed run writes its data file as a new one does, so no other page may start on it.
    if (theApp.AddRunningDataFile(file) == 1) {
        ShowWarning(Text(kTextFileInUse));
        return START_NO_FOLDER;
    }
    SkipWhatTheFileHolds();
    return LaunchRun(instance, TRUE, m_resumeRecord.startTime);
}

void CMiddleDlg::ForgetRunPosition()
{
    m_blockSamples.RemoveAll();
    m_lidSamples.RemoveAll();
    m_nCurCycle = -1;
    m_nCurSegment = -1;
    m_nCurStep = -1;
}

int CMiddleDlg::CheckNameAndFolder(const CString& name, const CString& folder)
{
    if (name.IsEmpty()) {
        ShowWarning(Text(kTextNameMissing));
        return START_NO_NAME;
    }
    if (const int text = ExperimentNameMessage(CheckExperimentFileName(name)); text != 0) {
        ShowWarning(Text(text));
        return START_NAME_NOT_FILE_NAME;
    }
    if (folder.IsEmpty()) {
        ShowWarning(Text(kTextFolderMissing));
        return START_NO_FOLDER;
    }
    if (!PathIsDirectoryW(folder)) {
        ShowWarning(Text(kTextFolderNotFound));
        return START_FOLDER_NOT_FOUND;
    }
    return START_OK;
}

int CMiddleDlg::ExperimentNameMessage(int check)
{
    switch (check) {
    case EXPERIMENT_NAME_BAD_CHARACTER:
        return kTextNameBadCharacter;
    case EXPERIMENT_NAME_RESERVED:
        return kTextNameReserved;
    case EXPERIMENT_NAME_TOO_LONG:
        return kTextNameTooLong;
    default:
        return 0;
    }
}

// The questions about the protocol in the document; a resume asks only the first.
int CMiddleDlg::CheckProtocol(BOOL askCycles)
{
    if (!m_pExpData->CheckSegmentExistDataCollect() && ShowQuery(Text(kTextNoAcquisition)) != IDYES) {
        return START_NO_ACQUISITION;
    }
    if (askCycles && m_pExpData->IsExistAmpSegmentLessThanCycleNum(kFewestAmplifyCycles) &&
        ShowQuery(Text(kTextFewCycles)) != IDYES) {
        return START_FEW_CYCLES;
    }
    return START_OK;
}

int CMiddleDlg::CheckWells(CInstancePCR* instance)
{
    std::vector<CTubeInfo> wells;
    m_procSet.GetPlate().GetAllTubes(wells);
    m_pExpData->SetTubeInfo(wells.data(), static_cast<int>(wells.size()));
    if (m_pExpData->IsAllNoneSampleType()) {
        ShowWarning(Text(kTextNoSample));
        return START_NO_SAMPLE;
    }
    if (instance->GetBeVEXAPCR() && !m_pExpData->IsSampleIdSetAtExceptNoneSampleType()) {
        ShowWarning(Text(kTextSampleIdMissing));
        return START_NO_SAMPLE_ID;
    }
    return START_OK;
}

// The block checks of the model that needs them, and for a start its door.
int CMiddleDlg::CheckInstrumentReady(CInstancePCR* instance, BOOL askDoor)
{
    if (!instance->GetBeVEXAPCR()) {
        return START_OK;
    }
    if (m_pExpData->GetExpInfo()->m_nThermalCtrl != 0) {
        if (const int refused = CheckBlockTemperature(instance); refused != START_OK) {
            return refused;
        }
    }
    if (!askDoor) {
        return START_OK;
    }
    int state = 0;
    if (instance->QueryState(&state) != 0) {
        ShowWarning(Text(kTextDoorUnreadable));
        return START_STATE_UNREADABLE;
    }
    if (state == kDoorOpen) {
        ShowWarning(Text(kTextDoorOpen));
        return START_NO_SAMPLE;
    }
    return START_OK;
}

int CMiddleDlg::CheckBlockTemperature(CInstancePCR* instance)
{
    float block = 0.0f;
    int reached = 0;
    if (!instance->ReadBlockTemperature(&block, &reached)) {
        ShowWarning(Text(kTextBlockUnreadable));
        return START_BLOCK_UNREADABLE;
    }
    const CStepItemInfo* first =
        m_pExpData->GetSegmentCount() > 0 && m_pExpData->GetSegment().GetAt(0)->GetStepNum() > 0
            ? m_pExpData->GetSegment().GetAt(0)->GetStepAt(0)
            : nullptr;
    const float t1 = first != nullptr ? first->m_fTemperature : block;
    if (block - t1 > kBlockTolerance) {
        if (t1 < kCoolableFirstStep && !instance->SetBlockTemperature(t1, t1, t1, kCoolingRate, 0, nullptr)) {
            ShowWarning(Text(kTextCoolingFailed));
            return START_COOLING_FAILED;
        }
        ShowWarning(Text(kTextBlockTooWarm));
        return START_BLOCK_TOO_WARM;
    }
    return START_OK;
}

int CMiddleDlg::CheckResumePosition()
{
    if (!CExpRunCtrl::IsValidRunPosition(m_pExpData->GetSegment(), m_resumeRecord.segment,
                                         m_resumeRecord.step, m_resumeRecord.cycle)) {
        ShowWarning(Text(kTextDamagedRecord));
        return START_BAD_RESUME_RECORD;
    }
    return START_OK;
}

void CMiddleDlg::SetPlannedRunTime(CInstancePCR* instance)
{
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    int total = instance->CalcRunSeconds(RunTimeProtocol(m_pExpData->GetSegment()), info->m_nLidHeater,
                                         kRunTimeStartTemperature);
    if (instance->GetBeNimboPCR()) {
        total += m_pExpData->GetTotalVolumeDelaySec(1);
    }
    info->SetTotalSec(total);
}

// The planned seconds of one segment's cycles, each starting where the one before ended.
int CMiddleDlg::PlannedSegmentSeconds(CInstancePCR* instance, int segment)
{
    auto lock = m_pExpData->LockData();
    const CLinkList<CSegItemInfo>& protocol = m_pExpData->GetSegment();
    const CSegItemInfo* item = protocol.GetAt(segment);
    if (item == nullptr || item->GetStepNum() == 0) {
        return 0;
    }
    const std::vector<tagRunTimeSegment> all = RunTimeProtocol(protocol);
    const float last = item->GetStepAt(item->GetStepNum() - 1)->m_fTemperature;
    return instance->CalcRunSeconds({all[static_cast<size_t>(segment)]}, 0,
                                    static_cast<int>(std::lround(last)));
}

// A resumed run keeps the seconds it has run (never fewer than none); its total is those and the
// planned time of what is left from where it goes on, the lid's heating included again.
void CMiddleDlg::PlanResumedRunTime(CInstancePCR* instance)
{
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    const int elapsed = std::max(0, info->GetHasRunSec());
    const std::vector<tagRunTimeSegment> rest =
        m_bOnlyEndLeft ? std::vector<tagRunTimeSegment>()
                       : RunTimeProtocolFrom(m_pExpData->GetSegment(), m_resumeStart.nSegment,
                                             m_resumeStart.nStep, m_resumeStart.nCycle);
    int left = instance->CalcRunSeconds(rest, info->m_nLidHeater, kRunTimeStartTemperature);
    if (instance->GetBeNimboPCR()) {
        left += m_pExpData->GetTotalVolumeDelaySec(1);
    }
    info->SetHasRunSec(elapsed);
    info->SetTotalSec(elapsed + std::max(0, left));
    info->SetRemainSec(std::max(0, left));
}

// The run monitor shows the run from its start; a resume keeps what its charts were given.
void CMiddleDlg::PrepareMonitorForRun(BOOL newRun)
{
    if (newRun) {
        m_runMonitor.ResetView(TRUE);
        std::vector<CTubeInfo> wells;
        m_procSet.GetPlate().GetAllTubes(wells);
        m_runMonitor.BuildSeriesFromArray(static_cast<int>(wells.size()), wells.data());
    }
    m_runMonitor.ShowRunProtocol(m_pExpData->GetSegment());
}

void CMiddleDlg::TakeHardwareInfo(CInstancePCR* instance)
{
    CHardwareInfo hardware;
    hardware.m_strName = instance->GetName();
    hardware.m_strSN = instance->GetSN();
    hardware.m_strCode = instance->GetCode();
    hardware.m_strVersion = instance->GetVersion();
    hardware.m_strSoftwareVersion = instance->GetSoftwareVersion();
    std::vector<tagScanChannelInfo> channels;
    instance->GetScanChannelInfo(channels);
    for (const tagScanChannelInfo& channel : channels) {
        hardware.m_arrChannel.push_back({channel.nChannel, channel.nExcitation, channel.nEmission});
    }
    m_pExpData->SetHardwareInfo(hardware);
}

BOOL CMiddleDlg::TakeLidTemperature(CInstancePCR* instance)
{
    float lid = 0.0f;
    if (!instance->GetLidTempParam(&lid)) {
        ShowWarning(Text(kTextLidUnreadable));
        return FALSE;
    }
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    if (info->m_fLidTemp != instance->GetLidTem()) {
        info->m_fLidTemp = instance->GetLidTem();
        Invalidate();
    }
    return TRUE;
}

// The file of a resumed run holds what was saved before the power failed. A melt segment runs
// again from its first step, so its points go; a scan that the file holds is not taken twice:
// the run goes on after the step of the last scan saved, which may leave only the run's end.
void CMiddleDlg::SkipWhatTheFileHolds()
{
    const CLinkList<CSegItemInfo>& protocol = m_pExpData->GetSegment();
    const tagPowerOffRecord& at = m_resumeRecord;
    m_resumeStart = {at.segment, at.step, at.cycle};
    m_bOnlyEndLeft = 0;
    const CSegItemInfo* segment = protocol.GetAt(at.segment);
    if (segment->GetBeMeltSeg()) {
        m_pExpData->DeleteMeltData(1);
        return;
    }
    int collectSegment = -1;
    int collectStep = -1;
    FindCollectStep(protocol, collectSegment, collectStep);
    if (collectSegment != at.segment) {
        return;
    }
    int before = 0;
    for (int s = 0; s < at.segment; ++s) {
        const CSegItemInfo* item = protocol.GetAt(s);
        before += item->GetBeExistCollect() && !item->GetBeMeltSeg() ? item->m_nCycleNum : 0;
    }
    const int taken = at.cycle + (at.step > collectStep ? 1 : 0);
    const int held = std::min(m_pExpData->GetAmplifyDataNum() - before, segment->m_nCycleNum);
    if (held <= taken) {
        return;
    }
    const int lastCycle = held - 1;
    if (collectStep + 1 < segment->GetStepNum()) {
        m_resumeStart = {at.segment, collectStep + 1, lastCycle};
    } else if (lastCycle + 1 < segment->m_nCycleNum) {
        m_resumeStart = {at.segment, 0, lastCycle + 1};
    } else if (at.segment + 1 < protocol.GetCount()) {
        m_resumeStart = {at.segment + 1, 0, 0};
    } else {
        m_bOnlyEndLeft = 1;
    }
}

int CMiddleDlg::LaunchRun(CInstancePCR* instance, BOOL resume, __time64_t startTime)
{
    // A run of an experiment made from a template writes a data file: saved as a template, it
    // would lose the run's data.
    m_pExpData->SetBeTemplateFile(0);
    m_pExpData->SetInstance(instance);
    if (m_pExpData->GetTempChannelCount() != instance->GetTempChannelCount()) {
        m_pExpData->SetTempChannelCount(instance->GetTempChannelCount());
    }
    m_pExpData->SetScanStartPos(instance->GetScanStartPos());
    m_pExpData->SetUserName(theApp.m_user.GetName());
    m_nCommLossesBefore = m_pExpData->m_nCommLostCount;
    m_bSaveFailureShown = 0;
    if (!m_pRunCtrl) {
        m_pRunCtrl = std::make_unique<CExpRunCtrl>(instance, &m_runTarget);
        m_pRunCtrl->SetLanguage(CLanguageInfo::GetInstance());
    }
    if (resume) {
        PlanResumedRunTime(instance);
        m_pRunCtrl->ResumeRun(m_resumeStart.nSegment, m_resumeStart.nStep, m_resumeStart.nCycle,
                              m_bOnlyEndLeft);
    }
    if (m_pRunCtrl->Start(m_pExpData, new CExpRunPara) == 0) {
        // The controller has reported the failed end; it withdraws the data file's registration.
        return START_RUN_FAILED;
    }
    tagPowerOffRecord record;
    record.id = m_nPageId;
    record.filePath = m_pExpData->GetFilePath();
    if (record.filePath.Find(u".qstd") < 0) {
        record.filePath += u".qstd";
    }
    record.serialNumber = instance->GetSN();
    record.startTime = startTime;
    // A resumed run is recorded where it goes on from the first moment: interrupted again before
    // its first step, it must not start over. A run left with only its end keeps the record's
    // position: the file still tells that nothing but the end is left.
    if (resume) {
        record.segment = m_resumeStart.nSegment;
        record.step = m_resumeStart.nStep;
        record.cycle = m_resumeStart.nCycle;
    }
    record.meltStartTemp = m_pExpData->GetFirstMeltStepStartTem();
    record.meltEndTemp = m_pExpData->GetFirstMeltStepEndTem();
    theApp.m_powerOffStore.Add(record);
    CreateBackupBook();
    return START_OK;
}

void CMiddleDlg::SetResumeRecord(const tagPowerOffRecord& record)
{
    m_resumeRecord = record;
    m_bResumed = 1;
}

int CMiddleDlg::StopRun()
{
    if (!m_pRunCtrl) {
        return STOP_NO_RUN;
    }
    if (ShowQuery(Text(kTextStopQuestion)) != IDYES) {
        return STOP_NOT_CONFIRMED;
    }
    m_pRunCtrl->StopRun();
    m_startStop.EnableButton(FALSE);
    return 0;
}
