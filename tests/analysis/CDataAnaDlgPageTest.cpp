// The analysis page in its experiment window, on saved experiments built from real instrument
// runs: what opening one shows (Ct, standard curve, list, curves), which curves a selection and
// the channel buttons show, and that each change runs its chain once.

#include "analysis/CDataAnaDlg.h"

#include "ParamDialogTestKit.h"
#include "StandardsRunSupport.h"
#include "analysis/AnalysisParaRows.h"
#include "analysis/CAnaAmlParamDlg.h"
#include "analysis/CAnaMeltParamDlg.h"
#include "analysis/CAxisZoomDlg.h"
#include "analysis/CCrossSetDlg.h"
#include "analysis/CFilterParamSetDlg.h"
#include "analysis/CResultList.h"
#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "external/cyclonix/AnalysisParaRecords.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "shell/CAmploraApp.h"
#include "tests/support/TempFolder.h"
#include "workspace/CFuncBtDlg.h"
#include "workspace/CMiddleDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kFam = RGB(0, 0, 255);
constexpr COLORREF kCy5 = RGB(255, 0, 0);

// "A4" -> 3, "C8" -> 31; a plain number counts from 1.
int WellOf(const std::string& position)
{
    if (!position.empty() && std::isalpha(static_cast<unsigned char>(position[0]))) {
        return (position[0] - 'A') * 12 + std::stoi(position.substr(1)) - 1;
    }
    return std::stoi(position) - 1;
}

int SampleTypeOf(const std::string& type)
{
    if (type == "std") {
        return SAMPLE_TYPE_STANDARD;
    }
    if (type == "ntc") {
        return SAMPLE_TYPE_NTC;
    }
    return SAMPLE_TYPE_UNKNOWN;
}

tagAnaAmplifyPara* AddRow(CExperimentData& doc, int channel, const char16_t* dye, int mode, double deltaRn)
{
    auto* row = new tagAnaAmplifyPara;
    row->nChannelNo = channel + 1;
    row->strDye = dye;
    row->nThresholdMode = mode;
    row->dDeltaRnThreshold = deltaRn;
    doc.GetAnalysisPara()->AddAmplifyPara(row);
    return row;
}

// Closes the next dialog of type Dialog with result, reporting a change.
template <class Dialog> void AnswerChanged(int result)
{
    UiTestKit::AnswerDialog([result](CDialog& dialog) {
        auto& shown = dynamic_cast<Dialog&>(dialog);
        shown.m_bChanged = 1;
        shown.EndDialog(result);
    });
}

// The parameter dialogs' way of typing into a grid and clicking a button.
struct DialogHands : ParamDialogTest
{
    using ParamDialogTest::Click;
    using ParamDialogTest::ClickControl;
    using ParamDialogTest::TypeInto;
};

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CDataAnaDlgPageTest : public testing::Test
{
public:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
        language->SetLanguage(CLanguageInfo::kEnglish);
        SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/"));
        theApp.m_user.m_nLevel = 0;
        theApp.m_user.SetName(u"admin");
    }

    void TearDown() override
    {
        window.reset();
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        SetProgramFolderForTesting(CString());
        theApp.m_user.SetName(u"");
    }

    // The standards run in channel FAM of a two-channel experiment, its line at 0.25 as the
    // instrument drew it; the unknowns carry sample IDs.
    void BuildStandardsRun(CExperimentData& doc)
    {
        reactions = ReadStandardsRun();
        ASSERT_EQ(reactions.size(), 24u);
        doc.InitDyeChannelInfo({u"FAM", u"Cy5"}, {kFam, kCy5});
        for (CTubeInfo* tube : doc.GetAllTubeInfoPtr()) {
            tube->SetSampleType(SAMPLE_TYPE_NONE);
        }
        AddRow(doc, 0, u"FAM", 2, 0.25);
        AddRow(doc, 1, u"Cy5", 0, 0.1);
        for (const instrument::Reaction& r : reactions) {
            const int w = WellOf(r.strPosition);
            doc.SetAmplifyRawData(w, 0, r.values);
            doc.SetAmplifyRawData(w, 1, std::vector<double>(r.values.size(), 1.0));
            CTubeInfo* tube = doc.GetTubeInfoAt(w);
            tube->SetSampleType(SampleTypeOf(r.strSampleType));
            tube->SetSampleID(CString::FromUtf8(r.strPosition));
            tube->GetTargetInfo(0)->SetBeSelected(1);
            tube->GetTargetInfo(0)->SetQuantity(r.dQuantity, 0);
            tube->GetTargetInfo(1)->SetBeSelected(0);
            wells.push_back(w);
        }
    }

    // Saves doc, opens the file in a new document and shows it in an experiment window.
    void OpenSaved(CExperimentData& doc)
    {
        const CString path = CString::FromUtf8((folder.Path() / "run.qstd").string());
        ASSERT_EQ(doc.SaveFile(path, CExperimentData::FILE_KIND_DATA), CExperimentData::FILE_OK);
        auto* opened = new CExperimentData;
        ASSERT_EQ(opened->OpenFile(path), CExperimentData::FILE_OK);
        window = std::make_unique<CMiddleDlg>();
        window->SetExperimentData(opened);
        ASSERT_TRUE(window->Create(129, nullptr));
        window->MoveWindow(0, 0, 1920, 921);
        window->ShowWindow(SW_SHOW);
        window->RefreshAllPages();
        UiTestKit::Pump();
    }

    // A real EvaGreen run in channel FAM: its amplification (when asked) and its melt, the
    // product wells positive, the controls NTC.
    void BuildEvaGreenRun(CExperimentData& doc, bool amplification)
    {
        const std::string dir = std::string(AMPLORA_SOURCE_DIR) + "/tests/external/cyclonix/data";
        doc.InitDyeChannelInfo({u"FAM"}, {kFam});
        for (CTubeInfo* tube : doc.GetAllTubeInfoPtr()) {
            tube->SetSampleType(SAMPLE_TYPE_NONE);
        }
        AddRow(doc, 0, u"FAM", 2, 300.0);
        auto* melt = new tagAnaMeltCurvePara; // 60 to 90 degrees, peaks above 10
        melt->strDye = u"FAM";
        melt->strChannelName = u"FAM";
        doc.GetAnalysisPara()->AddMeltCurvePara(melt);
        for (const instrument::Reaction& r : instrument::ReadMelt(dir + "/evagreen_melt.csv")) {
            if (r.strRun.find("_FAM") == std::string::npos) {
                continue;
            }
            const int w = WellOf(r.strPosition);
            doc.SetMeltRawData(w, 0, r.values, r.temperatures);
            CTubeInfo* tube = doc.GetTubeInfoAt(w);
            tube->SetSampleType(r.strSampleType == "ntc" ? SAMPLE_TYPE_NTC : SAMPLE_TYPE_POSITIVE);
            tube->GetTargetInfo(0)->SetBeSelected(1);
            wells.push_back(w);
        }
        if (!amplification) {
            return;
        }
        for (const instrument::Reaction& r :
             instrument::ReadAmplification(dir + "/evagreen_amplification.csv")) {
            if (r.strRun.find("_FAM") != std::string::npos) {
                doc.SetAmplifyRawData(WellOf(r.strPosition), 0, r.values);
            }
        }
    }

    // The curve charts' first visible point with a place on screen.
    static const tagCurvePoint* FirstShownPoint(const CMyDrawCurveDlg& chart)
    {
        for (const tagCurveSeries& one : chart.series) {
            for (const auto* node = one.points.head; one.bVisible != 0 && node != nullptr;
                 node = node->next) {
                if (node->value.nX > chart.marginLeft && node->value.nY > chart.marginTop) {
                    return &node->value;
                }
            }
        }
        return nullptr;
    }

    CDataAnaDlg& Page() { return window->GetDataAnaPage(); }
    CExperimentData& Doc() { return *window->GetExperimentData(); }
    int VisibleCurves(CDataAnaDlg::eChart chart)
    {
        const std::vector<tagCurveSeries>& series = Page().GetChart(chart).series;
        return static_cast<int>(std::count_if(series.begin(), series.end(),
                                              [](const tagCurveSeries& s) { return s.bVisible != 0; }));
    }
    // The delta Rn series of a well of the standards run in channel FAM.
    static int SeriesIndexOf(const std::string& position)
    {
        return CDataAnaDlg::SeriesIndex(0, WellOf(position), 96);
    }
    void SelectWells(const std::vector<int>& selected)
    {
        Page().GetPlate().SetSelectedWells(selected);
        Page().SendMessage(CMySamPalteDlg::kSelectionChanged, 0, 0);
    }

    // A standard whose curve crosses the line (Ct between 10 and 30) and its row in the result
    // list, which is in plate order; well -1 when none does.
    struct tagCrossing
    {
        int well = -1;
        int listRow = -1;
    };
    tagCrossing CrossingStandard()
    {
        std::vector<int> sorted = wells;
        std::sort(sorted.begin(), sorted.end());
        const auto crossing = std::find_if(sorted.begin(), sorted.end(), [this](int w) {
            const double ct = Doc().GetTubeInfoAt(w)->GetTargetInfo(0)->m_dCt;
            return ct > 10.0 && ct < 30.0;
        });
        if (crossing == sorted.end()) {
            return {};
        }
        return {*crossing, static_cast<int>(crossing - sorted.begin())};
    }

    TempFolder folder;
    std::vector<instrument::Reaction> reactions;
    std::vector<int> wells;
    std::unique_ptr<CMiddleDlg> window;
};

