// X11 text entries: a child window of the frame window, drawn by the back end with cairo, that
// takes the keyboard focus itself (hosts do not forward keys to plug-in windows reliably). Its
// text, caret and selection are a LineEdit's, moved by mouse and keys; it pastes the clipboard,
// and ends on Return, on Escape (with the text it started with) and when the keyboard focus
// leaves it.
#include "gui/platform/text_entry.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "gui/platform/line_edit.h"
#include "gui/platform/text_entry_keys.h"
#include "gui/platform/x11/x11_backend.h"
#include "shell/aeffect.h"

namespace QGUI::platform {

// The font as an entry keeps it: setUpFont turns an empty face into "Arial", a weight of 700 or
// more into bold and a height of zero or less into 12.
struct TextEntryFont {
  std::string face;
  std::int32_t height = 12;
  std::int32_t weight = 400;
};

struct TextEntryBrush {
  std::uint8_t red = 0, green = 0, blue = 0;
};

// One live entry, owned by the entries list; callers hold a raw pointer, so every public call
// first checks it with knownEntry or findEntry before touching it.
struct TextEntry {
  // Unique per entry and never reused, so code that calls out to the client can find out
  // afterwards, by serial, whether the entry still exists.
  std::uint64_t serial = 0;
  // Ties the entry to its frame; destroyTextEntry checks that frame before Xlib calls, and
  // forgetTextEntries drops every entry with this serial.
  std::uint64_t frameSerial = 0;
  Display* display = nullptr;
  ::Window xid = 0;
  TextEntryParams params;
  LineEdit edit;
  TextEntryFont font;
  double scroll = 0;  // pixels the text is moved left to keep the caret visible
  // Set once destroyTextEntry starts, so a second destroy, textEntryKey and the FocusOut handler
  // do nothing while the end is being reported.
  bool destroying = false;
  bool selecting = false;  // the left button is held over the entry
};

namespace {

constexpr double kPadding = 2.0;

// Guards entries and nextSerial; the lookups hold it only while searching, so the pointers they
// return are used without it.
std::mutex entriesMutex;
std::vector<std::unique_ptr<TextEntry>> entries;
// Starts at 1, so the default serial 0 never names a registered entry.
std::uint64_t nextSerial = 1;

// Used after reportEnd, when the old pointer may already point at a freed entry.
TextEntry* findEntry(std::uint64_t serial) {
  std::lock_guard<std::mutex> lock(entriesMutex);
  for (auto& e : entries)
    if (e->serial == serial) return e.get();
  return nullptr;
}

// Compares addresses only and never dereferences, so a stale pointer from a caller is refused
// before it is used.
bool knownEntry(const TextEntry* entry) {
  std::lock_guard<std::mutex> lock(entriesMutex);
  return std::any_of(entries.begin(), entries.end(),
                     [entry](const auto& e) { return e.get() == entry; });
}

// Both the connection and the id must match, since window ids are only unique within one
// connection.
TextEntry* entryForXid(Display* display, ::Window xid) {
  std::lock_guard<std::mutex> lock(entriesMutex);
  for (auto& e : entries)
    if (e->display == display && e->xid == xid) return e.get();
  return nullptr;
}

void setUpFont(cairo_t* cr, const TextEntry* e) {
  cairo_select_font_face(cr, e->font.face.empty() ? "Arial" : e->font.face.c_str(),
                         CAIRO_FONT_SLANT_NORMAL,
                         e->font.weight >= 700 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, e->font.height > 0 ? e->font.height : 12);
}

// The copy supplies the terminating NUL that cairo needs; x_advance is where the pen ends, so
// trailing spaces count toward caret positions.
double advanceOf(cairo_t* cr, std::string_view text) {
  const std::string terminated(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, terminated.c_str(), &extents);
  return extents.x_advance;
}

// At least 1, so neither the cairo surface nor XCreateWindow gets a zero or negative size: left 10
// and right 10 give 1.
std::int32_t entryWidth(const TextEntry* e) {
  return std::max(1, e->params.right - e->params.left);
}
std::int32_t entryHeight(const TextEntry* e) {
  return std::max(1, e->params.bottom - e->params.top);
}

// Where the text starts (before scrolling) for the entry's alignment.
double textOrigin(const TextEntry* e, double textWidth) {
  const double width = entryWidth(e);
  if (textWidth + 2 * kPadding >= width || e->params.alignment == 0) return kPadding;
  if (e->params.alignment == 1) return (width - textWidth) / 2;
  return width - kPadding - textWidth;
}

void redraw(TextEntry* e) {
  x11::ErrorTrap trap(e->display);
  XWindowAttributes attributes{};
  // A window that no longer exists ends the redraw before any drawing; the attributes also give
  // the visual and depth the image must match.
  if (!XGetWindowAttributes(e->display, e->xid, &attributes)) return;
  // Drawn in memory and put in one go: no flicker, and nothing of cairo's tied to the
  // connection.
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, entryWidth(e), entryHeight(e));
  cairo_t* cr = cairo_create(image);
  const double width = entryWidth(e), height = entryHeight(e);
  const auto& p = e->params;
  cairo_set_source_rgb(cr, p.backRed / 255.0, p.backGreen / 255.0, p.backBlue / 255.0);
  cairo_paint(cr);
  setUpFont(cr, e);
  const std::string& text = e->edit.text();
  const double textWidth = advanceOf(cr, text);
  const double caretX = advanceOf(cr, text.substr(0, e->edit.caret()));
  // Keep the caret inside the window.
  const double origin = textOrigin(e, textWidth);
  // Caret beyond the right padding: scroll just enough to bring it back. Width 100, origin 2,
  // caretX 120, scroll 0 give 122 > 98, so scroll becomes 24 and the caret lands at 98.
  if (origin + caretX - e->scroll > width - kPadding)
    e->scroll = origin + caretX - (width - kPadding);
  // Caret left of the padding: scroll back so it sits at the padding, but never below zero.
  if (origin + caretX - e->scroll < kPadding) e->scroll = std::max(0.0, origin + caretX - kPadding);
  const double x = origin - e->scroll;
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double baseline = (height - (font.ascent + font.descent)) / 2 + font.ascent;

