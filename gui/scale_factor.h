// The editor's scale factors (1, 1.5 and 2) and the arithmetic every part of the toolkit shares
// to go between the views' 1x coordinates and window pixels, so that the edges of neighbouring
// rectangles land on the same pixel whoever maps them.
#pragma once

#include <cmath>
#include <cstdint>

#include "gui/position.h"
#include "gui/rectangle.h"

namespace QGUI {

constexpr double kSupportedScales[] = {1.0, 1.5, 2.0};

// The supported scale nearest to wanted, halves going up (a 125 % screen gets 150 %); anything
// below 1.25, NaN included, is 1.
inline double snapScale(double wanted) {
  if (!(wanted >= 1.25)) return 1.0;
  return wanted < 1.75 ? 1.5 : 2.0;
}

// The image of resource id drawn for scale: id itself at 1x, id + 1000 at 150 %, id + 2000 at
// 200 %.
inline std::int32_t scaledResourceId(std::int32_t id, double scale) {
  if (scale == 1.5) return id + 1000;
  if (scale == 2.0) return id + 2000;
  return id;
}

// A 1x coordinate or length in pixels at scale: the nearest pixel, halves away from zero.
inline std::int32_t toPixels(std::int32_t value, double scale) {
  return scale == 1.0 ? value : static_cast<std::int32_t>(std::lround(value * scale));
}
inline CPosition toPixels(const CPosition& p, double scale) {
  return CPosition(toPixels(p.x, scale), toPixels(p.y, scale));
}
inline CRectangle toPixels(const CRectangle& r, double scale) {
  return CRectangle(toPixels(r.left, scale), toPixels(r.top, scale), toPixels(r.right, scale),
                    toPixels(r.bottom, scale));
}

// A pixel in 1x coordinates: the 1x pixel that covers it.
inline std::int32_t fromPixels(std::int32_t pixel, double scale) {
  return scale == 1.0 ? pixel : static_cast<std::int32_t>(std::floor(pixel / scale));
}
inline CPosition fromPixels(const CPosition& p, double scale) {
  return CPosition(fromPixels(p.x, scale), fromPixels(p.y, scale));
}
// A pixel area in 1x coordinates: the smallest 1x rectangle that covers it.
inline CRectangle coveringRect(const CRectangle& pixels, double scale) {
  if (scale == 1.0) return pixels;
  return CRectangle(fromPixels(pixels.left, scale), fromPixels(pixels.top, scale),
                    static_cast<std::int32_t>(std::ceil(pixels.right / scale)),
                    static_cast<std::int32_t>(std::ceil(pixels.bottom / scale)));
}

}  // namespace QGUI
