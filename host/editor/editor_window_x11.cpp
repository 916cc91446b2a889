// The host's editor window on X11: a top-level window on a connection of the host's own, whose
// id goes to effEditOpen (and the Display as the value, as some hosts pass it). The plug-in
// draws on its own connection; the window reads back what the server shows, children included.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/host_error.h"
#include "host/editor/editor_window.h"

namespace plughost {

namespace {

// An unusual background, so that a screenshot can tell whether the editor has drawn.
constexpr unsigned long kBackground = 0x5a2d6e;
// How long the picture must stay unchanged to count as painted.
constexpr auto kStillFor = std::chrono::milliseconds(300);

int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

int channelShift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const unsigned long value = (pixel & mask) >> channelShift(mask);
  const unsigned long max = mask >> channelShift(mask);
  return static_cast<std::uint8_t>(value * 255 / max);
}

class X11EditorWindow : public EditorWindow {
 public:
  X11EditorWindow(const std::string& title, std::int32_t width, std::int32_t height) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
      throw HostError(ExitCode::noWindowSystem,
                      "cannot open the X display (is DISPLAY set to a running server?)");
    }
    // The host's own handler, set once: errors of windows that went away are not fatal.
    static const bool handlerSet = (XSetErrorHandler(&ignoreErrors), true);
    (void)handlerSet;
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                  BlackPixel(display_, screen), kBackground);
    XStoreName(display_, window_, title.c_str());
    deleteMessage_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &deleteMessage_, 1);
    XSelectInput(display_, window_, StructureNotifyMask | ExposureMask);
    fixSize(width, height);
    XMapWindow(display_, window_);
    // Wait until the server shows it, so that the editor opens into a mapped window.
    for (;;) {
      XEvent event;
      XWindowEvent(display_, window_, StructureNotifyMask, &event);
      if (event.type == MapNotify) break;
    }
    width_ = width;
    height_ = height;
  }

  ~X11EditorWindow() override {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  void* parentHandle() override {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
  }
  VstIntPtr openValue() override { return reinterpret_cast<VstIntPtr>(display_); }

  bool resizeClient(std::int32_t width, std::int32_t height) override {
    if (width <= 0 || height <= 0) return false;
    fixSize(width, height);
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
    width_ = width;
    height_ = height;
    return true;
  }

  bool pumpEvents() override {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage &&
          static_cast<Atom>(event.xclient.data.l[0]) == deleteMessage_)
        open_ = false;
      if (event.type == DestroyNotify && event.xdestroywindow.window == window_) open_ = false;
    }
    return open_;
  }

  void waitForEvents(std::int32_t milliseconds) override {
    if (XPending(display_) > 0) return;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    poll(&fd, 1, milliseconds);
  }

  bool painted() override {
    // The editor has drawn when its child window shows something other than our background
    // and the picture has held still for a while: some editors draw parts of themselves on
    // later idles or timers of their own.
    if (!hasViewableChild()) return false;
    WindowPixels now;
    if (!capture(now)) return false;
    bool drawn = false;
    for (std::size_t i = 0; i + 3 < now.rgba.size() && !drawn; i += 4) {
      const std::uint32_t rgb = (std::uint32_t{now.rgba[i]} << 16) |
                                (std::uint32_t{now.rgba[i + 1]} << 8) | now.rgba[i + 2];
      drawn = rgb != kBackground;
    }
    const auto time = std::chrono::steady_clock::now();
    const bool same =
        now.width == last_.width && now.height == last_.height && now.rgba == last_.rgba;
    if (!same) {
      last_ = std::move(now);
      lastChange_ = time;
      return false;
    }
    return drawn && time - lastChange_ >= kStillFor;
  }

  bool capture(WindowPixels& pixels) override {
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (!image) return false;
    pixels.width = width_;
    pixels.height = height_;
    pixels.rgba.assign(static_cast<std::size_t>(width_) * height_ * 4, 255);
    for (std::int32_t y = 0; y < height_; ++y) {
      for (std::int32_t x = 0; x < width_; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        std::uint8_t* out = &pixels.rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
        out[0] = channel(p, image->red_mask);
        out[1] = channel(p, image->green_mask);
        out[2] = channel(p, image->blue_mask);
      }
    }
    XDestroyImage(image);
    return true;
  }

 private:
  void fixSize(std::int32_t width, std::int32_t height) {
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display_, window_, &hints);
  }

  bool hasViewableChild() {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window_, &root, &parent, &children, &count)) return false;
    bool viewable = false;
    for (unsigned int i = 0; i < count && !viewable; ++i) {
      XWindowAttributes attributes{};
      viewable = XGetWindowAttributes(display_, children[i], &attributes) &&
                 attributes.map_state == IsViewable;
    }
    if (children) XFree(children);
    return viewable;
  }

  Display* display_ = nullptr;
  ::Window window_ = 0;
  Atom deleteMessage_ = 0;
  std::int32_t width_ = 0, height_ = 0;
  bool open_ = true;
  WindowPixels last_;
  std::chrono::steady_clock::time_point lastChange_;
};

}  // namespace

std::unique_ptr<EditorWindow> openEditorWindow(const std::string& title, std::int32_t width,
                                               std::int32_t height) {
  return std::make_unique<X11EditorWindow>(title, width, height);
}

}  // namespace plughost
