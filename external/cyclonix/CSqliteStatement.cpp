/*
 * Owns one SQLite statement handle and finalizes it exactly once, also across moves. If preparing
 * failed the handle is null; binds then return false, Step returns STEP_ERROR and columns read as
 * zero or empty, so nothing crashes but the failure shows at the first Bind or Step. The working
 * order is bind, step, read columns while on a row, then Reset before new values are bound.
 */
#include "external/cyclonix/CSqliteStatement.h"

#include <sqlite3.h>

#include <utility>

CSqliteStatement::CSqliteStatement(sqlite3* db, const std::string& sql)
{
    if (db == nullptr) {
        return;
    }
    // The tail pointer is not requested, so only the first statement in sql is compiled and later
    // ones are ignored.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_pStmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_pStmt);
        m_pStmt = nullptr;
    }
}

CSqliteStatement::~CSqliteStatement()
{
    // Finalizing null does nothing, which covers failed and moved-from statements.
    sqlite3_finalize(m_pStmt);
}

CSqliteStatement::CSqliteStatement(CSqliteStatement&& other) noexcept
    : m_pStmt(std::exchange(other.m_pStmt, nullptr))
{
}

CSqliteStatement& CSqliteStatement::operator=(CSqliteStatement&& other) noexcept
{
    // Without this check a self-move would finalize the statement it is meant to keep.
    if (this != &other) {
        sqlite3_finalize(m_pStmt);
        m_pStmt = std::exchange(other.m_pStmt, nullptr);
    }
    return *this;
}

bool CSqliteStatement::Bind(int index, int value)
{
    return m_pStmt != nullptr && sqlite3_bind_int(m_pStmt, index, value) == SQLITE_OK;
}

bool CSqliteStatement::Bind(int index, std::int64_t value)
{
    return m_pStmt != nullptr && sqlite3_bind_int64(m_pStmt, index, value) == SQLITE_OK;
}

bool CSqliteStatement::Bind(int index, double value)
{
    return m_pStmt != nullptr && sqlite3_bind_double(m_pStmt, index, value) == SQLITE_OK;
}

bool CSqliteStatement::Bind(int index, const std::string& utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the string may be a
    // temporary, as in the char pointer and CString overloads.
    return m_pStmt != nullptr && sqlite3_bind_text64(m_pStmt, index, utf8.data(), utf8.size(),
                                                     SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool CSqliteStatement::BindBlob(int index, const void* data, std::size_t size)
{
    if (m_pStmt == nullptr) {
        return false;
    }
    // An empty blob stays a blob, not NULL.
    static const char empty = 0;
    // SQLite binds NULL for a null pointer, which data() of an empty vector may be, so size 0
    // passes the address of a static byte.
    return sqlite3_bind_blob64(m_pStmt, index, size == 0 ? &empty : data, size, SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool CSqliteStatement::BindNull(int index)
{
    return m_pStmt != nullptr && sqlite3_bind_null(m_pStmt, index) == SQLITE_OK;
}

int CSqliteStatement::ParameterIndex(const std::string& name) const
{
    return m_pStmt == nullptr ? 0 : sqlite3_bind_parameter_index(m_pStmt, name.c_str());
}

CSqliteStatement::StepResult CSqliteStatement::Step()
{
    if (m_pStmt == nullptr) {
        return STEP_ERROR;
    }
    switch (sqlite3_step(m_pStmt)) {
    case SQLITE_ROW:
        return STEP_ROW;
    case SQLITE_DONE:
        return STEP_DONE;
    // Busy, constraint and other errors all end here; CSqliteDb::LastError has the details.
    default:
        return STEP_ERROR;
    }
}

void CSqliteStatement::Reset()
{
    if (m_pStmt == nullptr) {
        return;
    }
    sqlite3_reset(m_pStmt);
    // A reset alone keeps the old bindings. Once cleared, a parameter not bound again reads as
    // NULL.
    sqlite3_clear_bindings(m_pStmt);
}

int CSqliteStatement::ColumnCount() const
{
    return m_pStmt == nullptr ? 0 : sqlite3_column_count(m_pStmt);
}

bool CSqliteStatement::ColumnIsNull(int column) const
{
    return m_pStmt == nullptr || sqlite3_column_type(m_pStmt, column) == SQLITE_NULL;
}

int CSqliteStatement::ColumnInt(int column) const
{
    return m_pStmt == nullptr ? 0 : sqlite3_column_int(m_pStmt, column);
}

std::int64_t CSqliteStatement::ColumnInt64(int column) const
{
    return m_pStmt == nullptr ? 0 : sqlite3_column_int64(m_pStmt, column);
}

double CSqliteStatement::ColumnDouble(int column) const
{
    return m_pStmt == nullptr ? 0.0 : sqlite3_column_double(m_pStmt, column);
}

std::string CSqliteStatement::ColumnText(int column) const
{
    if (m_pStmt == nullptr) {
        return {};
    }
    // The text is fetched before its byte count because the call may convert the value and change
    // its length.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, column));
    if (text == nullptr) {
        return {};
    }
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(m_pStmt, column)));
}

std::vector<std::uint8_t> CSqliteStatement::ColumnBlob(int column) const
{
    if (m_pStmt == nullptr) {
        return {};
    }
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_pStmt, column));
    const int size = sqlite3_column_bytes(m_pStmt, column);
    // SQLite gives a null pointer for an empty blob too, so NULL and empty both return an empty
    // vector; ColumnIsNull tells them apart.
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::vector<std::uint8_t>(data, data + size);
}
