#include "platform/CrashCallStack.h"

namespace {

// Plain byte copies: the live stack holds poisoned areas the address checker would stop at.
__attribute__((no_sanitize("address"))) std::uint64_t LoadWord(const unsigned char* at)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

} // namespace

CrashCallStack::CrashCallStack(const ProcessMemoryMap& map, std::uint64_t low, std::uint64_t high,
                               const unsigned char* bytes)
    : m_map(map), m_low(low), m_high(high), m_bytes(bytes)
{
}

bool CrashCallStack::ReadFrame(std::uint64_t frame, std::uint64_t& savedFrame,
                               std::uint64_t& returnAddress) const
{
    // A damaged frame pointer ends the listing instead of faulting inside the handler.
    if (frame % 8 != 0 || frame < m_low || frame > m_high || m_high - frame < 16) {
        return false;
    }
    const unsigned char* at = m_bytes + (frame - m_low);
    savedFrame = LoadWord(at);
    returnAddress = LoadWord(at + 8);
    return true;
}

void CrashCallStack::WriteFrame(std::uint64_t pc, std::uint64_t frame, bool isReturnAddress)
{
    // A return address may already lie in the next function when the call was the caller's last
    // instruction (a call of a function that does not return), so the call itself is looked up.
    const std::uint64_t lookup = isReturnAddress ? pc - 1 : pc;
    m_piece.Clear();
    m_piece.Hex(pc, 8).Utf8("  ").Hex(frame, 8).Utf8("  ");
    MemoryRegion region;
    const bool inModule = m_map.FindRegion(lookup, region) && region.pathLength > 0;
    const std::uint64_t base = inModule ? m_map.ModuleBase(region) : 0;
    if (inModule && m_finder.Find(region.path, region.pathLength, lookup, base)) {
        if (m_nameWriter != nullptr) {
            m_nameWriter(m_finder.Name(), m_piece);
        } else {
            m_piece.Utf8(m_finder.Name());
        }
        m_piece.Utf8("+").Hex(m_finder.Displacement() + (pc - lookup), 1).Utf8("\n");
        return;
    }
    m_piece.Hex(inModule ? static_cast<std::uint64_t>(m_map.SegmentNumber(region)) : 0, 4)
        .Utf8(":")
        .Hex(inModule ? pc - base : 0, 8)
        .Utf8(" ")
        .Ascii(inModule ? region.path : "", inModule ? region.pathLength : 0)
        .Utf8("\n");
}

void CrashCallStack::SetNameWriter(NameWriter writer)
{
    m_nameWriter = writer;
}

bool CrashCallStack::IsCode(std::uint64_t address) const
{
    MemoryRegion region;
    return m_map.FindRegion(address, region) && region.executable;
}

bool CrashCallStack::IsChainFrame(std::uint64_t frame) const
{
    std::uint64_t savedFrame = 0;
    std::uint64_t returnAddress = 0;
    return ReadFrame(frame, savedFrame, returnAddress) && savedFrame > frame && savedFrame < m_high &&
           IsCode(returnAddress);
}

// Code that keeps no frame pointer (the C library's abort path, for one) breaks the chain; the
// return addresses it left on the stack are listed until a chained frame is found again.
std::uint64_t CrashCallStack::ScanForFrames(std::uint64_t from, int& count, Emit emit, void* context)
{
    for (std::uint64_t slot = from + (8 - from % 8) % 8;
         slot >= m_low && m_high - slot >= 16 && slot - from < kScanLimit; slot += 8) {
        if (IsChainFrame(slot)) {
            return slot;
        }
        const std::uint64_t word = LoadWord(m_bytes + (slot - m_low));
        if (IsCode(word) && count < kMaxFrames) {
            WriteFrame(word, slot, true);
            emit(m_piece, context);
            ++count;
        }
    }
    return 0;
}

void CrashCallStack::Write(std::uint64_t pc, std::uint64_t frame, Emit emit, void* context)
{
    m_piece.Clear();
    m_piece.Utf8("\nCall stack:\nAddress   Frame\n");
    emit(m_piece, context);
    int count = 0;
    WriteFrame(pc, frame, false);
    emit(m_piece, context);
    ++count;
    if (!IsChainFrame(frame)) {
        frame = ScanForFrames(m_low, count, emit, context);
    }
    while (frame != 0 && count < kMaxFrames) {
        std::uint64_t savedFrame = 0;
        std::uint64_t returnAddress = 0;
        if (!ReadFrame(frame, savedFrame, returnAddress) || savedFrame <= frame || returnAddress == 0) {
            break;
        }
        WriteFrame(returnAddress, savedFrame, true);
        emit(m_piece, context);
        ++count;
        frame = savedFrame;
    }
}
