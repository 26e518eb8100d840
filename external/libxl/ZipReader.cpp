/*
 * Unpacks single parts of a zip archive through minizip and passes their bytes to a sink in blocks
 * of at most 64 KiB. read() depends on has() to move minizip's position to the part before opening
 * it. Successive reads draw on the same m_budget, which limits their combined unpacked size.
 */
#include "external/libxl/ZipReader.h"

#include <minizip/unzip.h>

#include <vector>

namespace libxl {

namespace {

// Part names inside an .xlsx are compared without regard to case.
constexpr int kCaseInsensitive = 2;

} // namespace

ZipReader::~ZipReader()
{
    if (m_zip) {
        unzClose(m_zip);
    }
}

bool ZipReader::open(const std::string& path)
{
    m_zip = unzOpen64(path.c_str());
    return m_zip != nullptr;
}

bool ZipReader::has(const std::string& part)
{
    return m_zip && unzLocateFile(m_zip, part.c_str(), kCaseInsensitive) == UNZ_OK;
}

bool ZipReader::read(const std::string& part, const Sink& sink, std::string& error)
{
    if (!has(part)) {
        error = "the workbook has no part " + part;
        return false;
    }
    if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
        error = "cannot open part " + part;
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    bool ok = true;
    for (;;) {
        const int got = unzReadCurrentFile(m_zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (got < 0) {
            error = "part " + part + " is damaged";
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        if (uint64_t(got) > m_budget) {
            error = "the workbook is too large";
            ok = false;
            break;
        }
        m_budget -= uint64_t(got);
        // A sink that refuses data leaves error untouched, so its caller must supply the reason.
        if (!sink(buffer.data(), size_t(got))) {
            ok = false;
            break;
        }
    }
    // Minizip reports a checksum mismatch only on closing a fully read part.
    const int closed = unzCloseCurrentFile(m_zip);
    if (ok && closed != UNZ_OK) {
        error = "part " + part + " is damaged";
        ok = false;
    }
    return ok;
}

} // namespace libxl
