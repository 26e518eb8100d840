// A day of the full workflow as "admin", through the program's own windows: a project on the
// Projects area, a new experiment set up with it, a ten-fold standard series, unknowns and
// negative controls typed into the wells, a 40-cycle run with a melt on the simulated instrument
// followed in the run monitor, the analysis checked against what the instrument simulates, the
// export read back, the selected results sent to a LIS on loopback, the experiment and the
// program closed through their questions, and the saved experiment opened again the next time.

#include "UserDayTestKit.h"

#include "analysis/CDataAnaDlg.h"
#include "analysis/CResultList.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CReagentItemManager.h"
#include "platform/FileSystem.h"
#include "platform/NumberParsing.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "setup/CPrjManageDlg.h"
#include "setup/CProcSetDlg.h"
#include "setup/CSamSetDlg.h"
#include "setup/SampleFieldId.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraDlg.h"
#include "shell/CFileManageDlg.h"
#include "shell/LisUpload.h"
#include "tests/shell/MllpPeer.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/CFuncBtDlg.h"
#include "workspace/CMiddleDlg.h"
#include "workspace/CMySegEditDlg.h"
#include "workspace/CMyStepEditDlg.h"
#include "workspace/tagSegHitInfo.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

constexpr int kCycles = 40;
constexpr double kFamTm = 82.0;
constexpr double kVicTm = 79.0;
// The simulated reaction doubles at 95 % per cycle: -1 / log10(1.95).
const double kExpectedSlope = -1.0 / std::log10(1.95);
const CString kProject = u"Day assay";
constexpr int kMeltCurveEntry = 2; // of the setup page's type box

enum eSimChannel
{
    SIM_FAM = 0,
    SIM_VIC = 2,
};

struct PlannedWell
{
    int well;
    int type;
    const char16_t* sampleId;
    double quantity; // standards
    double famCopies;
    double vicCopies;
};

// The patients' details registered on the sample page (sex as the form's text id). Names and
// comments come through the input method, as a Chinese user types them; the age by keys.
struct PatientDetails
{
    int well;
    const char16_t* sampleId;
    const char16_t* name;
    int sexText;
    const char16_t* age;
    const char16_t* comments;
};
const PatientDetails kPatients[] = {
    {12, u"P-001", u"李娜", 183, u"42", u"空腹"},
    {13, u"P-002", u"王伟", 182, u"67", u"复查"},
};

// Row A the standards, row B the patients, row C the negative controls.
const PlannedWell kPlate[] = {
    {0, SAMPLE_TYPE_STANDARD, u"", 1e6, 1e6, 1e6},
    {1, SAMPLE_TYPE_STANDARD, u"", 1e5, 1e5, 1e5},
    {2, SAMPLE_TYPE_STANDARD, u"", 1e4, 1e4, 1e4},
    {3, SAMPLE_TYPE_STANDARD, u"", 1e3, 1e3, 1e3},
    {4, SAMPLE_TYPE_STANDARD, u"", 1e2, 1e2, 1e2},
    {12, SAMPLE_TYPE_UNKNOWN, u"P-001", 0, 3e4, 2e3},
    {13, SAMPLE_TYPE_UNKNOWN, u"P-002", 0, 5e2, 7e4},
    {24, SAMPLE_TYPE_NTC, u"", 0, 0, 0},
    {25, SAMPLE_TYPE_NTC, u"", 0, 0, 0},
};

// What the analysis gave one well, to compare after the experiment is opened again.
struct WellResult
{
    double famCt;
    double vicCt;
};

class FullWorkflowDayTest : public UserDayTest
{
protected:
    void SetUp() override
    {
        UserDayTest::SetUp();
        std::vector<SimWell> wells;
        for (const PlannedWell& planned : kPlate) {
            SimWell sim{planned.well, {}};
            sim.copies[SIM_FAM] = planned.famCopies;
            sim.copies[SIM_VIC] = planned.vicCopies;
            wells.push_back(sim);
        }
        WriteInstrumentPlate(wells, {kFamTm, 85.0, kVicTm, 87.0, 84.0});
    }

    // ---- the Projects area ----

