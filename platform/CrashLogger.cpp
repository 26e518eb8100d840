/*
 * Turns a fatal signal into a text report, a binary dump and a message on standard error, then
 * lets the signal end the process. The constructor fills the global paths, clock offset and
 * alternate stack before it installs the handler that relies on them. At crash time the process's
 * mappings are read first, because address lookup, stack window, dump and call stack all depend on
 * them. The dump is written before the stack walk, so a second fault during the walk still leaves
 * it on disk.
 */
#include "platform/CrashLogger.h"

#include "platform/CrashCallStack.h"
#include "platform/CrashDumpFormat.h"
#include "platform/CrashLoggerRules.h"
#include "platform/CrashText.h"
#include "platform/ProcessMemoryMap.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

// The destructor finds the replaced action of each signal in g_previousActions at the same index
// as here.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr std::size_t kPathCapacity = 4096;
constexpr const char* kCrashMessage = "Kestrel Hub 发生未知异常，给您带来的不便敬请谅解，请联系软件提供商！";

// Everything the handler touches is prepared here, so it needs no allocation at crash time.
struct sigaction g_previousActions[kSignalCount];
stack_t g_previousAltStack;
bool g_ownAltStack = false;
// After a stack overflow the thread has no room left for a handler's frame, so the handler runs on
// this memory instead.
alignas(16) char g_altStack[64 * 1024];
char g_reportPath[kPathCapacity];
char g_dumpPath[kPathCapacity];
bool g_haveFiles = false;
long g_utcOffsetSeconds = 0;
int g_reportFile = -1;
// Static because it is eight times the size of the alternate stack the handler runs on.
char g_mapsText[512 * 1024];
ProcessMemoryMap g_map;
CrashText g_piece;
// Raw memory in which the handler builds its walker, which is too large for a stack frame; the
// heap may be damaged or locked at that moment.
alignas(CrashCallStack) unsigned char g_callStackStorage[sizeof(CrashCallStack)];

struct Registers
{
    // Kept in the signal context's order, so the array can be copied unchanged into the dump
    // header. Stays all zero on processors other than x86-64.
    std::uint64_t values[kCrashDumpRegisterCount] = {};
    std::uint64_t At(int index) const { return values[index]; }
};

Registers ReadRegisters(const ucontext_t* context)
{
    Registers registers;
#if defined(__x86_64__)
    for (int i = 0; i < kCrashDumpRegisterCount && i < NGREG; ++i) {
        registers.values[i] = static_cast<std::uint64_t>(context->uc_mcontext.gregs[i]);
    }
#else
    (void)context;
#endif
    return registers;
}

// 0 selects SS, 1 DS and any other value ES. The result is what the processor holds while the
// handler runs, not a value from the signal context.
std::uint16_t SegmentRegister(int which)
{
    std::uint16_t value = 0;
#if defined(__x86_64__)
    switch (which) {
    case 0:
        asm volatile("mov %%ss, %0" : "=r"(value));
        break;
    case 1:
        asm volatile("mov %%ds, %0" : "=r"(value));
        break;
    default:
        asm volatile("mov %%es, %0" : "=r"(value));
        break;
    }
#else
    (void)which;
#endif
    return value;
}

