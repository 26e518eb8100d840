/*
 * Turns an analysed run into worksheets of a libxl workbook supplied by the caller. The sheet
 * writers check document and book, add a sheet and pass it to private helpers that rely on those
 * checks. Curve sheets stack one block of rows per channel: WriteChannelBlocks writes titles and
 * axis, then a values writer fills the well columns with the same row arithmetic, so these must
 * change together. GetExportWells decides which wells appear and in what order. Nothing is saved
 * here, and sheets already added stay in the book when a later one fails.
 */
#include "analysis/CDataBookWriter.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CHardwareInfo.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/CStepItemInfo.h"
#include "external/cyclonix/CTemperatureData.h"
#include "external/cyclonix/CTubeInfo.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "external/libxl/libxl.h"
#include "platform/Colors.h"
#include "setup/SampleTypeTables.h"

#include <cmath>

namespace {

constexpr int kDataBookWriterSimplifiedLevel = 6;
constexpr int kFirstWellCol = 3;
constexpr int kBlockExtraRows = 3; // name row, axis-title row, one empty row
constexpr const char16_t* kFluorescenceTitle = u"QPCR Fluoresence";
constexpr const char16_t* kTurbidityDye = u"MOT";
constexpr int kChannelHeaderRow = 10;
constexpr int kRowsBeforeProtocol = 3;
// The lid temperature sits in channel 1 of the run's temperature record, the block in the others.
constexpr int kLidTemperatureChannel = 1;

void WriteTexts(libxl::Sheet* sheet, int row, int firstCol, std::initializer_list<int> ids)
{
    int col = firstCol;
    for (int id : ids) {
        sheet->writeStr(row, col++, Text(id));
    }
}

CString WellHeader(const CTubeInfo* well, int columns)
{
    CString header;
    header.Format(u"Tube_%s", well->GetTubeLabel(columns));
    return header;
}

} // namespace

bool WriteExportNumber(libxl::Sheet* sheet, int row, int col, double value, bool truncate)
{
    if (!std::isfinite(value)) {
        return false;
    }
    return sheet->writeNum(row, col, truncate ? std::trunc(value) : value);
}

CDataBookWriter::CDataBookWriter(CExperimentData* document, const tagExportSettings& settings)
    : m_pDocument(document), m_settings(settings)
{
}

int CDataBookWriter::CheckArguments(const libxl::Book* book) const
{
    if (book == nullptr) {
        return WRITE_NO_BOOK;
    }
    return m_pDocument == nullptr ? WRITE_NO_DOCUMENT : WRITE_OK;
}

bool CDataBookWriter::IsResultOnlyExport() const
{
    // The short circuit keeps a null document from being used. Such a document gives false here,
    // so WriteMeltSheets tests for it separately.
    return m_settings.nUserLevel == kDataBookWriterSimplifiedLevel && m_pDocument != nullptr &&
           m_pDocument->GetBeVEXAExperFile() != 0;
}

// Needs a document, since the pointer is used at once; the sheet writers check it before they
// call.
std::vector<const CTubeInfo*> CDataBookWriter::GetExportWells(int orientation) const
{
    std::vector<const CTubeInfo*> wells;
    const int rows = m_pDocument->GetRowCount();
    const int cols = m_pDocument->GetColCount();
    const int outer = orientation == 0 ? rows : cols;
    const int inner = orientation == 0 ? cols : rows;
    for (int i = 0; i < outer; ++i) {
        for (int j = 0; j < inner; ++j) {
            // The index is row-major in both orientations and only the visiting order differs.
            // With 2 rows and 3 columns, orientation 0 visits 0, 1, 2, 3, 4, 5 and any other value
            // visits 0, 3, 1, 4, 2, 5.
            const int index = orientation == 0 ? i * cols + j : j * cols + i;
            const CTubeInfo* well = m_pDocument->GetTubeInfoAt(index);
            // Dropped wells leave no gap, so a position in the result is not a tube index; the
            // curve writers take that from m_nTubeIndex.
            if (well != nullptr && well->GetBeNoneSampleType() == 0) {
                wells.push_back(well);
            }
        }
    }
    return wells;
}

