/*
 * Checks how a plate document is turned into the rows, cell texts, titles and widths of the result
 * list. The first fixture builds a small plate by hand and calls static functions, which need only
 * the document and one selection flag per well. The second fixture puts the same plate on a real
 * grid inside a page window and passes the document, flags, owner and user level through one page
 * state. There the list is titled first, then filled, and only then can its rows be refreshed. The
 * real run also needs its standard curve calculated before the fill, because the list only reads
 * quantities stored in the document.
 */
#include "analysis/CResultList.h"

#include "analysis/CStandardCurve.h"

#include "controls/CMyLstCtrl.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CWnd.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "setup/SampleTypeTables.h"

#include "StandardsRunSupport.h"
#include "tests/support-ui/ScreenCaseScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A Ct equal to this count already reads as N/A in the list, so the plate's own Ct values stay
// below it.
constexpr int kCycles = 40;
// Wells count from 0 along rows of twelve, so B2 is 1 * 12 + 1 = 13.
constexpr int kUnknownWell = 13; // B2
constexpr int kStandardWell = 0; // A1

// A plate with FAM, VIC and MOT: an unknown in B2 and a standard in A1, both reading FAM
// and VIC, every well selected and every channel button on.
class CResultListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(
            m_language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
            CLanguageInfo::kLoaded);
        m_language->SetLanguage(CLanguageInfo::kEnglish);
        // The names are made in the language set at this moment. A test that switches language and
        // then reads a sample type has to call this again.
        InitSampleTypeNames();
        m_doc.InitDyeChannelInfo({u"FAM", u"VIC", u"MOT"}, {RGB(0, 0, 255), RGB(0, 255, 0), RGB(9, 9, 9)});
        // Forty readings in one well are enough to give the document its cycle count. The Ct
        // values are set by hand below, so the readings themselves do not matter.
        m_doc.SetAmplifyRawData(0, 0, std::vector<double>(kCycles, 1.0));
        m_doc.SetDataAnaChannelBtAllSelected();
        m_doc.SetProjectName(u"HBV DNA");
        SetWell(kUnknownWell, SAMPLE_TYPE_UNKNOWN, u"S-0042", u"Patient 7");
        SetWell(kStandardWell, SAMPLE_TYPE_STANDARD, u"STD1", u"");
        CDyeTargetInfo& famUnknown = Target(kUnknownWell, 0);
        famUnknown.SetTargetName(u"HBV");
        famUnknown.SetTargetColor(RGB(200, 10, 20));
        // The values carry more decimals than the list shows, so rounding is visible: 25.456 must
        // read 25.46 and 84.123 must read 84.12.
        famUnknown.m_dCt = 25.456;
        famUnknown.m_dTm1 = 84.123;
        famUnknown.SetCalcValue(CDyeTargetInfo::CALC_QUANTITY, 327.4549);
        Target(kUnknownWell, 1).SetTargetName(u"IC");
        // A Ct of 0 lies below the range the list prints, which gives the plate one N/A cell.
        Target(kUnknownWell, 1).m_dCt = 0.0;
        Target(kStandardWell, 0).SetTargetName(u"HBV");
        Target(kStandardWell, 0).SetQuantity(1000.0, 0);
        Target(kStandardWell, 0).m_dCt = 23.4;
        m_doc.GetTubeInfoAt(kUnknownWell)->SetComments(u"repeat, haemolysed");
        // CollectRows wants exactly one flag per tube. A vector of another length yields no rows
        // at all, so the size is taken from the document.
        m_selection.assign(static_cast<size_t>(m_doc.GetTubeCount()), 1);
    }
    // The language object is a single shared instance, so a test that ends in Chinese would
    // otherwise pass that on to the next one.
    void TearDown() override { m_language->SetLanguage(CLanguageInfo::kEnglish); }

    CDyeTargetInfo& Target(int well, int channel)
    {
        return *m_doc.GetTubeInfoAt(well)->GetTargetInfo(channel);
    }

    // Selects the targets of all three channels, also those that get no target name, so a well
    // starts with a row for each channel and tests take rows away by deselecting.
    void SetWell(int well, int type, const char16_t* id, const char16_t* name)
    {
        CTubeInfo* tube = m_doc.GetTubeInfoAt(well);
        tube->SetSampleType(type);
        tube->SetSampleID(id);
        tube->SetSampleName(name);
        for (int channel = 0; channel < 3; ++channel) {
            tube->GetTargetInfo(channel)->SetBeSelected(1);
        }
    }

    // Gives one row's texts in column order. The index counts from 0 while the number column shows
    // index + 1. With 8 as the last argument the quantity 327.4549 comes out whole, whereas the
    // grid shortens it to 327.
    std::vector<CString> RowTexts(const CResultList::tagRowRef& row, int index)
    {
        std::vector<CString> texts;
        for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
            texts.push_back(CResultList::GetCellText(m_doc, row, index, column, 8));
        }
        return texts;
    }

    CLanguageInfo* m_language = CLanguageInfo::GetInstance();
    CExperimentData m_doc;
    std::vector<int> m_selection;
};

