/*
 * Holds the crash logger's decisions that need no system call: which exception code stands for a
 * signal, what that code is called, and where the crash files go. The code chosen for a signal is
 * later looked up by number in the name table, so a new code needs an entry there to be printed
 * with a name.
 */
#include "platform/CrashLoggerRules.h"

#include <csignal>
#include <cstring>

namespace {

struct NamedCode
{
    std::uint32_t code;
    const char* name;
};

constexpr NamedCode kNamedCodes[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};

// What an abort ends a process with where these codes come from.
constexpr std::uint32_t kFatalApplicationExit = 0x40000015;

// An unlisted cause, including an invalid operation, is reported as FLT_INVALID_OPERATION.
std::uint32_t CodeForFloatingPoint(int signalCode)
{
    switch (signalCode) {
    case FPE_INTDIV:
        return 0xC0000094;
    case FPE_INTOVF:
        return 0xC0000095;
    case FPE_FLTDIV:
        return 0xC000008E;
    case FPE_FLTOVF:
        return 0xC0000091;
    case FPE_FLTUND:
        return 0xC0000093;
    case FPE_FLTRES:
        return 0xC000008F;
    default:
        return 0xC0000090;
    }
}

} // namespace

// nearStackPointer matters for SIGSEGV alone. SIGABRT takes the default branch, whose code has no
// entry in the table, so its report line shows the number without a name.
std::uint32_t ExceptionCodeForSignal(int signalNumber, int signalCode, bool nearStackPointer)
{
    switch (signalNumber) {
    case SIGSEGV:
        return nearStackPointer ? 0xC00000FD : 0xC0000005;
    case SIGFPE:
        return CodeForFloatingPoint(signalCode);
    case SIGILL:
        return signalCode == ILL_PRVOPC ? 0xC0000096 : 0xC000001D;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGTRAP:
        return 0x80000003;
    default:
        return kFatalApplicationExit;
    }
}

const char* GetExceptionName(std::uint32_t code)
{
    for (const NamedCode& named : kNamedCodes) {
        if (named.code == code) {
            return named.name;
        }
    }
    return "";
}

// Swaps the program's extension or appends one: "/opt/hub.bin" with "RPT" gives "/opt/hub.RPT",
// and "/opt/hub" gives the same. On false, out is left untouched.
bool MakeCrashFilePath(const char* programPath, const char* extension, char* out, std::size_t capacity)
{
    const std::size_t length = std::strlen(programPath);
    const char* slash = std::strrchr(programPath, '/');
    const char* dot = std::strrchr(programPath, '.');
    // A dot in a directory name is no extension: "/opt/v1.2/hub" becomes "/opt/v1.2/hub.RPT".
    const bool dotInName = dot != nullptr && (slash == nullptr || dot > slash);
    const std::size_t keep = dotInName ? static_cast<std::size_t>(dot - programPath) + 1 : length;
    // An extension under three characters is refused, so "hub.so" yields no path.
    if (length == 0 || (dotInName && length - keep < 3)) {
        return false;
    }
    const std::size_t extensionLength = std::strlen(extension);
    const std::size_t total = keep + (dotInName ? 0 : 1) + extensionLength;
    // The extra one is for the terminator: "/opt/hub.RPT" has 12 characters and needs a capacity
    // of 13.
    if (total + 1 > capacity) {
        return false;
    }
    std::memcpy(out, programPath, keep);
    std::size_t used = keep;
    if (!dotInName) {
        out[used++] = '.';
    }
    std::memcpy(out + used, extension, extensionLength + 1);
    return true;
}
