// X11 windows: the frame's child window inside the window id a host passes, on a Display
// connection of its own; the parent chain and geometry through the server; drawing into a
// client-side copy of the window (cairo image surfaces) that is put on the screen with XPutImage;
// the event pump that turns Expose, button and destroy events into the toolkit's messages.
#include "gui/platform/window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "gui/platform/draw_surface.h"
#include "gui/platform/image.h"
#include "gui/platform/x11/x11_backend.h"

namespace QGUI::platform {

struct Cursor {
  SystemCursor shape;
};

namespace {

// Events every toolkit window selects at creation. Only Expose, ButtonPress and DestroyNotify have
// a case in handleEvent; the other kinds reach code only through the menu, text entry and drag
// hooks, which see every event first.
constexpr long kEventMask =
    ExposureMask | ButtonPressMask | StructureNotifyMask | KeyPressMask | FocusChangeMask;

// Process-wide state shared by all threads, guarded by the one mutex. findWindow hands out raw
// pointers after unlocking, so such a pointer stays valid only until discard takes that serial out
// of windows.
struct Registry {
  std::mutex mutex;
  std::map<std::string, WindowProc> classes;
  std::vector<std::unique_ptr<Window>> windows;
  // Starts at 1 and only grows, so 0, a Window's default serial, never names a registered window.
  std::uint64_t nextSerial = 1;
};

// A function-local static is built on first use, and its initialisation is thread-safe, so any
// thread may call this first.
Registry& registry() {
  static Registry r;
  return r;
}

// Per thread, like the windows; null means the arrow is shown (see currentCursor).
thread_local Cursor* shownCursor = nullptr;

// Cursor handles are addresses in this fixed table, so a shape always yields the same pointer and
// none needs freeing; a shape not in the table falls back to the arrow entry.
Cursor* cursorFor(SystemCursor shape) {
  static Cursor all[] = {
      {SystemCursor::arrow},    {SystemCursor::wait},    {SystemCursor::sizeWE},
      {SystemCursor::sizeNS},   {SystemCursor::sizeAll}, {SystemCursor::sizeNESW},
      {SystemCursor::sizeNWSE}, {SystemCursor::no},      {SystemCursor::hand}};
  for (Cursor& c : all)
    if (c.shape == shape) return &c;
  return &all[0];
}

// Picks the cursor-font glyph for XCreateFontCursor; arrow, and any value without a case, gets
// XC_left_ptr.
unsigned int fontCursorShape(SystemCursor shape) {
  switch (shape) {
    case SystemCursor::wait:
      return XC_watch;
    case SystemCursor::sizeWE:
      return XC_sb_h_double_arrow;
    case SystemCursor::sizeNS:
      return XC_sb_v_double_arrow;
    case SystemCursor::sizeAll:
      return XC_fleur;
    case SystemCursor::sizeNESW:
      return XC_top_right_corner;
    case SystemCursor::sizeNWSE:
      return XC_top_left_corner;
    case SystemCursor::no:
      return XC_X_cursor;
    case SystemCursor::hand:
      return XC_hand2;
    case SystemCursor::arrow:
      break;
  }
  return XC_left_ptr;
}

::Window toXid(NativeWindow handle) {
  // The X id travels in the opaque handle's bits through uintptr_t; toHandle is the inverse, and
  // id 0 becomes a null handle.
  return static_cast<::Window>(reinterpret_cast<std::uintptr_t>(handle));
}

NativeWindow toHandle(::Window xid) {
  return reinterpret_cast<NativeWindow>(static_cast<std::uintptr_t>(xid));
}

// The display on which the calling thread asks about windows it did not make.
Display* queryDisplay() {
  // Calls that get only a foreign handle borrow the newest working connection of this thread; on a
  // thread without a toolkit window they get null and fail.
  Window* window = x11::anyThreadWindow();
  return window ? window->display : nullptr;
}

// A window may take Xlib calls only while its server window exists and neither it nor its
// connection is marked lost.
bool usable(Window* window) {
  return window && window->alive && !window->broken && !x11::displayBroken(window->display);
}

// The bounding box of both, used to gather Expose areas: {0,0,10,10} and {5,5,20,8} give
// {0,0,20,10}.
WindowRect unite(const WindowRect& a, const WindowRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The new copy has the current width and height and none of the old content, so the next paint
// must draw everything.
void allocatePixels(Window* window) {
  if (window->pixels) deleteImage(window->pixels);
  window->pixels = createCompatibleImage(nullptr, window->width, window->height);
}

// A window without a procedure drops every message.
void deliver(Window* window, const WindowMessage& message) {
  if (window->proc) window->proc(window, message);
}

void releaseGc(Window* window) {
  // Also on a dropped connection: the request goes nowhere, the client's memory is freed.
  if (window->gc) XFreeGC(window->display, window->gc);
  // Null, so that a later flushPixels makes a new GC and no GC is freed twice.
  window->gc = nullptr;
}

// Forgets the window (after its destroy message); its connection closes.
void discard(std::uint64_t serial) {
  // The window leaves the registry under the lock, so findWindow answers null for this serial from
  // here on, while the object itself lives to the end of this function.
  std::unique_ptr<Window> owned;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = std::find_if(r.windows.begin(), r.windows.end(),
                              [serial](const auto& w) { return w->serial == serial; });
    // An unknown serial, such as one already discarded, does nothing.
    if (found == r.windows.end()) return;
    owned = std::move(*found);
    r.windows.erase(found);
  }
  // The menu, text entry and drop hooks let go of the window before its X resources and connection
  // go.
  x11::forgetPopupMenu(owned.get());
  x11::forgetTextEntries(owned.get());
  x11::forgetDropTarget(owned.get());
  {
    x11::ErrorTrap trap(owned->display);
    releaseGc(owned.get());
    // Requests go out only for a server window that still exists on a working connection;
    // otherwise only client memory is released.
    if (owned->alive && !owned->broken && !x11::displayBroken(owned->display)) {
      XDestroyWindow(owned->display, owned->xid);
      if (owned->cursor) XFreeCursor(owned->display, owned->cursor);
    }
  }
  // Closed after the trap's scope ends, because the trap's destructor still syncs this display.
  x11::closeDisplay(owned->display);
  deleteImage(owned->pixels);
}

// The procedure may destroy the window, so the serial is kept and the window looked up again
// before alive is cleared; if it was discarded meanwhile, nothing is touched.
void sendDestroy(Window* window) {
  const std::uint64_t serial = window->serial;
  WindowMessage message;
  message.kind = WindowMessageKind::destroy;
  deliver(window, message);
  if (Window* still = x11::findWindow(serial)) still->alive = false;
}

void deliverPaint(Window* window) {
  // The flag is cleared before the procedure runs, so an Expose read during the paint starts a new
  // area instead of being lost.
  if (!window->exposed) return;
  window->exposed = false;
  const WindowRect update = window->exposeRect;
  // The memory surface borrows the window's pixels, clipped to the update area, and is detached
  // before deletion so the pixels outlive it.
  Surface* surface = createMemorySurface(nullptr);
  if (!surface) return;
  surface->image = window->pixels;
  setClip(surface, CRectangle(update.left, update.top, update.right, update.bottom));
  WindowMessage message;
  message.kind = WindowMessageKind::paint;
  message.surface = surface;
  message.updateRect = update;
  const std::uint64_t serial = window->serial;
  deliver(window, message);
  surface->image = nullptr;
  deleteMemorySurface(surface);
  // The painted pixels go on screen only if the window survived its paint message.
  if (Window* still = x11::findWindow(serial)) x11::flushPixels(still, update);
}

// One event of a window's connection. The window may be gone when this returns.
void handleEvent(Window* window, XEvent& event, bool paintsOnly) {
  // The menu goes first (it owns all input while open), then text entries; only events of the
  // frame window itself go further.
  if (x11::popupMenuEvent(window, event)) return;
  if (x11::textEntryEvent(window, event, paintsOnly)) return;
  if (event.xany.window != window->xid) return;
  // Inside a control's tracking loop the pointer is the control's: no drag can be over the window.
  if (!paintsOnly && x11::dragEvent(window, event)) return;
  switch (event.type) {
    case Expose: {
      const WindowRect r{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                         event.xexpose.y + event.xexpose.height};
      // Count is how many Expose events of the series follow, so areas are united until it reaches
      // 0 and then painted once. Counts 1 then 0 with {0,0,10,10} and {20,0,30,5} give one paint
      // of {0,0,30,10}.
      window->exposeRect = window->exposed ? unite(window->exposeRect, r) : r;
      window->exposed = true;
      if (event.xexpose.count == 0) deliverPaint(window);
      break;
    }
    case ButtonPress: {
      // Inside a tracking loop presses are dropped, not queued.
      if (paintsOnly) break;
      const unsigned int button = event.xbutton.button;
      if (button >= 1 && button <= 3) {
        WindowMessage message;
        message.kind = WindowMessageKind::buttonDown;
        message.where = {event.xbutton.x, event.xbutton.y};
        // The event's state is from just before the press: add the button pressed.
        static const unsigned int kButtonMasks[] = {Button1Mask, Button2Mask, Button3Mask};
        // A press of button 1 with Shift held has ShiftMask in state; adding Button1Mask yields
        // both bits.
        message.inputState = x11::inputStateOfMask(event.xbutton.state | kButtonMasks[button - 1]);
        deliver(window, message);
      } else if (button >= 4 && button <= 7) {
        // 4 and 5: away from and towards the user; 6 and 7: left and right.
        WindowMessage message;
        message.kind = WindowMessageKind::wheel;
        // Wheel positions are in root (screen) coordinates, unlike button presses, which are
        // window-relative.
        message.where = {event.xbutton.x_root, event.xbutton.y_root};
        // 4 and 7 give +120, 5 and 6 give -120.
        message.wheelDelta = button == 4 || button == 7 ? 120 : -120;
        message.sideways = button >= 6;
        deliver(window, message);
      }
      break;
    }
    case DestroyNotify:
      // The alive check keeps this to one destroy message, even when the pump or destroyWindow
      // sent one already.
      if (event.xdestroywindow.window == window->xid && window->alive) sendDestroy(window);
      break;
    default:
      break;
  }
}

}  // namespace

// ---- shared with the other files of the back end --------------------------------------------

namespace x11 {

// Windows are appended at creation and walked backwards here, so the newest comes first. Serials,
// not pointers, let callers find each window again after any call that may have destroyed one.
std::vector<std::uint64_t> threadWindows() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<std::uint64_t> result;
  const auto self = std::this_thread::get_id();
  for (auto it = r.windows.rbegin(); it != r.windows.rend(); ++it)
    if ((*it)->thread == self) result.push_back((*it)->serial);
  return result;
}

Window* findWindow(std::uint64_t serial) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // The pointer is valid only until discard removes this serial.
  for (auto& w : r.windows)
    if (w->serial == serial) return w.get();
  return nullptr;
}

