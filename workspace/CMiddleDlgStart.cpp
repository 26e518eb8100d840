// The experiment window's start, resume and stop of a run: the checks of a start in their
// order, the preparation of the document, the pages and the instrument, the run controller's
// start and the run's power-off record.

#include "workspace/CMiddleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "external/cyclonix/CExpRunPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/devora/CInstancePCR.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/FileSystem.h"
#include "platform/TimeFunctions.h"
#include "shell/CAmploraApp.h"
#include "workspace/CExpRunCtrl.h"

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
    if (m_pExpData->HasRunData()) {
        if (sameExperiment && ShowQuery(Text(kTextDeleteRunData)) != IDYES) {
            return START_KEEP_RUN_DATA;
        }
        m_pExpData->DeleteRunData(1);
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
    // a run of it goes on.
    if (FileExists(file)) {
        theApp.RemoveRunningDataFile(file);
        ShowWarning(Text(kTextFileExists));
        return START_NO_FOLDER;
    }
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
        return START_NO_LID_ANSWER;
    }
    return LaunchRun(instance, FALSE, now);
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
    SetPlannedRunTime(instance);
    if (instance->HasLid() && info->m_nLidHeater != 0) {
        info->SetHasRunSec(info->GetHasRunSec() - instance->GetLidPreheatSec());
    }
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
// again from its first step, so its points go; a scan that was saved after its step began is
// not taken twice: the run goes on after that step.
void CMiddleDlg::SkipWhatTheFileHolds()
{
    const CLinkList<CSegItemInfo>& protocol = m_pExpData->GetSegment();
    tagPowerOffRecord& at = m_resumeRecord;
    const CSegItemInfo* segment = protocol.GetAt(at.segment);
    if (segment->GetBeMeltSeg()) {
        m_pExpData->DeleteMeltData(1);
        return;
    }
    int collectSegment = -1;
    int collectStep = -1;
    FindCollectStep(protocol, collectSegment, collectStep);
    if (collectSegment != at.segment || collectStep != at.step) {
        return;
    }
    int before = 0;
    for (int s = 0; s < at.segment; ++s) {
        const CSegItemInfo* item = protocol.GetAt(s);
        before += item->GetBeExistCollect() && !item->GetBeMeltSeg() ? item->m_nCycleNum : 0;
    }
    if (m_pExpData->GetAmplifyDataNum() != before + at.cycle + 1) {
        return;
    }
    if (at.step + 1 < segment->GetStepNum()) {
        ++at.step;
    } else if (at.cycle + 1 < segment->m_nCycleNum) {
        ++at.cycle;
        at.step = 0;
    } else if (at.segment + 1 < protocol.GetCount()) {
        ++at.segment;
        at.step = 0;
        at.cycle = 0;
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
        m_pRunCtrl->ResumeRun(m_resumeRecord.segment, m_resumeRecord.step, m_resumeRecord.cycle);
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
