// The experiment window's save commands: what every page shows is what the saved file holds and
// what a reopened window shows again.

#include "TwoStepProtocol.h"
#include "workspace/CMiddleDlg.h"

#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "tests/controls/TipAnswers.h"
#include "tests/support/TempFolder.h"
#include "tests/workspace/WorkspaceTestState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the window through four tests with queued dialog answers, so SaveAsFile and
// AskToSaveBeforeClose run to their end without a user. SetUp registers a simulated instrument,
// and each test then opens its windows through OpenWindow. The helpers below the fixture change a
// page and read it back as text, which lets one table of fields serve both the window that saves
// and the window that reopens the file. Answers must be queued before the call that shows the
// dialog. Windows are closed before the problems collected by UiTestKit are checked, so trouble
// during closing counts too.
class CMiddleDlgCommandsTest : public testing::Test
{
public:
    TempFolder folder;
    // Not owned: the registry receives the instance as a unique_ptr, and this pointer only lets
    // TearDown hand it back for removal.
    CInstancePCR* sim = nullptr;

    void SetUp() override
    {
        SetUpWorkspaceTestState(CString::FromUtf8(folder.Path().string() + "/"));
        theApp.m_user.m_nLevel = 0;
        // New experiments are named after the current second, and a name already used makes the
        // next one wait for a fresh second. Forgetting the used names keeps tests from waiting on
        // each other.
        theApp.m_usedExperimentNames.RemoveAll();
        sim = CInstrumentPCR::GetInstance()->AddInstance(
            std::make_unique<CInstanceSim>(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 4));
    }

    void TearDown() override { TearDownWorkspaceTestState(sim); }

    // A window on the document, as the experiments area makes one for a new or opened file.
    static std::unique_ptr<CMiddleDlg> OpenWindow(CExperimentData* document)
    {
        auto window = std::make_unique<CMiddleDlg>();
        window->SetExperimentData(document);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return the window.
        EXPECT_TRUE(window->Create(129, nullptr));
        window->MoveWindow(0, 0, 1920, 921);
        window->LoadExperiment(document);
        window->ShowExperimentInfo();
        window->RefreshAllPages();
        window->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
        return window;
    }

    // The result has no trailing slash; callers that need a folder append one themselves.
    CString PathOf(const std::string& name) const
    {
        return CString::FromUtf8((folder.Path() / name).string());
    }
};

// One field of a page: how the user sets it and how the page shows it.
struct tagPageField
{
    const char* name;
    std::function<void(CMiddleDlg&)> set;
    // Everything is shown as text, so edits, check boxes, the protocol and a well can all be
    // compared the same way.
    std::function<CString(CMiddleDlg&)> shown;
};

CString Checked(int checked)
{
    return checked != 0 ? u"on" : u"off";
}

// Flattens the protocol into one comparable string: a segment of 33 cycles with steps of 95 °C for
// 10 s and 60 °C for 30 s would give "33:95.0/10 60.0/30 ". Only cycle counts, temperatures to one
// decimal and hold times take part, so a difference in any other step setting goes unnoticed here.
CString ProtocolText(CMiddleDlg& window)
{
    CString text;
    for (auto* segment = window.GetSetupPage().GetProtocol().head; segment != nullptr;
         segment = segment->next) {
        CString part;
        part.Format(u"%d:", segment->value.m_nCycleNum);
        text += part;
        for (auto* step = segment->value.m_lnkStep.head; step != nullptr; step = step->next) {
            part.Format(u"%.1f/%d ", static_cast<double>(step->value.m_fTemperature), step->value.m_nHoldSec);
            text += part;
        }
    }
    return text;
}

// Wells count from 0 along the rows of 12, so row B, column 3 is 1 * 12 + 2 = 14.
constexpr int kWellB3 = 14;

// Joins the sample type's number and the sample ID; other properties of the well are not compared.
CString WellText(CMiddleDlg& window)
{
    CTubeInfo copy;
    window.GetSetupPage().GetPlate().GetTubeCopy(kWellB3, copy);
    CString text;
    text.Format(u"%d ", static_cast<int>(copy.GetSampleType()));
    return text + copy.GetSampleID();
}

