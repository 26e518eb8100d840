// The project base-information pane in both hosts: what a new pane shows, loading and saving a
// project (an unlisted type survives the round trip), which edits are reported, the edit modes
// and a language switch.

#include "setup/CPrjBaseInfoDlg.h"

#include "external/cyclonix/CReagentItem.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "tests/setup/SetupTestScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct tagReport
{
    int fieldId;
    CString text;
};

// Keeps the field id and the text of a report in the order of arrival and drops the other two
// arguments. A test can therefore check both which edits were reported and in what sequence.
class CRecordingListener : public CInterfaceB
{
public:
    void OnBaseInfoChanged(int fieldId, CString text, int, double) override
    {
        reports.push_back({fieldId, text});
    }
    std::vector<tagReport> reports;
};

class CPrjBaseInfoDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartEnglishScreen();
        ASSERT_TRUE(host.Create(129, nullptr));
        host.MoveWindow(0, 0, 600, 400);
        host.ShowWindow(SW_SHOW);
    }

    // A test that never called Open leaves pane null, hence the check. The child window goes
    // before its parent, and the English screen is ended last because both windows were made under
    // it.
    void TearDown() override
    {
        if (pane) {
            pane->DestroyWindow();
        }
        host.DestroyWindow();
        EndEnglishScreen();
    }

    // Builds a shown pane in the given host mode and pumps the queue, so messages left over from
    // creation are handled before the test looks at it. The returned reference ends with the next
    // Open, which replaces the object held in pane.
    CPrjBaseInfoDlg& Open(int hostMode)
    {
        pane = std::make_unique<CPrjBaseInfoDlg>(hostMode, &host, &listener);
        EXPECT_TRUE(pane->Create(129, &host));
        pane->MoveWindow(0, 0, 369, 298);
        pane->ShowWindow(SW_SHOW);
        UiTestKit::Pump();
        return *pane;
    }

    // Index 0 gives text 33, index 1 gives 219 and other values give 220. The text is looked up at
    // the moment of the call, so after a language switch the same index yields the new language.
    static CString TypeText(int index)
    {
        return CLanguageInfo::GetInstance()->GetText(index == 0 ? 33 : index == 1 ? 219 : 220);
    }

    CDialogEx host{129};
    CRecordingListener listener;
    // Declared after host and listener, so it is destroyed before them; the pane was given
    // pointers to both.
    std::unique_ptr<CPrjBaseInfoDlg> pane;
};

TEST_F(CPrjBaseInfoDlgTest, ANewPaneShowsTypeOneAndTwentyMicrolitres)
{
    CPrjBaseInfoDlg& info = Open(CPrjBaseInfoDlg::kHostSetupPage);
    EXPECT_EQ(info.m_cbType.GetText(), TypeText(1));
    EXPECT_EQ(info.m_edVolume.GetText(), CString(u"20"));
    EXPECT_TRUE(info.m_edName.GetText().IsEmpty());
    EXPECT_FALSE(info.m_edUnit.IsWindowVisible()) << "the unit is never shown";
    EXPECT_TRUE(listener.reports.empty()) << "setting up reports nothing";

    // Clearing is not a return to the starting state: the type goes to entry 0 instead of entry 1,
    // and the volume becomes empty instead of 20.
    info.ClearFields();
    EXPECT_EQ(info.m_cbType.GetText(), TypeText(0));
    EXPECT_TRUE(info.m_edVolume.GetText().IsEmpty());
}