TEST_F(CDataAnaDlgPageTest, OpeningASavedStandardsRunShowsCtListStandardCurveAndCurves)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    EXPECT_EQ(window->GetCurrentPage(), 5) << "a file with run data opens on its analysis";
    EXPECT_EQ(Page().GetViewIndex(), CDataAnaDlg::VIEW_DELTA_RN);
    EXPECT_EQ(Page().GetCtBasis(), CDataAnaDlg::BASIS_DELTA_RN);

    // Ct per well next to the instrument's Cq (the engine's known offset stays below 0.1).
    for (const instrument::Reaction& r : reactions) {
        const CDyeTargetInfo* target = Doc().GetTubeInfoAt(WellOf(r.strPosition))->GetTargetInfo(0);
        if (r.dInstrumentCq < 40.0) {
            EXPECT_NEAR(target->m_dCt, r.dInstrumentCq, 0.1) << r.strPosition;
        } else {
            EXPECT_EQ(target->m_bNegative, 1) << r.strPosition;
        }
    }

    // The standard curve of FAM as the instrument's: slope and efficiency.
    const tagCurveSeries& fam = Page().m_chartStdCurve.series.at(0);
    EXPECT_EQ(fam.FitCount(), 5);
    EXPECT_NEAR(fam.dSlope, -3.477, 0.05);
    EXPECT_NEAR(fam.dEfficiency * 100.0, 93.9, 2.0);
    EXPECT_EQ(fam.bVisible, 1);
    EXPECT_EQ(Page().m_chartStdCurve.series.at(1).bVisible, 0) << "no Cy5 target is selected";

    // One list row per well holding a selected target, in plate order, Ct as the document has it.
    CMyLstCtrl& list = Page().GetResultList().m_list;
    ASSERT_EQ(list.GetRowCount(), 24);
    std::vector<int> sorted = wells;
    std::sort(sorted.begin(), sorted.end());
    const int cycles = Doc().GetAmplifyDataNum();
    for (int row = 0; row < 24; ++row) {
        const CTubeInfo* tube = Doc().GetTubeInfoAt(sorted[static_cast<size_t>(row)]);
        EXPECT_EQ(list.GetCellText(row, CResultList::COL_WELL), tube->GetTubeLabel(12));
        EXPECT_EQ(list.GetCellText(row, CResultList::COL_CT),
                  CResultList::FormatCt(tube->GetTargetInfo(0)->m_dCt, cycles));
    }

    // The curves: one series per channel and well, the 24 FAM curves shown, with FAM's line.
    CMyDrawCurveDlg& deltaRn = Page().GetChart(CDataAnaDlg::CHART_DELTA_RN);
    ASSERT_EQ(deltaRn.GetSeriesCount(), 2 * 96);
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_DELTA_RN), 24);
    EXPECT_EQ(deltaRn.series[CDataAnaDlg::SeriesIndex(0, 3, 96)].points.GetCount(), cycles);
    EXPECT_EQ(deltaRn.series[CDataAnaDlg::SeriesIndex(0, 95, 96)].points.GetCount(), 0) << "H12 is empty";
    ASSERT_EQ(deltaRn.thresholdLines.size(), 2u);
    EXPECT_NEAR(deltaRn.thresholdLines[0].GetCurSelThreInfo()->Value(), 0.25, 1e-9);
    EXPECT_EQ(deltaRn.thresholdLines[0].m_lines[1].m_bVisible, 1);
    EXPECT_EQ(deltaRn.thresholdLines[1].m_lines[1].m_bVisible, 0) << "no Cy5 curve shows";
    EXPECT_EQ(Page().GetThresholdEdit().GetText(), CString(u"0.25"));
    EXPECT_EQ(Page().GetChart(CDataAnaDlg::CHART_DELTA_RN).xMax, static_cast<double>(cycles));
}