// Reads the whole plate, edits one record and hands all of them back, so the other wells keep
// their content.
void SetWell(CMiddleDlg& window)
{
    CMySamPalteDlg& plate = window.GetSetupPage().GetPlate();
    std::vector<CTubeInfo> wells;
    plate.GetAllTubes(wells);
    wells[kWellB3].SetSampleType(SAMPLE_TYPE_STANDARD);
    wells[kWellB3].SetSampleID(u"标准 1");
    std::vector<CTubeInfo*> records;
    // Iterates by reference, since the pointers must lead into wells and not to a loop copy. The
    // vector must not grow after this point, or the pointers would dangle.
    for (CTubeInfo& well : wells) {
        records.push_back(&well);
    }
    plate.SetTubes(records, FALSE);
}

CExpeInfoDlg& ExpePane(CMiddleDlg& window)
{
    return window.GetBaseSetPage().GetExpeInfoPane();
}
CInstrumentInfoDlg& InstrumentPane(CMiddleDlg& window)
{
    return window.GetBaseSetPage().GetInstrumentPane();
}
CPrjBaseInfoDlg& ProjectPane(CMiddleDlg& window)
{
    return window.GetSetupPage().GetBaseInfoPane();
}

// Every field of the basic settings page, the project pane, the protocol and a well.
std::vector<tagPageField> EveryPageField(const CString& dataFolder)
{
    // The order of the rows matters: the save test matches entered values to fields by position.
    // The data folder is captured by value because the functions outlive this call's parameter.
    // Several texts hold non-ASCII characters, so the file has to keep more than plain ASCII.
    return {
        {"experiment name",
         [](CMiddleDlg& w) { ExpePane(w).m_edName.SetText(u"Lauf 7 – 样本", TRUE, FALSE); },
         [](CMiddleDlg& w) { return ExpePane(w).m_edName.GetText(); }},
        {"data folder",
         [dataFolder](CMiddleDlg& w) { ExpePane(w).m_edFolder.SetText(dataFolder, TRUE, FALSE); },
         [](CMiddleDlg& w) { return ExpePane(w).m_edFolder.GetText(); }},
        {"comments", [](CMiddleDlg& w) { ExpePane(w).m_edComments.SetText(u"new lot, 备注", TRUE, FALSE); },
         [](CMiddleDlg& w) { return ExpePane(w).m_edComments.GetText(); }},
        {"lid heating", [](CMiddleDlg& w) { InstrumentPane(w).m_chkLid.checked = 0; },
         [](CMiddleDlg& w) { return Checked(InstrumentPane(w).m_chkLid.checked); }},
        {"temperature control", [](CMiddleDlg& w) { InstrumentPane(w).m_chkTempControl.checked = 0; },
         [](CMiddleDlg& w) { return Checked(InstrumentPane(w).m_chkTempControl.checked); }},
        {"project name", [](CMiddleDlg& w) { ProjectPane(w).m_edName.SetText(u"HPV 16/18", TRUE, FALSE); },
         [](CMiddleDlg& w) { return ProjectPane(w).m_edName.GetText(); }},
        {"project type", [](CMiddleDlg& w) { ProjectPane(w).m_cbType.SetCurSel(2, TRUE, TRUE); },
         [](CMiddleDlg& w) { return ProjectPane(w).m_cbType.GetText(); }},
        {"reaction volume", [](CMiddleDlg& w) { ProjectPane(w).m_edVolume.SetText(u"35", TRUE, FALSE); },
         [](CMiddleDlg& w) { return ProjectPane(w).m_edVolume.GetText(); }},
        {"volume unit", [](CMiddleDlg& w) { ProjectPane(w).m_edUnit.SetText(u"µL", TRUE, FALSE); },
         [](CMiddleDlg& w) { return ProjectPane(w).m_edUnit.GetText(); }},
        {"protocol", [](CMiddleDlg& w) { w.GetSetupPage().SetProtocol(TwoStepProtocol(33)); }, ProtocolText},
        {"well B3", SetWell, WellText},
    };
}

} // namespace

