// Prints the call stack a crash dump (<program>.DMP) kept, with the functions named from the
// module files on this machine: the listing the crash report holds, with C++ names readable.
//
//   read_crash_dump <dump file>

#include "platform/CrashDumpReader.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

void PrintPiece(const CrashText& piece, void*)
{
    char text[CrashText::kCapacity * 4];
    std::fwrite(text, 1, piece.ToUtf8(text, sizeof(text)), stdout);
}

// The readable form of a C++ symbol name (namespace::Function(int)); any other name as it is.
void WriteDemangled(const char* name, CrashText& piece)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    piece.Utf8(status == 0 && readable ? readable.get() : name);
}

bool Fail(const char* message)
{
    std::fprintf(stderr, "read_crash_dump: %s\n", message);
    return false;
}

bool PrintDump(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Fail("cannot open the dump");
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (WriteCrashDumpListing(bytes.data(), bytes.size(), PrintPiece, nullptr, WriteDemangled) !=
        CRASH_DUMP_LISTED) {
        return Fail("not a crash dump of this version");
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_crash_dump <dump file>\n");
        return 2;
    }
    return PrintDump(argv[1]) ? 0 : 1;
}
