#pragma once

#include "external/cyclonix/CReagentItem.h"
#include "platform/CString.h"
#include "platform/CStringArray.h"

#include <vector>

// The user's project library: an ordered array of projects the library owns,
// kept in the user's folder as one project file. The projects that come with the
// program (every project file in <program>/Project/) seed a user's library the
// first time and stay locked (GetBeEditable 0) and undeletable there.
class CReagentItemManager
{
public:
    enum Result
    {
        RIM_OK = 0,
        RIM_NO_USER_PATH = -1,
        RIM_UNREADABLE_MOVED = -2, // the library file could not be read; kept aside, library restarted
        RIM_BAD_INDEX = -3,
        RIM_BUILT_IN = -4,
        RIM_WRITE_FAILED = -5,
    };

    static CReagentItemManager* GetInstance();
    static void DestroyInstance();

    // Loads the library of the user whose folder is userPath; folder is the program folder.
    int Initialize(const CString& userPath, const CString& folder);
    CString GetLibraryFilePath() const { return m_strLibraryFile; }

    // Array access; entries may be null, indexes outside the array give null.
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    CReagentItem* GetAt(int index) const;
    CReagentItem* operator[](int index) const { return GetAt(index); }
    // Puts a project at index (growing the array with nulls) and takes it over;
    // a different project that was there is deleted.
    void SetAtGrow(int index, CReagentItem* item);

    // A new empty project, not yet in the array; the caller appends it with
    // SetAtGrow or deletes it. It counts as new until the library file is written.
    CReagentItem* NewOneItem();
    // Nonzero when the project at index was never written to the library file.
    int GetBeNewPrj(int index) const;
    // Nonzero for an existing project that is not one of the program's own.
    int CanDelete(int index) const;
    // Removes and deletes the project (later ones move up). A project that had been
    // written is also removed from the library file at once. RIM_ codes.
    int DeleteItem(int index);

    // Empty path: writes every project to the library file, after which none is new.
    // Another path: writes the projects whose names are listed (all when names is
    // null) to that file, for export. Nonzero on success.
    int OutputItems(const CString& path, const CStringArray* names);

private:
    CReagentItemManager() = default;
    ~CReagentItemManager();
    CReagentItemManager(const CReagentItemManager&) = delete;
    CReagentItemManager& operator=(const CReagentItemManager&) = delete;

    void Clear();
    void LoadBuiltInProjects(const CString& folder);
    bool WriteLibrary(bool includeNew);

    std::vector<CReagentItem*> m_items;
    CString m_strLibraryFile;
};
