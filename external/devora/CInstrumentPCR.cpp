/*
 * Keeps the process-wide registry of instruments and picks the one to use. Initialize stores the
 * program folder and runs Search, which brings the list in line with the settings file;
 * Reinitialize repeats the search once a folder is known. Ownership and visibility are separate:
 * m_owned keeps instances alive, while m_listed holds plain pointers to those on offer. Public
 * methods lock the recursive m_mutex, so they can call one another.
 */
#include "external/devora/CInstrumentPCR.h"

#include "external/devora/CInstanceDemo.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/DevoraClock.h"
#include "external/devora/DevoraSettings.h"
#include "platform/CAtomicFile.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace {

std::mutex g_singletonMutex;
CInstrumentPCR* g_registry = nullptr;

} // namespace

CInstrumentPCR* CInstrumentPCR::GetInstance()
{
    std::lock_guard<std::mutex> guard(g_singletonMutex);
    if (g_registry == nullptr) {
        g_registry = new CInstrumentPCR();
    }
    return g_registry;
}

// Destroys the registry together with the instances it owns, so pointers obtained from it must no
// longer be in use. A later GetInstance starts with a new registry that needs Initialize again.
void CInstrumentPCR::CleanUp()
{
    std::lock_guard<std::mutex> guard(g_singletonMutex);
    delete g_registry;
    g_registry = nullptr;
}

BOOL CInstrumentPCR::Initialize(const CString& programFolder, int)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (programFolder.IsEmpty()) {
        return FALSE;
    }
    m_strFolder = programFolder;
    m_bInitialized = true;
    Search();
    // Fails only if real instruments are listed and none is linked. An empty list, or one with
    // just a demo, counts as success, whereas Reinitialize demands a linked real instrument.
    return HasListedReal() && !HasLinkedReal() ? FALSE : TRUE;
}

bool CInstrumentPCR::HasListedReal() const
{
    return std::any_of(m_listed.begin(), m_listed.end(),
                       [](CInstancePCR* instance) { return !instance->IsDemo(); });
}

bool CInstrumentPCR::HasLinkedReal() const
{
    return std::any_of(m_listed.begin(), m_listed.end(),
                       [](CInstancePCR* instance) { return !instance->IsDemo() && instance->IsLinked(); });
}

BOOL CInstrumentPCR::Reinitialize(int)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (m_bInitialized) {
        Search();
    }
    return HasLinkedReal() ? TRUE : FALSE;
}

// The caller must hold m_mutex. The steps run in order: find or create the instrument the settings
// ask for, drop the others that came from settings, then make sure the wanted one is listed.
void CInstrumentPCR::Search()
{
    const std::string path = m_strFolder.ToUtf8() + "/" + kDevoraSettingsFile;
    const tagDevoraSettings settings = ReadDevoraSettings(path);
    CInstancePCR* wanted = nullptr;
    if (settings.bSimulator) {
        DevoraUseSpeed(settings.dSpeed);
        // The search covers owned instances, listed or not, so going back to earlier settings
        // returns the same object with its state and creates no second one.
        wanted = FindOwned(CString(settings.strName), CString(settings.strSN));
        if (wanted == nullptr) {
            wanted = AddInstance(CreateSimulatedInstance(settings));
            m_fromSettings.push_back(wanted);
        }
    }
    // Instruments gone from the settings leave the list unless a run uses them, but stay
    // alive for whoever still holds them.
    for (CInstancePCR* instance : m_fromSettings) {
        if (instance != wanted && instance->GetInstanceStatus() != eInstanceRunning) {
            m_listed.erase(std::remove(m_listed.begin(), m_listed.end(), instance), m_listed.end());
        }
    }
    // An instance reused from m_owned may have left the list in an earlier search or through
    // RemoveInstance; it goes back at the end.
    if (wanted != nullptr && !IsListed(wanted)) {
        m_listed.push_back(wanted);
    }
}

CInstancePCR* CInstrumentPCR::FindOwned(const CString& name, const CString& sn) const
{
    for (const auto& instance : m_owned) {
        if (!instance->IsDemo() && instance->GetName() == name && instance->GetSN() == sn) {
            return instance.get();
        }
    }
    return nullptr;
}

