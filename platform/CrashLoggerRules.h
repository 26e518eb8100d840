#pragma once

// The crash logger's pure rules, kept apart from the signal handling so they can be checked on
// their own: which exception code a fatal signal stands for, the code's name, and where the
// report and dump of a program go. None of them allocates.

#include <cstddef>
#include <cstdint>

// The exception code a fatal signal is reported under. `nearStackPointer` marks a segmentation
// fault just beyond the faulting thread's stack pointer (a stack overflow).
std::uint32_t ExceptionCodeForSignal(int signalNumber, int signalCode, bool nearStackPointer);

// The name of a code without its EXCEPTION_ prefix; empty for a code outside the table.
const char* GetExceptionName(std::uint32_t code);

// The program path with its extension replaced by `extension` ("RPT", "DMP"): the last '.' of
// the last path component with at least three characters after it is kept and what follows is
// replaced. A program name without a '.' gets ".RPT" / ".DMP" appended. A name whose last '.' has
// fewer than three characters after it gives false: no file, so the program is never written.
bool MakeCrashFilePath(const char* programPath, const char* extension, char* out, std::size_t capacity);
