// The host's editor window on Windows: a top-level window with a caption whose client area the
// plug-in's editor fills. Closing it by the user only marks it closed, so that the editor loop
// can close the editor while its window still exists; the window goes with the object.
#include <windows.h>

#include <cstring>

#include "host/core/host_error.h"
#include "host/editor/editor_window.h"

namespace plughost {

namespace {

// Registered at most once per process; later windows reuse the class that registerClassOnce finds
// already present.
constexpr char kClassName[] = "PlughostEditorWindow";
// Caption, system menu and minimize box, but no sizing frame or maximize box, so the user cannot
// resize the window; WS_CLIPCHILDREN keeps the host's background painting off the plug-in's child
// window. outerSize must use the same style, or the client area would come out a different size.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// The executable's own module: the class is registered under it and the window created with it, so
// GetClassInfoA finds the class on the next call.
HINSTANCE ownModule() {
  return GetModuleHandleA(nullptr);
}

// WM_CLOSE is answered with 0 and never reaches DefWindowProcA, so the window is not destroyed;
// only the flag whose address the object stored in the user data is set. Before the constructor
// stores it, or after the destructor clears it, the pointer is null and the close is ignored.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    auto* closed = reinterpret_cast<bool*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (closed) *closed = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// GetClassInfoA succeeding means an earlier call already registered the class, so a second
// openEditorWindow does not fail on RegisterClassA refusing an existing name.
bool registerClassOnce() {
  WNDCLASSA existing;
  if (GetClassInfoA(ownModule(), kClassName, &existing)) return true;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = ownModule();
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kClassName;
  return RegisterClassA(&windowClass) != 0;
}

// The outer size of a window of kStyle whose client area is width x height.
SIZE outerSize(std::int32_t width, std::int32_t height) {
  // AdjustWindowRectEx grows the rectangle by the caption and borders of kStyle, with no menu and
  // no extended style, as CreateWindowExA is called with.
  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, kStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Nonzero when the window has a non-empty update region, that is, a WM_PAINT is still pending;
// FALSE leaves the background unerased.
bool needsPaint(HWND window) {
  return GetUpdateRect(window, nullptr, FALSE) != 0;
}

// Callback for EnumChildWindows over all descendants: returning FALSE stops at the first visible
// window still waiting for a paint. Hidden windows are skipped because they would never be
// painted.
BOOL CALLBACK findUnpainted(HWND child, LPARAM found) {
  if (IsWindowVisible(child) && needsPaint(child)) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

class Win32EditorWindow : public EditorWindow {
 public:
  // windowProc reaches closed_ through this stored address, which is why the object cannot be
  // copied.
  explicit Win32EditorWindow(HWND window) : window_(window) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&closed_));
  }
  // The user data is cleared first, so windowProc never writes into the object while it is being
  // destroyed.
  ~Win32EditorWindow() override {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  Win32EditorWindow(const Win32EditorWindow&) = delete;
  Win32EditorWindow& operator=(const Win32EditorWindow&) = delete;

  // On Windows the parent is the HWND itself, and effEditOpen's value stays 0.
  void* parentHandle() override { return window_; }
  VstIntPtr openValue() override { return 0; }

  // Only the size changes: no move, no change in stacking order and no activation.
  bool resizeClient(std::int32_t width, std::int32_t height) override {
    if (width <= 0 || height <= 0) return false;
    const SIZE outer = outerSize(width, height);
    return SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
  }

  // A null window filter drains the messages of every window of this thread, the plug-in's
  // included. The loop stops once closed_ is set, either by WM_CLOSE during dispatch or by
  // WM_QUIT, which is never dispatched. A window destroyed in some other way also counts as
  // closed.
  bool pumpEvents() override {
    MSG message;
    while (!closed_ && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        closed_ = true;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    return !closed_ && IsWindow(window_);
  }

  // Negative times become 0, which only checks the queue. MWMO_INPUTAVAILABLE returns at once when
  // input is already queued, even input seen by an earlier peek.
  void waitForEvents(std::int32_t milliseconds) override {
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds > 0 ? milliseconds : 0, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }

  bool painted() override {
    // The editor has made its window, and no window in the tree waits for a paint.
    if (!GetWindow(window_, GW_CHILD)) return false;
    // The host window is checked first, then every descendant.
    if (needsPaint(window_)) return false;
    bool found = false;
    EnumChildWindows(window_, findUnpainted, reinterpret_cast<LPARAM>(&found));
    return !found;
  }

  // Copies the client area from the window's DC into a 32-bit top-down DIB section, then converts
  // it. Every handle obtained is released on every path.
  bool capture(WindowPixels& pixels) override {
    RECT client;
    if (!GetClientRect(window_, &client)) return false;
    const std::int32_t width = client.right - client.left;
    const std::int32_t height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return false;
    HDC windowDc = GetDC(window_);
    if (!windowDc) return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    // At 32 bits with BI_RGB each pixel is blue, green, red and an unused byte, and rows carry no
    // padding, so the bits are exactly width*height*4 bytes, like rgba.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    // If any allocation failed, nothing is copied, but whatever was made is still freed below.
    bool ok = bitmap && memoryDc && bits;
    if (ok) {
      // The bitmap must be selected into the memory DC to receive the copy, and deselected again
      // before DeleteObject.
      HGDIOBJ old = SelectObject(memoryDc, bitmap);
      ok = BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
      // Makes sure GDI has finished writing into the DIB before its bytes are read directly.
      GdiFlush();
      SelectObject(memoryDc, old);
    }
    if (ok) {
      pixels.width = width;
      pixels.height = height;
      pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
      const auto* source = static_cast<const std::uint8_t*>(bits);
      // Swaps blue and red, and sets alpha to 255 because the fourth byte is not defined by
      // BitBlt: for example, source bytes (10, 20, 30, x) become (30, 20, 10, 255).
      for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = source[i + 2];
        pixels.rgba[i + 1] = source[i + 1];
        pixels.rgba[i + 2] = source[i];
        pixels.rgba[i + 3] = 255;
      }
    }
    if (memoryDc) DeleteDC(memoryDc);
    if (bitmap) DeleteObject(bitmap);
    ReleaseDC(window_, windowDc);
    return ok;
  }

 private:
  HWND window_;
  // Set by windowProc on WM_CLOSE or by pumpEvents on WM_QUIT; never reset.
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<EditorWindow> openEditorWindow(const std::string& title, std::int32_t width,
                                               std::int32_t height) {
  if (!registerClassOnce()) {
    throw HostError(ExitCode::noWindowSystem, "cannot register the editor window's class");
  }
  // The outer size is chosen so that the client area comes out width x height.
  const SIZE outer = outerSize(width, height);
  HWND window = CreateWindowExA(0, kClassName, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                outer.cx, outer.cy, nullptr, nullptr, ownModule(), nullptr);
  if (!window) throw HostError(ExitCode::noWindowSystem, "cannot create the editor window");
  // The object owns the window from here on, and its flag pointer is stored before the window is
  // shown.
  auto result = std::make_unique<Win32EditorWindow>(window);
  ShowWindow(window, SW_SHOWNORMAL);
  // Sends WM_PAINT directly, so the background is painted before the window is returned.
  UpdateWindow(window);
  return result;
}

}  // namespace plughost
