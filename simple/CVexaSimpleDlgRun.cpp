// The run of a simplified experiment page: the start after its checks in their order, with the
// result files named in a save dialog; the resume after a power failure; the page while the run
// goes on; and the run's end, where the report workbook is written.

#include "simple/CVexaSimpleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/LanguageText.h"
#include "platform/CFileDialog.h"
#include "platform/FileSystem.h"
#include "platform/TimeFunctions.h"
#include "shell/CAmploraApp.h"
#include "shell/CWorkDlg.h"
#include "simple/CVexaWorkDlg.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/PowerOffRecordStore.h"
#include "workspace/RunMessages.h"

namespace {

// Numbers of language texts. Text() looks each one up where it is shown, so no wording is stored
// here.
constexpr int kTextInstrumentRunning = 475;
constexpr int kTextNoReportTemplate = 521;
constexpr int kTextSegmentMissing = 224;
constexpr int kTextNoSample = 312;
constexpr int kTextSampleIdMissing = 299;
constexpr int kTextDoorUnreadable = 421;
constexpr int kTextDoorOpen = 422;
constexpr int kTextReportExists = 297;
constexpr int kTextResult = 348;
constexpr int kTextFinished = 155;
constexpr int kTextStopped = 157;
constexpr int kTextFailed = 387;
constexpr int kInstrumentRunning = 1;
constexpr int kDoorOpen = 1;
// The document's status codes are not the instrument's: 1 means running for an instrument but
// finished for a document. SetStatus takes these two, SetInstanceStatus takes kInstrumentRunning
// or 0.
constexpr int kDocumentRunning = 4;
constexpr int kDocumentFinished = 1;
constexpr int kEditWhileRunning = 2;
constexpr int kEditAfterRun = 3;
// In milliseconds, as SetTimer expects, so the clock timer fires about once a second.
constexpr UINT kRunClockPeriod = 1000;
// Carries its own dot, so a filter pattern needs only the star in front of it.
constexpr const char16_t* kDataExtension = u".qstd";

// "-yyyy-m-d-hh-mm-ss_<serial part>#": what a name takes so that it leaves an existing file alone.
CString TimeSuffix(const CString& serialPart)
{
    // Begins with a dash because it is appended straight to the name the user typed.
    return u"-" + CString(FormatTimeStampDashed()) + u"_" + serialPart + u"#";
}

} // namespace

// Works as a chain of checks, each returning its own code at the first refusal. The checks on the
// document come before the exchanges with the instrument, and the save dialog comes last, so the
// user is not asked for a file name for a run that one of these checks refuses.
int CVexaSimpleDlg::StartRun()
{
    ForgetRunPosition();
    if (m_pExpData == nullptr) {
        return START_NO_DOCUMENT;
    }
    // The instrument comes from the drop-down, not from the document: a new run may use another
    // one than the document last named. ResumeRun does the opposite.
    CInstancePCR* instance = CInstrumentPCR::GetInstance()->GetInstancePCR(ShownRegistryIndex());
    if (instance == nullptr) {
        return START_NO_INSTRUMENT;
    }
    // OnRunStarted sets this status and OnRunFinished resets it to 0, so it keeps a second run off
    // an instrument that is still busy. The code returned is the same as for no instrument; only
    // the warning tells the two apart.
    if (instance->GetInstanceStatus() == kInstrumentRunning) {
        ShowWarning(Text(kTextInstrumentRunning));
        return START_NO_INSTRUMENT;
    }
    // The document takes over the instrument's name, serial number and lid temperature before the
    // checks, so these stay changed even when the start is then refused.
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    info->SetInstrument(instance->GetName());
    info->SetInstrumentSN(instance->GetSN());
    info->m_fLidTemp = instance->GetLidTem();
    if (const int refused = CheckStartConditions(); refused != START_OK) {
        return refused;
    }
    PrepareRunDocument(instance);
    TakeHardwareInfo(instance);
    if (!TakeLidTemperature(instance)) {
        return START_NO_LID_ANSWER;
    }
    if (const int refused = CheckBlockTemperature(instance); refused != START_OK) {
        return refused;
    }
    int door = 0;
    // A non-zero result means that the state could not be read, and door then says nothing. That
    // is why the result is tested before door.
    if (instance->QueryState(&door) != 0) {
        ShowWarning(Text(kTextDoorUnreadable));
        return START_STATE_UNREADABLE;
    }
    if (door == kDoorOpen) {
        ShowWarning(Text(kTextDoorOpen));
        return START_DOOR_OPEN;
    }
    CString folder;
    CString name;
    if (const int cancelled = ChooseResultNames(instance, folder, name); cancelled != START_OK) {
        return cancelled;
    }
    // Run data go only once the run is sure to start: a refused start leaves the document whole.
    // They take the old run's times with them, so the start is stamped after.
    m_pExpData->DeleteRunData(1);
    // One time value serves both the document and LaunchRun, so the two cannot differ by a second.
    const __time64_t now = _time64(nullptr);
    m_pExpData->SetStartTime(now);
    NameRun(folder, name);
    return LaunchRun(instance, FALSE, now);
}

