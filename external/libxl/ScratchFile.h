#pragma once

#include <filesystem>

namespace libxl {

// libxlsxwriter and minizip can only write to a file: each workbook goes to a private one in the
// temporary folder, named at random so that two saves at once never share it.
std::filesystem::path ScratchWorkbookPath(const char* purpose);

} // namespace libxl
