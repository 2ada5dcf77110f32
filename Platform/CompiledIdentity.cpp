/*
 * Finds a section by name in a 64-bit ELF file and returns its content as text. The file header
 * leads to the section table, the table to the section holding the names, and each candidate's
 * name is then compared with the wanted one. Counts and sizes taken from the file are bounded
 * before they size a buffer.
 */
#include "Platform/CompiledIdentity.h"

#include "Platform/Descriptor.h"
#include "Platform/RegularFile.h"

#include <cstring>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

namespace Platform
{

namespace
{

// Far more than the build's programs have; a header that claims more is not trusted.
constexpr std::size_t kMostSections = 4096;
// Without the terminating NUL, so a section of up to 256 bytes is accepted.
constexpr std::size_t kLongestIdentifier = 255;

// pread may return less than asked, so the loop carries on from what it has. True means the buffer
// is full; reaching the end of the file early is a failure.
bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got
            = ::pread(fd, static_cast<char*>(into) + done, size - done, off_t(offset + done));
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}

} // namespace

std::optional<QString> compiledBundleIdentifier(const QByteArray& programPath)
{
    const Descriptor file = FileSystem::openRegularFile(programPath);
    Elf64_Ehdr header {};
    // The read comes first, so the fields are tested only once filled. The entry size must match
    // because the table is read straight into an array of Elf64_Shdr.
    if (!file || !readAt(file.get(), &header, sizeof header, 0)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)
        || header.e_shnum == 0 || header.e_shnum > kMostSections
        || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!readAt(file.get(), sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff))
        return std::nullopt;
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    constexpr char wanted[] = ZORBELIN_IDENTITY_SECTION;
    for (const Elf64_Shdr& section : sections) {
        // Has room for the NUL, which is compared too: 21 bytes for the 20-character name, so a
        // longer name that merely begins the same does not match.
        char name[sizeof wanted] = {};
        if (section.sh_name >= names.sh_size || section.sh_type != SHT_PROGBITS
            || section.sh_size == 0 || section.sh_size > kLongestIdentifier + 1
            || !readAt(
                file.get(), name, sizeof name, names.sh_offset + std::uint64_t(section.sh_name))
            || std::memcmp(name, wanted, sizeof wanted) != 0)
            continue;
        QByteArray identifier(qsizetype(section.sh_size), Qt::Uninitialized);
        if (!readAt(
                file.get(), identifier.data(), std::size_t(identifier.size()), section.sh_offset))
            return std::nullopt;
        // Written with its terminating NUL.
        identifier.truncate(
            identifier.indexOf('\0') < 0 ? identifier.size() : identifier.indexOf('\0'));
        // The first section of that name decides; when its text is empty, the search does not go
        // on.
        return identifier.isEmpty() ? std::nullopt : std::optional(QString::fromUtf8(identifier));
    }
    return std::nullopt;
}

} // namespace Platform
