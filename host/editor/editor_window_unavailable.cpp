// Builds without a window system of their own: the editor command explains itself and fails.
#include "host/core/host_error.h"
#include "host/editor/editor_window.h"

namespace plughost {

std::unique_ptr<EditorWindow> openEditorWindow(const std::string&, std::int32_t, std::int32_t) {
  throw HostError(ExitCode::noWindowSystem, "this build of plughost cannot show windows");
}

}  // namespace plughost
