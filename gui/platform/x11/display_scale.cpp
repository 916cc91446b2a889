// X11 display scale: the font DPI the desktop publishes in the server's resources (`Xft.dpi`,
// what GTK, Qt and Xft read), else the GDK_SCALE a user sets for toolkits without it, else 1.
//
// The resources are read from the root window's RESOURCE_MANAGER property at each call, not
// from XResourceManagerString, which is the copy a connection took when it was opened: a frame's
// connection may be older than the user's last change. The property is parsed here rather than
// with Xrm, whose quark table is process-wide and unlocked in a host that never called
// XInitThreads.
#include "gui/platform/display_scale.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "gui/platform/x11/x11_backend.h"

namespace QGUI::platform {

namespace {

// No screen is denser than this; a larger figure is a broken setting, not a request.
constexpr double kLargestScale = 4.0;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A number with nothing after it but blanks; empty for anything else.
std::optional<double> parseNumber(std::string_view text) {
  const std::string value(trimmed(text));
  if (value.empty()) return std::nullopt;
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  if (end != value.c_str() + value.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// The value of the font DPI resource in a resource file's text. Of the spellings that name it
// (the resource manager's precedence: a named program before a wildcard, a tight binding before
// a loose one), the most specific wins, and of equal ones the last, as the server's database
// merges them.
std::optional<std::string_view> dpiResource(std::string_view resources) {
  static constexpr std::string_view kNames[] = {"Xft.dpi", "Xft*dpi", "*dpi"};
  std::optional<std::string_view> found[3];
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    const std::string_view line = trimmed(resources.substr(0, end));
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    if (line.empty() || line.front() == '!' || line.front() == '#') continue;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = trimmed(line.substr(0, colon));
    for (int i = 0; i < 3; ++i)
      if (name == kNames[i]) found[i] = line.substr(colon + 1);
  }
  for (const auto& value : found)
    if (value) return value;
  return std::nullopt;
}

// The scale a resource text asks for; empty when it names no usable DPI. A DPI below 96 is a
// real setting (smaller text) and answers 1.
std::optional<double> scaleOfResources(std::string_view resources) {
  const auto text = dpiResource(resources);
  if (!text) return std::nullopt;
  const auto dpi = parseNumber(*text);
  if (!dpi || *dpi <= 0.0) return std::nullopt;
  const double scale = *dpi / 96.0;
  if (scale > kLargestScale) return std::nullopt;
  return scale < 1.0 ? 1.0 : scale;
}

// GDK_SCALE as GTK takes it: a whole number, here from 1 to the largest scale.
std::optional<double> scaleOfEnvironment() {
  const char* text = std::getenv("GDK_SCALE");
  if (!text) return std::nullopt;
  const std::string value(trimmed(text));
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
      value.size() > 2)
    return std::nullopt;
  const int scale = std::atoi(value.c_str());
  if (scale < 1 || scale > kLargestScale) return std::nullopt;
  return scale;
}

// The server's resources as the desktop last set them; empty without the property.
std::string serverResources(Display* display) {
  std::string text;
  x11::ErrorTrap trap(display);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  // Up to 4 MB (the length is in 32-bit units): any real resource database fits.
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, 0, 1L << 20,
                         False, XA_STRING, &type, &format, &items, &remaining, &data);
  if (status == Success && data && type == XA_STRING && format == 8)
    text.assign(reinterpret_cast<const char*>(data), items);
  if (data) XFree(data);
  return text;
}

}  // namespace

double displayScale(NativeWindow) {
  // The resources are the server's, the same for every window and screen: the parent does not
  // matter. A connection the thread already holds is asked; only without one is a connection
  // opened for the question.
  Display* display = nullptr;
  Display* opened = nullptr;
  if (Window* window = x11::anyThreadWindow()) {
    // A connection the server has dropped is never used again.
    if (x11::checkConnection(window->display)) display = window->display;
  } else {
    display = opened = x11::openDisplay();
  }
  if (!display) return 1.0;
  const std::string resources = serverResources(display);
  if (opened) x11::closeDisplay(opened);
  if (const auto scale = scaleOfResources(resources)) return *scale;
  if (const auto scale = scaleOfEnvironment()) return *scale;
  return 1.0;
}

}  // namespace QGUI::platform
