// The experiment window's document: binding a new experiment to an instrument, naming it and
// completing what a document needs before its pages show it.

#include "workspace/CMiddleDlg.h"

#include "controls/HelperFunctions.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/devora/CInstanceDemo.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "platform/FileSystem.h"
#include "platform/TimeFunctions.h"
#include "shell/CAmploraApp.h"

#include <vector>

namespace {

// The simplified level, whose users reach LoadExperiment through the simplified workspace.
constexpr int kSimplifiedLevel = 6;
// At this level RefreshChannelButtons leaves out one channel button when turbidity calibration is
// in use.
constexpr int kTurbidityDropLevel = 1;

// Flattens the first n rows and columns row by row, so element (i, j) lands at i * n + j: with n =
// 2 the order is (0,0), (0,1), (1,0), (1,1). A null table gives an empty vector.
std::vector<double> MatrixOf(float** rows, int n)
{
    std::vector<double> values;
    for (int i = 0; rows != nullptr && i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            values.push_back(rows[i][j]);
        }
    }
    return values;
}

} // namespace

// The lookup goes by the name and serial number stored in the document, so its answer changes once
// NameNewExperiment has written them. Null without a document.
CInstancePCR* CMiddleDlg::FindExperimentInstrument() const
{
    if (m_pExpData == nullptr) {
        return nullptr;
    }
    const CExperimentInfo* info = m_pExpData->GetExpInfo();
    return CInstrumentPCR::GetInstance()->GetInstancePCR(info->GetInstrument(), info->GetInstrumentSN());
}

CString CMiddleDlg::SerialNumberPart(const CString& sn)
{
    // A longer serial number keeps only its end: "AB12345" gives "345", while "42" stays whole.
    // The part goes into the experiment name, hence the pass through MakeFileNameSafe.
    constexpr int kSerialPartLength = 3;
    return MakeFileNameSafe(sn.GetLength() > kSerialPartLength ? sn.Right(kSerialPartLength) : sn);
}

void CMiddleDlg::LoadExperiment(CExperimentData* document)
{
    if (document == nullptr) {
        return;
    }
    // Comes first because it sets m_pExpData and completes the channel names and analysis rows
    // before the pages are filled.
    PrepareDocument(document);
    m_procSet.LoadExperiment(document);
    LoadWellEditorChannels();
    m_dataAna.FillChannelCombo();
}

// Makes the document current and completes it, returning its instrument or null. The order
// matters: binding writes the instrument's identity, the later lookup reads it, and the channel
// count has to be settled before button states, dye names and analysis rows are made to fit it.
CInstancePCR* CMiddleDlg::PrepareDocument(CExperimentData* document)
{
    m_pExpData = document;
    if (document->GetBeNewExperFile() || document->GetBeTemplateFile()) {
        CInstancePCR* bound = BindInstrument();
        if (bound != nullptr) {
            NameNewExperiment(bound);
            // A template that is not also flagged as new keeps the plate, channel, crosstalk and
            // filter settings it was loaded with.
            if (document->GetBeNewExperFile()) {
                TakeInstrumentSettings(bound);
            }
            // Comes after TakeInstrumentSettings has set the plate, as the demo data is sized by
            // the document's tube count.
            if (bound->IsDemo()) {
                if (auto* demo = dynamic_cast<CInstanceDemo*>(bound)) {
                    demo->InitDemoData(document->GetTubeCount());
                }
            }
            document->SetScanStartPos(bound->GetScanStartPos());
        }
    }
    // For a new experiment this finds the instrument by the identity just written; for a reopened
    // one it is the first lookup and may give null, in which case the instrument's part is
    // skipped.
    CInstancePCR* instance = FindExperimentInstrument();
    if (instance != nullptr) {
        TakeCalibration(instance);
        // What choosing the instrument in the instrument pane would tell (2626): a reopened
        // experiment, a resumed one among them, can run on an instrument that is idle or running.
        if (!instance->IsDemo()) {
            const int status = instance->GetInstanceStatus();
            m_bCanRun = status == 0 || status == 1 ? 1 : 0;
        }
        // With a demo instrument m_bCanRun was not touched just above, so the value passed on is
        // the earlier one, 0 if BindInstrument has just chosen the demo.
        SetCanRun(m_bCanRun);
        // TakeInstrumentSettings may have been skipped for a template, so these two values are
        // taken from the instrument here.
        if (document->GetBeTemplateFile()) {
            document->SetTempChannelCount(instance->GetTempChannelCount());
            document->SetScanStartPos(instance->GetScanStartPos());
        }
    }
    ResetChannelButtonStates();
    if (instance != nullptr) {
        TakeChannelDyeNames(instance);
    }
    // Runs after the dye names are settled, because new rows copy them.
    CompleteAnalysisRows();
    return instance;
}

