// The auto animation: a strip of frames stepped by the clock while running, switched by clicks.
#include "gui/auto_animation.h"

#include <cstring>

#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"

namespace QGUI {

CAutoAnimation::CAutoAnimation(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                               CBitmap* background, const CPosition& offset)
    : CAutoAnimation(size, listener, tag, 0, size.height(), background, offset) {
  // Counts the whole frames that fit the strip: a 300-pixel strip on a 50-pixel control gives 6.
  // With no bitmap or a zero height, the delegated count of 0 stays.
  if (background && frameHeight > 0) frameCount = background->height / frameHeight;
}

CAutoAnimation::CAutoAnimation(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                               std::int32_t subPixmaps, std::int32_t heightOfOneImage,
                               CBitmap* background, const CPosition& offset)
    : CControl(size, listener, tag, background),
      frameOffset(offset),
      frameCount(subPixmaps),
      frameHeight(heightOfOneImage) {}

CAutoAnimation::~CAutoAnimation() = default;

std::uint32_t CAutoAnimation::now() const {
  return parentFrame ? static_cast<std::uint32_t>(parentFrame->ticks()) : 0u;
}

std::uint32_t CAutoAnimation::stepsDue() const {
  // The division is safe because frameInterval is at least 1 (100 by default, clamped by
  // setFrameInterval).
  if (!running || !parentFrame || frameCount <= 1) return 0;
  // Unsigned: the tick count wraps after 49.7 days and the difference stays right.
  return (now() - lastStepTicks) / static_cast<std::uint32_t>(frameInterval);
}

std::int32_t CAutoAnimation::currentFrame() const {
  if (frameCount <= 1) return 0;
  // Reducing steps first keeps the sum small. For example, frame 4 of 6 with 250 ms elapsed at 100
  // ms gives 2 steps and frame 0.
  const std::uint32_t steps = stepsDue() % static_cast<std::uint32_t>(frameCount);
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(frame) + steps) %
                                   static_cast<std::uint32_t>(frameCount));
}

void CAutoAnimation::paint(CDrawContext* context) {
  const std::uint32_t steps = stepsDue();
  if (steps > 0) {
    frame = currentFrame();
    // Moves the clock by whole intervals only, so with 250 ms elapsed it advances 200 and the
    // leftover 50 counts toward the next step. frame is read first because currentFrame depends on
    // lastStepTicks.
    lastStepTicks += steps * static_cast<std::uint32_t>(frameInterval);
  }
  if (background && context && frameHeight > 0) {
    const CPosition source(frameOffset.x, frameOffset.y + frame * frameHeight);
    if (transparent)
      background->drawKeyed(context, bounds, source);
    else
      background->drawPlain(context, bounds, source);
  }
  // After painting, only a newly due step makes isDirty true again.
  setDirty(false);
}

bool CAutoAnimation::isDirty() const {
  return stepsDue() > 0 || CControl::isDirty();
}

void CAutoAnimation::mouseDown(CDrawContext* context, const CPosition&, std::int32_t buttons) {
  if (!mouseEnabled) return;
  // -1 asks the context for the buttons; with no context nothing is pressed and the click is
  // ignored.
  if (buttons == -1) buttons = context ? context->queryMouseButtons() : 0;
  if (!(buttons & kButtonLeft)) return;
  if (listener && (buttons & kModifierMask)) {
    // A nonzero answer from the listener consumes a modifier click, so it does not toggle.
    if (listener->modifierClicked(context, this, buttons) != 0) return;
  }
  beginEdit();
  setRunning(!running);
  if (listener) listener->valueChanged(context, this);
  endEdit();
}

void CAutoAnimation::setRunning(bool run) {
  // Restarting the clock here keeps time spent stopped from counting as steps.
  if (run && !running) lastStepTicks = now();
  if (!run && running) {
    // Keep the frame the clock has reached.
    frame = currentFrame();
  }
  running = run;
  value = run ? 1.0f : 0.0f;
}

bool CAutoAnimation::isRunning() const {
  return running;
}

void CAutoAnimation::nextFrame() {
  if (frameCount <= 0) return;
  // currentFrame already includes due steps; resetting lastStepTicks to now stops them from being
  // applied again at the next paint.
  frame = currentFrame() + 1 < frameCount ? currentFrame() + 1 : 0;
  lastStepTicks = now();
  setDirty(true);
}

void CAutoAnimation::previousFrame() {
  if (frameCount <= 0) return;
  frame = currentFrame() > 0 ? currentFrame() - 1 : frameCount - 1;
  lastStepTicks = now();
  setDirty(true);
}

void CAutoAnimation::setFrameInterval(std::int32_t milliseconds) {
  frameInterval = milliseconds < 1 ? 1 : milliseconds;
}

bool CAutoAnimation::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CAutoAnimation") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
