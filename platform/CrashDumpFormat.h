#pragma once

// Layout of the crash dump (the .DMP file): enough of the faulting thread to list its call stack
// again later, with symbols, on the machine that crashed.
//
//   CrashDumpHeader                      fixed size, native byte order (little-endian x86-64)
//   stack bytes                          header.stackLength bytes copied from header.stackStart up
//   mapping list                         header.mapsLength bytes: the process's /proc/self/maps text
//
// registers[] holds the faulting thread's general registers in the kernel's signal-context order
// (on x86-64: R8..R15, RDI, RSI, RBP, RBX, RDX, RAX, RCX, RSP, RIP, EFL, CSGSFS, ERR, TRAPNO,
// OLDMASK, CR2). The stack bytes reach from the stack pointer to the top of its mapping, at most
// kCrashDumpStackLimit bytes.

#include <cstdint>

inline constexpr char kCrashDumpMagic[8] = {'C', 'R', 'A', 'S', 'H', 'D', 'M', 'P'};
inline constexpr std::uint32_t kCrashDumpVersion = 1;
inline constexpr int kCrashDumpRegisterCount = 23;
inline constexpr std::uint64_t kCrashDumpStackLimit = 256 * 1024;
inline constexpr int kCrashDumpRegisterRbp = 10;
inline constexpr int kCrashDumpRegisterRsp = 15;
inline constexpr int kCrashDumpRegisterRip = 16;

struct CrashDumpHeader
{
    char magic[8];
    std::uint32_t version;
    std::uint32_t exceptionCode;
    std::int32_t signalNumber;
    std::int32_t signalCode;
    std::uint64_t faultAddress;
    std::uint64_t registers[kCrashDumpRegisterCount];
    std::uint64_t stackStart;
    std::uint64_t stackLength;
    std::uint64_t mapsLength;
};
