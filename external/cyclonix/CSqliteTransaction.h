#pragma once

class CSqliteDb;

// Scope guard: begins on construction, rolls back on leaving the scope unless
// Commit succeeded, so an early return or failed step never half-writes a file.
class CSqliteTransaction
{
public:
    explicit CSqliteTransaction(CSqliteDb& db);
    ~CSqliteTransaction();
    CSqliteTransaction(const CSqliteTransaction&) = delete;
    CSqliteTransaction& operator=(const CSqliteTransaction&) = delete;

    bool IsActive() const { return m_bActive; }
    bool Commit();

private:
    CSqliteDb& m_db;
    bool m_bActive = false;
};