TEST_F(CMiddleDlgCommandsTest, SaveAsKeepsEveryFieldOfEveryPage)
{
    const CString dataFolder = PathOf("data") + u"/";
    const struct
    {
        int kind;
        const char* file;
    } kinds[] = {{CMiddleDlg::SAVE_AS_EXPERIMENT, "kept.qstd"}, {CMiddleDlg::SAVE_AS_TEMPLATE, "kept.qsts"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.file);
        std::unique_ptr<CMiddleDlg> window = OpenWindow(new CExperimentData);
        std::vector<CString> entered;
        // The text kept for later is what the page shows after the edit, not what was typed.
        // Comparing it with the earlier text matters: an edit equal to the default would still
        // match after reopening, even if the file had lost the field.
        for (const tagPageField& field : EveryPageField(dataFolder)) {
            const CString before = field.shown(*window);
            field.set(*window);
            entered.push_back(field.shown(*window));
            EXPECT_NE(entered.back(), before) << field.name << ": the test's edit changed nothing";
        }
        UiTestKit::Pump();

        // Typed without its extension: the file still gets it.
        UiTestKit::AnswerFileDialog(PathOf("kept"));
        // Only saving as an experiment brings up this message, so an answer is queued for that
        // kind alone.
        if (kind.kind == CMiddleDlg::SAVE_AS_EXPERIMENT) {
            UiTestKit::AnswerDialogWith(IDOK); // where the next run writes
        }
        ASSERT_EQ(window->SaveAsFile(kind.kind), CMiddleDlg::SAVE_AS_SAVED);
        // The first window is gone before the file is opened, so what the second one shows has to
        // come from the file.
        window.reset();

        auto* reopened = new CExperimentData;
        ASSERT_EQ(reopened->OpenFile(PathOf(kind.file), 0), CExperimentData::FILE_OK);
        std::unique_ptr<CMiddleDlg> again = OpenWindow(reopened);
        size_t i = 0;
        for (const tagPageField& field : EveryPageField(dataFolder)) {
            EXPECT_EQ(field.shown(*again), entered[i++]) << field.name;
        }
        again.reset();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        // Drops leftover answers, so that they cannot reach the next kind's dialogs.
        UiTestKit::Reset();
    }
}

// Takes each kind of change through the whole closing question in one window: cancel, then no,
// then yes with a file to choose, then yes again once the document has a file.
TEST_F(CMiddleDlgCommandsTest, AChangedExperimentAsksToBeSavedBeforeClosing)
{
    const struct
    {
        const char* name;
        std::function<void(CMiddleDlg&)> change;
    } changes[] = {
        {"protocol", [](CMiddleDlg& w) { w.GetSetupPage().SetProtocol(TwoStepProtocol(21)); }},
        {"plate", SetWell},
        {"threshold",
         [](CMiddleDlg& w) {
             // Changes the document directly, without any page, so unsaved changes must be found
             // in the analysis data as well as in the fields.
             w.GetExperimentData()->m_pAnalysisPara->GetAmplifyParaBy(0)->dDeltaRnThreshold += 250.0;
         }},
        {"experiment name", [](CMiddleDlg& w) { ExpePane(w).m_edName.SetText(u"Renamed", TRUE, FALSE); }},
    };
    int file = 0;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CMiddleDlg> window = OpenWindow(new CExperimentData);
        // The threshold change uses the first amplification parameter without a check, so one has
        // to exist.
        ASSERT_GT(window->GetExperimentData()->m_pAnalysisPara->GetAmplifyParaCount(), 0);
        // Loading and showing a document must not count as a change by itself.
        EXPECT_FALSE(window->HasUnsavedChanges()) << "as loaded";
        EXPECT_EQ(window->AskToSaveBeforeClose(), CMiddleDlg::CLOSE_GO_ON) << "closes without a question";
        c.change(*window);
        EXPECT_TRUE(window->HasUnsavedChanges());

        std::vector<CString> asked;
        auto keep = [&asked](const CString& text) { asked.push_back(text); };
        AnswerTips(1, IDCANCEL, keep);
        EXPECT_EQ(window->AskToSaveBeforeClose(), CMiddleDlg::CLOSE_CANCELLED);
        // Answering no lets the window close but saves nothing, so the change is still pending for
        // the yes further down.
        AnswerTips(1, IDNO, keep);
        EXPECT_EQ(window->AskToSaveBeforeClose(), CMiddleDlg::CLOSE_GO_ON) << "not saved, closed";
        // Two questions for two calls; this stops the test before asked[0] is read from an empty
        // list.
        ASSERT_EQ(asked.size(), 2u);
        CString question;
        // The expected question is the language text filled in with the name shown on the page,
        // which in the last case is already the new one.
        question.Format(CLanguageInfo::GetInstance()->GetText(1593),
                        window->GetBaseSetPage().GetExperimentNameText().GetString());
        EXPECT_EQ(asked[0], question);

        // Saved: into a file asked for (a new experiment has none), then it closes unasked.
        const CString path = PathOf("closed" + std::to_string(++file) + ".qstd");
        AnswerTips(1, IDYES, keep);
        UiTestKit::AnswerFileDialog(path);
        AnswerTips(1, IDOK, keep); // where the next run writes
        EXPECT_EQ(window->AskToSaveBeforeClose(), CMiddleDlg::CLOSE_GO_ON);
        EXPECT_TRUE(PathFileExists(path));
        EXPECT_FALSE(window->HasUnsavedChanges());
        // A saved document changed again is saved into its own file without a dialog.
        c.change(*window);
        c.change(*window);
        AnswerTips(1, IDYES, keep);
        EXPECT_EQ(window->AskToSaveBeforeClose(), CMiddleDlg::CLOSE_GO_ON);
        EXPECT_FALSE(window->HasUnsavedChanges());
        window.reset();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        UiTestKit::Reset();
    }
}

