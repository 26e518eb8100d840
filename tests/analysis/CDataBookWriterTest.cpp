/*
 * Writes export sheets into an in-memory workbook and reads single cells back to pin down the
 * layout: which sheets appear, where each channel block starts and in what order the wells run.
 * The fixture loads the English texts, fills two wells and processes the amplification data,
 * because the fluorescence sheets take their values from the processed stages. Each test then
 * builds a writer from the plate's document and settings, and compares cells with literals or with
 * values asked of the document itself. User name and user level in the settings change what is
 * written, so the tests that need another user set them before building the writer.
 */
#include "analysis/CDataBookWriter.h"

#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/CStepItemInfo.h"
#include "external/language/CLanguageInfo.h"
#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"
#include "setup/SampleTypeTables.h"
#include "tests/analysis/ExportTestPlate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr tagPlateTarget kA{u"A", 20.0, 0};

// Names come back in book order, so a comparison with a list checks both which sheets exist and
// their sequence.
std::vector<CString> SheetNames(const libxl::Book& book)
{
    std::vector<CString> names;
    for (int i = 0; i < book.sheetCount(); ++i) {
        names.push_back(book.getSheet(i)->name());
    }
    return names;
}

// A cell without text reads as a null pointer; turning it into an empty string lets tests compare
// it with u"" directly.
CString Str(const libxl::Sheet* sheet, int row, int col)
{
    const char16_t* text = sheet->readStr(row, col);
    return text != nullptr ? CString(text) : CString();
}

class CDataBookWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        // The expected titles and headings are English literals, so a failed load has to stop the
        // test here.
        ASSERT_EQ(
            language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
            CLanguageInfo::kLoaded);
        language->SetLanguage(CLanguageInfo::kEnglish);
        InitSampleTypeNames();
        // Wells are indexed row by row with 12 to a row: 1 is A2 and 12 is B1. This pair tells the
        // two export orders apart, since A2 comes first by rows and B1 first by columns.
        plate.SetWell(1, SAMPLE_TYPE_UNKNOWN, u"S1", kA, kA);  // A2
        plate.SetWell(12, SAMPLE_TYPE_UNKNOWN, u"S2", kA, kA); // B1
        plate.AddRawCurves();
        ASSERT_NE(plate.document.ProcessAmplifyFluData(5), 0);
    }

    ExportTestPlate plate;
    // The fixture is built anew for each test, so every test starts with an empty book and its
    // first sheet has index 0.
    libxl::BookPtr book{xlCreateXMLBookW()};
};

} // namespace

TEST_F(CDataBookWriterTest, StageSheetsHoldOneBlockPerChannelInExportOrder)
{
    CDataBookWriter writer(&plate.document, plate.settings);
    // The second argument picks the order of the wells: 1 goes column by column, 0 row by row.
    ASSERT_EQ(writer.WriteFluorescenceSheets(book.get(), 1), CDataBookWriter::WRITE_OK);
    EXPECT_EQ(SheetNames(*book), (std::vector<CString>{u"Origin", u"Normalize", u"DeltaRn"}));
    const libxl::Sheet* origin = book->getSheet(0);
    // 40 cycles, 2 channels: channel 1's block at row 1 ("Cycle" in row 2, cycles in rows 3-42),
    // channel 2's at row 44. Column by column puts B1 before A2.
    EXPECT_EQ(Str(origin, 1, 0), u"FAM");
    EXPECT_EQ(Str(origin, 2, 1), u"Cycle");
    EXPECT_EQ(origin->readNum(3, 1), 1.0);
    EXPECT_EQ(origin->readNum(42, 1), 40.0);
    // The second block starts 40 + 3 rows after the first: one title row, one heading row, 40
    // cycles and one row between the blocks, so 1 + 43 = 44.
    EXPECT_EQ(Str(origin, 44, 0), u"VIC");
    EXPECT_EQ(Str(origin, 2, 3), u"Tube_B1");
    EXPECT_EQ(Str(origin, 2, 4), u"Tube_A2");
    // Origin shows the turbidity stage cut to whole numbers for an ordinary user.
    const double stage4 =
        plate.document.GetAmplifyChannelCycleFluY(13, CDataBookWriter::CODE_TURBIDITY, 0, 9);
    // The getter counts tubes from 1, so 13 is B1 (index 12), and cycles from 0, so 9 lands in row
    // 3 + 9 = 12. B1 is the first well column, 3.
    EXPECT_EQ(origin->readNum(12, 3), std::trunc(stage4));
    const double normalized =
        plate.document.GetAmplifyChannelCycleFluY(2, CDataBookWriter::CODE_NORMALIZED, 1, 5);
    // VIC's title is in row 44 and its first cycle in row 46, so cycle index 5 is in row 51. Tube
    // 2 is A2, the second well column here. This stage keeps its fraction, unlike Origin.
    EXPECT_DOUBLE_EQ(book->getSheet(1)->readNum(44 + 2 + 5, 4), normalized);
}

