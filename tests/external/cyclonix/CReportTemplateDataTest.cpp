/*
 * Checks the list of report templates together with its current selection, in memory and through a
 * file. MakeTwoTemplates builds the sample, with its second template selected, and
 * ExpectSameTemplates compares two lists field by field and in their selection. The selection is
 * an index, so deleting has to adjust it, and -1 means that none is selected. Failed calls must
 * leave the list unchanged.
 */
#include "external/cyclonix/CReportTemplateData.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

CReportTemplateData MakeTwoTemplates()
{
    CReportTemplateData data;
    const int first = data.AddTemplate(CReportTemplateData::DATA_NAME, u"Clinic");
    // Each field gets its own number, so two swapped fields would be noticed. Quotes, semicolon
    // and dashes have a meaning in SQL or in delimited text and must be kept as plain characters.
    for (int flag = 1; flag < CReportTemplateData::DATA_FIELD_COUNT; ++flag) {
        data.SetStringTo(flag, CString::FromUtf8("header " + std::to_string(flag) + " 报告'\"; --"), first);
    }
    const int second = data.AddTemplate(CReportTemplateData::DATA_NAME, u"Research");
    // Both kinds of line break are in one text, so a writer or reader that converts them would be
    // caught.
    data.SetStringTo(CReportTemplateData::DATA_TEXT7, u"multi\nline\r\nremarks", second);
    data.SetCurSel(u"Research");
    return data;
}

// The count is asserted first so that the loop does not ask b for templates it lacks. A failed
// ASSERT leaves only this helper; the calling test goes on.
void ExpectSameTemplates(CReportTemplateData& a, CReportTemplateData& b)
{
    ASSERT_EQ(a.GetTemplateCount(), b.GetTemplateCount());
    for (int i = 0; i < a.GetTemplateCount(); ++i) {
        EXPECT_TRUE(*a.GetTemplate(i) == *b.GetTemplate(i)) << "template " << i;
    }
    EXPECT_EQ(a.m_nCurSel, b.m_nCurSel);
}

TEST(ReportTemplateData, FileRoundTripKeepsEveryFieldAndTheSelection)
{
    TempFolder folder;
    CReportTemplateData saved = MakeTwoTemplates();
    const CString path = CString::FromUtf8(folder.File("templates.qstr"));
    ASSERT_TRUE(saved.SaveFile(path));

    CReportTemplateData read;
    ASSERT_TRUE(read.OpenFile(path));
    ExpectSameTemplates(saved, read);
    EXPECT_EQ(read.GetStringBy(CReportTemplateData::DATA_TEXT7), CString(u"multi\nline\r\nremarks"));

    // Saving again replaces the file as a whole: fewer templates leave none behind.
    read.DeleteTemplate(0);
    ASSERT_TRUE(read.SaveFile(path));
    CReportTemplateData again;
    ASSERT_TRUE(again.OpenFile(path));
    ExpectSameTemplates(read, again);
    // Deleting the first template moved the selection from 1 to 0, and it is this new index that
    // was saved.
    EXPECT_EQ(again.m_nCurSel, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary left";
}

TEST(ReportTemplateData, UnreadableFilesLeaveTheListAsItWas)
{
    TempFolder folder;
    std::ofstream(folder.File("text.qstr"))
        << "name;header\nnot a template file at all, only words and words\n";
    CReportTemplateData data = MakeTwoTemplates();
    // One file does not exist and the other is not a template file; neither may disturb the two
    // templates already loaded.
    for (const std::string& name : {std::string("missing.qstr"), std::string("text.qstr")}) {
        EXPECT_FALSE(data.OpenFile(CString::FromUtf8(folder.File(name)))) << name;
    }
    EXPECT_EQ(data.GetTemplateCount(), 2);
    // Saving does not create missing folders, and an empty path on a list without a file of its
    // own fails too.
    EXPECT_FALSE(data.SaveFile(CString::FromUtf8(folder.File("no/such/folder/x.qstr"))));
    EXPECT_FALSE(data.SaveFile(CString()));
}

TEST(ReportTemplateData, ListOperationsKeepIndexesAndSelectionConsistent)
{
    CReportTemplateData data = MakeTwoTemplates();
    EXPECT_EQ(data.m_nCurSel, 1);
    EXPECT_EQ(data.GetStringBy(CReportTemplateData::DATA_NAME), CString(u"Research"));
    EXPECT_TRUE(data.FindSameName(u"Clinic"));
    EXPECT_FALSE(data.FindSameName(u"clinic"));

    // Bad flags and indexes give nothing and change nothing.
    EXPECT_TRUE(data.GetStringBy(CReportTemplateData::DATA_FIELD_COUNT, 0).IsEmpty());
    EXPECT_TRUE(data.GetStringBy(0, 5).IsEmpty());
    // With two templates the valid indexes are 0 and 1. Setting text at 2 fails and does not
    // lengthen the list.
    EXPECT_FALSE(data.SetStringTo(0, u"x", 2));
    EXPECT_FALSE(data.SetStringTo(-1, u"x", 0));
    EXPECT_EQ(data.AddTemplate(9, u"x"), -1);
    EXPECT_EQ(data.AddTemplate(nullptr), -1);
    EXPECT_EQ(data.GetTemplate(2), nullptr);
    EXPECT_FALSE(data.DeleteTemplate(2));

    // The source is an element of the very list that grows, and it must still be copied whole.
    const int copy = data.AddTemplate(data.GetTemplate(0));
    EXPECT_EQ(copy, 2);
    EXPECT_TRUE(*data.GetTemplate(2) == *data.GetTemplate(0));

    // Deleting before the selection moves it up; deleting it clears it.
    ASSERT_TRUE(data.DeleteTemplate(0));
    EXPECT_EQ(data.m_nCurSel, 0);
    // At this point the list holds "Research", which is selected, and the copy of "Clinic".
    // Removing the selected one clears the selection, although a template remains.
    ASSERT_TRUE(data.DeleteTemplate(0));
    EXPECT_EQ(data.m_nCurSel, -1);
    EXPECT_TRUE(data.GetStringBy(CReportTemplateData::DATA_NAME).IsEmpty());
    EXPECT_EQ(data.SetCurSel(u"nothing"), -1);

    // Copies are whole and independent.
    CReportTemplateData working;
    // The source is a temporary that is gone after this statement, so the working list has to hold
    // templates of its own.
    MakeTwoTemplates().CopyTo(&working);
    CReportTemplateData shared;
    shared.CopyFrom(&working);
    working.SetStringTo(CReportTemplateData::DATA_NAME, u"Changed", 0);
    EXPECT_EQ(shared.GetStringBy(CReportTemplateData::DATA_NAME, 0), CString(u"Clinic"));
    EXPECT_EQ(shared.m_nCurSel, 1);
}

} // namespace
