// The movie bitmap: picks the strip frame of its value.
#include "gui/movie_bitmap.h"

#include <cstring>

#include "gui/bitmap.h"
#include "gui/draw_context.h"
#include "gui/strip_frames.h"

namespace QGUI {

// Delegates with a frame count of 0 and a frame height equal to the control's height, then derives
// the count from the strip when there is one. For example, a 400-high strip on a 40-high control
// gives 10 frames; without a background, or with a zero height, the count stays 0.
CMovieBitmap::CMovieBitmap(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                           CBitmap* background, const CPosition& offset)
    : CMovieBitmap(size, listener, tag, 0, size.height(), background, offset) {
  // Integer division drops a partial frame at the bottom of the strip: a 410-high strip with
  // 40-high frames still gives 10.
  if (background && frameHeight > 0) frameCount = background->height / frameHeight;
}

CMovieBitmap::CMovieBitmap(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                           std::int32_t subPixmaps, std::int32_t heightOfOneImage,
                           CBitmap* background, const CPosition& offset)
    : CControl(size, listener, tag, background),
      frameOffset(offset),
      frameCount(subPixmaps),
      frameHeight(heightOfOneImage) {}

CMovieBitmap::~CMovieBitmap() = default;

std::int32_t CMovieBitmap::currentFrame() const {
  // The value's place in [minValue, maxValue] is turned into a frame index among frameCount frames
  // by the strip-frame helpers.
  return frameOfFraction(fractionOfRange(value, minValue, maxValue), frameCount);
}

void CMovieBitmap::paint(CDrawContext* context) {
  const std::int32_t frame = currentFrame();
  if (background && context && frameHeight > 0) {
    // Frame N is read N frame heights below frame 0's offset. For example, offset (0, 10), frame 3
    // and height 40 give the source (0, 130).
    const CPosition source(frameOffset.x, frameOffset.y + frame * frameHeight);
    if (transparent)
      background->drawKeyed(context, bounds, source);
    else
      background->drawPlain(context, bounds, source);
  }
  // Recorded even when nothing could be drawn, so isDirty compares later values against what the
  // last paint chose.
  lastDrawnFrame = frame;
  setDirty(false);
}

bool CMovieBitmap::isDirty() const {
  // A clean control whose value still maps to the drawn frame stays clean, so value changes within
  // one frame cause no repaint; otherwise the base decides.
  if (!dirty && currentFrame() == lastDrawnFrame) return false;
  return CControl::isDirty();
}

bool CMovieBitmap::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CMovieBitmap") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
