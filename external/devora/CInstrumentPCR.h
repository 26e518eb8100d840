#pragma once

#include "external/devora/CInstancePCR.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <memory>
#include <mutex>
#include <vector>

class CInstanceDemo;

// The registry of connected instruments. Initialised on the start page's worker
// thread and polled from the user-interface thread, so every call takes the registry
// mutex. Instances are owned here until CleanUp: re-initialising may take an instance
// off the list but never deletes it, because pages and runs keep plain pointers.
class CInstrumentPCR
{
public:
    static CInstrumentPCR* GetInstance();
    static void CleanUp();

    // Reads Devora's settings file in the program folder and registers the instruments
    // it finds. Zero for an empty folder, or when instruments are listed and none of them
    // (the demo aside) answers: the instruments could not be reached. Nonzero otherwise,
    // also when no instrument is listed at all: the registry is ready with nothing found.
    BOOL Initialize(const CString& programFolder, int mode);
    // Searches again: new instruments are added, listed ones kept. Nonzero when a
    // linked instrument other than a demo is listed afterwards.
    BOOL Reinitialize(int mode);

    int GetInstanceCount();
    CInstancePCR* GetInstancePCR(int index);
    CInstancePCR* GetInstancePCR(const CString& name, const CString& sn);
    // An idle linked instrument, else any listed real one, else a demo, else null.
    CInstancePCR* GetAvailableInstance();
    BOOL IsExistIdleInstrument();
    // Adds the never-runnable demo (empty name and serial number) unless one is listed.
    int CreateInstanceDemo(const CString& userName);
    // Writes the demo's lid and second temperature parameters to the given file.
    BOOL SaveInstanceParaForDemo(const CString& path);

    // Lists an instance the caller built (tests, or a device link); the registry owns it.
    CInstancePCR* AddInstance(std::unique_ptr<CInstancePCR> instance);
    // Takes an instance off the list; it stays valid until CleanUp.
    BOOL RemoveInstance(CInstancePCR* instance);

private:
    CInstrumentPCR() = default;
    void Search();
    CInstancePCR* FindOwned(const CString& name, const CString& sn) const;
    bool IsListed(const CInstancePCR* instance) const;
    bool HasListedReal() const;
    bool HasLinkedReal() const;

    std::recursive_mutex m_mutex;
    CString m_strFolder;
    bool m_bInitialized = false;
    std::vector<std::unique_ptr<CInstancePCR>> m_owned;
    std::vector<CInstancePCR*> m_listed;
    std::vector<CInstancePCR*> m_fromSettings;
};
