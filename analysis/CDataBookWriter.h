#pragma once

#include "analysis/tagExportSettings.h"

#include <vector>

class CExperimentData;
class CTubeInfo;
namespace libxl {
class Book;
class Sheet;
} // namespace libxl

// The data workbook's sheets after "Result": the sample set, the fluorescence of every well and
// cycle at each processing stage, the instrument with its channels and protocol, the melt
// curves; and the temperature workbook of a run.
class CDataBookWriter
{
public:
    enum eWriteResult
    {
        WRITE_OK = 0,
        WRITE_NO_BOOK = -1,
        WRITE_NO_DOCUMENT = -2,
        WRITE_NO_SHEET = -3, // the workbook refused a sheet
    };
    // WriteMeltSheets also gives these.
    enum eMeltResult
    {
        MELT_SKIPPED = 1, // no document, or a simplified-level user with an instrument-kit file
        MELT_NO_DATA = 2,
        MELT_NO_PEAK_SHEET = -4,
    };
    // WriteTemperatureSheet gives WRITE_NO_DOCUMENT and these.
    enum eTemperatureResult
    {
        TEMPERATURE_BAD_CHANNELS = -2,
        TEMPERATURE_NO_RECORD = -3, // also a refused sheet
    };
    // Stage codes of the fluorescence curves.
    enum eCurveCode
    {
        CODE_ORIGIN = 0,
        CODE_CROSSTALK = 1,
        CODE_MEDIAN = 2,
        CODE_BASELINE = 3,
        CODE_TURBIDITY = 4,
        CODE_FILTERED = 5,
        CODE_NORMALIZED = 6,
        CODE_DELTA_RN = 7,
        CODE_MELT_CURVE = 5,
        CODE_MELT_PEAK = 14,
    };

    CDataBookWriter(CExperimentData* document, const tagExportSettings& settings);

    int WriteSampleSetSheet(libxl::Book* book, int orientation);
    int WriteFluorescenceSheets(libxl::Book* book, int orientation);
    int WriteInstrumentSheet(libxl::Book* book);
    int WriteMeltSheets(libxl::Book* book);
    // The "Temperature" sheet: time, the lid and then the block temperatures of every sample.
    int WriteTemperatureSheet(libxl::Book* book);

    // Wells that hold a sample, row by row (orientation 0) or column by column.
    std::vector<const CTubeInfo*> GetExportWells(int orientation) const;
    // Whether the data workbook carries only "Result" and "Instrument".
    bool IsResultOnlyExport() const;

private:
    struct tagStage
    {
        const char16_t* name;
        int code;
        bool truncate;
    };

    int CheckArguments(const libxl::Book* book) const;
    std::vector<tagStage> GetStages() const;
    void WriteChannelBlocks(libxl::Sheet* sheet, int rows, const char16_t* axisTitle,
                            const std::vector<double>& axis) const;
    void WriteStageValues(libxl::Sheet* sheet, const tagStage& stage,
                          const std::vector<const CTubeInfo*>& wells) const;
    void WriteMeltValues(libxl::Sheet* sheet, int code, bool truncate,
                         const std::vector<const CTubeInfo*>& wells) const;
    int WriteChannelTable(libxl::Sheet* sheet) const;
    void WriteProtocolTable(libxl::Sheet* sheet, int headerRow) const;
    CString ChannelTitle(int channel) const;

    CExperimentData* m_pDocument;
    tagExportSettings m_settings;
};

// A value as a sheet cell: nothing for a value that is not finite (the cell stays empty), else
// the value, truncated toward zero when asked.
bool WriteExportNumber(libxl::Sheet* sheet, int row, int col, double value, bool truncate);
