#pragma once

// Reads a crash dump (<program>.DMP) that the crash logger wrote and writes its listing: the
// exception line, then the call stack it kept, functions named from the module files on this
// machine. The dump reader tool prints it; nothing in the program reads dumps.

#include "platform/CrashCallStack.h"

#include <cstddef>

// Results of WriteCrashDumpListing.
enum eCrashDumpRead
{
    CRASH_DUMP_LISTED = 0,
    CRASH_DUMP_NOT_A_DUMP = -1, // too short, another magic or version, or lengths that do not add up
};

// `bytes` is the whole file. names may be null (the symbol tables' own names).
int WriteCrashDumpListing(const char* bytes, std::size_t size, CrashCallStack::Emit emit, void* context,
                          CrashCallStack::NameWriter names);
