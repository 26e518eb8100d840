/*
 * Holds the unfinished runs in a linked list and mirrors that list to one binary file. SetFolder
 * must come first, since it builds the path that Load and Save use. Add, ChangeById, RemoveById
 * and RemoveAt share one course: take the lock, alter the list, write the whole list through
 * SaveAndReport, release the lock. Save, SaveAndReport and FindById take no lock themselves and
 * count on the caller holding it.
 */
#include "workspace/PowerOffRecordStore.h"

#include "external/devora/CLogManager.h"
#include "platform/CBinaryReader.h"
#include "platform/CBinaryWriter.h"
#include "platform/SyncFunctions.h"

namespace {
// Reads the fields in exactly the order WriteRecord writes them; the file carries no field tags,
// so a change to one function must be made in the other. The first failed read ends the chain and
// leaves the record partly filled, which is why Load discards it.
bool ReadRecord(CBinaryReader& reader, tagPowerOffRecord& record)
{
    bool present = false;
    std::int64_t start = 0;
    if (!reader.ReadInt32(record.segment) || !reader.ReadInt32(record.step) ||
        !reader.ReadInt32(record.cycle) || !reader.ReadInt64(start) ||
        !reader.ReadFloat(record.meltStartTemp) || !reader.ReadFloat(record.meltEndTemp) ||
        !reader.ReadFloat(record.meltCurrentTemp) || !reader.ReadText(record.filePath, present)) {
        return false;
    }
    record.startTime = start;
    return reader.ReadText(record.serialNumber, present);
}

void WriteRecord(CBinaryWriter& writer, const tagPowerOffRecord& record)
{
    writer.WriteInt32(record.segment);
    writer.WriteInt32(record.step);
    writer.WriteInt32(record.cycle);
    writer.WriteInt64(record.startTime);
    writer.WriteFloat(record.meltStartTemp);
    writer.WriteFloat(record.meltEndTemp);
    writer.WriteFloat(record.meltCurrentTemp);
    writer.WriteText(record.filePath);
    writer.WriteText(record.serialNumber);
}
} // namespace

PowerOffRecordStore::PowerOffRecordStore()
{
    // Auto-reset and signalled: one holder at a time, free at the start.
    m_hLock = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    // While this is 0, Save and the changing methods return -1, but Load, GetAt and GetCount still
    // work, without a lock.
    m_bValid = m_hLock != nullptr ? 1 : 0;
}

PowerOffRecordStore::~PowerOffRecordStore()
{
    if (m_hLock != nullptr) {
        CloseHandle(m_hLock);
    }
}

// The wait consumes the signal of the auto-reset event, so the lock is not recursive: a thread
// that calls Lock again while holding it waits forever.
BOOL PowerOffRecordStore::Lock()
{
    return WaitForSingleObject(m_hLock, INFINITE) == WAIT_OBJECT_0;
}

// An event has no owner, so this must follow a successful Lock by the same caller, or two threads
// could hold the lock at once.
void PowerOffRecordStore::Unlock()
{
    SetEvent(m_hLock);
}

// An empty folder changes nothing. Otherwise the path is set before Load runs and stays set if
// Load fails, so a folder without a file gives -3 and a later Add still saves there. Load's result
// 1, a count below 1, is success here.
int PowerOffRecordStore::SetFolder(const CString& folder)
{
    if (folder.IsEmpty()) {
        return -1;
    }
    m_strFolder = folder;
    m_strPath = folder + m_strFileName;
    // Another folder's records must not survive into this one when it has no file yet.
    if (m_bValid && Lock()) {
        m_records.RemoveAll();
        Unlock();
    }
    return Load() < 0 ? -3 : 0;
}

// A file that cannot be opened leaves the list as it was. With a count of 3 and a file that ends
// inside the third record, the first two stay in the list and the result is kDamaged.
int PowerOffRecordStore::Load()
{
    CBinaryReader reader;
    if (const int opened = reader.OpenWithMagic(m_strPath, kMagic, kDamaged); opened != 0) {
        return opened;
    }
    if (m_bValid && !Lock()) {
        return -1;
    }
    m_records.RemoveAll();
    int count = 0;
    int result = 0;
    if (!reader.ReadInt32(count)) {
        result = kDamaged;
    } else if (count < 1) {
        result = 1;
    } else {
        // A record cut short is dropped: without its path and serial number it cannot be resumed.
        for (int i = 0; i < count; ++i) {
            tagPowerOffRecord record;
            if (!ReadRecord(reader, record)) {
                result = kDamaged;
                break;
            }
            m_records.AddTail(record);
        }
    }
    if (m_bValid) {
        Unlock();
    }
    return result;
}

