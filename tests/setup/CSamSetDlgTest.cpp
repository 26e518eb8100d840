// The sample page inside a real experiment window: samples registered through the form in plate
// and in table mode reach the table, the setup page's plate and (when the window stores its
// pages) the document; the setup page's changes come back; collect dates survive a saved file.

#include "setup/CSamSetDlg.h"

#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CImage.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "setup/SampleFieldId.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "tests/setup/SetupTestScreen.h"
#include "tests/support-ui/ScreenCaseScope.h"
#include "tests/support/PixelBox.h"
#include "tests/support/TempFolder.h"
#include "workspace/CMiddleDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The index ShowPage needs to bring up the sample page. The tests click on its controls, so it has
// to be the visible page.
constexpr int kSamplePage = 3;

SYSTEMTIME SamSetDay(int year, int month, int day)
{
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(year);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    return date;
}

// Builds a whole experiment window with a simulated instrument and a new experiment. A well's
// record exists in three places, the sample page's plate, the setup page's plate and the document,
// and the tests compare them through SampleWell, SetupWell and DocumentWell.
class CSamSetDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartEnglishScreen();
        InitSampleTypeNames();
        InitSampleTypeIds();
        InitSampleTypeColors();
        theApp.InitChannelIndexMap();
        theApp.m_user.m_nLevel = 0;
        AddSystemDyes({u"FAM", u"VIC", u"ROX", u"Cy5", u"Cy5.5", u"MOT"});
        SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/"));
        // The unique_ptr hands the instrument over; the plain pointer that comes back is kept so
        // TearDown can name the instrument to remove.
        sim = CInstrumentPCR::GetInstance()->AddInstance(
            std::make_unique<CInstanceSim>(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 4));
        window = std::make_unique<CMiddleDlg>();
        document = new CExperimentData;
        // The experiment is set before the window is created and loaded once the pages have
        // windows. The refresh follows, so the pages show it before a test touches them.
        window->SetExperimentData(document);
        ASSERT_TRUE(window->Create(129, nullptr));
        window->MoveWindow(0, 0, 1920, 921);
        window->LoadExperiment(document);
        window->RefreshAllPages();
        window->ShowWindow(SW_SHOW);
        window->ShowPage(kSamplePage);
        UiTestKit::Pump();
    }

    void TearDown() override
    {
        // The window goes first, while the instrument, the dyes and the program folder that its
        // pages may use are still there.
        window.reset();
        RemoveInstruments({sim});
        SetProgramFolderForTesting(CString());
        theApp.FreeDyeList();
        EndEnglishScreen();
    }

    CSamSetDlg& Page() { return window->GetSamplePage(); }
    CSamInfoDlg& Form() { return Page().GetForm(); }

    // Wells clicked on the sample page's plate, the later ones with Ctrl held.
    void ClickWells(const std::vector<int>& wells)
    {
        CMySamPalteDlg& plate = Page().GetPlate();
        for (size_t i = 0; i < wells.size(); ++i) {
            // The first click is plain and drops the old selection; from the second on, Ctrl adds
            // to it. So ClickWells({40}) after wells 3 and 40 were selected leaves 40 alone.
            if (i == 1) {
                UiTestKit::KeyDown(VK_CONTROL);
            }
            UiTestKit::Click(&plate, plate.GetPillRect(wells[i]).CenterPoint());
        }
        // The same condition under which Ctrl went down in the loop. A key left down would change
        // the meaning of every later click and key press.
        if (wells.size() > 1) {
            UiTestKit::KeyUp(VK_CONTROL);
        }
        UiTestKit::Pump();
    }

    // Table rows clicked, the later ones with Ctrl held.
    void ClickRows(const std::vector<int>& rows)
    {
        CSamLst& table = Page().GetTable();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i == 1) {
                UiTestKit::KeyDown(VK_CONTROL);
            }
            // Column and row positions count from the corner of m_rcCells, so that corner is
            // added. The 20 and 10 pixels put the click inside the cell, off its edges.
            UiTestKit::Click(&table, CPoint(table.m_rcCells.left + table.GetColumnX(3) + 20,
                                            table.m_rcCells.top + table.GetRowY(rows[i]) + 10));
        }
        if (rows.size() > 1) {
            UiTestKit::KeyUp(VK_CONTROL);
        }
        UiTestKit::Pump();
    }

    // TRUE presses the plate's button, FALSE the table's.
    void ClickModeButton(BOOL plate)
    {
        UiTestKit::Click(&Page().GetModeButton(plate), CPoint(20, 10));
        UiTestKit::Pump();
    }

    void Type(int tag, const CString& text)
    {
        CMyNewEdit* field = Form().FieldOfTag(tag);
        UiTestKit::Click(field, CPoint(10, 10));
        // The form shows what the well already holds, so the old text is selected and the typing
        // replaces it instead of adding to it.
        field->SelectAll();
        UiTestKit::TypeText(text);
        UiTestKit::Pump();
    }

    void ChooseType(int type)
    {
        // SetCurSel wants a position in the list, not a type code, so the code is looked up in the
        // index table first.
        Form().TypeList().SetCurSel(theApp.m_sampleTypeComboIndex[type], TRUE, FALSE);
        UiTestKit::Pump();
    }

    static CTubeInfo WellOf(CMySamPalteDlg& plate, int well)
    {
        // The result is a copy taken at this moment; a test must ask again after an edit to see
        // its effect.
        CTubeInfo copy;
        plate.GetTubeCopy(well, copy);
        return copy;
    }
    CTubeInfo SampleWell(int well) { return WellOf(Page().GetPlate(), well); }
    CTubeInfo SetupWell(int well) { return WellOf(window->GetSetupPage().GetPlate(), well); }
    CTubeInfo DocumentWell(int well)
    {
        // The pages work on their own records, so they are stored before the document is read.
        // Every call therefore changes the document, and at() throws for a well it does not have.
        window->StorePagesToData();
        return *document->GetAllTubeInfoPtr().at(static_cast<size_t>(well));
    }

    CInstancePCR* sim = nullptr;
    std::unique_ptr<CMiddleDlg> window;
    CExperimentData* document = nullptr;
};

