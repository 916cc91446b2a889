// X11 text entries: a child window of the frame window, drawn by the back end with cairo, that
// takes the keyboard focus itself (hosts do not forward keys to plug-in windows reliably). It
// keeps UTF-8 text within the field's limit, a caret and a selection moved by mouse and keys,
// pastes the clipboard, and ends on Return, on Escape (with the text it started with) and when
// the keyboard focus leaves it.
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
#include <vector>

#include "gui/platform/text_entry_keys.h"
#include "gui/platform/x11/x11_backend.h"
#include "shell/aeffect.h"

namespace QGUI::platform {

struct TextEntryFont {
  std::string face;
  std::int32_t height = 12;
  std::int32_t weight = 400;
};

struct TextEntryBrush {
  std::uint8_t red = 0, green = 0, blue = 0;
};

struct TextEntry {
  std::uint64_t serial = 0;
  std::uint64_t frameSerial = 0;
  Display* display = nullptr;
  ::Window xid = 0;
  TextEntryParams params;
  std::string original;  // what Escape goes back to
  std::string text;
  std::size_t caret = 0;   // byte offsets, always on character boundaries
  std::size_t anchor = 0;  // the other end of the selection
  std::size_t limit = 255;
  TextEntryFont font;
  double scroll = 0;  // pixels the text is moved left to keep the caret visible
  bool destroying = false;
  bool selecting = false;  // the left button is held over the entry
};

namespace {

constexpr std::size_t kMaxBytes = 255;
constexpr double kPadding = 2.0;

std::mutex entriesMutex;
std::vector<std::unique_ptr<TextEntry>> entries;
std::uint64_t nextSerial = 1;

TextEntry* findEntry(std::uint64_t serial) {
  std::lock_guard<std::mutex> lock(entriesMutex);
  for (auto& e : entries)
    if (e->serial == serial) return e.get();
  return nullptr;
}

bool knownEntry(const TextEntry* entry) {
  std::lock_guard<std::mutex> lock(entriesMutex);
  return std::any_of(entries.begin(), entries.end(),
                     [entry](const auto& e) { return e.get() == entry; });
}

TextEntry* entryForXid(Display* display, ::Window xid) {
  std::lock_guard<std::mutex> lock(entriesMutex);
  for (auto& e : entries)
    if (e->display == display && e->xid == xid) return e.get();
  return nullptr;
}

bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t previousBoundary(const std::string& s, std::size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && isContinuation(s[at])) --at;
  return at;
}

std::size_t nextBoundary(const std::string& s, std::size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && isContinuation(s[at])) ++at;
  return at;
}

void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x110000) {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Keeps the printable characters of UTF-8 text: control characters, line breaks and broken
// sequences cannot show in a single-line field.
std::string printable(const char* data, std::size_t size) {
  std::string out;
  std::size_t i = 0;
  while (i < size) {
    const auto c = static_cast<unsigned char>(data[i]);
    std::size_t length = c < 0x80           ? 1
                         : (c >> 5) == 0x6  ? 2
                         : (c >> 4) == 0xE  ? 3
                         : (c >> 3) == 0x1E ? 4
                                            : 0;
    if (length == 0 || i + length > size) {
      ++i;
      continue;
    }
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) valid = valid && isContinuation(data[i + k]);
    if (valid && !(length == 1 && (c < 0x20 || c == 0x7F))) out.append(data + i, length);
    i += valid ? length : 1;
  }
  return out;
}

// The text cut to limit bytes at a character boundary.
std::string cut(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && isContinuation(text[end])) --end;
  text.resize(end);
  return text;
}

std::size_t selectionStart(const TextEntry* e) {
  return std::min(e->caret, e->anchor);
}
std::size_t selectionEnd(const TextEntry* e) {
  return std::max(e->caret, e->anchor);
}

void replaceSelection(TextEntry* e, const std::string& typed) {
  const std::size_t start = selectionStart(e);
  const std::size_t end = selectionEnd(e);
  const std::size_t room = e->limit - (e->text.size() - (end - start));
  const std::string taken = cut(printable(typed.data(), typed.size()), room);
  e->text.replace(start, end - start, taken);
  e->caret = e->anchor = start + taken.size();
}

void setUpFont(cairo_t* cr, const TextEntry* e) {
  cairo_select_font_face(cr, e->font.face.empty() ? "Arial" : e->font.face.c_str(),
                         CAIRO_FONT_SLANT_NORMAL,
                         e->font.weight >= 700 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, e->font.height > 0 ? e->font.height : 12);
}