    void CreateProject(CAmploraDlg& main)
    {
        ClickOn(main.GetNavigationButton(CAmploraDlg::AREA_PROJECTS));
        ASSERT_EQ(main.GetCurrentArea(), CAmploraDlg::AREA_PROJECTS);
        CPrjManageDlg& projects = main.GetPrjManageDlg();
        ClickOn(Control(projects, CPrjManageDlg::kNewId));
        CPrjManageBaseInfoDlg& editor = projects.GetEditor();
        ASSERT_EQ(editor.GetEditable(), 1);
        CPrjBaseInfoDlg& pane = editor.GetBaseInfo();
        TypeInto(pane.m_edName, kProject);
        TypeInto(pane.m_edVolume, u"25");

        // The targets typed into the channel table's target row under FAM and VIC.
        CMyLstCtrl& channels = editor.GetChannelList();
        int named = 0;
        for (int col = CPrjManageBaseInfoDlg::kFirstChannelColumn; col < channels.GetColumnCount(); ++col) {
            const CString dye = channels.GetCellText(CPrjManageBaseInfoDlg::CHANNEL_ROW_DYE, col);
            const CString target = dye == u"FAM"   ? CString(u"GeneA")
                                   : dye == u"VIC" ? CString(u"GeneB")
                                                   : CString();
            if (!target.IsEmpty()) {
                channels.SetCellText(target, CPrjManageBaseInfoDlg::CHANNEL_ROW_TARGET, col, FALSE);
                channels.NotifyCellChanged(CPrjManageBaseInfoDlg::CHANNEL_ROW_TARGET, col);
                UiTestKit::Pump();
                ++named;
            }
        }
        ASSERT_EQ(named, 2) << "FAM and VIC are channels of the editor";
        // The editor's protocol view makes amplification segments only (its step dialog does
        // not offer the melt's all-points acquisition); the program is set on the setup page.
        editor.SendMessage(WM_COMMAND, CPrjManageBaseInfoDlg::kSegmentAppendId, 0);
        UiTestKit::Pump();
        const size_t tipsBefore = tips.size();
        ClickOn(Control(projects, CPrjManageDlg::kSaveId));
        EXPECT_EQ(tips.size(), tipsBefore) << "the project saves without a complaint";
        CReagentItemManager* library = CReagentItemManager::GetInstance();
        ASSERT_EQ(library->GetCount(), 1);
        EXPECT_EQ(library->GetBeNewPrj(0), 0);
        EXPECT_EQ(library->GetAt(0)->GetName(), kProject);
    }

    // ---- the experiment's setup page ----

    void SetUpExperiment(CAmploraDlg& main, CMiddleDlg& page)
    {
        ClickOn(main.GetNavigationButton(CAmploraDlg::AREA_EXPERIMENTS));
        ASSERT_NO_FATAL_FAILURE(SwitchTemperatureControlOn(page));
        ClickOn(page.GetPageButton(2));
        ASSERT_EQ(page.GetCurrentPage(), 2);
        CProcSetDlg& setup = page.GetSetupPage();

        CMyLstCtrl& chooser = setup.GetChooser();
        int row = -1;
        for (int r = 0; r < chooser.GetRowCount(); ++r) {
            row = chooser.GetCellText(r, 2) == kProject ? r : row;
        }
        ASSERT_GE(row, 0) << "the new project is offered on the setup page";
        ClickAt(chooser, CPoint(chooser.m_rcCells.left + chooser.GetColumnX(2) + 20,
                                chooser.m_rcCells.top + chooser.GetRowY(row) + 10));
        CExperimentData* document = page.GetExperimentData();
        ASSERT_NE(document->m_pReagentItem, nullptr);
        EXPECT_EQ(document->m_pReagentItem->GetName(), kProject);

        // The melt-curve type brings the amplification and melt program.
        ASSERT_NO_FATAL_FAILURE(ChooseProgram(page, kMeltCurveEntry, kCycles));
        ASSERT_EQ(setup.GetProtocol().GetCount(), 4);
        EXPECT_EQ(setup.GetProtocol().GetAt(2)->GetBeMeltSeg(), 1);
        // The melt starts at 72 degrees: the targets melt near 80.
        CMySegDlg& protocol = setup.GetProtocolView();
        AnswerNextPopup([this](CDialog& dialog) {
            auto& editor = dynamic_cast<CMyStepEditDlg&>(dialog);
            TypeInto(editor.temperatureEdit, u"72");
            ClickOn(editor.saveButton);
        });
        DoubleClickAt(protocol, PointOf(protocol, tagSegHitInfo::HIT_COLUMN, 2, 1));
        EXPECT_FLOAT_EQ(setup.GetProtocol().GetAt(2)->GetStepAt(1)->m_fTemperature, 72.0f);

        for (const PlannedWell& planned : kPlate) {
            SCOPED_TRACE(planned.well);
            ASSERT_NO_FATAL_FAILURE(
                TypeWell(setup, planned.well, planned.type, planned.sampleId, planned.quantity));
        }
        ASSERT_NO_FATAL_FAILURE(RegisterPatients(page));
    }