// What one form edit must have changed, checked on a record.
struct tagFieldEdit
{
    const char* name;
    std::function<void()> edit;
    int column; // the table column that shows it
    CString cell;
    // Must be true for the edited well and false for an untouched one, so an edit has to set
    // something other than a new record's value.
    std::function<bool(const CTubeInfo&)> holds;
};

TEST_F(CSamSetDlgTest, SamplesRegisteredOnThePlateReachTheTableTheSetupPageAndTheDocument)
{
    CRect samples;
    CRect setup;
    Page().GetWindowRect(&samples);
    window->GetSetupPage().GetWindowRect(&setup);
    EXPECT_EQ(samples, setup) << "the page sits where every page of the window sits";
    // Sample and patient details stay editable while the experiment runs.
    window->SetEditMode(2);
    ClickWells({13});
    ASSERT_EQ(Page().GetSelectedWells(), std::vector<int>{13});
    ASSERT_TRUE(Form().IsInfoEnabled());
    EXPECT_EQ(Page().GetTable().GetRowCount(), 0) << "no well holds a sample yet";

    const CString male = CLanguageInfo::GetInstance()->GetText(182);
    // The type comes first because a well without a sample has no table row, and each entry
    // expects exactly one. The lambdas hold references to this test's locals and run before it
    // ends.
    const tagFieldEdit edits[] = {
        {"type", [&] { ChooseType(SAMPLE_TYPE_UNKNOWN); }, CSamSetDlg::COL_TYPE,
         GetSampleTypeName(SAMPLE_TYPE_UNKNOWN), [](const CTubeInfo& t) { return t.GetSampleType() == 1; }},
        {"sample name", [&] { Type(FIELD_SAMPLE_NAME, u"Serum"); }, 3, u"Serum",
         [](const CTubeInfo& t) { return t.GetSampleName() == CString(u"Serum"); }},
        {"sample ID", [&] { Type(FIELD_SAMPLE_ID, u"S-13"); }, 4, u"S-13",
         [](const CTubeInfo& t) { return t.GetSampleID() == CString(u"S-13"); }},
        {"patient", [&] { Type(FIELD_PATIENT_NAME, u"Li Na"); }, 7, u"Li Na",
         [](const CTubeInfo& t) { return t.GetPatientName() == CString(u"Li Na"); }},
        {"sex",
         [&] {
             // Index 0 is sent as sex code 1, which the table shows as language text 182.
             Form().SexList().SetCurSel(0, TRUE, FALSE);
             UiTestKit::Pump();
         },
         8, male, [](const CTubeInfo& t) { return t.GetSexuality() == 1; }},
        {"age", [&] { Type(FIELD_AGE, u"37y"); }, 9, u"37",
         [](const CTubeInfo& t) { return t.GetAge() == 37; }},
        {"department", [&] { Type(FIELD_DEPARTMENT, u"ICU"); }, 12, u"ICU",
         [](const CTubeInfo& t) { return t.GetDepartment() == CString(u"ICU"); }},
        {"clinic", [&] { Type(FIELD_CLINIC_ID, u"O-7"); }, 16, u"O-7",
         [](const CTubeInfo& t) { return t.GetClinicID() == CString(u"O-7"); }},
        {"comments", [&] { Type(FIELD_COMMENTS, u"haemolysed"); }, 17, u"haemolysed",
         [](const CTubeInfo& t) { return t.GetComments() == CString(u"haemolysed"); }},
    };
    for (const tagFieldEdit& e : edits) {
        SCOPED_TRACE(e.name);
        e.edit();
        // Still one row after each edit: a change rewrites the well's row and never adds another.
        // Reading cell 0 below depends on it.
        ASSERT_EQ(Page().GetTable().GetRowCount(), 1);
        EXPECT_EQ(Page().GetTable().GetCellText(0, e.column), e.cell);
        EXPECT_TRUE(e.holds(SampleWell(13)));
        EXPECT_TRUE(e.holds(SetupWell(13)));
        // Read last of the three, because it stores the pages; both plates are thus checked before
        // any store could bring them into line.
        EXPECT_TRUE(e.holds(DocumentWell(13)));
        EXPECT_FALSE(e.holds(SampleWell(12)));
    }
    // Wells count from 0 along the rows, twelve to a row: 13 is 12 + 1, so the second row and its
    // second well.
    EXPECT_EQ(Page().GetTable().GetCellText(0, CSamSetDlg::COL_WELL), CString(u"B2"));
    EXPECT_EQ(Page().GetRowMap(), std::vector<int>{13});
    EXPECT_GE(SetupWell(13).GetTargetCount(), 1) << "the setup page's targets stay";
}

