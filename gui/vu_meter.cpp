// The level meter: lit part by value, falling by a step per paint.
#include "gui/vu_meter.h"

#include <cmath>
#include <cstring>

#include "gui/bitmap.h"
#include "gui/draw_context.h"
#include "gui/strip_frames.h"

namespace QGUI {

namespace {

// Retaining before releasing keeps the bitmap alive when the same one is passed again; passing
// null just drops the held reference.
void replace(CBitmap*& field, CBitmap* bitmap) {
  if (bitmap) bitmap->retain();
  if (field) field->release();
  field = bitmap;
}

}  // namespace

CVuMeter::CVuMeter(const CRectangle& size, CBitmap* on, CBitmap* off, std::int32_t leds,
                   std::int32_t meterStyle)
    : CControl(size, nullptr, 0, nullptr), nbLed(leds), style(meterStyle) {
  replace(onBitmap, on);
  replace(offBitmap, off);
  setDirty(true);
}

CVuMeter::~CVuMeter() {
  replace(onBitmap, nullptr);
  replace(offBitmap, nullptr);
}

void CVuMeter::setOnBitmap(CBitmap* bitmap) {
  replace(onBitmap, bitmap);
  setDirty(true);
}

void CVuMeter::setOffBitmap(CBitmap* bitmap) {
  replace(offBitmap, bitmap);
  setDirty(true);
}

void CVuMeter::setDecreaseStepValue(float step) {
  decreaseValue = step;
}

float CVuMeter::targetLevel() const {
  return fractionOfRange(value, minValue, maxValue);
}

// With more than one LED, the level is first truncated to whole LEDs and then scaled to pixels.
// For example, a height of 100 with 10 LEDs at level 0.37 gives 3 LEDs and 30 pixels, counted up
// from the bottom. A continuous bar at 0.374 gives floor(37.9) = 37 pixels.
CRectangle CVuMeter::litArea(float level) const {
  const bool horizontal = (style & kHorizontal) != 0;
  const std::int32_t length = horizontal ? bounds.width() : bounds.height();
  std::int32_t lit;
  if (nbLed > 1) {
    // A little above float rounding, so that 0.3 of 10 LEDs lights 3 and not 2.
    const auto leds = static_cast<std::int32_t>(static_cast<double>(level) * nbLed + 1e-4);
    lit = static_cast<std::int32_t>(static_cast<std::int64_t>(length) * leds / nbLed);
  } else {
    // To the nearest pixel: a level that is a whole number of pixels lights exactly those.
    lit = static_cast<std::int32_t>(std::floor(static_cast<double>(level) * length + 0.5));
  }
  // The clamp keeps levels outside 0 to 1 inside the control.
  if (lit > length) lit = length;
  if (lit < 0) lit = 0;
  CRectangle r = bounds;
  if (horizontal)
    r.right = r.left + lit;
  else
    r.top = r.bottom - lit;
  return r;
}

void CVuMeter::paint(CDrawContext* context) {
  const float target = targetLevel();
  // A rise, or a step that is not positive (NaN included), jumps straight to the target. Otherwise
  // the shown level drops by one step but never below the target: from 0.8 toward 0.2 with step
  // 0.1, it goes to 0.7, then 0.6, and so on.
  if (target >= shownLevel || !(decreaseValue > 0.0f)) {
    shownLevel = target;
  } else {
    shownLevel -= decreaseValue;
    if (shownLevel < target) shownLevel = target;
  }
  if (context) {
    const CPosition origin(0, 0);
    if (offBitmap) {
      if (transparent)
        offBitmap->drawKeyed(context, bounds, origin);
      else
        offBitmap->drawPlain(context, bounds, origin);
    }
    const CRectangle lit = litArea(shownLevel);
    if (onBitmap && !lit.isEmpty()) {
      // The on picture is read from the same offset within the control as the lit rectangle, so
      // the lit part shows the matching region of the picture.
      const CPosition source(lit.left - bounds.left, lit.top - bounds.top);
      if (transparent)
        onBitmap->drawKeyed(context, lit, source);
      else
        onBitmap->drawPlain(context, lit, source);
    }
  }
  setDirty(false);
}

bool CVuMeter::isDirty() const {
  // The meter stays dirty while the shown level is above the target, so each refresh paints one
  // more falling step.
  return shownLevel > targetLevel() || CControl::isDirty();
}

bool CVuMeter::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CVuMeter") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
