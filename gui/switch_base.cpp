// The N-position switch: position and value, the strip frame, press, wheel and keys.
#include "gui/switch_base.h"

#include <cmath>
#include <cstring>

#include "gui/control_gesture.h"
#include "shell/aeffect.h"

namespace QGUI {

// Fewer than one position becomes one. The default value is the minimum, and the switch takes
// focus so the arrow keys reach it.
CSwitchBase::CSwitchBase(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                         std::int32_t positions, std::int32_t frameHeight, CBitmap* background,
                         const CPosition& offset)
    : CControl(size, listener, tag, background),
      positions(positions < 1 ? 1 : positions),
      frameHeight(frameHeight) {
  backgroundOffset = offset;
  defaultValue = 0.0f;
  takesFocus = true;
}

CSwitchBase::~CSwitchBase() = default;

std::int32_t CSwitchBase::position() const {
  if (positions <= 1 || !(maxValue > minValue)) return 0;
  const double fraction = (static_cast<double>(value) - minValue) / (maxValue - minValue);
  if (!(fraction > 0.0)) return 0;  // NaN too
  if (fraction >= 1.0) return positions - 1;
  // Between positions the nearest one wins. With five positions over 0..1, value 0.6 gives 2.4 and
  // shows 2, while 0.65 gives 2.6 and shows 3.
  return static_cast<std::int32_t>(std::lround(fraction * (positions - 1)));
}

float CSwitchBase::valueOfPosition(std::int32_t index) const {
  if (positions <= 1 || index <= 0) return minValue;
  // The ends return the exact limits and inner positions interpolate: five positions over 0..1
  // give index 2 the value 0.5.
  if (index >= positions - 1) return maxValue;
  return minValue +
         (maxValue - minValue) * static_cast<float>(index) / static_cast<float>(positions - 1);
}

void CSwitchBase::paint(CDrawContext* context) {
  drawStripFrame(background, context, bounds, backgroundOffset, position(), frameHeight,
                 transparent);
  setDirty(false);
}

void CSwitchBase::selectPosition(CDrawContext* context, std::int32_t index) {
  const float before = value;
  const float target = valueOfPosition(index);
  // An unchanged value opens no edit bracket, which is why the wheel and keys report nothing at an
  // end.
  if (target == before) return;
  beginEdit();
  value = target;
  reportIfChanged(this, context, before);
  endEdit();
}

void CSwitchBase::mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) {
  if (gestureButtons(this, context, buttons, true) == 0) return;
  beginEdit();
  trackMouse(this, context, where, [&](const CPosition& at, std::int32_t) {
    const float before = value;
    // positionAt holds the pointer to the ends, so dragging past an end keeps the end position.
    // reportIfChanged tells the listener only of real changes.
    value = valueOfPosition(positionAt(at));
    reportIfChanged(this, context, before);
  });
  endEdit();
}

bool CSwitchBase::handleWheel(CDrawContext* context, const CPosition&, float distance) {
  if (!mouseEnabled) return false;
  if (!std::isfinite(distance)) return true;
  wheelRemainder += distance;
  // Fractions of a notch add up: three steps of 0.4 leave 1.2, so a whole notch of 1 is used and
  // 0.2 stays for the next.
  const float whole = std::trunc(wheelRemainder);
  if (whole == 0.0f) return true;
  wheelRemainder -= whole;
  // Far more notches than positions cannot overflow the index.
  const float bounded =
      std::fmax(std::fmin(whole, static_cast<float>(positions)), -static_cast<float>(positions));
  // The sum may leave the range, and valueOfPosition clamps it. When the value is at the maximum,
  // one more notch targets the same value, so nothing is reported.
  selectPosition(context, position() + static_cast<std::int32_t>(bounded));
  return true;
}

std::int32_t CSwitchBase::handleKeyDown(const VstKeyCode& keyCode) {
  std::int32_t target;
  std::int32_t step = 0;
  if (keyCode.virt == VKEY_HOME)
    target = 0;
  else if (keyCode.virt == VKEY_END)
    target = positions - 1;
  else if (stepForKey(keyCode.virt, step))
    target = position() + step;
  else
    return -1;
  selectPosition(nullptr, target);
  return 1;
}

bool CSwitchBase::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CSwitchBase") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