// Tries three sources in turn: the instrument the document names, then an available one, then a
// demo instance created for the current user. m_bCanRun becomes 1 only for an instrument that is
// not a demo; the result can still be null.
CInstancePCR* CMiddleDlg::BindInstrument()
{
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    CInstancePCR* instance = FindExperimentInstrument();
    if (instance == nullptr) {
        instance = registry->GetAvailableInstance();
    }
    if (instance == nullptr) {
        registry->CreateInstanceDemo(CPublicInfo::GetInstance()->GetUserName());
        instance = registry->GetInstancePCR(CString(), CString());
    }
    m_bCanRun = instance != nullptr && !instance->IsDemo() ? 1 : 0;
    return instance;
}

void CMiddleDlg::NameNewExperiment(CInstancePCR* instance)
{
    const CString suffix = u"_" + SerialNumberPart(instance->GetSN()) + u"#";
    CString name = FormatDateTimeSep(u"-", u"-", u"-") + suffix;
    // Names stay unique while the program runs; the next one comes with the clock's next second.
    while (theApp.AddExperimentName(name)) {
        // The wait blocks the calling thread. Only the clock part of the name can change between
        // tries, as the suffix is fixed before the loop.
        Sleep(100);
        name = FormatDateTimeSep(u"-", u"-", u"-") + suffix;
    }
    CExperimentInfo* info = m_pExpData->GetExpInfo();
    info->SetExpName(name);
    // From here on FindExperimentInstrument looks for this instrument, since it reads the same two
    // fields.
    info->SetInstrument(instance->GetName());
    info->SetInstrumentSN(instance->GetSN());
    info->m_fLidTemp = instance->GetLidTem();
}

void CMiddleDlg::TakeInstrumentSettings(CInstancePCR* instance)
{
    // Starting values for what GetPlateInfo leaves unset: 12 columns by 8 rows, which is 96 wells.
    int first = 0;
    int step = 1;
    int start = 0;
    int columns = 12;
    int rows = 8;
    instance->GetPlateInfo(&first, &step, &start, &columns, &rows);
    m_pExpData->SetPlateInfo(first, step, start, columns, rows);
    m_pExpData->SetTempChannelCount(instance->GetTempChannelCount());
    m_pExpData->SetChannelCount(instance->GetScanChannelCount());
    m_pExpData->InitDyeChannelInfo(theApp.m_dyeList);
    // The smaller count limits both matrices to channels that the program and the document share:
    // with 6 in the program and 4 in the document, the first 4 rows and columns are copied. A
    // count of zero leaves the document's matrices alone.
    const int n = std::min(theApp.m_nChannelCount, m_pExpData->GetChannelCount());
    if (n > 0) {
        m_pExpData->SetChannelCrossTalkParam(MatrixOf(theApp.m_ampCrosstalk, n).data(), n);
        m_pExpData->SetMeltCrossTalkParam(MatrixOf(theApp.m_meltCrosstalk, n).data(), n);
    }
    m_pExpData->SetFilterList(theApp.m_filters);
}

void CMiddleDlg::TakeCalibration(CInstancePCR* instance)
{
    m_pExpData->SetCalibrateMethod(instance->m_byCalibrate);
    if (instance->m_byCalibrate != 0) {
        const int channel = instance->GetCalibrateChannel();
        m_pExpData->SetCalibrateChannel(channel);
        // Channels count from 1 but the select states from 0, so calibration channel 5 sets state
        // 4. The simplified level turns it off, the others turn it on.
        m_pExpData->SetTubeChannelSelectState(channel - 1,
                                              theApp.m_user.m_nLevel == kSimplifiedLevel ? 0 : 1);
    }
}

