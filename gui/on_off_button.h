// COnOffButton: a two-state button. Its background is a strip of two images, each as high as the
// control: off at the top, on below it.
//
// Behaviour where nothing else fixes it:
// - A click toggles at the press (no tracking loop): an "on" button goes to the minimum, any
//   other to the maximum; the listener hears of it inside one begin/end of edit.
// - "On" means a value at or above the middle of the range, so a host that automates the
//   parameter with in-between values sees the state it would expect; NaN shows "off".
// - Control-click sets the default value, which starts at the minimum (off).
// - With the focus, Space, Return and Enter toggle it like a click; the wheel is left to the
//   host, so that scrolling over a panel never flips a switch.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class COnOffButton : public CControl {
 public:
  // background: the two-image strip, retained; may be null.
  COnOffButton(const CRectangle& size, CControlListener* listener, std::int32_t tag,
               CBitmap* background);
  ~COnOffButton() override;

  // Draws the off or on image (source offset = background offset + the image's row).
  void paint(CDrawContext* context) override;
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  // Space, Return and Enter toggle; 1 handled, -1 not.
  std::int32_t handleKeyDown(const VstKeyCode& keyCode) override;
  bool isKindOf(const char* className) const override;

  // At or above the middle of the range.
  bool isOn() const;
  // Sets the opposite state, inside one edit bracket, telling the listener.
  virtual void toggle(CDrawContext* context);

 protected:
  // The height of one image of the strip.
  virtual std::int32_t imageHeight() const;
};

}  // namespace QGUI
