// A small test host for editors in real Windows windows: a plug-in loaded through the host core,
// its editor opened in the host's own top-level window, idled the way hosts do, and real input
// (the system's pointer, buttons and keys) sent through SendInput. Time is driven by the test:
// every wait is a bounded loop on a condition, never a sleep.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/core/host.h"
#include "host/core/plugin.h"
#include "host/editor/editor_window.h"
#include "tests/support/pictures.h"
#include "tests/win32_editor/system_input.h"

namespace win32test {

class EditorHost {
 public:
  // Loads the plug-in at 44.1 kHz with both parameters set and opens its host window (not yet
  // the editor) at the size the editor asks for. A scale other than 0 is asked of the editor as
  // a host that scales its windows asks for it, before the size is read; 0 asks for none.
  EditorHost(const std::string& library, float parameter0 = 0.25f, float parameter1 = 0.7f,
             float scale = 0.0f);
  ~EditorHost();

  plughost::Host& host() { return host_; }
  plughost::Plugin& plugin() { return *plugin_; }
  HWND window() const { return window_ ? static_cast<HWND>(window_->parentHandle()) : nullptr; }
  // The editor's own window: the first child of the host window; null when there is none.
  HWND editorWindow() const;

  // effEditOpen into the host window, or into another window (of any thread); true when the
  // editor answered 1.
  bool openEditor();
  bool openEditorIn(HWND parent);
  // effEditClose, when open.
  void closeEditor();
  bool editorOpen() const { return editorOpen_; }
  // Destroys the host window (the editor's window goes with it), without closing the editor.
  void destroyWindow();

  // Runs what a host's loop runs (pending messages, then effEditIdle) until the condition holds;
  // false when it still does not after `rounds` rounds of at most 20 ms each.
  bool idleUntil(const std::function<bool()>& condition, int rounds = 500);
  // Idles until the editor has painted and nothing waits for a paint.
  bool idleUntilPainted() {
    return idleUntil([this] { return window_ && window_->painted(); });
  }
  // One round of the loop.
  void idleOnce();

  // Called from inside audioMasterIdle (before the window's messages are handled there), as
  // often as the plug-in idles the host; a drag loop calls it while the button is held.
  std::function<void()> onHostIdle;
  // False: audioMasterIdle leaves the window's messages to the host's own loop. A system menu's
  // modal loop takes its input from the thread's queue, and a host that handles messages in
  // audioMasterIdle, which the menu calls, takes that input away from it.
  bool messagesInHostIdle = true;

  // The host window's client area as it shows now.
  testsupport::Picture capture();

  // The views' own (1x) coordinates in the editor's window to screen coordinates, at the scale
  // this host asked for (1 when it asked for none): the pixel that the point's 1x pixel starts
  // at.
  POINT toScreen(std::int32_t x, std::int32_t y) const;
  double scale() const { return scale_; }

 private:
  plughost::Host host_;
  std::unique_ptr<plughost::Plugin> plugin_;
  std::unique_ptr<plughost::EditorWindow> window_;
  bool editorOpen_ = false;
  double scale_ = 1.0;
};

// Runs a program of the build (a Unix path) with the arguments and waits, at most a minute,
// for its end; answers its exit code, or -1 when it did not start or end.
int runProgram(const std::string& program, const std::string& arguments);

// Compares a picture of an open editor with the headless rendering at the same parameters:
// strictly outside the places where text is drawn, and there by the background and the amount
// of ink, since the fonts differ.
inline constexpr int kPanelTolerance = 24;
inline constexpr int kInkDistance = 64;
// GDI's text shows about 60 to 85 % of the ink of cairo's antialiased text.
inline constexpr int kInkMinPercent = 40;
inline constexpr int kInkMaxPercent = 160;
// At a scale other than 1 the places where text is drawn scale with the panel.
::testing::AssertionResult matchesHeadlessPicture(const testsupport::Picture& actual,
                                                  const char* referencePicture, double scale = 1.0);

// The two plug-ins' paths, and the reference picture of each at parameters 0.25 and 0.7, at
// 100 %, 150 % and 200 %.
struct Library {
  const char* name;
  const char* path;
  const char* referencePicture;
  const char* referencePictureAt150;
  const char* referencePictureAt200;
  const char* reference(double scale) const {
    if (scale == 1.5) return referencePictureAt150;
    return scale == 2.0 ? referencePictureAt200 : referencePicture;
  }
};
const Library& lunivex();
const Library& dravimo();

}  // namespace win32test
