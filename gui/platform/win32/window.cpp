// Win32 windows: the frame's window class and child window, the translation of the native
// messages the frame reacts to, and the queries and changes of existing windows (parent chain,
// class names, caption style, rectangles, resizing, user data, drawing surfaces, cursors).
#include "gui/platform/window.h"

#include <windows.h>
#include <windowsx.h>

#include "gui/platform/input.h"
#include "gui/platform/win32/win32_windows.h"

namespace QGUI::platform {

namespace {

HWND asHwnd(NativeWindow window) {
  return static_cast<HWND>(window);
}
HWND asHwnd(Window* window) {
  return reinterpret_cast<HWND>(window);
}
Window* asWindow(HWND window) {
  return reinterpret_cast<Window*>(window);
}

// The classes this module has registered, found again by their atom. A library registers one
// class (shared by all its frames), so a handful of places is plenty.
struct RegisteredClass {
  ATOM atom = 0;
  WindowProc proc = nullptr;
  char name[64] = "";
};
RegisteredClass registeredClasses[8];

WindowProc procOf(HWND window) {
  const ATOM atom = static_cast<ATOM>(GetClassWord(window, GCW_ATOM));
  for (const RegisteredClass& c : registeredClasses)
    if (c.atom != 0 && c.atom == atom) return c.proc;
  return nullptr;
}

// The buttons and modifier keys a button message was sent with. The message names the buttons
// as the user sees them; the input layer's bits are the physical ones.
std::uint32_t inputStateOf(WPARAM wParam) {
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) > 0;
  std::uint32_t bits = 0;
  if (wParam & MK_LBUTTON) bits |= swapped ? physicalRightButton : physicalLeftButton;
  if (wParam & MK_RBUTTON) bits |= swapped ? physicalLeftButton : physicalRightButton;
  if (wParam & MK_MBUTTON) bits |= middleButton;
  if (wParam & MK_SHIFT) bits |= shiftKey;
  if (wParam & MK_CONTROL) bits |= controlKey;
  // Alt is not in the message; the key state as of this message is.
  if (GetKeyState(VK_MENU) & 0x8000) bits |= altKey;
  return bits;
}

LRESULT CALLBACK frameClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowProc proc = procOf(window);
  if (!proc) return DefWindowProcA(window, message, wParam, lParam);
  WindowMessage m;
  switch (message) {
    case WM_PAINT: {
      RECT update;
      if (!GetUpdateRect(window, &update, FALSE)) break;
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      m.kind = WindowMessageKind::paint;
      m.surface = reinterpret_cast<Surface*>(dc);
      m.updateRect = {paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
                      paint.rcPaint.bottom};
      proc(asWindow(window), m);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Client coordinates as the message carries them: two unsigned 16-bit words.
      m.kind = WindowMessageKind::buttonDown;
      m.where = {LOWORD(lParam), HIWORD(lParam)};
      m.inputState = inputStateOf(wParam);
      if (proc(asWindow(window), m)) return 0;
      break;
    case WM_MOUSEWHEEL:
      m.kind = WindowMessageKind::wheel;
      m.where = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      m.wheelDelta = static_cast<short>(HIWORD(wParam));
      if (proc(asWindow(window), m)) return 0;
      break;
    case WM_CTLCOLOREDIT: {
      LRESULT brush = 0;
      if (win32::textEntryColors(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                                 brush))
        return brush;
      break;
    }
    case WM_DESTROY:
      m.kind = WindowMessageKind::destroy;
      if (proc(asWindow(window), m)) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool registerWindowClass(const char* className, WindowProc proc, ModuleHandle module) {
  if (!className || !proc) return false;
  RegisteredClass* slot = nullptr;
  for (RegisteredClass& c : registeredClasses)
    if (c.atom == 0) {
      slot = &c;
      break;
    }
  if (!slot) return false;
  WNDCLASSA windowClass = {};
  windowClass.style = CS_GLOBALCLASS;
  windowClass.lpfnWndProc = frameClassProc;
  windowClass.hInstance = static_cast<HINSTANCE>(module);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = className;
  const ATOM atom = RegisterClassA(&windowClass);
  if (atom == 0) return false;
  slot->atom = atom;
  slot->proc = proc;
  lstrcpynA(slot->name, className, sizeof slot->name);
  return true;
}

void unregisterWindowClass(const char* className, ModuleHandle module) {
  if (!className) return;
  if (!UnregisterClassA(className, static_cast<HINSTANCE>(module))) return;
  for (RegisteredClass& c : registeredClasses)
    if (c.atom != 0 && lstrcmpA(c.name, className) == 0) c = RegisteredClass{};
}

Window* createChildWindow(const char* className, const char* title, NativeWindow parent,
                          std::int32_t width, std::int32_t height, ModuleHandle module) {
  if (!parent || !className) return nullptr;
  const auto create = [&] {
    return CreateWindowExA(
        0, className, title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, width,
        height, asHwnd(parent), nullptr, static_cast<HINSTANCE>(module), nullptr);
  };
  HWND window = nullptr;
  {
    // The editor's own windows follow the DPI of the monitor they are on where the host's
    // window lets them (a host window that hosts no other awareness makes its children share
    // its own).
    win32::PerMonitorDpiScope perMonitor;
    window = create();
  }
  // A system that refused the child for its awareness still gets the window the host's
  // awareness makes.
  if (!window) window = create();
  return asWindow(window);
}

void destroyWindow(Window* window) {
  if (window) DestroyWindow(asHwnd(window));
}

void setWindowUserData(Window* window, void* data) {
  if (window) SetWindowLongPtrA(asHwnd(window), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
}

void* windowUserData(Window* window) {
  return window ? reinterpret_cast<void*>(GetWindowLongPtrA(asHwnd(window), GWLP_USERDATA))
                : nullptr;
}

NativeWindow nativeWindow(Window* window) {
  return asHwnd(window);
}

NativeWindow parentWindowOf(NativeWindow window) {
  return window ? static_cast<NativeWindow>(GetParent(asHwnd(window))) : nullptr;
}

bool windowClassName(NativeWindow window, char* buffer, std::int32_t capacity) {
  if (!window || !buffer || capacity < 1) return false;
  buffer[0] = '\0';
  return GetClassNameA(asHwnd(window), buffer, capacity) > 0;
}

bool windowHasCaption(NativeWindow window) {
  if (!window) return false;
  const LONG style = GetWindowLongA(asHwnd(window), GWL_STYLE);
  return (style & WS_CAPTION) == WS_CAPTION;
}

bool windowScreenRect(NativeWindow window, WindowRect& rect) {
  RECT r;
  if (!window || !GetWindowRect(asHwnd(window), &r)) return false;
  rect = {r.left, r.top, r.right, r.bottom};
  return true;
}

WindowPoint screenToClient(NativeWindow window, WindowPoint point) {
  if (!window) return point;
  POINT p{point.x, point.y};
  MapWindowPoints(nullptr, asHwnd(window), &p, 1);
  return {p.x, p.y};
}

bool resizeWindow(NativeWindow window, std::int32_t width, std::int32_t height) {
  if (!window) return false;
  return SetWindowPos(asHwnd(window), nullptr, 0, 0, width, height,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

std::int32_t fixedFrameThickness() {
  return GetSystemMetrics(SM_CYFIXEDFRAME);
}

// Surfaces are device contexts here.
Surface* acquireWindowSurface(Window* window) {
  return window ? reinterpret_cast<Surface*>(GetDC(asHwnd(window))) : nullptr;
}

void releaseWindowSurface(Window* window, Surface* surface) {
  if (window && surface) ReleaseDC(asHwnd(window), reinterpret_cast<HDC>(surface));
}

WindowPoint windowScreenOrigin(Window* window) {
  POINT p{0, 0};
  if (window) ClientToScreen(asHwnd(window), &p);
  return {p.x, p.y};
}

Cursor* loadSystemCursor(SystemCursor shape) {
  LPCSTR id = IDC_ARROW;
  switch (shape) {
    case SystemCursor::arrow:
      id = IDC_ARROW;
      break;
    case SystemCursor::wait:
      id = IDC_WAIT;
      break;
    case SystemCursor::sizeWE:
      id = IDC_SIZEWE;
      break;
    case SystemCursor::sizeNS:
      id = IDC_SIZENS;
      break;
    case SystemCursor::sizeAll:
      id = IDC_SIZEALL;
      break;
    case SystemCursor::sizeNESW:
      id = IDC_SIZENESW;
      break;
    case SystemCursor::sizeNWSE:
      id = IDC_SIZENWSE;
      break;
    case SystemCursor::no:
      id = IDC_NO;
      break;
    case SystemCursor::hand:
      id = IDC_HAND;
      break;
  }
  return reinterpret_cast<Cursor*>(LoadCursorA(nullptr, id));
}

Cursor* currentCursor() {
  return reinterpret_cast<Cursor*>(GetCursor());
}

void setCursor(Cursor* cursor) {
  SetCursor(reinterpret_cast<HCURSOR>(cursor));
}

}  // namespace QGUI::platform