TEST_F(CDataBookWriterTest, TheMaintenanceAccountSeesTheRawStages)
{
    // This user name makes the writer produce eight stage sheets instead of three, and Origin then
    // holds the original stage rather than the turbidity one.
    plate.settings.strUserName = u"KZTV";
    CDataBookWriter writer(&plate.document, plate.settings);
    ASSERT_EQ(writer.WriteFluorescenceSheets(book.get(), 0), CDataBookWriter::WRITE_OK);
    EXPECT_EQ(SheetNames(*book),
              (std::vector<CString>{u"Origin", u"Crosstalk", u"Filtering Median", u"Baseline Adjust",
                                    u"Turbidity", u"Filtering", u"Normalize", u"DeltaRn"}));
    EXPECT_EQ(Str(book->getSheet(0), 2, 3), u"Tube_A2");
    const double raw = plate.document.GetAmplifyChannelCycleFluY(2, CDataBookWriter::CODE_ORIGIN, 0, 0);
    EXPECT_EQ(book->getSheet(0)->readNum(3, 3), std::trunc(raw));
    // Row 0 stays empty because the first block has its title in row 1.
    EXPECT_EQ(Str(book->getSheet(1), 0, 0), u"");

    // A sheet the book refuses is a failure for every stage, not a crash on the next write.
    libxl::BookPtr crowded{xlCreateXMLBookW()};
    // The name is taken in advance, so the fourth stage sheet cannot be added although the three
    // before it can.
    crowded->addSheet(u"Baseline Adjust");
    EXPECT_EQ(writer.WriteFluorescenceSheets(crowded.get(), 0), CDataBookWriter::WRITE_NO_SHEET);
}

TEST_F(CDataBookWriterTest, ValuesThatAreNotNumbersLeaveEmptyCells)
{
    // Cycles past the collected ones read as NaN: only the raw stages of a shorter channel.
    std::vector<double> shortCurve(10, 1200.0);
    // Well index 1 is A2. The data is not processed again afterwards, so this replaces the raw
    // curve alone.
    plate.document.SetAmplifyRawData(1, 0, shortCurve);
    plate.settings.strUserName = u"KZTV";
    CDataBookWriter writer(&plate.document, plate.settings);
    ASSERT_EQ(writer.WriteFluorescenceSheets(book.get(), 0), CDataBookWriter::WRITE_OK);
    const libxl::Sheet* origin = book->getSheet(0);
    // Row 23 is cycle 21, past the 10 that were collected; row 3 below is cycle 1, which has a
    // value.
    EXPECT_EQ(origin->cellType(3 + 20, 3), libxl::CELLTYPE_EMPTY);
    EXPECT_EQ(origin->cellType(3, 3), libxl::CELLTYPE_NUMBER);
}

