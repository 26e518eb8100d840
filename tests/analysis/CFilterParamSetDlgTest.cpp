/*
 * Drives the filter parameter dialog through its controls and checks what reaches the document's
 * filter list. Item 0 of the list belongs to the median controls and items 1 to 5 to the five
 * smoothing rows, so smoothing row i edits item i + 1. Each test hands Run a callback that works
 * on the shown dialog and ends by clicking Save or Cancel; Run then returns the dialog's result.
 * After that the test reads the list and the dialog's change flag.
 */
#include "analysis/CFilterParamSetDlg.h"

#include "ParamDialogTestKit.h"
#include "external/cyclonix/CExperimentData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The application's default list: the median filter on, the first smoothing filter on.
class CFilterParamSetDlgTest : public ParamDialogTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base fixture's set-up, so that has to be called explicitly.
        ParamDialogTest::SetUp();
        m_doc.SetFilterList(CExperimentData::DefaultFilterList());
    }

    CExperimentData m_doc;
};

TEST_F(CFilterParamSetDlgTest, ControlsShowTheList)
{
    ASSERT_EQ(m_doc.GetFilterCount(), 6);
    CFilterParamSetDlg dialog(&m_doc);
    Run<CFilterParamSetDlg>(dialog, [](CFilterParamSetDlg& shown) {
        EXPECT_EQ(shown.m_medianCheck.checked, 1);
        EXPECT_EQ(shown.m_medianWindow.GetText(), CString(u"5"));
        EXPECT_EQ(shown.m_medianTimes.GetText(), CString(u"1"));
        EXPECT_EQ(shown.m_smoothingChecks[0].checked, 1);
        EXPECT_EQ(shown.m_smoothingChecks[1].checked, 0);
        EXPECT_EQ(shown.m_smoothingEdits[0][CFilterParamSetDlg::EDIT_FORWARD].GetText(), CString(u"1"));
        EXPECT_EQ(shown.m_smoothingEdits[0][CFilterParamSetDlg::EDIT_BACKWARD].GetText(), CString(u"3"));
        // Row 4 is the last smoothing row and shows item 5.
        EXPECT_EQ(shown.m_smoothingEdits[4][CFilterParamSetDlg::EDIT_TIMES].GetText(), CString(u"3"));
        EXPECT_FALSE(shown.m_btnDefault.IsWindowVisible());
        Click(shown, CFilterParamSetDlg::kCancelId);
    });
}

TEST_F(CFilterParamSetDlgTest, EditsAreStoredAsTypedAndTypesRewritten)
{
    m_doc.GetFilterBy(3)->nType = 0; // shown as nothing, stored as a smoothing filter
    // No control shows the median item's second parameter. The 9 must still be there after saving.
    m_doc.GetFilterBy(0)->nParam2 = 9;
    CFilterParamSetDlg dialog(&m_doc);
    EXPECT_EQ(Run<CFilterParamSetDlg>(dialog,
                                      [](CFilterParamSetDlg& shown) {
                                          // The window size is stored as typed, with no upper
                                          // limit applied at 10000.
                                          TypeInto(shown.m_medianWindow, u"10000");
                                          // An emptied edit is stored as 0, which is the third
                                          // value of item 2 below.
                                          TypeInto(shown.m_smoothingEdits[1][CFilterParamSetDlg::EDIT_TIMES],
                                                   u"");
                                          ClickControl(shown.m_smoothingChecks[1]);
                                          EXPECT_EQ(shown.m_smoothingChecks[1].checked, 1);
                                          Click(shown, CFilterParamSetDlg::kSaveId);
                                      }),
              IDOK);
    EXPECT_EQ(dialog.m_bChanged, 1);
    // The values are enable, type, times, first parameter, second parameter. For the median item
    // the first parameter is the window; for a smoothing item the two are forward and backward.
    EXPECT_EQ(*m_doc.GetFilterBy(0), (tagFilterItem{1, 1, 1, 10000, 9}));
    EXPECT_EQ(*m_doc.GetFilterBy(2), (tagFilterItem{1, 2, 0, 1, 3}));
    EXPECT_EQ(*m_doc.GetFilterBy(3), (tagFilterItem{0, 2, 0, 0, 0})) << "its controls were empty";
    // Nobody touched this row, so its values pass through the controls and back unchanged.
    EXPECT_EQ(*m_doc.GetFilterBy(4), (tagFilterItem{0, 2, 3, 1, 3}));
}