int CDataBookWriter::WriteSampleSetSheet(libxl::Book* book, int orientation)
{
    if (const int checked = CheckArguments(book); checked != WRITE_OK) {
        return checked;
    }
    libxl::Sheet* sheet = book->addSheet(u"Sample set");
    if (sheet == nullptr) {
        return WRITE_NO_SHEET;
    }
    sheet->writeStr(0, 0, u"Sample Set");
    sheet->setCol(0, 0, 16);
    WriteTexts(sheet, 1, 1, {29, 76, 47, 48, 64, 20});
    sheet->setCol(1, 1, 7);
    sheet->setCol(3, 5, 13);
    sheet->setCol(6, 6, 16);
    int row = 2;
    for (const CTubeInfo* well : GetExportWells(orientation)) {
        // Rows start at 2, so the numbering starts at 1. It counts exported wells, not plate
        // positions.
        sheet->writeNum(row, 1, row - 1);
        sheet->writeStr(row, 2, well->GetTubeLabel(m_pDocument->GetColCount()));
        sheet->writeStr(row, 3, GetSampleTypeName(well->GetSampleType()));
        sheet->writeStr(row, 4, well->GetSampleName());
        sheet->writeStr(row, 5, well->GetSampleID());
        sheet->writeStr(row, 6, well->GetComments());
        ++row;
    }
    return WRITE_OK;
}

// The list fixes the sheets and their order. A maintenance account gets eight stages; other users
// get three, and their Origin sheet reads CODE_TURBIDITY where the maintenance one reads
// CODE_ORIGIN. Origin and DeltaRn values lose their fraction, the stages between keep it.
std::vector<CDataBookWriter::tagStage> CDataBookWriter::GetStages() const
{
    if (m_settings.IsMaintenanceAccount()) {
        return {{u"Origin", CODE_ORIGIN, true},
                {u"Crosstalk", CODE_CROSSTALK, false},
                {u"Filtering Median", CODE_MEDIAN, false},
                {u"Baseline Adjust", CODE_BASELINE, false},
                {u"Turbidity", CODE_TURBIDITY, false},
                {u"Filtering", CODE_FILTERED, false},
                {u"Normalize", CODE_NORMALIZED, false},
                {u"DeltaRn", CODE_DELTA_RN, true}};
    }
    return {{u"Origin", CODE_TURBIDITY, true},
            {u"Normalize", CODE_NORMALIZED, false},
            {u"DeltaRn", CODE_DELTA_RN, true}};
}

CString CDataBookWriter::ChannelTitle(int channel) const
{
    CString name = m_pDocument->GetOneChannelDyeName(channel);
    if (name.IsEmpty()) {
        name.Format(u"Channel %d", channel + 1);
    }
    return name;
}

// An empty axis numbers the rows from 1; otherwise axis needs at least as many entries as rows,
// because entry k is read for row k.
void CDataBookWriter::WriteChannelBlocks(libxl::Sheet* sheet, int rows, const char16_t* axisTitle,
                                         const std::vector<double>& axis) const
{
    for (int channel = 0; channel < m_pDocument->GetChannelCount(); ++channel) {
        // With 40 rows the stride is 43: channel 0 has its name in row 1, the axis title in row 2,
        // data in rows 3 to 42 and an empty row 43, so channel 1 starts at row 44.
        const int start = 1 + channel * (rows + kBlockExtraRows);
        sheet->writeStr(start, 0, ChannelTitle(channel));
        sheet->writeStr(start, 2, u"");
        sheet->writeStr(start + 1, 1, axisTitle);
        for (int k = 0; k < rows; ++k) {
            WriteExportNumber(sheet, start + 2 + k, 1, axis.empty() ? k + 1 : axis[k], false);
        }
    }
}

void CDataBookWriter::WriteStageValues(libxl::Sheet* sheet, const tagStage& stage,
                                       const std::vector<const CTubeInfo*>& wells) const
{
    const int cycles = m_pDocument->GetAmplifyDataNum();
    for (int channel = 0; channel < m_pDocument->GetChannelCount(); ++channel) {
        const int start = 1 + channel * (cycles + kBlockExtraRows);
        int col = kFirstWellCol;
        for (const CTubeInfo* well : wells) {
            sheet->writeStr(start + 1, col, WellHeader(well, m_pDocument->GetColCount()));
            for (int k = 0; k < cycles; ++k) {
                // The document takes the tube index plus one here, while channel and cycle are
                // zero-based. The output column follows the well's place in wells, not its tube
                // index.
                const double value =
                    m_pDocument->GetAmplifyChannelCycleFluY(well->m_nTubeIndex + 1, stage.code, channel, k);
                WriteExportNumber(sheet, start + 2 + k, col, value, stage.truncate);
            }
            ++col;
        }
    }
}

