/*
 * Follows the project library through restarts: what is kept, what is lost, and which projects are
 * locked. Restart discards the singleton and initializes a new one from a user folder and a
 * program folder, so state that survives has gone through the disk. AppendNew adds projects in
 * memory, and OutputItems with an empty path writes the library, or with a path and names exports
 * chosen projects. Built-in projects have to be in the program folder before Restart, because
 * Initialize picks them up.
 */
#include "external/cyclonix/CReagentItemManager.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ReagentItemManagerTest : public ::testing::Test
{
protected:
    // Only creates the folders and the instance; a test decides itself when to initialize, so that
    // it can first put files in place.
    void SetUp() override
    {
        fs::create_directories(m_folder.Path() / "program");
        fs::create_directories(m_folder.Path() / "user");
        m_pLibrary = CReagentItemManager::GetInstance();
    }
    // The library is shared by the whole process, so it is dropped before another test can see its
    // projects.
    void TearDown() override { CReagentItemManager::DestroyInstance(); }

    CString UserPath() const { return CString::FromUtf8((m_folder.Path() / "user").string() + "/"); }
    CString ProgramFolder() const { return CString::FromUtf8((m_folder.Path() / "program").string() + "/"); }

    // Returns the result of Initialize for the test to check. Item pointers taken before belong to
    // the old instance, so tests fetch their items again afterwards.
    int Restart()
    {
        CReagentItemManager::DestroyInstance();
        m_pLibrary = CReagentItemManager::GetInstance();
        return m_pLibrary->Initialize(UserPath(), ProgramFolder());
    }

    // What the library page does for New: a new project appended at the end.
    CReagentItem* AppendNew(const char16_t* name)
    {
        CReagentItem* item = m_pLibrary->NewOneItem();
        item->SetName(name);
        // The index equals the current size, one past the last item, so the list grows by one and
        // nothing is replaced.
        m_pLibrary->SetAtGrow(m_pLibrary->GetSize(), item);
        return item;
    }

    // Must return void, because ASSERT_TRUE leaves the function with a plain return. The name also
    // becomes the file name, so it may not contain a slash.
    void ShipBuiltInProject(const char16_t* name)
    {
        fs::create_directories(m_folder.Path() / "program" / "Project");
        CReagentItem builtIn;
        builtIn.SetName(name);
        builtIn.m_nReactionVolume = 25;
        ASSERT_TRUE(builtIn.SaveFile(CString::FromUtf8(
            (m_folder.Path() / "program" / "Project" / (CString(name).ToUtf8() + ".qprj")).string())));
    }

    TempFolder m_folder;
    CReagentItemManager* m_pLibrary = nullptr;
};

TEST_F(ReagentItemManagerTest, NewProjectsStayNewUntilTheLibraryIsWritten)
{
    ASSERT_EQ(Restart(), CReagentItemManager::RIM_OK);
    EXPECT_EQ(m_pLibrary->GetSize(), 0);
    CReagentItem* first = AppendNew(u"Flu A/B");
    EXPECT_TRUE(m_pLibrary->GetBeNewPrj(0));
    EXPECT_TRUE(m_pLibrary->CanDelete(0));
    // An empty path with no list of names stands for the user's own library. Once it is written,
    // its projects no longer count as new.
    ASSERT_TRUE(m_pLibrary->OutputItems(CString(), nullptr));
    EXPECT_FALSE(m_pLibrary->GetBeNewPrj(0));
    // Changed after the write and not written again, so the restart below must bring back the old
    // volume.
    first->m_nReactionVolume = 30;
    AppendNew(u"RSV");
    EXPECT_TRUE(m_pLibrary->GetBeNewPrj(1));
    EXPECT_EQ(m_pLibrary->GetAt(2), nullptr);
    EXPECT_EQ(m_pLibrary->GetAt(-1), nullptr);

    // Unsaved changes and projects are gone after a restart; saved ones come back in order.
    ASSERT_EQ(Restart(), CReagentItemManager::RIM_OK);
    ASSERT_EQ(m_pLibrary->GetSize(), 1);
    EXPECT_EQ(m_pLibrary->GetAt(0)->GetName(), CString(u"Flu A/B"));
    EXPECT_NE(m_pLibrary->GetAt(0)->m_nReactionVolume, 30);
    EXPECT_FALSE(m_pLibrary->GetBeNewPrj(0));

    m_pLibrary->GetAt(0)->m_nReactionVolume = 30;
    AppendNew(u"RSV");
    ASSERT_TRUE(m_pLibrary->OutputItems(CString(), nullptr));
    ASSERT_EQ(Restart(), CReagentItemManager::RIM_OK);
    ASSERT_EQ(m_pLibrary->GetSize(), 2);
    EXPECT_EQ(m_pLibrary->GetAt(0)->m_nReactionVolume, 30);
    EXPECT_EQ(m_pLibrary->GetAt(1)->GetName(), CString(u"RSV"));
}

