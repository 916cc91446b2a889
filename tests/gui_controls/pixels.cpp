// Pixel helpers of the control tests.
#include "pixels.h"

#include <algorithm>
#include <cstdlib>

namespace qtest {

// Scans the area row by row and reads each pixel through the context. Each match widens the box so
// that the match's right and bottom edges are included, one past its own coordinate. For example,
// matches at (3, 4) and (5, 2) give (3, 2, 6, 5).
QGUI::CRectangle boundingBox(QGUI::CDrawContext* context, const QGUI::CRectangle& area,
                             const std::function<bool(const QGUI::CRgbaColor&)>& test) {
  QGUI::CRectangle box;
  bool any = false;
  for (std::int32_t y = area.top; y < area.bottom; ++y)
    for (std::int32_t x = area.left; x < area.right; ++x) {
      if (!test(context->readPixel(QGUI::CPosition(x, y)))) continue;
      // The first match sets the box itself. Otherwise the zero coordinates of the default box
      // would pull the minimum towards the origin.
      if (!any) {
        box = QGUI::CRectangle(x, y, x + 1, y + 1);
        any = true;
      } else {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
  return box;
}

bool mostlyGreen(const QGUI::CRgbaColor& c) {
  // Blue is not looked at. A pixel counts only if its green is both above 100 and more than 60
  // above its red.
  return c.green > 100 && c.green > c.red + 60;
}

bool mostlyRed(const QGUI::CRgbaColor& c) {
  return c.red > 100 && c.red > c.green + 60;
}

// Any single channel beyond tolerance is enough, and alpha is ignored. With tolerance 8, red 200
// against 209 differs, because 9 is more than 8.
bool differsFrom(const QGUI::CRgbaColor& c, const QGUI::CRgbaColor& from, int tolerance) {
  return std::abs(c.red - from.red) > tolerance || std::abs(c.green - from.green) > tolerance ||
         std::abs(c.blue - from.blue) > tolerance;
}

}  // namespace qtest
