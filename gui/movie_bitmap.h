// CMovieBitmap: a display that shows one frame of a vertical strip of images (its background
// bitmap, frame 0 at the top, each frame as wide as the control) chosen by its value.
//
// Choices where nothing else specifies them:
// - The frame is the value's place in [min, max] times (frame count - 1), rounded down, as the
//   strip knob picks its frames; the maximum shows the last frame. Values outside the range
//   show the end frames, NaN shows frame 0.
// - It takes no mouse, wheel or keys; owners set its value.
// - A value change that does not change the frame does not repaint it.
// - Transparent: the frame is drawn colour-keyed, else plainly.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CMovieBitmap : public CControl {
 public:
  // Frame height = the control's height, frame count = strip height / frame height.
  CMovieBitmap(const CRectangle& size, CControlListener* listener, std::int32_t tag,
               CBitmap* background, const CPosition& offset = CPosition(0, 0));
  // offset: source offset of frame 0 inside the bitmap.
  CMovieBitmap(const CRectangle& size, CControlListener* listener, std::int32_t tag,
               std::int32_t subPixmaps, std::int32_t heightOfOneImage, CBitmap* background,
               const CPosition& offset = CPosition(0, 0));
  ~CMovieBitmap() override;

  void paint(CDrawContext* context) override;
  bool isDirty() const override;
  bool isKindOf(const char* className) const override;

  // The frame the current value shows.
  std::int32_t currentFrame() const;
  std::int32_t getFrameCount() const { return frameCount; }
  std::int32_t getFrameHeight() const { return frameHeight; }

 protected:
  CPosition frameOffset;
  std::int32_t frameCount;
  std::int32_t frameHeight;
  std::int32_t lastDrawnFrame = -1;
};

}  // namespace QGUI
