// The two-state button: toggles at a click or key, draws its off or on image.
#include "gui/on_off_button.h"

#include <cstring>

#include "gui/control_gesture.h"
#include "shell/aeffect.h"

namespace QGUI {

COnOffButton::COnOffButton(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                           CBitmap* background)
    : CControl(size, listener, tag, background) {
  // The default used by Control-click is the minimum, which isOn reads as off.
  defaultValue = 0.0f;
  // Taking focus lets Space, Return and Enter reach handleKeyDown.
  takesFocus = true;
}

COnOffButton::~COnOffButton() = default;

bool COnOffButton::isOn() const {
  // For a range of 0 to 1, 0.5 is on and 0.49 is off; NaN fails the comparison and so reads as
  // off.
  return value >= minValue + (maxValue - minValue) * 0.5f;
}

std::int32_t COnOffButton::imageHeight() const {
  return bounds.height();
}

void COnOffButton::paint(CDrawContext* context) {
  // Frame 1 (on) is read one imageHeight below backgroundOffset, so subclasses with taller strips
  // only override imageHeight.
  drawStripFrame(background, context, bounds, backgroundOffset, isOn() ? 1 : 0, imageHeight(),
                 transparent);
  setDirty(false);
}

void COnOffButton::toggle(CDrawContext* context) {
  const float before = value;
  beginEdit();
  // An in-between value that is not on, such as 0.3 in 0 to 1, goes to the maximum, not the
  // minimum.
  value = isOn() ? minValue : maxValue;
  reportIfChanged(this, context, before);
  endEdit();
}

void COnOffButton::mouseDown(CDrawContext* context, const CPosition&, std::int32_t buttons) {
  if (gestureButtons(this, context, buttons, true) == 0) return;
  toggle(context);
}

std::int32_t COnOffButton::handleKeyDown(const VstKeyCode& keyCode) {
  if (keyCode.virt != VKEY_SPACE && keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_ENTER)
    return -1;
  // The key path has no drawing context, so the change is reported without one.
  toggle(nullptr);
  // 1 tells the caller the key was used; -1 leaves it to the host.
  return 1;
}

bool COnOffButton::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "COnOffButton") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
