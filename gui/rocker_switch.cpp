// The momentary three-way switch: pushed while held, back in the middle on release.
#include "gui/rocker_switch.h"

#include <cstring>

#include "gui/constants.h"
#include "gui/control_gesture.h"
#include "shell/aeffect.h"

namespace QGUI {

// The base control is built with the strip as its background; the switch then overrides the base's
// range and value fields in the constructor body.
CRockerSwitch::CRockerSwitch(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                             std::int32_t frameHeight, CBitmap* background, const CPosition& offset,
                             Orientation orientation)
    : CControl(size, listener, tag, background),
      frameHeight(frameHeight),
      orientation(orientation) {
  backgroundOffset = offset;
  // A range of -1 to 1 with 0 at rest gives the three positions -1, 0 and +1; these fields can be
  // changed later, and restValue and frameIndex follow them.
  minValue = -1.0f;
  maxValue = 1.0f;
  value = 0.0f;
  defaultValue = 0.0f;
  takesFocus = true;
}

CRockerSwitch::~CRockerSwitch() = default;

float CRockerSwitch::restValue() const {
  // The midpoint of whatever the range is now: -1 to 1 gives 0, and 0 to 1 would give 0.5.
  return minValue + (maxValue - minValue) * 0.5f;
}

std::int32_t CRockerSwitch::frameIndex() const {
  // With the range -1 to 1 the quarter is 0.5: the value -0.6 shows frame 0, 0.5 shows frame 2,
  // and 0.2 shows frame 1. NaN fails both comparisons and so falls through to the middle.
  const float quarter = (maxValue - minValue) * 0.25f;
  if (value <= minValue + quarter) return 0;
  if (value >= maxValue - quarter) return 2;
  return 1;  // NaN too
}

void CRockerSwitch::paint(CDrawContext* context) {
  drawStripFrame(background, context, bounds, backgroundOffset, frameIndex(), frameHeight,
                 transparent);
  setDirty(false);
}

float CRockerSwitch::valueAt(const CPosition& where) const {
  // A pointer dragged outside the control gives the rest value, so the switch springs back while
  // the button is still held.
  if (!hitsPoint(where)) return restValue();
  if (orientation == kVertical) {
    // Integer halves: a control of odd height gives the middle row to the lower half.
    return where.y < bounds.top + bounds.height() / 2 ? maxValue : minValue;
  }
  // Integer halves again: with left 0 and width 11 the split is at 5, so x 0 to 4 pushes to the
  // minimum and x 5 to 10 to the maximum.
  return where.x < bounds.left + bounds.width() / 2 ? minValue : maxValue;
}

void CRockerSwitch::mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) {
  // No buttons from the gesture means the press is ignored and no edit bracket is opened.
  if (gestureButtons(this, context, buttons, false) == 0) return;
  beginEdit();
  bool first = true;
  // The callback gets the pointer and the held buttons on each tracked step; the first flag makes
  // the first step use the press position.
  trackMouse(this, context, where, [&](const CPosition& at, std::int32_t held) {
    const float before = value;
    // The press position pushes even when the button is already up again.
    if (first)
      value = valueAt(where);
    else
      value = (held & kButtonLeft) ? valueAt(at) : restValue();
    first = false;
    reportIfChanged(this, context, before);
  });
  // Released, or the editor closed under the press: the switch springs back either way.
  const float before = value;
  // This runs after tracking returns, whatever the reason, so the value always ends at rest with
  // the change reported inside the same edit bracket.
  value = restValue();
  reportIfChanged(this, context, before);
  endEdit();
}

// The context may be null here, as it is for key presses.
void CRockerSwitch::pushOnce(CDrawContext* context, float end) {
  beginEdit();
  float before = value;
  value = end;
  reportIfChanged(this, context, before);
  before = value;
  value = restValue();
  reportIfChanged(this, context, before);
  endEdit();
}

bool CRockerSwitch::handleWheel(CDrawContext* context, const CPosition&, float distance) {
  if (!mouseEnabled) return false;
  // A distance of exactly zero pushes nothing but still counts as handled.
  if (distance > 0.0f)
    pushOnce(context, maxValue);
  else if (distance < 0.0f)
    pushOnce(context, minValue);
  return true;
}

std::int32_t CRockerSwitch::handleKeyDown(const VstKeyCode& keyCode) {
  // Only the arrows along the switch's own axis count: a vertical switch answers up and down, a
  // horizontal one right and left, and any other key returns -1 as not handled.
  const bool vertical = orientation == kVertical;
  const unsigned char more = vertical ? VKEY_UP : VKEY_RIGHT;
  const unsigned char less = vertical ? VKEY_DOWN : VKEY_LEFT;
  if (keyCode.virt == more)
    pushOnce(nullptr, maxValue);
  else if (keyCode.virt == less)
    pushOnce(nullptr, minValue);
  else
    return -1;
  return 1;
}

bool CRockerSwitch::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CRockerSwitch") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
