/*
 * Tests the amplification crosstalk dialog: how its grid maps to the document's coefficient
 * matrix, what Save writes back and when it reports a change. The fixture's document has a
 * turbidity channel that the grid leaves out, so five of six channels appear. The lambda given to
 * Run works in the open dialog and ends it, and the matrix is checked afterwards.
 */
#include "analysis/CCrossSetDlg.h"

#include "ParamDialogTestKit.h"
#include "external/cyclonix/CExperimentData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Six channels, the turbidity channel last and channel 5 without a dye name.
class CCrossSetDlgTest : public ParamDialogTest
{
protected:
    void SetUp() override
    {
        ParamDialogTest::SetUp();
        const std::vector<CString> dyes = {u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"", u"MOT"};
        m_doc.InitDyeChannelInfo(dyes, std::vector<COLORREF>(dyes.size(), 0));
        // The matrix is indexed [row][column] from 0, while grid column 0 holds the channel names,
        // so [0][2] appears in grid cell (0, 3).
        m_doc.m_ppAmpCrosstalk[0][2] = 0.14f;
        m_doc.m_ppAmpCrosstalk[1][3] = 0.15f;
        m_doc.m_ppAmpCrosstalk[5][0] = 0.7f; // the turbidity channel's, never shown
    }

    CExperimentData m_doc;
};

TEST_F(CCrossSetDlgTest, GridShowsTheSquareWithoutTheTurbidityChannel)
{
    CCrossSetDlg dialog(&m_doc);
    Run<CCrossSetDlg>(dialog, [](CCrossSetDlg& shown) {
        const CMyLstCtrl& grid = shown.m_grid;
        ASSERT_EQ(grid.GetRowCount(), 5);
        ASSERT_EQ(grid.GetColumnCount(), 6);
        EXPECT_EQ(grid.GetColumnTitle(0), CString(u"Channel"));
        EXPECT_EQ(grid.GetColumnTitle(3), CString(u"VIC"));
        // The empty dye name at index 4 is replaced by Channel and the number counted from 1.
        EXPECT_EQ(grid.GetColumnTitle(5), CString(u"Channel5"));
        EXPECT_EQ(grid.GetCellText(4, 0), CString(u"Channel5"));
        EXPECT_EQ(grid.GetCellText(0, 3), CString(u"0.140"));
        EXPECT_EQ(grid.GetCellText(2, 2), CString(u"0.000"));
        for (int i = 0; i < 5; ++i) {
            // Cell (i, i + 1) is a channel against itself, the matrix diagonal, for example (2, 3)
            // for [2][2].
            EXPECT_TRUE(grid.GetCell(i, i + 1)->bReadOnly) << i;
        }
        Click(shown, CCrossSetDlg::kCancelId);
    });
}

TEST_F(CCrossSetDlgTest, TypedCoefficientsAreStoredAndTheRestKept)
{
    CCrossSetDlg dialog(&m_doc);
    EXPECT_EQ(Run<CCrossSetDlg>(dialog,
                                [](CCrossSetDlg& shown) {
                                    CMyLstCtrl& grid = shown.m_grid;
                                    EXPECT_TRUE(TypeInto(grid, 2, 5, u"0.25"));
                                    // -0.5 is raised to 0, so the 0.15 that SetUp put in [1][3]
                                    // ends up as 0.
                                    EXPECT_TRUE(TypeInto(grid, 1, 4, u"-0.5"));
                                    EXPECT_EQ(grid.GetCellText(1, 4), CString(u"0.00"));
                                    EXPECT_FALSE(TypeInto(grid, 3, 4, u"0.9")) << "the diagonal";
                                    Click(shown, CCrossSetDlg::kSaveId);
                                }),
              IDOK);
    EXPECT_EQ(dialog.m_bChanged, 1);
    EXPECT_FLOAT_EQ(m_doc.m_ppAmpCrosstalk[2][4], 0.25f);
    EXPECT_FLOAT_EQ(m_doc.m_ppAmpCrosstalk[1][3], 0.0f);
    EXPECT_FLOAT_EQ(m_doc.m_ppAmpCrosstalk[0][2], 0.14f);
    EXPECT_FLOAT_EQ(m_doc.m_ppAmpCrosstalk[3][3], 0.0f);
    // The hidden channel's row has to survive a Save that writes the visible square.
    EXPECT_FLOAT_EQ(m_doc.m_ppAmpCrosstalk[5][0], 0.7f);
    EXPECT_FLOAT_EQ(m_doc.m_ppMeltCrosstalk[2][4], 0.0f) << "the melt matrix is the melt dialog's";
}