// Writes the magic number, the count and then the records from head to tail, as Load expects them.
// The caller's lock keeps the count equal to the number of records that follow.
int PowerOffRecordStore::Save()
{
    if (!m_bValid) {
        return -1;
    }
    CBinaryWriter writer;
    writer.WriteInt32(kMagic);
    writer.WriteInt32(m_records.GetCount());
    for (CLinkNode<tagPowerOffRecord>* node = m_records.head; node != nullptr; node = node->next) {
        WriteRecord(writer, node->value);
    }
    return writer.Commit(m_strPath) ? 0 : -2;
}

// Folds the failure codes of Save into kSaveFailed, because its -2 would read as a failed lock in
// what Add returns; the code itself survives in the log line.
int PowerOffRecordStore::SaveAndReport()
{
    const int result = Save();
    if (result == 0) {
        return 0;
    }
    CString line;
    line.Format(u"Power-off records could not be written to %s (code %d)", m_strPath, result);
    CLogManager::GetInstance()->WriteLog(line);
    return kSaveFailed;
}

// The pointer leads into the list node, so it may be used only until the lock is released. Records
// loaded from the file share the default id -1 and are told apart by index or serial number
// instead.
tagPowerOffRecord* PowerOffRecordStore::FindById(int id)
{
    for (CLinkNode<tagPowerOffRecord>* node = m_records.head; node != nullptr; node = node->next) {
        if (node->value.id == id) {
            return &node->value;
        }
    }
    return nullptr;
}

int PowerOffRecordStore::Add(const tagPowerOffRecord& record)
{
    if (!m_bValid) {
        return -1;
    }
    if (!Lock()) {
        return -2;
    }
    m_records.AddTail(record);
    const int result = SaveAndReport();
    Unlock();
    return result;
}

// The callback runs with the lock held, so it must not call a method of the store that locks. When
// no record has the id, nothing is saved and -3 stands.
int PowerOffRecordStore::ChangeById(int id, const std::function<void(tagPowerOffRecord&)>& change)
{
    if (!m_bValid) {
        return -1;
    }
    if (!Lock()) {
        return -2;
    }
    int result = -3;
    if (tagPowerOffRecord* record = FindById(id)) {
        change(*record);
        result = SaveAndReport();
    }
    Unlock();
    return result;
}

int PowerOffRecordStore::UpdatePosition(int id, int segment, int step, int cycle)
{
    return ChangeById(id, [&](tagPowerOffRecord& record) {
        record.segment = segment;
        record.step = step;
        record.cycle = cycle;
    });
}

int PowerOffRecordStore::SetMeltTemp(int id, float degC)
{
    return ChangeById(id, [degC](tagPowerOffRecord& record) { record.meltCurrentTemp = degC; });
}

int PowerOffRecordStore::RemoveById(int id)
{
    if (!m_bValid) {
        return -1;
    }
    if (!Lock()) {
        return -2;
    }
    int result = 1;
    for (CLinkNode<tagPowerOffRecord>* node = m_records.head; node != nullptr; node = node->next) {
        if (node->value.id == id) {
            // The loop must end after this, because node has left the list and its next pointer
            // can no longer be relied on.
            m_records.Remove(node);
            result = SaveAndReport();
            break;
        }
    }
    Unlock();
    return result;
}

// A negative index is refused before locking, but the upper bound is tested only under the lock,
// since another thread may shorten the list until then.
int PowerOffRecordStore::RemoveAt(int index)
{
    if (!m_bValid) {
        return -1;
    }
    if (index < 0) {
        return -2;
    }
    if (!Lock()) {
        return -4;
    }
    int result = -3;
    if (index < m_records.GetCount()) {
        m_records.RemoveAt(index);
        result = SaveAndReport();
    }
    Unlock();
    return result;
}

// The index counts from 0 at the head, as RemoveAt expects it, and holds only until the list
// changes.
int PowerOffRecordStore::FindBySN(const CString& serialNumber)
{
    if (!m_bValid || !Lock()) {
        return -1;
    }
    int found = -1;
    int index = 0;
    for (CLinkNode<tagPowerOffRecord>* node = m_records.head; node != nullptr; node = node->next, ++index) {
        if (node->value.serialNumber.Compare(serialNumber) == 0) {
            found = index;
            break;
        }
    }
    Unlock();
    return found;
}

// Copies the record out instead of returning a pointer, which a removal by another thread could
// invalidate after the unlock. A null out merely tests whether the index exists.
int PowerOffRecordStore::GetAt(int index, tagPowerOffRecord* out)
{
    if (index < 0) {
        return -1;
    }
    // Locked although only reading: the start page's worker may remove records meanwhile.
    const BOOL locked = m_bValid && Lock();
    int result = -2;
    if (tagPowerOffRecord* record = m_records.GetAt(index)) {
        if (out != nullptr) {
            *out = *record;
        }
        result = 0;
    }
    if (locked) {
        Unlock();
    }
    return result;
}

int PowerOffRecordStore::GetCount()
{
    const BOOL locked = m_bValid && Lock();
    const int count = m_records.GetCount();
    if (locked) {
        Unlock();
    }
    return count;
}