// Writes the whole buffer with the raw system call: it reads memory the address checker may
// have poisoned (the faulting stack) and must not be intercepted.
void WriteRaw(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const long written = syscall(SYS_write, fd, bytes, size);
        // A short write goes on with the remainder; an error or a zero result drops it, which also
        // keeps the handler from looping forever.
        if (written <= 0) {
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void CrashLogPrint(const CrashText& piece)
{
    WriteRaw(g_reportFile, piece.Data(), piece.ByteCount());
}

void EmitPiece(const CrashText& piece, void*)
{
    CrashLogPrint(piece);
}

struct CivilTime
{
    std::uint64_t year, month, day, hour, minute, second, millisecond, weekday;
};

// Local time from the clock and the offset taken at installation (localtime is not safe here).
CivilTime LocalNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long local = static_cast<long long>(now.tv_sec) + g_utcOffsetSeconds;
    long long days = local / 86400;
    long long seconds = local % 86400;
    // Division truncates toward zero, so one second before 1970 gives day 0 and second -1; this
    // makes it day -1, second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    CivilTime time{};
    // The remainder lies between -6 and 6, and adding 11 makes it positive before the second
    // modulo. Day 0 gives 11 % 7 = 4, so Sunday counts as 0.
    time.weekday = static_cast<std::uint64_t>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    // Days are now counted from 1 March of year 0. With years starting in March a leap day falls
    // at the very end, and the calendar repeats every 146097 days, which is 400 years.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    // mp counts months from March. Day 0 of the clock has yoe 369, era 4 and doy 306, so mp is 10
    // and the month 1; January and February belong to the following calendar year, so 369 + 1600
    // becomes 1970.
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    time.year = static_cast<std::uint64_t>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    time.month = static_cast<std::uint64_t>(month);
    time.day = static_cast<std::uint64_t>(doy - (153 * mp + 2) / 5 + 1);
    time.hour = static_cast<std::uint64_t>(seconds / 3600);
    time.minute = static_cast<std::uint64_t>(seconds / 60 % 60);
    time.second = static_cast<std::uint64_t>(seconds % 60);
    time.millisecond = static_cast<std::uint64_t>(now.tv_nsec / 1000000);
    return time;
}

// Where an address lies: its module file, the number of the module's mapping that holds it and
// its offset from the module's load address (what symbol tools take). False outside any module.
bool GetLogicalAddress(std::uint64_t address, MemoryRegion& region, std::uint64_t& section,
                       std::uint64_t& offset)
{
    if (!g_map.FindRegion(address, region) || region.pathLength == 0) {
        return false;
    }
    section = static_cast<std::uint64_t>(g_map.SegmentNumber(region));
    offset = address - g_map.ModuleBase(region);
    return true;
}

void WriteHeadPieces(std::uint32_t code, std::uint64_t faultAddress)
{
    g_piece.Clear();
    CrashLogPrint(g_piece.Utf8("//=====================================================\n"));
    const CivilTime now = LocalNow();
    g_piece.Clear();
    g_piece.Utf8("System Time: ").Decimal(now.year, 4, ' ').Utf8("/").Decimal(now.month, 2).Utf8("/");
    g_piece.Decimal(now.day, 2).Utf8(" ").Decimal(now.hour, 2).Utf8(":").Decimal(now.minute, 2).Utf8(":");
    g_piece.Decimal(now.second, 2)
        .Utf8(".")
        .Decimal(now.millisecond, 3)
        .Utf8(" 星期")
        .Decimal(now.weekday, 1);
    CrashLogPrint(g_piece.Utf8("\n"));
    g_piece.Clear();
    CrashLogPrint(
        g_piece.Utf8("\nException code: ").Hex(code, 8).Utf8(" ").Utf8(GetExceptionName(code)).Utf8("\n"));
    MemoryRegion region;
    std::uint64_t section = 0;
    std::uint64_t offset = 0;
    // An address outside every module, such as 0 after a call through a null function pointer, is
    // printed with zeros and no path, so the line keeps its layout.
    const bool found = GetLogicalAddress(faultAddress, region, section, offset);
    g_piece.Clear();
    g_piece.Utf8("Fault address:  ").Hex(faultAddress, 8).Utf8(" ").Hex(found ? section : 0, 2).Utf8(":");
    g_piece.Hex(found ? offset : 0, 8)
        .Utf8(" ")
        .Ascii(found ? region.path : "", found ? region.pathLength : 0);
    CrashLogPrint(g_piece.Utf8("\n"));
}

// The 64-bit registers under the labels of the report's fixed layout.
void WriteRegisterPieces(const Registers& r)
{
#if defined(__x86_64__)
    // One slot packs three selectors: CS in bits 0 to 15, GS in 16 to 31 and FS in 32 to 47.
    const std::uint64_t csgsfs = r.At(REG_CSGSFS);
    g_piece.Clear();
    g_piece.Utf8("\nRegisters:\n");
    CrashLogPrint(g_piece);
    g_piece.Clear();
    g_piece.Utf8("EAX:")
        .Hex(r.At(REG_RAX), 8)
        .Utf8("\nEBX:")
        .Hex(r.At(REG_RBX), 8)
        .Utf8("\nECX:")
        .Hex(r.At(REG_RCX), 8);
    g_piece.Utf8("\nEDX:")
        .Hex(r.At(REG_RDX), 8)
        .Utf8("\nESI:")
        .Hex(r.At(REG_RSI), 8)
        .Utf8("\nEDI:")
        .Hex(r.At(REG_RDI), 8);
    CrashLogPrint(g_piece.Utf8("\n"));
    g_piece.Clear();
    CrashLogPrint(g_piece.Utf8("CS:EIP:").Hex(csgsfs & 0xFFFF, 4).Utf8(":").Hex(r.At(REG_RIP), 8).Utf8("\n"));
    g_piece.Clear();
    g_piece.Utf8("SS:ESP:").Hex(SegmentRegister(0), 4).Utf8(":").Hex(r.At(REG_RSP), 8);
    CrashLogPrint(g_piece.Utf8("  EBP:").Hex(r.At(REG_RBP), 8).Utf8("\n"));
    g_piece.Clear();
    g_piece.Utf8("DS:").Hex(SegmentRegister(1), 4).Utf8("  ES:").Hex(SegmentRegister(2), 4);
    g_piece.Utf8("  FS:").Hex((csgsfs >> 32) & 0xFFFF, 4).Utf8("  GS:").Hex((csgsfs >> 16) & 0xFFFF, 4);
    CrashLogPrint(g_piece.Utf8("\n"));
    g_piece.Clear();
    CrashLogPrint(g_piece.Utf8("Flags:").Hex(r.At(REG_EFL), 8).Utf8("\n"));
#else
    (void)r;
#endif
}

struct StackWindow
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
};

