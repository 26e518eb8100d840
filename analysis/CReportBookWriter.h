#pragma once

#include "analysis/tagExportSettings.h"
#include "analysis/tagResultTable.h"

#include <vector>

class CExperimentData;
namespace libxl {
class Book;
class Sheet;
} // namespace libxl

// The sheets that carry the qualitative results: one printable report sheet per sample ID, and
// the "Result" sheet that opens the data workbook (judged per sample for an instrument-kit
// experiment, copied from the result list for any other).
class CReportBookWriter
{
public:
    enum eWriteResult
    {
        WRITE_OK = 0,
        WRITE_NO_BOOK = -1,
        WRITE_NO_DOCUMENT = -2,
        WRITE_NO_SHEET = -3, // the workbook refused a sheet
    };

    CReportBookWriter(CExperimentData* document, const tagExportSettings& settings);

    // Report sheets for every sample group with an ID other than "PC" and "NC", named after the
    // ID (made valid and unique; "Instrument" stays free for the sheet that follows them).
    int WriteSampleReportSheets(libxl::Book* book);
    int WriteVexaResultSheet(libxl::Book* book);
    int WriteResultSheet(libxl::Book* book, const tagResultTable& table);

    static constexpr const char16_t* kResultSheetName = u"Result";
    static constexpr const char16_t* kInstrumentSheetName = u"Instrument";

private:
    struct tagGroupRows
    {
        int nFirstRow;
        int nLastRow;
    };

    int CheckArguments(const libxl::Book* book) const;
    void WriteReportHeader(libxl::Book* book, libxl::Sheet* sheet) const;
    void WritePatientData(libxl::Book* book, libxl::Sheet* sheet, int wellIndex) const;
    void WriteResultCells(libxl::Book* book, libxl::Sheet* sheet, const CString& collectDate,
                          const CString& result) const;
    int VexaChannelCount() const;
    void WriteVexaHeader(libxl::Sheet* sheet, const std::vector<int>& channels) const;
    void WriteVexaWellRow(libxl::Sheet* sheet, int row, int number, int wellIndex, const CString& sampleId,
                          const std::vector<int>& channels) const;
    static void MergeGroupCells(libxl::Sheet* sheet, const std::vector<tagGroupRows>& groups);

    CExperimentData* m_pDocument;
    tagExportSettings m_settings;
};
