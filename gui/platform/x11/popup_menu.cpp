// X11 popup menus: override-redirect windows of the back end's own on the frame window's
// connection, drawn with cairo, with the pointer and keyboard grabbed while open. The menu's
// events arrive through the same pump as the editor's (the pump hands them here), so keys work
// in hosts that forward none, and the loop runs the toolkit's idle step between waits. Every way
// out (a choice, Escape, a click outside, the idle step asking, the frame's window going with
// its connection) ungrabs and destroys the menu's windows.
//
// Look without a scheme: the platform's default style (black on white, a navy highlight).
// Layout: entries fontHeight + 8 pixels high, separators 8, a one-pixel border, 20 pixels for
// the check mark column on the left and for the submenu arrow on the right.
// Pointer: moving onto an entry highlights it and opens its submenu; a release over an entry
// chooses it once the pointer has moved since the menu opened (so the release of the click that
// opened the menu does not choose) or after a press inside the menu; a press outside every
// level closes the menu.
#include "gui/platform/popup_menu.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/platform/popup_navigation.h"
#include "gui/platform/popup_placement.h"
#include "gui/platform/x11/x11_backend.h"

namespace QGUI::platform {

namespace {

constexpr std::int32_t kBorder = 1;
constexpr std::int32_t kSideColumn = 20;
constexpr std::int32_t kSeparatorHeight = 8;
constexpr std::int32_t kWaitMs = 20;
constexpr std::int32_t kArmDistance = 4;  // pixels the pointer moves before a release chooses

struct MenuWindow {
  ::Window xid = 0;
  const PopupMenuItems* items = nullptr;
  WindowRect rect;                 // on the screen
  std::vector<std::int32_t> tops;  // each entry's top inside the window, and the bottom last
};

struct OpenMenu {
  std::uint64_t frameSerial = 0;
  Display* display = nullptr;
  PopupNavigation navigation;
  PopupMenuStyle style;
  std::string fontFace;
  std::vector<MenuWindow> windows;  // one per open level
  WindowRect screen;
  WindowPoint openedAt;
  bool pointerGrabbed = false;
  bool keyboardGrabbed = false;
  bool armed = false;          // the pointer moved away from where the menu opened
  bool pressedInside = false;  // a button went down inside the menu
  bool dirty = true;
  bool gone = false;  // the frame's connection is closing or lost: no Xlib call any more

  explicit OpenMenu(const PopupMenuItems* items) : navigation(items) {}
};

thread_local OpenMenu* openMenu = nullptr;

std::int32_t entryHeight(const OpenMenu& m, const PopupMenuEntry& e) {
  if (e.flags & popupEntrySeparator) return kSeparatorHeight;
  return std::max(1, m.style.fontHeight) + 8;
}

void setUpFont(cairo_t* cr, const OpenMenu& m) {
  cairo_select_font_face(cr, m.fontFace.empty() ? "Arial" : m.fontFace.c_str(),
                         CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, std::max(1, m.style.fontHeight));
}

WindowPoint menuSize(const OpenMenu& m, const PopupMenuItems& items,
                     std::vector<std::int32_t>& tops) {
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  setUpFont(cr, m);
  double widest = 0;
  std::int32_t y = kBorder;
  tops.clear();
  for (std::int32_t i = 0; i < items.count; ++i) {
    const PopupMenuEntry& e = items.entries[i];
    tops.push_back(y);
    y += entryHeight(m, e);
    if ((e.flags & popupEntrySeparator) || !e.title) continue;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, e.title, &extents);
    widest = std::max(widest, extents.x_advance);
  }
  tops.push_back(y);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  const auto width = static_cast<std::int32_t>(std::ceil(widest)) + 2 * kSideColumn + 2 * kBorder;
  return {std::max(80, width), y + kBorder};
}

void setSource(cairo_t* cr, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0);
}

