/*
 * Exports small plates to a report workbook, a data workbook and a CSV file, and checks the
 * results by reading them back as a set of text facts. The fixture holds the plate, a temporary
 * folder and the recorded warnings; a test fills the plate, exports, then looks up the facts it
 * expects. Answers to dialogs and message boxes must be queued before the call that opens them.
 * Exported workbooks are left read-only, which some tests rely on and the teardown undoes. The
 * last tests check path building, CSV fields and sheet names without the fixture.
 */
#include "analysis/CReportExport.h"

#include "analysis/CsvExport.h"
#include "analysis/SheetNames.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/language/CLanguageInfo.h"
#include "external/libxl/libxl.h"
#include "platform/CAtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "setup/SampleTypeTables.h"
#include "tests/analysis/ExportReadBack.h"
#include "tests/analysis/ExportTestPlate.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// An empty target slot without a name, given as the second target of a well that uses only one.
constexpr tagPlateTarget kOff{nullptr, 0.0, 1};

// The export code works with process-wide state, namely the language, the sample type tables and
// the queued UI answers, so each test sets these up again before it touches its own plate.
class CReportExportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        // The language is loaded and set to English before the sample type tables are filled, and
        // the expected cells hold English texts. If loading fails, the assertion ends SetUp and
        // the test body is not run.
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        ASSERT_EQ(
            language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
            CLanguageInfo::kLoaded);
        language->SetLanguage(CLanguageInfo::kEnglish);
        InitSampleTypeNames();
        InitSampleTypeAbbrs();
        plate.settings.nUserLevel = 1;
        plate.settings.strUserName = u"admin";
        // The position in this list decides the cell in the report: entry 0 becomes the title in
        // B1, entry 1 goes to B2, entry 2 to D3 and entry 6, the notes, to the merged block at
        // B24.
        plate.settings.arrTemplateText = {u"Test report",      u"Lab A", u"Lab", u"PCR", u"Swab", u"Negative",
                                          u"Notes, \"quoted\""};
    }

    void TearDown() override
    {
        UiTestKit::Reset();
        // The read-only mark is taken off while the folder still exists, since the members are
        // destroyed after TearDown. Tests that write no workbook pass through here too, so the
        // result of the call is ignored.
        for (const std::string& path : {Path("Run1.xlsx"), Path("Run1_Data.xlsx")}) {
            SetFileAttributes(CString::FromUtf8(path), FILE_ATTRIBUTE_NORMAL);
        }
    }

    std::string Path(const std::string& name) const { return folder.File(name); }
    CString ProgramPath(const std::string& name) const { return CString::FromUtf8(Path(name)); }

    // Answers the program's warnings with OK and keeps their texts.
    void RecordWarnings(int count)
    {
        // One handler answers one dialog, so count has to match the number of warnings expected. A
        // dialog of another kind is closed as well but leaves no text, and then the size of the
        // list gives it away.
        for (int i = 0; i < count; ++i) {
            UiTestKit::AnswerDialog([this](CDialog& dialog) {
                if (auto* tip = dynamic_cast<CMyGeneTipDlg*>(&dialog)) {
                    warnings.push_back(tip->text);
                }
                dialog.EndDialog(IDOK);
            });
        }
    }

    int Export()
    {
        // Every call builds a new exporter, so a second export in the same test carries over
        // nothing but the plate, the settings and the files on disk.
        CReportExport exporter(&plate.document, plate.settings, {});
        return exporter.SaveReportBooks(ProgramPath("Run1.xlsx"), ProgramPath("Run1_Data.xlsx"));
    }

    std::set<std::string> ReadBack()
    {
        return ReadBackExport(Path("facts.txt"), {Path("Run1.xlsx"), Path("Run1_Data.xlsx")},
                              Path("Run1.csv"));
    }

    // An instrument-kit plate: two wells of S1 (A positive with an amplified internal control, B
    // negative), S2 with everything negative, a positive and a negative control group.
    void FillKnownPlate()
    {
        // Wells 0 to 4 become rows 3 to 7 of the Result sheet. S1 takes two wells so that its
        // cells there are merged (E3:E4), and the controls are included to show that they are
        // judged but get no report sheet.
        plate.document.SetBeVEXAExperFile(1);
        CTubeInfo* first = plate.SetWell(0, SAMPLE_TYPE_UNKNOWN, u"S1", {u"A", 25.31, 0}, {u"IC", 28.0, 0});
        first->SetPatientName(u"Li Lei");
        first->SetComments(u"first, of two");
        plate.SetWell(1, SAMPLE_TYPE_UNKNOWN, u"S1", {u"B", 0.0, 1}, kOff);
        plate.SetWell(2, SAMPLE_TYPE_UNKNOWN, u"S2", {u"A", 0.0, 1}, {u"IC", 0.0, 1});
        plate.SetWell(3, SAMPLE_TYPE_POSITIVE, u"PC", {u"A", 20.0, 0}, {u"IC", 21.0, 0});
        plate.SetWell(4, SAMPLE_TYPE_NEGATIVE, u"NC", {u"A", 0.0, 1}, kOff);
        plate.AddRawCurves();
        // The curves are added before this call because it processes them; zero is treated as
        // failure.
        ASSERT_NE(plate.document.ProcessAmplifyFluData(5), 0);
    }

    TempFolder folder;
    ExportTestPlate plate;
    std::vector<CString> warnings;
};

