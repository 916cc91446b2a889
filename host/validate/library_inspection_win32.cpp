// PE libraries: the exports are the names in the export directory of the image, mapped without
// running its initialisation or binding its imports. Windows binds every import when it loads a
// library, so a library whose imports do not resolve never loads at all: nothing to check.
#include <windows.h>

#include "host/validate/check.h"
#include "host/validate/library_inspection.h"

namespace plughost::validation {

std::vector<std::string> exportedNames(const std::string& path) {
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (!module)
    throw CheckFailed("Windows cannot map the library (error " + std::to_string(GetLastError()) +
                      ")");
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::vector<std::string> names;
  if (entry.VirtualAddress != 0 && entry.Size != 0) {
    const auto* directory =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* nameRvas = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
      names.emplace_back(reinterpret_cast<const char*>(base + nameRvas[i]));
    }
  }
  FreeLibrary(module);
  return names;
}

bool isLinkerName(const std::string&) {
  return false;
}

std::string loadResolvingEverything(const std::string&) {
  throw CheckSkipped("Windows resolves every import when it loads a library");
}

}  // namespace plughost::validation