int CDataBookWriter::WriteFluorescenceSheets(libxl::Book* book, int orientation)
{
    if (const int checked = CheckArguments(book); checked != WRITE_OK) {
        return checked;
    }
    const std::vector<const CTubeInfo*> wells = GetExportWells(orientation);
    const int cycles = m_pDocument->GetAmplifyDataNum();
    for (const tagStage& stage : GetStages()) {
        libxl::Sheet* sheet = book->addSheet(stage.name);
        if (sheet == nullptr) {
            return WRITE_NO_SHEET;
        }
        const CString name = stage.name;
        // The heading and the wider first column depend on the sheet's name, so renaming one of
        // these stages in GetStages would also drop both.
        if (name == u"Origin" || name == u"Normalize" || name == u"DeltaRn") {
            sheet->writeStr(0, 0, kFluorescenceTitle);
            sheet->setCol(0, 0, 16);
        }
        WriteChannelBlocks(sheet, cycles, u"Cycle", {});
        WriteStageValues(sheet, stage, wells);
    }
    return WRITE_OK;
}

int CDataBookWriter::WriteInstrumentSheet(libxl::Book* book)
{
    if (const int checked = CheckArguments(book); checked != WRITE_OK) {
        return checked;
    }
    libxl::Sheet* sheet = book->addSheet(u"Instrument");
    if (sheet == nullptr) {
        return WRITE_NO_SHEET;
    }
    sheet->writeStr(0, 0, Text(22));
    const CHardwareInfo hardware = m_pDocument->GetHardwareInfo();
    const int leftLabels[] = {TextId(23), TextId(281), TextId(284), TextId(282), TextId(283)};
    for (int i = 0; i < 5; ++i) {
        sheet->writeStr(1 + i, 1, Text(leftLabels[i]));
        sheet->writeStr(1 + i, 2, hardware.GetTextAt(i));
    }
    const CExperimentInfo* info = m_pDocument->GetExpInfo();
    const std::pair<int, CString> right[] = {
        {TextId(7), m_pDocument->GetExperName()},         {TextId(20), info->GetComments()},
        {TextId(286), m_pDocument->GetStartTimeString()}, {TextId(287), m_pDocument->GetEndTimeString()},
        {TextId(288), m_pDocument->GetTotalTimeString()}, {TextId(481), m_pDocument->GetAbnormalLog()}};
    int row = 1;
    for (const auto& [id, value] : right) {
        sheet->writeStr(row, 4, Text(id));
        sheet->writeStr(row++, 5, value);
    }
    // The protocol table floats below the channels. With four channels written the last row is 14
    // and the protocol header goes to row 17; with none, row 10 comes back and the header goes to
    // row 13.
    const int lastChannelRow = WriteChannelTable(sheet);
    WriteProtocolTable(sheet, lastChannelRow + kRowsBeforeProtocol);
    sheet->setCol(0, 0, 20);
    sheet->setCol(1, 1, 24);
    sheet->setCol(2, 2, 29);
    sheet->setCol(4, 4, 24);
    sheet->setCol(5, 5, 29);
    sheet->setCol(6, 7, 24);
    return WRITE_OK;
}

int CDataBookWriter::WriteChannelTable(libxl::Sheet* sheet) const
{
    WriteTexts(sheet, kChannelHeaderRow, 1, {51, 54, 52, 423, 424, 119, 118});
    const CHardwareInfo hardware = m_pDocument->GetHardwareInfo();
    int row = kChannelHeaderRow;
    for (int channel = 0; channel < m_pDocument->GetChannelCount(); ++channel) {
        const CString dye = m_pDocument->GetOneChannelDyeName(channel);
        // The row advances only for channels that are written, while the printed number keeps the
        // channel's own position. If the middle one of three is skipped, rows 11 and 12 carry the
        // numbers 1 and 3.
        if (dye == kTurbidityDye) {
            continue;
        }
        ++row;
        sheet->writeNum(row, 1, channel + 1);
        const COLORREF color = m_pDocument->GetChannelColor(channel);
        CString rgb;
        rgb.Format(u"(%d,%d,%d)", GetRValue(color), GetGValue(color), GetBValue(color));
        sheet->writeStr(row, 2, rgb);
        sheet->writeStr(row, 3, dye);
        // FindChannel takes the one-based number, GetAmplifyParaBy the zero-based index. When
        // either gives null, its two cells stay empty but the row is kept.
        if (const CHardwareInfo::tagChannelEntry* entry = hardware.FindChannel(channel + 1)) {
            sheet->writeNum(row, 4, entry->nValue1);
            sheet->writeNum(row, 5, entry->nValue2);
        }
        if (const tagAnaAmplifyPara* para = m_pDocument->GetAmplifyParaBy(channel)) {
            WriteExportNumber(sheet, row, 6, para->dDeltaRnThreshold, false);
            WriteExportNumber(sheet, row, 7, para->dNormThreshold, false);
        }
    }
    return row;
}