std::string Json(double value)
{
    // Fifteen significant digits drop trailing zeros and rounding noise: 5.0 becomes 5 and 0.1
    // stays 0.1, where seventeen digits would print 0.10000000000000001. The text has to match the
    // fact character for character.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

} // namespace

TEST_F(CReportExportTest, KnownPlateReadsBackCellByCellInAllThreeFiles)
{
    FillKnownPlate();
    ASSERT_EQ(Export(), CReportExport::SAVE_DONE);
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    const std::set<std::string> facts = ReadBack();

    const std::string report = "Run1.xlsx";
    const std::string data = "Run1_Data.xlsx";
    // The Origin sheet shows readings without their fraction, so the expected value is cut off,
    // not rounded: 1234.9 would appear as 1234.
    const double origin = std::trunc(plate.document.GetAmplifyChannelCycleFluY(1, 4, 0, 0));
    // A fact is one tab-separated line: its kind, the file, the sheet and the cell, then the
    // details. In a cell fact "s" marks text and "n" a number, so the Ct 25.31 is expected as text
    // while the well number 1 is a number.
    const std::string expected[] = {
        // Report workbook: S1 and S2 in group order, no sheet for the controls, then the instrument.
        "sheet\tRun1.xlsx\tS1",
        "sheet\tRun1.xlsx\tS2",
        "sheet\tRun1.xlsx\tInstrument",
        CellFact(report, "S1", "B1", "s", "\"Test report\""),
        "font\tRun1.xlsx\tS1\tB1\t1\t-",
        "merge\tRun1.xlsx\tS1\tB1:K1",
        CellFact(report, "S1", "B3", "s", "\"Laboratory:\""),
        CellFact(report, "S1", "D3", "s", "\"Lab\""),
        CellFact(report, "S1", "D10", "s", "\"Li Lei\""),
        "font\tRun1.xlsx\tS1\tD10\t0\tsingle",
        CellFact(report, "S1", "D18", "s", "\"A\""),
        "merge\tRun1.xlsx\tS1\tD18:K20",
        CellFact(report, "S1", "D21", "s", "\"Tess\""),
        CellFact(report, "S1", "I21", "s", "\"Rex\""),
        CellFact(report, "S2", "D18", "s", "\"Invalid\""),
        "merge\tRun1.xlsx\tS1\tB24:K38",
        CellFact(report, "Instrument", "B12", "n", "1"),
        // Data workbook: judged Result sheet, then the stages for an ordinary user, no melt sheets.
        "sheet\tRun1_Data.xlsx\tResult",
        "sheet\tRun1_Data.xlsx\tSample set",
        "sheet\tRun1_Data.xlsx\tOrigin",
        "sheet\tRun1_Data.xlsx\tNormalize",
        "sheet\tRun1_Data.xlsx\tDeltaRn",
        "sheet\tRun1_Data.xlsx\tInstrument",
        CellFact(data, "Result", "A1", "s", "\"Analysis results\""),
        CellFact(data, "Result", "F2", "s", "\"Result\""),
        CellFact(data, "Result", "B3", "n", "1"),
        CellFact(data, "Result", "C3", "s", "\"A1\""),
        CellFact(data, "Result", "D3", "s", "\"UN\""),
        CellFact(data, "Result", "E3", "s", "\"S1\""),
        CellFact(data, "Result", "F3", "s", "\"A\""),
        CellFact(data, "Result", "G3", "s", "\"25.31\""),
        CellFact(data, "Result", "H3", "s", "\"28.00\""),
        "merge\tRun1_Data.xlsx\tResult\tE3:E4",
        "merge\tRun1_Data.xlsx\tResult\tF3:F4",
        CellFact(data, "Result", "F5", "s", "\"Invalid\""),
        CellFact(data, "Result", "F6", "s", "\"Pass\""),
        CellFact(data, "Result", "F7", "s", "\"Pass\""),
        CellFact(data, "Origin", "A1", "s", "\"QPCR Fluoresence\""),
        CellFact(data, "Origin", "A2", "s", "\"FAM\""),
        CellFact(data, "Origin", "B3", "s", "\"Cycle\""),
        CellFact(data, "Origin", "D3", "s", "\"Tube_A1\""),
        CellFact(data, "Origin", "D4", "n", Json(origin)),
        CellFact(data, "Origin", "A45", "s", "\"VIC\""),
        // CSV: the Result sheet from row 1 and column 1, quoted where needed, UTF-8 with BOM and CRLF.
        "csvbytes\tbom=1\tcrlf=1",
        "csv\t1\t[\"1\", \"A1\", \"UN\", \"S1\", \"A\", \"25.31\", \"28.00\", \"\", \"Proj\", \"\", \"\", "
        "\"\", "
        "\"Li Lei\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"first, of two\"]",
        "csv\t5\t[\"5\", \"A5\", \"NC\", \"NC\", \"Pass\", \"\", \"\", \"\", \"Proj\", \"\", \"\", \"\", "
        "\"\", "
        "\"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]",
    };
    // This only tests that the facts are present; additional ones go unnoticed. Whatever must not
    // exist needs a check of its own, like the one for the PC sheet below.
    for (const std::string& fact : expected) {
        EXPECT_TRUE(facts.count(fact)) << fact;
    }
    // S2's cell for the unselected Ct and the controls' report sheets do not exist.
    EXPECT_FALSE(facts.count("sheet\tRun1.xlsx\tPC"));
    // Three files are written, but only two documents are opened.
    EXPECT_EQ(UiTestKit::OpenedDocuments().size(), 2u);
}

