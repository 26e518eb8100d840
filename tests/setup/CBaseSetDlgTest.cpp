/*
 * Drives the basic settings page inside a parent window that records which instrument the page
 * reports. The fixture registers a demo and two simulated instruments, creates the window and then
 * the page, and the tests act through the page and its two panes. Choices arrive as window
 * messages, so a test pumps the message queue before it looks at what was recorded. The registry,
 * the language table and the public settings are shared by the whole program, so what a test
 * changes there is put back.
 */
#include "setup/CBaseSetDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "tests/setup/SetupTestScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

tagInstanceConstants Constants(const char16_t* name, const char16_t* sn)
{
    return tagInstanceConstants::Defaults(name, sn);
}

// A page inside a stand-in experiment window that records the instrument choices it is told.
class CRecordingWindow : public CDialogEx
{
public:
    CRecordingWindow() : CDialogEx(129) {}
    std::vector<int> chosen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CInstrumentInfoDlg::WM_INSTRUMENT_CHOSEN) {
            // The parameter carries a registry index, or -1 for no choice; the cast to int brings
            // the -1 back from the unsigned WPARAM.
            chosen.push_back(static_cast<int>(wParam));
            return 0;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
};

class CBaseSetDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartEnglishScreen();
        CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
        // A demo before the real instruments: list positions and registry indexes differ.
        registry->CreateInstanceDemo(u"admin");
        // The registry takes ownership of the instance and the fixture keeps a plain pointer,
        // which is good only until RemoveInstruments in TearDown. One instrument has a serial
        // number and the other an empty one, to cover both forms of the listed name.
        withSn = registry->AddInstance(std::make_unique<CInstanceSim>(Constants(u"Cycler", u"SN1"), 1));
        withoutSn = registry->AddInstance(std::make_unique<CInstanceSim>(Constants(u"Bare", u""), 2));
        ASSERT_TRUE(window.Create(129, nullptr));
        window.MoveWindow(CRect(0, 0, 1800, 700));
        // The page is a child of the recording window, so the window has to exist first; TearDown
        // destroys them in the opposite order.
        ASSERT_TRUE(page.Create(129, &window));
        page.MoveWindow(CRect(0, 0, 1800, 700));
        UiTestKit::Pump();
    }

    void TearDown() override
    {
        page.DestroyWindow();
        window.DestroyWindow();
        RemoveInstruments({withSn, withoutSn});
        EndEnglishScreen();
    }

    // Looks the index up by pointer, because the demo also takes a place in the registry and a
    // position in the list cannot stand for a registry index. An instance that is not registered
    // gives -1.
    int RegistryIndexOf(CInstancePCR* instance)
    {
        CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
        for (int i = 0; i < registry->GetInstanceCount(); ++i) {
            if (registry->GetInstancePCR(i) == instance) {
                return i;
            }
        }
        return -1;
    }

    CInstrumentInfoDlg& Panel() { return page.GetInstrumentPane(); }

    CRecordingWindow window;
    CBaseSetDlg page;
    CInstancePCR* withSn = nullptr;
    CInstancePCR* withoutSn = nullptr;
};

} // namespace

TEST_F(CBaseSetDlgTest, TheListNamesRealInstrumentsAndTellsTheirRegistryIndex)
{
    EXPECT_EQ(FormatInstrumentName(u"Cycler", u"SN1"), u"Cycler(SN1)");
    EXPECT_EQ(FormatInstrumentName(u"Bare", u""), u"Bare");
    CKitSelWnd& list = Panel().m_cbInstrument.list;
    ASSERT_EQ(list.GetCount(), 2); // the demo is never listed
    // These are positions in the list, which start at 0 for the first real instrument although the
    // demo was registered before it.
    EXPECT_EQ(list.FindString(u"Cycler(SN1)"), 0);
    EXPECT_EQ(list.FindString(u"Bare"), 1);

    page.SelectInstrument(u"Bare", u"");
    UiTestKit::Pump();
    EXPECT_EQ(Panel().m_cbInstrument.GetText(), u"Bare");
    // Stops the test here if no message came, since back() on an empty vector is undefined.
    ASSERT_FALSE(window.chosen.empty());
    EXPECT_EQ(window.chosen.back(), RegistryIndexOf(withoutSn));

    // Not listed: the text empties and the window is told there is no choice.
    page.SelectInstrument(u"Gone", u"X");
    UiTestKit::Pump();
    EXPECT_EQ(Panel().m_cbInstrument.GetText(), u"");
    EXPECT_EQ(window.chosen.back(), -1);
}