Window* anyThreadWindow() {
  for (std::uint64_t serial : threadWindows()) {
    Window* window = findWindow(serial);
    // Windows on a lost connection are skipped; the first match is the newest.
    if (window && !window->broken && !displayBroken(window->display)) return window;
  }
  return nullptr;
}

// Each window's queue is read until empty, and the window is looked up again before every event
// because handleEvent may destroy it.
bool pumpEvents(bool paintsOnly) {
  bool painted = false;
  for (std::uint64_t serial : threadWindows()) {
    for (;;) {
      Window* window = findWindow(serial);
      if (!window || window->broken) break;
      // The socket is checked before any Xlib read, so a dropped server is noticed without Xlib's
      // fatal-error path.
      if (!checkConnection(window->display)) {
        window->broken = true;
        break;
      }
      XEvent event;
      {
        ErrorTrap trap(window->display);
        // XPending may itself find the connection dropped; then the window is marked broken
        // instead of read.
        if (displayBroken(window->display) || XPending(window->display) == 0) {
          if (displayBroken(window->display)) window->broken = true;
          break;
        }
        XNextEvent(window->display, &event);
      }
      // Counted from the event itself, whichever hook takes it; only the last event of an Expose
      // series counts.
      painted = painted || (event.type == Expose && event.xexpose.count == 0);
      handleEvent(window, event, paintsOnly);
    }
    if (Window* window = findWindow(serial)) {
      // A lost connection gives one destroy message after its loop ends; the window stays
      // registered until destroyWindow.
      if (window->broken && window->alive) sendDestroy(window);
    }
  }
  return painted;
}