TEST_F(CReportExportTest, TemplateTextsKeepTheirLineBreaksInTheReport)
{
    // As the template form's multi-line fields keep them.
    plate.settings.arrTemplateText[1] = u"Lab A\r\nWard 3";
    // Entry 6 fills the merged notes block, so the line break is tested in a merged cell as well
    // as in the one that holds entry 1. Both go in as CR LF and read back as a single LF.
    plate.settings.arrTemplateText[6] = u"Keep cold\r\nShip on ice";
    FillKnownPlate();
    ASSERT_EQ(Export(), CReportExport::SAVE_DONE);
    const std::set<std::string> facts = ReadBack();
    const std::string expected[] = {
        CellFact("Run1.xlsx", "S1", "B2", "s", "\"Lab A\\nWard 3\""),
        "wrap\tRun1.xlsx\tS1\tB2",
        CellFact("Run1.xlsx", "S1", "B24", "s", "\"Keep cold\\nShip on ice\""),
        "wrap\tRun1.xlsx\tS1\tB24",
    };
    for (const std::string& fact : expected) {
        EXPECT_TRUE(facts.count(fact)) << fact;
    }
    // Wrapping is tied to texts that contain a line break; the title has none and must not receive
    // the format.
    EXPECT_FALSE(facts.count("wrap\tRun1.xlsx\tS1\tB1")) << "a one-line title is left as it was";
}

