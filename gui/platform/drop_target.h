// Drops onto a toolkit window: registering the frame window as a drop target, and the data of
// a drag in progress as the window system hands it over (one text, or a list of file names
// with links resolved to their targets). While registered, the window's procedure gets the
// drag messages of window.h. User-interface thread only.
#pragma once

#include <cstdint>

#include "gui/platform/platform_types.h"

namespace QGUI::platform {

struct DragData;  // a drag's data, owned by the back end and valid until the drag ends

// Makes the window accept drops; false when the window system will not (then no drag message
// arrives). revokeDropTarget undoes it; both accept null.
bool registerDropTarget(Window* window);
void revokeDropTarget(Window* window);

// The dragged text (UTF-8, zero-terminated) and its size in bytes through size; null when the
// drag carries no text.
const char* dragText(DragData* data, std::int32_t& size);
// The number of file names the drag carries (0 for a text drag).
std::int32_t dragFileCount(DragData* data);
// The file name at index, zero-terminated; null past the end.
const char* dragFileName(DragData* data, std::int32_t index);

}  // namespace QGUI::platform
