#pragma once

#include "platform/CString.h"
#include "platform/Colors.h"

#include <vector>

class CExperimentData;
class CTubeInfo;

// What the result list of the analysis page shows: which (well, channel) pairs get a row,
// in which order, and the text of every cell. One row per selected well holding a sample,
// per channel whose analysis button is on, whose target there is selected.
class CResultList
{
public:
    enum eColumn
    {
        COL_NUMBER = 0,
        COL_WELL = 1,
        COL_SAMPLE_TYPE = 2,
        COL_SAMPLE_ID = 3,
        COL_DYE = 4,
        COL_TARGET = 5,
        COL_CT = 6, // read by the LIS upload
        COL_TM1 = 7,
        COL_TM2 = 8,
        COL_CALC_QUANTITY = 9,
        COL_STD_QUANTITY = 10,
        COL_SAMPLE_NAME = 11,
        COL_PROJECT = 12,
        COL_COLOR = 13, // a colour swatch, no text
        COL_CONCLUSION = 14,
        COL_COMMENTS = 15,
        COLUMN_COUNT = 16,
    };

    struct tagRowRef
    {
        int nWell = 0;    // 0-based, plate order
        int nChannel = 0; // 0-based
        bool operator==(const tagRowRef& other) const = default;
    };

    // The rows for the plate's selection flags (one per well, 1 = selected), in plate order
    // row by row and, within a well, by channel. Users of levels 1 and 6 never see the last
    // channel. Empty when the flags do not cover the document's wells.
    static std::vector<tagRowRef> CollectRows(const CExperimentData& document,
                                              const std::vector<int>& selection, int userLevel);

    // "N/A" outside 1 <= Ct < cycles, else "%.2lf".
    static CString FormatCt(double ct, int cycles);
    // "Tt" without a document or for a file of the Vexa instrument, else "Ct".
    static CString GetCtColumnTitle(const CExperimentData* document);
    // In the current language.
    static CString GetColumnTitle(int column, const CExperimentData* document);
    // Design pixels, before the x scale.
    static int GetColumnWidth(int column, bool english);

    // The text of one cell of the row for (well, channel); rowIndex counts from 0. The
    // colour column has no text (GetRowColor).
    static CString GetCellText(const CExperimentData& document, const tagRowRef& row, int rowIndex,
                               int column, int quantityDigits);
    static COLORREF GetRowColor(const CExperimentData& document, const tagRowRef& row);
};
