// CSpecialDigit: a whole number drawn digit by digit from a strip of the ten digit images (its
// background bitmap: 0 at the top, then 1 to 9, each digitHeight high and digitWidth wide).
//
// Choices where nothing else specifies them:
// - The number is the value truncated toward zero and held to [0, 10^digits - 1]; the range of
//   the control is set to that on construction. NaN shows 0.
// - Every digit place is drawn, leading zeros included, as counters and odometers show them.
// - Without explicit places the digits stand side by side from the control's top-left corner,
//   the most significant on the left.
// - Between 1 and 9 digits (a signed 32-bit number); other counts are held to that.
// - It takes no mouse, wheel or keys.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CSpecialDigit : public CControl {
 public:
  static constexpr std::int32_t kMaxDigits = 9;

  // xpos, ypos: the top-left corner of each digit place in the parent's coordinates, most
  // significant first (digits entries each); null places the digits side by side.
  CSpecialDigit(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                std::int32_t initialValue, std::int32_t digits, const std::int32_t* xpos,
                const std::int32_t* ypos, std::int32_t digitWidth, std::int32_t digitHeight,
                CBitmap* background);
  ~CSpecialDigit() override;

  void paint(CDrawContext* context) override;
  bool isKindOf(const char* className) const override;

  // The number the value shows.
  std::int32_t shownNumber() const;
  std::int32_t getDigitCount() const { return digitCount; }

 protected:
  std::int32_t digitCount;
  std::int32_t digitWidth;
  std::int32_t digitHeight;
  std::int32_t largestNumber;  // 10^digits - 1
  CPosition places[kMaxDigits];
};

}  // namespace QGUI
