// A test host for the built plug-ins' editors on a real X server: plug-ins loaded through the
// host core, each editor opened in a top-level window of the host's own, idled at a rate the
// test chooses, and real pointer input through XTest on a connection of the test's own. Waits
// are bounded loops on conditions, paced by the host's idle rate.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/host.h"
#include "host/core/plugin.h"
#include "host/editor/editor_window.h"

namespace x11test {

// The test's own connection: XTest input and questions about any window on the server.
class TestDisplay {
 public:
  TestDisplay();
  ~TestDisplay();
  Display* get() const { return display_; }
  // Pointer input at screen coordinates; each call is processed by the server on return.
  void moveTo(int x, int y);
  void button(unsigned int button, bool down);
  // Moves there and clicks (press and release) the button.
  void click(int x, int y, unsigned int button = 1);
  // Types text (plain characters) and named keys ("Return", "BackSpace", ...) through XTest.
  void typeText(const std::string& text);
  void key(const char* keysymName, bool withControl = false);
  // Children of a window (X ids), in stacking order.
  std::vector<::Window> children(::Window window);
  // Moves a top-level window to a screen position.
  void place(::Window window, int x, int y);
  // Screen position of a window's origin.
  void origin(::Window window, int& x, int& y);

 private:
  Display* display_ = nullptr;
};

// X errors of connections other than the test's and the host window's, counted while alive:
// errors of the plug-in's own connection must never get here.
class StrayErrorWatch {
 public:
  StrayErrorWatch(Display* test, Display* host);
  ~StrayErrorWatch();
  int strayErrors() const;
};

// One plug-in instance with its editor open in a window of its own.
class OpenEditor {
 public:
  // Loads the plug-in, sets 44.1 kHz, the parameters given and opens the editor in a window.
  // scale other than 1: asked of the editor as a host that scales its windows does, before the
  // window is sized.
  OpenEditor(plughost::Host& host, const std::string& path, std::vector<float> parameters,
             float scale = 1.0f);
  ~OpenEditor();  // closes the editor if still open, then the window, then the plug-in

  plughost::Plugin& plugin() { return *plugin_; }
  plughost::EditorWindow& window() { return *window_; }
  ::Window hostWindow() const;
  Display* hostDisplay() const;
  void idle();  // effEditIdle and the host window's events
  void close();
  bool isOpen() const { return open_; }
  // Idles (every intervalMs) until the editor's picture is painted and still; false after
  // a generous bound.
  bool waitPainted(int intervalMs = 20);
  // Idles until done() holds; false after the bound.
  bool idleUntil(const std::function<bool()>& done, int intervalMs = 20, int maxIdles = 1500);
  // Forgets the host window (the test destroyed it behind the window object's back).
  void dropWindow();

 private:
  std::unique_ptr<plughost::Plugin> plugin_;
  std::unique_ptr<plughost::EditorWindow> window_;
  bool open_ = false;
};

// Paces a host loop: waits intervalMs for events of the display (pacing, not synchronisation:
// every wait in a test is a bounded loop on a condition).
void pace(Display* display, int intervalMs);

// Open file descriptors of the process.
int openFileDescriptors();

}  // namespace x11test
