/*
 * Appends each field to m_bytes, low byte first; the disk is not touched until Commit. Commit
 * leaves the buffer as it is, so it can be tried again after a failure.
 */
#include "platform/CBinaryWriter.h"

#include "platform/CAtomicFile.h"
#include "platform/CBinaryReader.h"

#include <bit>

void CBinaryWriter::Put(std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        // Put(513, 4) appends 01 02 00 00.
        m_bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFFu));
    }
}

void CBinaryWriter::WriteInt32(int value)
{
    Put(static_cast<std::uint32_t>(value), 4);
}

void CBinaryWriter::WriteInt64(std::int64_t value)
{
    Put(static_cast<std::uint64_t>(value), 8);
}

void CBinaryWriter::WriteFloat(float value)
{
    Put(std::bit_cast<std::uint32_t>(value), 4);
}

void CBinaryWriter::WriteDouble(double value)
{
    Put(std::bit_cast<std::uint64_t>(value), 8);
}

void CBinaryWriter::WriteText(const CString& text)
{
    std::u16string_view units = text.View().substr(0, CBinaryReader::kMaxTextUnits);
    // Only a cut can split a pair: of 1024 units whose 1023rd is a high surrogate, 1022 are
    // written.
    if (units.size() < text.View().size() && !units.empty() && units.back() >= 0xD800 &&
        units.back() <= 0xDBFF) {
        units.remove_suffix(1); // never leave half a surrogate pair
    }
    WriteInt32(static_cast<int>(units.size()));
    for (char16_t unit : units) {
        Put(unit, 2);
    }
}

BOOL CBinaryWriter::Commit(LPCTSTR path) const
{
    return ReplaceFileAtomically(path, m_bytes.data(), m_bytes.size());
}