TEST_F(CSamSetDlgTest, TableModeEditsEveryChosenRowAndKeepsThePlateInStep)
{
    // Types given on the setup page show up here as rows, in well order.
    CProcSetDlg& setup = window->GetSetupPage();
    // Given out of order on purpose: the rows must follow the well numbers, not the order of
    // selection.
    setup.GetPlate().SetSelectedWells({40, 3, 14});
    // The selection was set from code, so the page is told of it by hand before ApplyWellField
    // works on the selected wells.
    setup.OnPlateSelChanged();
    setup.ApplyWellField(FIELD_SAMPLE_TYPE, GetSampleTypeName(SAMPLE_TYPE_STANDARD), 0, 0.0);
    ASSERT_EQ(Page().GetRowMap(), (std::vector<int>{3, 14, 40}));
    // Rows count from 0 but the number column from 1, so row 2, which is well 40, reads 3.
    EXPECT_EQ(Page().GetTable().GetCellText(2, CSamSetDlg::COL_NUMBER), CString(u"3"));

    ClickModeButton(FALSE);
    ASSERT_FALSE(Page().IsPlateMode());
    EXPECT_TRUE(Page().GetTable().IsWindowVisible());
    EXPECT_FALSE(Page().GetPlate().IsWindowVisible());
    EXPECT_FALSE(Page().GetModeButton(FALSE).IsWindowEnabled()) << "the current mode's button";

    ClickRows({0, 2});
    // The row map turns the chosen rows into wells: row 0 is well 3 and row 2 is well 40.
    ASSERT_EQ(Page().GetSelectedWells(), (std::vector<int>{3, 40}));
    EXPECT_TRUE(Form().IsInfoEnabled());
    EXPECT_TRUE(Form().TypeList().GetText().IsEmpty()) << "several rows clear the form";
    // The form is blank for several rows, yet an edit may write its own field only. Were the blank
    // type written too, the wells would lose their samples and the rows would go.
    Type(FIELD_PATIENT_NAME, u"Wang");
    for (int well : {3, 40}) {
        EXPECT_EQ(SampleWell(well).GetPatientName(), CString(u"Wang")) << well;
        EXPECT_EQ(SetupWell(well).GetPatientName(), CString(u"Wang")) << well;
    }
    // Well 14 sits in the row between the two chosen ones, so this fails if Ctrl clicks are taken
    // as a range.
    EXPECT_TRUE(SampleWell(14).GetPatientName().IsEmpty());
    EXPECT_EQ(Page().GetTable().GetCellText(2, CSamSetDlg::COL_PATIENT_NAME), CString(u"Wang"));

    // Back on the plate the table's choice is selected, and the form shows what the wells share.
    ClickModeButton(TRUE);
    ASSERT_TRUE(Page().IsPlateMode());
    std::vector<int> selected;
    Page().GetPlate().GetSelectedWells(selected);
    EXPECT_EQ(selected, (std::vector<int>{3, 40}));
    // Makes the form read the selected wells again. Both hold "Wang", so the name is shown rather
    // than left blank as it was for several table rows.
    Page().OnPlateSelChanged();
    EXPECT_EQ(Form().FieldOfTag(FIELD_PATIENT_NAME)->GetText(), CString(u"Wang"));

    // No sample any more: the rows go; a sample again: the row comes back at its place.
    ChooseType(SAMPLE_TYPE_NONE);
    // Wells 3 and 40 were still selected and both lose their type, so well 14 is left as the only
    // row.
    EXPECT_EQ(Page().GetRowMap(), std::vector<int>{14});
    ClickWells({40});
    ChooseType(SAMPLE_TYPE_NTC);
    // Well 3 is not selected any more and stays without a row; 40 returns behind 14, in well
    // order.
    EXPECT_EQ(Page().GetRowMap(), (std::vector<int>{14, 40}));
    EXPECT_EQ(SetupWell(40).GetSampleType(), SAMPLE_TYPE_NTC);
}

