/*
 * Checks the crash logger on two levels. The rules for file names and exception codes are called
 * directly, while the logger itself is tested by starting a separate host program that loads a
 * library and dies from a real signal, since the test process could not survive that. The host is
 * copied into a temporary folder, where its report, its dump and its captured output land beside
 * it. The dump is then read with the command-line reader, and the two call stacks have to agree.
 */
#include "platform/CrashLoggerRules.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

// Ties a program path to the report path expected from it.
struct PathCase
{
    const char* program;
    const char* report; // null: no report, so the program file is never written
};

TEST(CrashLoggerRules, ReportPathReplacesAThreeLetterOrLongerExtensionOrAppendsOne)
{
    // An extension of three letters or more is replaced, and a name without one gets it appended.
    // The dot in a folder name does not count as an extension. A short extension, a bare dot at
    // the end and an empty path give no report at all.
    const PathCase cases[] = {
        {"/opt/apps/Tool.exe", "/opt/apps/Tool.RPT"},
        {"/opt/apps/Tool.binary", "/opt/apps/Tool.RPT"},
        {"/opt/apps/amplora", "/opt/apps/amplora.RPT"},
        {"/opt/Lab.Tools/Tool", "/opt/Lab.Tools/Tool.RPT"},
        {"/opt/apps/tool.sh", nullptr},
        {"/opt/apps/tool.", nullptr},
        {"", nullptr},
    };
    for (const PathCase& path : cases) {
        char out[64];
        const bool made = MakeCrashFilePath(path.program, "RPT", out, sizeof(out));
        EXPECT_EQ(made, path.report != nullptr) << path.program;
        if (made && path.report) {
            EXPECT_STREQ(out, path.report) << path.program;
        }
    }
    // The result would need 22 bytes with its terminator. A buffer that is too small has to make
    // the call fail instead of yielding a shortened path.
    char tiny[8];
    EXPECT_FALSE(MakeCrashFilePath("/opt/apps/amplora", "DMP", tiny, sizeof(tiny)));
}

struct SignalCase
{
    int signalNumber;
    int signalCode;
    // Decides between two codes for the same signal: a SIGSEGV with SEGV_MAPERR counts as a stack
    // overflow when this is true and as an access violation otherwise.
    bool nearStack;
    std::uint32_t code;
    const char* name;
};

