/*
 * Holds a whole file in m_bytes and decodes fields from it, with m_pos at the next unread byte.
 * Fixed-size reads pass through Take, which checks the bounds, and are then assembled byte by
 * byte, so the result does not depend on the machine's byte order. A field read that returns false
 * leaves m_pos at the start of that field.
 */
#include "platform/CBinaryReader.h"

#include "platform/CFile.h"

#include <bit>
#include <cstring>

BOOL CBinaryReader::Open(LPCTSTR path)
{
    // The old content goes before the attempt, so after a failed Open there is nothing left to
    // read.
    m_bytes.clear();
    m_pos = 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) {
        return FALSE;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (;;) {
        const UINT got = file.Read(chunk, sizeof(chunk));
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    m_bytes = std::move(bytes);
    return TRUE;
}

int CBinaryReader::OpenWithMagic(LPCTSTR path, int magic, int damagedCode)
{
    if (!Open(path)) {
        return OPEN_FAILED;
    }
    int found = 0;
    if (!ReadInt32(found)) {
        return damagedCode;
    }
    // With either result m_pos is now 4, so after OPEN_OK the caller reads on from the first field
    // behind the magic.
    return found == magic ? OPEN_OK : OPEN_WRONG_MAGIC;
}

void CBinaryReader::Assign(std::vector<unsigned char> bytes)
{
    m_bytes = std::move(bytes);
    m_pos = 0;
}

bool CBinaryReader::Take(void* out, std::size_t size)
{
    // Comparing with what remains avoids the sum m_pos + size, which could overflow.
    if (Remaining() < size) {
        return false;
    }
    std::memcpy(out, m_bytes.data() + m_pos, size);
    m_pos += size;
    return true;
}

namespace {
template <class T> T FromLittleEndian(const unsigned char* bytes)
{
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // Bytes 01 02 00 00 give 1 | 2 << 8 = 513. The shift is done in the unsigned type, and
        // bit_cast then keeps the exact bits for floats and negative numbers.
        value |= static_cast<U>(bytes[i]) << (8 * i);
    }
    return std::bit_cast<T>(value);
}
} // namespace

bool CBinaryReader::ReadInt32(int& value)
{
    unsigned char bytes[4];
    if (!Take(bytes, 4)) {
        return false;
    }
    value = FromLittleEndian<std::int32_t>(bytes);
    return true;
}

bool CBinaryReader::ReadInt64(std::int64_t& value)
{
    unsigned char bytes[8];
    if (!Take(bytes, 8)) {
        return false;
    }
    value = FromLittleEndian<std::int64_t>(bytes);
    return true;
}

bool CBinaryReader::ReadFloat(float& value)
{
    unsigned char bytes[4];
    if (!Take(bytes, 4)) {
        return false;
    }
    value = FromLittleEndian<float>(bytes);
    return true;
}

bool CBinaryReader::ReadDouble(double& value)
{
    unsigned char bytes[8];
    if (!Take(bytes, 8)) {
        return false;
    }
    value = FromLittleEndian<double>(bytes);
    return true;
}

bool CBinaryReader::ReadText(CString& text, bool& present)
{
    const std::size_t start = m_pos;
    int count = 0;
    if (!ReadInt32(count)) {
        return false;
    }
    if (count <= 0) {
        // text keeps its old value here, so callers must check present before using it.
        present = false;
        return true;
    }
    // count is positive at this point, so widening it before doubling cannot wrap.
    const auto bytes = 2 * static_cast<std::size_t>(count);
    if (count > kMaxTextUnits || Remaining() < bytes) {
        // The count has been consumed already; stepping back undoes that.
        m_pos = start;
        return false;
    }
    std::u16string units(static_cast<std::size_t>(count), u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(m_bytes[m_pos + 2 * i] | m_bytes[m_pos + 2 * i + 1] << 8);
    }
    m_pos += bytes;
    text = CString(std::move(units));
    present = true;
    return true;
}

bool CBinaryReader::ReadCount(int& count, std::size_t minRecordBytes)
{
    const std::size_t start = m_pos;
    int value = 0;
    if (!ReadInt32(value)) {
        return false;
    }
    // Dividing avoids an overflowing product: with 100 bytes left and records of 12 bytes, counts
    // up to 8 pass. A minRecordBytes of 0 turns this limit off and leaves only the test for
    // negative counts.
    if (value < 0 || (minRecordBytes > 0 && static_cast<std::size_t>(value) > Remaining() / minRecordBytes)) {
        m_pos = start;
        return false;
    }
    count = value;
    return true;
}
