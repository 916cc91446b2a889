// The rotary knob: angle geometry, drawn or bitmap handle, mouse drags, wheel and arrow keys.
#include "gui/knob.h"

#include <cmath>
#include <cstring>

#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "shell/aeffect.h"

namespace QGUI {

namespace {

constexpr float kTwoPi = 6.2831855f;               // 2 pi as a float, for adding and subtracting
constexpr double kTwoPiExact = 6.283185307179586;  // 2 pi as a double, for the wrap test
constexpr float kDefaultStartAngle = 3.9269907f;   // 225 degrees: lower left
constexpr float kDefaultRangeAngle = -4.712389f;   // -270 degrees: clockwise over the top
constexpr float kDragRange = 200.0f;               // pixels of a full linear drag
constexpr std::int32_t kKnobModeLinear = 2;

// Truncates toward zero into a pixel coordinate. A value that is not a number (a NaN value or a
// degenerate angle range) or lies beyond the coordinate range is not converted blindly: NaN
// gives 0 and the rest is held to the 32-bit range.
std::int32_t toPixel(double v) {
  // The test is false only for NaN, since NaN is the one value that does not equal itself.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

// Half the handle's width plus 2.5, truncated. A handle 10 pixels wide gives 7.5, so the inset is
// 7.
std::int32_t handleInset(const CBitmap* handle) {
  return toPixel(0.5 * handle->width + 2.5);
}

}  // namespace

CKnob::CKnob(const CRectangle& size, CControlListener* listener, std::int32_t tag,
             CBitmap* background, CBitmap* handle, const CPosition& offset)
    : CControl(size, listener, tag, background), bitmapOffset(offset), handleBitmap(handle) {
  if (handleBitmap) {
    handleBitmap->retain();
    inset = handleInset(handleBitmap);
  } else {
    inset = 3;
  }
  handleColor = kWhiteColor;
  handleShadowColor = kGreyColor;
  radius = static_cast<float>(size.right - size.left) * 0.5f;
  // Both setters run recomputeAngles, which uses the range minValue..maxValue set at this point.
  // The second call leaves the derived values matching both angles.
  setStartAngle(kDefaultStartAngle);
  setRangeAngle(kDefaultRangeAngle);
  zoomFactor = 1.5f;
  takesFocus = true;
}

CKnob::~CKnob() {
  if (handleBitmap) handleBitmap->release();
}

void CKnob::paint(CDrawContext* context) {
  if (background && context) {
    if (transparent)
      background->drawKeyed(context, bounds, bitmapOffset);
    else
      background->drawPlain(context, bounds, bitmapOffset);
  }
  drawHandle(context);
  setDirty(false);
}

// A handle bitmap is centred on the point valueToPoint gives. Without one, a shadow line runs from
// the tip to the centre, then the handle line is drawn one pixel right and up.
void CKnob::drawHandle(CDrawContext* context) {
  if (!context) return;
  CPosition p;
  valueToPoint(p);
  if (handleBitmap) {
    const std::int32_t w = handleBitmap->width;
    const std::int32_t h = handleBitmap->height;
    const CRectangle r(CPosition(p.x + bounds.left - w / 2, p.y + bounds.top - h / 2), w, h);
    handleBitmap->drawKeyed(context, r, CPosition(0, 0));
    return;
  }
  CPosition c((bounds.right - bounds.left) / 2 + bounds.left - 1,
              (bounds.bottom - bounds.top) / 2 + bounds.top);
  CPosition e(p.x + bounds.left - 1, p.y + bounds.top);
  context->setPenColor(handleShadowColor);
  context->moveTo(e);
  context->lineTo(c);
  e.offset(1, -1);
  c.offset(1, -1);
  context->setPenColor(handleColor);
  context->moveTo(e);
  context->lineTo(c);
}

void CKnob::mouseDown(CDrawContext* context, const CPosition& pressPoint, std::int32_t buttons) {
  if (!mouseEnabled) return;
  // Without a context the mouse cannot be read: the drag ends after its first pass.
  auto readButtons = [context] { return context ? context->queryMouseButtons() : 0; };
  if (buttons == -1) buttons = readButtons();
  if (!(buttons & kButtonLeft)) return;
  if (listener && (buttons & kModifierMask)) {
    if (listener->modifierClicked(context, this, buttons) != 0) return;
  }
  if (checkResetToDefault(context, buttons)) return;

  float old = oldValue;
  float entryValue = value;
  const float middle = (maxValue - minValue) * 0.5f;
  std::int32_t previousButtons = buttons;

  // The drag is linear when the knob mode is linear or Alt is held, but not both. With mode 2 and
  // Alt held, it is circular.
  const std::int32_t mode = parentFrame ? parentFrame->knobMode() : 0;
  const bool altHeld = (buttons & kModifierAlt) != 0;
  const bool linear = (mode == kKnobModeLinear) != altHeld;

  CPosition firstPoint;
  float coef;
  if (linear) {
    float range = kDragRange;
    if (buttons & kModifierShift) range *= zoomFactor;
    firstPoint = pressPoint;
    // With the range 0..1, a drag of 200 pixels covers it all, which is 0.005 per pixel. With
    // Shift and a zoom of 1.5 it takes 300 pixels.
    coef = (maxValue - minValue) / range;
  } else {
    coef = (maxValue - minValue) / kDragRange;
    CPosition p = pressPoint - bounds.topLeft();
    // old is the value under the press point. The circular branch compares each new value with it
    // to spot a jump across the gap.
    old = valueFromPoint(p);
  }

  beginEdit();
  CPosition where = pressPoint;
  CPosition lastWhere(-1, -1);
  do {
    buttons = readButtons();
    if (where.x != lastWhere.x || where.y != lastWhere.y) {
      const CPosition processed = where;
      if (linear) {
        // Moving right and moving up both raise the value. 10 pixels right and 5 up give a diff of
        // 15.
        const std::int32_t diff = (where.x - firstPoint.x) + (firstPoint.y - where.y);
        if (buttons != previousButtons) {
          // Shift pressed or released: change the speed from here on without a jump.
          float range = kDragRange;
          if (buttons & kModifierShift) range *= zoomFactor;
          const float coef2 = (maxValue - minValue) / range;
          // This keeps entryValue + diff * coef the same after the change. For example, diff 100
          // at 0.005 gives 0.5. Switching to 0.00333 adds 100 * 0.001667 to entryValue, and the
          // value stays 0.5.
          entryValue += static_cast<float>(diff) * (coef - coef2);
          coef = coef2;
          previousButtons = buttons;
        }
        value = entryValue + static_cast<float>(diff) * coef;
        clampValue();
      } else {
        where -= bounds.topLeft();
        // where is turned into control coordinates here, so processed keeps the frame position
        // that lastWhere is compared against.
        const float v = valueFromPoint(where);
        value = v;
        // A jump of more than half the range went across the gap: stay at the end the
        // pointer came from.
        if (old - v > middle)
          value = maxValue;
        else if (v - old > middle)
          value = minValue;
        else
          old = v;
      }
      // The listener is told only while the control is dirty, so a pass that leaves the value
      // where it was reports nothing.
      if (isDirty() && listener) listener->valueChanged(context, this);
      lastWhere = processed;
    }
    // Reads the pointer for the next pass, then idleStep lets the editor idle while the loop holds
    // the thread.
    mousePosition(context, where);
    idleStep();
    // The host closed the editor (or destroyed its window) while it was idled: the frame only
    // lives on until this press is handled, so the drag ends here.
    if (!parentFrame || !parentFrame->isOpen()) break;
  } while (buttons & kButtonLeft);
  endEdit();
}

std::int32_t CKnob::handleKeyDown(const VstKeyCode& keyCode) {
  float step;
  switch (keyCode.virt) {
    case VKEY_UP:
    case VKEY_RIGHT:
      step = 1.0f;
      break;
    case VKEY_DOWN:
    case VKEY_LEFT:
      step = -1.0f;
      break;
    default:
      return -1;
  }
  // Shift makes the step a tenth. With a wheelIncrement of 0.1, an arrow moves 0.1, or 0.01 with
  // Shift.
  if (keyCode.modifier & MODIFIER_SHIFT)
    value += step * 0.1f * wheelIncrement;
  else
    value += step * wheelIncrement;
  clampValue();
  // The begin and end of the edit bracket only a change that was made, so a key pressed at the end
  // of the range sends nothing.
  if (isDirty() && listener) {
    beginEdit();
    listener->valueChanged(nullptr, this);
    endEdit();
  }
  return 1;
}

bool CKnob::handleWheel(CDrawContext* context, const CPosition&, float distance) {
  if (!mouseEnabled) return false;
  // Shift is read from the context's button state. Without a context there is no fine step.
  const std::int32_t buttons = context ? context->queryMouseButtons() : 0;
  if (buttons & kModifierShift)
    value += distance * 0.1f * wheelIncrement;
  else
    value += distance * wheelIncrement;
  clampValue();
  if (isDirty() && listener) {
    beginEdit();
    listener->valueChanged(context, this);
    endEdit();
  }
  return true;
}

bool CKnob::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CKnob") == 0 || CControl::isKindOf(className);
}

void CKnob::setStartAngle(float val) {
  startAngle = val;
  recomputeAngles();
}

float CKnob::getStartAngle() const {
  return startAngle;
}

void CKnob::setRangeAngle(float val) {
  rangeAngle = val;
  recomputeAngles();
}

float CKnob::getRangeAngle() const {
  return rangeAngle;
}

void CKnob::recomputeAngles() {
  valuePerRadian = (maxValue - minValue) / rangeAngle;
  valueAtZeroAngle = minValue - valuePerRadian * startAngle;
  halfGapAngle = (kTwoPi - std::fabs(rangeAngle)) * 0.5f;
  setDirty(true);
}

// The point is relative to the control's top-left, and y is flipped because the screen's y grows
// downward. With radius 20, inset 3 and angle 3.927, the point is (8, 32).
void CKnob::valueToPoint(CPosition& point) const {
  const float angle = (value - valueAtZeroAngle) / valuePerRadian;
  const double reach = static_cast<double>(radius) - inset;
  point.x = toPixel(radius + std::cos(static_cast<double>(angle)) * reach + 0.5);
  point.y = toPixel(radius - std::sin(static_cast<double>(angle)) * reach + 0.5);
}

// Takes the pointer's angle about the centre, with y flipped, in 0..2 pi. A point in the gap goes
// to the nearer end. Otherwise the angle is unwrapped and mapped linearly.
float CKnob::valueFromPoint(CPosition& point) const {
  float a = static_cast<float>(
      std::atan2(static_cast<double>(radius) - point.y, static_cast<double>(point.x) - radius));
  if (a < 0.0f) a += kTwoPi;
  float d = a - startAngle;
  auto wrapped = [](float w) {
    if (w < 0.0f)
      w += kTwoPi;
    else if (w > kTwoPiExact)
      w -= kTwoPi;
    return w;
  };
  // With a clockwise range, w is measured from the end angle. Angles past the range snap to the
  // minimum, and those past half the gap snap to the maximum. Straight up (1.571) gives d = 2.356,
  // so the value is 1 - 0.2122 * 2.356 = 0.5.
  if (rangeAngle < 0.0f) {
    d = d - rangeAngle;
    const float w = wrapped(d);
    if (w > halfGapAngle - rangeAngle) return maxValue;
    if (w > -rangeAngle) return minValue;
    if (d > halfGapAngle - rangeAngle)
      d -= kTwoPi;
    else if (d < -halfGapAngle)
      d += kTwoPi;
    return valuePerRadian * d + maxValue;
  }
  // With a counterclockwise range, w is measured from the start: just past the range gives the
  // maximum, and beyond half the gap gives the minimum.
  const float w = wrapped(d);
  if (w > rangeAngle + halfGapAngle) return minValue;
  if (w > rangeAngle) return maxValue;
  if (d > rangeAngle + halfGapAngle)
    d -= kTwoPi;
  else if (d < -halfGapAngle)
    d += kTwoPi;
  return valuePerRadian * d + minValue;
}

// Does not mark the knob dirty, so the handle moves at the next redraw.
void CKnob::setInset(std::int32_t val) {
  inset = val;
}

void CKnob::setHandleShadowColor(const CRgbaColor& color) {
  handleShadowColor = color;
  setDirty(true);
}

void CKnob::setHandleColor(const CRgbaColor& color) {
  handleColor = color;
  setDirty(true);
}

// The old handle is released before the new one is retained. The inset is recomputed only when a
// bitmap is given.
void CKnob::setHandleBitmap(CBitmap* bitmap) {
  if (handleBitmap) {
    handleBitmap->release();
    handleBitmap = nullptr;
  }
  if (bitmap) {
    handleBitmap = bitmap;
    handleBitmap->retain();
    inset = handleInset(handleBitmap);
  }
}

// Used at the next press, or when Shift changes during a linear drag.
void CKnob::setZoomFactor(float val) {
  zoomFactor = val;
}

float CKnob::getZoomFactor() const {
  return zoomFactor;
}

}  // namespace QGUI
