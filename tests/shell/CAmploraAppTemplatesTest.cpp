/*
 * Checks how templates from three sources are merged into one catalogue: the order file, the
 * stored user list and a scan of the Template folder. SetUp fills that folder. The tests then put
 * list files there, by hand or through CAmploraApp, load them and compare titles, return codes and
 * written bytes. CAmploraApp keeps the user and scanned lists beside the merged catalogue, so
 * adding or deleting has to keep the catalogue, its source list and the file on disk in step.
 * Loading adds to what an object already holds, so a test that needs a clean reading builds
 * another CAmploraApp.
 */
#include "shell/CAmploraApp.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramFolderScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
class TemplatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("Template/D.qsts")); // a folder, not a template
        // One byte of content is enough because the scan goes by name. x.QSTS has the extension in
        // the wrong case and notes.txt has another one, so A and B remain; B is created first to
        // show that the result is sorted.
        for (const char* name : {"B.qsts", "A.qsts", "x.QSTS", "notes.txt"}) {
            WriteBytes(folder.File(std::string("Template/") + name), Hex("00"));
        }
    }

    static std::vector<CString> TitlesOf(const CLinkList<tagTemplateFile>& list)
    {
        std::vector<CString> titles;
        for (auto* node = list.head; node != nullptr; node = node->next) {
            titles.push_back(node->value.strTitle);
        }
        return titles;
    }

    // The path is made up: a user template can be added and listed without its file being there.
    static tagTemplateFile Entry(const CString& title)
    {
        return {u"/x/" + title + u".qsts", title + u".qsts", title};
    }

    void WriteOrder(const Bytes& bytes) { WriteBytes(folder.File("Template/TemplateOrder.tl"), bytes); }

    // Declared before app, so the folder is in place when app is constructed and outlives it.
    ProgramFolderScope folder;
    CAmploraApp app;
};

using Titles = std::vector<CString>;

TEST_F(TemplatesTest, FolderAloneGivesItsTemplatesInNameOrder)
{
    ASSERT_EQ(app.LoadTemplateCatalogue(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(TitlesOf(app.m_templateCatalogue), (Titles{u"A", u"B"}));
    const tagTemplateFile& first = *app.m_scannedTemplates.GetAt(0);
    EXPECT_EQ(first.strFileName, CString(u"A.qsts"));
    // Both paths are resolved first, so a symbolic link or a relative part in either one does not
    // count as a difference.
    EXPECT_EQ(CString::FromUtf8(std::filesystem::canonical(first.strPath.ToUtf8()).string()),
              CString::FromUtf8(std::filesystem::canonical(folder.File("Template/A.qsts")).string()));
}

TEST_F(TemplatesTest, CatalogueFollowsTheOrderFileThenUserThenScanned)
{
    WriteBytes(folder.File("Template/template.tl"),
               Hex("78 56 34 12 01 00 00 00 06 00 00 00 43 00 2E 00 71 00 73 00 74 00 73 00 "
                   "09 00 00 00 2F 00 78 00 2F 00 43 00 2E 00 71 00 73 00 74 00 73 00 01 00 00 00 43 00"));
    // Order: B, an unknown title, B again.
    WriteOrder(Hex("03 00 00 00 01 00 00 00 42 00 01 00 00 00 5A 00 01 00 00 00 42 00"));
    ASSERT_EQ(app.LoadTemplateCatalogue(), CAmploraApp::SETTINGS_OK);
    // B appears twice because the order file names it twice, and the unknown title is dropped.
    // Templates the order file does not name follow, user list first: C, then the scanned A. B is
    // not added a third time.
    EXPECT_EQ(TitlesOf(app.m_templateCatalogue), (Titles{u"B", u"B", u"C", u"A"}));
    EXPECT_EQ(*app.m_userTemplates.GetAt(0), Entry(u"C"));

    int index = -1;
    EXPECT_EQ(app.FindTemplateByTitle(u"C", index), 1);
    EXPECT_EQ(index, 2);
    // Titles are matched by case. A miss returns 0 and sets the index to the catalogue's size,
    // here 4, so the index alone does not tell a hit from a miss.
    EXPECT_EQ(app.FindTemplateByTitle(u"c", index), 0);
    EXPECT_EQ(index, 4);
}

TEST_F(TemplatesTest, AddingWritesTheUserListAndTheOrder)
{
    ASSERT_EQ(app.LoadTemplateCatalogue(), CAmploraApp::SETTINGS_OK);
    int index = -1;
    // A is already in the catalogue from the scan, so the title counts as a duplicate: the result
    // is 1 and no user list is written.
    EXPECT_EQ(app.AddUserTemplate(Entry(u"A"), index), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("Template/template.tl")));

    ASSERT_EQ(app.AddUserTemplate(Entry(u"扩增"), index), 0);
    // The new template goes behind A and B, at index 2. Its user list is on disk at once, while
    // the order file waits for SaveTemplateOrder.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(ReadBytes(folder.File("Template/template.tl")),
              Hex("78 56 34 12 01 00 00 00 07 00 00 00 69 62 9E 58 2E 00 71 00 73 00 74 00 73 00 "
                  "0A 00 00 00 2F 00 78 00 2F 00 69 62 9E 58 2E 00 71 00 73 00 74 00 73 00 02 00 00 00 69 62 "
                  "9E 58"));

    app.SaveTemplateOrder();
    EXPECT_EQ(ReadBytes(folder.File("Template/TemplateOrder.tl")),
              Hex("03 00 00 00 01 00 00 00 41 00 01 00 00 00 42 00 02 00 00 00 69 62 9E 58"));
    CStringArray titles;
    app.LoadTemplateOrder(titles);
    EXPECT_EQ(titles.Items(), (Titles{u"A", u"B", u"扩增"}));
}

