#pragma once

// Finds the function that holds an address by reading a module's ELF symbol tables with plain
// reads into fixed buffers (no allocation), so the crash handler can name the frames of a
// stack and the dump reader can do the same later from the module files.

#include <cstddef>
#include <cstdint>

class ElfSymbolFinder
{
public:
    static constexpr std::size_t kNameCapacity = 512;

    // `path` need not be terminated. `address` is the absolute address, `moduleBase` the load
    // address of the module. On success Name() and Displacement() describe the hit.
    bool Find(const char* path, std::size_t pathLength, std::uint64_t address, std::uint64_t moduleBase);

    const char* Name() const { return m_name; }
    std::uint64_t Displacement() const { return m_displacement; }

private:
    bool SearchTable(int fd, std::uint64_t tableOffset, std::uint64_t tableSize, std::uint64_t namesOffset,
                     std::uint64_t target);

    char m_path[4096];
    char m_name[kNameCapacity];
    unsigned char m_chunk[8192];
    std::uint64_t m_displacement = 0;
};