void CMiddleDlg::ResetChannelButtonStates()
{
    const size_t channels = static_cast<size_t>(std::max(m_pExpData->GetChannelCount(), 0));
    // Stored choices survive as long as there is one state per channel. A document with 4 states
    // and 6 channels starts over with all channels selected; the analysis states below follow the
    // same rule.
    if (m_pExpData->GetMonitorChannelBtSelectState().size() != channels) {
        m_pExpData->ResetMonitorChannelBtSelectState();
        m_pExpData->SetMonitorChannelBtAllSelected();
    }
    if (m_pExpData->GetDataAnaChannelBtSelectState().size() != channels) {
        m_pExpData->ResetDataAnaChannelBtSelectState();
        m_pExpData->SetDataAnaChannelBtAllSelected();
    }
}

// A new experiment takes the instrument's names outright. Otherwise valid names in the document
// win, then names drawn from the wells, and only if these are still not valid do the instrument's
// names fill the empty places.
void CMiddleDlg::TakeChannelDyeNames(CInstancePCR* instance)
{
    std::vector<CString> names;
    if (m_pExpData->GetBeNewExperFile()) {
        instance->GetChannelDyeNames(names);
        m_pExpData->SetChannelDyeName(names);
        return;
    }
    if (m_pExpData->GetBeValidChannelDyeName()) {
        return;
    }
    m_pExpData->GetChannelDyeNameFromTubeInfo();
    if (!m_pExpData->GetBeValidChannelDyeName()) {
        instance->GetChannelDyeNames(names);
        m_pExpData->SetChannelDyeNameIfEmpty(names);
    }
}

void CMiddleDlg::CompleteAnalysisRows()
{
    if (m_pExpData->m_pAnalysisPara == nullptr) {
        m_pExpData->m_pAnalysisPara = new CDataAnalysisPara;
    }
    CDataAnalysisPara* para = m_pExpData->m_pAnalysisPara;
    const int channels = m_pExpData->GetChannelCount();
    if (m_pExpData->GetBeNewExperFile() && para->GetAmplifyParaCount() != channels) {
        for (int i = 0; i < channels; ++i) {
            auto row = std::make_unique<tagAnaAmplifyPara>();
            row->nChannelNo = i + 1;
            row->strDye = m_pExpData->GetOneChannelDyeName(i);
            if (i < static_cast<int>(theApp.m_ampParams.size())) {
                *row = theApp.m_ampParams[static_cast<size_t>(i)];
            }
            // release() ends the unique_ptr's ownership, so the row is not freed when the loop
            // body ends.
            para->AddAmplifyPara(row.release());
        }
    }
    // Checked for reopened documents too, while the amplification rows above are added only to a
    // new experiment.
    if (para->GetMeltCurveParaCount() != channels) {
        for (int i = 0; i < channels; ++i) {
            auto row = std::make_unique<tagAnaMeltCurvePara>();
            row->nChannelNo = i + 1;
            row->strDye = m_pExpData->GetOneChannelDyeName(i);
            // These defaults, a range of 60 to 90 with a threshold of 10, stay for channels beyond
            // the end of the program's own melt settings.
            row->dMinTemp = 60.0;
            row->dMaxTemp = 90.0;
            row->dPeakThreshold = 10.0;
            if (i < static_cast<int>(theApp.m_meltParams.size())) {
                *row = theApp.m_meltParams[static_cast<size_t>(i)];
            }
            para->AddMeltCurvePara(row.release());
        }
    }
}

void CMiddleDlg::ShowExperimentInfo()
{
    if (m_pExpData != nullptr) {
        const CExperimentInfo* info = m_pExpData->GetExpInfo();
        m_baseSet.SetExperimentInfo(info);
        m_baseSet.SelectInstrument(info->GetInstrument(), info->GetInstrumentSN());
    }
}

void CMiddleDlg::RefreshChannelButtons()
{
    if (m_pExpData == nullptr) {
        return;
    }
    // The reduced n affects only the number of buttons, not the document: 6 channels give 5
    // buttons, while the name list is passed in full. A single channel keeps its button.
    int n = m_pExpData->GetChannelCount();
    if (theApp.m_user.m_nLevel == kTurbidityDropLevel && m_pExpData->GetBeUseTurbidityCalibration() &&
        n > 1) {
        --n;
    }
    m_funcBar.CreateChannelButtons(n, m_pExpData->GetChannelDyeName());
    ApplyChannelButtonStates();
}
