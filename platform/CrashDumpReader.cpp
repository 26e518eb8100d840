/*
 * Turns the bytes of a dump into a text listing. The header is checked first, and a rejected dump
 * emits nothing; then the mapping text behind the stack bytes fills the module map, the exception
 * lines go out, and a CrashCallStack walks the kept stack from the saved RIP and RBP.
 */
#include "platform/CrashDumpReader.h"

#include "platform/CrashDumpFormat.h"
#include "platform/CrashLoggerRules.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

bool ReadHeader(const char* bytes, std::size_t size, CrashDumpHeader& header)
{
    if (size < sizeof(header)) {
        return false;
    }
    std::memcpy(&header, bytes, sizeof(header));
    const std::uint64_t rest = size - sizeof(header);
    // stackLength is compared with the rest before it is subtracted, so the difference cannot
    // wrap. With 1000 bytes after the header and a stackLength of 600, mapsLength must be exactly
    // 400.
    return std::memcmp(header.magic, kCrashDumpMagic, sizeof(header.magic)) == 0 &&
           header.version == kCrashDumpVersion && header.stackLength <= rest &&
           header.mapsLength == rest - header.stackLength;
}

void WriteExceptionLines(const CrashDumpHeader& header, CrashCallStack::Emit emit, void* context)
{
    CrashText piece;
    piece.Utf8("Exception code: ").Hex(header.exceptionCode, 8).Utf8(" ");
    piece.Utf8(GetExceptionName(header.exceptionCode)).Utf8("\nFault address:  ");
    piece.Hex(header.faultAddress, 8).Utf8("\n");
    emit(piece, context);
}

} // namespace

int WriteCrashDumpListing(const char* bytes, std::size_t size, CrashCallStack::Emit emit, void* context,
                          CrashCallStack::NameWriter names)
{
    CrashDumpHeader header{};
    if (!ReadHeader(bytes, size, header)) {
        return CRASH_DUMP_NOT_A_DUMP;
    }
    // The walker gets the crashed process's addresses together with these bytes, so saved frame
    // pointers need no rewriting.
    const char* stack = bytes + sizeof(header);
    ProcessMemoryMap map;
    map.Attach(stack + header.stackLength, header.mapsLength);
    WriteExceptionLines(header, emit, context);
    // The walker holds buffers too large for a stack frame.
    auto walker =
        std::make_unique<CrashCallStack>(map, header.stackStart, header.stackStart + header.stackLength,
                                         reinterpret_cast<const unsigned char*>(stack));
    if (names != nullptr) {
        walker->SetNameWriter(names);
    }
    walker->Write(header.registers[kCrashDumpRegisterRip], header.registers[kCrashDumpRegisterRbp], emit,
                  context);
    return CRASH_DUMP_LISTED;
}
