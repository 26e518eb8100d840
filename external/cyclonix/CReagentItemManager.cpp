/*
 * Holds the user's projects in memory as owned pointers and moves them between that array and one
 * library file. Initialize has to run first, because it sets the library path without which
 * WriteLibrary refuses to work. A project made by NewOneItem carries a new flag until OutputItems
 * writes the whole library, and that flag decides whether a deletion must touch the disk. Slots of
 * the array can be null, so the loops that read a project's fields test for that first.
 */
#include "external/cyclonix/CReagentItemManager.h"

#include "external/cyclonix/ProjectFile.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

CReagentItemManager* g_pManager = nullptr;
std::mutex g_reagentManagerMutex;

constexpr const char16_t* kLibraryFileName = u"Projects.qprj";

} // namespace

// The lock covers creating and destroying the instance only; work done through the returned
// pointer is not guarded by it.
CReagentItemManager* CReagentItemManager::GetInstance()
{
    std::lock_guard lock(g_reagentManagerMutex);
    if (g_pManager == nullptr) {
        g_pManager = new CReagentItemManager;
    }
    return g_pManager;
}

// Pointers to the manager and to its projects dangle after this. A later GetInstance starts an
// empty manager that needs Initialize again.
void CReagentItemManager::DestroyInstance()
{
    std::lock_guard lock(g_reagentManagerMutex);
    delete g_pManager;
    g_pManager = nullptr;
}

CReagentItemManager::~CReagentItemManager()
{
    Clear();
}

void CReagentItemManager::Clear()
{
    for (CReagentItem* item : m_items) {
        delete item;
    }
    m_items.clear();
}

int CReagentItemManager::Initialize(const CString& userPath, const CString& folder)
{
    Clear();
    // Emptied before the check, so that with no user folder a later save fails instead of writing
    // into the previous user's library.
    m_strLibraryFile.Empty();
    if (userPath.IsEmpty()) {
        return RIM_NO_USER_PATH;
    }
    m_strLibraryFile = JoinPath(userPath, kLibraryFileName);

    const int read = ReadProjectFile(m_strLibraryFile, m_items);
    if (read == PROJECT_FILE_OK) {
        return RIM_OK;
    }
    // Nothing is written here: the seeded projects live in memory until the next WriteLibrary.
    // They do not count as new, so even a write that leaves new projects out includes them.
    LoadBuiltInProjects(folder);
    if (read == PROJECT_FILE_MISSING) {
        return RIM_OK;
    }
    MoveAsideAsUnreadable(m_strLibraryFile);
    return RIM_UNREADABLE_MOVED;
}

void CReagentItemManager::LoadBuiltInProjects(const CString& folder)
{
    if (folder.IsEmpty()) {
        return;
    }
    // With the error_code overloads a missing folder ends the loop at once instead of throwing.
    std::error_code error;
    const std::filesystem::path builtIn(JoinPath(folder, u"Project").ToUtf8());
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(builtIn, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".qprj") {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no defined order; sorting gives the seeded projects the same order
    // on every machine.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::vector<CReagentItem*> read;
        if (ReadProjectFile(CString::FromUtf8(file.string()), read) != PROJECT_FILE_OK) {
            continue;
        }
        for (CReagentItem* item : read) {
            item->SetBeEditable(0);
            m_items.push_back(item);
        }
    }
}

CReagentItem* CReagentItemManager::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

// With 3 projects, index 5 grows the array to 6 and leaves slots 3 and 4 null. A null item deletes
// the project at index but keeps its slot.
void CReagentItemManager::SetAtGrow(int index, CReagentItem* item)
{
    if (index < 0) {
        return;
    }
    if (index >= GetSize()) {
        m_items.resize(static_cast<std::size_t>(index) + 1, nullptr);
    }
    CReagentItem*& slot = m_items[static_cast<std::size_t>(index)];
    // Storing the pointer that is already there must not delete it, or the slot would dangle.
    if (slot != item) {
        delete slot;
    }
    slot = item;
}

CReagentItem* CReagentItemManager::NewOneItem()
{
    auto* item = new CReagentItem;
    item->m_bNewItem = 1;
    return item;
}

int CReagentItemManager::GetBeNewPrj(int index) const
{
    const CReagentItem* item = GetAt(index);
    return item != nullptr && item->m_bNewItem != 0 ? 1 : 0;
}

int CReagentItemManager::CanDelete(int index) const
{
    const CReagentItem* item = GetAt(index);
    return item != nullptr && item->GetBeEditable() != 0 ? 1 : 0;
}

int CReagentItemManager::DeleteItem(int index)
{
    if (index < 0 || index >= GetSize()) {
        return RIM_BAD_INDEX;
    }
    CReagentItem* item = m_items[static_cast<std::size_t>(index)];
    if (item != nullptr && item->GetBeEditable() == 0) {
        return RIM_BUILT_IN;
    }
    // Read before the item is deleted. A null entry counts as unwritten, so removing it leaves the
    // file alone.
    const bool wasWritten = item != nullptr && item->m_bNewItem == 0;
    // Erased before the write so that WriteLibrary no longer sees the project. If that write
    // fails, the project is gone from memory but still in the file.
    m_items.erase(m_items.begin() + index);
    delete item;
    // Otherwise the deleted project would come back at the next start.
    if (wasWritten && !WriteLibrary(false)) {
        return RIM_WRITE_FAILED;
    }
    return RIM_OK;
}

// With includeNew false, unsaved projects stay out of the file and keep their new flag, so
// deleting one project does not save others by accident.
bool CReagentItemManager::WriteLibrary(bool includeNew)
{
    if (m_strLibraryFile.IsEmpty()) {
        return false;
    }
    std::vector<const CReagentItem*> written;
    for (const CReagentItem* item : m_items) {
        if (item != nullptr && (includeNew || item->m_bNewItem == 0)) {
            written.push_back(item);
        }
    }
    if (!WriteProjectFile(m_strLibraryFile, written)) {
        return false;
    }
    // Flags are cleared only after a successful write; a failed one leaves the projects new.
    for (CReagentItem* item : m_items) {
        if (item != nullptr && includeNew) {
            item->m_bNewItem = 0;
        }
    }
    return true;
}

int CReagentItemManager::OutputItems(const CString& path, const CStringArray* names)
{
    // The library's own path, given explicitly, also takes this route, and names is then ignored.
    if (path.IsEmpty() || path == m_strLibraryFile) {
        return WriteLibrary(true) ? 1 : 0;
    }
    std::vector<const CReagentItem*> chosen;
    for (const CReagentItem* item : m_items) {
        if (item == nullptr) {
            continue;
        }
        // A null list marks every project as listed, which skips the search. Projects sharing a
        // listed name are all exported, and an export leaves the new flags as they are.
        bool listed = names == nullptr;
        for (INT_PTR i = 0; !listed && i < names->GetSize(); ++i) {
            listed = names->GetAt(i) == item->GetName();
        }
        if (listed) {
            chosen.push_back(item);
        }
    }
    return WriteProjectFile(path, chosen) ? 1 : 0;
}