void flushPixels(Window* window, const WindowRect& rect) {
  if (!usable(window) || !window->pixels || !window->pixels->surface) return;
  cairo_surface_t* pixels = window->pixels->surface;
  // Pending cairo drawing must land in memory before Xlib reads it.
  cairo_surface_flush(pixels);
  // Clipped to the window: {-5,10,900,50} on an 800 by 600 window becomes {0,10,800,50}; an empty
  // result sends nothing.
  const int left = std::max(0, rect.left), top = std::max(0, rect.top);
  const int right = std::min(window->width, rect.right);
  const int bottom = std::min(window->height, rect.bottom);
  if (right <= left || bottom <= top) return;
  ErrorTrap trap(window->display);
  // The pixels are 32-bit TrueColor pixels as the server keeps them for depth 24 and 32: they
  // go to the window as they are, with no copy of the whole window kept by the connection.
  XImage* image =
      XCreateImage(window->display, window->visual, static_cast<unsigned>(window->depth), ZPixmap,
                   0, reinterpret_cast<char*>(cairo_image_surface_get_data(pixels)),
                   static_cast<unsigned>(window->width), static_cast<unsigned>(window->height), 32,
                   cairo_image_surface_get_stride(pixels));
  if (!image) return;
  // Made on the first flush and freed by releaseGc.
  if (!window->gc) window->gc = XCreateGC(window->display, window->xid, 0, nullptr);
  XPutImage(window->display, window->xid, window->gc, image, left, top, left, top,
            static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
  // Detached before XDestroyImage, so that Xlib does not free cairo's buffer.
  image->data = nullptr;  // cairo's
  XDestroyImage(image);
  // XFlush sends without waiting; errors arrive at the trap's sync when it is destroyed.
  XFlush(window->display);
}

}  // namespace x11