TEST_F(CPrjBaseInfoDlgTest, LoadingAndSavingKeepWhatTheBoxCannotShow)
{
    CPrjBaseInfoDlg& info = Open(CPrjBaseInfoDlg::kHostProjectEditor);
    EXPECT_EQ(info.LoadFromItem(nullptr), -1);
    EXPECT_EQ(info.SaveToItem(nullptr), -1);
    struct tagCase
    {
        const char* name;
        int loadedType;
        CString shownType;
        int savedType;
    };
    // Types -1, 3 and 4 all show an empty box, yet each has to come back as itself. The saved
    // number therefore cannot be derived from the shown text alone.
    const tagCase cases[] = {
        {"listed type", 2, TypeText(2), 2},
        {"no type", -1, CString(), -1},
        {"relative quantification, no entry", 3, CString(), 3},
        {"allele, no entry", 4, CString(), 4},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CReagentItem project;
        project.SetName(u"HBV");
        project.m_nType = c.loadedType;
        project.m_nReactionVolume = 25;
        project.SetUnit(u"copies/mL");
        ASSERT_EQ(info.LoadFromItem(&project), 0);
        EXPECT_EQ(info.m_cbType.GetText(), c.shownType);
        EXPECT_EQ(info.m_edVolume.GetText(), CString(u"25"));
        // A fresh item, so the values checked below must have come out of the pane and not from
        // the loaded project.
        CReagentItem saved;
        ASSERT_EQ(info.SaveToItem(&saved), 0);
        EXPECT_EQ(saved.GetName(), CString(u"HBV"));
        EXPECT_EQ(saved.m_nType, c.savedType);
        EXPECT_EQ(saved.m_nReactionVolume, 25);
        EXPECT_EQ(saved.GetUnit(), CString(u"copies/mL"));
    }

    // A type the user picks replaces the unlisted one; a volume is read whole, never as its
    // prefix: "12.9" is no volume (the page refuses it before saving) and leaves the item's.
    info.m_cbType.SetCurSel(0, TRUE, FALSE);
    UiTestKit::Pump();
    info.m_edVolume.SetText(u"12.9", TRUE, TRUE);
    CReagentItem saved;
    // 30 differs from the loaded 25 and from a prefix reading of 12, so finding it again proves
    // that the refused text wrote nothing.
    saved.m_nReactionVolume = 30;
    info.SaveToItem(&saved);
    EXPECT_EQ(saved.m_nType, 0);
    EXPECT_EQ(saved.m_nReactionVolume, 30);
    // An exponent is accepted when the whole text is a number: 1.2e1 is stored as 12.
    info.m_edVolume.SetText(u"1.2e1", TRUE, TRUE);
    info.SaveToItem(&saved);
    EXPECT_EQ(saved.m_nReactionVolume, 12);
}

TEST_F(CPrjBaseInfoDlgTest, EachHostHearsTheEditsItNeeds)
{
    struct tagCase
    {
        const char* name;
        int hostMode;
        std::vector<int> reported;
    };
    // The ids are compared in order. The loop types the name before it picks the type, so the
    // project editor reports 23 and then 22.
    const tagCase cases[] = {
        {"setup page: only the type", CPrjBaseInfoDlg::kHostSetupPage, {22}},
        {"project editor: name and type", CPrjBaseInfoDlg::kHostProjectEditor, {23, 22}},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        listener.reports.clear();
        CPrjBaseInfoDlg& info = Open(c.hostMode);
        info.m_edName.SetFocus();
        UiTestKit::TypeText(u"X");
        UiTestKit::Pump();
        info.m_cbType.SetCurSel(2, TRUE, FALSE);
        UiTestKit::Pump();
        std::vector<int> ids;
        for (const tagReport& report : listener.reports) {
            ids.push_back(report.fieldId);
        }
        EXPECT_EQ(ids, c.reported);
        ASSERT_FALSE(listener.reports.empty());
        EXPECT_EQ(listener.reports.back().text, TypeText(2));
        pane->DestroyWindow();
    }
}

TEST_F(CPrjBaseInfoDlgTest, RunningLocksTheFieldsAndAFinishedRunOpensThem)
{
    CPrjBaseInfoDlg& info = Open(CPrjBaseInfoDlg::kHostSetupPage);
    EXPECT_EQ(info.SetEditMode(2), 0);
    EXPECT_EQ(info.SetEditMode(2), 1) << "the same mode again changes nothing";
    // A braced list needs one element type, so the first pointer is cast to the base class that
    // the three fields share.
    for (CMyNewEdit* field : {static_cast<CMyNewEdit*>(&info.m_cbType), &info.m_edName, &info.m_edVolume}) {
        EXPECT_EQ(field->state, CMyNewEdit::kDisabled);
    }
    EXPECT_EQ(info.SetEditMode(3), 0);
    for (CMyNewEdit* field : {static_cast<CMyNewEdit*>(&info.m_cbType), &info.m_edName, &info.m_edVolume}) {
        EXPECT_EQ(field->state, CMyNewEdit::kNormal);
        EXPECT_TRUE(field->enabled);
    }
}

TEST_F(CPrjBaseInfoDlgTest, ALanguageSwitchKeepsTheShownType)
{
    CPrjBaseInfoDlg& info = Open(CPrjBaseInfoDlg::kHostSetupPage);
    info.m_cbType.SetCurSel(2, TRUE, TRUE);
    CRect english;
    info.m_edName.GetWindowRect(&english);
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kChinese);
    info.RefreshLanguage();
    EXPECT_EQ(info.m_cbType.GetText(), TypeText(2));
    EXPECT_NE(TypeText(2), CString()) << "the Chinese text exists";
    CRect chinese;
    info.m_edName.GetWindowRect(&chinese);
    EXPECT_LT(chinese.left, english.left) << "the Chinese labels are narrower";
    // The language belongs to a shared instance, so it is set back for whatever runs next in this
    // process.
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
}

} // namespace
