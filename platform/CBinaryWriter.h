#pragma once

// Builds one of the program's binary files in memory (the field forms of CBinaryReader) and
// replaces the file atomically, so a cut during the save leaves the previous file whole.

#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CBinaryWriter
{
public:
    void WriteInt32(int value);
    void WriteInt64(std::int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    // Texts longer than the readers accept are cut to CBinaryReader::kMaxTextUnits, so that
    // every file written can be read back.
    void WriteText(const CString& text);

    // Temporary file, flush, rename. FALSE when any step fails (the old file then stays).
    BOOL Commit(LPCTSTR path) const;
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

private:
    void Put(std::uint64_t value, int size);

    std::vector<unsigned char> m_bytes;
};