TEST(CrashLoggerRules, FatalSignalsMapToTheirExceptionCodesAndNames)
{
    // SIGABRT maps to a code without a name, so the name is an empty string, not null; the report
    // line for it ends in a blank for that reason.
    const SignalCase cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005, "ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_MAPERR, true, 0xC00000FD, "STACK_OVERFLOW"},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094, "INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_INTOVF, false, 0xC0000095, "INT_OVERFLOW"},
        {SIGFPE, FPE_FLTDIV, false, 0xC000008E, "FLT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTUND, false, 0xC0000093, "FLT_UNDERFLOW"},
        {SIGILL, ILL_ILLOPN, false, 0xC000001D, "ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, false, 0xC0000096, "PRIV_INSTRUCTION"},
        {SIGBUS, BUS_ADRALN, false, 0x80000002, "DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_ADRERR, false, 0xC0000006, "IN_PAGE_ERROR"},
        {SIGTRAP, TRAP_BRKPT, false, 0x80000003, "BREAKPOINT"},
        {SIGABRT, 0, false, 0x40000015, ""},
    };
    for (const SignalCase& signal : cases) {
        const std::uint32_t code =
            ExceptionCodeForSignal(signal.signalNumber, signal.signalCode, signal.nearStack);
        EXPECT_EQ(code, signal.code) << signal.name;
        EXPECT_STREQ(GetExceptionName(code), signal.name);
    }
}

// A host program that loads a library carrying the logger and crashes.
class CrashedHost
{
public:
    // The logger writes its files next to the running program. Copying the host gives each test
    // its own set, and as the name has no extension, .RPT and .DMP are simply appended.
    explicit CrashedHost(const TempFolder& folder) : m_program(folder.File("crash_child"))
    {
        std::filesystem::copy_file(AMPLORA_PROGRAM_DIR "/../tests/crash_child", m_program);
    }

    // Runs the host; returns how it ended (the wait status) and what it printed on stderr.
    int Run(const std::string& library, const std::string& crash, std::string& errors) const
    {
        const std::string errorFile = m_program + ".err";
        // Paths stand in single quotes for the shell, which keeps blanks in them harmless. The
        // crash name goes in unquoted and has to be one plain word.
        const std::string command = "'" + m_program + "' '" + AMPLORA_PROGRAM_DIR "/" + library + "' " +
                                    crash + " > '" + m_program + ".out' 2> '" + errorFile + "'";
        const int status = RunShell(command);
        errors = ReadText(errorFile);
        return status;
    }

    std::string Report() const { return Utf16ToUtf8(ReadText(m_program + ".RPT")); }
    std::string RawReport() const { return ReadText(m_program + ".RPT"); }
    std::string DumpPath() const { return m_program + ".DMP"; }
    std::string Output() const { return ReadText(m_program + ".out"); }
    const std::string& Program() const { return m_program; }

    // A file that does not exist reads as an empty string, so a missing report shows up as a
    // failed comparison in the test.
    static std::string ReadText(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Exit status of `sh -c command`, with a signal death shown as the shell does (128 + n).
    static int RunShell(const std::string& command)
    {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Joins each pair of bytes, low byte first, and writes the unit as one to three UTF-8 bytes;
    // an odd last byte is ignored. U+53D1, for example, becomes E5 8F 91.
    static std::string Utf16ToUtf8(const std::string& bytes)
    {
        std::string text;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // The casts to unsigned char keep bytes of 0x80 and more from being sign-extended into
            // the upper bits.
            unsigned code = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1])
                                                                       << 8;
            if (code < 0x80) {
                text += static_cast<char>(code);
            } else if (code < 0x800) {
                text += static_cast<char>(0xC0 | code >> 6);
                text += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                text += static_cast<char>(0xE0 | code >> 12);
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        return text;
    }

private:
    std::string m_program;
};

// Cuts out the listing from the newline before its heading up to the next blank line, or to the
// end of the text if there is none. Without a heading the result is empty.
std::string CallStackOf(const std::string& text)
{
    const size_t from = text.find("\nCall stack:\n");
    if (from == std::string::npos) {
        return {};
    }
    const size_t to = text.find("\n\n", from + 1);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The C++ frame the crash child puts between main and each crash.
constexpr char kMangledFrame[] = "_ZN10crashchild8RunCrashEPFvvE+";
// The mangled name in readable form. Both end in the '+' that separates a symbol from its offset,
// so a match covers the whole name.
constexpr char kReadableFrame[] = "crashchild::RunCrash(void (*)())+";

// The listing with each frame's symbol name (between the frame column and the last '+')
// in its readable C++ form where it has one.
std::string DemangledNames(const std::string& stack)
{
    std::string result;
    std::size_t from = 0;
    while (from < stack.size()) {
        // The last line may lack a newline; find then returns npos, and min turns that into the
        // end of the text.
        const std::size_t end = std::min(stack.find('\n', from), stack.size());
        std::string line = stack.substr(from, end - from);
        // Columns are separated by two blanks. The inner search finds the first gap, the outer one
        // the second, and the symbol starts right after that.
        const std::size_t name = line.find("  ", line.find("  ") + 2);
        // The last '+' is the one before the offset; searching from the end keeps a '+' earlier in
        // the line from being taken for it.
        const std::size_t plus = line.rfind('+');
        // Lines without these columns, such as the heading, are copied unchanged.
        if (name != std::string::npos && plus != std::string::npos && plus > name) {
            int status = 0;
            char* readable = abi::__cxa_demangle(line.substr(name + 2, plus - name - 2).c_str(), nullptr,
                                                 nullptr, &status);
            // A name that is not a mangled C++ name gives a non-zero status and stays as it is.
            if (status == 0 && readable != nullptr) {
                line = line.substr(0, name + 2) + readable + line.substr(plus);
            }
            // The demangler allocates its result with malloc, so it has to be released with free,
            // which accepts the null of a failed call.
            std::free(readable);
        }
        result += line;
        // The newline is added only where the input had one, as the result is compared character
        // by character.
        if (end < stack.size()) {
            result += '\n';
        }
        from = end + 1;
    }
    return result;
}

// One way to crash the host, with the signal that must end it and the text that report and dump
// must both contain.
struct CrashCase
{
    const char* crash;
    int signalNumber;
    const char* codeLine;
    const char* function;
    bool faultInHost; // the faulting instruction is in the host program itself
};

// The abort case is the one whose fault lies outside the host, because abort raises its signal
// from within the C library.
const CrashCase kCrashes[] = {
    {"segv", SIGSEGV, "Exception code: C0000005 ACCESS_VIOLATION\n", "CrashBySegv+", true},
    {"fpe", SIGFPE, "Exception code: C0000094 INT_DIVIDE_BY_ZERO\n", "CrashByFpe+", true},
    {"ill", SIGILL, "Exception code: C000001D ILLEGAL_INSTRUCTION\n", "CrashByIll+", true},
    {"trap", SIGTRAP, "Exception code: 80000003 BREAKPOINT\n", "CrashByTrap+", true},
    {"abort", SIGABRT, "Exception code: 40000015 \n", "CrashByAbort+", false},
    {"bus", SIGBUS, "Exception code: C0000006 IN_PAGE_ERROR\n", "CrashByBus+", true},
};

// The parameter is the file name of the library that carries the logger, so each test runs once
// per library.
class CrashLoggerInLibrary : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CrashLoggerInLibrary, EachFatalSignalLeavesAReportAndADumpThatListTheSameStack)
{
    for (const CrashCase& crash : kCrashes) {
        SCOPED_TRACE(crash.crash);
        // A new folder for every crash, since reports are appended and an earlier one would mix
        // with the next.
        TempFolder folder;
        CrashedHost host(folder);
        std::string errors;
        // The logger must let the signal end the process after writing. SIGSEGV, number 11 on
        // Linux, therefore shows up as 139.
        EXPECT_EQ(host.Run(GetParam(), crash.crash, errors), 128 + crash.signalNumber);
        EXPECT_NE(
            errors.find("Exception: Kestrel Hub 发生未知异常，给您带来的不便敬请谅解，请联系软件提供商！\n"),
            std::string::npos)
            << errors;

        const std::string raw = host.RawReport();
        // Has to stop the test here, because an empty report would make the checks below
        // meaningless.
        ASSERT_GE(raw.size(), 4u);
        EXPECT_EQ(raw.substr(0, 4), std::string("/\0/\0", 4)); // UTF-16LE, no byte-order mark
        const std::string report = host.Report();
        EXPECT_EQ(report.rfind("//=====================================================\nSystem Time: ", 0),
                  0u);
        EXPECT_EQ(report.find('\r'), std::string::npos);
        EXPECT_NE(report.find(crash.codeLine), std::string::npos) << report;
        if (crash.faultInHost) {
            // Module-relative: the offset after the segment number, then the host's path.
            const size_t line = report.find("Fault address:  ");
            const std::string fault = report.substr(line, report.find('\n', line) - line);
            EXPECT_NE(fault.find(" " + host.Program()), std::string::npos) << fault;
            EXPECT_EQ(fault.find(":0000000"), std::string::npos) << fault;
        }
        EXPECT_NE(report.find("\nRegisters:\nEAX:"), std::string::npos);
        EXPECT_NE(report.find("\nFlags:"), std::string::npos);

        const std::string stack = CallStackOf(report);
        EXPECT_NE(stack.find(crash.function), std::string::npos) << report;
        // The reader's output goes to the file that held the host's own output, so host.Output()
        // returns the reader's text from here on.
        const std::string dumped = "'" AMPLORA_PROGRAM_DIR "/../tools/read_crash_dump' '" + host.DumpPath() +
                                   "' > '" + host.Program() + ".out'";
        ASSERT_EQ(CrashedHost::RunShell(dumped), 0);
        const std::string reread = host.Output();
        EXPECT_NE(reread.find(crash.codeLine), std::string::npos) << reread;
        // The report keeps the symbol table's names (a signal handler must not allocate); the
        // reader shows C++ names readable and is otherwise the same listing.
        EXPECT_NE(stack.find(kMangledFrame), std::string::npos) << report;
        // The added newline supplies the blank line at which CallStackOf stops when the listing is
        // the last thing printed. Without it, a final newline would stay in the text and spoil the
        // comparison.
        const std::string rereadStack = CallStackOf(reread + "\n");
        EXPECT_NE(rereadStack.find(kReadableFrame), std::string::npos) << reread;
        EXPECT_EQ(rereadStack.find(kMangledFrame), std::string::npos) << reread;
        EXPECT_EQ(rereadStack, DemangledNames(stack));
    }
}

TEST_P(CrashLoggerInLibrary, ReportsAppendAndTheDumpIsReplaced)
{
    TempFolder folder;
    CrashedHost host(folder);
    std::string errors;
    host.Run(GetParam(), "segv", errors);
    // Taken before the second run, which replaces the dump file.
    const auto firstDumpSize = std::filesystem::file_size(host.DumpPath());
    host.Run(GetParam(), "fpe", errors);
    const std::string report = host.Report();
    size_t separators = 0;
    // Each separator line starts with the two slashes and holds them once, so this counts reports:
    // two runs must give two.
    for (size_t at = report.find("//====="); at != std::string::npos; at = report.find("//=====", at + 1)) {
        ++separators;
    }
    EXPECT_EQ(separators, 2u);
    EXPECT_LT(report.find("ACCESS_VIOLATION"), report.find("INT_DIVIDE_BY_ZERO"));
    ASSERT_EQ(CrashedHost::RunShell("'" AMPLORA_PROGRAM_DIR "/../tools/read_crash_dump' '" + host.DumpPath() +
                                    "' > '" + host.Program() + ".out'"),
              0);
    // The dump has to show the second crash, whereas the report holds both in the order they
    // happened.
    EXPECT_NE(host.Output().find("INT_DIVIDE_BY_ZERO"), std::string::npos);
    EXPECT_GT(firstDumpSize, 0u);
}

// The host loads and unloads the library without crashing, so it ends with status 0 and prints
// what it found about the handlers.
TEST_P(CrashLoggerInLibrary, UnloadingPutsBackTheHandlersThatWereThere)
{
    TempFolder folder;
    CrashedHost host(folder);
    std::string errors;
    EXPECT_EQ(host.Run(GetParam(), "unload", errors), 0) << errors;
    EXPECT_EQ(host.Output(), "installed 1 restored 1\n");
}

INSTANTIATE_TEST_SUITE_P(Libraries, CrashLoggerInLibrary,
                         ::testing::Values("libregrava.so", "libsheetwright.so"), [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so "lib"
                             // and everything from the dot on are cut off. With the dot at index
                             // 10, 7 characters remain.
                             return std::string(info.param).substr(3, std::string(info.param).find('.') - 3);
                         });

TEST(CrashDumpReader, RefusesFilesThatAreNoDump)
{
    TempFolder folder;
    const std::string path = folder.File("broken.DMP");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the reader opens it.
    std::ofstream(path) << "CRASHDMP but far too short";
    // A damaged file and a missing one both have to end the reader with status 1, not with a
    // crash, which would show as 128 or more.
    EXPECT_EQ(CrashedHost::RunShell("'" AMPLORA_PROGRAM_DIR "/../tools/read_crash_dump' '" + path +
                                    "' 2>/dev/null"),
              1);
    EXPECT_EQ(CrashedHost::RunShell("'" AMPLORA_PROGRAM_DIR "/../tools/read_crash_dump' '" +
                                    folder.File("none") + "' 2>/dev/null"),
              1);
}

} // namespace
