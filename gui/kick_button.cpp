// The momentary button: the maximum while held on the button, the minimum otherwise.
#include "gui/kick_button.h"

#include <cstring>

#include "gui/constants.h"
#include "gui/control_gesture.h"
#include "shell/aeffect.h"

namespace QGUI {

CKickButton::CKickButton(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                         CBitmap* background, const CPosition& offset)
    : CControl(size, listener, tag, background) {
  backgroundOffset = offset;
  defaultValue = 0.0f;
  takesFocus = true;
}

CKickButton::~CKickButton() = default;

void CKickButton::paint(CDrawContext* context) {
  const bool pressed = value > minValue + (maxValue - minValue) * 0.5f;
  drawStripFrame(background, context, bounds, backgroundOffset, pressed ? 1 : 0, bounds.height(),
                 transparent);
  setDirty(false);
}

void CKickButton::mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) {
  if (gestureButtons(this, context, buttons, false) == 0) return;
  beginEdit();
  bool first = true;
  trackMouse(this, context, where, [&](const CPosition& at, std::int32_t held) {
    const float before = value;
    // The press itself always kicks, even when the button was let go before it was handled.
    const bool on = first || ((held & kButtonLeft) && hitsPoint(at));
    first = false;
    value = on ? maxValue : minValue;
    reportIfChanged(this, context, before);
  });
  // Released, or the editor closed under the press: the button is up again either way.
  const float before = value;
  value = minValue;
  reportIfChanged(this, context, before);
  endEdit();
}

std::int32_t CKickButton::handleKeyDown(const VstKeyCode& keyCode) {
  if (keyCode.virt != VKEY_SPACE && keyCode.virt != VKEY_RETURN && keyCode.virt != VKEY_ENTER)
    return -1;
  beginEdit();
  float before = value;
  value = maxValue;
  reportIfChanged(this, nullptr, before);
  before = value;
  value = minValue;
  reportIfChanged(this, nullptr, before);
  endEdit();
  return 1;
}

bool CKickButton::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CKickButton") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
