#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement. Values only ever reach SQL through Bind, never by
// pasting them into the statement text. Indexes are 1-based for Bind and
// 0-based for Column, as SQLite counts them.
class CSqliteStatement
{
public:
    enum StepResult
    {
        STEP_ROW = 1,
        STEP_DONE = 0,
        STEP_ERROR = -1
    };

    CSqliteStatement() = default;
    CSqliteStatement(sqlite3* db, const std::string& sql);
    ~CSqliteStatement();
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;
    CSqliteStatement(CSqliteStatement&& other) noexcept;
    CSqliteStatement& operator=(CSqliteStatement&& other) noexcept;

    bool IsValid() const { return m_pStmt != nullptr; }

    bool Bind(int index, int value);
    bool Bind(int index, std::int64_t value);
    bool Bind(int index, double value);
    bool Bind(int index, bool value) { return Bind(index, value ? 1 : 0); }
    bool Bind(int index, const std::string& utf8);
    bool Bind(int index, const char* utf8) { return Bind(index, std::string(utf8 ? utf8 : "")); }
    // Program text is UTF-16; the files hold UTF-8.
    bool Bind(int index, const CString& text) { return Bind(index, text.ToUtf8()); }
    bool Bind(int index, const char16_t* text) { return Bind(index, CString(text)); }
    bool BindBlob(int index, const void* data, std::size_t size);
    bool BindBlob(int index, const std::vector<std::uint8_t>& data)
    {
        return BindBlob(index, data.data(), data.size());
    }
    bool BindNull(int index);
    // Binds the values to the parameters from the first on, in order; false at the first that fails.
    template <typename... Values> bool BindAll(const Values&... values)
    {
        int index = 1;
        return (Bind(index++, values) && ...);
    }
    // Index of a named parameter (":name"), 0 when the statement has none of that name.
    int ParameterIndex(const std::string& name) const;

    StepResult Step();
    // Runs a statement that returns no rows; true when it completed.
    bool Execute() { return Step() == STEP_DONE; }
    // Makes the statement ready to run again with new bindings.
    void Reset();
    // Hands every row to readRow; true when the rows ran out, false when a step failed mid-way.
    template <typename ReadRow> bool ForEachRow(ReadRow&& readRow)
    {
        StepResult step;
        while ((step = Step()) == STEP_ROW) {
            readRow(*this);
        }
        return step == STEP_DONE;
    }

    int ColumnCount() const;
    bool ColumnIsNull(int column) const;
    int ColumnInt(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    bool ColumnBool(int column) const { return ColumnInt(column) != 0; }
    std::string ColumnText(int column) const;
    CString ColumnString(int column) const { return CString::FromUtf8(ColumnText(column)); }
    std::vector<std::uint8_t> ColumnBlob(int column) const;

private:
    sqlite3_stmt* m_pStmt = nullptr;
};