TEST_F(TemplatesTest, FailedWriteTakesTheNewTemplateBackOut)
{
    // A file where the template folder belongs: the folder can be neither read nor made.
    std::filesystem::remove_all(folder.File("Template"));
    std::ofstream(folder.File("Template")) << "not a folder";
    EXPECT_EQ(app.LoadTemplateCatalogue(), CAmploraApp::SETTINGS_CANNOT_OPEN);
    int index = -1;
    // The list cannot be saved, so the entry must leave both the user list and the catalogue;
    // otherwise the program would show a template that is gone at the next start.
    EXPECT_EQ(app.AddUserTemplate(Entry(u"A"), index), -1);
    EXPECT_EQ(app.m_userTemplates.GetCount(), 0);
    EXPECT_EQ(app.m_templateCatalogue.GetCount(), 0);
    app.SaveTemplateOrder(); // nothing to write while the catalogue is empty
    EXPECT_FALSE(std::filesystem::exists(folder.File("Template/TemplateOrder.tl")));
}

TEST_F(TemplatesTest, DeletingRemovesFromTheListTheTemplateCameFrom)
{
    int index = -1;
    ASSERT_EQ(app.LoadTemplateCatalogue(), CAmploraApp::SETTINGS_OK);
    ASSERT_EQ(app.AddUserTemplate(Entry(u"C"), index), 0);
    WriteOrder(Hex("01 00 00 00 01 00 00 00 42 00"));
    ASSERT_EQ(app.LoadTemplateCatalogue(), CAmploraApp::SETTINGS_OK);
    // The scan appends, so a second load lists the folder twice; start from a fresh object.
    CAmploraApp fresh;
    ASSERT_EQ(fresh.LoadTemplateCatalogue(), CAmploraApp::SETTINGS_OK);
    ASSERT_EQ(TitlesOf(fresh.m_templateCatalogue), (Titles{u"B", u"C", u"A"}));

    // Valid indexes here are 0 to 2. A negative index and one equal to the count get different
    // codes, and neither changes the lists.
    EXPECT_EQ(fresh.DeleteTemplateAt(-1), -1);
    EXPECT_EQ(fresh.DeleteTemplateAt(3), -2);
    // Index 0 is B, which came from the scan, so it leaves the catalogue and the scanned list
    // while the user list keeps C.
    ASSERT_EQ(fresh.DeleteTemplateAt(0), 0);
    EXPECT_EQ(TitlesOf(fresh.m_templateCatalogue), (Titles{u"C", u"A"}));
    EXPECT_EQ(TitlesOf(fresh.m_scannedTemplates), (Titles{u"A"}));
    EXPECT_EQ(TitlesOf(fresh.m_userTemplates), (Titles{u"C"}));
    const Bytes scanned = ReadBytes(folder.File("Template/templateDefault.tl"));
    EXPECT_EQ(Slice(scanned, 0, 8), Hex("7A 56 34 12 01 00 00 00"));

    // Reading the user list from disk again shows that deleting a scanned template left the stored
    // one alone.
    CAmploraApp reread;
    EXPECT_EQ(reread.LoadUserTemplates(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(TitlesOf(reread.m_userTemplates), (Titles{u"C"}));
}

TEST_F(TemplatesTest, TemplateExtensionIsExactlyQsts)
{
    const struct
    {
        const char16_t* path;
        int expected;
    } cases[] = {{u"/a/run.qsts", 1}, {u"run.QSTS", 0}, {u"run.qstd", 0},
                 {u"a.qsts/run", 0},  {u"run", 0},      {u"run.qsts.bak", 0}};
    // The case of the extension matters, it must end the path, and one on a folder does not count.
    for (const auto& c : cases) {
        EXPECT_EQ(app.HasTemplateExtension(c.path), c.expected) << CString(c.path);
    }
}

TEST_F(TemplatesTest, DamagedListsGiveTheirCodesWithoutCrashing)
{
    int index = -1;
    ASSERT_EQ(app.LoadTemplateCatalogue(), CAmploraApp::SETTINGS_OK);
    ASSERT_EQ(app.AddUserTemplate(Entry(u"C"), index), 0);
    app.SaveTemplateOrder();
    const Bytes list = ReadBytes(folder.File("Template/template.tl"));
    const Bytes order = ReadBytes(folder.File("Template/TemplateOrder.tl"));

    // Cuts the file at each length from empty to one byte short. A new object each time keeps
    // entries from an earlier pass out of the result.
    for (std::size_t length = 0; length < list.size(); ++length) {
        WriteBytes(folder.File("Template/template.tl"), Slice(list, 0, length));
        CAmploraApp other;
        EXPECT_EQ(other.LoadUserTemplates(), CAmploraApp::kUserTemplatesDamaged) << length;
    }
    for (std::size_t length = 0; length < order.size(); ++length) {
        WriteOrder(Slice(order, 0, length));
        CStringArray titles;
        app.LoadTemplateOrder(titles);
        // The complete order holds A, B and C. The loader gives back no code here, so damage shows
        // only as fewer than three titles.
        EXPECT_LT(titles.GetSize(), 3) << length;
    }

    const struct
    {
        const char* name;
        // The 2056 bytes after the count are more than the 2048 that 1024 two-byte characters
        // take, so that text is not itself cut short.
        Bytes bytes;
        int code;
    } cases[] = {
        {"wrong magic", Hex("79 56 34 12 00 00 00 00"), CAmploraApp::SETTINGS_WRONG_MAGIC},
        {"huge count", Hex("78 56 34 12 FF FF FF 7F"), CAmploraApp::kUserTemplatesDamaged},
        {"text count 1024", Concat({Hex("78 56 34 12 01 00 00 00 00 04 00 00"), Bytes(2056, 0x41)}),
         CAmploraApp::kUserTemplatesDamaged},
    };
    for (const auto& c : cases) {
        WriteBytes(folder.File("Template/template.tl"), c.bytes);
        CAmploraApp other;
        // An entry already in the list shows that a file with the wrong magic is turned down
        // before the list is touched.
        other.m_userTemplates.AddTail(Entry(u"kept"));
        EXPECT_EQ(other.LoadUserTemplates(), c.code) << c.name;
        if (c.code == CAmploraApp::SETTINGS_WRONG_MAGIC) {
            EXPECT_EQ(other.m_userTemplates.GetCount(), 1);
        }
    }
    // Unlike the user list, an order file with too large a count is not rejected: the titles read
    // before the data ends are kept.
    WriteOrder(Hex("FF FF FF 7F 01 00 00 00 41 00"));
    CStringArray titles;
    app.LoadTemplateOrder(titles);
    EXPECT_EQ(titles.Items(), (Titles{u"A"}));
}
} // namespace
