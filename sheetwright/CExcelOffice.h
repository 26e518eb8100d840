#pragma once

// Appends tables of numbers to workbook files through the spreadsheet application's automation
// interface. Every export probes the file, starts the application, opens the workbook (or makes
// one), writes on its sheet below what is there, saves under the same path and quits. Returns 1
// when the table was saved, 0 when the export stopped (after a message where one is due), with
// everything it opened closed again either way. The last int argument of each export is unused.

#include "sheetwright/SheetwrightExport.h"

#include "external/automation/XlApplication.h"
#include "external/automation/XlRange.h"
#include "external/automation/XlSheets.h"
#include "external/automation/XlWorksheet.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/CString.h"
#include "platform/CUIntArray.h"

#include <memory>

class SHEETWRIGHT_API CExcelOffice
{
public:
    CExcelOffice();
    virtual ~CExcelOffice();
    CExcelOffice(const CExcelOffice&) = delete;
    CExcelOffice& operator=(const CExcelOffice&) = delete;

    // Rows "index, value" (index from 1) on sheet "Data". An empty array: message, result 1.
    int SaveDataByOle(const CUIntArray& data, CString path, int unused);
    // One row "local time, value" on sheet "Data".
    int SaveDataByOle(int value, CString path, int unused);
    // A title row, a time row and the values in columns of rowsPerCol on sheet "Data".
    int SaveDataByOleNCol(const CUIntArray& data, CString path, int rowsPerCol, int unused);
    // The same block for six arrays on the sheets "FAM1", "Cy5", "VIC", "FAM4", "ROX", "Cy3".
    int SaveDataByOleNsheetMcol(const CUIntArray& a1, const CUIntArray& a2, const CUIntArray& a3,
                                const CUIntArray& a4, const CUIntArray& a5, const CUIntArray& a6,
                                int rowsPerCol, CString path, int unused);

private:
    enum class Probe
    {
        OpenExisting,
        CreateMissing
    };

    bool ProbeFile(const CString& path, Probe probe);
    bool StartApplication(const char16_t* failureMessage);
    bool OpenWorkbook(const CString& path);
    bool UseDataSheet();
    bool UseChannelSheet(const char16_t* name);
    bool FirstFreeRow(int& row);
    bool WriteColumnBlock(const CUIntArray& data, int row, int rowsPerCol);
    bool AutoFitColumns();
    int SaveAndQuit(const CString& path);
    int Abandon();
    void ReleaseDrivers();

    CFile m_probeFile;
    CFileException m_probeError;
    std::unique_ptr<automation::XlApplication> m_application;
    automation::XlWorkbook* m_workbook = nullptr;
    automation::XlWorkbooks* m_workbooks = nullptr;
    automation::XlWorksheet m_worksheet;
    automation::XlSheets m_sheets;
    automation::XlRange m_range;
    bool m_oleInitialised = false;
};