TEST_F(CBaseSetDlgTest, ChoosingAnInstrumentThatCannotRunShowsItsStatus)
{
    const struct
    {
        int status;
        int text; // 0: no tip
    } cases[] = {{5, 480}, {4, 479}, {7, 483}, {3, 0}};
    for (const auto& c : cases) {
        withSn->SetInstanceStatus(c.status);
        // Moves the choice away first, so that choosing the Cycler below is a real change in every
        // round of the loop.
        page.SelectInstrument(u"Bare", u"");
        UiTestKit::Pump();
        std::vector<CString> tips;
        if (c.text != 0) {
            // The answer has to be set up before the choice that opens the tip. It keeps the text
            // and closes the dialog; the cast throws if a dialog of another type appears.
            UiTestKit::AnswerDialog([&](CDialog& dialog) {
                tips.push_back(dynamic_cast<CMyGeneTipDlg&>(dialog).text);
                dialog.EndDialog(IDOK);
            });
        }
        page.SelectInstrument(u"Cycler", u"SN1");
        UiTestKit::Pump();
        if (c.text != 0) {
            ASSERT_EQ(tips.size(), 1u) << c.status;
            EXPECT_EQ(tips[0], CLanguageInfo::GetInstance()->GetText(c.text));
        }
        // The status only brings up a tip: the window is still told of the instrument, whether or
        // not it can run.
        EXPECT_EQ(window.chosen.back(), RegistryIndexOf(withSn));
        EXPECT_TRUE(UiTestKit::TakeProblems().empty()) << c.status;
    }
    // Back to 0, the value this test leaves behind once the four cases are done.
    withSn->SetInstanceStatus(0);
}

TEST_F(CBaseSetDlgTest, FieldsAndRunOptionsGoBothWays)
{
    CExperimentInfo info;
    info.SetExpName(u"Run 7");
    info.SetFilePath(u"/data/runs");
    info.SetComments(u"first, plate");
    info.m_nLidHeater = 0;
    info.m_nThermalCtrl = 1;
    page.SetExperimentInfo(&info);
    EXPECT_EQ(page.GetExperimentNameText(), u"Run 7");
    EXPECT_EQ(Panel().m_chkLid.checked, 0);

    // One field and one check box are changed after loading, so the values read back below must
    // come from the controls and not from the record that was loaded. The name and folder were
    // left alone and must return as they went in.
    page.GetExpeInfoPane().m_edComments.SetText(u"changed", TRUE, TRUE);
    Panel().m_chkTempControl.checked = 0;
    CExperimentInfo out;
    page.GetExperimentInfo(&out);
    EXPECT_EQ(out.GetExpName(), u"Run 7");
    EXPECT_EQ(out.GetFilePath(), u"/data/runs");
    EXPECT_EQ(out.GetComments(), u"changed");
    EXPECT_EQ(out.m_nLidHeater, 0);
    EXPECT_EQ(out.m_nThermalCtrl, 0);
}

TEST_F(CBaseSetDlgTest, ARunLocksTheFieldsAndItsEndFreesThem)
{
    CExpeInfoDlg& pane = page.GetExpeInfoPane();
    // Mode 2 locks the page and mode 3 frees it. Both return 0 when they take effect, and asking
    // for mode 3 a second time returns 1.
    EXPECT_EQ(page.SetEditMode(2), 0);
    EXPECT_EQ(pane.m_edName.enabled, FALSE);
    EXPECT_EQ(Panel().m_cbInstrument.enabled, FALSE);
    EXPECT_FALSE(Panel().m_chkTempControl.IsWindowEnabled());
    EXPECT_EQ(page.SetEditMode(3), 0);
    EXPECT_EQ(pane.m_edComments.enabled, TRUE);
    EXPECT_EQ(Panel().m_cbInstrument.enabled, TRUE);
    EXPECT_TRUE(Panel().m_chkTempControl.IsWindowEnabled());
    // Freeing the page does not enable everything: the lid check box stays disabled here while the
    // temperature control comes back.
    EXPECT_FALSE(Panel().m_chkLid.IsWindowEnabled());
    EXPECT_EQ(page.SetEditMode(3), 1);
}

TEST_F(CBaseSetDlgTest, BrowseOpensAtTheUsersDataFolderAndShowsTheChoice)
{
    // The folder is a temporary string where the pane asks for it: the picker must keep its own.
    const CString dataFolder = u"/tmp/amplora-browse/用户/Data/";
    CPublicInfo::GetInstance()->SetUserDataSavePath(dataFolder);
    CExpeInfoDlg& pane = page.GetExpeInfoPane();
    // Differs from the data folder, so the starts checked at the end show that the picker opens at
    // the data folder and not at what the field holds.
    pane.m_edFolder.SetText(u"/old/folder", TRUE, FALSE);

    UiTestKit::CancelFileDialog();
    // SendMessage returns only after the click has been handled, so the picker's answer must be
    // prepared before it, and the field can be checked straight after.
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(CExpeInfoDlg::IDC_BROWSE, BN_CLICKED), 0);
    EXPECT_EQ(pane.GetFolderText(), u"/old/folder") << "cancelled: the field keeps its folder";

    UiTestKit::AnswerFileDialog(u"/data/runs/第二");
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(CExpeInfoDlg::IDC_BROWSE, BN_CLICKED), 0);
    EXPECT_EQ(pane.GetFolderText(), u"/data/runs/第二");
    // One start for the cancelled picker and one for the answered one; the folder chosen in
    // between does not move the starting place.
    EXPECT_EQ(UiTestKit::FileDialogStarts(), (std::vector<CString>{dataFolder, dataFolder}));
    // The public settings outlive the test, so the path is emptied again for the tests that
    // follow.
    CPublicInfo::GetInstance()->SetUserDataSavePath(CString());
}
