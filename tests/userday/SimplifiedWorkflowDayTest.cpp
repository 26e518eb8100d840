// A day of the simplified workflow as "user", through the program's own windows: a report
// template added in the settings popup and chosen on the assay page, an assay chosen from the
// catalogue with its sample set loaded from a workbook made by a spreadsheet program, a target's
// cut-off lowered in the cut-off editor, a 40-cycle run on the simulated instrument, and the
// report written at the run's end read back: every sample judged as the assay's cut-offs and the
// simulated plate say.

#include "UserDayTestKit.h"

#include "controls/CMyLstCtrl.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyPageSwitchBt.h"
#include "external/cyclonix/AnalysisParaRecords.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "simple/CAssaySelDlg.h"
#include "simple/CVexaAddTemplateDlg.h"
#include "simple/CVexaCutOffDlg.h"
#include "simple/CVexaIvdDlg.h"
#include "simple/CVexaSimpleDlg.h"
#include "simple/CVexaSimpleSetDlg.h"
#include "simple/CVexaWorkDlg.h"
#include "tests/support/FileBytes.h"
#include "workspace/CExpRunCtrl.h"
#include "workspace/CMiddleDlg.h"

#include <filesystem>
#include <map>
#include <sstream>

namespace {

constexpr int kSimplifiedWorkflowDayCycles = 40;
const CString kAssay = u"Respiratory panel";
const CString kShortAssay = u"Quick check";
constexpr int kShortCycles = 5;
const CString kReportTemplate = u"Respiratory report";
const CString kReportTitle = u"City Hospital";
const CString kReportSubtitle = u"Respiratory pathogen report";

// The simulated instrument's dye channels, and the assay's targets on them.
enum eChannel
{
    CH_FAM = 0,
    CH_VIC = 2,
    CH_ROX = 4,
};
const CString kGeneA = u"GeneA";
const CString kGeneB = u"GeneB";
const CString kInternalControl = u"IC";

// The assay ships with a cut-off of 38 for every target; the user lowers GeneA's to 30. The
// simulated reaction grows by 1.95 a cycle and its wells of 1e5 copies cross the threshold near
// cycle 19, so a well of 5 copies crosses log(2e4) / log(1.95) = 14.8 cycles later: past 30, yet
// well before 38.
constexpr double kShippedCutOff = 38.0;
constexpr double kLoweredCutOff = 30.0;

// One well of the assay's plate: its type, the sample-set row loaded onto it, what the
// instrument holds, and what the report is to say of the sample.
struct SimplifiedWorkflowDayPlannedWell
{
    int well;
    int type;
    const char16_t* sampleId;
    const char16_t* patient;
    double geneA;
    double geneB;
    double ic;
    const char16_t* judgement; // report sheet; controls get none
};

const SimplifiedWorkflowDayPlannedWell kSimplifiedWorkflowDayPlate[] = {
    {0, SAMPLE_TYPE_POSITIVE, u"PC", u"", 1e5, 1e5, 1e4, nullptr},
    {1, SAMPLE_TYPE_NEGATIVE, u"NC", u"", 0, 0, 0, nullptr},
    {12, SAMPLE_TYPE_UNKNOWN, u"S-001", u"Li Na", 1e5, 0, 1e4, u"GeneA"},
    {13, SAMPLE_TYPE_UNKNOWN, u"S-002", u"王伟", 1e4, 1e5, 1e4, u"GeneA,GeneB"},
    {14, SAMPLE_TYPE_UNKNOWN, u"S-003", u"Zhang Min", 0, 0, 1e4, u"Negative"},
    // Amplifies late: negative only by the lowered cut-off.
    {15, SAMPLE_TYPE_UNKNOWN, u"S-004", u"Chen Jie", 5, 0, 1e4, u"Negative"},
    // Not even the internal control amplified.
    {16, SAMPLE_TYPE_UNKNOWN, u"S-005", u"Zhao Lei", 0, 0, 0, u"Invalid"},
};
constexpr int kLateWell = 15;

// A row of the workbook for a well the assay leaves empty: the plate decides, not the sheet.
constexpr const char* kStrayRow = "'C1', 'S-999', 'Nobody'";

CString WellLabel(int well)
{
    CString label;
    label.Format(u"%c%d", u'A' + well / 12, well % 12 + 1);
    return label;
}

class SimplifiedWorkflowDayTest : public UserDayTest
{
protected:
    void SetUp() override
    {
        UserDayTest::SetUp();
        std::vector<SimWell> wells;
        for (const SimplifiedWorkflowDayPlannedWell& p : kSimplifiedWorkflowDayPlate) {
            wells.push_back({p.well, {p.geneA, 0, p.ic, 0, p.geneB}});
        }
        WriteInstrumentPlate(wells, {82.0, 85.0, 79.0, 87.0, 84.0});
        WriteAssay();
        WriteShortAssay();
        m_workbook = WriteSampleSet();
    }

