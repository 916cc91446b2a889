// The linear slider: handle placement, the three drag modes with Shift for fine steps, the wheel
// and the arrow keys.
#include "gui/slider.h"

#include <cmath>
#include <cstring>

#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/control_gesture.h"
#include "gui/draw_context.h"
#include "shell/aeffect.h"

namespace QGUI {

namespace {

constexpr float kKnobDragRange = 200.0f;  // pixels of a full drag in knob mode, as the knob's

}  // namespace

CSlider::CSlider(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                 std::int32_t minPos, std::int32_t maxPos, CBitmap* handle, CBitmap* background,
                 const CPosition& offset, std::int32_t style)
    : CControl(size, listener, tag, background), minPos(minPos), maxPos(maxPos), style(style) {
  backgroundOffset = offset;
  // setHandle retains the bitmap, and the destructor gives that reference back.
  setHandle(handle);
  takesFocus = true;
}

CSlider::~CSlider() {
  if (handle) handle->release();
}

void CSlider::setMode(Mode val) {
  mode = val;
}

CSlider::Mode CSlider::getMode() const {
  return mode;
}

void CSlider::setZoomFactor(float factor) {
  zoomFactor = factor;
}

float CSlider::getZoomFactor() const {
  return zoomFactor;
}

void CSlider::setHandle(CBitmap* bitmap) {
  // Retain first: the new handle may be the one held now.
  if (bitmap) bitmap->retain();
  if (handle) handle->release();
  handle = bitmap;
  setDirty(true);
}

void CSlider::setHandleOffset(std::int32_t offset) {
  handleOffset = offset;
  // Once an offset is set, it replaces centring across the axis in handleRect.
  handleOffsetSet = true;
  setDirty(true);
}

std::int32_t CSlider::handleLength() const {
  if (!handle) return 0;
  return isVertical() ? handle->height : handle->width;
}

std::int32_t CSlider::handleBreadth() const {
  if (!handle) return 0;
  return isVertical() ? handle->width : handle->height;
}

std::int32_t CSlider::travel() const {
  // Computed in 64 bits: minPos 0, maxPos 120 and a 20-pixel handle give a travel of 100; a
  // negative result gives 0.
  const std::int64_t t = static_cast<std::int64_t>(maxPos) - minPos - handleLength();
  return t > 0 ? static_cast<std::int32_t>(t) : 0;
}

bool CSlider::minimumAtStart() const {
  // Vertical sliders start at the minimum only with kTop; horizontal ones start at it unless
  // kRight is set.
  return isVertical() ? (style & kTop) != 0 : (style & kRight) == 0;
}

std::int32_t CSlider::towardsMaximum(const CPosition& where) const {
  const std::int32_t along = isVertical() ? where.y : where.x;
  // The coordinate is negated when the maximum is at the start, so a larger result always means
  // nearer the maximum.
  return minimumAtStart() ? along : -along;
}

float CSlider::clamped(float v) const {
  if (!(v >= minValue)) return minValue;  // NaN too
  if (v > maxValue) return maxValue;
  return v;
}

float CSlider::valuePerPixel() const {
  const float range = maxValue - minValue;
  // In knob mode the whole range takes 200 pixels, whatever the travel.
  if (mode == kKnobMode) return range / kKnobDragRange;
  // A slider without room to move still answers to the pointer, one pixel per range.
  const std::int32_t t = travel();
  return range / static_cast<float>(t > 0 ? t : 1);
}

CRectangle CSlider::handleRect() const {
  const float range = maxValue - minValue;
  // For the range 0 to 1 with value 0.25 and a travel of 100, the handle moves 25 pixels: lead is
  // minPos + 25 with the minimum at the start, or minPos + 75 otherwise. A zero range puts the
  // handle at the minimum.
  float fraction = range != 0.0f ? (clamped(value) - minValue) / range : 0.0f;
  if (!(fraction >= 0.0f)) fraction = 0.0f;
  if (fraction > 1.0f) fraction = 1.0f;
  const std::int32_t t = travel();
  const auto moved = static_cast<std::int32_t>(std::lround(static_cast<double>(fraction) * t));
  const std::int32_t lead = minimumAtStart() ? minPos + moved : minPos + t - moved;
  // Without a set offset, the handle is centred across: a breadth of 30 and a handle of 20 give 5.
  const std::int32_t across =
      handleOffsetSet ? handleOffset
                      : ((isVertical() ? bounds.width() : bounds.height()) - handleBreadth()) / 2;
  if (isVertical())
    return CRectangle(CPosition(bounds.left + across, bounds.top + lead), handleBreadth(),
                      handleLength());
  return CRectangle(CPosition(bounds.left + lead, bounds.top + across), handleLength(),
                    handleBreadth());
}

float CSlider::valueFromPoint(const CPosition& where) const {
  const std::int32_t t = travel();
  // With no travel, every point maps to the minimum.
  if (t <= 0) return minValue;
  const std::int32_t along = isVertical() ? where.y - bounds.top : where.x - bounds.left;
  // Half the handle is taken off, so the pointer maps to the handle's centre. With top 0, minPos
  // 0, a 20-pixel handle and a travel of 100, y 60 gives lead 50 and fraction 0.5.
  const double lead = static_cast<double>(along) - handleLength() / 2.0;
  double fraction = (lead - minPos) / t;
  if (!minimumAtStart()) fraction = 1.0 - fraction;
  if (fraction < 0.0) fraction = 0.0;
  if (fraction > 1.0) fraction = 1.0;
  return clamped(minValue + static_cast<float>(fraction) * (maxValue - minValue));
}

void CSlider::paint(CDrawContext* context) {
  if (background && context) {
    // A transparent slider draws its background keyed.
    if (transparent)
      background->drawKeyed(context, bounds, backgroundOffset);
    else
      background->drawPlain(context, bounds, backgroundOffset);
  }
  // The handle is always drawn keyed, from its bitmap's corner.
  if (handle && context) handle->drawKeyed(context, handleRect(), CPosition(0, 0));
  setDirty(false);
}

void CSlider::mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) {
  buttons = gestureButtons(this, context, buttons, true);
  if (buttons == 0) return;

  const bool fineAtPress = (buttons & kModifierShift) != 0;
  const CRectangle grip = handleRect();
  const bool onHandle = grip.contains(where);
  const float before = value;
  // The drag runs from an anchor: a value and the pointer's place when it was taken. The value
  // is the anchor's plus the pointer's movement since, at the speed of the moment.
  float anchorValue = clamped(value);
  // Touch mode jumps to the pressed point unless Shift is held or the press is on the handle.
  if (mode == kTouchMode && !fineAtPress && !onHandle) anchorValue = valueFromPoint(where);
  std::int32_t anchorPixel = towardsMaximum(where);
  bool fine = fineAtPress;
  // Fine speed divides by the zoom factor: 0.01 per pixel at factor 10 gives 0.001. A factor of
  // zero or below leaves the speed unchanged.
  auto speed = [this](bool slow) {
    const float perPixel = valuePerPixel();
    return slow && zoomFactor > 0.0f ? perPixel / zoomFactor : perPixel;
  };

  beginEdit();
  // A touch-mode jump is reported inside the edit bracket before tracking starts.
  value = anchorValue;
  reportIfChanged(this, context, before);
  trackMouse(this, context, where, [&](const CPosition& at, std::int32_t held) {
    const float previous = value;
    const std::int32_t pixel = towardsMaximum(at);
    // The value is computed from the anchor each step, not added up step by step, so clamping at
    // an end loses no pointer travel.
    const float moved = static_cast<float>(pixel - anchorPixel) * speed(fine);
    value = clamped(anchorValue + moved);
    const bool nowFine = (held & kModifierShift) != 0;
    // Rebasing the anchor on the current value and pixel keeps the value where it is when the
    // speed switches.
    if (nowFine != fine) {
      // Shift pressed or released: the speed changes from this point on, without a jump.
      anchorValue = value;
      anchorPixel = pixel;
      fine = nowFine;
    }
    reportIfChanged(this, context, previous);
  });
  endEdit();
}

