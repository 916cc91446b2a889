// Storage of the toolkit's record of the library's module.
#include "gui/library_module.h"

namespace QGUI {

platform::ModuleHandle gLibraryModule = nullptr;

}  // namespace QGUI
