/*
 * Builds a random path for a temporary workbook; it does not create the file.
 */
#include "external/libxl/ScratchFile.h"

#include <cstdio>
#include <random>

namespace libxl {

namespace fs = std::filesystem;

fs::path ScratchWorkbookPath(const char* purpose)
{
    std::random_device device;
    const unsigned long long tag = (static_cast<unsigned long long>(device()) << 32) ^ device();
    char name[64];
    // The purpose is cut to 16 characters, so the name takes at most 46 of the 64 bytes.
    std::snprintf(name, sizeof name, "amplora-%.16s-%016llx.xlsx", purpose, tag);
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    return (ec ? fs::path("/tmp") : folder) / name;
}

} // namespace libxl