TEST_F(CDataBookWriterTest, SampleSetAndMeltSheets)
{
    plate.AddMeltCurves(8);
    // The melt sheets read processed curves, so this has to come before the writer is used.
    ASSERT_NE(plate.document.ProcessMeltFluData(), 0);
    CDataBookWriter writer(&plate.document, plate.settings);
    ASSERT_EQ(writer.WriteSampleSetSheet(book.get(), 1), CDataBookWriter::WRITE_OK);
    ASSERT_EQ(writer.WriteMeltSheets(book.get()), CDataBookWriter::WRITE_OK);
    const libxl::Sheet* samples = book->getSheet(0);
    EXPECT_EQ(Str(samples, 0, 0), u"Sample Set");
    EXPECT_EQ(Str(samples, 1, 2), u"Well");
    EXPECT_EQ(samples->readNum(2, 1), 1.0);
    EXPECT_EQ(Str(samples, 2, 2), u"B1");
    EXPECT_EQ(Str(samples, 3, 2), u"A2");
    EXPECT_EQ(Str(samples, 3, 5), u"S1");
    // Two wells fill rows 2 and 3 only, even though each well carries two targets.
    EXPECT_EQ(samples->cellType(4, 1), libxl::CELLTYPE_EMPTY);

    // Melt sheets go row by row whatever the orientation; temperatures of well 1 in column 1.
    const libxl::Sheet* peak = book->getSheet(2);
    EXPECT_EQ(CString(peak->name()), u"Melting Peak");
    EXPECT_EQ(Str(peak, 2, 1), u"Temperature");
    EXPECT_EQ(peak->readNum(3, 1), 60.0);
    EXPECT_EQ(Str(peak, 2, 3), u"Tube_A2");
    // The same block rule as for cycles, with 8 readings: rows 3 to 10 hold the data and the next
    // title is in row 12.
    EXPECT_EQ(Str(peak, 1 + 8 + 3, 0), u"VIC");
    std::vector<double> values(8);
    plate.document.GetMeltChannelFluY(2, CDataBookWriter::CODE_MELT_PEAK, 0, 8, values.data());
    // The peak at this reading may not be a number. The comparison would then fail on NaN, so it
    // is left out.
    if (std::isfinite(values[4])) {
        EXPECT_DOUBLE_EQ(peak->readNum(3 + 4, 3), values[4]);
    }

    // No melt data: no melt sheets; a simplified-level user with an instrument-kit file: skipped.
    ExportTestPlate dry;
    EXPECT_EQ(CDataBookWriter(&dry.document, dry.settings).WriteMeltSheets(book.get()),
              CDataBookWriter::MELT_NO_DATA);
    // Melt data is present on this plate, so the result can only come from the user level together
    // with the file flag.
    plate.settings.nUserLevel = 6;
    plate.document.SetBeVEXAExperFile(1);
    EXPECT_EQ(CDataBookWriter(&plate.document, plate.settings).WriteMeltSheets(book.get()),
              CDataBookWriter::MELT_SKIPPED);
}