bool CInstrumentPCR::IsListed(const CInstancePCR* instance) const
{
    return std::find(m_listed.begin(), m_listed.end(), instance) != m_listed.end();
}

int CInstrumentPCR::GetInstanceCount()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return static_cast<int>(m_listed.size());
}

CInstancePCR* CInstrumentPCR::GetInstancePCR(int index)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // The list can change between GetInstanceCount and this call, so a loop over indexes has to
    // expect nullptr.
    if (index < 0 || index >= static_cast<int>(m_listed.size())) {
        return nullptr;
    }
    return m_listed[static_cast<size_t>(index)];
}

CInstancePCR* CInstrumentPCR::GetInstancePCR(const CString& name, const CString& sn)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (CInstancePCR* instance : m_listed) {
        if (instance->GetName() == name && instance->GetSN() == sn) {
            return instance;
        }
    }
    return nullptr;
}

// Prefers the first real instrument that is idle and linked, then the first real one in whatever
// state, then the demo, and gives nullptr for an empty list. With a demo and a running instrument
// listed, the running one is returned, so the result is not necessarily ready for a run.
CInstancePCR* CInstrumentPCR::GetAvailableInstance()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    CInstancePCR* anyReal = nullptr;
    CInstancePCR* demo = nullptr;
    for (CInstancePCR* instance : m_listed) {
        if (instance->IsDemo()) {
            demo = demo != nullptr ? demo : instance;
        } else if (instance->GetInstanceStatus() == eInstanceIdle && instance->IsLinked()) {
            return instance;
        } else if (anyReal == nullptr) {
            anyReal = instance;
        }
    }
    return anyReal != nullptr ? anyReal : demo;
}

BOOL CInstrumentPCR::IsExistIdleInstrument()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    for (CInstancePCR* instance : m_listed) {
        if (!instance->IsDemo() && instance->GetInstanceStatus() == eInstanceIdle && instance->IsLinked()) {
            return TRUE;
        }
    }
    return FALSE;
}

int CInstrumentPCR::CreateInstanceDemo(const CString& userName)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    // One listed demo is enough: a further call adds nothing, ignores its user name and still
    // returns 1.
    for (CInstancePCR* instance : m_listed) {
        if (instance->IsDemo()) {
            return 1;
        }
    }
    AddInstance(std::make_unique<CInstanceDemo>(userName));
    return 1;
}

BOOL CInstrumentPCR::SaveInstanceParaForDemo(const CString& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (path.IsEmpty()) {
        return FALSE;
    }
    std::ostringstream text;
    // The classic locale keeps the decimal point a point, whatever the global locale is: 105.5 is
    // never written as 105,5.
    text.imbue(std::locale::classic());
    text << "[Demo]\n";
    // Only the first listed demo is saved; without one the file holds just the section heading.
    for (CInstancePCR* instance : m_listed) {
        if (!instance->IsDemo()) {
            continue;
        }
        float lid = 0.0f;
        float second = 0.0f;
        instance->GetLidTempParam(&lid);
        instance->GetSecondTempParam(&second);
        text << "LidTemperature=" << lid << "\nSecondTemperature=" << second << "\n";
        break;
    }
    // Written whole or not at all: a cut during the save keeps the previous file.
    const std::string bytes = text.str();
    return ReplaceFileAtomically(path, bytes.data(), bytes.size());
}

CInstancePCR* CInstrumentPCR::AddInstance(std::unique_ptr<CInstancePCR> instance)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (instance == nullptr) {
        return nullptr;
    }
    // The plain pointer is taken before the move, which leaves the unique_ptr empty.
    CInstancePCR* raw = instance.get();
    m_owned.push_back(std::move(instance));
    m_listed.push_back(raw);
    return raw;
}

BOOL CInstrumentPCR::RemoveInstance(CInstancePCR* instance)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    const auto found = std::find(m_listed.begin(), m_listed.end(), instance);
    if (found == m_listed.end()) {
        return FALSE;
    }
    // Only the list entry goes. The object stays in m_owned, so pointers held elsewhere remain
    // valid.
    m_listed.erase(found);
    return TRUE;
}