// ---- window.h ---------------------------------------------------------------------------------

bool registerWindowClass(const char* className, WindowProc proc, ModuleHandle) {
  // Null arguments fail, and so does a name already registered, which keeps its first procedure.
  if (!className || !proc) return false;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.classes.emplace(className, proc).second;
}

void unregisterWindowClass(const char* className, ModuleHandle) {
  if (!className) return;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Windows already made keep the procedure they copied at creation.
  r.classes.erase(className);
}

Window* createChildWindow(const char* className, const char* title, NativeWindow parent,
                          std::int32_t width, std::int32_t height, ModuleHandle) {
  if (!parent || !className || width <= 0 || height <= 0) return nullptr;
  WindowProc proc = nullptr;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = r.classes.find(className);
    // An unknown class fails before any connection is opened.
    if (found == r.classes.end()) return nullptr;
    proc = found->second;
  }
  Display* display = x11::openDisplay();
  if (!display) return nullptr;
  auto window = std::make_unique<Window>();
  window->thread = std::this_thread::get_id();
  window->display = display;
  window->hostParent = toXid(parent);
  window->className = className;
  window->proc = proc;
  window->width = width;
  window->height = height;
  bool failed = false;
  {
    x11::ErrorTrap trap(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // no flash of a background before the first paint
    attributes.event_mask = kEventMask;
    // Errors of XCreateWindow come back asynchronously; the sync and XGetWindowAttributes confirm
    // the window exists before its visual and depth are used.
    window->xid = XCreateWindow(display, window->hostParent, 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    XWindowAttributes created{};
    failed = trap.syncFailed() || !XGetWindowAttributes(display, window->xid, &created);
    if (!failed) {
      // Kept for XCreateImage in flushPixels.
      window->visual = created.visual;
      window->depth = created.depth;
      XClassHint hint;
      // The class name serves as both res_name and res_class; windowClassName reads back
      // res_class.
      hint.res_name = const_cast<char*>(className);
      hint.res_class = const_cast<char*>(className);
      XSetClassHint(display, window->xid, &hint);
      if (title) XStoreName(display, window->xid, title);
      XMapWindow(display, window->xid);
      // A second sync catches errors of the hints, name and mapping.
      failed = trap.syncFailed();
    }
  }
  if (failed) {
    // On failure the connection closes; an X window it made goes with it.
    x11::closeDisplay(display);
    return nullptr;
  }
  allocatePixels(window.get());
  Window* raw = window.get();
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // The serial is given under the same lock as the insertion, so no lookup sees the window without
  // it.
  window->serial = r.nextSerial++;
  r.windows.push_back(std::move(window));
  return raw;
}

void destroyWindow(Window* window) {
  if (!window) return;
  const std::uint64_t serial = window->serial;
  // A pointer no longer in the registry is ignored.
  if (!x11::findWindow(serial)) return;
  if (window->alive) sendDestroy(window);
  // Works even when the destroy message's procedure already destroyed the window, since discard
  // then finds the serial no more.
  discard(serial);
}

void setWindowUserData(Window* window, void* data) {
  if (window) window->userData = data;
}

void* windowUserData(Window* window) {
  return window ? window->userData : nullptr;
}

NativeWindow nativeWindow(Window* window) {
  return window ? toHandle(window->xid) : nullptr;
}

NativeWindow parentWindowOf(NativeWindow handle) {
  Display* display = queryDisplay();
  if (!display || !handle) return nullptr;
  x11::ErrorTrap trap(display);
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  // A failed query, such as for an id that does not exist, answers null.
  if (!XQueryTree(display, toXid(handle), &root, &parent, &children, &count)) return nullptr;
  if (children) XFree(children);
  // The root window stands for the desktop, which a host's window has no parent beyond.
  return parent && parent != root ? toHandle(parent) : nullptr;
}

// The copy is cut to capacity minus one plus the terminator: capacity 4 and class "Frame" give
// "Fra". A window without res_class gives an empty string and true.
bool windowClassName(NativeWindow handle, char* buffer, std::int32_t capacity) {
  Display* display = queryDisplay();
  if (!display || !handle || !buffer || capacity < 1) return false;
  x11::ErrorTrap trap(display);
  XClassHint hint{};
  if (!XGetClassHint(display, toXid(handle), &hint)) return false;
  const char* name = hint.res_class ? hint.res_class : "";
  const std::size_t length = std::min(std::strlen(name), static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, name, length);
  buffer[length] = '\0';
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return true;
}

bool windowHasCaption(NativeWindow handle) {
  // A window that the window manager decorates is a top-level one: a child of the root or of
  // the manager's frame, with the manager's state property.
  Display* display = queryDisplay();
  if (!display || !handle) return false;
  x11::ErrorTrap trap(display);
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, toXid(handle), &root, &parent, &children, &count)) return false;
  if (children) XFree(children);
  // A direct child of the root counts as captioned; otherwise the window manager's state property
  // decides.
  if (parent == root) return true;
  // Only if it exists: an atom never interned is on no window, and asking does not create it.
  const Atom wmState = XInternAtom(display, "WM_STATE", True);
  if (wmState == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Only whether the property exists matters, so at most one item is read.
  const bool has = XGetWindowProperty(display, toXid(handle), wmState, 0, 1, False, AnyPropertyType,
                                      &type, &format, &items, &after, &data) == Success &&
                   type != None;
  if (data) XFree(data);
  return has;
}

