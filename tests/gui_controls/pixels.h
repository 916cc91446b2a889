// Pixel helpers of the control tests: find where pixels of a kind are and classify them.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/draw_context.h"
#include "gui/rectangle.h"
#include "gui/rgba_color.h"

namespace qtest {

// The smallest rectangle holding every pixel of area for which test is true; empty (all zero)
// when there is none.
QGUI::CRectangle boundingBox(QGUI::CDrawContext* context, const QGUI::CRectangle& area,
                             const std::function<bool(const QGUI::CRgbaColor&)>& test);

// Per-channel classification of anti-aliased text pixels.
bool mostlyGreen(const QGUI::CRgbaColor& c);
bool mostlyRed(const QGUI::CRgbaColor& c);
// Differs from the colour by more than tolerance in some channel.
bool differsFrom(const QGUI::CRgbaColor& c, const QGUI::CRgbaColor& from, int tolerance = 8);

}  // namespace qtest
