/*
 * Looks up the function covering an address by walking an ELF file's section headers. Find opens
 * the module, turns the address into the file's own terms and passes each suitable symbol table to
 * SearchTable, which fills in the name and displacement. Path, name and symbol data sit in the
 * object's own buffers, so one object serves one search at a time, and its results count only
 * after Find returned true.
 */
#include "platform/ElfSymbolFinder.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {

bool ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset)
{
    // A short read counts as failure, so callers never use a half-filled structure.
    return pread(fd, buffer, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

bool IsElf64(const Elf64_Ehdr& header)
{
    // The entry size must match because Find steps through the section headers by the size of
    // Elf64_Shdr.
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_shentsize == sizeof(Elf64_Shdr);
}

} // namespace

bool ElfSymbolFinder::Find(const char* path, std::size_t pathLength, std::uint64_t address,
                           std::uint64_t moduleBase)
{
    // The strict limit leaves one byte for the terminator.
    if (pathLength == 0 || pathLength >= sizeof(m_path)) {
        return false;
    }
    std::memcpy(m_path, path, pathLength);
    m_path[pathLength] = '\0';
    const int fd = open(m_path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    Elf64_Ehdr header;
    bool found = false;
    if (ReadAt(fd, &header, sizeof(header), 0) && IsElf64(header)) {
        // Position-independent modules list symbols relative to their load address.
        const std::uint64_t target = header.e_type == ET_DYN ? address - moduleBase : address;
        // The full table first; the dynamic one is all a stripped module still has.
        for (const Elf64_Word wanted : {SHT_SYMTAB, SHT_DYNSYM}) {
            for (unsigned i = 0; i < header.e_shnum && !found; ++i) {
                Elf64_Shdr section;
                Elf64_Shdr names;
                // For a symbol table, sh_link is the index of the section holding its names; it is
                // checked against the section count before use.
                if (!ReadAt(fd, &section, sizeof(section), header.e_shoff + i * sizeof(Elf64_Shdr)) ||
                    section.sh_type != wanted || section.sh_link >= header.e_shnum ||
                    !ReadAt(fd, &names, sizeof(names),
                            header.e_shoff + section.sh_link * sizeof(Elf64_Shdr))) {
                    continue;
                }
                found = SearchTable(fd, section.sh_offset, section.sh_size, names.sh_offset, target);
            }
            if (found) {
                break;
            }
        }
    }
    close(fd);
    return found;
}

bool ElfSymbolFinder::SearchTable(int fd, std::uint64_t tableOffset, std::uint64_t tableSize,
                                  std::uint64_t namesOffset, std::uint64_t target)
{
    // With 24-byte symbols the 8192-byte buffer takes 341 at a time.
    constexpr std::size_t perChunk = sizeof(m_chunk) / sizeof(Elf64_Sym);
    const std::uint64_t count = tableSize / sizeof(Elf64_Sym);
    for (std::uint64_t first = 0; first < count; first += perChunk) {
        const std::size_t inChunk =
            static_cast<std::size_t>(count - first < perChunk ? count - first : perChunk);
        if (!ReadAt(fd, m_chunk, inChunk * sizeof(Elf64_Sym), tableOffset + first * sizeof(Elf64_Sym))) {
            return false;
        }
        for (std::size_t i = 0; i < inChunk; ++i) {
            Elf64_Sym symbol;
            // Copied out because the byte buffer need not be aligned for the structure.
            std::memcpy(&symbol, m_chunk + i * sizeof(Elf64_Sym), sizeof(symbol));
            // The range excludes its end: a function at 0x1000 of size 0x20 covers 0x1000 to
            // 0x101F, and one of size 0 is never found.
            if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value > target ||
                target >= symbol.st_value + symbol.st_size) {
                continue;
            }
            const ssize_t got =
                pread(fd, m_name, sizeof(m_name) - 1, static_cast<off_t>(namesOffset + symbol.st_name));
            // The name normally ends at its own zero in the string table; this one bounds longer
            // names and failed reads.
            m_name[got > 0 ? got : 0] = '\0';
            m_displacement = target - symbol.st_value;
            // A nameless hit ends this table's search as a failure, and Find goes on to the next
            // table.
            return m_name[0] != '\0';
        }
    }
    return false;
}