TEST_F(CReportExportTest, HostileSampleIdsAreExportedWithoutLoss)
{
    // The IDs cover the ways in which a sample can clash with a sheet name or a CSV field: too
    // long, forbidden characters, names differing only in case, a leading equals sign, commas and
    // quotes, characters outside the basic plane, and names that the workbook keeps for itself.
    const CString ids[] = {u"A sample ID that is longer than thirty-one characters",
                           u"a/b:c*?[x]",
                           u"Dup",
                           u"dup",
                           u"=cmd|' /C calc'!A0",
                           u"x,y \"q\"",
                           u"样本一😀",
                           u"Instrument",
                           u"History"};
    int well = 0;
    for (const CString& id : ids) {
        CTubeInfo* tube = plate.SetWell(well++, SAMPLE_TYPE_UNKNOWN, id, {u"A", 20.0, 0}, kOff);
        // The line break in the comment must survive inside a quoted CSV field without starting a
        // new row.
        tube->SetComments(u"line one\nline two");
    }
    plate.AddRawCurves(3);
    plate.document.SetBeVEXAExperFile(1);
    ASSERT_EQ(Export(), CReportExport::SAVE_DONE);
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    const std::set<std::string> facts = ReadBack();

    // The first name is cut to exactly 31 characters, and each forbidden character becomes one
    // underscore, so a/b:c*?[x] turns into a_b_c___x_. Names are compared without regard to case,
    // which makes "dup" the second "Dup". "Instrument" and "History" are kept free, so samples
    // with those names get a number.
    const char* sheets[] = {"A sample ID that is longer than",
                            "a_b_c___x_",
                            "Dup",
                            "dup (2)",
                            "=cmd|' _C calc'!A0",
                            "x,y \"q\"",
                            "样本一😀",
                            "Instrument (2)",
                            "History (2)",
                            "Instrument"};
    for (const char* sheet : sheets) {
        EXPECT_TRUE(facts.count(std::string("sheet\tRun1.xlsx\t") + sheet)) << sheet;
    }
    // Each report sheet still names its sample in full.
    EXPECT_TRUE(facts.count(CellFact("Run1.xlsx", "dup (2)", "D13", "s", "\"dup\"")));
    // The CSV keeps every ID and comment whole; a formula-like text is neutralised.
    const char* rows[] = {"\"A sample ID that is longer than thirty-one characters\"",
                          "\"'=cmd|' /C calc'!A0\"", "\"x,y \\\"q\\\"\"", "\"样本一😀\"",
                          "\"line one\\nline two\""};
    for (const char* field : rows) {
        // Comparing at position 0 is a test for the start of the fact. The tab in "csv\t" keeps
        // the "csvbytes" fact out of the search. The fields are written with JSON escapes, which
        // is why their quotes appear with backslashes.
        const bool found = std::any_of(facts.begin(), facts.end(), [&](const std::string& fact) {
            return fact.rfind("csv\t", 0) == 0 && fact.find(field) != std::string::npos;
        });
        EXPECT_TRUE(found) << field;
    }
}

TEST_F(CReportExportTest, ReadOnlyTargetsAreToldAndLeaveNoStaleCsv)
{
    FillKnownPlate();
    ASSERT_EQ(Export(), CReportExport::SAVE_DONE);
    ASSERT_TRUE(PathFileExists(ProgramPath("Run1.csv")));
    EXPECT_NE(GetFileAttributes(ProgramPath("Run1.xlsx")) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(GetFileAttributes(ProgramPath("Run1_Data.xlsx")) & FILE_ATTRIBUTE_READONLY, 0u);

    // A second export onto the read-only workbooks: both refusals are told, and the CSV is not
    // rebuilt from the data workbook of the first export.
    plate.document.GetTubeInfoAt(0)->SetSampleID(u"Changed");
    // The CSV is locked as well, so an attempt to write it would be refused with a message box,
    // and no answer for one is queued here.
    SetFileAttributes(ProgramPath("Run1.csv"), FILE_ATTRIBUTE_READONLY);
    // Two warnings are expected, one for each workbook that refuses to be replaced.
    RecordWarnings(2);
    // A refusal is told to the user but does not change the return value, so SAVE_DONE alone does
    // not prove that the files were written.
    ASSERT_EQ(Export(), CReportExport::SAVE_DONE);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], CLanguageInfo::GetInstance()->GetText(1370));
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    SetFileAttributes(ProgramPath("Run1.csv"), FILE_ATTRIBUTE_NORMAL);
    const std::set<std::string> facts = ReadBack();
    // Every fact is searched, whichever file it came from, so one check covers both workbooks and
    // the CSV.
    EXPECT_FALSE(std::any_of(facts.begin(), facts.end(), [](const std::string& fact) {
        return fact.find("Changed") != std::string::npos;
    }));
}