// The checks of a start that need no word from the instrument, in their order.
int CVexaSimpleDlg::CheckStartConditions()
{
    if (!HasChosenReportTemplate()) {
        ShowTip(Text(kTextNoReportTemplate));
        return START_NO_REPORT_TEMPLATE;
    }
    if (m_pExpData->GetSegmentCount() == 0) {
        ShowWarning(Text(kTextSegmentMissing));
        return START_NO_SEGMENT;
    }
    // TRUE here and FALSE in ResumeRun. No message is shown at this point; the refusal code is
    // passed on as it came.
    if (const int refused = CheckProtocol(TRUE); refused != START_OK) {
        return refused;
    }
    // Tested before the sample IDs, so that an all-empty plate gets this message and not the one
    // about missing IDs.
    if (m_pExpData->IsAllNoneSampleType()) {
        ShowWarning(Text(kTextNoSample));
        return START_NO_SAMPLE;
    }
    if (!m_pExpData->IsSampleIdSetAtExceptNoneSampleType()) {
        ShowWarning(Text(kTextSampleIdMissing));
        return START_NO_SAMPLE_ID;
    }
    return START_OK;
}

// Called once the document checks have passed but before the instrument is asked for anything, so
// what it sets remains when a later step refuses the start.
void CVexaSimpleDlg::PrepareRunDocument(CInstancePCR* instance)
{
    m_pExpData->CreateBackupFilePath(CPublicInfo::GetInstance()->GetStartupPath());
    m_pExpData->SetScanStartPos(instance->GetScanStartPos());
    SetPlannedRunTime(instance);
}

// Asks where the run's files go until the report workbook it will write is free or may be
// named apart: START_OK with the folder and the experiment name, or START_FILE_CANCELLED.
int CVexaSimpleDlg::ChooseResultNames(CInstancePCR* instance, CString& folder, CString& name)
{
    const CString serialPart = SerialNumberPart(instance->GetSN());
    // The user's data folder, or the folder of the last run, rather than the program's.
    const CString startFolder = CPublicInfo::GetInstance()->GetUserDataSavePath();
    CString filter;
    // The extension brings its own dot, which gives "Experiment File(*.qstd)|*.qstd||".
    filter.Format(u"Experiment File(*%s)|*%s||", kDataExtension, kDataExtension);
    for (;;) {
        const CString initial = FormatDateTimeSep(u"-", u"-", u"-") + u"_" + serialPart + u"#";
        CFileDialog dialog(FALSE, kDataExtension, initial, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                           nullptr);
        dialog.m_ofn.lpstrTitle = u"Select file save path";
        // The dialog structure keeps only the pointer, so startFolder must live until DoModal
        // returns. A null pointer leaves the choice of folder to the system.
        dialog.m_ofn.lpstrInitialDir = startFolder.IsEmpty() ? nullptr : static_cast<LPCTSTR>(startFolder);
        if (dialog.DoModal() != IDOK) {
            return START_FILE_CANCELLED;
        }
        folder = dialog.GetFolderPath();
        name = dialog.GetFileTitle();
        const CString report = CExperimentData::MakeIVDResultFilePath(folder, name);
        // The dialog's overwrite prompt covers only the data file. The report's path is derived
        // from the folder and the name, so it needs a test of its own.
        if (PathFileExists(report)) {
            CString question;
            question.Format(Text(kTextReportExists), report);
            // Yes opens the dialog again for another name. Any other answer keeps the chosen name
            // and sets it apart with the time suffix.
            if (ShowQuery(question) == IDYES) {
                continue;
            }
            name += TimeSuffix(serialPart);
        } else if (PathFileExists(dialog.GetPathName())) {
            name += TimeSuffix(serialPart);
        }
        return START_OK;
    }
}