    // ---- the fixtures: an assay in the Template folder, a sample set from a spreadsheet ----

    void WriteAssay()
    {
        CExperimentData assay;
        assay.InitDyeChannelInfo(std::vector<CString>{u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"},
                                 std::vector<COLORREF>{});
        for (const SimplifiedWorkflowDayPlannedWell& planned : kSimplifiedWorkflowDayPlate) {
            CTubeInfo* well = assay.GetTubeInfoAt(planned.well);
            well->SetSampleType(planned.type);
            for (int channel = 0; channel < well->GetTargetCount(); ++channel) {
                well->GetTargetInfo(channel)->SetBeSelected(0);
            }
            const std::pair<int, CString> targets[] = {
                {CH_FAM, kGeneA}, {CH_VIC, kInternalControl}, {CH_ROX, kGeneB}};
            for (const auto& [channel, name] : targets) {
                CDyeTargetInfo* target = well->GetTargetInfo(channel);
                target->SetTargetName(name);
                target->SetBeSelected(1);
            }
        }
        // A hold, then 40 cycles read once each at the annealing step.
        CLinkList<CSegItemInfo> protocol;
        CSegItemInfo hold;
        CStepItemInfo denature;
        denature.m_fTemperature = 95.0f;
        denature.m_nHoldSec = 30;
        hold.m_lnkStep.AddTail(denature);
        CSegItemInfo cycling;
        cycling.m_nCycleNum = kSimplifiedWorkflowDayCycles;
        denature.m_nHoldSec = 5;
        cycling.m_lnkStep.AddTail(denature);
        CStepItemInfo anneal;
        anneal.m_fTemperature = 60.0f;
        anneal.m_nHoldSec = 20;
        anneal.SetCollect();
        cycling.m_lnkStep.AddTail(anneal);
        protocol.AddTail(hold);
        protocol.AddTail(cycling);
        assay.SetSegment(protocol);
        ASSERT_GT(assay.CreateAmplifyParaFromTubeTargets(), 0);
        CDataAnalysisPara* parameters = assay.GetAnalysisPara();
        for (int i = 0; i < parameters->GetAmplifyParaCount(); ++i) {
            parameters->GetAmplifyParaBy(i)->dCutOff = kShippedCutOff;
        }
        std::filesystem::create_directories(File("Template"));
        ASSERT_EQ(assay.SaveFile(AssayPath(), CExperimentData::FILE_KIND_TEMPLATE), CExperimentData::FILE_OK);
    }

    CString AssayPath() const { return Folder() + u"Template/" + kAssay + u".qsts"; }

    // A second assay that sorts before the first: one hold and kShortCycles cycles.
    void WriteShortAssay()
    {
        CExperimentData assay;
        CLinkList<CSegItemInfo> protocol;
        CSegItemInfo cycling;
        cycling.m_nCycleNum = kShortCycles;
        CStepItemInfo step;
        step.m_fTemperature = 95.0f;
        step.m_nHoldSec = 5;
        cycling.m_lnkStep.AddTail(step);
        step.m_fTemperature = 58.0f;
        step.SetCollect();
        cycling.m_lnkStep.AddTail(step);
        protocol.AddTail(cycling);
        assay.SetSegment(protocol);
        std::filesystem::create_directories(File("Template"));
        ASSERT_EQ(assay.SaveFile(Folder() + u"Template/" + kShortAssay + u".qsts",
                                 CExperimentData::FILE_KIND_TEMPLATE),
                  CExperimentData::FILE_OK);
    }

    // Made by openpyxl, as a spreadsheet program writes it: rows in the user's own order, a
    // column the program does not know, and a row for a well that holds no sample.
    CString WriteSampleSet()
    {
        std::ostringstream rows;
        for (auto it = std::rbegin(kSimplifiedWorkflowDayPlate); it != std::rend(kSimplifiedWorkflowDayPlate);
             ++it) {
            rows << "    ('" << WellLabel(it->well).ToUtf8() << "', '" << CString(it->sampleId).ToUtf8()
                 << "', '" << CString(it->patient).ToUtf8() << "'),\n";
        }
        rows << "    (" << kStrayRow << "),\n";
        const std::string path = File("samples.xlsx");
        RunPython("sample_set.py",
                  "import sys, openpyxl\n"
                  "book = openpyxl.Workbook()\n"
                  "sheet = book.active\n"
                  "sheet.title = 'Samples'\n"
                  "sheet.append(['Well', 'Sample ID', 'Patient name', 'Ward'])\n"
                  "for well, sample, patient in [\n" +
                      rows.str() +
                      "]:\n"
                      "    sheet.append([well, sample, patient, '3 East'])\n"
                      "book.save(sys.argv[1])\n",
                  {path});
        return CString::FromUtf8(path);
    }

    // ---- the day's steps ----

    // Added in the settings popup (its add form typed), then chosen on the assay page.
    void AddReportTemplate(CVexaSimpleDlg& page)
    {
        AnswerNextPopup([this](CDialog& dialog) {
            auto& settings = dynamic_cast<CVexaSimpleSetDlg&>(dialog);
            const int before = settings.m_grid.GetRowCount();
            AnswerNextPopup([this](CDialog& dialog) {
                auto& form = dynamic_cast<CVexaAddTemplateDlg&>(dialog);
                TypeInto(form.m_lineEditors[0], kReportTemplate);
                TypeInto(form.m_lineEditors[1], kReportTitle);
                TypeInto(form.m_subtitleEditor, kReportSubtitle);
                ClickOn(form.m_btnOk);
            });
            ClickOn(Control(settings, CVexaSimpleSetDlg::kAddId));
            EXPECT_EQ(settings.m_grid.GetRowCount(), before + 1);
            ClickOn(Control(settings, CVexaSimpleSetDlg::kOkId));
        });
        ClickOn(page.GetSettingsButton());
        ASSERT_NO_FATAL_FAILURE(ChooseInList(page.GetAssayPage().GetReportTemplateCombo(), kReportTemplate));
    }

    // The assay's row clicked; the question whether to load the sample set answered yes, and the
    // workbook chosen in the file dialog.
    void ChooseAssay(CVexaSimpleDlg& page)
    {
        const size_t tipsBefore = tips.size();
        UiTestKit::AnswerFileDialog(m_workbook);
        ASSERT_NO_FATAL_FAILURE(ClickAssayRow(page, kAssay));
        ASSERT_EQ(tips.size(), tipsBefore + 2);
        EXPECT_EQ(tips[tipsBefore], TextOf(298)) << "asked whether to load the samples";
        EXPECT_EQ(tips[tipsBefore + 1], TextOf(344)) << "the samples loaded";
        EXPECT_EQ(page.GetCurrentSubPage(), CVexaSimpleDlg::kSampleSubPage) << "the samples on show";
        CExperimentData* document = page.GetExperimentData();
        EXPECT_EQ(document->GetTempateName(), kAssay);
        for (const SimplifiedWorkflowDayPlannedWell& planned : kSimplifiedWorkflowDayPlate) {
            SCOPED_TRACE(planned.well);
            CTubeInfo* well = document->GetTubeInfoAt(planned.well);
            EXPECT_EQ(well->GetSampleType(), planned.type);
            EXPECT_EQ(well->GetSampleID(), CString(planned.sampleId));
            EXPECT_EQ(well->GetPatientName(), CString(planned.patient));
        }
        EXPECT_TRUE(document->GetTubeInfoAt(24)->GetSampleID().IsEmpty()) << "C1 holds no sample";
    }

    // The assay page's row that reads title, clicked.
    void ClickAssayRow(CVexaSimpleDlg& page, const CString& title)
    {
        CMyLstCtrl& list = page.GetAssayPage().GetList();
        int row = -1;
        for (int r = 0; r < list.GetRowCount(); ++r) {
            row = list.GetCellText(r, 2) == title ? r : row;
        }
        ASSERT_GE(row, 0) << "the assay is listed";
        ClickAt(list, CPoint(list.m_rcCells.left + list.GetColumnX(2) + 20,
                             list.m_rcCells.top + list.GetRowY(row) + 10));
    }

    // GeneA's cut-off typed into the editor's grid; what OK stored goes into the assay's file too.
    void LowerCutOff(CVexaSimpleDlg& page)
    {
        AnswerNextPopup([this](CDialog& dialog) {
            auto& editor = dynamic_cast<CVexaCutOffDlg&>(dialog);
            CMyLstCtrl& grid = editor.m_grid;
            int row = -1;
            for (int r = 0; r < grid.GetRowCount(); ++r) {
                row = grid.GetCellText(r, CVexaCutOffDlg::COL_TARGET) == kGeneA ? r : row;
            }
            ASSERT_GE(row, 0);
            EXPECT_EQ(grid.GetCellText(row, CVexaCutOffDlg::COL_CUT_OFF), CString(u"38.00"));
            TypeIntoCell(grid, row, CVexaCutOffDlg::COL_CUT_OFF, u"30");
            ClickOn(editor.m_btnOk);
        });
        ClickOn(page.GetSubPageButton(CVexaSimpleDlg::kAssaySubPage));
        ClickOn(page.GetAssayPage().GetButton(CAssaySelDlg::IDC_CUT_OFFS));
        CExperimentData shipped;
        ASSERT_EQ(shipped.OpenFile(AssayPath()), CExperimentData::FILE_OK);
        const tagAnaAmplifyPara* geneA = shipped.GetAnalysisPara()->GetAmplifyParaByTarget(kGeneA, u"FAM");
        ASSERT_NE(geneA, nullptr);
        EXPECT_DOUBLE_EQ(geneA->dCutOff, kLoweredCutOff) << "the assay keeps the new cut-off";
    }

    void RunOnSimulatedInstrument(CVexaSimpleDlg& page)
    {
        CMyNewCb& instruments = page.GetInstrumentCombo();
        CString entry;
        ASSERT_EQ(instruments.list.GetText(0, entry), CKitSelWnd::kDone)
            << "the simulated instrument is offered";
        ASSERT_NO_FATAL_FAILURE(ChooseInList(instruments, entry));
        UiTestKit::AnswerFileDialog(Folder() + u"Day.qstd");
        ClickOn(page.GetRunStopButton());
        ASSERT_TRUE(RunClockUntil([&page] { return page.IsRunning() != 0; }, 400)) << "the run started";
        ASSERT_TRUE(RunClockUntil([&page] { return page.IsRunning() == 0; }, 60000, 1000))
            << "the run never ended";
        page.GetRunCtrl()->WaitRunThread();
        UiTestKit::Pump();
        EXPECT_EQ(tips.back(), TextOf(155)) << "the run finished";
        CExperimentData* document = page.GetExperimentData();
        EXPECT_EQ(document->GetAmplifyDataNum(), kSimplifiedWorkflowDayCycles);
        // The late sample amplified, but past the lowered cut-off.
        const double lateCt = document->GetTubeInfoAt(kLateWell)->GetTargetInfo(CH_FAM)->m_dCt;
        EXPECT_GT(lateCt, kLoweredCutOff);
        EXPECT_LT(lateCt, kShippedCutOff);
    }

    // Each patient's sheet of the report: the template's header, the patient from the workbook,
    // and the judgement.
    void CheckReport()
    {
        const CString report = Folder() + u"Day.xlsx";
        ASSERT_TRUE(PathFileExists(report)) << "the report written at the run's end";
        const std::string cells = RunPython(
            "read_report.py",
            "import sys, openpyxl\n"
            "book = openpyxl.load_workbook(sys.argv[1])\n"
            "for sheet in book.worksheets:\n"
            "    cell = lambda name: '' if sheet[name].value is None else str(sheet[name].value)\n"
            "    print('\\t'.join([sheet.title, cell('B1'), cell('B2'), cell('D10'), cell('D18')]))\n",
            {report.ToUtf8()});
        std::map<std::string, std::string> sheets;
        std::istringstream lines(cells);
        for (std::string line; std::getline(lines, line);) {
            sheets[line.substr(0, line.find('\t'))] = line;
        }
        for (const SimplifiedWorkflowDayPlannedWell& planned : kSimplifiedWorkflowDayPlate) {
            const std::string id = CString(planned.sampleId).ToUtf8();
            if (planned.judgement == nullptr) {
                EXPECT_EQ(sheets.count(id), 0u) << "no report sheet for the control " << id;
                continue;
            }
            const std::string expected = id + "\t" + kReportTitle.ToUtf8() + "\t" + kReportSubtitle.ToUtf8() +
                                         "\t" + CString(planned.patient).ToUtf8() + "\t" +
                                         CString(planned.judgement).ToUtf8();
            EXPECT_EQ(sheets[id], expected);
        }
    }

    // The data workbook's instrument sheet gives the run's real start and length.
    void CheckRunTimes(CVexaSimpleDlg& page)
    {
        const CExperimentData* document = page.GetExperimentData();
        ASSERT_GT(document->GetStartTime(), 0) << "the run's start is kept";
        const std::int64_t seconds = document->GetEndTime() - document->GetStartTime();
        EXPECT_GT(seconds, 0);
        EXPECT_LT(seconds, 24 * 3600)
            << "a run of " << kSimplifiedWorkflowDayCycles << " cycles takes hours at most";
        const std::string cells = RunPython("read_times.py",
                                            "import sys, openpyxl\n"
                                            "sheet = openpyxl.load_workbook(sys.argv[1])['Instrument']\n"
                                            "print(sheet['E4'].value, sheet['F4'].value, sep='\\t')\n"
                                            "print(sheet['E6'].value, sheet['F6'].value, sep='\\t')\n",
                                            {File("Day_Data.xlsx")});
        const std::string expected = TextOf(286).ToUtf8() + "\t" + document->GetStartTimeString().ToUtf8() +
                                     "\n" + TextOf(288).ToUtf8() + "\t" +
                                     document->GetTotalTimeString().ToUtf8() + "\n";
        EXPECT_EQ(cells, expected);
    }

    // The finished run's page refuses another assay: the user is told, and neither the
    // experiment nor its file changes.
    void TryAssayAfterRun(CVexaSimpleDlg& page)
    {
        const Bytes before = ReadBytes(File("Day.qstd"));
        ASSERT_FALSE(before.empty());
        ClickOn(page.GetSubPageButton(CVexaSimpleDlg::kAssaySubPage));
        const size_t tipsBefore = tips.size();
        ASSERT_NO_FATAL_FAILURE(ClickAssayRow(page, kShortAssay));
        ASSERT_EQ(tips.size(), tipsBefore + 1);
        EXPECT_EQ(tips.back(), TextOf(1431));
        const CExperimentData* document = page.GetExperimentData();
        EXPECT_EQ(document->GetTempateName(), kAssay);
        EXPECT_EQ(document->GetTubeInfoAt(12)->GetSampleID(), u"S-001");
        ASSERT_EQ(document->GetSegmentCount(), 2);
        EXPECT_EQ(document->GetSegment().GetAt(1)->m_nCycleNum, kSimplifiedWorkflowDayCycles);
        EXPECT_EQ(ReadBytes(File("Day.qstd")), before) << "the finished run's file";
    }

    // Two new experiments: the second moves the quick assay to the front of the shared list; the
    // first, shown again by its tab, lists the new order and applies the assay its row names.
    void ChooseOnAnotherPage(CVexaIvdDlg& main)
    {
        CVexaWorkDlg& work = main.GetWorkDlg();
        CVexaIvdFileManagerDlg& strip = work.GetVexaTabStrip();
        // A new experiment within the same second as another waits for the next one to be named.
        clock.SetAdvanceOnSleep(true);
        ClickAt(strip, strip.GetPlusBox().CenterPoint());
        auto* left = dynamic_cast<CVexaSimpleDlg*>(work.GetCurrentPage());
        ClickAt(strip, strip.GetPlusBox().CenterPoint());
        auto* right = dynamic_cast<CVexaSimpleDlg*>(work.GetCurrentPage());
        clock.SetAdvanceOnSleep(false);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, right);
        AnswerNextBoxes({IDNO}); // no sample set yet
        ASSERT_NO_FATAL_FAILURE(ClickAssayRow(*right, kShortAssay));
        EXPECT_EQ(right->GetExperimentData()->GetTempateName(), kShortAssay);
        CMyPageSwitchBt* leftTab = nullptr;
        for (int i = 0; i < strip.GetTabCount(); ++i) {
            leftTab = strip.GetTabAt(i)->serialNumber == left->GetPageId() ? strip.GetTabAt(i) : leftTab;
        }
        ASSERT_NE(leftTab, nullptr);
        ClickOn(*leftTab);
        ASSERT_EQ(work.GetCurrentPage(), left);
        EXPECT_EQ(left->GetAssayPage().GetList().GetCellText(0, 2), kShortAssay) << "the list's new order";
        AnswerNextBoxes({IDNO});
        ASSERT_NO_FATAL_FAILURE(ClickAssayRow(*left, kAssay));
        const CExperimentData* document = left->GetExperimentData();
        EXPECT_EQ(document->GetTempateName(), kAssay);
        ASSERT_EQ(document->GetSegmentCount(), 2) << "the chosen assay's protocol";
        EXPECT_EQ(document->GetSegment().GetAt(1)->m_nCycleNum, kSimplifiedWorkflowDayCycles);
    }

