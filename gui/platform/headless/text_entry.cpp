// Headless text entries: in-memory single-line entries that behave as the native ones do where
// the toolkit relies on it (whole text selected at first, a character limit, one keyboard focus,
// an end report on Return and on losing the focus, also while being destroyed). Their text,
// caret and selection are a LineEdit's, as the X11 entries' are.
#include "gui/platform/text_entry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/platform/headless/headless_text_entry.h"
#include "gui/platform/line_edit.h"

namespace QGUI::platform {

// params keeps a copy with text cleared and maxLength raised to at least 0. After destruction
// alive is false, but the object stays until the reset. destroying blocks a second destroy from
// inside the ended callback. font is not owned.
struct TextEntry {
  TextEntryParams params;
  LineEdit edit;
  bool alive = true;
  bool destroying = false;
  TextEntryFont* font = nullptr;
};

// Destroying a font only clears alive, so entries still holding the pointer never hold freed
// memory before the reset.
struct TextEntryFont {
  std::string face;
  std::int32_t height = 0;
  std::int32_t weight = 0;
  bool alive = true;
};

struct TextEntryBrush {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool alive = true;
};

namespace {

// At most one entry is focused. failNext is one-shot. endReports counts every end report: Return,
// commit and cancel keys, and focus loss, including during destruction.
struct State {
  // Kept until the reset, so that pointers held by tests stay safe to ask about.
  std::vector<std::unique_ptr<TextEntry>> entries;
  std::vector<std::unique_ptr<TextEntryFont>> fonts;
  std::vector<std::unique_ptr<TextEntryBrush>> brushes;
  TextEntry* focused = nullptr;
  std::string clipboard;
  bool failNext = false;
  std::int32_t created = 0;
  std::int32_t endReports = 0;
};

State& state() {
  static State s;
  return s;
}

// A linear search over every entry created since the reset, dead ones included.
bool known(const TextEntry* entry) {
  for (const auto& e : state().entries)
    if (e.get() == entry) return true;
  return false;
}

bool knownFont(const TextEntryFont* font) {
  for (const auto& f : state().fonts)
    if (f.get() == font) return true;
  return false;
}

void reportEnd(TextEntry* entry) {
  // Counted even when the entry has no ended callback.
  ++state().endReports;
  if (entry->params.ended) entry->params.ended(entry->params.client);
}

// The focus leaves the entry; like a native window it reports its end at that moment.
void loseFocus(TextEntry* entry) {
  // Only the focused entry reports on losing the focus. The focus is cleared before the callback,
  // so the callback sees no entry focused.
  if (state().focused != entry) return;
  state().focused = nullptr;
  reportEnd(entry);
}

}  // namespace

TextEntry* createTextEntry(const TextEntryParams& params) {
  State& s = state();
  // A child window needs a parent; the window system refuses one without.
  if (s.failNext || !params.parent) {
    // The one-shot failure is used up even when the call failed only for lack of a parent.
    s.failNext = false;
    return nullptr;
  }
  auto entry = std::make_unique<TextEntry>();
  entry->params = params;
  entry->params.text = nullptr;  // not kept: the caller's buffer may change
  entry->params.maxLength = std::max<std::int32_t>(params.maxLength, 0);
  entry->edit = LineEdit(params.text ? params.text : "", params.maxLength);
  TextEntry* raw = entry.get();
  s.entries.push_back(std::move(entry));
  ++s.created;
  // Taking the keyboard focus takes it from whichever entry had it.
  if (s.focused) loseFocus(s.focused);
  s.focused = raw;
  return raw;
}

void destroyTextEntry(TextEntry* entry) {
  // destroying is set before loseFocus, so an ended callback that destroys this entry again
  // returns here at once.
  if (!entry || !known(entry) || !entry->alive || entry->destroying) return;
  entry->destroying = true;
  loseFocus(entry);
  entry->alive = false;
  entry->font = nullptr;
}

std::int32_t textEntryText(TextEntry* entry, char* buffer, std::int32_t capacity) {
  // A usable buffer is always left terminated, even when the entry is unknown or dead.
  if (!buffer || capacity < 1) return 0;
  buffer[0] = '\0';
  if (!entry || !known(entry) || !entry->alive) return 0;
  // At most capacity - 1 bytes, leaving room for the terminator.
  const std::string_view text = entry->edit.textWithin(static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<std::int32_t>(text.size());
}

TextEntryFont* createTextEntryFont(const char* faceName, std::int32_t height, std::int32_t weight) {
  auto font = std::make_unique<TextEntryFont>();
  font->face = faceName ? faceName : "";
  font->height = height;
  font->weight = weight;
  TextEntryFont* raw = font.get();
  state().fonts.push_back(std::move(font));
  return raw;
}

void destroyTextEntryFont(TextEntryFont* font) {
  // Entries that use the font keep the pointer, and textEntryState still reports it.
  if (font && knownFont(font)) font->alive = false;
}

void setTextEntryFont(TextEntry* entry, TextEntryFont* font) {
  if (entry && known(entry) && entry->alive) entry->font = font;
}

TextEntryBrush* createTextEntryBrush(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  auto brush = std::make_unique<TextEntryBrush>();
  brush->red = red;
  brush->green = green;
  brush->blue = blue;
  TextEntryBrush* raw = brush.get();
  state().brushes.push_back(std::move(brush));
  return raw;
}

void destroyTextEntryBrush(TextEntryBrush* brush) {
  // Pointers this module did not hand out are ignored.
  for (const auto& b : state().brushes)
    if (b.get() == brush) b->alive = false;
}

namespace headless {

void resetTextEntries() {
  State& s = state();
  // Frees every entry, font and brush, so pointers obtained before the reset no longer name
  // anything here. A focused entry gets no end report.
  s.entries.clear();
  s.fonts.clear();
  s.brushes.clear();
  s.focused = nullptr;
  s.clipboard.clear();
  s.failNext = false;
  s.created = 0;
  s.endReports = 0;
}

bool textEntryState(TextEntry* entry, TextEntryState& out) {
  // Only null or unknown pointers fail; a destroyed entry is still described, with alive false.
  if (!entry || !known(entry)) return false;
  out = TextEntryState();
  out.alive = entry->alive;
  out.hasFocus = state().focused == entry;
  const TextEntryParams& p = entry->params;
  out.parent = p.parent;
  out.left = p.left;
  out.top = p.top;
  out.right = p.right;
  out.bottom = p.bottom;
  out.text = entry->edit.text();
  out.caret = entry->edit.caret();
  out.anchor = entry->edit.anchor();
  // The selection must span the whole text, so an empty text with the caret at 0 counts as fully
  // selected.
  out.wholeTextSelected =
      entry->edit.selectionStart() == 0 && entry->edit.selectionEnd() == out.text.size();
  out.maxLength = p.maxLength;
  out.alignment = p.alignment;
  out.textRed = p.textRed;
  out.textGreen = p.textGreen;
  out.textBlue = p.textBlue;
  out.backRed = p.backRed;
  out.backGreen = p.backGreen;
  out.backBlue = p.backBlue;
  out.module = p.module;
  // The font is reported while it is still known, even after destroyTextEntryFont.
  if (entry->font && knownFont(entry->font)) {
    out.hasFont = true;
    out.fontFace = entry->font->face;
    out.fontHeight = entry->font->height;
    out.fontWeight = entry->font->weight;
  }
  return true;
}

TextEntry* focusedTextEntry() {
  return state().focused;
}

std::int32_t liveTextEntries() {
  std::int32_t n = 0;
  for (const auto& e : state().entries) n += e->alive ? 1 : 0;
  return n;
}

std::int32_t textEntriesCreated() {
  return state().created;
}

std::int32_t typeIntoTextEntry(const char* typed) {
  TextEntry* entry = state().focused;
  if (!entry || !typed) return 0;
  // Returns what insert reports; without a focused entry nothing is typed and 0 is returned.
  return static_cast<std::int32_t>(entry->edit.insert(typed));
}

bool pressKeyInTextEntry(std::uint32_t character, std::int32_t virtualKey, std::int32_t modifiers) {
  TextEntry* entry = state().focused;
  if (!entry) return false;
  switch (entry->edit.key(character, virtualKey, modifiers)) {
    case LineEdit::KeyResult::unused:
      return false;
    case LineEdit::KeyResult::edited:
      return true;
    case LineEdit::KeyResult::commit:
    // Commit and cancel both send an end report but leave the focus where it is.
    case LineEdit::KeyResult::cancel:
      reportEnd(entry);
      return true;
    case LineEdit::KeyResult::paste:
      // Pastes the text set by setTextEntryClipboard, which is empty after the reset.
      entry->edit.paste(state().clipboard);
      return true;
  }
  return false;
}

void setTextEntryClipboard(const char* text) {
  state().clipboard = text ? text : "";
}

bool pressReturnInTextEntry() {
  TextEntry* entry = state().focused;
  if (!entry) return false;
  // The focus stays on the entry after the report.
  reportEnd(entry);
  return true;
}

bool moveFocusFromTextEntry() {
  TextEntry* entry = state().focused;
  if (!entry) return false;
  loseFocus(entry);
  return true;
}

void failNextTextEntry() {
  state().failNext = true;
}

std::int32_t textEntryEndReports() {
  return state().endReports;
}

std::int32_t liveTextEntryFonts() {
  std::int32_t n = 0;
  for (const auto& f : state().fonts) n += f->alive ? 1 : 0;
  return n;
}

std::int32_t liveTextEntryBrushes() {
  std::int32_t n = 0;
  for (const auto& b : state().brushes) n += b->alive ? 1 : 0;
  return n;
}

}  // namespace headless

}  // namespace QGUI::platform
