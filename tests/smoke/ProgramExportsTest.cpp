/*
 * Checks which C++ members the built executable offers to modules loaded into it. The symbol list
 * is read once from the nm tool as plain text, and each expected signature is then searched for in
 * it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The program's dynamic symbol table, demangled.
std::string ExportedSymbols()
{
    // Imported symbols are left out, so a member the program merely uses does not count as
    // exported.
    const std::string command = "nm -D --defined-only -C " + std::string(AMPLORA_PROGRAM_DIR) + "/amplora";
    std::string symbols;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // An empty list makes every lookup of an expected member fail, so a missing pipe cannot
        // pass unnoticed.
        return symbols;
    }
    char buffer[4096];
    // A line longer than the buffer arrives in pieces, which appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        symbols += buffer;
    }
    pclose(pipe);
    return symbols;
}

// Modules built against the program link the curve records' and threshold lines' members from it.
TEST(ProgramExportsTest, ExportsTheCurveRecordsAndLittleElse)
{
    const std::string symbols = ExportedSymbols();
    // Full signatures keep overloads apart: the assignment from CChanThreInfo& is not found inside
    // the one from CChanThreInfo const&.
    for (const char* member : {
             "CMeltTemInfo::CMeltTemInfo()",
             "CMeltTemInfo::CMeltTemInfo(CMeltTemInfo const&)",
             "CMeltTemInfo::operator=(CMeltTemInfo const&)",
             "CMeltTemInfo::~CMeltTemInfo()",
             "CTubeFullFluInfo::CTubeFullFluInfo()",
             "CTubeFullFluInfo::BeAllAllocated() const",
             "CTubeFullFluInfo::Clear()",
             "CTubeFullFluInfo::~CTubeFullFluInfo()",
             "CChanThreInfo::CChanThreInfo()",
             "CChanThreInfo::CChanThreInfo(CChanThreInfo const&)",
             "CChanThreInfo::operator=(CChanThreInfo const&)",
             "CChanThreInfo::operator=(CChanThreInfo&)",
             "CChanThreInfo::GetCurSelThreInfo()",
             "CChanThreInfo::GetCurSelAssociatedThreInfo()",
             "CChanThreInfo::SetBeAutoThre(int)",
             "CChanThreInfo::~CChanThreInfo()",
         }) {
        EXPECT_NE(symbols.find(member), std::string::npos) << member;
    }
    EXPECT_EQ(symbols.find("CMyButton::"), std::string::npos) << "the program's own classes stay inside it";
}

} // namespace