// A selection shows the curves of the selected wells only; the channel buttons hide a channel;
// an unknown without a sample ID never shows; the maintenance account sees unselected targets.
TEST_F(CDataAnaDlgPageTest, SelectionButtonsAndAccountDecideWhichCurvesShow)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    const int a4 = WellOf("A4");
    const int c8 = WellOf("C8");
    SelectWells({a4, c8, 95});
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_DELTA_RN), 2);
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_NORMALIZED), 2);
    EXPECT_EQ(Page().GetResultList().m_list.GetRowCount(), 2);
    EXPECT_EQ(
        Page().GetChart(CDataAnaDlg::CHART_DELTA_RN).series[CDataAnaDlg::SeriesIndex(0, c8, 96)].bVisible, 1);

    Doc().GetTubeInfoAt(c8)->SetSampleType(SAMPLE_TYPE_UNKNOWN);
    Doc().GetTubeInfoAt(c8)->SetSampleID(u"");
    Page().UpdateCurveVisibility(FALSE);
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_DELTA_RN), 1) << "an unknown without a sample ID";

    theApp.m_user.SetName(u"KZTV");
    Page().UpdateCurveVisibility(FALSE);
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_DELTA_RN), 2) << "A4's unselected Cy5 target too";
    theApp.m_user.SetName(u"kztv");
    Page().UpdateCurveVisibility(FALSE);
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_DELTA_RN), 1) << "the name is case-sensitive";

    // The FAM button off: no FAM curve, line or standard curve; the threshold list moves on.
    window->SendMessage(CMiddleDlg::WM_CHANNEL_TOGGLED, 0, 0);
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_DELTA_RN), 0);
    EXPECT_EQ(Page().m_chartStdCurve.series[0].bVisible, 0);
    EXPECT_EQ(Page().GetResultList().m_list.GetRowCount(), 0);
    EXPECT_EQ(Page().GetThresholdChannelSelector().GetCurSel(), 1);

    // A plate of another size leaves the visibility as it was.
    window->SendMessage(CMiddleDlg::WM_CHANNEL_TOGGLED, 0, 1);
    Doc().SetPlateInfo(0, 1, 0, 6, 8);
    const int before = VisibleCurves(CDataAnaDlg::CHART_DELTA_RN);
    SelectWells({});
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_DELTA_RN), before);
}

// The "ΔRn threshold" of the amplification dialog is the threshold the analysis uses: typed there,
// it moves the Ct in the document and the result list, is saved with the experiment and is the
// threshold when the file is opened again. Rows not typed into keep their threshold.
TEST_F(CDataAnaDlgPageTest, AThresholdTypedInTheAmplificationDialogMovesTheCtAndIsSaved)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    const tagCrossing crossing = CrossingStandard();
    ASSERT_NE(crossing.well, -1);
    const int well = crossing.well;
    const int listRow = crossing.listRow;
    const CDyeTargetInfo* first = Doc().GetTubeInfoAt(well)->GetTargetInfo(0);
    const double before = first->m_dCt;
    const double cy5Threshold = GetChannelAmplifyRow(&Doc(), 1)->dDeltaRnThreshold;

    UiTestKit::AnswerDialog([](CDialog& dialog) {
        auto& shown = dynamic_cast<CAnaAmlParamDlg&>(dialog);
        UiTestKit::Pump();
        EXPECT_EQ(shown.m_grid.GetCellText(0, CAnaAmlParamDlg::COL_DELTA_RN_THRESHOLD), CString(u"0.25"));
        shown.m_grid.SetCellText(u"0.75", 0, CAnaAmlParamDlg::COL_DELTA_RN_THRESHOLD);
        EXPECT_TRUE(shown.Save());
    });
    ASSERT_EQ(Page().ShowAmplifyParaDlg(), CDataAnaDlg::DIALOG_OK);
    const double after = first->m_dCt;
    EXPECT_GT(after, before + 0.5) << "a higher line is crossed later";
    EXPECT_EQ(Page().GetResultList().m_list.GetCellText(listRow, CResultList::COL_CT),
              CResultList::FormatCt(after, Doc().GetAmplifyDataNum()));
    EXPECT_NEAR(Page().GetChart(CDataAnaDlg::CHART_DELTA_RN).thresholdLines[0].GetCurSelThreInfo()->Value(),
                0.75, 1e-9);
    EXPECT_EQ(GetChannelAmplifyRow(&Doc(), 1)->dDeltaRnThreshold, cy5Threshold);

    // Saved, and opened again in a new window.
    ASSERT_NO_FATAL_FAILURE(OpenSaved(Doc()));
    EXPECT_EQ(GetChannelAmplifyRow(&Doc(), 0)->dDeltaRnThreshold, 0.75);
    EXPECT_DOUBLE_EQ(Doc().GetTubeInfoAt(well)->GetTargetInfo(0)->m_dCt, after);
}

// The threshold field over the hostile inputs: a text that is not a threshold changes nothing while
// typed and, once the user presses Enter or leaves the field, is said in a warning and replaced
// by the threshold in use; a threshold moves the Ct as it is typed.
TEST_F(CDataAnaDlgPageTest, TheThresholdFieldRefusesTextThatIsNotAThreshold)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    const auto crossing = std::find_if(wells.begin(), wells.end(), [this](int w) {
        const double ct = Doc().GetTubeInfoAt(w)->GetTargetInfo(0)->m_dCt;
        return ct > 10.0 && ct < 30.0;
    });
    ASSERT_NE(crossing, wells.end());
    const CDyeTargetInfo* first = Doc().GetTubeInfoAt(*crossing)->GetTargetInfo(0);
    CMyNewEdit& edit = Page().GetThresholdEdit();
    struct Case
    {
        const char16_t* typed;
        const char* warning; // nullptr: taken
        UINT leave;
    };
    const Case cases[] = {
        {u"", "Threshold: enter a number. The previous value is kept.", CMyNewEdit::kEnterPressed},
        {u"abc", "Threshold: \"abc\" is not a number.", CMyNewEdit::kInPlaceEnded},
        {u"nan", "\"nan\" is not a number.", CMyNewEdit::kEnterPressed},
        {u"inf", "\"inf\" is not a number.", CMyNewEdit::kEnterPressed},
        {u"1e999", "\"1e999\" is not a number from 0.01 to 1000000.00.", CMyNewEdit::kEnterPressed},
        {u"-0", "\"-0\" is not a number from 0.01 to 1000000.00.", CMyNewEdit::kEnterPressed},
        {u"0.5,5", "\"0.5,5\" is not a number.", CMyNewEdit::kInPlaceEnded},
        {u"1000000.01", "is not a number from 0.01 to 1000000.00.", CMyNewEdit::kEnterPressed},
        {u"7.5e-1", nullptr, CMyNewEdit::kEnterPressed},
        {u"０.５", nullptr, CMyNewEdit::kInPlaceEnded},
    };
    for (const Case& c : cases) {
        const std::string typed = CString(c.typed).ToUtf8();
        const double threshold = GetChannelAmplifyRow(&Doc(), 0)->dDeltaRnThreshold;
        const double ct = first->m_dCt;
        edit.SetText(c.typed, TRUE, TRUE);
        Page().SendMessage(CMyNewEdit::kTextEdited, CDataAnaDlg::kThresholdEditTag, 0);
        std::vector<CString> tips;
        if (c.warning != nullptr) {
            UiTestKit::AnswerDialog([&tips](CDialog& dialog) {
                tips.push_back(dynamic_cast<CMyGeneTipDlg&>(dialog).text);
                dialog.EndDialog(IDOK);
            });
        }
        Page().SendMessage(c.leave, CDataAnaDlg::kThresholdEditTag, 0);
        if (c.warning == nullptr) {
            EXPECT_NE(GetChannelAmplifyRow(&Doc(), 0)->dDeltaRnThreshold, threshold) << typed;
            EXPECT_NE(first->m_dCt, ct) << typed;
            continue;
        }
        ASSERT_EQ(tips.size(), 1U) << typed;
        EXPECT_NE(tips[0].ToUtf8().find(c.warning), std::string::npos) << tips[0].ToUtf8();
        EXPECT_EQ(GetChannelAmplifyRow(&Doc(), 0)->dDeltaRnThreshold, threshold) << typed;
        EXPECT_EQ(first->m_dCt, ct) << typed;
        EXPECT_EQ(edit.GetText(), TwoDecimals(threshold)) << "the field shows the threshold in use again";
    }
    EXPECT_EQ(GetChannelAmplifyRow(&Doc(), 0)->dDeltaRnThreshold, 0.5);
}

