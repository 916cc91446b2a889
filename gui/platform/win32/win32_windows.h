// The Win32 back end: the plug-in's editor inside a Windows host's window.
//
// Native (all of it is the system's own): the window class and child window (USER32), GDI
// device contexts, pens, brushes and fonts, device-independent sections and screen-compatible
// bitmaps, msimg32's alpha blending and keyed copies (looked up at run time), asynchronous key
// and button state, the double-click time and button swap, the tick count, the "EDIT" control as
// the text entry (subclassed for Return, loss of focus and Escape), COM drop targets with
// shortcuts resolved by the shell, resources from the library's resource section, and the
// system's popup menus (owner-drawn in a style's colours and font) for option menus.
// Emulated: nothing; the other back ends emulate what this one has.
//
// What the Win32 files of this back end share among themselves: the frame window procedure asks
// the text entries for the colours of an edit window it holds; windows are made inside a scope
// of per-monitor DPI awareness.
#pragma once

#include <windows.h>

namespace QGUI::platform::win32 {

// Answers WM_CTLCOLOREDIT for an edit window that is an open text entry: sets the text and
// background colours on dc and stores the entry's background brush in brush. False when
// edit is no open entry.
bool textEntryColors(HWND edit, HDC dc, LRESULT& brush);

// While it lives, windows the calling thread creates are per-monitor DPI aware (version 2 where
// the system has it, else version 1; nothing changes before Windows 10 1607, which has no
// thread awareness). The thread's previous awareness comes back at its end; the process's
// awareness is never touched, since it belongs to the host and decides how all its windows
// scale.
class PerMonitorDpiScope {
 public:
  PerMonitorDpiScope();
  ~PerMonitorDpiScope();
  PerMonitorDpiScope(const PerMonitorDpiScope&) = delete;
  PerMonitorDpiScope& operator=(const PerMonitorDpiScope&) = delete;

 private:
  void* previous_ = nullptr;  // the thread's context before; null when it was not changed
};

}  // namespace QGUI::platform::win32