TEST_F(CReportExportTest, CsvOfAReadOnlyFileIsRefusedWithTheSystemsReason)
{
    FillKnownPlate();
    CReportExport exporter(&plate.document, plate.settings, {});
    ASSERT_EQ(exporter.SaveDataBook(ProgramPath("Run1_Data.xlsx")), CReportExport::SAVE_DONE);
    ASSERT_TRUE(exporter.WasDataBookSaved());
    // An existing CSV with known content is put in place first, because the refusal under test is
    // that of replacing a file already there.
    ASSERT_TRUE(ReplaceFileAtomically(ProgramPath("Run1.csv"), "old", 3));
    SetFileAttributes(ProgramPath("Run1.csv"), FILE_ATTRIBUTE_READONLY);
    UiTestKit::AnswerMessageBox(IDOK);
    EXPECT_EQ(SaveBookSheetAsCsv(ProgramPath("Run1_Data.xlsx"), ProgramPath("Run1.csv")), CSV_CANNOT_WRITE);
    EXPECT_EQ(UiTestKit::MessageBoxTexts().size(), 1u);
    UiTestKit::AnswerMessageBox(IDOK);
    // The source workbook does not exist, so the call fails while loading, with a code different
    // from that of a target that cannot be written.
    EXPECT_EQ(SaveBookSheetAsCsv(ProgramPath("missing.xlsx"), ProgramPath("x.csv")), CSV_CANNOT_LOAD);
    // The texts accumulate over the test: the refused write left the first, and the failed load
    // adds the second at index 1.
    ASSERT_EQ(UiTestKit::MessageBoxTexts().size(), 2u);
    EXPECT_EQ(UiTestKit::MessageBoxTexts()[1], u"Fail to open excel file!");
    // TearDown unlocks only the two workbooks, so a test that makes the CSV read-only has to undo
    // that itself.
    SetFileAttributes(ProgramPath("Run1.csv"), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CReportExportTest, AnEmptyDataPathWritesOnlyTheReport)
{
    FillKnownPlate();
    CReportExport exporter(&plate.document, plate.settings, {});
    // The CSV is made from the data workbook, so leaving out the data path drops both files, and
    // without any message.
    EXPECT_EQ(exporter.SaveReportBooks(ProgramPath("Run1.xlsx"), u""), CReportExport::SAVE_DONE);
    EXPECT_TRUE(PathFileExists(ProgramPath("Run1.xlsx")));
    EXPECT_FALSE(PathFileExists(ProgramPath("Run1.csv")));
    EXPECT_TRUE(UiTestKit::MessageBoxTexts().empty());
    // A missing document is reported by a return value of its own.
    EXPECT_EQ(CReportExport(nullptr, plate.settings, {}).SaveReportBooks(ProgramPath("x.xlsx"), u""),
              CReportExport::SAVE_NO_DOCUMENT);
}

// The report path is kept exactly as chosen, even without an extension. The other two are built
// from it by removing a final .xlsx in any case; the .xlsx inside a folder name stays. The old
// flag changes only the data workbook's suffix, from _Data to _Old.
TEST(CReportExportPathsTest, DataAndCsvPathsSitBesideTheChosenWorkbook)
{
    const struct
    {
        const char16_t* chosen;
        bool old;
        const char16_t* data;
        const char16_t* csv;
    } cases[] = {
        {u"/r/Run1.xlsx", false, u"/r/Run1_Data.xlsx", u"/r/Run1.csv"},
        {u"/r/Run1.xlsx", true, u"/r/Run1_Old.xlsx", u"/r/Run1.csv"},
        {u"/r/Run1.XLSX", false, u"/r/Run1_Data.xlsx", u"/r/Run1.csv"},
        {u"/r/a.xlsx.d/Run1.xlsx", false, u"/r/a.xlsx.d/Run1_Data.xlsx", u"/r/a.xlsx.d/Run1.csv"},
        {u"/r/Run1", false, u"/r/Run1_Data.xlsx", u"/r/Run1.csv"},
        {u"/r/Run1.csv", false, u"/r/Run1_Data.xlsx", u"/r/Run1.csv.csv"},
    };
    for (const auto& c : cases) {
        const CReportExport::tagExportPaths paths = CReportExport::MakeExportPaths(c.chosen, c.old);
        EXPECT_EQ(paths.strReport, c.chosen);
        EXPECT_EQ(paths.strData, c.data) << CString(c.chosen).ToUtf8();
        EXPECT_EQ(paths.strCsv, c.csv) << CString(c.chosen).ToUtf8();
        // The three files must never share a path, or one would overwrite another. This is why a
        // chosen Run1.csv leads to Run1.csv.csv for the CSV.
        EXPECT_NE(paths.strCsv, paths.strReport);
        EXPECT_NE(paths.strCsv, paths.strData);
    }
}

// A text starting with =, +, -, @ or a tab gets an apostrophe in front so that a spreadsheet does
// not run it as a formula. That happens before quoting: =a,b first becomes '=a,b and is then
// quoted for its comma. The apostrophe alone causes no quoting, and inner quotes are doubled.
TEST(CsvExportTest, FieldsAreQuotedAndNeutralisedOnlyWhereNeeded)
{
    const struct
    {
        const char16_t* text;
        const char* field;
    } cases[] = {
        {u"plain", "plain"},
        {u"a,b", "\"a,b\""},
        {u"say \"hi\"", "\"say \"\"hi\"\"\""},
        {u"two\nlines", "\"two\nlines\""},
        {u"=1+2", "'=1+2"},
        {u"+1", "'+1"},
        {u"-x", "'-x"},
        {u"@SUM(A1)", "'@SUM(A1)"},
        {u"\tx", "'\tx"},
        {u"=a,b", "\"'=a,b\""},
        {u"样本", "样本"},
        {u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCsvText(c.text), c.field) << c.field;
    }
    EXPECT_EQ(FormatCsvNumber(1.0), "1");
    EXPECT_EQ(FormatCsvNumber(25.31), "25.31");
    // Numbers go through their own function, so a negative value keeps its plain minus sign,
    // whereas the text -x receives an apostrophe.
    EXPECT_EQ(FormatCsvNumber(-0.5), "-0.5");
}

TEST(SheetNamesTest, NamesAreMadeValidAndUnique)
{
    // All seven characters that a sheet name may not contain are replaced one for one, so the
    // length stays the same.
    EXPECT_EQ(MakeValidSheetName(u"a[b]c:d*e?f/g\\h"), u"a_b_c_d_e_f_g_h");
    // Apostrophes are replaced at the two ends of a name; inside it they are allowed, as in the
    // formula-like sample name tested above.
    EXPECT_EQ(MakeValidSheetName(u"'quoted'"), u"_quoted_");
    EXPECT_EQ(MakeValidSheetName(u""), u"_");
    // 31 characters, a surrogate pair counting as one and never cut in half.
    const CString emoji = u"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀";
    // The length counts UTF-16 units, and 31 emoji of two units each make 62.
    EXPECT_EQ(MakeValidSheetName(emoji).GetLength(), 62);

    libxl::Book* book = xlCreateXMLBookW();
    ASSERT_NE(book, nullptr);
    const CString long31 = u"0123456789012345678901234567890";
    ASSERT_NE(AddUniqueSheet(book, long31, {}), nullptr);
    // Cut to 31 characters this equals the first name. The suffix " (2)" needs four, so the base
    // is shortened to 27 and the result is again exactly 31 long.
    ASSERT_NE(AddUniqueSheet(book, long31 + u"xyz", {}), nullptr);
    // The list holds names that are taken although no such sheet exists yet. "keep" blocks "Keep"
    // because case is ignored.
    ASSERT_NE(AddUniqueSheet(book, u"Keep", {u"keep"}), nullptr);
    EXPECT_EQ(CString(book->getSheet(1)->name()), u"012345678901234567890123456 (2)");
    EXPECT_EQ(CString(book->getSheet(2)->name()), u"Keep (2)");
    // The book is released by hand, and only after the names have been read, since the sheets
    // belong to it.
    book->release();
}
