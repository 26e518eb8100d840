/*
 * Runs the melt parameter dialog against a six-channel document and checks what its two grids show
 * and what saving or cancelling leaves in the document. The fixture fills the document first; a
 * test then passes Run a lambda that works in the open dialog and ends it with the Save or Cancel
 * button. What was stored is read back after Run returns, from the document and from the dialog's
 * change flags, so the dialog object has to outlive Run.
 */
#include "analysis/CAnaMeltParamDlg.h"

#include "ParamDialogTestKit.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Six channels with one melt row each; the turbidity channel last.
class CAnaMeltParamDlgTest : public ParamDialogTest
{
protected:
    void SetUp() override
    {
        ParamDialogTest::SetUp();
        const std::vector<CString> dyes = {u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"};
        m_doc.InitDyeChannelInfo(dyes, std::vector<COLORREF>(dyes.size(), 0));
        CDataAnalysisPara* para = m_doc.GetAnalysisPara();
        // The rows have to be there before the loop, which writes through the pointers that
        // GetMeltCurveParaBy returns for 0 to 5.
        para->SetMeltCurveParaCount(6);
        for (int i = 0; i < 6; ++i) {
            tagAnaMeltCurvePara* row = para->GetMeltCurveParaBy(i);
            // Channel numbers count from 1 and row indexes from 0, so VIC at index 2 is channel 3.
            row->nChannelNo = i + 1;
            row->strDye = dyes[static_cast<size_t>(i)];
            row->strChannelName = dyes[static_cast<size_t>(i)];
        }
        Melt(2).dPeakThreshold = 12.5;
        // Both indexes count from 0, row channel first: [0][2] is FAM's row under VIC. The grid
        // shows it in cell (0, 3), because the coefficients start at grid column 1.
        m_doc.m_ppMeltCrosstalk[0][2] = 0.14f;
    }

    // Gives the document's own row rather than a copy, so a read after Run sees what Save stored.
    tagAnaMeltCurvePara& Melt(int i) { return *m_doc.GetAnalysisPara()->GetMeltCurveParaBy(i); }

    CExperimentData m_doc;
};

TEST_F(CAnaMeltParamDlgTest, GridsShowTheRowsAndTheMeltMatrix)
{
    CAnaMeltParamDlg dialog(&m_doc);
    Run<CAnaMeltParamDlg>(dialog, [](CAnaMeltParamDlg& shown) {
        const CMyLstCtrl& melt = shown.m_meltGrid;
        ASSERT_EQ(melt.GetRowCount(), 6);
        EXPECT_EQ(melt.GetColumnTitle(CAnaMeltParamDlg::COL_MIN_TEMP), CString(u"Start temperature (℃)"));
        EXPECT_EQ(melt.GetCellText(2, CAnaMeltParamDlg::COL_CHANNEL), CString(u"VIC"));
        // SetUp leaves the temperatures alone, so 60.00 is the start a new row has.
        EXPECT_EQ(melt.GetCellText(2, CAnaMeltParamDlg::COL_MIN_TEMP), CString(u"60.00"));
        EXPECT_EQ(melt.GetCellText(2, CAnaMeltParamDlg::COL_PEAK_THRESHOLD), CString(u"12.50"));
        const CMyLstCtrl& matrix = shown.m_matrixGrid;
        // One row fewer than the melt grid: the turbidity channel MOT has a melt row but no row in
        // the matrix grid.
        EXPECT_EQ(matrix.GetRowCount(), 5);
        EXPECT_EQ(matrix.GetColumnTitle(5), CString(u"ROX"));
        EXPECT_EQ(matrix.GetCellText(0, 3), CString(u"0.140"));
        EXPECT_EQ(shown.m_channelFlags.count, 6);
        Click(shown, CAnaMeltParamDlg::kCancelId);
    });
}

TEST_F(CAnaMeltParamDlgTest, TypedValuesAreClampedStoredAndFlaggedByText)
{
    CAnaMeltParamDlg dialog(&m_doc);
    EXPECT_EQ(Run<CAnaMeltParamDlg>(
                  dialog,
                  [](CAnaMeltParamDlg& shown) {
                      CMyLstCtrl& melt = shown.m_meltGrid;
                      // 2 is raised to the lower limit 4, and the cell shows 4.00 at once, before
                      // Save.
                      EXPECT_TRUE(TypeInto(melt, 0, CAnaMeltParamDlg::COL_MIN_TEMP, u"2"));
                      EXPECT_EQ(melt.GetCellText(0, CAnaMeltParamDlg::COL_MIN_TEMP), CString(u"4.00"));
                      EXPECT_TRUE(TypeInto(melt, 1, CAnaMeltParamDlg::COL_PEAK_THRESHOLD, u"-1"));
                      EXPECT_EQ(melt.GetCellText(1, CAnaMeltParamDlg::COL_PEAK_THRESHOLD), CString(u"0.00"));
                      // The same value typed differently still counts: the texts differ.
                      EXPECT_TRUE(TypeInto(melt, 3, CAnaMeltParamDlg::COL_MIN_TEMP, u"60"));
                      // Ends the wrong way round are stored as typed.
                      EXPECT_TRUE(TypeInto(melt, 4, CAnaMeltParamDlg::COL_MIN_TEMP, u"95"));
                      EXPECT_TRUE(TypeInto(melt, 4, CAnaMeltParamDlg::COL_MAX_TEMP, u"55"));
                      Click(shown, CAnaMeltParamDlg::kSaveId);
                  }),
              IDOK);
    EXPECT_DOUBLE_EQ(Melt(0).dMinTemp, 4.0);
    EXPECT_DOUBLE_EQ(Melt(1).dPeakThreshold, 0.0);
    EXPECT_DOUBLE_EQ(Melt(3).dMinTemp, 60.0);
    EXPECT_DOUBLE_EQ(Melt(4).dMinTemp, 95.0);
    EXPECT_DOUBLE_EQ(Melt(4).dMaxTemp, 55.0);
    const auto& flags = dialog.m_channelFlags.flags;
    // The three flags of a row stand for start temperature, end temperature and peak threshold, in
    // that order; row 4 had both temperatures typed and gives {1, 1, 0}.
    EXPECT_EQ(flags[0], (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(flags[1], (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(flags[3], (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(flags[4], (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(flags[2], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(dialog.m_bMatrixChanged, 0);
    EXPECT_TRUE(dialog.AnythingChanged());
}

TEST_F(CAnaMeltParamDlgTest, MatrixEditsReachTheMeltMatrixOnly)
{
    CAnaMeltParamDlg dialog(&m_doc);
    Run<CAnaMeltParamDlg>(dialog, [](CAnaMeltParamDlg& shown) {
        // Grid cell (3, 1) is the coefficient [3][0], one column further left in the matrix.
        EXPECT_TRUE(TypeInto(shown.m_matrixGrid, 3, 1, u"0.08"));
        Click(shown, CAnaMeltParamDlg::kSaveId);
    });
    EXPECT_EQ(dialog.m_bMatrixChanged, 1);
    EXPECT_FLOAT_EQ(m_doc.m_ppMeltCrosstalk[3][0], 0.08f);
    EXPECT_FLOAT_EQ(m_doc.m_ppMeltCrosstalk[0][2], 0.14f);
    EXPECT_FLOAT_EQ(m_doc.m_ppAmpCrosstalk[3][0], 0.0f);
    EXPECT_EQ(dialog.m_channelFlags.AnyChanged(), 0);
}

TEST_F(CAnaMeltParamDlgTest, UntouchedSaveAndCancelChangeNothing)
{
    // A copy by value: a pointer would lead to the object the dialog works on, which would then be
    // compared with itself.
    const CDataAnalysisPara before = *m_doc.GetAnalysisPara();
    CAnaMeltParamDlg untouched(&m_doc);
    Run<CAnaMeltParamDlg>(untouched,
                          [](CAnaMeltParamDlg& shown) { Click(shown, CAnaMeltParamDlg::kSaveId); });
    EXPECT_FALSE(untouched.AnythingChanged());
    EXPECT_TRUE(*m_doc.GetAnalysisPara() == before);

    CAnaMeltParamDlg cancelled(&m_doc);
    EXPECT_EQ(Run<CAnaMeltParamDlg>(cancelled,
                                    [](CAnaMeltParamDlg& shown) {
                                        // Both grids get an edit, so Cancel has something to
                                        // discard in the rows and in the matrix.
                                        TypeInto(shown.m_meltGrid, 0, CAnaMeltParamDlg::COL_MAX_TEMP, u"80");
                                        TypeInto(shown.m_matrixGrid, 0, 2, u"0.3");
                                        Click(shown, CAnaMeltParamDlg::kCancelId);
                                    }),
              IDCANCEL);
    EXPECT_TRUE(*m_doc.GetAnalysisPara() == before);
    EXPECT_FLOAT_EQ(m_doc.m_ppMeltCrosstalk[0][1], 0.0f);
}

} // namespace
