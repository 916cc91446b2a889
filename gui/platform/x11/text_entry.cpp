// X11 text entries: not made yet; a field then keeps its text.
#include "gui/platform/text_entry.h"

#include "gui/platform/x11/x11_backend.h"

namespace QGUI::platform {

struct TextEntry {};
struct TextEntryFont {};
struct TextEntryBrush {};

TextEntry* createTextEntry(const TextEntryParams&) {
  return nullptr;
}
void destroyTextEntry(TextEntry*) {}
std::int32_t textEntryText(TextEntry*, char* buffer, std::int32_t capacity) {
  if (buffer && capacity > 0) buffer[0] = '\0';
  return 0;
}
TextEntryFont* createTextEntryFont(const char*, std::int32_t, std::int32_t) {
  return nullptr;
}
void destroyTextEntryFont(TextEntryFont*) {}
void setTextEntryFont(TextEntry*, TextEntryFont*) {}
TextEntryBrush* createTextEntryBrush(std::uint8_t, std::uint8_t, std::uint8_t) {
  return nullptr;
}
void destroyTextEntryBrush(TextEntryBrush*) {}

namespace x11 {
bool textEntryEvent(Window*, XEvent&, bool) {
  return false;
}
void forgetTextEntries(Window*) {}
}  // namespace x11

}  // namespace QGUI::platform