using Rows = std::vector<CResultList::tagRowRef>;

TEST_F(CResultListTest, RowsFollowSelectionButtonsAndTargets)
{
    // Only wells 0 and 13 were given a sample type, so although every well is selected there are 2
    // wells * 3 channels = 6 rows.
    EXPECT_EQ(CResultList::CollectRows(m_doc, m_selection, 2),
              (Rows{{0, 0}, {0, 1}, {0, 2}, {13, 0}, {13, 1}, {13, 2}}))
        << "plate order, channels ascending within a well";
    EXPECT_EQ(CResultList::CollectRows(m_doc, m_selection, 1), (Rows{{0, 0}, {0, 1}, {13, 0}, {13, 1}}))
        << "level 1 never sees the last channel";
    // Level 6 loses the last channel just as level 1 does, so seeing it is not a matter of having
    // level 2 or more.
    EXPECT_EQ(CResultList::CollectRows(m_doc, m_selection, 6), (Rows{{0, 0}, {0, 1}, {13, 0}, {13, 1}}));

    // Three filters act at once: the flag drops both rows of well 0 that its buttons would leave,
    // the button drops channel 1 in every well, and the deselected target drops channel 2 of well
    // 13. Only {13, 0} passes them all.
    m_selection[kStandardWell] = 0;
    m_doc.SetDataAnaChannelBtSelectState(1, 0);
    Target(kUnknownWell, 2).SetBeSelected(0);
    EXPECT_EQ(CResultList::CollectRows(m_doc, m_selection, 2), (Rows{{13, 0}}));

    // The well's flag and the button of channel 0 are still on, so it is the missing sample type
    // that removes the last row.
    m_doc.GetTubeInfoAt(kUnknownWell)->SetSampleType(SAMPLE_TYPE_NONE);
    EXPECT_EQ(CResultList::CollectRows(m_doc, m_selection, 2), Rows{}) << "an empty well has no rows";
    EXPECT_EQ(CResultList::CollectRows(m_doc, std::vector<int>(95, 1), 2), Rows{})
        << "flags of another plate";
}

TEST_F(CResultListTest, CellsOfAKnownPlateInBothLanguages)
{
    // The entries stand in the order of the column constants. Row index 1 gives the number 2. The
    // color cell has no text, because the color is asked for separately through GetRowColor.
    const std::vector<CString> english = {
        u"2", u"B2",       u"Unknown", u"S-0042",    u"FAM",     u"HBV", u"25.46", u"84.12",
        u"",  u"327.4549", u"",        u"Patient 7", u"HBV DNA", u"",    u"",      u"repeat, haemolysed"};
    EXPECT_EQ(RowTexts({kUnknownWell, 0}, 1), english);
    EXPECT_EQ(CResultList::GetRowColor(m_doc, {kUnknownWell, 0}), RGB(200, 10, 20));

    const std::vector<CString> standard = RowTexts({kStandardWell, 0}, 0);
    EXPECT_EQ(standard[CResultList::COL_STD_QUANTITY], CString(u"1000"));
    EXPECT_EQ(standard[CResultList::COL_CALC_QUANTITY], CString()) << "no quantity calculated for a standard";
    // This is the VIC target whose Ct was set to 0.
    EXPECT_EQ(RowTexts({kUnknownWell, 1}, 2)[CResultList::COL_CT], CString(u"N/A"));

    m_language->SetLanguage(CLanguageInfo::kChinese);
    InitSampleTypeNames();
    const std::vector<CString> chinese = RowTexts({kUnknownWell, 0}, 1);
    EXPECT_EQ(chinese[CResultList::COL_SAMPLE_TYPE], CString(u"未知样本"));
    // The sample type is the one cell of this row that comes from the language texts. The rest is
    // plate data or numbers and must not change with the language.
    for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
        if (column != CResultList::COL_SAMPLE_TYPE) {
            EXPECT_EQ(chinese[column], english[column]) << "column " << column;
        }
    }
}