bool windowScreenRect(NativeWindow handle, WindowRect& rect) {
  Display* display = queryDisplay();
  if (!display || !handle) return false;
  x11::ErrorTrap trap(display);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, toXid(handle), &attributes)) return false;
  int x = 0, y = 0;
  ::Window child = 0;
  // The origin is translated to the root, so the position is on screen even when the window
  // manager has reparented the window.
  if (!XTranslateCoordinates(display, toXid(handle), attributes.root, 0, 0, &x, &y, &child))
    return false;
  // The sync lets asynchronous errors make the call fail.
  if (trap.syncFailed()) return false;
  rect = {x, y, x + attributes.width, y + attributes.height};
  return true;
}

WindowPoint screenToClient(NativeWindow handle, WindowPoint point) {
  Display* display = queryDisplay();
  // On any failure the point comes back unchanged.
  if (!display || !handle) return point;
  x11::ErrorTrap trap(display);
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display, DefaultRootWindow(display), toXid(handle), point.x, point.y,
                             &x, &y, &child))
    return point;
  if (trap.syncFailed()) return point;
  return {x, y};
}

bool resizeWindow(NativeWindow handle, std::int32_t width, std::int32_t height) {
  Display* display = queryDisplay();
  if (!display || !handle || width <= 0 || height <= 0) return false;
  bool ok = false;
  {
    x11::ErrorTrap trap(display);
    // Any window id may be resized, the host's included; only toolkit windows of this thread get
    // new pixels.
    XResizeWindow(display, toXid(handle), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    ok = !trap.syncFailed();
  }
  // A toolkit window keeps its pixels the size of its client area.
  for (std::uint64_t serial : x11::threadWindows()) {
    Window* window = x11::findWindow(serial);
    // After a failed resize no pixel buffer changes.
    if (!ok || !window || window->xid != toXid(handle)) continue;
    // The same size keeps the pixels and their content.
    if (window->width == width && window->height == height) continue;
    window->width = width;
    window->height = height;
    allocatePixels(window);
  }
  return ok;
}

std::int32_t fixedFrameThickness() {
  // Window borders belong to the window manager and are not part of any client window.
  return 0;
}

// The surface borrows the window's pixels; releaseWindowSurface detaches it and puts the drawn
// area on screen.
Surface* acquireWindowSurface(Window* window) {
  if (!window || !window->pixels) return nullptr;
  Surface* surface = createMemorySurface(nullptr);
  if (surface) surface->image = window->pixels;
  return surface;
}

void releaseWindowSurface(Window* window, Surface* surface) {
  if (!surface) return;
  // The drawable area is read before the image is detached.
  CRectangle area = cairo_backend::drawableArea(surface);
  surface->image = nullptr;
  deleteMemorySurface(surface);
  // The window's pixels may have been replaced by a resize meanwhile; then all of them go.
  if (window && x11::findWindow(window->serial)) {
    // An empty area sends nothing.
    if (area.width() <= 0 || area.height() <= 0) return;
    x11::flushPixels(window, {area.left, area.top, area.right, area.bottom});
  }
}

WindowPoint windowScreenOrigin(Window* window) {
  WindowRect rect;
  // (0,0) when the position cannot be found.
  if (!window || !windowScreenRect(nativeWindow(window), rect)) return {};
  return {rect.left, rect.top};
}

Cursor* loadSystemCursor(SystemCursor shape) {
  return cursorFor(shape);
}

Cursor* currentCursor() {
  // Before any setCursor on this thread, the arrow.
  return shownCursor ? shownCursor : cursorFor(SystemCursor::arrow);
}

void setCursor(Cursor* cursor) {
  // A null cursor is ignored; the shape is remembered per thread.
  if (!cursor) return;
  shownCursor = cursor;
  // The shape shows over the windows of this thread's frames.
  for (std::uint64_t serial : x11::threadWindows()) {
    Window* window = x11::findWindow(serial);
    if (!usable(window)) continue;
    x11::ErrorTrap trap(window->display);
    // Each window's old X cursor is freed before the new one is made; windows that are not usable
    // keep theirs.
    if (window->cursor) XFreeCursor(window->display, window->cursor);
    window->cursor = XCreateFontCursor(window->display, fontCursorShape(cursor->shape));
    XDefineCursor(window->display, window->xid, window->cursor);
  }
}

}  // namespace QGUI::platform
