// Fuzz target for the crash dump reader: any file handed to it as a dump is checked and, when its
// header holds, its stack walked against the memory map it carries.

#include "platform/CrashDumpReader.h"

#include <cstddef>
#include <cstdint>

namespace {

void Discard(const CrashText&, void*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteCrashDumpListing(reinterpret_cast<const char*>(data), size, Discard, nullptr, nullptr);
    return 0;
}