// The copy goes to copy.qstd, but the message has to name the data folder and experiment name from
// the page, since a run writes there and not into the copy.
TEST_F(CMiddleDlgCommandsTest, SavingAsAnExperimentSaysWhereTheNextRunWrites)
{
    std::unique_ptr<CMiddleDlg> window = OpenWindow(new CExperimentData);
    ExpePane(*window).m_edName.SetText(u"Plate 3", TRUE, FALSE);
    ExpePane(*window).m_edFolder.SetText(PathOf("runs") + u"/", TRUE, FALSE);
    std::vector<CString> told;
    UiTestKit::AnswerFileDialog(PathOf("copy.qstd"));
    AnswerTips(1, IDOK, [&told](const CString& text) { told.push_back(text); });
    ASSERT_EQ(window->SaveAsFile(CMiddleDlg::SAVE_AS_EXPERIMENT), CMiddleDlg::SAVE_AS_SAVED);
    ASSERT_EQ(told.size(), 1u);
    // Searches for the path anywhere in the message, so the wording around it is free to change.
    EXPECT_GE(told[0].Find(PathOf("runs") + u"/Plate 3.qstd"), 0) << told[0].ToUtf8();
    window.reset();
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}

TEST_F(CMiddleDlgCommandsTest, SaveAsOpensWhereTheExperimentIsKept)
{
    std::unique_ptr<CMiddleDlg> window = OpenWindow(new CExperimentData);
    ExpePane(*window).m_edName.SetText(u"Plate 3", TRUE, FALSE);
    ExpePane(*window).m_edFolder.SetText(PathOf("runs") + u"/", TRUE, FALSE);
    UiTestKit::AnswerFileDialog(PathOf("copy.qstd"));
    UiTestKit::AnswerDialogWith(IDOK); // where the next run writes
    ASSERT_EQ(window->SaveAsFile(CMiddleDlg::SAVE_AS_EXPERIMENT), CMiddleDlg::SAVE_AS_SAVED);
    // A cancelled dialog is enough here, as its starting path is recorded all the same.
    UiTestKit::CancelFileDialog();
    EXPECT_EQ(window->SaveAsFile(CMiddleDlg::SAVE_AS_TEMPLATE), CMiddleDlg::SAVE_AS_CANCELLED);
    // The first dialog starts in the page's data folder. After the save to copy.qstd the second
    // starts in that file's folder, yet still proposes the experiment name "Plate 3" and not
    // "copy".
    EXPECT_EQ(UiTestKit::FileDialogStarts(),
              (std::vector<CString>{PathOf("runs") + u"/Plate 3", PathOf("Plate 3")}))
        << "a new experiment: its data folder; a saved one: its file's folder";
    window.reset();
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}