// The window runs from the stack pointer up, where the callers' frames are. If the pointer lies in
// no readable mapping, low equals high: the dump then holds no stack bytes and the listing stops
// after the faulting instruction. With 1 MB of stack above the pointer, the lowest 256 KB are
// kept.
StackWindow FaultingStack(std::uint64_t stackPointer)
{
    StackWindow window{stackPointer, stackPointer};
    MemoryRegion region;
    if (g_map.FindRegion(stackPointer, region) && region.readable) {
        window.high = region.end - stackPointer > kCrashDumpStackLimit ? stackPointer + kCrashDumpStackLimit
                                                                       : region.end;
    }
    return window;
}

// The three writes must keep this order and the lengths given in the header, since the reader
// finds the parts by those lengths alone. If the file can't be opened, the report still goes on.
void WriteDump(const CrashDumpHeader& header, const StackWindow& stack)
{
    const int fd = open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    WriteRaw(fd, &header, sizeof(header));
    WriteRaw(fd, reinterpret_cast<const void*>(stack.low), stack.high - stack.low);
    WriteRaw(fd, g_map.Text(), g_map.TextLength());
    close(fd);
}

void WalkStackWithSymbols(const Registers& registers, const StackWindow& stack)
{
    // The live stack is its own copy, so stack.low serves both as the first address and as the
    // pointer to the bytes.
    auto* walker = new (g_callStackStorage)
        CrashCallStack(g_map, stack.low, stack.high, reinterpret_cast<const unsigned char*>(stack.low));
    walker->Write(registers.At(kCrashDumpRegisterRip), registers.At(kCrashDumpRegisterRbp), EmitPiece,
                  nullptr);
    walker->~CrashCallStack();
}

// Tells a stack overflow from another bad access: the address must lie in no mapping and within 64
// KB of the stack pointer, on either side. A push 8 bytes below the pointer into unmapped memory
// counts; a null pointer access is normally far away. The larger value is the minuend because the
// subtraction is unsigned.
bool NearStackPointer(const siginfo_t* info, std::uint64_t stackPointer)
{
    const auto address = reinterpret_cast<std::uint64_t>(info->si_addr);
    MemoryRegion region;
    const std::uint64_t distance = address > stackPointer ? address - stackPointer : stackPointer - address;
    return !g_map.FindRegion(address, region) && distance <= 64 * 1024;
}

