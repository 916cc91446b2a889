// The popup menu that an option menu opens where it is clicked: entries, separators, disabled and
// checked entries and submenus, in the system's look or in the colours and font of a scheme. The
// call returns when the menu closes, with the chosen entry or none. While it is open the back end
// calls the toolkit's idle step, so that the editor keeps painting and the host keeps idling even
// when the host forwards no events to the editor. User-interface thread only.
#pragma once

#include <cstdint>

#include "gui/platform/platform_types.h"

namespace QGUI::platform {

enum : std::uint32_t {
  popupEntryDisabled = 1,   // shown greyed; cannot be chosen
  popupEntryChecked = 2,    // shown with a check mark
  popupEntrySeparator = 4,  // a dividing line; title and id are ignored
};

struct PopupMenuItems;

struct PopupMenuEntry {
  const char* title = "";  // UTF-8, zero-terminated
  std::uint32_t flags = 0;
  // Entries of a submenu that opens from this entry; null for a plain entry. An entry with a
  // submenu is never chosen itself.
  const PopupMenuItems* submenu = nullptr;
  // What runPopupMenu answers when this entry is chosen; unique within one menu tree, >= 0.
  std::int32_t id = -1;
};

struct PopupMenuItems {
  const PopupMenuEntry* entries = nullptr;
  std::int32_t count = 0;
};

// The look of a menu whose scheme sets colours and a font; without one the back end draws (or
// lets the system draw) its own look.
struct PopupMenuStyle {
  std::uint8_t textRed = 0, textGreen = 0, textBlue = 0;
  std::uint8_t backRed = 255, backGreen = 255, backBlue = 255;
  std::uint8_t selectedTextRed = 255, selectedTextGreen = 255, selectedTextBlue = 255;
  std::uint8_t selectedBackRed = 0, selectedBackGreen = 0, selectedBackBlue = 128;
  std::uint8_t disabledTextRed = 128, disabledTextGreen = 128, disabledTextBlue = 128;
  std::uint8_t separatorRed = 128, separatorGreen = 128, separatorBlue = 128;
  const char* fontFace = "Arial";
  std::int32_t fontHeight = 12;  // character height in pixels
};

// The toolkit's idle step while the menu is open, called at least every 50 ms (and whenever
// the back end has handled events). Answers false when the menu must close at once and choose
// nothing: the host closed the editor or destroyed its window from inside the idle step, so
// the parent window may no longer exist when this returns false.
using PopupMenuIdleFn = bool (*)(void* client);

struct PopupMenuParams {
  Window* parent = nullptr;  // the frame's window
  // The point the menu opens at, in the parent's client coordinates. The menu opens to the
  // right of and below it where it fits on the screen, and is moved so that it stays inside
  // the screen where it does not.
  std::int32_t x = 0, y = 0;
  const PopupMenuItems* items = nullptr;
  const PopupMenuStyle* style = nullptr;  // null: the back end's own look
  ModuleHandle module = nullptr;          // the plug-in library that owns the windows
  PopupMenuIdleFn idle = nullptr;
  void* client = nullptr;  // handed back to `idle`
};

// Shows the menu, runs it until it closes and answers the id of the chosen entry, or -1 when
// nothing was chosen: Escape, a click outside the menu, the idle step asked to stop, or no menu
// could be made (an empty menu is not shown). Grabs taken while the menu is open are released
// on every way out.
std::int32_t runPopupMenu(const PopupMenuParams& params);

}  // namespace QGUI::platform