// The field applies each number as it is typed, so a text refused at the end has already moved
// the threshold: Enter or leaving the field puts back the threshold the field showed before the
// typing began (line, row, mode, Ct and list), the value the warning says is kept. A number taken
// with Enter is the value a later refusal goes back to.
TEST_F(CDataAnaDlgPageTest, ARefusedThresholdPutsBackTheOneShownBeforeTyping)
{
    struct Case
    {
        const char* name;
        int mode;                              // of FAM's row when the experiment opens
        std::vector<const char16_t*> accepted; // typed and taken with Enter first
        std::vector<const char16_t*> refused;  // typed key by key, the last text refused
        UINT leave;
    };
    const Case cases[] = {
        {"a comma after two numbers", 2, {}, {u"5", u"50", u"50,", u"50,5"}, CMyNewEdit::kEnterPressed},
        {"a letter, then the focus leaves", 2, {}, {u"0", u"0.", u"0.7", u"0.7x"}, CMyNewEdit::kInPlaceEnded},
        {"emptied after a number", 2, {}, {u"1", u""}, CMyNewEdit::kEnterPressed},
        {"from the automatic threshold", 0, {}, {u"2", u"2a"}, CMyNewEdit::kEnterPressed},
        {"after a number taken",
         2,
         {u"0", u"0.", u"0.7", u"0.75"},
         {u"0.755", u"0.755e"},
         CMyNewEdit::kEnterPressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wells.clear();
        CExperimentData doc;
        ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
        GetChannelAmplifyRow(&doc, 0)->nThresholdMode = c.mode;
        ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
        const tagCrossing crossing = CrossingStandard();
        ASSERT_NE(crossing.well, -1);
        const int listRow = crossing.listRow;
        const CDyeTargetInfo* target = Doc().GetTubeInfoAt(crossing.well)->GetTargetInfo(0);
        CMyNewEdit& edit = Page().GetThresholdEdit();
        const auto line = [this]() {
            return *Page().GetChart(CDataAnaDlg::CHART_DELTA_RN).thresholdLines.at(0).GetCurSelThreInfo();
        };
        CMyLstCtrl& list = Page().GetResultList().m_list;
        const auto type = [&](const std::vector<const char16_t*>& keystrokes) {
            for (const char16_t* text : keystrokes) {
                edit.SetText(text, TRUE, TRUE);
                Page().SendMessage(CMyNewEdit::kTextEdited, CDataAnaDlg::kThresholdEditTag, 0);
            }
        };
        if (!c.accepted.empty()) {
            type(c.accepted);
            Page().SendMessage(CMyNewEdit::kEnterPressed, CDataAnaDlg::kThresholdEditTag, 0);
            ASSERT_EQ(edit.GetText(), CString(c.accepted.back()));
        }
        const tagAnaAmplifyPara row = *GetChannelAmplifyRow(&Doc(), 0);
        const CString shown = edit.GetText();
        const double ct = target->m_dCt;
        const double lineValue = line().Value();
        const int lineAuto = line().m_bAuto;
        const CString listCt = list.GetCellText(listRow, CResultList::COL_CT);

        type(c.refused);
        ASSERT_NE(target->m_dCt, ct) << "the numbers typed on the way moved the Ct";
        std::vector<CString> tips;
        UiTestKit::AnswerDialog([&tips](CDialog& dialog) {
            tips.push_back(dynamic_cast<CMyGeneTipDlg&>(dialog).text);
            dialog.EndDialog(IDOK);
        });
        Page().SendMessage(c.leave, CDataAnaDlg::kThresholdEditTag, 0);
        ASSERT_EQ(tips.size(), 1U);
        EXPECT_NE(tips[0].ToUtf8().find("The previous value is kept."), std::string::npos)
            << tips[0].ToUtf8();
        EXPECT_EQ(edit.GetText(), shown);
        const tagAnaAmplifyPara* after = GetChannelAmplifyRow(&Doc(), 0);
        EXPECT_EQ(after->dDeltaRnThreshold, row.dDeltaRnThreshold);
        EXPECT_EQ(after->nThresholdMode, row.nThresholdMode);
        EXPECT_EQ(target->m_dCt, ct);
        EXPECT_EQ(line().Value(), lineValue);
        EXPECT_EQ(line().m_bAuto, lineAuto);
        EXPECT_EQ(list.GetCellText(listRow, CResultList::COL_CT), listCt);
    }
}

// Every change runs its chain once: the step counts after each change.
TEST_F(CDataAnaDlgPageTest, EachChangeRunsItsChainOnce)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    struct Case
    {
        const char* name;
        std::function<void(CDataAnaDlgPageTest&)> change;
        CDataAnaDlg::tagRunCounts expected;
    };
    const Case cases[] = {
        {"open", [](CDataAnaDlgPageTest& t) { t.Page().LoadExperiment(); }, {1, 1, 0, 1, 1, 0, 1}},
        {"run finished", [](CDataAnaDlgPageTest& t) { t.Page().ReloadAfterRun(); }, {1, 1, 0, 1, 1, 0, 1}},
        {"wells re-applied",
         [](CDataAnaDlgPageTest& t) { t.Page().Reanalyse(&t.Doc()); },
         {1, 1, 0, 1, 1, 0, 1}},
        {"amplification parameters",
         [](CDataAnaDlgPageTest& t) { t.Page().ReprocessAfterAmplifyPara(); },
         {1, 1, 0, 1, 1, 1, 1}},
        {"amplification dialog changed",
         [](CDataAnaDlgPageTest& t) {
             AnswerChanged<CAnaAmlParamDlg>(IDOK);
             EXPECT_EQ(t.Page().ShowAmplifyParaDlg(), CDataAnaDlg::DIALOG_OK);
         },
         {1, 1, 0, 1, 1, 1, 1}},
        {"amplification dialog cancelled",
         [](CDataAnaDlgPageTest& t) {
             AnswerChanged<CAnaAmlParamDlg>(IDCANCEL);
             EXPECT_EQ(t.Page().ShowAmplifyParaDlg(), CDataAnaDlg::DIALOG_CANCELLED);
         },
         {0, 0, 0, 0, 0, 0, 0}},
        {"crosstalk dialog",
         [](CDataAnaDlgPageTest& t) {
             AnswerChanged<CCrossSetDlg>(IDOK);
             EXPECT_EQ(t.window->ShowCrosstalkDlg(), CMiddleDlg::PARAMETERS_DONE);
         },
         {1, 1, 0, 1, 1, 1, 1}},
        {"filter dialog",
         [](CDataAnaDlgPageTest& t) {
             AnswerChanged<CFilterParamSetDlg>(IDOK);
             EXPECT_EQ(t.window->ShowFilterDlg(), CMiddleDlg::PARAMETERS_DONE);
         },
         {1, 1, 0, 1, 1, 1, 1}},
        {"melt parameters",
         [](CDataAnaDlgPageTest& t) { t.Page().ReprocessAfterMeltPara(); },
         {0, 0, 1, 0, 1, 0, 0}},
        {"channel button",
         [](CDataAnaDlgPageTest& t) {
             t.window->SendMessage(CMiddleDlg::WM_CHANNEL_TOGGLED, 1, 0);
             UiTestKit::Pump();
         },
         {0, 0, 0, 0, 1, 0, 0}},
        {"normalized view",
         [](CDataAnaDlgPageTest& t) {
             t.Page().GetViewSelector().SetCurSel(CDataAnaDlg::VIEW_NORMALIZED, TRUE, FALSE);
             UiTestKit::Pump();
         },
         {0, 0, 0, 1, 1, 1, 1}},
        {"normalized view again",
         [](CDataAnaDlgPageTest& t) {
             t.Page().GetViewSelector().SetCurSel(CDataAnaDlg::VIEW_DELTA_RN, TRUE, TRUE);
             t.Page().GetViewSelector().SetCurSel(CDataAnaDlg::VIEW_NORMALIZED, TRUE, FALSE);
             UiTestKit::Pump();
         },
         {0, 0, 0, 0, 0, 0, 0}},
        {"filtered view",
         [](CDataAnaDlgPageTest& t) {
             t.Page().GetViewSelector().SetCurSel(CDataAnaDlg::VIEW_FILTERED, TRUE, FALSE);
             UiTestKit::Pump();
         },
         {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& one : cases) {
        Page().ResetRunCounts();
        one.change(*this);
        const CDataAnaDlg::tagRunCounts& got = Page().GetRunCounts();
        EXPECT_EQ(got.processData, one.expected.processData) << one.name;
        EXPECT_EQ(got.fillCurves, one.expected.fillCurves) << one.name;
        EXPECT_EQ(got.fillMeltCurves, one.expected.fillMeltCurves) << one.name;
        EXPECT_EQ(got.standardCurve, one.expected.standardCurve) << one.name;
        EXPECT_EQ(got.resultList, one.expected.resultList) << one.name;
        EXPECT_EQ(got.thresholdsFromPara, one.expected.thresholdsFromPara) << one.name;
        EXPECT_EQ(got.generateCt, one.expected.generateCt) << one.name;
    }
    EXPECT_EQ(Page().GetCtBasis(), CDataAnaDlg::BASIS_NORMALIZED) << "the filtered view keeps the basis";
    EXPECT_EQ(Page().GetCurrentChart(), &Page().GetChart(CDataAnaDlg::CHART_FILTERED));
    EXPECT_FALSE(Page().GetThresholdEdit().IsWindowVisible());
}

// Switching to the normalized view moves the manual rows to the normalized mode and takes the
// Ct on the normalized curves; the list shows the quantities of the new Ct.
TEST_F(CDataAnaDlgPageTest, NormalizedViewTakesTheCtOnItsCurves)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    tagAnaAmplifyPara* fam = Doc().GetAnalysisPara()->GetAmplifyParaBy(0);
    fam->dNormThreshold = 1.3;
    Page().GetViewSelector().SetCurSel(CDataAnaDlg::VIEW_NORMALIZED, TRUE, FALSE);
    UiTestKit::Pump();
    EXPECT_EQ(fam->nThresholdMode, 1);
    EXPECT_EQ(Doc().GetAnalysisPara()->GetAmplifyParaBy(1)->nThresholdMode, 0) << "automatic stays automatic";
    EXPECT_EQ(Page().GetThresholdEdit().GetText(), CString(u"1.30"));
    // The same file analysed by the document alone on the normalized curves.
    tagAnaAmplifyPara* alone = doc.GetAnalysisPara()->GetAmplifyParaBy(0);
    alone->nThresholdMode = 1;
    alone->dNormThreshold = 1.3;
    ASSERT_NE(doc.ProcessAmplifyFluData(5), 0);
    ASSERT_NE(doc.GenerateCt(1, 1, DATA_NORMALIZED), 0);
    const int a4 = WellOf("A4");
    for (int w : wells) {
        EXPECT_EQ(Doc().GetTubeInfoAt(w)->GetTargetInfo(0)->m_dCt,
                  doc.GetTubeInfoAt(w)->GetTargetInfo(0)->m_dCt)
            << "well " << w;
    }
    CMyLstCtrl& list = Page().GetResultList().m_list;
    for (int row = 0; row < list.GetRowCount(); ++row) {
        if (list.GetCellText(row, CResultList::COL_WELL) == CString(u"A4")) {
            EXPECT_EQ(list.GetCellText(row, CResultList::COL_CALC_QUANTITY),
                      CResultList::GetShownCellText(Doc(), {a4, 0}, row, CResultList::COL_CALC_QUANTITY, 8));
        }
    }
}

// Two channels of a real EvaGreen run with the automatic threshold: Ct next to the instrument's
// Cq on FAM, both channels' curves and lines, and a template file loads no curves.
TEST_F(CDataAnaDlgPageTest, TwoChannelRunWithAutomaticThresholds)
{
    const std::vector<instrument::Reaction> all =
        instrument::ReadAmplification(std::string(AMPLORA_TEST_DATA_DIR) + "/evagreen_amplification.csv");
    ASSERT_EQ(all.size(), 60u);
    CExperimentData doc;
    doc.InitDyeChannelInfo({u"FAM", u"Cy5"}, {kFam, kCy5});
    for (CTubeInfo* tube : doc.GetAllTubeInfoPtr()) {
        tube->SetSampleType(SAMPLE_TYPE_NONE);
    }
    AddRow(doc, 0, u"FAM", 0, 0.1);
    AddRow(doc, 1, u"Cy5", 0, 0.1);
    std::map<int, double> cq;
    for (const instrument::Reaction& r : all) {
        const int channel = r.strRun.find("_FAM") != std::string::npos ? 0 : 1;
        const int w = WellOf(r.strPosition);
        doc.SetAmplifyRawData(w, channel, r.values);
        CTubeInfo* tube = doc.GetTubeInfoAt(w);
        tube->SetSampleType(r.strSampleType == "ntc" ? SAMPLE_TYPE_NTC : SAMPLE_TYPE_POSITIVE);
        tube->GetTargetInfo(channel)->SetBeSelected(1);
        if (channel == 0) {
            cq[w] = r.dInstrumentCq;
        }
    }
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    const int cycles = Doc().GetAmplifyDataNum();
    for (const auto& [w, instrumentCq] : cq) {
        const CDyeTargetInfo* target = Doc().GetTubeInfoAt(w)->GetTargetInfo(0);
        if (instrumentCq <= 0.0 || instrumentCq >= cycles) {
            EXPECT_EQ(target->m_bNegative, 1) << "well " << w + 1;
        } else {
            EXPECT_NEAR(target->m_dCt, instrumentCq, instrumentCq < 10.0 ? 1.5 : 0.6) << "well " << w + 1;
        }
    }
    EXPECT_EQ(VisibleCurves(CDataAnaDlg::CHART_DELTA_RN), 60);
    EXPECT_EQ(Page().GetResultList().m_list.GetRowCount(), 60);
    const std::vector<CChanThreInfo>& lines = Page().GetChart(CDataAnaDlg::CHART_DELTA_RN).thresholdLines;
    ASSERT_EQ(lines.size(), 2u);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(lines[static_cast<size_t>(c)].m_lines[1].m_bAuto, 1);
        EXPECT_NEAR(lines[static_cast<size_t>(c)].m_lines[1].m_dAutoValue,
                    Doc().GetAnalysisPara()->GetAmplifyParaBy(c)->dDeltaRnThreshold, 1e-9);
    }

    // Users of level 1 get no curves of the last channel, yet its line keeps the rule.
    theApp.m_user.m_nLevel = 1;
    Page().LoadExperiment();
    EXPECT_EQ(Page()
                  .GetChart(CDataAnaDlg::CHART_DELTA_RN)
                  .series[CDataAnaDlg::SeriesIndex(1, 0, 96)]
                  .points.GetCount(),
              0);
    EXPECT_EQ(Page().GetChart(CDataAnaDlg::CHART_DELTA_RN).thresholdLines[1].m_lines[1].m_bVisible, 1);
    theApp.m_user.m_nLevel = 0;

    Doc().SetBeTemplateFile(1);
    Page().ResetRunCounts();
    EXPECT_EQ(Page().LoadExperiment(), CDataAnaDlg::PAGE_OK);
    EXPECT_EQ(Page().GetRunCounts().processData, 0);
    int points = 0;
    for (const tagCurveSeries& one : Page().GetChart(CDataAnaDlg::CHART_DELTA_RN).series) {
        points += one.points.GetCount();
    }
    EXPECT_EQ(points, 0) << "a template file loads no curves";
    EXPECT_EQ(Doc().GetDataAnaChannelBtSelectState(), (std::vector<int>{1, 1}));
}