    // ---- the sample page ----

    // Clicked into the empty field, then typed by keys or committed by the input method.
    void TypeIntoEmpty(CMyNewEdit& field, const CString& text, bool inputMethod)
    {
        ASSERT_TRUE(field.GetText().IsEmpty());
        ClickOn(field);
        if (inputMethod) {
            UiTestKit::ToolkitInputMethodCommit(field.GetTopLevelParent(), text);
        } else {
            UiTestKit::TypeText(text);
        }
        UiTestKit::Pump();
        EXPECT_EQ(field.GetText(), text);
    }

    void RegisterPatients(CMiddleDlg& page)
    {
        ClickOn(page.GetPageButton(3));
        ASSERT_EQ(page.GetCurrentPage(), 3);
        CSamSetDlg& samples = page.GetSamplePage();
        ASSERT_TRUE(samples.IsPlateMode());
        CSamInfoDlg& form = samples.GetForm();
        for (const PatientDetails& patient : kPatients) {
            SCOPED_TRACE(patient.well);
            CMySamPalteDlg& plate = samples.GetPlate();
            ClickAt(plate, plate.GetPillRect(patient.well).CenterPoint());
            ASSERT_EQ(samples.GetSelectedWells(), std::vector<int>{patient.well});
            ASSERT_TRUE(form.IsInfoEnabled());
            EXPECT_EQ(form.FieldOfTag(FIELD_SAMPLE_ID)->GetText(), CString(patient.sampleId))
                << "the form shows the ID typed on the setup page";
            ASSERT_NO_FATAL_FAILURE(TypeIntoEmpty(*form.FieldOfTag(FIELD_PATIENT_NAME), patient.name, true));
            ASSERT_NO_FATAL_FAILURE(ChooseInList(form.SexList(), TextOf(patient.sexText)));
            ASSERT_NO_FATAL_FAILURE(TypeIntoEmpty(*form.FieldOfTag(FIELD_AGE), patient.age, false));
            ASSERT_NO_FATAL_FAILURE(TypeIntoEmpty(*form.FieldOfTag(FIELD_COMMENTS), patient.comments, true));
        }
        // The table lists every well that holds a sample, the patients with their names.
        CSamLst& table = samples.GetTable();
        int named = 0;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            const CString name = table.GetCellText(row, CSamSetDlg::COL_PATIENT_NAME);
            named += name == kPatients[0].name || name == kPatients[1].name ? 1 : 0;
        }
        EXPECT_EQ(table.GetRowCount(), static_cast<int>(std::size(kPlate)));
        EXPECT_EQ(named, 2);
    }

    // ---- the run ----

    void RunExperiment(CMiddleDlg& page)
    {
        ClickOn(page.GetStartStopButton());
        ASSERT_TRUE(RunClockUntil([&page] { return page.IsRunning() != 0; }, 400));
        EXPECT_EQ(page.GetCurrentPage(), 4) << "a started run shows the run monitor";
        // Followed in the monitor: the marked cycle moves on with the run.
        int lastMarked = -1;
        int marksSeen = 0;
        ASSERT_TRUE(RunClockUntil(
            [&] {
                const int marked = page.GetRunMonitor().GetMarkedCycle();
                if (marked != lastMarked) {
                    lastMarked = marked;
                    ++marksSeen;
                }
                return page.IsRunning() == 0;
            },
            60000, 1000))
            << "the run never ended";
        page.GetRunCtrl()->WaitRunThread();
        UiTestKit::Pump();
        EXPECT_GE(marksSeen, kCycles) << "the monitor followed every cycle";
        CExperimentData* document = page.GetExperimentData();
        EXPECT_EQ(document->GetAmplifyDataNum(), kCycles);
        EXPECT_GT(document->GetMeltDataNum(), 10);
    }

    // ---- the analysis ----

    CDyeTargetInfo* TargetOf(CExperimentData* document, int well, const CString& dye)
    {
        CTubeInfo* tube = document->GetTubeInfoAt(well);
        for (int t = 0; tube != nullptr && t < tube->GetTargetCount(); ++t) {
            if (tube->GetTargetInfo(t)->GetDyeName() == dye) {
                return tube->GetTargetInfo(t);
            }
        }
        ADD_FAILURE() << "no " << dye.ToUtf8() << " target in well " << well;
        return nullptr;
    }

    std::map<int, WellResult> CheckAnalysis(CMiddleDlg& page)
    {
        std::map<int, WellResult> results;
        if (page.GetCurrentPage() != 5) {
            ClickOn(page.GetPageButton(5));
        }
        EXPECT_EQ(page.GetCurrentPage(), 5);
        CExperimentData* document = page.GetExperimentData();
        for (const PlannedWell& planned : kPlate) {
            SCOPED_TRACE(planned.well);
            CDyeTargetInfo* fam = TargetOf(document, planned.well, u"FAM");
            CDyeTargetInfo* vic = TargetOf(document, planned.well, u"VIC");
            if (fam == nullptr || vic == nullptr) {
                continue;
            }
            if (planned.type == SAMPLE_TYPE_NTC) {
                EXPECT_EQ(fam->m_bNegative, 1) << "a negative control has no Ct";
                EXPECT_EQ(vic->m_bNegative, 1);
                continue;
            }
            EXPECT_EQ(fam->m_bNegative, 0);
            EXPECT_EQ(vic->m_bNegative, 0);
            EXPECT_GT(fam->m_dCt, 5.0);
            EXPECT_LT(fam->m_dCt, kCycles);
            EXPECT_NEAR(fam->m_dTm1, kFamTm, 1.0) << "the FAM melt peak";
            EXPECT_NEAR(vic->m_dTm1, kVicTm, 1.0) << "the VIC melt peak";
            results[planned.well] = {fam->m_dCt, vic->m_dCt};
        }
        // More copies, earlier Ct.
        EXPECT_LT(results[0].famCt, results[1].famCt);
        EXPECT_LT(results[12].famCt, results[13].famCt);
        EXPECT_GT(results[12].vicCt, results[13].vicCt);

        CDataAnaDlg& analysis = page.GetDataAnaPage();
        for (int channel : {SIM_FAM, SIM_VIC}) {
            SCOPED_TRACE(channel);
            const tagCurveSeries& line = analysis.m_chartStdCurve.series.at(static_cast<size_t>(channel));
            EXPECT_EQ(line.FitCount(), 5);
            EXPECT_NEAR(line.dSlope, kExpectedSlope, 0.2) << "the simulated efficiency";
        }
        return results;
    }

    // ---- export and LIS ----

    // Every row of the workbooks' sheets and of the CSV, as text, one per line, after the name of
    // its sheet (the CSV's: "csv").
    std::string ReadBack(const CString& workbook, const CString& dataBook, const CString& csv)
    {
        return RunPython(
            "read_back.py",
            "import csv, sys, openpyxl\n"
            "for path in sys.argv[1:3]:\n"
            "    book = openpyxl.load_workbook(path, read_only=True)\n"
            "    for sheet in book.worksheets:\n"
            "        for row in sheet.iter_rows(values_only=True):\n"
            "            print('\\t'.join([sheet.title] + ['' if v is None else str(v) for v in row]))\n"
            "with open(sys.argv[3], newline='', encoding='utf-8-sig') as f:\n"
            "    for row in csv.reader(f):\n"
            "        print('\\t'.join(['csv'] + row))\n",
            {workbook.ToUtf8(), dataBook.ToUtf8(), csv.ToUtf8()});
    }

    // The read-back lines of one sheet, each ending in a tab.
    static std::string RowsOf(const std::string& cells, const std::string& sheet)
    {
        std::istringstream lines(cells);
        std::string rows;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(sheet + "\t", 0) == 0) {
                rows += line + "\t\n";
            }
        }
        return rows;
    }

    void ExportResults(CMiddleDlg& page)
    {
        const CString report = Folder() + u"DayReport.xlsx";
        UiTestKit::AnswerMenu(CFuncBtDlg::IDM_EXPORT_RESULTS);
        UiTestKit::AnswerFileDialog(report);
        ClickOn(Control(page.GetFuncBar(), CFuncBtDlg::IDC_EXPORT));
        const CString data = Folder() + u"DayReport_Data.xlsx";
        const CString csv = Folder() + u"DayReport.csv";
        for (const CString& path : {report, data, csv}) {
            ASSERT_TRUE(PathFileExists(path)) << path.ToUtf8();
        }
        const std::string cells = ReadBack(report, data, csv);
        // Each patient's report sheet holds the details registered on the sample page.
        for (const PatientDetails& patient : kPatients) {
            const std::string sheet = RowsOf(cells, CString(patient.sampleId).ToUtf8());
            SCOPED_TRACE(sheet);
            ASSERT_FALSE(sheet.empty()) << "a report sheet for " << CString(patient.sampleId).ToUtf8();
            for (const CString& detail : {CString(patient.name), TextOf(patient.sexText),
                                          CString(patient.age), CString(patient.comments)}) {
                EXPECT_NE(sheet.find("\t" + detail.ToUtf8() + "\t"), std::string::npos) << detail.ToUtf8();
            }
        }
        // The patients' Ct, as the result list shows it, is in the files.
        CMyLstCtrl& list = page.GetDataAnaPage().GetResultList().m_list;
        int found = 0;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            if (list.GetCellText(row, CResultList::COL_SAMPLE_ID) == u"P-001" && IsDayTarget(list, row)) {
                const std::string ct = list.GetCellText(row, CResultList::COL_CT).ToUtf8();
                EXPECT_NE(cells.find(ct), std::string::npos) << ct;
                ++found;
            }
        }
        EXPECT_EQ(found, 2) << "a row per target of the patient";
    }

    // The wells' other channels are selected too, without a target: they have rows of their own.
    static bool IsDayTarget(CMyLstCtrl& list, int row)
    {
        const CString dye = list.GetCellText(row, CResultList::COL_DYE);
        return dye == u"FAM" || dye == u"VIC";
    }

    void UploadToLis(CMiddleDlg& page, MllpPeer& peer)
    {
        CMyLstCtrl& list = page.GetDataAnaPage().GetResultList().m_list;
        std::vector<int> rows;
        std::vector<std::string> cts;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            const CString id = list.GetCellText(row, CResultList::COL_SAMPLE_ID);
            if ((id == u"P-001" || id == u"P-002") && IsDayTarget(list, row)) {
                rows.push_back(row);
                cts.push_back(list.GetCellText(row, CResultList::COL_CT).ToUtf8());
            }
        }
        ASSERT_EQ(rows.size(), 4u);
        list.SetSelectedRows(rows);
        const size_t tipsBefore = tips.size();
        ClickOn(Control(page.GetFuncBar(), CFuncBtDlg::IDC_LIS));
        ASSERT_EQ(tips.size(), tipsBefore + 1);
        EXPECT_EQ(tips.back(), TextOf(370)) << "uploaded";
        const std::vector<std::string>& received = peer.Received();
        ASSERT_EQ(received.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NE(received[i].find("|" + cts[i] + "|"), std::string::npos) << received[i];
        }
    }

    // ---- closing ----

    // A second experiment opened by New, then the day's experiment closed by its tab's close box.
    void CloseExperiment(CAmploraDlg& main, CMiddleDlg& page)
    {
        CWorkDlg& work = main.GetWorkDlg();
        const int id = page.GetPageId();
        // A second new experiment within the same second waits for the next one to be named.
        clock.SetAdvanceOnSleep(true);
        ClickOn(Control(page.GetFuncBar(), CFuncBtDlg::IDC_NEW));
        clock.SetAdvanceOnSleep(false);
        ASSERT_EQ(work.GetPageCount(), 2);
        CFileManageDlg& strip = work.GetTabStrip();
        CMyPageSwitchBt* tab = nullptr;
        for (int i = 0; i < strip.GetTabCount(); ++i) {
            tab = strip.GetTabAt(i)->serialNumber == id ? strip.GetTabAt(i) : tab;
        }
        ASSERT_NE(tab, nullptr);
        const size_t tipsBefore = tips.size();
        const RECT& box = tab->closeRect;
        ClickAt(*tab, CPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
        ASSERT_GT(tips.size(), tipsBefore);
        EXPECT_EQ(tips[tipsBefore], TextOf(247));
        EXPECT_EQ(work.FindPage(id), nullptr);
        EXPECT_EQ(work.GetPageCount(), 1);
    }

    void CloseProgram(CAmploraDlg& main)
    {
        ClickOn(Control(main, CAmploraDlg::IDC_CLOSE));
        EXPECT_TRUE(main.HasEnded());
    }
};

