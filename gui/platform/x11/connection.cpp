// The X11 back end's connections and error discipline. The error handler is process-wide and
// belongs to the host: a trap installs ours only around the plug-in's own calls and puts the
// previous one back afterwards. Ours swallows errors of the plug-in's displays and hands every
// other display's errors to the previous handler, so a host thread's errors that arrive in
// between still reach the host. A connection that the server drops ends in a per-display exit
// handler that returns instead of exiting the process.
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "gui/platform/x11/x11_backend.h"

namespace QGUI::platform::x11 {

namespace {

struct Trapped {
  Display* display;
  int depth;
};

// The displays trapped on this thread (errors are reported on the thread that reads the reply).
thread_local std::vector<Trapped> trapped;
thread_local std::uint64_t trappedErrors = 0;

std::mutex handlerMutex;
XErrorHandler previousHandler = nullptr;
XIOErrorHandler previousIoHandler = nullptr;
int installedTraps = 0;  // traps open on any thread; ours is installed while above 0

std::mutex brokenMutex;
std::vector<Display*> brokenDisplays;

bool isTrapped(Display* display) {
  return std::any_of(trapped.begin(), trapped.end(),
                     [display](const Trapped& t) { return t.display == display; });
}

int trapHandler(Display* display, XErrorEvent* event) {
  if (isTrapped(display)) {
    ++trappedErrors;
    return 0;
  }
  XErrorHandler chained;
  {
    std::lock_guard<std::mutex> lock(handlerMutex);
    chained = previousHandler;
  }
  return chained ? chained(display, event) : 0;
}

void markBroken(Display* display) {
  std::lock_guard<std::mutex> lock(brokenMutex);
  if (std::find(brokenDisplays.begin(), brokenDisplays.end(), display) == brokenDisplays.end())
    brokenDisplays.push_back(display);
}

int ioHandler(Display* display) {
  if (isTrapped(display)) {
    markBroken(display);
    return 0;
  }
  XIOErrorHandler chained;
  {
    std::lock_guard<std::mutex> lock(handlerMutex);
    chained = previousIoHandler;
  }
  return chained ? chained(display) : 0;
}

// Called by Xlib instead of exit() once our connection is lost: the display is marked and the
// failing call returns.
void ioExit(Display* display, void*) {
  markBroken(display);
}

}  // namespace

ErrorTrap::ErrorTrap(Display* display) : display_(display), errorsAtStart_(trappedErrors) {
  if (!display_) return;
  auto found = std::find_if(trapped.begin(), trapped.end(),
                            [display](const Trapped& t) { return t.display == display; });
  if (found != trapped.end()) {
    ++found->depth;
    return;
  }
  trapped.push_back({display, 1});
  std::lock_guard<std::mutex> lock(handlerMutex);
  if (installedTraps++ == 0) {
    previousHandler = XSetErrorHandler(&trapHandler);
    previousIoHandler = XSetIOErrorHandler(&ioHandler);
  }
}

ErrorTrap::~ErrorTrap() {
  if (!display_) return;
  auto found = std::find_if(trapped.begin(), trapped.end(),
                            [this](const Trapped& t) { return t.display == display_; });
  if (found == trapped.end()) return;
  if (--found->depth > 0) return;
  if (!displayBroken(display_)) XSync(display_, False);
  trapped.erase(std::find_if(trapped.begin(), trapped.end(),
                             [this](const Trapped& t) { return t.display == display_; }));
  std::lock_guard<std::mutex> lock(handlerMutex);
  if (--installedTraps == 0) {
    // Put the previous handlers back only where ours are still installed: a host that set its
    // own meanwhile keeps it.
    XErrorHandler current = XSetErrorHandler(previousHandler);
    if (current != &trapHandler) XSetErrorHandler(current);
    XIOErrorHandler currentIo = XSetIOErrorHandler(previousIoHandler);
    if (currentIo != &ioHandler) XSetIOErrorHandler(currentIo);
  }
}

bool ErrorTrap::failed() const {
  return trappedErrors != errorsAtStart_;
}

bool ErrorTrap::syncFailed() {
  if (display_ && !displayBroken(display_)) XSync(display_, False);
  return failed() || displayBroken(display_);
}

Display* openDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (display) XSetIOErrorExitHandler(display, &ioExit, nullptr);
  return display;
}

void closeDisplay(Display* display) {
  if (!display) return;
  {
    ErrorTrap trap(display);
    XCloseDisplay(display);
    // The trap's sync must not touch the closed display.
    markBroken(display);
  }
  std::lock_guard<std::mutex> lock(brokenMutex);
  brokenDisplays.erase(std::remove(brokenDisplays.begin(), brokenDisplays.end(), display),
                       brokenDisplays.end());
}

bool displayBroken(Display* display) {
  std::lock_guard<std::mutex> lock(brokenMutex);
  return std::find(brokenDisplays.begin(), brokenDisplays.end(), display) != brokenDisplays.end();
}

bool checkConnection(Display* display) {
  if (!display || displayBroken(display)) return false;
  // A server that dropped the connection leaves the socket readable with nothing to read. Seen
  // here, before any Xlib call, Xlib's fatal-error path (which exits without the exit handler
  // in older versions and leaves the display's lock in disorder) is never entered.
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  if (poll(&fd, 1, 0) <= 0) return true;
  char byte = 0;
  const ssize_t peeked = recv(fd.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (peeked == 0 || (fd.revents & (POLLHUP | POLLERR))) {
    markBroken(display);
    // Tell Xlib as its own fatal-error path would, so that no later call (closing included)
    // writes to the dead socket.
    markDeadForXlib(display);
    return false;
  }
  return true;
}

}  // namespace QGUI::platform::x11
