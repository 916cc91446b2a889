// What the Win32 files of this back end share among themselves: the frame window procedure asks
// the text entries for the colours of an edit window it holds.
#pragma once

#include <windows.h>

namespace QGUI::platform::win32 {

// Answers WM_CTLCOLOREDIT for an edit window that is an open text entry: sets the text and
// background colours on dc and stores the entry's background brush in brush. False when
// edit is no open entry.
bool textEntryColors(HWND edit, HDC dc, LRESULT& brush);

}  // namespace QGUI::platform::win32