TEST_F(CSamSetDlgTest, SetupPageChangesReachTheSelectedWellAndDeleteClearsPatientDetails)
{
    ClickWells({5});
    ChooseType(SAMPLE_TYPE_UNKNOWN);
    Type(FIELD_PATIENT_NAME, u"Zhao");

    // The setup page gives the well another sample ID: the form and the table follow.
    CProcSetDlg& setup = window->GetSetupPage();
    setup.GetPlate().SetSelectedWells({5});
    setup.OnPlateSelChanged();
    // Goes in through the setup page, so the sample page hears of it as a change made elsewhere.
    // Well 5 is still selected here, which is why the form has to follow.
    setup.ApplyWellField(FIELD_SAMPLE_ID, u"ID-5", 0, 0.0);
    EXPECT_EQ(Form().FieldOfTag(FIELD_SAMPLE_ID)->GetText(), CString(u"ID-5"));
    EXPECT_EQ(Page().GetTable().GetCellText(0, CSamSetDlg::COL_SAMPLE_ID), CString(u"ID-5"));
    EXPECT_EQ(SampleWell(5).GetPatientName(), CString(u"Zhao")) << "the setup page's record had it too";

    // Delete on this page's plate clears the sample and patient details, not the type.
    UiTestKit::Click(&Page().GetPlate(), Page().GetPlate().GetPillRect(5).CenterPoint());
    // The click before it gives the plate the keyboard. After Type the focus was in a form field,
    // and Delete would have gone there.
    UiTestKit::PressKey(VK_DELETE);
    UiTestKit::Pump();
    EXPECT_TRUE(SampleWell(5).GetPatientName().IsEmpty());
    EXPECT_TRUE(SetupWell(5).GetPatientName().IsEmpty());
    EXPECT_TRUE(DocumentWell(5).GetPatientName().IsEmpty());
    EXPECT_EQ(SampleWell(5).GetSampleType(), SAMPLE_TYPE_UNKNOWN);
    // The type survives, so the well keeps its row and just the name cell becomes empty.
    ASSERT_EQ(Page().GetTable().GetRowCount(), 1);
    EXPECT_TRUE(Page().GetTable().GetCellText(0, CSamSetDlg::COL_PATIENT_NAME).IsEmpty());
}

