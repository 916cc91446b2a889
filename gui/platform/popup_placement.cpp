// Placement of popup menus inside the screen.
#include "gui/platform/popup_placement.h"

#include <algorithm>

namespace QGUI::platform {

namespace {

// The start of a span of `size` on the axis [low, high).
std::int32_t placeSpan(std::int32_t preferred, std::int32_t alternative, std::int32_t size,
                       std::int32_t low, std::int32_t high) {
  // 64-bit sums: a point near the coordinate limits must not wrap into a fit.
  auto fits = [&](std::int32_t start) {
    return start >= low && static_cast<std::int64_t>(start) + size <= high;
  };
  if (fits(preferred)) return preferred;
  if (fits(alternative)) return alternative;
  if (static_cast<std::int64_t>(high) - low <= size) return low;
  return std::clamp(preferred, low, high - size);
}

}  // namespace

WindowRect placePopup(WindowPoint preferred, WindowPoint alternative, std::int32_t width,
                      std::int32_t height, const WindowRect& screen) {
  width = std::max(0, width);
  height = std::max(0, height);
  const std::int32_t left = placeSpan(preferred.x, alternative.x, width, screen.left, screen.right);
  const std::int32_t top = placeSpan(preferred.y, alternative.y, height, screen.top, screen.bottom);
  return {left, top, left + width, top + height};
}

WindowRect placeMenuAtPoint(WindowPoint at, std::int32_t width, std::int32_t height,
                            const WindowRect& screen) {
  return placePopup(at, {at.x - width, at.y - height}, width, height, screen);
}

WindowRect placeSubmenu(const WindowRect& parent, const WindowRect& entry, std::int32_t width,
                        std::int32_t height, const WindowRect& screen) {
  return placePopup({parent.right, entry.top}, {parent.left - width, entry.bottom - height}, width,
                    height, screen);
}

}  // namespace QGUI::platform