// Stores the folder and the name twice, in the document for the report and in the experiment
// information for the data file, and the two must agree. The data file's full name is read from
// the information last, when both parts are already in it.
void CVexaSimpleDlg::NameRun(const CString& folder, const CString& name)
{
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    m_pExpData->SetIVDFileRstSaveFolder(folder);
    info->SetFilePath(folder);
    // ChooseResultNames opens its dialog in this folder at the next start.
    CPublicInfo::GetInstance()->SetUserDataSavePath(folder);
    m_pExpData->SetIVDFileRstSaveName(name);
    info->SetExpName(name);
    // The tab shows the name only when the page sits in a work window; without one the naming
    // still goes on.
    if (auto* container = dynamic_cast<CWorkDlg*>(GetParent())) {
        container->GetTabStrip().SetPageCaption(name, m_nPageId);
        container->GetTabStrip().SetPagePath(folder, m_nPageId);
    }
    m_pExpData->SetFilePath(info->GetSaveDataFileName());
}

// Continues the run the document describes: the instrument is looked up by the name and serial
// number stored there, the file names come from the experiment information, and no dialog is
// shown. Unlike StartRun it never calls DeleteRunData, because the data already measured belong to
// the same run.
int CVexaSimpleDlg::ResumeRun()
{
    ForgetRunPosition();
    if (m_pExpData == nullptr) {
        return START_NO_DOCUMENT;
    }
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    if (info == nullptr) {
        return START_NO_INFORMATION;
    }
    CInstancePCR* instance =
        CInstrumentPCR::GetInstance()->GetInstancePCR(info->GetInstrument(), info->GetInstrumentSN());
    if (instance == nullptr) {
        return START_NO_INSTRUMENT;
    }
    if (const int refused = CheckResumePosition(); refused != START_OK) {
        return refused;
    }
    if (const int refused = CheckProtocol(FALSE); refused != START_OK) {
        return refused;
    }
    const __time64_t now = _time64(nullptr);
    m_pExpData->SetStartTime(now);
    if (auto* container = dynamic_cast<CWorkDlg*>(GetParent())) {
        container->GetTabStrip().SetPageCaption(info->GetExpName(), m_nPageId);
        container->GetTabStrip().SetPagePath(info->GetSaveDataFileName(), m_nPageId);
    }
    TakeHardwareInfo(instance);
    if (!TakeLidTemperature(instance)) {
        return START_NO_LID_ANSWER;
    }
    if (const int refused = CheckBlockTemperature(instance); refused != START_OK) {
        return refused;
    }
    m_pExpData->SetIVDFileRstSaveFolder(info->GetFilePath());
    // The result text follows the experiment name here, while a new run's report takes the plain
    // name.
    m_pExpData->SetIVDFileRstSaveName(info->GetExpName() + Text(kTextResult));
    m_pExpData->SetFilePath(info->GetSaveDataFileName());
    // The resumed run saves its backup copy as a new run does.
    m_pExpData->CreateBackupFilePath(CPublicInfo::GetInstance()->GetStartupPath());
    SkipWhatTheFileHolds();
    return LaunchRun(instance, TRUE, now);
}