TEST_F(FullWorkflowDayTest, AdminsDayFromProjectToReopenedResults)
{
    // It waits for the upload through the whole morning's work.
    MllpPeer peer([](int) { return std::vector<std::string>{Ack("AA")}; }, 20 * 60 * 1000);
    WriteLisAddress(_wtoi(peer.Setting().strServerPort.GetString()));

    CString savedPath;
    CString exitQuestion;
    std::map<int, WellResult> results;
    RunProgram(u"admin", [&](CDialog& dialog) {
        auto& main = dynamic_cast<CAmploraDlg&>(dialog);
        ASSERT_EQ(main.GetWorkDlg().GetPageCount(), 1) << "the main window opens on a new experiment";
        CMiddleDlg& page = *main.GetWorkDlg().GetCurrentPage();
        ASSERT_NO_FATAL_FAILURE(CreateProject(main));
        ASSERT_NO_FATAL_FAILURE(SetUpExperiment(main, page));
        ASSERT_NO_FATAL_FAILURE(RunExperiment(page));
        results = CheckAnalysis(page);
        savedPath = page.GetExperimentData()->GetFilePath();
        ASSERT_NO_FATAL_FAILURE(ExportResults(page));
        ASSERT_NO_FATAL_FAILURE(UploadToLis(page, peer));
        ASSERT_NO_FATAL_FAILURE(CloseExperiment(main, page));
        exitQuestion = TextOf(204);
        CloseProgram(main);
    });
    ASSERT_FALSE(savedPath.IsEmpty());
    ASSERT_TRUE(PathFileExists(savedPath)) << savedPath.ToUtf8();
    EXPECT_EQ(tips.back(), exitQuestion) << "the exit question was the last";

    // The next start: the saved experiment opened by the function bar's Open shows the same results.
    RunProgram(u"admin", [&](CDialog& dialog) {
        auto& main = dynamic_cast<CAmploraDlg&>(dialog);
        CMiddleDlg& first = *main.GetWorkDlg().GetCurrentPage();
        UiTestKit::AnswerFileDialog(savedPath);
        ClickOn(Control(first.GetFuncBar(), CFuncBtDlg::IDC_OPEN));
        ASSERT_EQ(main.GetWorkDlg().GetPageCount(), 2);
        CMiddleDlg& page = *main.GetWorkDlg().GetCurrentPage();
        EXPECT_EQ(page.GetCurrentPage(), 5) << "a file with run data opens on its analysis";
        CExperimentData* document = page.GetExperimentData();
        EXPECT_EQ(document->GetAmplifyDataNum(), kCycles);
        for (const auto& [well, result] : results) {
            SCOPED_TRACE(well);
            CDyeTargetInfo* fam = TargetOf(document, well, u"FAM");
            CDyeTargetInfo* vic = TargetOf(document, well, u"VIC");
            ASSERT_TRUE(fam != nullptr && vic != nullptr);
            EXPECT_NEAR(fam->m_dCt, result.famCt, 1e-6);
            EXPECT_NEAR(vic->m_dCt, result.vicCt, 1e-6);
        }
        for (const PatientDetails& patient : kPatients) {
            EXPECT_EQ(document->GetTubeInfoAt(patient.well)->GetPatientName(), CString(patient.name));
            EXPECT_EQ(document->GetTubeInfoAt(patient.well)->GetAgeString(), CString(patient.age));
        }
        CloseProgram(main);
    });
}

} // namespace
