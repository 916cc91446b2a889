// A top-level window of the host's own that holds a plug-in's editor, as a host shows it: the
// plug-in's frame window becomes a child of nativeHandle(). One implementation per window
// system (editor_window_<system>.cpp); every call on the thread that opened the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/aeffect.h"

namespace plughost {

// Pixels of a window's client area: rows top to bottom, 4 bytes per pixel (red, green, blue,
// alpha 255).
struct WindowPixels {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

class EditorWindow {
 public:
  virtual ~EditorWindow() = default;

  // What effEditOpen gets: the pointer (HWND on Windows, the X window id on X11) and the
  // value argument (0, or the host's Display on X11).
  virtual void* parentHandle() = 0;
  virtual VstIntPtr openValue() = 0;

  // Makes the client area width x height pixels. False when the window system refuses.
  virtual bool resizeClient(std::int32_t width, std::int32_t height) = 0;

  // Handles every pending window-system message of this thread (the plug-in's windows
  // included), without waiting. False once the user has closed the window.
  virtual bool pumpEvents() = 0;

  // Waits until a message arrives or `milliseconds` have passed.
  virtual void waitForEvents(std::int32_t milliseconds) = 0;

  // True when the editor has painted and nothing in the window waits to be painted: what a
  // screenshot needs.
  virtual bool painted() = 0;

  // The client area as it shows now. False when it cannot be read.
  virtual bool capture(WindowPixels& pixels) = 0;
};

// A visible top-level window with the given title and client size. Throws HostError
// (noWindowSystem) when no window can be shown here.
std::unique_ptr<EditorWindow> openEditorWindow(const std::string& title, std::int32_t width,
                                               std::int32_t height);

}  // namespace plughost