  // Selection edges are measured like the caret, as the width of the text before each end.
  const double selLeft = x + advanceOf(cr, text.substr(0, e->edit.selectionStart()));
  const double selRight = x + advanceOf(cr, text.substr(0, e->edit.selectionEnd()));
  // The whole text goes down in the text colour first; a selection then paints over its part, and
  // with no selection this colour is also the caret's.
  cairo_set_source_rgb(cr, p.textRed / 255.0, p.textGreen / 255.0, p.textBlue / 255.0);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
  // The rectangle is filled in the text colour, then the text is drawn again in the background
  // colour, clipped to the selection, which gives the reversed look.
  if (selRight > selLeft) {
    // The selection in reversed colours.
    cairo_rectangle(cr, selLeft, 1, selRight - selLeft, height - 2);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, selLeft, 0, selRight - selLeft, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, p.backRed / 255.0, p.backGreen / 255.0, p.backBlue / 255.0);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
  } else {
    // The caret shows only when nothing is selected; floor puts the one-pixel bar on a whole pixel
    // column, so it is not blurred across two.
    cairo_rectangle(cr, std::floor(x + caretX), baseline - font.ascent, 1,
                    font.ascent + font.descent);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(image);
  // At other depths nothing is put, and the window keeps the background pixel it was created with.
  if (attributes.depth == 24 || attributes.depth == 32) {
    // The image's pixels are the server's 32-bit TrueColor pixels: put them as they are.
    XImage* picture =
        XCreateImage(e->display, attributes.visual, static_cast<unsigned>(attributes.depth),
                     ZPixmap, 0, reinterpret_cast<char*>(cairo_image_surface_get_data(image)),
                     static_cast<unsigned>(entryWidth(e)), static_cast<unsigned>(entryHeight(e)),
                     32, cairo_image_surface_get_stride(image));
    if (picture) {
      GC gc = XCreateGC(e->display, e->xid, 0, nullptr);
      XPutImage(e->display, e->xid, gc, picture, 0, 0, 0, 0, static_cast<unsigned>(entryWidth(e)),
                static_cast<unsigned>(entryHeight(e)));
      XFreeGC(e->display, gc);
      picture->data = nullptr;  // cairo's
      XDestroyImage(picture);
    }
  }
  cairo_surface_destroy(image);
}

// Puts the caret at the character boundary nearest to a pixel column of the entry.
void placeCaret(TextEntry* e, int column, bool extend) {
  x11::ErrorTrap trap(e->display);
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  setUpFont(cr, e);
  // The origin and scroll are the ones the last redraw used, so the clicked column maps onto the
  // text as it is on screen.
  const double x = textOrigin(e, advanceOf(cr, e->edit.text())) - e->scroll;
  // LineEdit chooses the boundary; this lambda measures any prefix, in the same font, as a pixel
  // column in the window.
  e->edit.placeCaret(
      column, [cr, x](std::string_view prefix) { return x + advanceOf(cr, prefix); }, extend);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
}

// The entry reports its end; it may be destroyed when this returns.
void reportEnd(TextEntry* e) {
  // The client's callback may call destroyTextEntry, so callers touch the entry no more after
  // this.
  if (e->params.ended) e->params.ended(e->params.client);
}

void takeFocus(TextEntry* e) {
  x11::ErrorTrap trap(e->display);
  // With RevertToParent the focus falls back to the frame window if the entry window goes away.
  XSetInputFocus(e->display, e->xid, RevertToParent, CurrentTime);
}

void requestPaste(TextEntry* e) {
  x11::ErrorTrap trap(e->display);
  const Atom clipboard = XInternAtom(e->display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(e->display, "UTF8_STRING", False);
  const Atom property = XInternAtom(e->display, "QLN_PASTE", False);
  // The clipboard owner is asked to store UTF8_STRING in the QLN_PASTE property of the entry
  // window; the answer comes later as a SelectionNotify, which textEntryEvent passes to
  // receivePaste.
  XConvertSelection(e->display, clipboard, utf8, property, e->xid, CurrentTime);
}

void receivePaste(TextEntry* e, const XSelectionEvent& event) {
  // None means the conversion was refused, for example when no client owns the clipboard.
  if (event.property == None) return;
  std::string pasted;
  {
    x11::ErrorTrap trap(e->display);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 1024 32-bit units (4096 bytes) and deletes the property; only 8-bit data is
    // taken, so a longer paste is cut off.
    if (XGetWindowProperty(e->display, e->xid, event.property, 0, 1024, True, AnyPropertyType,
                           &type, &format, &items, &after, &data) == Success &&
        data && format == 8)
      pasted.assign(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
  }
  // Gets an empty string when nothing could be read.
  e->edit.paste(pasted);
  redraw(e);
}

// The Unicode character a key types, 0 for none.
std::uint32_t typedCharacter(KeySym keysym) {
  // Latin-1 keysyms equal their code points; keysyms with 0x01 in the top byte carry the Unicode
  // code point in the low 24 bits.
  if (keysym >= 0x20 && keysym <= 0x7E) return static_cast<std::uint32_t>(keysym);
  if (keysym >= 0xA0 && keysym <= 0xFF) return static_cast<std::uint32_t>(keysym);
  if ((keysym & 0xFF000000) == 0x01000000) return static_cast<std::uint32_t>(keysym & 0x00FFFFFF);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    return '0' + static_cast<std::uint32_t>(keysym - XK_KP_0);
  if (keysym == XK_KP_Decimal) return '.';
  if (keysym == XK_KP_Subtract) return '-';
  if (keysym == XK_KP_Add) return '+';
  return 0;
}

// The editing key a key symbol stands for, as a VstVirtualKey number; 0 for the others.
std::int32_t virtualKeyOf(KeySym keysym) {
  // Return and keypad Enter map to different keys, so LineEdit can tell them apart.
  switch (keysym) {
    case XK_Return:
      return VKEY_RETURN;
    case XK_KP_Enter:
      return VKEY_ENTER;
    case XK_Escape:
      return VKEY_ESCAPE;
    case XK_BackSpace:
      return VKEY_BACK;
    case XK_Delete:
    case XK_KP_Delete:
      return VKEY_DELETE;
    case XK_Left:
    case XK_KP_Left:
      return VKEY_LEFT;
    case XK_Right:
    case XK_KP_Right:
      return VKEY_RIGHT;
    case XK_Home:
    case XK_KP_Home:
      return VKEY_HOME;
    case XK_End:
    case XK_KP_End:
      return VKEY_END;
    default:
      return 0;
  }
}

// Handles one key (see LineEdit::key); answers whether the entry used it. The entry may be gone
// afterwards when the key ended it (Return, Escape).
bool handleKey(TextEntry* e, std::uint32_t character, std::int32_t virtualKey,
               std::int32_t modifiers) {
  // After commit or cancel nothing redraws, since the end callback may have destroyed the entry.
  switch (e->edit.key(character, virtualKey, modifiers)) {
    case LineEdit::KeyResult::unused:
      return false;
    case LineEdit::KeyResult::edited:
      redraw(e);
      return true;
    case LineEdit::KeyResult::commit:
    case LineEdit::KeyResult::cancel:
      reportEnd(e);
      return true;
    case LineEdit::KeyResult::paste:
      // The paste only starts here; the text arrives in a later event.
      requestPaste(e);
      return true;
  }
  return false;
}

}  // namespace

// ---- text_entry.h -------------------------------------------------------------------------------

TextEntry* createTextEntry(const TextEntryParams& params) {
  Window* frame = params.parent;
  // An entry needs a frame that is registered, alive and not broken.
  if (!frame || !x11::findWindow(frame->serial) || !frame->alive || frame->broken) return nullptr;
  auto entry = std::make_unique<TextEntry>();
  entry->frameSerial = frame->serial;
  entry->display = frame->display;
  entry->params = params;
  // LineEdit keeps its own copy, so nothing later reads the caller's buffer.
  entry->params.text = nullptr;  // the caller's buffer may change
  entry->edit = LineEdit(params.text ? params.text : "", params.maxLength);
  {
    x11::ErrorTrap trap(entry->display);
    XSetWindowAttributes attributes{};
    // Packs the colour as 0xRRGGBB, the pixel layout of the 24- and 32-bit visuals redraw draws
    // for: 255, 128, 0 give 0xFF8000, seen until the first redraw.
    attributes.background_pixel = (static_cast<unsigned long>(params.backRed) << 16) |
                                  (params.backGreen << 8) | params.backBlue;
    attributes.event_mask = ExposureMask | KeyPressMask | FocusChangeMask | ButtonPressMask |
                            ButtonReleaseMask | Button1MotionMask;
    attributes.cursor = XCreateFontCursor(entry->display, 152 /* XC_xterm */);
    entry->xid = XCreateWindow(entry->display, frame->xid, params.left, params.top,
                               static_cast<unsigned>(entryWidth(entry.get())),
                               static_cast<unsigned>(entryHeight(entry.get())), 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWBackPixel | CWEventMask | CWCursor,
                               &attributes);
    // The window keeps the cursor, so freeing the client's handle right away is enough.
    XFreeCursor(entry->display, attributes.cursor);
    XMapRaised(entry->display, entry->xid);
    // Any X error so far discards the new entry before it is registered.
    if (trap.syncFailed()) return nullptr;
  }
  TextEntry* raw = entry.get();
  {
    std::lock_guard<std::mutex> lock(entriesMutex);
    // The serial is taken under the same lock as the insertion, so two threads never get the same
    // one.
    raw->serial = nextSerial++;
    entries.push_back(std::move(entry));
  }
  takeFocus(raw);
  redraw(raw);
  return raw;
}

void destroyTextEntry(TextEntry* entry) {
  // Checking destroying here stops the recursion when the end callback destroys the entry again.
  if (!entry || !knownEntry(entry) || entry->destroying) return;
  entry->destroying = true;
  const std::uint64_t serial = entry->serial;
  // Losing the focus with the window reports the end first, as a native entry does.
  bool focused = false;
  {
    x11::ErrorTrap trap(entry->display);
    ::Window holder = 0;
    int revert = 0;
    XGetInputFocus(entry->display, &holder, &revert);
    focused = holder == entry->xid;
  }
  if (focused) reportEnd(entry);
  // Looked up again by serial: the callback may have destroyed the entry already, and then there
  // is nothing left to do.
  TextEntry* still = findEntry(serial);
  if (!still) return;
  Window* frame = x11::findWindow(still->frameSerial);
  // The X window is destroyed only while its frame and connection are usable; otherwise only the
  // record goes.
  if (frame && frame->alive && !frame->broken && !x11::displayBroken(still->display)) {
    x11::ErrorTrap trap(still->display);
    XDestroyWindow(still->display, still->xid);
  }
  std::lock_guard<std::mutex> lock(entriesMutex);
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [serial](const auto& e) { return e->serial == serial; }),
                entries.end());
}

