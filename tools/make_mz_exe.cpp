// Build step: turns the linked real-mode program (a 32-bit ELF file linked at
// address 0, see platform/dos/portrait.ld) into a DOS MZ executable.
//
//   make_mz_exe PROGRAM.elf OUTPUT.EXE
//
// The load image is every loadable segment at its link address, the gaps and
// bss filled with zeros; the entry is the ELF entry point and the stack top
// the symbol StackTop.
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/mz_header.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies a T out of the file's bytes, or gives nullopt when it would run past the end. The memcpy
// is needed because an offset taken from the file may not be aligned for T.
template <typename T>
std::optional<T> ReadAt(const Bytes& file, std::size_t offset) {
    T value;
    // The offset is tested first so that the unsigned subtraction cannot wrap.
    if (offset > file.size() || file.size() - offset < sizeof value) {
        return std::nullopt;
    }
    std::memcpy(&value, file.data() + offset, sizeof value);
    return value;
}

// Goes from each symbol table to its string table and returns the value of the first symbol whose
// name matches. A missing symbol and a truncated table both give nullopt.
std::optional<std::uint32_t> FindSymbol(const Bytes& file, const Elf32_Ehdr& elf,
                                        const char* name) {
    for (unsigned i = 0; i < elf.e_shnum; ++i) {
        const auto section = ReadAt<Elf32_Shdr>(file, elf.e_shoff + i * sizeof(Elf32_Shdr));
        if (!section || section->sh_type != SHT_SYMTAB) {
            continue;
        }
        // In a symbol table's header, sh_link is the index of the section holding its names.
        const auto strings =
            ReadAt<Elf32_Shdr>(file, elf.e_shoff + section->sh_link * sizeof(Elf32_Shdr));
        if (!strings) {
            return std::nullopt;
        }
        // A partial entry at the end is left out: with 16-byte entries, a size of 40 visits
        // offsets 0 and 16.
        for (std::uint32_t at = 0; at + sizeof(Elf32_Sym) <= section->sh_size;
             at += sizeof(Elf32_Sym)) {
            const auto symbol = ReadAt<Elf32_Sym>(file, section->sh_offset + at);
            if (!symbol) {
                return std::nullopt;
            }
            const std::size_t nameAt = strings->sh_offset + symbol->st_name;
            // The limit keeps the comparison inside the file when a name has no terminator.
            if (nameAt < file.size() &&
                std::strncmp(reinterpret_cast<const char*>(file.data() + nameAt), name,
                             file.size() - nameAt) == 0) {
                return symbol->st_value;
            }
        }
    }
    return std::nullopt;
}

// Lays out the load image; returns an empty string or what is wrong.
std::string LoadImage(const Bytes& file, const Elf32_Ehdr& elf, Bytes& image) {
    for (unsigned i = 0; i < elf.e_phnum; ++i) {
        const auto segment = ReadAt<Elf32_Phdr>(file, elf.e_phoff + i * sizeof(Elf32_Phdr));
        if (!segment) {
            return "truncated program header";
        }
        if (segment->p_type != PT_LOAD || segment->p_memsz == 0) {
            continue;
        }
        // Since p_filesz is at most p_memsz, the copy below stays within the image once it is
        // resized.
        if (segment->p_filesz > segment->p_memsz || segment->p_offset > file.size() ||
            file.size() - segment->p_offset < segment->p_filesz) {
            return "segment outside the file";
        }
        // Widened before adding: in 32 bits, FFFFFFF0h + 20h would wrap to 10h and pass the limit.
        const std::size_t end = std::size_t{segment->p_vaddr} + segment->p_memsz;
        if (end > (1u << 20)) {
            return "segment past the real-mode address space";
        }
        // The image only grows, so segments may come in any order. After 1000h bytes at 0, a
        // segment at 1200h with 100h file bytes and 300h in memory makes it 1500h long, with zeros
        // at 1000h-11FFh and 1300h-14FFh.
        if (image.size() < end) {
            image.resize(end, 0);
        }
        std::memcpy(image.data() + segment->p_vaddr, file.data() + segment->p_offset,
                    segment->p_filesz);
    }
    return image.empty() ? "no loadable segment" : "";
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "make_mz_exe: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_mz_exe PROGRAM.elf OUTPUT.EXE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A failed open sets this state; reading to the end through buffer iterators does not.
    if (!in) {
        return Fail(std::string("cannot read ") + argv[1]);
    }
    const auto elf = ReadAt<Elf32_Ehdr>(file, 0);
    if (!elf || std::memcmp(elf->e_ident, ELFMAG, SELFMAG) != 0 ||
        elf->e_ident[EI_CLASS] != ELFCLASS32 || elf->e_machine != EM_386 ||
        elf->e_type != ET_EXEC) {
        return Fail(std::string(argv[1]) + " is not a 32-bit x86 ELF executable");
    }
    Bytes image;
    if (std::string error = LoadImage(file, *elf, image); !error.empty()) {
        return Fail(error);
    }
    const auto stackTop = FindSymbol(file, *elf, "StackTop");
    // Both values go into 16-bit header fields, where 10000h would turn into 0.
    if (!stackTop || *stackTop == 0 || *stackTop > 0xFFFF || elf->e_entry > 0xFFFF) {
        return Fail("entry and StackTop must lie in the first 64 KB");
    }
    MzHeader header;
    const MzLayout layout{static_cast<std::uint32_t>(image.size()),
                          static_cast<std::uint16_t>(elf->e_entry),
                          static_cast<std::uint16_t>(*stackTop)};
    // This limit is tighter than LoadImage's 1 MB: a 700 KB image passes there and is refused
    // here.
    if (std::string error = MakeMzHeader(layout, header); !error.empty()) {
        return Fail(error);
    }
    // Opened only after every check, so rejected input leaves an existing output untouched.
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closing flushes the buffer, so a late write error still shows in the test below.
    out.close();
    if (!out) {
        return Fail(std::string("cannot write ") + argv[2]);
    }
    return 0;
}