// The commands of the function bar: the turbidity dialog needs a calibration, the chart bitmap
// follows the view, and every operation refuses a page without an experiment.
TEST_F(CDataAnaDlgPageTest, CommandsAndRefusals)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    std::vector<CString> tips;
    UiTestKit::AnswerDialog([&tips](CDialog& dialog) {
        auto& box = dynamic_cast<CMyGeneTipDlg&>(dialog);
        tips.push_back(box.textLabel.GetWindowTextString());
        box.EndDialog(IDOK);
    });
    EXPECT_EQ(Page().ShowTurbidityParaDlg(), CDataAnaDlg::TURBIDITY_NO_CALIBRATION);
    EXPECT_EQ(tips, (std::vector<CString>{u"This experiment has no turbidity calibration."}));

    const CString path = CString::FromUtf8((folder.Path() / "chart.bmp").string());
    UiTestKit::AnswerFileDialog(path);
    EXPECT_EQ(Page().SaveChartBitmap(), CDataAnaDlg::SAVE_CHART_DONE);
    EXPECT_EQ(UiTestKit::FileDialogFilters().back(), CString(u"Picture (*.bmp)|*.bmp||"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "chart.bmp"));
    UiTestKit::CancelFileDialog();
    EXPECT_EQ(Page().SaveChartBitmap(), CDataAnaDlg::SAVE_CHART_CANCELLED);
    // A place that refuses the picture is said, and what stood there stays.
    std::filesystem::create_directory(folder.Path() / "taken.bmp");
    for (const char* refused : {"missing/chart.bmp", "taken.bmp"}) {
        SCOPED_TRACE(refused);
        tips.clear();
        UiTestKit::AnswerDialog([&tips](CDialog& dialog) {
            auto& box = dynamic_cast<CMyGeneTipDlg&>(dialog);
            tips.push_back(box.textLabel.GetWindowTextString());
            box.EndDialog(IDOK);
        });
        UiTestKit::AnswerFileDialog(CString::FromUtf8((folder.Path() / refused).string()));
        EXPECT_EQ(Page().SaveChartBitmap(), CDataAnaDlg::SAVE_CHART_NOT_WRITTEN);
        EXPECT_EQ(tips, (std::vector<CString>{CLanguageInfo::GetInstance()->GetText(1370)}));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "taken.bmp"));

    // A renamed channel: the document, the threshold list and the standard-curve legend.
    EXPECT_EQ(window->SetChannelDyeName(0, u"HEX"), 0);
    EXPECT_EQ(Doc().GetOneChannelDyeName(0), CString(u"HEX"));
    EXPECT_EQ(Page().GetThresholdChannelSelector().GetText(), CString(u"HEX"));
    EXPECT_EQ(Page().m_chartStdCurve.series[0].strName, CString(u"HEX"));
    EXPECT_EQ(window->SetChannelDyeName(0, u"HEX"), 1) << "unchanged";
    EXPECT_EQ(window->SetChannelDyeName(2, u"ROX"), -3) << "beyond the channels";
    EXPECT_EQ(Page().SetChannelDyeName(u"", 1), CDataAnaDlg::DYE_NAME_EMPTY);
    EXPECT_EQ(Page().SetChannelDyeName(u"ROX", 2), CDataAnaDlg::DYE_NAME_BEYOND_ENTRIES);

    CDataAnaDlg alone;
    EXPECT_EQ(alone.LoadExperiment(), CDataAnaDlg::PAGE_NO_OWNER);
    EXPECT_EQ(alone.ProcessData(5), CDataAnaDlg::PAGE_NO_OWNER);
    EXPECT_EQ(alone.ShowAmplifyParaDlg(), CDataAnaDlg::PAGE_NO_OWNER);
    EXPECT_EQ(alone.ShowTurbidityParaDlg(), CDataAnaDlg::PAGE_NO_OWNER);
    EXPECT_EQ(alone.FillCurves(nullptr, FALSE), CDataAnaDlg::FILL_NO_DOCUMENT);
    EXPECT_EQ(alone.SelectThresholdChannel(-1, 1), CDataAnaDlg::SELECT_BAD_CHANNEL);
    EXPECT_EQ(alone.SelectThresholdChannel(0, 1), CDataAnaDlg::SELECT_NO_OWNER);
}