std::int32_t textEntryText(TextEntry* entry, char* buffer, std::int32_t capacity) {
  // With capacity 1 or more the buffer always ends in a NUL; the text gets at most capacity - 1
  // bytes, and the byte count is returned.
  if (!buffer || capacity < 1) return 0;
  buffer[0] = '\0';
  if (!entry || !knownEntry(entry)) return 0;
  const std::string_view text = entry->edit.textWithin(static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<std::int32_t>(text.size());
}

TextEntryFont* createTextEntryFont(const char* faceName, std::int32_t height, std::int32_t weight) {
  auto* font = new TextEntryFont;
  font->face = faceName ? faceName : "";
  // Stored as given; setUpFont handles heights of zero or less.
  font->height = height;
  font->weight = weight;
  return font;
}

void destroyTextEntryFont(TextEntryFont* font) {
  delete font;
}

void setTextEntryFont(TextEntry* entry, TextEntryFont* font) {
  if (!entry || !font || !knownEntry(entry)) return;
  entry->font = *font;  // a copy: the caller may destroy its font first
  redraw(entry);
}

TextEntryBrush* createTextEntryBrush(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return new TextEntryBrush{red, green, blue};
}

void destroyTextEntryBrush(TextEntryBrush* brush) {
  delete brush;
}

bool textEntryKey(TextEntry* entry, std::int32_t character, std::int32_t virtualKey,
                  std::int32_t modifiers) {
  if (!entry || !knownEntry(entry) || entry->destroying) return false;
  // The host's characters count as printable ASCII only: how it encodes others is its own.
  if (virtualKey == 0 && (character < 0x20 || character > 0x7E)) return false;
  // A negative character becomes 0, which matters only when a virtual key comes with it.
  return handleKey(entry, static_cast<std::uint32_t>(std::max(0, character)), virtualKey,
                   modifiers);
}

// ---- the pump's side ----

namespace x11 {

// Every event for an entry window counts as handled; with paintsOnly, key presses, button presses
// and motion are dropped, while other events still run.
bool textEntryEvent(Window* window, XEvent& event, bool paintsOnly) {
  TextEntry* e = entryForXid(window->display, event.xany.window);
  if (!e) return false;
  switch (event.type) {
    case Expose:
      // Only the last Expose of a series redraws, so one exposure paints once.
      if (event.xexpose.count == 0) redraw(e);
      break;
    case KeyPress: {
      if (paintsOnly) break;
      KeySym keysym = NoSymbol;
      char ignored[16];
      XLookupString(&event.xkey, ignored, sizeof ignored, &keysym, nullptr);
      const std::int32_t virtualKey = virtualKeyOf(keysym);
      // Only Shift and Control reach LineEdit; other modifiers are dropped.
      const std::int32_t modifiers = ((event.xkey.state & ShiftMask) ? MODIFIER_SHIFT : 0) |
                                     ((event.xkey.state & ControlMask) ? MODIFIER_CONTROL : 0);
      // A key that is an editing key types no character, so Return does not also insert text.
      handleKey(e, virtualKey == 0 ? typedCharacter(keysym) : 0, virtualKey, modifiers);
      break;
    }
    case ButtonPress:
      if (paintsOnly || event.xbutton.button != 1) break;
      takeFocus(e);
      // Shift extends the selection from the caret; a plain click only moves the caret.
      placeCaret(e, event.xbutton.x, (event.xbutton.state & ShiftMask) != 0);
      e->selecting = true;
      redraw(e);
      break;
    case MotionNotify:
      if (paintsOnly || !e->selecting) break;
      placeCaret(e, event.xmotion.x, true);
      redraw(e);
      break;
    case ButtonRelease:
      // Handled even with paintsOnly, so dragging cannot stay on after a release.
      if (event.xbutton.button == 1) e->selecting = false;
      break;
    case FocusOut:
      // Focus moving inside the entry or passing through a grab is no loss.
      if (event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyInferior &&
          event.xfocus.detail != NotifyPointer && !e->destroying)
        reportEnd(e);
      break;
    case SelectionNotify:
      receivePaste(e, event.xselection);
      break;
    default:
      break;
  }
  return true;
}

// Drops every entry of the frame without Xlib calls and without reporting an end.
void forgetTextEntries(Window* window) {
  std::lock_guard<std::mutex> lock(entriesMutex);
  entries.erase(
      std::remove_if(entries.begin(), entries.end(),
                     [window](const auto& e) { return e->frameSerial == window->serial; }),
      entries.end());
}

}  // namespace x11

}  // namespace QGUI::platform
