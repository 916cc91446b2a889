// The digit display: a number drawn from a strip of the ten digits.
#include "gui/special_digit.h"

#include <cstring>

#include "gui/bitmap.h"
#include "gui/draw_context.h"

namespace QGUI {

// The digit count is held to 1..9 before the places loop, so places never overflows. The range
// becomes [0, 10^digits - 1]: 3 digits give 999. initialValue is stored as given and is only
// clamped when shown.
CSpecialDigit::CSpecialDigit(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                             std::int32_t initialValue, std::int32_t digits,
                             const std::int32_t* xpos, const std::int32_t* ypos, std::int32_t width,
                             std::int32_t height, CBitmap* background)
    : CControl(size, listener, tag, background),
      digitCount(digits < 1 ? 1 : (digits > kMaxDigits ? kMaxDigits : digits)),
      digitWidth(width),
      digitHeight(height) {
  for (std::int32_t i = 0; i < digitCount; ++i) {
    // With xpos null, place i sits at size.left + i * width: left 10 and width 8 give 10, 18, 26.
    // Non-null arrays must hold digitCount entries.
    places[i] = CPosition(xpos ? xpos[i] : size.left + i * width, ypos ? ypos[i] : size.top);
  }
  largestNumber = 1;
  for (std::int32_t i = 0; i < digitCount; ++i) largestNumber *= 10;
  largestNumber -= 1;
  minValue = 0.0f;
  maxValue = static_cast<float>(largestNumber);
  value = static_cast<float>(initialValue);
}

CSpecialDigit::~CSpecialDigit() = default;

std::int32_t CSpecialDigit::shownNumber() const {
  if (!(value > 0.0f)) return 0;  // NaN and negative values included
  // Compared in double: a float cannot hold 999999999, and a rounded limit would wrap round.
  if (static_cast<double>(value) >= static_cast<double>(largestNumber)) return largestNumber;
  return static_cast<std::int32_t>(value);
}

void CSpecialDigit::paint(CDrawContext* context) {
  if (background && context) {
    std::int32_t number = shownNumber();
    // Digits are peeled off from the last place backwards with % 10, so unused leading places get
    // 0: 42 in three places draws 0, 4, 2.
    for (std::int32_t i = digitCount - 1; i >= 0; --i) {
      const std::int32_t digit = number % 10;
      number /= 10;
      const CRectangle place(places[i], digitWidth, digitHeight);
      // The digit picks its frame counted from the top of the strip: digit 7 reads from y = 7 *
      // digitHeight.
      const CPosition source(0, digit * digitHeight);
      if (transparent)
        background->drawKeyed(context, place, source);
      else
        background->drawPlain(context, place, source);
    }
  }
  setDirty(false);
}

bool CSpecialDigit::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CSpecialDigit") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
