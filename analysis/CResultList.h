#pragma once

#include "controls/CMyLstCtrl.h"
#include "platform/CString.h"
#include "platform/Colors.h"

#include <vector>

class CExperimentData;
class CTubeInfo;
class CWnd;

// The result list of the analysis page: its grid, which (well, channel) pairs get a row, in
// which order, and the text of every cell. One row per selected well holding a sample, per
// channel whose analysis button is on, whose target there is selected. The page creates the
// grid (m_list, template 129, the page as parent) and hands its state to each operation.
class CResultList
{
public:
    // What the page holds that the list reads.
    struct tagPageState
    {
        CWnd* pOwner = nullptr; // the experiment window
        const CExperimentData* pDocument = nullptr;
        const std::vector<int>* pSelection = nullptr; // the plate's selection flags
        int nUserLevel = 0;
        int nQuantityDigits = 8;
    };

    // Results of RefreshChannelRows.
    enum eRefreshResult
    {
        REFRESH_OK = 0,
        REFRESH_BAD_CHANNEL = -1,
        REFRESH_NO_OWNER = -2,
        REFRESH_NO_SELECTION = -3,
        REFRESH_NO_ROWS = -4,
        REFRESH_NO_DOCUMENT = -5,
        REFRESH_BAD_WELL_COUNT = -6,
    };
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
    // The same as the list shows it: a calculated quantity with kShownQuantityDigits
    // significant digits; the exports keep GetCellText's digits.
    static CString GetShownCellText(const CExperimentData& document, const tagRowRef& row, int rowIndex,
                                    int column, int quantityDigits);
    static COLORREF GetRowColor(const CExperimentData& document, const tagRowRef& row);

    // Look and the sixteen columns; then the titles (SetResultListTitles) and the widths.
    void InitResultList();
    void SetResultListTitles(const tagPageState& page);
    // The English widths while the language is English.
    void SetResultListWidths();
    // Rebuilds every row; keeps the old rows when the page has no selection, no document or
    // a plate of another size.
    void FillResultList(const tagPageState& page);
    void AddResultRow(const CExperimentData& document, const tagRowRef& row, int quantityDigits);
    // Rewrites the Ct and calculated quantity of one channel's rows after its threshold moved.
    int RefreshChannelRows(const tagPageState& page, int channel);
    // Rewrites the sample-type names after a language switch.
    void RefreshSampleTypeColumn(const tagPageState& page);

    CMyLstCtrl m_list;

private:
    void FitTitles();
    static bool HasPlateRows(const tagPageState& page);
};