// The selector offers the three amplification views and the two melt views in both languages;
// each shows its chart with its curves, the threshold controls only on the two views the Ct is
// taken on, and the melt charts tip a point with its temperature and save as shown.
TEST_F(CDataAnaDlgPageTest, TheFiveViewsShowTheirChartsAndThresholdControls)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildEvaGreenRun(doc, true));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    using D = CDataAnaDlg;
    struct tagCase
    {
        D::eView view;
        D::eChart chart;
        const char16_t* english;
        const char16_t* chinese;
        bool thresholds;
        D::eCtBasis basis;
    };
    const tagCase cases[] = {
        {D::VIEW_MELT_PEAK, D::CHART_MELT_PEAK, u"Melt peak", u"熔解峰", false, D::BASIS_DELTA_RN},
        {D::VIEW_NORMALIZED, D::CHART_NORMALIZED, u"Normalized Rn", u"归一化 Rn", true, D::BASIS_NORMALIZED},
        {D::VIEW_MELT_CURVE, D::CHART_MELT_CURVE, u"Melt curve", u"熔解曲线", false, D::BASIS_NORMALIZED},
        {D::VIEW_FILTERED, D::CHART_FILTERED, u"Filtered fluorescence", u"滤波荧光", false,
         D::BASIS_NORMALIZED},
        {D::VIEW_DELTA_RN, D::CHART_DELTA_RN, u"ΔRn", u"ΔRn", true, D::BASIS_DELTA_RN},
    };
    CMyNewCb& selector = Page().GetViewSelector();
    ASSERT_EQ(selector.list.GetCount(), static_cast<int>(std::size(cases)));
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    for (const int which : {CLanguageInfo::kChinese, CLanguageInfo::kEnglish}) {
        language->SetLanguage(which);
        Page().RefreshLanguage();
        for (const tagCase& one : cases) {
            CString text;
            selector.list.GetText(one.view, text);
            EXPECT_EQ(text, CString(which == CLanguageInfo::kEnglish ? one.english : one.chinese));
        }
    }
    for (const tagCase& one : cases) {
        SCOPED_TRACE(CString(one.english).ToUtf8());
        selector.SetCurSel(one.view, TRUE, FALSE);
        UiTestKit::Pump();
        EXPECT_EQ(Page().GetViewIndex(), one.view);
        EXPECT_EQ(Page().GetCurrentChart(), &Page().GetChart(one.chart));
        for (int chart = 0; chart < D::kCurveChartCount; ++chart) {
            EXPECT_EQ(Page().GetChart(static_cast<D::eChart>(chart)).IsWindowVisible() != FALSE,
                      chart == one.chart)
                << "chart " << chart;
        }
        EXPECT_GT(VisibleCurves(one.chart), 0);
        EXPECT_NE(FirstShownPoint(Page().GetChart(one.chart)), nullptr) << "curves with points";
        EXPECT_EQ(Page().GetThresholdEdit().IsWindowVisible() != FALSE, one.thresholds);
        EXPECT_EQ(Page().GetThresholdChannelSelector().IsWindowVisible() != FALSE, one.thresholds);
        EXPECT_EQ(Page().GetCtBasis(), one.basis);
    }

    // A melt point's tip: its temperature and value, the temperature finer than the axis labels.
    selector.SetCurSel(D::VIEW_MELT_PEAK, TRUE, FALSE);
    UiTestKit::Pump();
    CMyDrawCurveDlg& peaks = Page().GetChart(D::CHART_MELT_PEAK);
    const tagCurvePoint* point = FirstShownPoint(peaks);
    ASSERT_NE(point, nullptr);
    UiTestKit::MouseMove(&peaks, CPoint(point->nX, point->nY));
    ASSERT_TRUE(peaks.tip.IsWindowVisible());
    EXPECT_GE(peaks.tip.xValue, 35.0) << "the run melted from 35 degrees";
    EXPECT_LE(peaks.tip.xValue, 96.0);
    CString expected;
    expected.Format(u"(%.2lf,%.2lf)", peaks.tip.xValue, peaks.tip.yValue);
    EXPECT_EQ(peaks.tip.CoordinateText(), expected);

    // Saving the chart saves the melt chart shown.
    const std::filesystem::path saved = folder.Path() / "shown.bmp";
    UiTestKit::AnswerFileDialog(CString::FromUtf8(saved.string()));
    ASSERT_EQ(Page().SaveChartBitmap(), D::SAVE_CHART_DONE);
    ASSERT_EQ(peaks.SaveAsBitmap(CString::FromUtf8((folder.Path() / "peaks.bmp").string())), 0);
    ASSERT_EQ(Page()
                  .GetChart(D::CHART_MELT_CURVE)
                  .SaveAsBitmap(CString::FromUtf8((folder.Path() / "curve.bmp").string())),
              0);
    EXPECT_EQ(FileBytes(saved), FileBytes(folder.Path() / "peaks.bmp"));
    EXPECT_NE(FileBytes(saved), FileBytes(folder.Path() / "curve.bmp"));
}

