// ELF libraries: the exports come from the dynamic symbol table, read from the file without
// loading it; the load with every symbol resolved is dlopen with RTLD_NOW, which reports the
// first symbol that no library provides. Plug-ins built to bind lazily load in hosts that bind
// lazily and fail in hosts that do not (or under LD_BIND_NOW).
#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "host/validate/check.h"
#include "host/validate/library_inspection.h"

namespace plughost::validation {

namespace {

template <typename T>
T readAt(const std::vector<char>& file, std::size_t offset) {
  if (offset > file.size() || file.size() - offset < sizeof(T)) {
    throw CheckFailed("the library's headers point past its end");
  }
  T value;
  std::memcpy(&value, file.data() + offset, sizeof(T));
  return value;
}

template <typename Ehdr, typename Shdr, typename Sym>
std::vector<std::string> dynamicExports(const std::vector<char>& file) {
  const auto header = readAt<Ehdr>(file, 0);
  std::vector<std::string> names;
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    const auto section = readAt<Shdr>(file, header.e_shoff + std::size_t{i} * header.e_shentsize);
    if (section.sh_type != SHT_DYNSYM || section.sh_entsize == 0) continue;
    const auto strings =
        readAt<Shdr>(file, header.e_shoff + std::size_t{section.sh_link} * header.e_shentsize);
    for (std::size_t s = 1; s < section.sh_size / section.sh_entsize; ++s) {
      const auto symbol = readAt<Sym>(file, section.sh_offset + s * section.sh_entsize);
      const unsigned bind = symbol.st_info >> 4;
      const bool global = bind == STB_GLOBAL || bind == STB_WEAK || bind == STB_GNU_UNIQUE;
      const bool visible = (symbol.st_other & 3) == STV_DEFAULT || (symbol.st_other & 3) == 3;
      // Undefined ones are imports; absolute ones name symbol versions.
      if (!global || !visible || symbol.st_shndx == SHN_UNDEF || symbol.st_shndx == SHN_ABS) {
        continue;
      }
      const std::size_t at = strings.sh_offset + symbol.st_name;
      if (at >= file.size()) throw CheckFailed("a symbol's name lies past the library's end");
      names.emplace_back(file.data() + at, strnlen(file.data() + at, file.size() - at));
    }
  }
  return names;
}

}  // namespace

std::vector<std::string> exportedNames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  if (file.size() < EI_NIDENT || std::memcmp(file.data(), ELFMAG, SELFMAG) != 0) {
    throw CheckFailed("not an ELF library");
  }
  return file[EI_CLASS] == ELFCLASS64 ? dynamicExports<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(file)
                                      : dynamicExports<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(file);
}

bool isLinkerName(const std::string& name) {
  for (const char* linker : {"_init", "_fini", "_edata", "_end", "__bss_start"}) {
    if (name == linker) return true;
  }
  return false;
}

std::string loadResolvingEverything(const std::string& path) {
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    return reason ? reason : "dlopen failed";
  }
  dlclose(handle);
  return {};
}

}  // namespace plughost::validation
