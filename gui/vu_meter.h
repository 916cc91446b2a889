// CVuMeter: a level meter. The off picture fills the control; the on picture shows over the lit
// part, which grows with the value from the bottom (vertical) or from the left (horizontal).
//
// Choices where nothing else specifies them:
// - The lit part is the value's place in [min, max], rounded down to whole LEDs when the meter
//   has more than one; NaN and values below the minimum light nothing.
// - Rises show at once; falls go down by the decrease step (0.1 of the range unless set) per
//   paint, and the meter stays dirty while it falls, so each idle of the frame takes one step:
//   the peak stays readable for a few idles, as on hardware meters.
// - Both pictures are control-sized images drawn at the same source offset; transparent
//   meters draw them colour-keyed. A missing picture leaves its part undrawn.
// - It takes no mouse, wheel or keys.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CVuMeter : public CControl {
 public:
  // Which way the lit part grows: kVertical from the bottom, kHorizontal from the left.
  enum Style : std::int32_t { kVertical = 1 << 0, kHorizontal = 1 << 1 };

  // onBitmap, offBitmap: may be null; retained. nbLed: segments of the meter (1 or less: a
  // continuous bar).
  CVuMeter(const CRectangle& size, CBitmap* onBitmap, CBitmap* offBitmap, std::int32_t nbLed,
           std::int32_t style = kVertical);
  ~CVuMeter() override;

  void paint(CDrawContext* context) override;
  // Dirty while the shown level still falls, besides the control's own rule.
  bool isDirty() const override;
  bool isKindOf(const char* className) const override;

  // The fall per paint, as a share of the range (0 to 1; 0 or less falls at once).
  virtual void setDecreaseStepValue(float step);
  float getDecreaseStepValue() const { return decreaseValue; }
  virtual void setOnBitmap(CBitmap* bitmap);
  virtual void setOffBitmap(CBitmap* bitmap);
  // The level shown at the last paint, 0 to 1.
  float getShownLevel() const { return shownLevel; }
  // The lit rectangle (parent coordinates) of a level of 0 to 1.
  CRectangle litArea(float level) const;

 protected:
  float targetLevel() const;

  CBitmap* onBitmap = nullptr;   // one counted reference while set
  CBitmap* offBitmap = nullptr;  // one counted reference while set
  std::int32_t nbLed;
  std::int32_t style;
  float decreaseValue = 0.1f;
  float shownLevel = 0.0f;
};

}  // namespace QGUI