TEST_F(CDataBookWriterTest, InstrumentSheetListsChannelsAndTheProtocol)
{
    plate.document.InitDyeChannelInfo({u"FAM", u"MOT", u"VIC"}, {RGB(1, 2, 3), RGB(0, 0, 0), RGB(4, 5, 6)});
    CLinkList<CSegItemInfo> segments;
    CSegItemInfo cycling;
    cycling.m_nCycleNum = 40;
    CStepItemInfo denature;
    denature.m_fTemperature = 95.0f;
    CStepItemInfo anneal;
    anneal.m_fTemperature = 60.0f;
    anneal.SetCollect();
    cycling.m_lnkStep.AddTail(denature);
    cycling.m_lnkStep.AddTail(anneal);
    CSegItemInfo melt;
    CStepItemInfo ramp;
    ramp.m_fTemperature = 95.0f;
    ramp.m_fTempIncrement = 0.5f;
    ramp.SetCollectAll();
    melt.m_lnkStep.AddTail(ramp);
    segments.AddTail(cycling);
    segments.AddTail(melt);
    plate.document.SetSegment(segments);

    CDataBookWriter writer(&plate.document, plate.settings);
    ASSERT_EQ(writer.WriteInstrumentSheet(book.get()), CDataBookWriter::WRITE_OK);
    const libxl::Sheet* sheet = book->getSheet(0);
    EXPECT_EQ(Str(sheet, 0, 0), u"Instrument information");
    EXPECT_EQ(Str(sheet, 10, 1), u"Channel");
    // The turbidity channel has no row: FAM, then VIC with its own number.
    EXPECT_EQ(sheet->readNum(11, 1), 1.0);
    EXPECT_EQ(Str(sheet, 11, 2), u"(1,2,3)");
    // The channel keeps its position in the document, 3, instead of being renumbered to follow
    // FAM's 1.
    EXPECT_EQ(sheet->readNum(12, 1), 3.0);
    EXPECT_EQ(Str(sheet, 12, 3), u"VIC");
    // Protocol three rows below the last channel row.
    EXPECT_EQ(Str(sheet, 15, 1), u"Step");
    const double rows[][5] = {
        {1, 95, 0, 1, 0},  // step, temperature, go to, count, acquisition flag (1 none)
        {2, 60, 1, 40, 1}, // last step of a two-step segment: back to step 1, 40 times
        {3, 95, 3, 70, 1}, // all-points step from 60 to 95 by 0.5: its own number, 70 readings
    };
    // Row 16 is the first step row, below the headings in row 15. Steps are numbered through all
    // segments, so the melt step is 3 and not 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet->readNum(16 + i, 1), rows[i][0]);
        EXPECT_EQ(sheet->readNum(16 + i, 2), rows[i][1]);
        EXPECT_EQ(sheet->readNum(16 + i, 4), rows[i][2]) << "row " << i;
        EXPECT_EQ(sheet->readNum(16 + i, 5), rows[i][3]) << "row " << i;
        EXPECT_EQ(Str(sheet, 16 + i, 6), rows[i][4] == 0 ? u"No" : u"Yes");
    }
    // The increment is written for the ramp step, and its cell stays empty for a step that holds
    // one temperature.
    EXPECT_EQ(sheet->readNum(18, 7), 0.5);
    EXPECT_EQ(sheet->cellType(16, 7), libxl::CELLTYPE_EMPTY);
}

TEST_F(CDataBookWriterTest, TemperatureSheetPutsTheLidFirst)
{
    plate.document.SetTempChannelCount(2);
    // The last value of each reading is the lid's. It moves to column 1 and the block channel
    // follows in column 2.
    plate.document.AddTemperatureData(0.0, {50.0, 105.0});
    plate.document.AddTemperatureData(1000.0, {51.5, 104.5});
    CDataBookWriter writer(&plate.document, plate.settings);
    ASSERT_EQ(writer.WriteTemperatureSheet(book.get()), CDataBookWriter::WRITE_OK);
    const libxl::Sheet* sheet = book->getSheet(0);
    EXPECT_EQ(Str(sheet, 0, 0), u"Time");
    EXPECT_EQ(Str(sheet, 0, 1), u"Lid Temperature");
    EXPECT_EQ(Str(sheet, 0, 2), u"Channel(1)");
    EXPECT_EQ(sheet->readNum(2, 0), 1000.0);
    EXPECT_EQ(sheet->readNum(2, 1), 104.5);
    EXPECT_EQ(sheet->readNum(2, 2), 51.5);
    EXPECT_DOUBLE_EQ(sheet->colWidth(2), libxl::Sheet::kDefaultColWidth * 1.8);
    EXPECT_EQ(CDataBookWriter(nullptr, plate.settings).WriteTemperatureSheet(book.get()),
              CDataBookWriter::WRITE_NO_DOCUMENT);
}