void draw(OpenMenu& m, std::size_t level) {
  const MenuWindow& w = m.windows[level];
  const std::int32_t highlight = m.navigation.levels()[level].highlight;
  const std::int32_t width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  if (width <= 0 || height <= 0) return;
  Screen* screen = DefaultScreenOfDisplay(m.display);
  const int depth = DefaultDepthOfScreen(screen);
  if (depth != 24 && depth != 32) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(image);
  const PopupMenuStyle& s = m.style;
  setSource(cr, s.separatorRed, s.separatorGreen, s.separatorBlue);
  cairo_paint(cr);
  setSource(cr, s.backRed, s.backGreen, s.backBlue);
  cairo_rectangle(cr, kBorder, kBorder, width - 2 * kBorder, height - 2 * kBorder);
  cairo_fill(cr);
  setUpFont(cr, m);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  for (std::int32_t i = 0; i < w.items->count; ++i) {
    const PopupMenuEntry& e = w.items->entries[i];
    const double top = w.tops[static_cast<std::size_t>(i)];
    const double h = w.tops[static_cast<std::size_t>(i) + 1] - top;
    if (e.flags & popupEntrySeparator) {
      setSource(cr, s.separatorRed, s.separatorGreen, s.separatorBlue);
      cairo_rectangle(cr, kBorder + 4, top + std::floor(h / 2), width - 2 * kBorder - 8, 1);
      cairo_fill(cr);
      continue;
    }
    const bool selected = i == highlight;
    if (selected) {
      setSource(cr, s.selectedBackRed, s.selectedBackGreen, s.selectedBackBlue);
      cairo_rectangle(cr, kBorder, top, width - 2 * kBorder, h);
      cairo_fill(cr);
    }
    if (e.flags & popupEntryDisabled)
      setSource(cr, s.disabledTextRed, s.disabledTextGreen, s.disabledTextBlue);
    else if (selected)
      setSource(cr, s.selectedTextRed, s.selectedTextGreen, s.selectedTextBlue);
    else
      setSource(cr, s.textRed, s.textGreen, s.textBlue);
    const double baseline = top + (h - (font.ascent + font.descent)) / 2 + font.ascent;
    cairo_move_to(cr, kBorder + kSideColumn, baseline);
    cairo_show_text(cr, e.title ? e.title : "");
    const double middle = top + h / 2;
    if (e.flags & popupEntryChecked) {
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, kBorder + 5, middle);
      cairo_line_to(cr, kBorder + 8, middle + 3);
      cairo_line_to(cr, kBorder + 14, middle - 4);
      cairo_stroke(cr);
    }
    if (e.submenu) {
      const double x = width - kBorder - kSideColumn + 7;
      cairo_move_to(cr, x, middle - 4);
      cairo_line_to(cr, x + 5, middle);
      cairo_line_to(cr, x, middle + 4);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(image);
  XImage* picture = XCreateImage(
      m.display, DefaultVisualOfScreen(screen), static_cast<unsigned>(depth), ZPixmap, 0,
      reinterpret_cast<char*>(cairo_image_surface_get_data(image)), static_cast<unsigned>(width),
      static_cast<unsigned>(height), 32, cairo_image_surface_get_stride(image));
  if (picture) {
    GC gc = XCreateGC(m.display, w.xid, 0, nullptr);
    XPutImage(m.display, w.xid, gc, picture, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(m.display, gc);
    picture->data = nullptr;  // cairo's
    XDestroyImage(picture);
  }
  cairo_surface_destroy(image);
}

void openWindow(OpenMenu& m, const PopupMenuItems* items, const WindowRect* parent,
                const WindowRect* entry) {
  MenuWindow w;
  w.items = items;
  const WindowPoint size = menuSize(m, *items, w.tops);
  w.rect = parent ? placeSubmenu(*parent, *entry, size.x, size.y, m.screen)
                  : placeMenuAtPoint(m.openedAt, size.x, size.y, m.screen);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.save_under = True;
  attributes.background_pixmap = None;
  attributes.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
  w.xid = XCreateWindow(m.display, DefaultRootWindow(m.display), w.rect.left, w.rect.top,
                        static_cast<unsigned>(size.x), static_cast<unsigned>(size.y), 0,
                        CopyFromParent, InputOutput, CopyFromParent,
                        CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask, &attributes);
  XClassHint hint;
  hint.res_name = const_cast<char*>("popup-menu");
  hint.res_class = const_cast<char*>("QGUIPopupMenu");
  XSetClassHint(m.display, w.xid, &hint);
  XMapRaised(m.display, w.xid);
  m.windows.push_back(w);
}

// Makes the windows match the open levels and draws them.
void syncWindows(OpenMenu& m) {
  if (m.gone) return;
  x11::ErrorTrap trap(m.display);
  const auto& levels = m.navigation.levels();
  std::size_t keep = 0;
  while (keep < m.windows.size() && keep < levels.size() &&
         m.windows[keep].items == levels[keep].items)
    ++keep;
  while (m.windows.size() > keep) {
    XDestroyWindow(m.display, m.windows.back().xid);
    m.windows.pop_back();
  }
  for (std::size_t i = m.windows.size(); i < levels.size(); ++i) {
    if (i == 0) {
      openWindow(m, levels[0].items, nullptr, nullptr);
      continue;
    }
    const MenuWindow& parent = m.windows[i - 1];
    const auto from = static_cast<std::size_t>(std::max(0, levels[i - 1].highlight));
    const WindowRect entry{parent.rect.left, parent.rect.top + parent.tops[from], parent.rect.right,
                           parent.rect.top + parent.tops[from + 1]};
    openWindow(m, levels[i].items, &parent.rect, &entry);
  }
  if (m.dirty)
    for (std::size_t i = 0; i < m.windows.size(); ++i) draw(m, i);
  m.dirty = false;
  XFlush(m.display);
}

void grab(OpenMenu& m) {
  if (m.gone || m.windows.empty()) return;
  x11::ErrorTrap trap(m.display);
  const ::Window top = m.windows.front().xid;
  // Not owner events: every press, release and motion comes to the menu, also those over the
  // frame's window on the same connection, which must not start a gesture underneath.
  if (!m.pointerGrabbed)
    m.pointerGrabbed =
        XGrabPointer(m.display, top, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  if (!m.keyboardGrabbed)
    m.keyboardGrabbed = XGrabKeyboard(m.display, top, False, GrabModeAsync, GrabModeAsync,
                                      CurrentTime) == GrabSuccess;
}

void closeWindows(OpenMenu& m) {
  if (m.gone) return;
  x11::ErrorTrap trap(m.display);
  if (m.pointerGrabbed) XUngrabPointer(m.display, CurrentTime);
  if (m.keyboardGrabbed) XUngrabKeyboard(m.display, CurrentTime);
  m.pointerGrabbed = m.keyboardGrabbed = false;
  for (auto it = m.windows.rbegin(); it != m.windows.rend(); ++it)
    XDestroyWindow(m.display, it->xid);
  m.windows.clear();
  XFlush(m.display);
}

// The level and entry at a screen point; false outside every level.
bool entryAt(const OpenMenu& m, std::int32_t x, std::int32_t y, std::int32_t& level,
             std::int32_t& index) {
  for (std::size_t i = m.windows.size(); i-- > 0;) {
    const MenuWindow& w = m.windows[i];
    if (x < w.rect.left || x >= w.rect.right || y < w.rect.top || y >= w.rect.bottom) continue;
    level = static_cast<std::int32_t>(i);
    index = -1;
    const std::int32_t inside = y - w.rect.top;
    for (std::int32_t e = 0; e < w.items->count; ++e)
      if (inside >= w.tops[static_cast<std::size_t>(e)] &&
          inside < w.tops[static_cast<std::size_t>(e) + 1])
        index = e;
    return true;
  }
  return false;
}

bool menuWindow(const OpenMenu& m, ::Window xid) {
  return std::any_of(m.windows.begin(), m.windows.end(),
                     [xid](const MenuWindow& w) { return w.xid == xid; });
}

void handleKey(OpenMenu& m, XKeyEvent& event) {
  KeySym keysym = NoSymbol;
  char ignored[8];
  XLookupString(&event, ignored, sizeof ignored, &keysym, nullptr);
  using Key = PopupNavigation::Key;
  switch (keysym) {
    case XK_Up:
    case XK_KP_Up:
      m.navigation.key(Key::up);
      break;
    case XK_Down:
    case XK_KP_Down:
      m.navigation.key(Key::down);
      break;
    case XK_Left:
    case XK_KP_Left:
      m.navigation.key(Key::left);
      break;
    case XK_Right:
    case XK_KP_Right:
      m.navigation.key(Key::right);
      break;
    case XK_Return:
    case XK_KP_Enter:
    case XK_space:
      m.navigation.key(Key::choose);
      break;
    case XK_Escape:
      m.navigation.key(Key::escape);
      break;
    default:
      return;
  }
  m.dirty = true;
}

void handlePointer(OpenMenu& m, XEvent& event) {
  std::int32_t level = -1, index = -1;
  if (event.type == MotionNotify) {
    const std::int32_t x = event.xmotion.x_root, y = event.xmotion.y_root;
    if (std::abs(x - m.openedAt.x) > kArmDistance || std::abs(y - m.openedAt.y) > kArmDistance)
      m.armed = true;
    if (entryAt(m, x, y, level, index)) {
      m.navigation.hover(level, index);
      m.dirty = true;
    }
    return;
  }
  const unsigned int button = event.xbutton.button;
  if (button < 1 || button > 3) return;  // the wheel scrolls nothing here
  const bool inside = entryAt(m, event.xbutton.x_root, event.xbutton.y_root, level, index);
  if (event.type == ButtonPress) {
    if (!inside) {
      m.navigation.cancel();
      return;
    }
    m.pressedInside = true;
    m.navigation.hover(level, index);
    m.dirty = true;
    return;
  }
  if (inside && (m.armed || m.pressedInside)) {
    m.navigation.activate(level, index);
    m.dirty = true;
  }
  m.pressedInside = false;
}

bool frameUsable(const OpenMenu& m) {
  Window* frame = x11::findWindow(m.frameSerial);
  return !m.gone && frame && !frame->broken && !x11::displayBroken(m.display);
}

}  // namespace

namespace x11 {

bool popupMenuEvent(Window* window, XEvent& event) {
  OpenMenu* m = openMenu;
  if (!m || m->gone || window->display != m->display) return false;
  switch (event.type) {
    case Expose:
      if (!menuWindow(*m, event.xexpose.window)) return false;
      if (event.xexpose.count == 0) m->dirty = true;
      return true;
    case KeyPress:
      handleKey(*m, event.xkey);
      return true;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      // Input that queued for the frame's windows before the grab is the menu's as well.
      handlePointer(*m, event);
      return true;
    default:
      return menuWindow(*m, event.xany.window);
  }
}

void forgetPopupMenu(Window* window) {
  OpenMenu* m = openMenu;
  if (!m || m->frameSerial != window->serial) return;
  closeWindows(*m);
  m->gone = true;
}

}  // namespace x11

std::int32_t runPopupMenu(const PopupMenuParams& params) {
  Window* frame = params.parent;
  if (!frame || !params.items || !params.items->entries || params.items->count <= 0) return -1;
  // One menu at a time on a thread: a menu asked for from inside another's idle step is not
  // shown.
  if (openMenu) return -1;
  if (!x11::findWindow(frame->serial) || !frame->alive || frame->broken ||
      !x11::checkConnection(frame->display))
    return -1;

  OpenMenu m(params.items);
  m.frameSerial = frame->serial;
  m.display = frame->display;
  if (params.style) m.style = *params.style;
  m.fontFace = m.style.fontFace ? m.style.fontFace : "";
  m.style.fontFace = nullptr;
  {
    x11::ErrorTrap trap(m.display);
    Screen* screen = DefaultScreenOfDisplay(m.display);
    m.screen = {0, 0, WidthOfScreen(screen), HeightOfScreen(screen)};
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(m.display, frame->xid, DefaultRootWindow(m.display), params.x,
                               params.y, &x, &y, &child) ||
        trap.syncFailed())
      return -1;
    m.openedAt = {x, y};
  }
  openMenu = &m;
  syncWindows(m);
  grab(m);

  while (m.navigation.state() == PopupNavigation::State::open) {
    if (!frameUsable(m)) break;
    x11::pumpEvents(true);
    if (m.navigation.state() != PopupNavigation::State::open || !frameUsable(m)) break;
    syncWindows(m);
    if (params.idle && !params.idle(params.client)) {
      m.navigation.cancel();
      break;
    }
    if (!frameUsable(m)) break;
    // A host or window manager may hold a grab for a moment (the click that opened the menu).
    if (!m.pointerGrabbed || !m.keyboardGrabbed) grab(m);
    syncWindows(m);
    bool queued = false;
    {
      x11::ErrorTrap trap(m.display);
      queued = XPending(m.display) > 0;
    }
    if (!queued && !x11::displayBroken(m.display)) {
      pollfd fd{ConnectionNumber(m.display), POLLIN, 0};
      poll(&fd, 1, kWaitMs);
    }
  }
  const std::int32_t result = frameUsable(m) ? m.navigation.chosenId() : -1;
  if (frameUsable(m)) closeWindows(m);
  openMenu = nullptr;
  return result;
}

}  // namespace QGUI::platform
