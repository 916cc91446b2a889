// Where a popup menu goes on the screen: the rule that the back ends which place their menus
// themselves (X11, headless) share, so that a menu and its submenus stay on the screen alike
// everywhere. Pure arithmetic, no window system.
#pragma once

#include <cstdint>

#include "gui/platform/window.h"

namespace QGUI::platform {

// The screen rectangle of a popup of width x height pixels. On each axis it starts at
// `preferred` when it fits there; where it does not, it starts at `alternative` (the far side
// of what it opens from: a menu that ends at the clicked point, a submenu left of its parent)
// when that fits; otherwise it is pushed inside the screen. A popup larger than the screen
// starts at the screen's left or top edge, so that its beginning is visible.
WindowRect placePopup(WindowPoint preferred, WindowPoint alternative, std::int32_t width,
                      std::int32_t height, const WindowRect& screen);

// The rectangle of a menu opened at a point: right of and below it, else left of or above it.
WindowRect placeMenuAtPoint(WindowPoint at, std::int32_t width, std::int32_t height,
                            const WindowRect& screen);

// The rectangle of a submenu opened from an entry (screen rectangle `entry`) of a menu (screen
// rectangle `parent`): right of the parent with its top at the entry's, else left of the parent
// with its bottom at the entry's.
WindowRect placeSubmenu(const WindowRect& parent, const WindowRect& entry, std::int32_t width,
                        std::int32_t height, const WindowRect& screen);

}  // namespace QGUI::platform
