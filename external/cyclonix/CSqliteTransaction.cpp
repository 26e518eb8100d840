/*
 * m_bActive is true only while this guard has a transaction to end, so after a failed Begin both
 * Commit and the destructor leave the database alone.
 */
#include "external/cyclonix/CSqliteTransaction.h"

#include "external/cyclonix/CSqliteDb.h"

CSqliteTransaction::CSqliteTransaction(CSqliteDb& db) : m_db(db), m_bActive(db.Begin()) {}

CSqliteTransaction::~CSqliteTransaction()
{
    if (m_bActive) {
        m_db.Rollback();
    }
}

bool CSqliteTransaction::Commit()
{
    if (!m_bActive) {
        return false;
    }
    if (!m_db.Commit()) {
        // A failed COMMIT can leave the transaction open.
        m_db.Rollback();
        m_bActive = false;
        return false;
    }
    m_bActive = false;
    return true;
}