void CDataBookWriter::WriteProtocolTable(libxl::Sheet* sheet, int headerRow) const
{
    WriteTexts(sheet, headerRow, 1, {131, 184, 425, 426, 427, 428, 429});
    int row = headerRow + 1;
    int number = 1;
    int segIndex = 0;
    // segIndex must advance together with the list pointer, as GetPreStepTemperature finds the
    // segment by index. Step numbers run on across segments, and firstNumber remembers where the
    // current one began.
    for (auto* seg = m_pDocument->GetSegment().head; seg != nullptr; seg = seg->next, ++segIndex) {
        const CSegItemInfo& segment = seg->value;
        const int steps = segment.GetStepNum();
        const int firstNumber = number;
        for (int stepIndex = 0; stepIndex < steps; ++stepIndex, ++number, ++row) {
            const CStepItemInfo* step = segment.GetStepAt(stepIndex);
            const bool last = stepIndex == steps - 1;
            const bool collectAll = step->GetBeCollectAll() != 0;
            sheet->writeNum(row, 1, number);
            sheet->writeNum(row, 2, step->m_fTemperature);
            sheet->writeNum(row, 3, step->m_nHoldSec);
            int goTo = 0;
            // A segment's last step carries the cycle count and jumps back to the first. For a
            // one-step segment followed by a two-step segment of 40 cycles, step 2 shows go-to 0
            // and count 1, and step 3 shows go-to 2 and count 40. A lone step keeps go-to 0.
            int count = last ? segment.m_nCycleNum : 1;
            if (collectAll) {
                goTo = number;
                const float previous = m_pDocument->GetPreStepTemperature(segIndex, stepIndex);
                // A collect-all step points to itself and counts the increments of its rise: from
                // 60 to 95 by 0.5 gives 70, with any fraction cut off. A zero increment would
                // divide by zero, so it and a step that does not rise take the segment's cycle
                // count.
                const bool rises = step->m_fTempIncrement != 0.0f && previous < step->m_fTemperature;
                count = rises ? static_cast<int>((step->m_fTemperature - previous) / step->m_fTempIncrement)
                              : segment.m_nCycleNum;
            } else if (last && steps > 1) {
                goTo = firstNumber;
            }
            sheet->writeNum(row, 4, goTo);
            sheet->writeNum(row, 5, count);
            sheet->writeStr(row, 6, step->GetBeNoneCollect() != 0 ? Text(152) : Text(151));
            if (collectAll) {
                sheet->writeNum(row, 7, step->m_fTempIncrement);
            }
        }
    }
}

void CDataBookWriter::WriteMeltValues(libxl::Sheet* sheet, int code, bool truncate,
                                      const std::vector<const CTubeInfo*>& wells) const
{
    const int points = m_pDocument->GetMeltDataNum();
    std::vector<double> values(static_cast<size_t>(points));
    for (int channel = 0; channel < m_pDocument->GetChannelCount(); ++channel) {
        const int start = 1 + channel * (points + kBlockExtraRows);
        int col = kFirstWellCol;
        for (const CTubeInfo* well : wells) {
            sheet->writeStr(start + 1, col, WellHeader(well, m_pDocument->GetColCount()));
            // One call fetches the whole curve, and only a result of 0 lets it be written. The
            // buffer is reused for all wells, so writing after another result could repeat an
            // earlier curve. The well still takes its column, with the heading alone.
            if (m_pDocument->GetMeltChannelFluY(well->m_nTubeIndex + 1, code, channel, points,
                                                values.data()) == 0) {
                for (int k = 0; k < points; ++k) {
                    WriteExportNumber(sheet, start + 2 + k, col, values[k], truncate);
                }
            }
            ++col;
        }
    }
}