bool CSlider::handleWheel(CDrawContext* context, const CPosition&, float distance) {
  if (!mouseEnabled) return false;
  const std::int32_t buttons = context ? context->queryMouseButtons() : 0;
  // Shift, read from the button state, makes the step a tenth: an increment of 0.05 becomes 0.005.
  const float step = (buttons & kModifierShift) ? 0.1f * wheelIncrement : wheelIncrement;
  const float before = value;
  value = clamped(value + distance * step);
  // An edit bracket is sent only when the value changed, so a wheel at an end sends nothing but is
  // still taken.
  if (value != before) {
    beginEdit();
    reportIfChanged(this, context, before);
    endEdit();
  }
  return true;
}

std::int32_t CSlider::handleKeyDown(const VstKeyCode& keyCode) {
  float direction;
  // Up and right always raise the value and down and left lower it, whatever the slider's
  // orientation or direction.
  switch (keyCode.virt) {
    case VKEY_UP:
    case VKEY_RIGHT:
      direction = 1.0f;
      break;
    case VKEY_DOWN:
    case VKEY_LEFT:
      direction = -1.0f;
      break;
    default:
      return -1;
  }
  const float step = (keyCode.modifier & MODIFIER_SHIFT) ? 0.1f * wheelIncrement : wheelIncrement;
  const float before = value;
  value = clamped(value + direction * step);
  if (value != before) {
    beginEdit();
    reportIfChanged(this, nullptr, before);
    endEdit();
  }
  // The key counts as handled even when the value was already at an end.
  return 1;
}

bool CSlider::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CSlider") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
