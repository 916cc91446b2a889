// What the loading checks read from a plug-in library itself rather than through its entry: the
// names it exports, and whether every symbol it uses resolves when it loads. One implementation
// per library format (library_inspection_<system>.cpp).
#pragma once

#include <string>
#include <vector>

namespace plughost::validation {

// The symbols the library exports that another library could bind to: defined, global and
// visible (ELF), or in the export table (PE). Throws CheckFailed when the file cannot be read as
// a library of this system.
std::vector<std::string> exportedNames(const std::string& path);

// Names every library of this system exports whatever it holds (the linker's own).
bool isLinkerName(const std::string& name);

// Loads the library with every symbol resolved at once and unloads it again: empty when that
// works, the loader's reason otherwise. Throws CheckSkipped where the system always resolves
// every import at load.
std::string loadResolvingEverything(const std::string& path);

}  // namespace plughost::validation
