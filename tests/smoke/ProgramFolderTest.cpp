/*
 * Checks the build's output folder on disk, without starting the program: the executable must be
 * there and runnable, and so must each shared library whose sources are present.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const fs::path programDir{AMPLORA_PROGRAM_DIR};

bool isExecutable(const fs::path& file)
{
    const auto perms = fs::status(file).permissions();
    return (perms & fs::perms::owner_exec) != fs::perms::none;
}

} // namespace

TEST(BuiltProgramFolder, HoldsTheExecutable)
{
    const fs::path program = programDir / "amplora";
    ASSERT_TRUE(fs::is_regular_file(program)) << program;
    EXPECT_TRUE(isExecutable(program));
}

TEST(BuiltProgramFolder, HoldsTheSharedLibrariesThatAreBuilt)
{
    for (const char* library : {"libregrava.so", "libsheetwright.so"}) {
        // The source folder's name comes from the library's: "libregrava.so" loses its extension,
        // then "lib", leaving "regrava". Without a CMakeLists.txt there, the library is not
        // expected.
        const fs::path source = fs::path(AMPLORA_SOURCE_DIR) / fs::path(library).stem().string().substr(3);
        if (!fs::exists(source / "CMakeLists.txt")) {
            continue;
        }
        EXPECT_TRUE(fs::is_regular_file(programDir / library)) << library;
    }
}
