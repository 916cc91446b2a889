// The X11 back end: the plug-in's editor inside the window of a Linux host.
//
// Native (done by X11 and cairo):
// - windows: the frame window as a child of the host's window id, on a Display connection of
//   the plug-in's own; the parent chain, geometry, class hints and resizing through the server;
// - drawing: cairo image surfaces put on the window with XPutImage; fonts through cairo's
//   toy font interface (Liberation Sans stands in for Arial);
// - input: pointer, buttons, modifiers and button swap read from the server; wheel buttons 4 to
//   7; cursors from the cursor font; a monotonic clock;
// - drops: the X drag-and-drop protocol (XDND 5), text and file lists.
// Emulated (what the toolkit expects of Windows, built here):
// - the blending library and the system version: cairo does the blending, and the version
//   record names a system with keyed copies, so the frame takes its blending paths;
// - OLE: the initialise and release calls do nothing (drops need no OLE here);
// - the window-class registry: class names map to window procedures in a table of the
//   back end's own, as the frame registers and unregisters them;
// - the double-click time: a fixed 400 ms (X has no system setting for it);
// - the text entry: a child window of the back end's own with a caret, selection, clipboard
//   paste, Return and loss of focus to end it, and Escape to leave the field unchanged;
// - the popup menu: override-redirect windows of the back end's own with the pointer and
//   keyboard grabbed while open, arrow keys, Return, Escape, submenus and a scheme's colours,
//   run from the same event pump as the editor's windows;
// - captions and frame thickness: a window the window manager decorates counts as captioned,
//   and borders are the manager's (thickness 0);
// - messages: Expose, button and destroy events read by the editor's idle become the toolkit's
//   paint, press and destroy messages; a drag loop's idle step reads paint events only.
//
// What the X11 back end's files share: the toolkit's windows with their own Display
// connections, the registry that finds them again after a call that may have destroyed them,
// the error trap around every Xlib call, and the event pump. Not for the toolkit's logic.
//
// Each frame window has a Display connection of its own, opened on the thread that creates it
// and used only there, so nothing needs XInitThreads. X errors of the plug-in's own requests
// never reach the host's (or Xlib's default) handler: every call runs inside an ErrorTrap.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "gui/platform/cairo/cairo_backend.h"
#include "gui/platform/window.h"

namespace QGUI::platform {

struct Window {
  std::uint64_t serial = 0;  // never reused; how the registry finds a window again
  std::thread::id thread;    // the thread that made it: the only one that may use it
  Display* display = nullptr;
  ::Window xid = 0;
  ::Window hostParent = 0;
  Visual* visual = nullptr;
  int depth = 24;
  std::int32_t width = 0, height = 0;
  std::string className;
  WindowProc proc = nullptr;
  void* userData = nullptr;
  bool alive = true;    // false once the server destroyed it (with the host's window)
  bool broken = false;  // the connection is lost; no further Xlib call on it
  // The client area as last drawn: window surfaces draw here and are put on the window.
  Image* pixels = nullptr;
  GC gc = nullptr;
  // Expose rectangles not yet painted, united.
  bool exposed = false;
  WindowRect exposeRect;
  ::Cursor cursor = 0;
};

namespace x11 {

// Holds a trap for display: from construction to destruction errors of the display's requests
// are recorded and swallowed; other displays' errors go to the handler that was installed
// before. The destructor syncs the display first, so that every error of the requests made
// inside the trap arrives while it holds. Nests.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Errors recorded so far in this trap (the request's reply may not have synced yet).
  bool failed() const;
  // Syncs and answers whether any error came.
  bool syncFailed();

 private:
  Display* display_;
  std::uint64_t errorsAtStart_;
};

// Opens a connection of the plug-in's own; null when there is no display.
Display* openDisplay();
// Closes it; a connection that the server dropped is closed as well.
void closeDisplay(Display* display);
// True once the server has dropped the connection.
bool displayBroken(Display* display);
// Sets Xlib's own mark of a connection lost (what its fatal-error path sets), so that no later
// call, closing included, writes to the socket.
void markDeadForXlib(Display* display);
// Looks at the connection's socket without Xlib: false (and the display marked broken) when
// the server has dropped it.
bool checkConnection(Display* display);

// The live windows of the calling thread, newest first, as serials.
std::vector<std::uint64_t> threadWindows();
// The window with the serial, if it still exists.
Window* findWindow(std::uint64_t serial);
// A window of the calling thread whose connection still works, for calls that name none
// (pointer and buttons); the newest. Null without one.
Window* anyThreadWindow();

// Reads every pending event of the calling thread's windows. With paintsOnly, only paint and
// destroy messages are delivered and input is dropped (a control's tracking loop reads the
// pointer itself); otherwise everything is delivered. Answers whether a paint was delivered.
bool pumpEvents(bool paintsOnly);

// The input layer's bits (asyncInputState) for an X state mask of buttons and modifiers.
std::uint32_t inputStateOfMask(unsigned int mask);

// Copies the window's pixels within rect to the screen.
void flushPixels(Window* window, const WindowRect& rect);

// The text entries' side of the pump: the event belongs to an entry of window; answers true
// when it did.
bool textEntryEvent(Window* window, XEvent& event, bool paintsOnly);
// Drops every entry of the window (its X windows go with the frame window).
void forgetTextEntries(Window* window);

// The popup menu's side of the pump: while a menu is open on the window's connection, its
// windows' events and all input of the connection are the menu's; answers true when it took
// the event.
bool popupMenuEvent(Window* window, XEvent& event);
// Closes a menu open on the window's connection (ungrabbing), which must not be used after.
void forgetPopupMenu(Window* window);

// The drop target's side of the pump: XDND messages and the drag data's arrival; answers true
// when the event was one of them.
bool dragEvent(Window* window, XEvent& event);
// Forgets the window's drop target and any drag over it.
void forgetDropTarget(Window* window);

}  // namespace x11

}  // namespace QGUI::platform