TEST_F(CResultListTest, ColumnTitlesAndWidths)
{
    const std::vector<CString> english = {
        u"No.",          u"Well",  u"Sample type", u"Sample ID", u"Channel",           u"Target",
        u"Ct",           u"Tm1",   u"Tm2",         u"Quantity",  u"Standard quantity", u"Sample name",
        u"Project name", u"Color", u"Conclusion",  u"Comments"};
    const std::vector<CString> chinese = {
        u"序号", u"孔位", u"样本类型",   u"样本编号", u"通道",     u"靶标", u"Ct",   u"Tm1",
        u"Tm2",  u"浓度", u"标准品浓度", u"样本名称", u"项目名称", u"颜色", u"结论", u"备注"};
    for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
        EXPECT_EQ(CResultList::GetColumnTitle(column, &m_doc), english[column]) << column;
    }
    m_language->SetLanguage(CLanguageInfo::kChinese);
    for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
        EXPECT_EQ(CResultList::GetColumnTitle(column, &m_doc), chinese[column]) << column;
    }

    // Without a document the title falls back to Tt, the same title a document marked as a VEXA
    // experiment gets.
    EXPECT_EQ(CResultList::GetCtColumnTitle(nullptr), CString(u"Tt"));
    m_doc.SetBeVEXAExperFile(1);
    EXPECT_EQ(CResultList::GetColumnTitle(CResultList::COL_CT, &m_doc), CString(u"Tt"));
    EXPECT_EQ(RowTexts({kUnknownWell, 0}, 0)[CResultList::COL_CT], CString(u"25.46")) << "values stay";

    // The widths form two sets, one for English and one for any other language. Sample ID, for
    // example, takes 68 in English and 131 otherwise. A changed title text may need a new width in
    // its set.
    const int widthsEnglish[] = {36, 51, 82, 68, 75, 75, 49, 75, 71, 110, 156, 86, 78, 71, 81, 160};
    const int widthsOther[] = {51, 64, 79, 131, 49, 75, 49, 75, 71, 78, 131, 63, 110, 71, 49, 160};
    for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
        EXPECT_EQ(CResultList::GetColumnWidth(column, true), widthsEnglish[column]) << column;
        EXPECT_EQ(CResultList::GetColumnWidth(column, false), widthsOther[column]) << column;
    }
    // COLUMN_COUNT is the first index past the last column, and such an index has width 0 rather
    // than reading beyond the table.
    EXPECT_EQ(CResultList::GetColumnWidth(CResultList::COLUMN_COUNT, true), 0);
}

// The list on its grid, on a page standing in for the analysis page.
class CResultListGridTest : public CResultListTest
{
protected:
    void SetUp() override
    {
        // The base plate comes first, because the titles set at the end of this method depend on
        // the document.
        CResultListTest::SetUp();
        // With all scales at 1 the widths on the grid equal those of the width table, so a test
        // can expect 68 for the sample ID column.
        g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
        UiTestKit::Start();
        UiTestKit::Reset();
        ASSERT_TRUE(
            m_page.CreateEx(0, nullptr, u"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1400, 600), nullptr, 0));
        // The program folder is set only while the list object is constructed, so whatever the
        // constructor needs from there has to be read by then.
        SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR));
        m_result = std::make_unique<CResultList>();
        SetProgramFolderForTesting(u"");
        // The page window must exist before this call, as it is the parent, and the columns and
        // titles are set up only once the list has its own window.
        ASSERT_TRUE(m_result->m_list.Create(CMyLstCtrl::kTemplate, &m_page));
        m_result->m_list.MoveWindow(0, 0, 1400, 600);
        m_result->InitResultList();
        // The state holds plain pointers and owns nothing. Tests copy it and swap a single pointer
        // to build a faulty variant, while the original stays usable.
        m_state.pOwner = &m_page;
        m_state.pDocument = &m_doc;
        m_state.pSelection = &m_selection;
        m_state.nUserLevel = 2;
        m_result->SetResultListTitles(m_state);
    }
    // Takes things down in reverse: the list window while its parent still exists, then the list
    // object, then the page. Messages still waiting are pumped before the problems are counted, so
    // trouble caused by the closing itself also fails the test.
    void TearDown() override
    {
        m_result->m_list.DestroyWindow();
        m_result.reset();
        m_page.DestroyWindow();
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        CResultListTest::TearDown();
    }

