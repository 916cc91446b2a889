// CAutoAnimation: an animation from a vertical strip of images (its background bitmap, frame 0 at
// the top, each frame as wide as the control) that runs by itself while switched on.
//
// Choices where nothing else specifies them:
// - A left click switches the animation on, the next one off: the value is 1 while it runs and
//   0 while it stands, and each click is one gesture (begin of edit, the listener told, end of
//   edit). Control-click does not reset it; other buttons do nothing.
// - While it runs, the frame's idle steps it: one frame per frame interval (100 ms unless set)
//   by the frame's tick count, wrapping from the last frame to frame 0. Idle calls between steps
//   draw nothing; a host that idles slowly skips frames rather than slowing the animation down.
// - Switched off, it stays on the frame it reached; nextFrame and previousFrame step it by hand
//   (wrapping), whether it runs or not.
// - Outside a frame there is no clock: it does not step by itself.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CAutoAnimation : public CControl {
 public:
  // Frame height = the control's height, frame count = strip height / frame height.
  CAutoAnimation(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                 CBitmap* background, const CPosition& offset = CPosition(0, 0));
  CAutoAnimation(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                 std::int32_t subPixmaps, std::int32_t heightOfOneImage, CBitmap* background,
                 const CPosition& offset = CPosition(0, 0));
  ~CAutoAnimation() override;

  void paint(CDrawContext* context) override;
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  // Dirty while running once the next step is due, besides the control's own rule.
  bool isDirty() const override;
  bool isKindOf(const char* className) const override;

  // Starts or stops the animation (no listener call); value 1 while running, 0 while not.
  virtual void setRunning(bool run);
  virtual bool isRunning() const;
  // Steps one frame forward or back, wrapping at the ends.
  virtual void nextFrame();
  virtual void previousFrame();
  // Milliseconds per frame while running; values below 1 count as 1.
  virtual void setFrameInterval(std::int32_t milliseconds);
  std::int32_t getFrameInterval() const { return frameInterval; }
  // The frame shown now, or at the next paint when a step is due.
  std::int32_t currentFrame() const;
  std::int32_t getFrameCount() const { return frameCount; }

 protected:
  // The frame's tick count; 0 outside a frame.
  std::uint32_t now() const;
  // Frames due since the last step, by the clock.
  std::uint32_t stepsDue() const;

  CPosition frameOffset;
  std::int32_t frameCount;
  std::int32_t frameHeight;
  std::int32_t frame = 0;
  std::int32_t frameInterval = 100;
  bool running = false;
  std::uint32_t lastStepTicks = 0;  // clock of the last step while running
};

}  // namespace QGUI