// The grid shows three decimals, so only a coefficient with more counts as changed untouched.
TEST_F(CCrossSetDlgTest, SaveWithoutEditsChangesOnlyCoefficientsWithMoreDecimals)
{
    CCrossSetDlg same(&m_doc);
    Run<CCrossSetDlg>(same, [](CCrossSetDlg& shown) { Click(shown, CCrossSetDlg::kSaveId); });
    // 0.14 and 0.15 read back unchanged from their three-decimal texts, so nothing counts as
    // changed.
    EXPECT_EQ(same.m_bChanged, 0);

    // Shown as 0.123, which differs from 0.12345, so Save stores the rounded value and reports a
    // change.
    m_doc.m_ppAmpCrosstalk[3][1] = 0.12345f;
    CCrossSetDlg rounded(&m_doc);
    Run<CCrossSetDlg>(rounded, [](CCrossSetDlg& shown) { Click(shown, CCrossSetDlg::kSaveId); });
    EXPECT_EQ(rounded.m_bChanged, 1);
    EXPECT_FLOAT_EQ(m_doc.m_ppAmpCrosstalk[3][1], 0.123f);
}

TEST_F(CCrossSetDlgTest, CancelAndMissingDocumentStoreNothing)
{
    CCrossSetDlg dialog(&m_doc);
    EXPECT_EQ(Run<CCrossSetDlg>(dialog,
                                [](CCrossSetDlg& shown) {
                                    TypeInto(shown.m_grid, 0, 2, u"0.5");
                                    Click(shown, CCrossSetDlg::kCancelId);
                                }),
              IDCANCEL);
    EXPECT_FLOAT_EQ(m_doc.m_ppAmpCrosstalk[0][1], 0.0f);

    // Without a document the grid stays empty, and Save still closes with IDOK but reports no
    // change.
    CCrossSetDlg empty(nullptr);
    EXPECT_EQ(Run<CCrossSetDlg>(empty,
                                [](CCrossSetDlg& shown) {
                                    EXPECT_EQ(shown.m_grid.GetRowCount(), 0);
                                    Click(shown, CCrossSetDlg::kSaveId);
                                }),
              IDOK);
    EXPECT_EQ(empty.m_bChanged, 0);
}

// Without a turbidity channel every channel has its coefficients.
TEST_F(CCrossSetDlgTest, WithoutTurbidityChannelEveryChannelIsEdited)
{
    // A document of its own, because the one in the fixture has a turbidity channel; here the last
    // channel, ROX, keeps its row and column.
    CExperimentData doc;
    doc.InitDyeChannelInfo({u"FAM", u"VIC", u"ROX"}, {0, 0, 0});
    CCrossSetDlg dialog(&doc);
    Run<CCrossSetDlg>(dialog, [](CCrossSetDlg& shown) {
        EXPECT_EQ(shown.m_grid.GetRowCount(), 3);
        EXPECT_EQ(shown.m_grid.GetColumnTitle(3), CString(u"ROX"));
        EXPECT_TRUE(TypeInto(shown.m_grid, 2, 1, u"0.05"));
        Click(shown, CCrossSetDlg::kSaveId);
    });
    EXPECT_FLOAT_EQ(doc.m_ppAmpCrosstalk[2][0], 0.05f);
}

} // namespace