    // Reads what stands on the grid, unlike RowTexts, which asks the static function and never
    // sees the control.
    CString Cell(int row, int column) const { return m_result->m_list.GetCellText(row, column); }

    CWnd m_page;
    std::unique_ptr<CResultList> m_result;
    CResultList::tagPageState m_state;
};

TEST_F(CResultListGridTest, FillsOneRowPerResultAndKeepsRowsWithoutAPlate)
{
    CMyLstCtrl& list = m_result->m_list;
    // A wrong column count ends the test here, since the lines below look columns up by index.
    ASSERT_EQ(list.GetColumnCount(), CResultList::COLUMN_COUNT);
    EXPECT_EQ(list.GetColumnTitle(CResultList::COL_CT), CString(u"Ct"));
    EXPECT_EQ(list.GetColumnTitle(CResultList::COL_STD_QUANTITY), CString(u"Standard quantity"));
    EXPECT_EQ(list.GetColumn(CResultList::COL_COLOR)->bColorColumn, 1);
    EXPECT_EQ(list.GetColumn(CResultList::COL_SAMPLE_ID)->nWidth, 68);

    m_result->FillResultList(m_state);
    // Both wells give three rows, so rows 0 to 2 belong to A1 and row 3 is the FAM result of B2.
    ASSERT_EQ(list.GetRowCount(), 6);
    EXPECT_EQ(Cell(3, CResultList::COL_NUMBER), CString(u"4"));
    EXPECT_EQ(Cell(3, CResultList::COL_WELL), CString(u"B2"));
    EXPECT_EQ(Cell(3, CResultList::COL_CT), CString(u"25.46"));
    EXPECT_EQ(Cell(3, CResultList::COL_CALC_QUANTITY), CString(u"327")) << "three significant digits shown";
    EXPECT_EQ(Cell(0, CResultList::COL_STD_QUANTITY), CString(u"1000"));
    // Collecting the rows again with the same inputs gives the order of the grid, so rows.at(3) is
    // the reference behind grid row 3.
    const std::vector<CResultList::tagRowRef> rows =
        CResultList::CollectRows(*m_state.pDocument, *m_state.pSelection, m_state.nUserLevel);
    EXPECT_EQ(CResultList::GetCellText(*m_state.pDocument, rows.at(3), 3, CResultList::COL_CALC_QUANTITY, 8),
              CString(u"327.4549"))
        << "the exports keep every digit";

    // 48 flags do not match the tube count of the plate. The fill then has to leave the six old
    // rows standing instead of clearing the list.
    const std::vector<int> otherPlate(48, 1);
    CResultList::tagPageState stale = m_state;
    stale.pSelection = &otherPlate;
    m_result->FillResultList(stale);
    EXPECT_EQ(list.GetRowCount(), 6) << "a plate of another size leaves the rows";
    stale.pDocument = nullptr;
    m_result->FillResultList(stale);
    EXPECT_EQ(list.GetRowCount(), 6);

    // Switching off MOT takes one row from each of the two wells, so 6 rows become 4.
    m_doc.SetDataAnaChannelBtSelectState(2, 0);
    m_result->FillResultList(m_state);
    EXPECT_EQ(list.GetRowCount(), 4);
}

