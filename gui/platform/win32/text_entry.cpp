// Win32 text entries: a child window of the native "EDIT" class over the field, subclassed so
// that Return, Escape (with the text it started with) and the loss of the keyboard focus end the
// entry, and so that a host's dialog handling leaves its keys alone. The frame window procedure
// colours it (textEntryColors).
#include "gui/platform/text_entry.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/platform/win32/win32_windows.h"

namespace QGUI::platform {

struct TextEntry {
  HWND edit = nullptr;  // cleared when the window goes, whoever destroys it
  TextEntryParams params;
  HBRUSH brush = nullptr;  // the background brush handed out for WM_CTLCOLOREDIT
  bool destroying = false;
  // Set while the entry is made and takes the keyboard: the focus passes through the host's
  // windows then (activation), which is no end of the entry.
  bool starting = true;
  std::string original;  // what Escape goes back to
};

namespace {

// Every edit window has the one native class, so one remembered procedure serves all entries.
WNDPROC nativeEditProc = nullptr;

// The open entries. An edit window is looked up here rather than through a pointer stored with
// the window: a message that arrives while (or after) its entry is destroyed then finds none.
std::vector<TextEntry*>& openEntries() {
  static std::vector<TextEntry*> entries;
  return entries;
}

TextEntry* entryOf(HWND edit) {
  if (!edit) return nullptr;
  for (TextEntry* e : openEntries())
    if (e->edit == edit) return e;
  return nullptr;
}

// Reports the end. The client usually destroys the entry from inside the call, so nothing of
// the entry is touched afterwards.
void reportEnd(TextEntry* entry) {
  const TextEntryEndedFn ended = entry->params.ended;
  void* client = entry->params.client;
  if (ended) ended(client);
}

LRESULT CALLBACK editWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TextEntry* entry = entryOf(window);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if ((wParam != VK_RETURN && wParam != VK_ESCAPE) || !entry) break;
      // Escape ends the entry as Return does, with the text it started with: nothing changes.
      if (wParam == VK_ESCAPE) SetWindowTextA(window, entry->original.c_str());
      reportEnd(entry);
      // The entry is usually gone now; its window then has nothing left to process.
      if (!IsWindow(window)) return 0;
      break;
    case WM_CHAR:
      // The character of an ending key would only beep.
      if (wParam == '\r' || wParam == 27) return 0;
      break;
    case WM_KILLFOCUS:
      if (!entry || entry->starting) break;
      reportEnd(entry);
      if (!IsWindow(window)) return 0;
      break;
    case WM_NCDESTROY:
      if (entry) entry->edit = nullptr;
      break;
    default:
      break;
  }
  return CallWindowProcA(nativeEditProc, window, message, wParam, lParam);
}

}  // namespace

TextEntry* createTextEntry(const TextEntryParams& params) {
  if (!params.parent) return nullptr;
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  if (params.alignment == 1) style |= ES_CENTER;
  if (params.alignment == 2) style |= ES_RIGHT;
  HWND edit = CreateWindowExA(0, "EDIT", params.text ? params.text : "", style, params.left,
                              params.top, params.right - params.left, params.bottom - params.top,
                              reinterpret_cast<HWND>(params.parent), nullptr,
                              static_cast<HINSTANCE>(params.module), nullptr);
  if (!edit) return nullptr;
  auto* entry = new TextEntry;
  entry->edit = edit;
  entry->params = params;
  entry->original = params.text ? params.text : "";
  entry->params.text = "";  // the caller's buffer is not kept
  openEntries().push_back(entry);
  // Subclassed before anything can move the focus, so that no message of the entry is missed.
  const auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editWindowProc)));
  if (previous != &editWindowProc) nativeEditProc = previous;

  SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(std::max<std::int32_t>(params.maxLength, 1)),
               0);
  // The keys go to the foreground window's focus. A host that keeps the focus (or the
  // activation) to itself leaves the click's window in the background, so the entry brings its
  // top-level window forward first, as the click would have, and only then takes the focus: the
  // activation moves the focus to the top-level window on its way.
  HWND top = GetAncestor(edit, GA_ROOT);
  if (top && GetForegroundWindow() != top) SetForegroundWindow(top);
  SetFocus(edit);
  if (IsWindow(edit) && GetFocus() != edit) SetFocus(edit);
  if (entryOf(edit) == entry) entry->starting = false;
  return entry;
}

void destroyTextEntry(TextEntry* entry) {
  if (!entry) return;
  auto& entries = openEntries();
  if (std::find(entries.begin(), entries.end(), entry) == entries.end()) return;
  // The end reported below may come back here: the first call finishes the job.
  if (entry->destroying) return;
  entry->destroying = true;
  // A window that still has the keyboard focus loses it here and reports the end first.
  if (entry->edit) DestroyWindow(entry->edit);
  entries.erase(std::find(entries.begin(), entries.end(), entry));
  if (entry->brush) DeleteObject(entry->brush);
  delete entry;
}

std::int32_t textEntryText(TextEntry* entry, char* buffer, std::int32_t capacity) {
  if (!buffer || capacity < 1) return 0;
  buffer[0] = '\0';
  if (!entry || !entry->edit) return 0;
  return GetWindowTextA(entry->edit, buffer, capacity);
}

TextEntryFont* createTextEntryFont(const char* faceName, std::int32_t height, std::int32_t weight) {
  // A negative height asks for the character height rather than the cell height.
  HFONT font =
      CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_STRING_PRECIS,
                  CLIP_STROKE_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, faceName);
  return reinterpret_cast<TextEntryFont*>(font);
}

void destroyTextEntryFont(TextEntryFont* font) {
  if (font) DeleteObject(reinterpret_cast<HFONT>(font));
}

void setTextEntryFont(TextEntry* entry, TextEntryFont* font) {
  if (!entry || !entry->edit || !font) return;
  SendMessageA(entry->edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // A new font resets the margins to the font's own; the entry keeps none.
  SendMessageA(entry->edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

TextEntryBrush* createTextEntryBrush(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return reinterpret_cast<TextEntryBrush*>(CreateSolidBrush(RGB(red, green, blue)));
}

void destroyTextEntryBrush(TextEntryBrush* brush) {
  if (brush) DeleteObject(reinterpret_cast<HBRUSH>(brush));
}

namespace win32 {

bool textEntryColors(HWND edit, HDC dc, LRESULT& brush) {
  TextEntry* entry = entryOf(edit);
  if (!entry) return false;
  const TextEntryParams& p = entry->params;
  SetTextColor(dc, RGB(p.textRed, p.textGreen, p.textBlue));
  SetBkColor(dc, RGB(p.backRed, p.backGreen, p.backBlue));
  // One brush per entry, made at the first request: the window asks on every repaint.
  if (!entry->brush) entry->brush = CreateSolidBrush(RGB(p.backRed, p.backGreen, p.backBlue));
  brush = reinterpret_cast<LRESULT>(entry->brush);
  return true;
}

}  // namespace win32

}  // namespace QGUI::platform