int CDataBookWriter::WriteMeltSheets(libxl::Book* book)
{
    // These tests precede the book test, so a null document or a result-only export gives
    // MELT_SKIPPED even when book is null.
    if (m_pDocument == nullptr || IsResultOnlyExport()) {
        return MELT_SKIPPED;
    }
    if (book == nullptr) {
        return WRITE_NO_BOOK;
    }
    const int points = m_pDocument->GetMeltDataNum();
    // Stopping here also protects the vector sizes: a negative count cast to size_t would become
    // enormous.
    if (points <= 0) {
        return MELT_NO_DATA;
    }
    std::vector<double> temperatures(static_cast<size_t>(points));
    m_pDocument->GetMeltCycleX(1, points, temperatures.data());
    // Melt sheets list the wells row by row, with no orientation to choose, and share the one
    // temperature axis read above.
    const std::vector<const CTubeInfo*> wells = GetExportWells(0);
    // The failure code tells how far the export got: MELT_NO_PEAK_SHEET means that Melting Origin
    // is already filled. CODE_MELT_CURVE equals CODE_FILTERED in value, and only passing it to
    // GetMeltChannelFluY gives it the melt meaning.
    const struct
    {
        const char16_t* name;
        int code;
        bool truncate;
        int failure;
    } sheets[] = {{u"Melting Origin", CODE_MELT_CURVE, true, WRITE_NO_SHEET},
                  {u"Melting Peak", CODE_MELT_PEAK, false, MELT_NO_PEAK_SHEET}};
    for (const auto& melt : sheets) {
        libxl::Sheet* sheet = book->addSheet(melt.name);
        if (sheet == nullptr) {
            return melt.failure;
        }
        sheet->writeStr(0, 0, kFluorescenceTitle);
        sheet->setCol(0, 0, 16);
        sheet->setCol(1, 1, 12);
        WriteChannelBlocks(sheet, points, u"Temperature", temperatures);
        WriteMeltValues(sheet, melt.code, melt.truncate, wells);
    }
    return WRITE_OK;
}

int CDataBookWriter::WriteTemperatureSheet(libxl::Book* book)
{
    if (m_pDocument == nullptr) {
        return WRITE_NO_DOCUMENT;
    }
    if (m_pDocument->GetTempChannelCount() < 0 || book == nullptr) {
        return TEMPERATURE_BAD_CHANNELS;
    }
    const CTemperatureData* record = m_pDocument->GetTemperatureData();
    // The sheet is requested only when a record exists, so a run without one adds nothing to the
    // book.
    libxl::Sheet* sheet = record != nullptr ? book->addSheet(u"Temperature") : nullptr;
    if (sheet == nullptr) {
        return TEMPERATURE_NO_RECORD;
    }
    // Lid first, then the block channels, each with the record's channel it reads.
    std::vector<int> order;
    const int channels = record->GetChannelCount();
    // Channel 1 exists only with two or more channels. With four, the order is 1, 0, 2, 3 and the
    // titles read Lid Temperature, Channel(1), Channel(2), Channel(3), so a title's number is not
    // the record's index. A single channel is titled Channel(1), with no lid column.
    if (channels > kLidTemperatureChannel) {
        order.push_back(kLidTemperatureChannel);
    }
    for (int channel = 0; channel < channels; ++channel) {
        if (channel != kLidTemperatureChannel) {
            order.push_back(channel);
        }
    }
    const int lids = channels > kLidTemperatureChannel ? 1 : 0;
    sheet->writeStr(0, 0, u"Time");
    for (size_t i = 0; i < order.size(); ++i) {
        CString title;
        if (static_cast<int>(i) < lids) {
            title = u"Lid Temperature";
        } else {
            title.Format(u"Channel(%d)", static_cast<int>(i) - lids + 1);
        }
        sheet->writeStr(0, static_cast<int>(i) + 1, title);
    }
    for (int sample = 0; sample < record->GetDataCount(); ++sample) {
        WriteExportNumber(sheet, sample + 1, 0, record->GetOneTimeData(sample), false);
        for (size_t i = 0; i < order.size(); ++i) {
            WriteExportNumber(sheet, sample + 1, static_cast<int>(i) + 1,
                              record->GetOneTempData(order[i], sample), false);
        }
    }
    // The width is read before setCol changes it. Time takes column 0, so order.size() is the
    // index of the last temperature column.
    const double width = sheet->colWidth(0) * 1.8;
    sheet->setCol(0, static_cast<int>(order.size()), width);
    return WRITE_OK;
}