TEST_F(CResultListGridTest, ThresholdRefreshRewritesOnlyThatChannelsResults)
{
    m_result->FillResultList(m_state);
    // Keeps a copy of every cell, so that after the refresh both the changed cells and all the
    // untouched ones can be compared.
    std::vector<std::vector<CString>> before;
    for (int row = 0; row < m_result->m_list.GetRowCount(); ++row) {
        before.emplace_back();
        for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
            before.back().push_back(Cell(row, column));
        }
    }
    // A new FAM threshold moved both FAM Ct values and the unknown's quantity.
    Target(kStandardWell, 0).m_dCt = 24.0;
    Target(kUnknownWell, 0).m_dCt = 26.0;
    Target(kUnknownWell, 0).SetCalcValue(CDyeTargetInfo::CALC_QUANTITY, 150.4);
    Target(kUnknownWell, 1).m_dCt = 31.0; // VIC too, but VIC is not refreshed
    // The sample ID changes in a row that is refreshed, yet the grid must go on showing the old
    // one: a channel refresh rewrites results only, not the sample's data.
    m_doc.GetTubeInfoAt(kUnknownWell)->SetSampleID(u"changed");
    ASSERT_EQ(m_result->RefreshChannelRows(m_state, 0), CResultList::REFRESH_OK);

    // Rows 0 and 3 are the FAM rows of A1 and B2. Their new Ct values and the one new quantity,
    // 150.4 shown as 150, are the only differences allowed.
    before[0][CResultList::COL_CT] = u"24.00";
    before[3][CResultList::COL_CT] = u"26.00";
    before[3][CResultList::COL_CALC_QUANTITY] = u"150";
    for (int row = 0; row < m_result->m_list.GetRowCount(); ++row) {
        for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
            EXPECT_EQ(Cell(row, column), before[row][column]) << "row " << row << " column " << column;
        }
    }

    m_language->SetLanguage(CLanguageInfo::kChinese);
    InitSampleTypeNames();
    // Rewrites only the sample type column. That is why the sample ID below still reads S-0042
    // although the document says otherwise by now.
    m_result->RefreshSampleTypeColumn(m_state);
    EXPECT_EQ(Cell(3, CResultList::COL_SAMPLE_TYPE), CString(u"未知样本"));
    EXPECT_EQ(Cell(3, CResultList::COL_SAMPLE_ID), CString(u"S-0042"));
}

TEST_F(CResultListGridTest, RefreshRefusesWhatItCannotWalk)
{
    CResultList::tagPageState noOwner = m_state;
    noOwner.pOwner = nullptr;
    CResultList::tagPageState noSelection = m_state;
    noSelection.pSelection = nullptr;
    CResultList::tagPageState noDocument = m_state;
    noDocument.pDocument = nullptr;
    const std::vector<int> otherPlate(48, 1);
    CResultList::tagPageState otherSize = m_state;
    otherSize.pSelection = &otherPlate;

    // This has to run before the first fill, while the list has no rows. Afterwards the same call
    // would succeed.
    EXPECT_EQ(m_result->RefreshChannelRows(m_state, 0), CResultList::REFRESH_NO_ROWS);
    m_result->FillResultList(m_state);
    struct Case
    {
        const CResultList::tagPageState* state;
        int channel;
        int expected;
    };
    // Each state is broken in one place and has its own result code. Channel 5 is past the three
    // channels of the plate but is no error: no row belongs to it, so nothing is rewritten and the
    // result is REFRESH_OK.
    const Case cases[] = {{&m_state, -1, CResultList::REFRESH_BAD_CHANNEL},
                          {&noOwner, 0, CResultList::REFRESH_NO_OWNER},
                          {&noSelection, 0, CResultList::REFRESH_NO_SELECTION},
                          {&noDocument, 0, CResultList::REFRESH_NO_DOCUMENT},
                          {&otherSize, 0, CResultList::REFRESH_BAD_WELL_COUNT},
                          {&m_state, 5, CResultList::REFRESH_OK}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_result->RefreshChannelRows(*c.state, c.channel), c.expected) << c.expected;
    }

    // The state still has its document, but without an owner the title falls back to Tt, as it
    // does for a missing document.
    m_result->SetResultListTitles(noOwner);
    EXPECT_EQ(m_result->m_list.GetColumnTitle(CResultList::COL_CT), CString(u"Tt"));
}

// "Sample t…" and "Sample…" at 1280 x 1024: every title of the list reads whole (broken into
// lines where it must), on each screen.
TEST_F(CResultListGridTest, EveryTitleReadsWholeOnEachScreenInBothLanguages)
{
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        SCOPED_TRACE(screen.name);
        // Declared before the list, so it is destroyed after it, and the screen settings hold for
        // the whole life of the list.
        const ScreenCaseScope onScreen(screen);
        SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR));
        // A fresh list is built for each screen, so no width or title layout is carried over from
        // the previous one.
        CResultList result;
        SetProgramFolderForTesting(u"");
        ASSERT_TRUE(result.m_list.Create(CMyLstCtrl::kTemplate, &m_page));
        result.m_list.MoveWindow(0, 0, ScaleX(872), ScaleY(300));
        result.InitResultList();
        result.SetResultListTitles(m_state);
        for (int column = 0; column < CResultList::COLUMN_COUNT; ++column) {
            EXPECT_TRUE(result.m_list.TitleFits(column)) << result.m_list.GetColumnTitle(column).ToUtf8();
        }
        // Closes the window before the list object and the screen scope go at the end of the loop
        // body.
        result.m_list.DestroyWindow();
    }
}