    void TypeIntoCell(CMyLstCtrl& grid, int row, int col, const CString& text)
    {
        const CPoint cell(
            grid.m_rcCells.left - grid.m_nHOffset + grid.GetColumnX(col) + grid.GetColumn(col)->nWidth / 2,
            grid.m_rcCells.top - grid.m_nVOffset + grid.GetRowY(row) + grid.GetRowInfo(row)->nHeight / 2);
        DoubleClickAt(grid, cell);
        ASSERT_TRUE(grid.m_edit.IsWindowVisible()) << "the cell opened its editor";
        UiTestKit::PressKey(VK_END);
        for (int i = grid.m_edit.GetText().GetLength(); i > 0; --i) {
            UiTestKit::PressKey(VK_BACK);
        }
        UiTestKit::TypeText(text);
        UiTestKit::PressKey(VK_RETURN);
        UiTestKit::Pump();
    }

    CString m_workbook;
};

TEST_F(SimplifiedWorkflowDayTest, UsersDayFromSampleSetToJudgedReport)
{
    RunProgram(u"user", [&](CDialog& dialog) {
        auto& main = dynamic_cast<CVexaIvdDlg&>(dialog);
        ASSERT_EQ(main.GetWorkDlg().GetPageCount(), 1) << "the main window opens on a new experiment";
        auto* page = dynamic_cast<CVexaSimpleDlg*>(main.GetWorkDlg().GetCurrentPage());
        ASSERT_NE(page, nullptr) << "the tab holds the one-page workspace";
        ASSERT_NO_FATAL_FAILURE(AddReportTemplate(*page));
        ASSERT_NO_FATAL_FAILURE(ChooseAssay(*page));
        ASSERT_NO_FATAL_FAILURE(LowerCutOff(*page));
        ASSERT_NO_FATAL_FAILURE(RunOnSimulatedInstrument(*page));
        ASSERT_NO_FATAL_FAILURE(CheckReport());
        ASSERT_NO_FATAL_FAILURE(CheckRunTimes(*page));
        ASSERT_NO_FATAL_FAILURE(TryAssayAfterRun(*page));
        ASSERT_NO_FATAL_FAILURE(ChooseOnAnotherPage(main));
        const size_t tipsBefore = tips.size();
        ClickOn(Control(main, CVexaIvdDlg::IDC_CLOSE));
        ASSERT_EQ(tips.size(), tipsBefore + 1);
        EXPECT_EQ(tips.back(), TextOf(204)) << "asked before closing";
        EXPECT_TRUE(main.HasEnded());
    });
}

} // namespace