TEST_F(ReagentItemManagerTest, DeletingASavedProjectLastsAndLeavesUnsavedOnesUnsaved)
{
    ASSERT_EQ(Restart(), CReagentItemManager::RIM_OK);
    AppendNew(u"one");
    AppendNew(u"two");
    ASSERT_TRUE(m_pLibrary->OutputItems(CString(), nullptr));
    AppendNew(u"unsaved");

    // DeleteItem writes the library itself: there is no OutputItems before the restart, and "one"
    // is still gone afterwards.
    ASSERT_EQ(m_pLibrary->DeleteItem(0), CReagentItemManager::RIM_OK);
    ASSERT_EQ(m_pLibrary->GetSize(), 2);
    EXPECT_EQ(m_pLibrary->GetAt(0)->GetName(), CString(u"two"));
    EXPECT_TRUE(m_pLibrary->GetBeNewPrj(1)) << "deleting writes only what was saved before";
    EXPECT_EQ(m_pLibrary->DeleteItem(5), CReagentItemManager::RIM_BAD_INDEX);

    ASSERT_EQ(Restart(), CReagentItemManager::RIM_OK);
    // "one" was deleted and "unsaved" was never written, which leaves "two" alone.
    ASSERT_EQ(m_pLibrary->GetSize(), 1);
    EXPECT_EQ(m_pLibrary->GetAt(0)->GetName(), CString(u"two"));
}

TEST_F(ReagentItemManagerTest, ProgramProjectsAreLockedButTheirProtocolCanBeSaved)
{
    ShipBuiltInProject(u"Built-in");
    ASSERT_EQ(Restart(), CReagentItemManager::RIM_OK);
    ASSERT_EQ(m_pLibrary->GetSize(), 1);
    CReagentItem* builtIn = m_pLibrary->GetAt(0);
    EXPECT_EQ(builtIn->GetBeEditable(), 0);
    EXPECT_FALSE(m_pLibrary->CanDelete(0));
    // The refusal has its own code, distinct from a bad index, and leaves the list as it was.
    EXPECT_EQ(m_pLibrary->DeleteItem(0), CReagentItemManager::RIM_BUILT_IN);
    EXPECT_EQ(m_pLibrary->GetSize(), 1);

    // AddTail without an argument appends a default segment, enough to recognize the saved
    // protocol by its count of 1.
    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail();
    // The lock covers deletion, but a new protocol is accepted and has to survive the restart.
    builtIn->SetSegment(protocol);
    AppendNew(u"mine");
    ASSERT_TRUE(m_pLibrary->OutputItems(CString(), nullptr));
    ASSERT_EQ(Restart(), CReagentItemManager::RIM_OK);
    // Two projects are expected, the built-in one and "mine". Adding the shipped project again on
    // each start would make three.
    ASSERT_EQ(m_pLibrary->GetSize(), 2) << "seeded once, not again on top of the saved library";
    EXPECT_EQ(m_pLibrary->GetAt(0)->GetBeEditable(), 0);
    EXPECT_EQ(m_pLibrary->GetAt(0)->m_lnkSegment.GetCount(), 1);
    EXPECT_EQ(m_pLibrary->GetAt(1)->GetBeEditable(), 1);

    // A project imported from a file is the user's own, even one exported from a locked project.
    const CString exported = CString::FromUtf8(m_folder.File("exported.qprj"));
    // The list of names picks what is exported; "mine" is left out.
    CStringArray names;
    names.Add(u"Built-in");
    ASSERT_TRUE(m_pLibrary->OutputItems(exported, &names));
    // The new item is not part of the library until it is passed to SetAtGrow, so the test deletes
    // it itself at the end.
    CReagentItem* imported = m_pLibrary->NewOneItem();
    ASSERT_TRUE(imported->OpenFile(exported));
    EXPECT_EQ(imported->GetName(), CString(u"Built-in"));
    EXPECT_EQ(imported->GetBeEditable(), 1);
    delete imported;
}

TEST_F(ReagentItemManagerTest, AnUnreadableLibraryIsKeptAsideNotOverwritten)
{
    ShipBuiltInProject(u"Built-in");
    std::ofstream(m_folder.File("user/Projects.qprj"))
        << "damaged library, not a database at all, just text\n";
    EXPECT_EQ(Restart(), CReagentItemManager::RIM_UNREADABLE_MOVED);
    // With the damaged file out of the way the library starts afresh, so the built-in project is
    // there again.
    EXPECT_EQ(m_pLibrary->GetSize(), 1);
    EXPECT_TRUE(fs::exists(m_folder.Path() / "user/Projects.qprj.unreadable-1"));
    // The original name stays free: the start itself writes no new library in its place.
    EXPECT_FALSE(fs::exists(m_folder.Path() / "user/Projects.qprj"));

    CReagentItemManager::DestroyInstance();
    m_pLibrary = CReagentItemManager::GetInstance();
    // Without a user folder there is no place for a library, so writing it fails as well.
    EXPECT_EQ(m_pLibrary->Initialize(CString(), ProgramFolder()), CReagentItemManager::RIM_NO_USER_PATH);
    EXPECT_FALSE(m_pLibrary->OutputItems(CString(), nullptr));
}

} // namespace
