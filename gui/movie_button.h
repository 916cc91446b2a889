// CMovieButton: an on/off button shown from a strip of two frames of a given height (off at the
// top, on below), read from a source offset, so that one strip can hold several buttons.
//
// Behaviour where nothing else fixes it:
// - The press shows and reports the opposite state at once; while the button is held, dragging
//   off it shows the state it had before (reported) and back on the opposite one again, so a
//   click can be taken back by moving away before releasing, as with push buttons elsewhere.
//   One begin/end of edit covers the press.
// - On/off, Control-click and keys as COnOffButton: on at or above the middle of the range,
//   Control-click sets the default (the minimum unless changed), Space, Return and Enter
//   toggle; the wheel is left to the host.
#pragma once

#include <cstdint>

#include "gui/on_off_button.h"

namespace QGUI {

class CMovieButton : public COnOffButton {
 public:
  // background: the strip, retained; may be null. frameHeight: the height of one frame.
  CMovieButton(const CRectangle& size, CControlListener* listener, std::int32_t tag,
               std::int32_t frameHeight, CBitmap* background, const CPosition& offset);
  ~CMovieButton() override;

  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  bool isKindOf(const char* className) const override;

 protected:
  std::int32_t imageHeight() const override;

  std::int32_t frameHeight;
};

}  // namespace QGUI
