#pragma once

// The call stack listing of a crash report: a frame-pointer walk that names each frame's function
// where a module's symbol table has it. The crash handler runs it on the live stack, the dump
// reader on the stack bytes a dump kept; both give the same lines.

#include "platform/CrashText.h"
#include "platform/ElfSymbolFinder.h"
#include "platform/ProcessMemoryMap.h"

#include <cstdint>

class CrashCallStack
{
public:
    using Emit = void (*)(const CrashText& piece, void* context);

    // The stack window [low, high) that frames may lie in; `bytes` holds its contents (the live
    // stack itself in the handler).
    CrashCallStack(const ProcessMemoryMap& map, std::uint64_t low, std::uint64_t high,
                   const unsigned char* bytes);

    void Write(std::uint64_t pc, std::uint64_t frame, Emit emit, void* context);

    // Writes a symbol's name into the piece. The crash handler keeps the symbol table's own
    // (mangled) names: turning them into readable ones allocates, which a signal handler must
    // not. The dump reader, a program of its own, sets one that demangles.
    using NameWriter = void (*)(const char* name, CrashText& piece);
    void SetNameWriter(NameWriter writer);

    static constexpr int kMaxFrames = 128;
    static constexpr std::uint64_t kScanLimit = 4096;

private:
    bool ReadFrame(std::uint64_t frame, std::uint64_t& savedFrame, std::uint64_t& returnAddress) const;
    void WriteFrame(std::uint64_t pc, std::uint64_t frame, bool isReturnAddress);
    bool IsCode(std::uint64_t address) const;
    bool IsChainFrame(std::uint64_t frame) const;
    std::uint64_t ScanForFrames(std::uint64_t from, int& count, Emit emit, void* context);

    const ProcessMemoryMap& m_map;
    std::uint64_t m_low;
    std::uint64_t m_high;
    const unsigned char* m_bytes;
    CrashText m_piece;
    ElfSymbolFinder m_finder;
    NameWriter m_nameWriter = nullptr;
};
