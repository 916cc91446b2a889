// The strip on/off button that follows the pointer while held.
#include "gui/movie_button.h"

#include <cstring>

#include "gui/constants.h"
#include "gui/control_gesture.h"

namespace QGUI {

CMovieButton::CMovieButton(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                           std::int32_t frameHeight, CBitmap* background, const CPosition& offset)
    : COnOffButton(size, listener, tag, background), frameHeight(frameHeight) {
  // backgroundOffset is the inherited source offset that paint uses, set after the base has been
  // built.
  backgroundOffset = offset;
}

CMovieButton::~CMovieButton() = default;

// Replaces the base's image height (the control's height), so paint reads the on frame one
// frameHeight below the offset.
std::int32_t CMovieButton::imageHeight() const {
  return frameHeight;
}

void CMovieButton::mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) {
  // A zero from gestureButtons ends the press with no change and no edit bracket.
  if (gestureButtons(this, context, buttons, true) == 0) return;
  const float entryValue = value;
  // Both states are fixed at the press, so dragging only ever switches between the entry value and
  // this one.
  const float toggled = isOn() ? minValue : maxValue;
  beginEdit();
  bool first = true;
  // Each pointer report sets the toggled value while over the button and the entry value while off
  // it; reportIfChanged tells the listener only of real changes.
  trackMouse(this, context, where, [&](const CPosition& at, std::int32_t) {
    const float before = value;
    // The press position counts as on the button, whatever the pointer did since.
    value = first || hitsPoint(at) ? toggled : entryValue;
    first = false;
    reportIfChanged(this, context, before);
  });
  endEdit();
}

bool CMovieButton::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CMovieButton") == 0 || COnOffButton::isKindOf(className);
}

}  // namespace QGUI