// A processed plate of a real run: its standard curve gives the unknowns their quantities,
// and the list shows them with the standards' own and the controls' missing Ct.
TEST_F(CResultListGridTest, RealRunListsItsCtAndQuantities)
{
    const std::vector<instrument::Reaction> reactions = ReadStandardsRun();
    CExperimentData run;
    // A failed ASSERT inside a helper only leaves the helper. This wrapper stops the test as well,
    // so it does not go on with a half-loaded run.
    ASSERT_NO_FATAL_FAILURE(LoadStandardsRun(run, reactions));
    run.SetDataAnaChannelBtAllSelected();
    CStandardCurve curve;
    // Must come before the fill: it writes the quantities into the document, where the list finds
    // them.
    ASSERT_EQ(curve.Calculate(&run), CStandardCurve::CALC_OK);
    const std::vector<int> selection(static_cast<size_t>(run.GetTubeCount()), 1);
    // The copy keeps the owner and user level of the fixture and points to the run and its flags
    // instead of the small plate.
    CResultList::tagPageState state = m_state;
    state.pDocument = &run;
    state.pSelection = &selection;
    m_result->FillResultList(state);

    // Every reaction gives one row, so a single index serves for the grid row, the reaction and
    // the well in the loop below.
    ASSERT_EQ(m_result->m_list.GetRowCount(), 24);
    for (int row = 0; row < 24; ++row) {
        const instrument::Reaction& r = reactions[static_cast<size_t>(row)];
        SCOPED_TRACE(r.strPosition);
        const CString ct = Cell(row, CResultList::COL_CT);
        CString documentCt;
        documentCt.Format(u"%.2lf", run.GetTubeInfoAt(row)->GetTargetInfo(0)->m_dCt);
        const CString quantity = Cell(row, CResultList::COL_CALC_QUANTITY);
        if (r.strSampleType == "ntc") {
            EXPECT_EQ(ct, CString(u"N/A"));
            // A control has a quantity entry that says no value, which reads N/A, while a standard
            // has no entry at all and its cell stays empty.
            EXPECT_EQ(quantity, CString(u"N/A"));
        } else if (r.strSampleType == "std") {
            EXPECT_EQ(ct, documentCt);
            EXPECT_EQ(quantity, CString());
            // Compared as numbers, so the way the list writes the quantity does not matter.
            EXPECT_EQ(std::stod(Cell(row, CResultList::COL_STD_QUANTITY).ToUtf8()), r.dQuantity);
        } else {
            EXPECT_EQ(ct, documentCt);
            // The automatic line sits lower than the instrument's, but the standards moved with it.
            const double instruments = std::pow(10.0, (r.dInstrumentCq - 40.77) / -3.477);
            // The ratio allows 10 percent either way. A Cq of 30 gives (30 - 40.77) / -3.477 =
            // 3.0975, so about 1250, and the list may show roughly 1130 to 1380. Rounding to three
            // digits is small against that.
            EXPECT_NEAR(std::stod(quantity.ToUtf8()) / instruments, 1.0, 0.1);
        }
    }
}

TEST(CResultListCtTest, CtTextKeepsTheListWindow)
{
    struct Case
    {
        double dCt;
        const char16_t* expected;
    };
    // The lower bound 1 belongs to the range and the upper bound, the cycle count, does not.
    // 39.994 is still printed and rounds to 39.99. NaN gets N/A like any value outside the range.
    const Case cases[] = {{1.0, u"1.00"},     {0.999, u"N/A"}, {0.0, u"N/A"},         {-1.0, u"N/A"},
                          {39.994, u"39.99"}, {40.0, u"N/A"},  {std::nan(""), u"N/A"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CResultList::FormatCt(c.dCt, kCycles), CString(c.expected)) << c.dCt;
    }
}

} // namespace