// An experiment with melt data only opens on the melt peaks, without threshold controls.
TEST_F(CDataAnaDlgPageTest, AMeltOnlyExperimentOpensOnTheMeltPeaks)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildEvaGreenRun(doc, false));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    EXPECT_EQ(Page().GetViewIndex(), CDataAnaDlg::VIEW_MELT_PEAK);
    EXPECT_EQ(Page().GetCurrentChart(), &Page().GetChart(CDataAnaDlg::CHART_MELT_PEAK));
    EXPECT_TRUE(Page().GetChart(CDataAnaDlg::CHART_MELT_PEAK).IsWindowVisible());
    EXPECT_FALSE(Page().GetChart(CDataAnaDlg::CHART_DELTA_RN).IsWindowVisible());
    EXPECT_GT(VisibleCurves(CDataAnaDlg::CHART_MELT_PEAK), 0);
    EXPECT_FALSE(Page().GetThresholdEdit().IsWindowVisible());
}

// The graph settings' Log box, on the views that have a log variant: the chart goes over to the
// log of its curves and back, the threshold line follows in log units, and the Ct stays.
TEST_F(CDataAnaDlgPageTest, TheLogBoxSwitchesTheScaleAndKeepsTheCt)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildStandardsRun(doc));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    using D = CDataAnaDlg;
    std::map<int, double> ct;
    for (int w : wells) {
        ct[w] = Doc().GetTubeInfoAt(w)->GetTargetInfo(0)->m_dCt;
    }
    auto expectCtKept = [&](double tolerance) {
        for (int w : wells) {
            EXPECT_NEAR(Doc().GetTubeInfoAt(w)->GetTargetInfo(0)->m_dCt, ct[w], tolerance) << "well " << w;
        }
    };
    // Opens the graph settings of the view shown, ticks or unticks the Log box when it shows, saves.
    auto switchLog = [this]() {
        bool boxShown = false;
        UiTestKit::AnswerDialog([&boxShown](CDialog& dialog) {
            auto& axis = dynamic_cast<CAxisZoomDlg&>(dialog);
            UiTestKit::Pump();
            boxShown = axis.logCheck.IsWindowVisible() != FALSE;
            if (boxShown) {
                DialogHands::ClickControl(axis.logCheck);
            }
            DialogHands::Click(axis, CAxisZoomDlg::kSaveId);
        });
        Page().SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_GRAPH_SETTINGS, BN_CLICKED), 0);
        UiTestKit::Pump();
        return boxShown;
    };
    const int a4 = SeriesIndexOf("A4");
    auto pointOf = [this, a4](D::eChart chart) {
        return Page().GetChart(chart).series[static_cast<size_t>(a4)].points.tail->value.dY;
    };
    auto lineOf = [this]() {
        return Page().GetChart(D::CHART_DELTA_RN).thresholdLines[0].GetCurSelThreInfo()->m_dManualValue;
    };

    const double linear = pointOf(D::CHART_DELTA_RN);
    const double linearTop = Page().GetChart(D::CHART_DELTA_RN).yMax;
    ASSERT_GT(linear, 1.0);
    ASSERT_TRUE(switchLog());
    EXPECT_EQ(Doc().GetDeltaRnSelectLogState(), 1);
    EXPECT_NEAR(pointOf(D::CHART_DELTA_RN), std::log10(linear), 1e-9);
    EXPECT_LT(Page().GetChart(D::CHART_DELTA_RN).yMax, linearTop) << "the axis follows the log values";
    EXPECT_NEAR(lineOf(), std::log10(0.25), 1e-9);
    EXPECT_EQ(Page().GetThresholdEdit().GetText(), CString(u"-0.60"));
    expectCtKept(0.0);
    // The Ct taken anew on the log curves at the log threshold is the same Ct.
    Page().GetViewSelector().SetCurSel(D::VIEW_NORMALIZED, TRUE, FALSE);
    UiTestKit::Pump();
    Page().GetViewSelector().SetCurSel(D::VIEW_DELTA_RN, TRUE, FALSE);
    UiTestKit::Pump();
    expectCtKept(0.05);
    ASSERT_TRUE(switchLog());
    EXPECT_EQ(Doc().GetDeltaRnSelectLogState(), 0);
    EXPECT_NEAR(pointOf(D::CHART_DELTA_RN), linear, 1e-9);
    EXPECT_NEAR(lineOf(), 0.25, 1e-9);
    EXPECT_EQ(Page().GetThresholdEdit().GetText(), CString(u"0.25"));

    Page().GetViewSelector().SetCurSel(D::VIEW_FILTERED, TRUE, FALSE);
    UiTestKit::Pump();
    const double filtered = pointOf(D::CHART_FILTERED);
    ASSERT_TRUE(switchLog());
    EXPECT_EQ(Doc().GetFilterSelectLogState(), 1);
    EXPECT_NEAR(pointOf(D::CHART_FILTERED), std::log10(filtered), 1e-9);

    Page().GetViewSelector().SetCurSel(D::VIEW_MELT_CURVE, TRUE, FALSE);
    UiTestKit::Pump();
    EXPECT_FALSE(switchLog()) << "the melt views have no log variant";
}

