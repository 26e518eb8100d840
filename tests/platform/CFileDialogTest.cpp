/*
 * Checks how file dialogs translate their filters, choose a starting folder and complete the
 * chosen path, using queued answers instead of a real dialog. Each DoModal uses up one answer or
 * cancellation, and the kit records the filter and start path of each opening for the checks that
 * follow.
 */
#include "platform/CFileDialog.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CFileDialog, FiltersAreTranslatedForTheToolkit)
{
    const struct
    {
        const char16_t* program;
        const char16_t* toolkit;
    } cases[] = {
        {u"Picture (*.bmp)|*.bmp||", u"Picture (*.bmp)"},
        {u"Experiment|*.qstd;*.qsts|All files (*.*)|*.*||", u"Experiment (*.qstd *.qsts);;All files (*.*)"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        // Input is label and pattern pairs split by "|". A pattern already in its label is not
        // repeated; otherwise it is added in brackets with ";" turned into a space, and ";;"
        // separates the entries.
        EXPECT_EQ(CFileDialog::ToNameFilters(CString(c.program)), CString(c.toolkit))
            << CString(c.program).ToUtf8();
    }
}

TEST(CFileDialog, ScriptedAnswersGiveThePathWithTheDefaultExtension)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    UiTestKit::AnswerFileDialog(CString(u"/tmp/out/plot"));
    UiTestKit::AnswerFileDialog(CString(u"/tmp/out/plot.png"));
    UiTestKit::CancelFileDialog();
    // The first answer has no extension and gains ".bmp"; the second already has ".png" and keeps
    // it.
    for (const char16_t* expected : {u"/tmp/out/plot.bmp", u"/tmp/out/plot.png"}) {
        CFileDialog save(FALSE, u".bmp", u"plot", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         u"Picture (*.bmp)|*.bmp||");
        ASSERT_EQ(save.DoModal(), IDOK);
        EXPECT_EQ(save.GetPathName(), CString(expected));
    }
    CFileDialog open(TRUE, nullptr, nullptr, 0, u"Experiment|*.qstd||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // The recorded filter is the program's own string, not the translated one.
    EXPECT_EQ(UiTestKit::FileDialogFilters().back(), CString(u"Experiment|*.qstd||"));

    CFileDialog unanswered(TRUE);
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    EXPECT_EQ(UiTestKit::TakeProblems().size(), 1u);
}

TEST(CFileDialog, ADialogOpensInItsCallersFolderElseInTheDefaultOne)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    CString userFolder(u"/home/lab/User/admin/Data/");
    // The folder is captured by reference, so the assignment further down changes what the source
    // returns.
    CFileDialog::SetDefaultFolderSource([&userFolder] { return userFolder; });
    for (int i = 0; i < 4; ++i) {
        UiTestKit::CancelFileDialog();
    }
    CFileDialog plain(TRUE, nullptr, nullptr, 0, u"Experiment|*.qstd||");
    plain.DoModal();
    CFileDialog named(FALSE, u".bmp", u"plot", 0, u"Picture (*.bmp)|*.bmp||");
    // A folder set by the caller wins over the source, and the proposed name is joined to it,
    // giving "/media/stick/plot".
    named.m_ofn.lpstrInitialDir = u"/media/stick";
    named.DoModal();
    // The source is asked at each opening: a later login's folder is the one used.
    userFolder = u"/home/lab/User/li/Data/";
    CFolderPickerDialog picker;
    picker.DoModal();
    // The source is shared by all file dialogs and refers to a local of this test, so it has to be
    // removed before the test returns.
    CFileDialog::SetDefaultFolderSource(nullptr);
    CFileDialog without(TRUE);
    without.DoModal();
    EXPECT_EQ(UiTestKit::FileDialogStarts(),
              (std::vector<CString>{u"/home/lab/User/admin/Data/", u"/media/stick/plot",
                                    u"/home/lab/User/li/Data/", CString()}));
}

TEST(CFileDialog, OpensAtTheGivenFolderWithTheProposedName)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    // Exactly one slash joins folder and name, whether or not the folder ends in one. A name alone
    // stands by itself, and with neither the start is empty.
    const struct
    {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* start;
    } cases[] = {
        {u"/data/runs/", u"run1", u"/data/runs/run1"},
        {u"/data/runs", u"run1", u"/data/runs/run1"},
        {u"/data/runs/", nullptr, u"/data/runs/"},
        {nullptr, u"run1", u"run1"},
        {u"", nullptr, u""},
    };
    for (const auto& c : cases) {
        UiTestKit::CancelFileDialog();
        CFileDialog save(FALSE, u".qstd", c.name, OFN_HIDEREADONLY, u"Experiment|*.qstd||");
        save.m_ofn.lpstrInitialDir = c.folder;
        EXPECT_EQ(save.DoModal(), IDCANCEL);
        EXPECT_EQ(UiTestKit::FileDialogStarts().back(), CString(c.start)) << CString(c.start).ToUtf8();
    }
}