TEST_F(CSamSetDlgTest, CollectDatesWithAndWithoutAValueSurviveASavedFile)
{
    // Must be registered before the pick: a day other than today opens a tip, and without an
    // answer the test would wait at it.
    UiTestKit::AnswerDialogWith(IDOK); // the date is not today
    ClickWells({0});
    ChooseType(SAMPLE_TYPE_UNKNOWN);
    Form().DatePicker().PickDate(SamSetDay(2025, 6, 30));
    UiTestKit::Pump();
    // The time of day is not fixed by the test, so the whole text is kept for comparison after
    // reopening and the day part alone is checked here.
    const CString written = SampleWell(0).GetCollectDate();
    ASSERT_EQ(written.Left(11), CString(u"2025-06-30 "));
    ClickWells({1});
    ChooseType(SAMPLE_TYPE_NTC);
    UiTestKit::Click(&Form().DatePicker(), CPoint(5, 5)); // no date
    UiTestKit::Pump();
    ASSERT_TRUE(SampleWell(1).GetCollectDate().IsEmpty());

    // Experiment-level fields go straight into the document.
    Page().OnSampleFieldChanged(FIELD_HR_COLLECT_DATE, u"2025-07-01", 0, 0.0);
    EXPECT_EQ(document->GetHRCollectDate(), CString(u"2025-07-01"));
    // Well 1 is still selected, so this shows that the field's id sent the value to the document
    // and not to the selected well.
    EXPECT_FALSE(SampleWell(1).GetCollectDate() == CString(u"2025-07-01"));

    // SaveFile writes the document, so the pages' records must be stored in it first.
    window->StorePagesToData();
    TempFolder folder;
    const CString path = CString::FromUtf8(folder.File("dates.qstd"));
    ASSERT_EQ(document->SaveFile(path, CExperimentData::FILE_KIND_DATA), CExperimentData::FILE_OK);
    auto* reopened = new CExperimentData;
    // Opened into a second document, so the dates checked below can come from nowhere but the
    // file.
    ASSERT_EQ(reopened->OpenFile(path), CExperimentData::FILE_OK);
    EXPECT_EQ(reopened->GetAllTubeInfoPtr().at(0)->GetCollectDate(), written);
    EXPECT_TRUE(reopened->GetAllTubeInfoPtr().at(1)->GetCollectDate().IsEmpty());

    Page().LoadExperiment(reopened);
    ClickWells({0});
    EXPECT_EQ(Form().DatePicker().FaceText(), CString(u"2025/06/30"));
    // The picker's face shows the day alone; the full text must equal the one written before
    // saving, down to the second.
    EXPECT_EQ(Form().CollectDate().Format(CSamInfoDlg::kDateFormat), written) << "the time of day too";
    ClickWells({1});
    EXPECT_EQ(Form().DatePicker().FaceText(), COleDateTime::GetCurrentTime().Format(u"%Y/%m/%d"))
        << "a well without a date shows today";
    delete reopened;

    // This page was never created and has no experiment, so there is nothing to write the field to
    // and the code says so.
    CSamSetDlg orphan;
    EXPECT_EQ(orphan.SetExperimentField(FIELD_HR_TEST_ITEM, u"x"), CSamSetDlg::EXPERIMENT_FIELD_NO_OWNER);
}

// The pixels of an image that are darker than the grid lines, as text is: their box.
CRect TextInk(const CImage& image, const CRect& area)
{
    return PixelBox(area, [&](int x, int y) {
        const COLORREF pixel = image.GetPixel(x, y);
        // All three channels must be below 180: white fails, and so would (200, 100, 100), whose
        // red is too bright.
        return GetRValue(pixel) < 180 && GetGValue(pixel) < 180 && GetBValue(pixel) < 180;
    });
}