TEST_F(CFilterParamSetDlgTest, UntouchedSaveAndCancelChangeNothing)
{
    CFilterParamSetDlg untouched(&m_doc);
    Run<CFilterParamSetDlg>(untouched,
                            [](CFilterParamSetDlg& shown) { Click(shown, CFilterParamSetDlg::kSaveId); });
    // Save compares the controls with the list, so equal values do not count as a change.
    EXPECT_EQ(untouched.m_bChanged, 0);

    CFilterParamSetDlg cancelled(&m_doc);
    EXPECT_EQ(Run<CFilterParamSetDlg>(cancelled,
                                      [](CFilterParamSetDlg& shown) {
                                          TypeInto(shown.m_medianTimes, u"7");
                                          Click(shown, CFilterParamSetDlg::kCancelId);
                                      }),
              IDCANCEL);
    // The 7 typed before Cancel is dropped and the default 1 remains.
    EXPECT_TRUE(m_doc.GetFilterBy(0)->nTimes == 1);
}

// Only the items the list holds are compared and written; items past the sixth stay.
TEST_F(CFilterParamSetDlgTest, ShorterAndLongerListsKeepTheirLength)
{
    std::vector<tagFilterItem> shorter = CExperimentData::DefaultFilterList();
    // Two items are left: the median filter and smoothing row 0.
    shorter.resize(2);
    m_doc.SetFilterList(shorter);
    CFilterParamSetDlg dialog(&m_doc);
    Run<CFilterParamSetDlg>(dialog, [](CFilterParamSetDlg& shown) {
        TypeInto(shown.m_smoothingEdits[0][CFilterParamSetDlg::EDIT_FORWARD], u"2");
        // Row 3 would be item 4, which this list lacks. The typed value is dropped and the list
        // does not grow, while row 0's edit is stored in item 1.
        TypeInto(shown.m_smoothingEdits[3][CFilterParamSetDlg::EDIT_FORWARD], u"4");
        Click(shown, CFilterParamSetDlg::kSaveId);
    });
    EXPECT_EQ(dialog.m_bChanged, 1);
    ASSERT_EQ(m_doc.GetFilterCount(), 2);
    EXPECT_EQ(m_doc.GetFilterBy(1)->nParam1, 2);

    std::vector<tagFilterItem> longer = CExperimentData::DefaultFilterList();
    // This seventh item has no controls, so it must come through a save that changes another item.
    longer.push_back({1, 2, 7, 7, 7});
    m_doc.SetFilterList(longer);
    CFilterParamSetDlg again(&m_doc);
    Run<CFilterParamSetDlg>(again, [](CFilterParamSetDlg& shown) {
        // The median filter is on by default, so one click turns it off.
        ClickControl(shown.m_medianCheck);
        Click(shown, CFilterParamSetDlg::kSaveId);
    });
    EXPECT_EQ(m_doc.GetFilterBy(0)->bEnable, 0);
    EXPECT_EQ(*m_doc.GetFilterBy(6), (tagFilterItem{1, 2, 7, 7, 7}));
}

TEST_F(CFilterParamSetDlgTest, WithoutDocumentNothingIsStored)
{
    // The dialog still opens and closes with IDOK, but without a list there is nothing to compare
    // or change.
    CFilterParamSetDlg dialog(nullptr);
    EXPECT_EQ(Run<CFilterParamSetDlg>(
                  dialog, [](CFilterParamSetDlg& shown) { Click(shown, CFilterParamSetDlg::kSaveId); }),
              IDOK);
    EXPECT_EQ(dialog.m_bChanged, 0);
}

} // namespace