void WriteCrashReport(int signalNumber, const siginfo_t* info, const ucontext_t* context)
{
    // Without the mapping text the report goes on with an empty map: addresses find no module and
    // the stack window stays empty.
    if (!g_map.ReadOwn(g_mapsText, sizeof(g_mapsText))) {
        g_map.Attach(g_mapsText, 0);
    }
    const Registers registers = ReadRegisters(context);
    const std::uint64_t stackPointer = registers.At(kCrashDumpRegisterRsp);
    const bool overflow = signalNumber == SIGSEGV && NearStackPointer(info, stackPointer);
    const std::uint32_t code = ExceptionCodeForSignal(signalNumber, info->si_code, overflow);
    // The report names the instruction that was running, not the memory it touched; si_addr only
    // serves the overflow test.
    const std::uint64_t faultAddress = registers.At(kCrashDumpRegisterRip);
    WriteHeadPieces(code, faultAddress);
    WriteRegisterPieces(registers);

    const StackWindow stack = FaultingStack(stackPointer);
    CrashDumpHeader header{};
    std::memcpy(header.magic, kCrashDumpMagic, sizeof(header.magic));
    header.version = kCrashDumpVersion;
    header.exceptionCode = code;
    header.signalNumber = signalNumber;
    header.signalCode = info->si_code;
    header.faultAddress = faultAddress;
    std::memcpy(header.registers, registers.values, sizeof(header.registers));
    header.stackStart = stack.low;
    header.stackLength = stack.high - stack.low;
    header.mapsLength = g_map.TextLength();
    WriteDump(header, stack);

    WalkStackWithSymbols(registers, stack);
    g_piece.Clear();
    CrashLogPrint(g_piece.Utf8("\n"));
}

void ShowCrashMessage()
{
    static const char caption[] = "Exception: ";
    WriteRaw(STDERR_FILENO, caption, sizeof(caption) - 1);
    WriteRaw(STDERR_FILENO, kCrashMessage, std::strlen(kCrashMessage));
    WriteRaw(STDERR_FILENO, "\n", 1);
}

void CrashExceptionFilter(int signalNumber, siginfo_t* info, void* context)
{
    if (g_haveFiles) {
        g_reportFile = open(g_reportPath, O_WRONLY | O_CREAT | O_APPEND | O_SYNC | O_CLOEXEC, 0644);
        if (g_reportFile >= 0) {
            WriteCrashReport(signalNumber, info, static_cast<const ucontext_t*>(context));
            close(g_reportFile);
            g_reportFile = -1;
        }
    }
    ShowCrashMessage();
    // The process ends with the signal it got: a fault repeats when the handler returns, and a
    // raised signal is delivered then.
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signalNumber, &fallback, nullptr);
    // The signal is blocked while its own handler runs, so this one stays pending until the return
    // and then meets the default action. It is needed for signals sent from outside, which would
    // not repeat by themselves.
    raise(signalNumber);
}

void PrepareFilePaths()
{
    char program[kPathCapacity];
    // readlink adds no terminator, so one byte is held back for it. A failure yields an empty path
    // and no files, and a crash then only prints the message.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    program[length > 0 ? length : 0] = '\0';
    g_haveFiles = length > 0 && MakeCrashFilePath(program, "RPT", g_reportPath, sizeof(g_reportPath)) &&
                  MakeCrashFilePath(program, "DMP", g_dumpPath, sizeof(g_dumpPath));
}

void PrepareLocalTime()
{
    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        g_utcOffsetSeconds = local.tm_gmtoff;
    }
}

// A thread that already has a large enough alternate stack keeps it.
void InstallAltStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0) {
        return;
    }
    if (!(current.ss_flags & SS_DISABLE) && current.ss_size >= sizeof(g_altStack)) {
        return;
    }
    stack_t own{};
    own.ss_sp = g_altStack;
    own.ss_size = sizeof(g_altStack);
    // Ownership is noted only after success, so removal never undoes a stack that was not set
    // here.
    if (sigaltstack(&own, nullptr) == 0) {
        g_previousAltStack = current;
        g_ownAltStack = true;
    }
}

void RemoveAltStack()
{
    stack_t current{};
    // If this thread's alternate stack is no longer g_altStack, someone else has set theirs, and
    // it must stay.
    if (!g_ownAltStack || sigaltstack(nullptr, &current) != 0 || current.ss_sp != g_altStack) {
        return;
    }
    stack_t previous = g_previousAltStack;
    if (previous.ss_flags & SS_DISABLE) {
        previous.ss_sp = nullptr;
        previous.ss_size = 0;
        previous.ss_flags = SS_DISABLE;
    }
    sigaltstack(&previous, nullptr);
    g_ownAltStack = false;
}

} // namespace

CrashLogger::CrashLogger()
{
    PrepareFilePaths();
    PrepareLocalTime();
    InstallAltStack();
    struct sigaction action
    {
    };
    action.sa_sigaction = CrashExceptionFilter;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &action, &g_previousActions[i]);
    }
}

CrashLogger::~CrashLogger()
{
    // Handlers go first: while they are installed, a signal may still need the alternate stack.
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &g_previousActions[i], nullptr);
    }
    RemoveAltStack();
}
