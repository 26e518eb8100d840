#pragma once

// The records of running experiments, kept in POPROTECT.po in the program folder and rewritten
// whole after every change, so that the runs a power failure interrupted can be resumed. The
// file is replaced atomically: a cut during a save leaves the previous file.
// Every operation that changes or searches the records takes the store's lock, so the start
// page's worker thread and the user-interface thread may use it together.

#include "external/cyclonix/CLinkList.h"
#include "platform/CString.h"
#include "workspace/tagPowerOffRecord.h"

#include <functional>

class PowerOffRecordStore
{
public:
    static constexpr int kMagic = 26985;
    // Returned by the changing operations when the record list changed but the file could not
    // be rewritten (the list keeps the change; the next successful save writes it).
    static constexpr int kSaveFailed = -5;
    // Returned by Load for a file that ends inside a record or holds an impossible length.
    static constexpr int kDamaged = -3;

    PowerOffRecordStore();
    ~PowerOffRecordStore();
    PowerOffRecordStore(const PowerOffRecordStore&) = delete;
    PowerOffRecordStore& operator=(const PowerOffRecordStore&) = delete;

    // folder ends with a separator; loads the file. -1 empty folder, -3 load failed, 0.
    int SetFolder(const CString& folder);
    // 0 records read, 1 count below 1, -1 cannot open, -2 wrong magic, kDamaged.
    int Load();
    // Callers hold the lock. -1 not valid, -2 cannot write, 0.
    int Save();

    // -1 not valid, -2 lock failed, kSaveFailed, 0.
    int Add(const tagPowerOffRecord& record);
    // -1, -2, -3 no record with that id, kSaveFailed, 0.
    int UpdatePosition(int id, int segment, int step, int cycle);
    int SetMeltTemp(int id, float degC);
    // -1, -2, 1 not found, kSaveFailed, 0.
    int RemoveById(int id);
    // -1 not valid, -2 index below 0, -3 index not below the count, -4 lock failed, kSaveFailed, 0.
    int RemoveAt(int index);
    // Index of the first record with that serial number (case-sensitive); -1 none or lock failed.
    int FindBySN(const CString& serialNumber);
    // -1 index below 0, -2 index not below the count, 0.
    int GetAt(int index, tagPowerOffRecord* out);

    int GetCount();
    const CString& GetPath() const { return m_strPath; }

private:
    BOOL Lock();
    void Unlock();
    int SaveAndReport();
    tagPowerOffRecord* FindById(int id);
    // Applies change to the record of id under the lock and saves: -1 no store, -2 not locked,
    // -3 no such record, else what SaveAndReport gives.
    int ChangeById(int id, const std::function<void(tagPowerOffRecord&)>& change);

    CLinkList<tagPowerOffRecord> m_records;
    HANDLE m_hLock = nullptr;
    int m_bValid = 0;
    CString m_strFolder;
    CString m_strFileName = u"POPROTECT.po";
    CString m_strPath;
};
