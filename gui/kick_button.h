// CKickButton: a momentary button that is 1 (the maximum) while held and 0 (the minimum)
// otherwise. Its background is a strip of two images, each as high as the control: released at
// the top, pressed below it.
//
// Behaviour where nothing else fixes it:
// - The press sets the maximum at once and the release the minimum; both are reported, inside
//   one begin/end of edit for the whole press.
// - Dragging off the button while holding it releases it (minimum, reported) and dragging back
//   on presses it again, as push buttons do; releasing off the button leaves it at the minimum
//   with nothing more to report.
// - No Control-click reset: the value at rest is already the minimum, and a Control-click kicks
//   like any click.
// - With the focus, Space, Return and Enter give one kick (maximum, then minimum, one bracket);
//   the wheel is left to the host.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CKickButton : public CControl {
 public:
  // background: the two-image strip, retained; may be null. offset: source offset of the strip.
  CKickButton(const CRectangle& size, CControlListener* listener, std::int32_t tag,
              CBitmap* background, const CPosition& offset = CPosition());
  ~CKickButton() override;

  // The pressed image while the value is above the middle of the range, else the released one.
  void paint(CDrawContext* context) override;
  // Tracks the press until the left button is released.
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  std::int32_t handleKeyDown(const VstKeyCode& keyCode) override;
  bool isKindOf(const char* className) const override;
};

}  // namespace QGUI
