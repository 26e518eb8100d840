/*
 * Answers questions about a /proc maps listing straight from its text, keeping only a pointer and
 * a length. The buffer must therefore outlive the map and the regions it hands out, whose paths
 * point into it. ReadOwn or Attach supplies the text; before that, lookups see an empty list. Each
 * lookup walks the text again through ForEach, which parses line by line until the visitor returns
 * false.
 */
#include "platform/ProcessMemoryMap.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Stops at the first character that is not a lower-case hex digit and leaves the cursor there:
// "1f-" gives 31 with the cursor on '-'.
std::uint64_t ParseHex(const char*& cursor, const char* end)
{
    std::uint64_t value = 0;
    for (; cursor < end; ++cursor) {
        const char c = *cursor;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            break;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// Leaves the cursor on the next field, also when it already stands at the end of the current one,
// as after ParseHex.
void SkipField(const char*& cursor, const char* end)
{
    while (cursor < end && *cursor != ' ') {
        ++cursor;
    }
    while (cursor < end && *cursor == ' ') {
        ++cursor;
    }
}

// One line: "start-end perms offset dev inode   path".
MemoryRegion ParseLine(const char* line, const char* end)
{
    MemoryRegion region;
    const char* cursor = line;
    region.start = ParseHex(cursor, end);
    ++cursor;
    region.end = ParseHex(cursor, end);
    ++cursor;
    region.readable = cursor < end && *cursor == 'r';
    region.writable = cursor + 1 < end && cursor[1] == 'w';
    region.executable = cursor + 2 < end && cursor[2] == 'x';
    SkipField(cursor, end);
    region.fileOffset = ParseHex(cursor, end);
    // These three calls pass the offset, the device and the inode, in that order.
    SkipField(cursor, end);
    SkipField(cursor, end);
    SkipField(cursor, end);
    // Names such as "[heap]" are no files and leave the path null. A path runs to the end of the
    // line, so it may contain spaces.
    if (cursor < end && *cursor == '/') {
        region.path = cursor;
        region.pathLength = static_cast<std::size_t>(end - cursor);
    }
    return region;
}

bool SamePath(const MemoryRegion& a, const MemoryRegion& b)
{
    // Regions without a path match nothing, not even themselves, so SegmentNumber gives 0 for
    // them.
    if (a.pathLength != b.pathLength || a.pathLength == 0) {
        return false;
    }
    for (std::size_t i = 0; i < a.pathLength; ++i) {
        if (a.path[i] != b.path[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ProcessMemoryMap::ReadOwn(char* buffer, std::size_t capacity)
{
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::size_t length = 0;
    // One read may return only part of the list. A full buffer ends the loop too, and the list is
    // then cut short but still used.
    while (length < capacity) {
        const ssize_t got = read(fd, buffer + length, capacity - length);
        if (got <= 0) {
            break;
        }
        length += static_cast<std::size_t>(got);
    }
    close(fd);
    Attach(buffer, length);
    return length > 0;
}

void ProcessMemoryMap::Attach(const char* text, std::size_t length)
{
    m_text = text;
    m_length = length;
}

template <typename Visit> void ProcessMemoryMap::ForEach(Visit visit) const
{
    const char* end = m_text + m_length;
    for (const char* line = m_text; line < end;) {
        const char* lineEnd = line;
        while (lineEnd < end && *lineEnd != '\n') {
            ++lineEnd;
        }
        if (lineEnd > line && !visit(ParseLine(line, lineEnd))) {
            return;
        }
        line = lineEnd + 1;
    }
}

bool ProcessMemoryMap::FindRegion(std::uint64_t address, MemoryRegion& region) const
{
    bool found = false;
    ForEach([&](const MemoryRegion& candidate) {
        if (address >= candidate.start && address < candidate.end) {
            region = candidate;
            found = true;
        }
        return !found;
    });
    return found;
}

std::uint64_t ProcessMemoryMap::ModuleBase(const MemoryRegion& region) const
{
    // Fallback when no mapping of the file starts at offset 0: start 0x7f2000 with offset 0x2000
    // gives 0x7f0000.
    std::uint64_t base = region.start - region.fileOffset;
    ForEach([&](const MemoryRegion& candidate) {
        if (SamePath(candidate, region) && candidate.fileOffset == 0) {
            base = candidate.start;
            return false;
        }
        return true;
    });
    return base;
}

int ProcessMemoryMap::SegmentNumber(const MemoryRegion& region) const
{
    int number = 0;
    ForEach([&](const MemoryRegion& candidate) {
        if (SamePath(candidate, region)) {
            ++number;
        }
        // Tested after counting, so the region itself is included.
        return candidate.start != region.start;
    });
    return number;
}