double advance(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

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
  const double textWidth = advance(cr, e->text);
  const double caretX = advance(cr, e->text.substr(0, e->caret));
  // Keep the caret inside the window.
  const double origin = textOrigin(e, textWidth);
  if (origin + caretX - e->scroll > width - kPadding)
    e->scroll = origin + caretX - (width - kPadding);
  if (origin + caretX - e->scroll < kPadding) e->scroll = std::max(0.0, origin + caretX - kPadding);
  const double x = origin - e->scroll;
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double baseline = (height - (font.ascent + font.descent)) / 2 + font.ascent;

  const double selLeft = x + advance(cr, e->text.substr(0, selectionStart(e)));
  const double selRight = x + advance(cr, e->text.substr(0, selectionEnd(e)));
  cairo_set_source_rgb(cr, p.textRed / 255.0, p.textGreen / 255.0, p.textBlue / 255.0);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, e->text.c_str());
  if (selRight > selLeft) {
    // The selection in reversed colours.
    cairo_rectangle(cr, selLeft, 1, selRight - selLeft, height - 2);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, selLeft, 0, selRight - selLeft, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, p.backRed / 255.0, p.backGreen / 255.0, p.backBlue / 255.0);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, e->text.c_str());
    cairo_restore(cr);
  } else {
    cairo_rectangle(cr, std::floor(x + caretX), baseline - font.ascent, 1,
                    font.ascent + font.descent);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(image);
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

// The character boundary nearest to a pixel column of the entry.
std::size_t indexAt(TextEntry* e, int column) {
  x11::ErrorTrap trap(e->display);
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  setUpFont(cr, e);
  const double x = textOrigin(e, advance(cr, e->text)) - e->scroll;
  std::size_t best = 0;
  double bestDistance = 1e9;
  for (std::size_t at = 0;; at = nextBoundary(e->text, at)) {
    const double distance = std::abs(x + advance(cr, e->text.substr(0, at)) - column);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = at;
    }
    if (at >= e->text.size()) break;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return best;
}

// The entry reports its end; it may be destroyed when this returns.
void reportEnd(TextEntry* e) {
  if (e->params.ended) e->params.ended(e->params.client);
}

void takeFocus(TextEntry* e) {
  x11::ErrorTrap trap(e->display);
  XSetInputFocus(e->display, e->xid, RevertToParent, CurrentTime);
}

void requestPaste(TextEntry* e) {
  x11::ErrorTrap trap(e->display);
  const Atom clipboard = XInternAtom(e->display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(e->display, "UTF8_STRING", False);
  const Atom property = XInternAtom(e->display, "QLN_PASTE", False);
  XConvertSelection(e->display, clipboard, utf8, property, e->xid, CurrentTime);
}

void receivePaste(TextEntry* e, const XSelectionEvent& event) {
  if (event.property == None) return;
  std::string pasted;
  {
    x11::ErrorTrap trap(e->display);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(e->display, e->xid, event.property, 0, 1024, True, AnyPropertyType,
                           &type, &format, &items, &after, &data) == Success &&
        data && format == 8)
      pasted.assign(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
  }
  // Only the first line: the field holds one.
  pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
  replaceSelection(e, pasted);
  redraw(e);
}

// The Unicode character a key types, 0 for none.
std::uint32_t typedCharacter(KeySym keysym) {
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

// Handles one key; answers whether the entry used it. The entry may be gone afterwards when
// the key ended it (Return, Escape).
bool handleKey(TextEntry* e, KeySym keysym, bool shift, bool control) {
  const auto move = [e, shift](std::size_t to) {
    e->caret = to;
    if (!shift) e->anchor = to;
  };
  switch (keysym) {
    case XK_Return:
    case XK_KP_Enter:
      reportEnd(e);
      return true;
    case XK_Escape:
      e->text = e->original;
      e->caret = e->anchor = e->text.size();
      reportEnd(e);
      return true;
    case XK_BackSpace:
    case XK_Delete:
    case XK_KP_Delete:
      if (selectionStart(e) == selectionEnd(e)) {
        if (keysym == XK_BackSpace)
          e->anchor = previousBoundary(e->text, e->caret);
        else
          e->anchor = nextBoundary(e->text, e->caret);
      }
      replaceSelection(e, "");
      break;
    case XK_Left:
    case XK_KP_Left:
      if (!shift && selectionStart(e) != selectionEnd(e))
        move(selectionStart(e));
      else
        move(previousBoundary(e->text, e->caret));
      break;
    case XK_Right:
    case XK_KP_Right:
      if (!shift && selectionStart(e) != selectionEnd(e))
        move(selectionEnd(e));
      else
        move(nextBoundary(e->text, e->caret));
      break;
    case XK_Home:
    case XK_KP_Home:
      move(0);
      break;
    case XK_End:
    case XK_KP_End:
      move(e->text.size());
      break;
    default:
      if (control && (keysym == XK_a || keysym == XK_A)) {
        e->anchor = 0;
        e->caret = e->text.size();
        break;
      }
      if (control && (keysym == XK_v || keysym == XK_V)) {
        requestPaste(e);
        return true;
      }
      if (control) return false;
      if (const std::uint32_t code = typedCharacter(keysym)) {
        std::string typed;
        appendUtf8(typed, code);
        replaceSelection(e, typed);
        break;
      }
      return false;
  }
  redraw(e);
  return true;
}

}  // namespace

// ---- text_entry.h -------------------------------------------------------------------------------

TextEntry* createTextEntry(const TextEntryParams& params) {
  Window* frame = params.parent;
  if (!frame || !x11::findWindow(frame->serial) || !frame->alive || frame->broken) return nullptr;
  auto entry = std::make_unique<TextEntry>();
  entry->frameSerial = frame->serial;
  entry->display = frame->display;
  entry->params = params;
  entry->params.text = nullptr;  // the caller's buffer may change
  entry->limit =
      std::min<std::size_t>(kMaxBytes, static_cast<std::size_t>(std::max(0, params.maxLength)));
  const char* initial = params.text ? params.text : "";
  entry->text = cut(printable(initial, std::strlen(initial)), entry->limit);
  entry->original = entry->text;
  entry->anchor = 0;
  entry->caret = entry->text.size();  // all of it selected
  {
    x11::ErrorTrap trap(entry->display);
    XSetWindowAttributes attributes{};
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
    XFreeCursor(entry->display, attributes.cursor);
    XMapRaised(entry->display, entry->xid);
    if (trap.syncFailed()) return nullptr;
  }
  TextEntry* raw = entry.get();
  {
    std::lock_guard<std::mutex> lock(entriesMutex);
    raw->serial = nextSerial++;
    entries.push_back(std::move(entry));
  }
  takeFocus(raw);
  redraw(raw);
  return raw;
}

void destroyTextEntry(TextEntry* entry) {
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
  TextEntry* still = findEntry(serial);
  if (!still) return;
  Window* frame = x11::findWindow(still->frameSerial);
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
  if (!buffer || capacity < 1) return 0;
  buffer[0] = '\0';
  if (!entry || !knownEntry(entry)) return 0;
  const std::string text = cut(entry->text, static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<std::int32_t>(text.size());
}

TextEntryFont* createTextEntryFont(const char* faceName, std::int32_t height, std::int32_t weight) {
  auto* font = new TextEntryFont;
  font->face = faceName ? faceName : "";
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
  KeySym keysym = NoSymbol;
  switch (virtualKey) {
    case VKEY_BACK:
      keysym = XK_BackSpace;
      break;
    case VKEY_RETURN:
    case VKEY_ENTER:
      keysym = XK_Return;
      break;
    case VKEY_ESCAPE:
      keysym = XK_Escape;
      break;
    case VKEY_END:
      keysym = XK_End;
      break;
    case VKEY_HOME:
      keysym = XK_Home;
      break;
    case VKEY_LEFT:
      keysym = XK_Left;
      break;
    case VKEY_RIGHT:
      keysym = XK_Right;
      break;
    case VKEY_DELETE:
      keysym = XK_Delete;
      break;
    case 0:
      // A character: printable ASCII as its own key symbol.
      if (character >= 0x20 && character <= 0x7E) keysym = static_cast<KeySym>(character);
      break;
    default:
      break;
  }
  if (keysym == NoSymbol) return false;
  return handleKey(entry, keysym, (modifiers & MODIFIER_SHIFT) != 0,
                   (modifiers & MODIFIER_CONTROL) != 0);
}

// ---- the pump's side
// ------------------------------------------------------------------------------

namespace x11 {

bool textEntryEvent(Window* window, XEvent& event, bool paintsOnly) {
  TextEntry* e = entryForXid(window->display, event.xany.window);
  if (!e) return false;
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) redraw(e);
      break;
    case KeyPress: {
      if (paintsOnly) break;
      KeySym keysym = NoSymbol;
      char ignored[16];
      XLookupString(&event.xkey, ignored, sizeof ignored, &keysym, nullptr);
      handleKey(e, keysym, (event.xkey.state & ShiftMask) != 0,
                (event.xkey.state & ControlMask) != 0);
      break;
    }
    case ButtonPress:
      if (paintsOnly || event.xbutton.button != 1) break;
      takeFocus(e);
      e->caret = indexAt(e, event.xbutton.x);
      if (!(event.xbutton.state & ShiftMask)) e->anchor = e->caret;
      e->selecting = true;
      redraw(e);
      break;
    case MotionNotify:
      if (paintsOnly || !e->selecting) break;
      e->caret = indexAt(e, event.xmotion.x);
      redraw(e);
      break;
    case ButtonRelease:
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

void forgetTextEntries(Window* window) {
  std::lock_guard<std::mutex> lock(entriesMutex);
  entries.erase(
      std::remove_if(entries.begin(), entries.end(),
                     [window](const auto& e) { return e->frameSerial == window->serial; }),
      entries.end());
}

}  // namespace x11

}  // namespace QGUI::platform
