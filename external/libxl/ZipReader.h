#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace libxl {

// Reads the parts of a zip archive one at a time, streamed, within a budget of uncompressed bytes so
// that a crafted archive cannot make a load run out of memory.
class ZipReader
{
public:
    using Sink = std::function<bool(const char* data, size_t size)>;

    ZipReader() = default;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ~ZipReader();

    bool open(const std::string& path);
    bool has(const std::string& part);
    // Hands the part's bytes to sink chunk by chunk; stops when sink returns false.
    bool read(const std::string& part, const Sink& sink, std::string& error);

private:
    void* m_zip = nullptr;
    uint64_t m_budget = uint64_t(512) << 20;
};

} // namespace libxl
