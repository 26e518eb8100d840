#pragma once

// The process's mappings as the kernel lists them (the text of /proc/<pid>/maps), looked up
// without allocating: the crash handler reads the live list into its own buffer, the dump
// reader uses the copy stored in a dump.

#include <cstddef>
#include <cstdint>

struct MemoryRegion
{
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t fileOffset = 0;
    bool readable = false;
    bool writable = false;
    bool executable = false;
    const char* path = nullptr; // not terminated; empty for anonymous memory
    std::size_t pathLength = 0;
};

class ProcessMemoryMap
{
public:
    // Reads /proc/self/maps into `buffer` with plain system calls; false when it cannot.
    bool ReadOwn(char* buffer, std::size_t capacity);
    void Attach(const char* text, std::size_t length);

    const char* Text() const { return m_text; }
    std::size_t TextLength() const { return m_length; }

    bool FindRegion(std::uint64_t address, MemoryRegion& region) const;
    // Load address of the file a region maps: the start of its mapping at file offset 0.
    std::uint64_t ModuleBase(const MemoryRegion& region) const;
    // 1-based position of the region among the mappings of its file.
    int SegmentNumber(const MemoryRegion& region) const;

private:
    template <typename Visit> void ForEach(Visit visit) const;

    const char* m_text = nullptr;
    std::size_t m_length = 0;
};