// Switches the page to its running state. Both guards come before the first change, so a missing
// window or document leaves everything as it was. OnRunFinished takes back the status, buttons,
// timer, tab mark and busy state set here.
int CVexaSimpleDlg::OnRunStarted()
{
    auto* container = dynamic_cast<CVexaWorkDlg*>(GetParent());
    if (container == nullptr) {
        return RUN_MESSAGE_NO_WINDOW;
    }
    if (m_pExpData == nullptr) {
        return RUN_MESSAGE_NO_DOCUMENT;
    }
    m_pExpData->SetStatus(kDocumentRunning);
    if (CInstancePCR* instance = m_pExpData->GetInstance()) {
        instance->SetInstanceStatus(kInstrumentRunning);
    }
    ShowRunButtons(TRUE);
    m_bRunning = 1;
    container->GetTabStrip().MarkPageRunning(m_nPageId);
    ShowTime(m_pExpData->GetExpInfo()->GetTotalSec());
    SetTimer(kRunClockTimer, kRunClockPeriod, nullptr);
    SaveRunFile(0);
    ShowRunInfo();
    SetEditMode(kEditWhileRunning);
    container->SetBusyOnPages(1, m_nPageId);
    return RUN_MESSAGE_DONE;
}

// The drop-down and the refresh button are locked during a run, so the instrument shown stays the
// one in use.
void CVexaSimpleDlg::ShowRunButtons(BOOL running)
{
    SetStartStopButton(running);
    m_instruments.SetEnable(!running);
    m_instruments.Invalidate();
    m_refresh.EnableButton(running ? FALSE : TRUE);
}

// The run thread waits in its message until this returns: the message to the user and the
// report, which may take long or wait for the user, come after it (WM_RUN_END_REPORT).
int CVexaSimpleDlg::OnRunFinished(int endType)
{
    // Comes before the guards, so that the clock stops even when the method returns early.
    KillTimer(kRunClockTimer);
    auto* container = dynamic_cast<CVexaWorkDlg*>(GetParent());
    if (container == nullptr) {
        return RUN_MESSAGE_NO_WINDOW;
    }
    if (m_pExpData == nullptr) {
        return RUN_MESSAGE_NO_DOCUMENT;
    }
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    if (info == nullptr) {
        return RUN_MESSAGE_NO_INFORMATION;
    }
    m_pExpData->SetStatus(kDocumentFinished);
    // Frees the instrument for the next start, which StartRun would otherwise refuse. It must
    // precede SetInstance(nullptr), after which the document no longer leads to the instrument.
    if (CInstancePCR* instance = m_pExpData->GetInstance()) {
        instance->SetInstanceStatus(0);
    }
    m_pExpData->SetInstance(nullptr);
    SetFinishedTimes(endType);
    container->GetTabStrip().ClearPageRunning(m_nPageId);
    ShowTime(info->GetRemainSec());
    // Runs before both saves so that the files are written from the processed document. Its result
    // is not looked at: the data are saved even when the processing fails.
    ProcessRunData();
    ReleaseBackupBook();
    SaveRunFile(0);
    SaveRunFile(1);
    m_bRunning = 0;
    // Only a run that finished or was stopped loses its power-off record; after a failed run the
    // record stays in the store.
    if (endType == RUN_STATE_FINISHED || endType == RUN_STATE_STOPPED) {
        theApp.m_powerOffStore.RemoveById(m_nPageId);
    }
    m_bResumed = 0;
    // A closing page has its data saved by now. The rest only resets controls and posts the end
    // report, so it is skipped.
    if (IsClosing()) {
        return RUN_MESSAGE_DONE;
    }
    ShowRunButtons(FALSE);
    m_loadPage.ClearRunPosition();
    SetEditMode(kEditAfterRun);
    container->SetBusyOnPages(0, m_nPageId);
    PostMessage(WM_RUN_END_REPORT, static_cast<WPARAM>(endType), 0);
    return RUN_MESSAGE_DONE;
}

// The document is tested again because this runs from a posted message, some time after
// OnRunFinished returned.
LRESULT CVexaSimpleDlg::ReportRunEnd(int endType)
{
    if (m_pExpData == nullptr) {
        return RUN_MESSAGE_NO_DOCUMENT;
    }
    if (endType == RUN_STATE_FAILED) {
        ShowWarning(Text(kTextFailed));
    } else {
        // Any end type that is neither failed nor stopped shows the finished text. The report
        // books are then written for every end type, the failed one included.
        ShowTip(Text(endType == RUN_STATE_STOPPED ? kTextStopped : kTextFinished));
    }
    SaveReportBooks(m_pExpData->GetIVDResultFileSavePath(), m_pExpData->GetIVDResultFileSavePath2());
    return RUN_MESSAGE_DONE;
}
