#pragma once

// Reads the program's own binary files: little-endian int32, int64, float32 and float64
// fields and texts as an int32 count of UTF-16 units followed by the units. The whole file is
// read at once and every field is checked against what is left of it, so a damaged file
// (short, or with a count no file of ours can hold) is reported, never read past or allocated
// from.

#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CBinaryReader
{
public:
    // Longest text of the settings files, in UTF-16 units.
    static constexpr int kMaxTextUnits = 1023;

    // FALSE when the file cannot be opened or read.
    BOOL Open(LPCTSTR path);
    void Assign(std::vector<unsigned char> bytes);
    enum eOpenResult
    {
        OPEN_OK = 0,
        OPEN_FAILED = -1,
        OPEN_WRONG_MAGIC = -2,
    };
    // Opens path and reads the int32 magic number every one of our files starts with: an
    // eOpenResult, or damagedCode when the file is too short to hold one.
    int OpenWithMagic(LPCTSTR path, int magic, int damagedCode);

    // Each returns false, and leaves the output untouched, when the field does not fit.
    bool ReadInt32(int& value);
    bool ReadInt64(std::int64_t& value);
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    // A count of 0 or less carries no units: the result is then true with present false. A
    // count above kMaxTextUnits or beyond the end of the file is damage.
    bool ReadText(CString& text, bool& present);
    // A count of records that each take at least minRecordBytes: false when negative or when
    // that many records cannot fit in what is left.
    bool ReadCount(int& count, std::size_t minRecordBytes);

    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    bool Take(void* out, std::size_t size);

    std::vector<unsigned char> m_bytes;
    std::size_t m_pos = 0;
};