// The melt parameters, from the function bar's parameter menu: a narrower melt window moves the
// Tm of a product well in the document and the result list, and the melt views are drawn anew.
TEST_F(CDataAnaDlgPageTest, AMeltParameterChangeMovesTheTm)
{
    CExperimentData doc;
    ASSERT_NO_FATAL_FAILURE(BuildEvaGreenRun(doc, true));
    ASSERT_NO_FATAL_FAILURE(OpenSaved(doc));
    int well = -1;
    for (int w : wells) {
        if (Doc().GetTubeInfoAt(w)->GetTargetInfo(0)->m_dTm1 > 70.0) {
            well = w;
            break;
        }
    }
    ASSERT_GE(well, 0) << "a product well";
    const double tm = Doc().GetTubeInfoAt(well)->GetTargetInfo(0)->m_dTm1;
    const CString label = Doc().GetTubeInfoAt(well)->GetTubeLabel(Doc().GetColCount());
    auto listedTm = [&]() {
        CMyLstCtrl& list = Page().GetResultList().m_list;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            if (list.GetCellText(row, CResultList::COL_WELL) == label) {
                return list.GetCellText(row, CResultList::COL_TM1);
            }
        }
        return CString(u"no row");
    };
    const CString before = listedTm();
    EXPECT_EQ(before, Doc().GetTubeInfoAt(well)->GetTargetInfo(0)->GetTm1String());

    CString start;
    start.Format(u"%.2lf", tm + 1.0);
    UiTestKit::AnswerMenu(CFuncBtDlg::IDM_MELT_PARAMETERS);
    UiTestKit::AnswerDialog([&start](CDialog& dialog) {
        auto& melt = dynamic_cast<CAnaMeltParamDlg&>(dialog);
        UiTestKit::Pump();
        EXPECT_TRUE(DialogHands::TypeInto(melt.m_meltGrid, 0, CAnaMeltParamDlg::COL_MIN_TEMP, start));
        DialogHands::Click(melt, CAnaMeltParamDlg::kSaveId);
    });
    Page().ResetRunCounts();
    window->GetFuncBar().SendMessage(WM_COMMAND, MAKEWPARAM(CFuncBtDlg::IDC_PARAMETERS, BN_CLICKED), 0);
    UiTestKit::Pump();
    const double moved = Doc().GetTubeInfoAt(well)->GetTargetInfo(0)->m_dTm1;
    EXPECT_TRUE(moved == 0.0 || moved >= tm + 1.0)
        << "the peak at " << tm << " is outside the window; " << moved;
    EXPECT_NE(listedTm(), before);
    EXPECT_EQ(listedTm(), Doc().GetTubeInfoAt(well)->GetTargetInfo(0)->GetTm1String());
    EXPECT_EQ(Page().GetRunCounts().fillMeltCurves, 1);
}

} // namespace
