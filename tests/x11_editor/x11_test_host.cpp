// The X11 test host: see x11_test_host.h.
#include "tests/x11_editor/x11_test_host.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>

#include <atomic>
#include <stdexcept>

namespace x11test {

namespace {

// The two connections whose errors watchErrors does not count; each StrayErrorWatch overwrites
// them, and its destructor clears them.
Display* testDisplay = nullptr;
Display* hostDisplay = nullptr;
// The handler that was in place before StrayErrorWatch, put back by its destructor.
XErrorHandler previous = nullptr;
// Errors seen on any other connection; each StrayErrorWatch sets it back to 0.
std::atomic<int> stray{0};

// This is installed as the process-wide Xlib error handler. A handler that returns lets the
// process run on, where Xlib's default handler exits. The value it returns is ignored.
int watchErrors(Display* display, XErrorEvent*) {
  // The host and the test destroy windows that may be gone already: their errors are expected.
  if (display != testDisplay && display != hostDisplay) ++stray;
  return 0;
}

}  // namespace

// A nullptr name opens the display named by DISPLAY. The constructor throws when there is no
// display or no XTest, so every later fake event has the extension behind it.
TestDisplay::TestDisplay() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) throw std::runtime_error("no X display");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
    throw std::runtime_error("no XTest");
}

TestDisplay::~TestDisplay() {
  XCloseDisplay(display_);
}

void TestDisplay::moveTo(int x, int y) {
  // A screen of -1 means the screen the pointer is on. XSync then waits until the server has
  // processed the motion, as the header promises.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

void TestDisplay::button(unsigned int button, bool down) {
  XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void TestDisplay::click(int x, int y, unsigned int which) {
  moveTo(x, y);
  button(which, true);
  button(which, false);
}

// Both keycodes come from this server's keymap. With withControl, Control_L is pressed before the
// key and released after it. A single XSync covers all four events.
void TestDisplay::key(const char* keysymName, bool withControl) {
  const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
  const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
  if (withControl) XTestFakeKeyEvent(display_, control, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (withControl) XTestFakeKeyEvent(display_, control, False, CurrentTime);
  XSync(display_, False);
}

// Each character is sent as a one-letter keysym name, and only '.', ' ' and '-' are turned into
// names. For example, "a-b" sends a, minus and b.
void TestDisplay::typeText(const std::string& text) {
  for (char c : text) {
    const char name[2] = {c, 0};
    std::string keysym = name;
    if (c == '.') keysym = "period";
    if (c == ' ') keysym = "space";
    if (c == '-') keysym = "minus";
    key(keysym.c_str());
  }
}

std::vector<::Window> TestDisplay::children(::Window window) {
  ::Window root = 0, parent = 0;
  ::Window* list = nullptr;
  unsigned int count = 0;
  std::vector<::Window> result;
  // XQueryTree lists children from bottom to top. The list is copied and then freed with XFree. If
  // the query fails, the result is empty.
  if (XQueryTree(display_, window, &root, &parent, &list, &count)) {
    result.assign(list, list + count);
    if (list) XFree(list);
  }
  return result;
}

void TestDisplay::place(::Window window, int x, int y) {
  XMoveWindow(display_, window, x, y);
  XSync(display_, False);
}

void TestDisplay::origin(::Window window, int& x, int& y) {
  ::Window child = 0;
  // Translating the window's (0, 0) into root coordinates gives its screen position. The child it
  // reports is not used.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
}

StrayErrorWatch::StrayErrorWatch(Display* test, Display* host) {
  testDisplay = test;
  hostDisplay = host;
  stray = 0;
  // The previous handler is kept, so the destructor can restore it.
  previous = XSetErrorHandler(&watchErrors);
}

StrayErrorWatch::~StrayErrorWatch() {
  XSetErrorHandler(previous);
  testDisplay = hostDisplay = nullptr;
}

int StrayErrorWatch::strayErrors() const {
  return stray;
}

OpenEditor::OpenEditor(plughost::Host& host, const std::string& path, std::vector<float> parameters,
                       float scale) {
  // The order is open, rate, block size, parameters, mains on, the scale request, and then the
  // editor's size. Parameter i gets parameters[i]. The scale is asked for before editorRect, so
  // the rectangle can reflect it. Without a rectangle the window is 400 x 300.
  plugin_ = std::make_unique<plughost::Plugin>(path, host);
  plugin_->open();
  plugin_->setSampleRate(44100.0f);
  plugin_->setBlockSize(512);
  for (std::size_t i = 0; i < parameters.size(); ++i)
    plugin_->setParameter(static_cast<VstInt32>(i), parameters[i]);
  plugin_->setMainsOn(true);
  if (scale != 1.0f) {
    plugin_->dispatch(effVendorSpecific, qlnFourCC('P', 'r', 'e', 'S'),
                      qlnFourCC('A', 'e', 'C', 's'), nullptr, scale);
  }
  const std::optional<ERect> rect = plugin_->editorRect();
  const int width = rect ? rect->right - rect->left : 400;
  const int height = rect ? rect->bottom - rect->top : 300;
  window_ = plughost::openEditorWindow("x11 editor test", width, height);
  // open_ is true only if effEditOpen returned nonzero. idle and close send editor messages only
  // while it holds.
  open_ = plugin_->dispatch(effEditOpen, 0, window_->openValue(), window_->parentHandle()) != 0;
}

OpenEditor::~OpenEditor() {
  // The editor is closed while its parent window still exists, and the plug-in is destroyed last.
  close();
  window_.reset();
  plugin_.reset();
}

::Window OpenEditor::hostWindow() const {
  // parentHandle carries the X window id in a pointer-sized value, so it goes through uintptr_t.
  return static_cast<::Window>(reinterpret_cast<std::uintptr_t>(window_->parentHandle()));
}

Display* OpenEditor::hostDisplay() const {
  return reinterpret_cast<Display*>(window_->openValue());
}

void OpenEditor::idle() {
  if (open_) plugin_->dispatch(effEditIdle);
  // window_ is null after dropWindow, and this check keeps idle usable then.
  if (window_) window_->pumpEvents();
}

void OpenEditor::close() {
  if (!open_) return;
  // open_ is cleared first, so a second close returns at once.
  open_ = false;
  plugin_->dispatch(effEditClose);
}

bool OpenEditor::waitPainted(int intervalMs) {
  // The loop is bounded at 500 rounds. With the default 20 ms, that is 500 waits of 20 ms.
  for (int i = 0; i < 500; ++i) {
    idle();
    // The check comes before the wait, so an editor that is already painted returns after one
    // idle.
    if (window_->painted()) return true;
    window_->waitForEvents(intervalMs);
  }
  return false;
}

bool OpenEditor::idleUntil(const std::function<bool()>& done, int intervalMs, int maxIdles) {
  for (int i = 0; i < maxIdles; ++i) {
    idle();
    if (done()) return true;
    window_->waitForEvents(intervalMs);
  }
  return false;
}

void OpenEditor::dropWindow() {
  // The server already destroyed it; destroying it again only earns the host an error.
  window_.reset();
}

void pace(Display* display, int intervalMs) {
  pollfd fd{ConnectionNumber(display), POLLIN, 0};
  // poll only waits for the socket to become readable, or for intervalMs to pass. It reads
  // nothing, so the events stay queued for Xlib.
  poll(&fd, 1, intervalMs);
}

// This counts the entries of /proc/self/fd, which include "." and ".." and the directory's own
// descriptor. The total is therefore a constant above the real count, and comparing two counts
// cancels that out. If the directory cannot be opened, it returns 0.
int openFileDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count;
}

}  // namespace x11test