TEST_F(CSamSetDlgTest, TheModeSwitchKeepsItsRoundEnds)
{
    // The capsule is at (32, 28), 244 x 40, teal; the chosen plate segment is white. Inside the
    // capsule but outside the segment's round end lies teal; outside the capsule's round end,
    // beside the segment's square corner, the white panel.
    const CImage image = UiTestKit::Render(&Page());
    const COLORREF teal = RGB(0x06, 0x91, 0x9D);
    // The segment starts at (36, 32) and is 32 high, so its round end has centre (52, 48) and
    // radius 16. This pixel is 11 across and 14 up from there, about 17.8 away: outside the
    // segment, yet within the capsule's radius of 20.
    EXPECT_EQ(image.GetPixel(41, 34), teal) << "the chosen segment's corner is cut round";
    // The capsule's right end has centre (256, 48) and radius 20. This pixel is 16 across and 16
    // up, about 22.6 away, so it belongs to the panel. A square segment corner reaching out here
    // would paint it teal.
    EXPECT_EQ(image.GetPixel(272, 32), RGB(255, 255, 255)) << "the other segment stays inside the capsule";
    EXPECT_EQ(image.GetPixel(150, 48), RGB(255, 255, 255)) << "the chosen segment itself";
    EXPECT_EQ(image.GetPixel(200, 48), teal) << "the other segment";
    CRect plate;
    CRect table;
    Page().GetModeButton(TRUE).GetWindowRect(&plate);
    Page().GetModeButton(FALSE).GetWindowRect(&table);
    // GetWindowRect gives screen coordinates, while the capsule's 32 and 28 count from the page's
    // corner, so both boxes are converted before they are compared.
    Page().ScreenToClient(&plate);
    Page().ScreenToClient(&table);
    EXPECT_EQ(plate.right, table.left);
    EXPECT_EQ(plate.top - 28, 4);
    EXPECT_EQ(plate.left - 32, 4) << "the same margin at the ends as above and below";
}

TEST_F(CSamSetDlgTest, QuantitiesSitInTheMiddleOfTheirCellAtTheTableSize)
{
    // Starts from a copy of the well, so its other details stay as they are. Type, chosen target
    // and quantity are set on the copy, and UpdateWells hands it to the page without going through
    // the form.
    CTubeInfo standard = SampleWell(5);
    standard.SetSampleType(SAMPLE_TYPE_STANDARD);
    standard.GetTargetInfo(0)->SetBeSelected(1);
    standard.GetTargetInfo(0)->SetQuantity(1000.0, 0);
    Page().UpdateWells({5}, {standard});
    ClickModeButton(FALSE);
    CSamLst& table = Page().GetTable();
    ASSERT_EQ(table.GetRowCount(), 1);
    // Settles the text before any pixel is measured; the box of some other text would prove
    // nothing about the quantity.
    ASSERT_EQ(table.GetCellText(0, CSamSetDlg::COL_QUANTITY), CString(u"1000"));

    const CImage image = UiTestKit::Render(&table);
    const auto cellArea = [&](int col) {
        CRect cell(table.m_rcCells.left + table.GetColumnX(col), table.m_rcCells.top + table.GetRowY(0),
                   table.m_rcCells.left + table.GetColumnX(col) + table.GetColumn(col)->nWidth,
                   table.m_rcCells.top + table.GetRowY(0) + table.GetRowInfo(0)->nHeight);
        // Takes 2 pixels off each side, so the cell's borders cannot count as ink.
        cell.DeflateRect(2, 2);
        return cell;
    };
    const CRect quantityCell = cellArea(CSamSetDlg::COL_QUANTITY);
    const CRect quantity = TextInk(image, quantityCell);
    const CRect label = TextInk(image, cellArea(CSamSetDlg::COL_WELL)); // "A6"
    ASSERT_FALSE(quantity.IsRectEmpty());
    ASSERT_FALSE(label.IsRectEmpty());
    // Neither "1000" nor "A6" reaches below the line, so equal heights mean equal text sizes.
    EXPECT_EQ(quantity.Height(), label.Height()) << "digits as tall as the other cells' text";
    EXPECT_LE(std::abs(quantity.CenterPoint().y - quantityCell.CenterPoint().y), 2) << "vertically centred";
    EXPECT_LE(std::abs(quantity.CenterPoint().x - quantityCell.CenterPoint().x), 3) << "horizontally centred";
}

TEST_F(CSamSetDlgTest, EveryColumnTitleReadsWholeAtBothScreenSizesInBothLanguages)
{
    CSamLst& table = Page().GetTable();
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        // Named so that it lives to the end of the pass; an unnamed object would be gone before
        // the titles are measured.
        const ScreenCaseScope onScreen(screen);
        // Comes after the scope has set the screen, so the titles are measured in that case's
        // language and not in the one before.
        Page().RefreshLanguage();
        for (int col = 0; col < CSamSetDlg::kColumnCount; ++col) {
            // EXPECT and not ASSERT, so one run lists every title that does not fit, with its
            // screen.
            EXPECT_TRUE(table.TitleFits(col)) << screen.name << ": " << table.GetColumnTitle(col).ToUtf8();
        }
    }
}

} // namespace
