// The scroll bar: thumb drags, paging clicks and the wheel along one axis.
#include "gui/scrollbar.h"

#include <cmath>
#include <cstring>

#include "gui/constants.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"

namespace QGUI {

CScrollbar::CScrollbar(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                       Direction dir)
    : CControl(size, listener, tag, nullptr), direction(dir) {}

CScrollbar::~CScrollbar() = default;

void CScrollbar::setLengths(std::int32_t visible, std::int32_t total) {
  // Visible is at least 1 and total is at least visible, so the thumb's division never divides by
  // zero and total minus visible is never negative.
  visibleLength = visible > 0 ? visible : 1;
  totalLength = total > visibleLength ? total : visibleLength;
  setDirty(true);
}

void CScrollbar::setColors(const CRgbaColor& track, const CRgbaColor& thumb,
                           const CRgbaColor& frame) {
  trackColor = track;
  thumbColor = thumb;
  frameColor = frame;
  setDirty(true);
}

std::int32_t CScrollbar::trackLength() const {
  return direction == kVertical ? bounds.height() : bounds.width();
}

std::int32_t CScrollbar::thumbLength() const {
  const std::int32_t track = trackLength();
  // A 64-bit product: with a track of 200, visible 300 and total 1200 the thumb is 200 × 300 /
  // 1200 = 50 pixels.
  auto length =
      static_cast<std::int32_t>(static_cast<std::int64_t>(track) * visibleLength / totalLength);
  // The minimum length gives way to the track, so a track shorter than 8 pixels is filled
  // completely by the thumb.
  if (length < kMinThumbLength) length = kMinThumbLength;
  return length < track ? length : track;
}

float CScrollbar::valuePerPixel() const {
  const std::int32_t travel = trackLength() - thumbLength();
  // With a track of 200 and a thumb of 50, the travel is 150, and each pixel is 1/150 of the
  // value.
  return travel > 0 ? 1.0f / static_cast<float>(travel) : 0.0f;
}

CRectangle CScrollbar::thumbRect() const {
  const std::int32_t travel = trackLength() - thumbLength();
  float v = value;
  // Negative values and NaN place the thumb at the start.
  if (!(v > 0.0f)) v = 0.0f;
  if (v > 1.0f) v = 1.0f;
  // A value of 0.5 over a travel of 150 puts the thumb 75 pixels from the track's start.
  const auto start = static_cast<std::int32_t>(std::lround(v * static_cast<float>(travel)));
  CRectangle r = bounds;
  if (direction == kVertical) {
    r.top = bounds.top + start;
    r.bottom = r.top + thumbLength();
  } else {
    r.left = bounds.left + start;
    r.right = r.left + thumbLength();
  }
  return r;
}

void CScrollbar::paint(CDrawContext* context) {
  if (context) {
    context->setBrushColor(trackColor);
    context->setPenColor(frameColor);
    context->drawRectangle(bounds, kDrawFillAndOutline);
    CRectangle thumb = thumbRect();
    // Inset by a pixel so the track's outline frames it.
    if (direction == kVertical) {
      // Across the axis the thumb is inset by 2 pixels on each side; along it, by 1.
      thumb.left += 2;
      thumb.right -= 2;
      thumb.top += 1;
      thumb.bottom -= 1;
    } else {
      thumb.top += 2;
      thumb.bottom -= 2;
      thumb.left += 1;
      thumb.right -= 1;
    }
    context->setBrushColor(thumbColor);
    context->drawRectangle(thumb, kDrawFillAndOutline);
  }
  // The dirty flag is cleared even when there is no context to draw into.
  setDirty(false);
}

void CScrollbar::changeTo(CDrawContext* context, float next) {
  const float before = value;
  value = next;
  // The comparison is made after clamping, so a push past an end the bar already sits at sends
  // nothing to the listener.
  clampValue();
  if (!(value == before) && listener) listener->valueChanged(context, this);
}

void CScrollbar::mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) {
  if (!mouseEnabled) return;
  auto readButtons = [context] { return context ? context->queryMouseButtons() : 0; };
  // A buttons value of -1 means the state is read from the context now.
  if (buttons == -1) buttons = readButtons();
  if (!(buttons & kButtonLeft)) return;
  const CRectangle thumb = thumbRect();
  const bool vertical = direction == kVertical;
  const std::int32_t at = vertical ? where.y : where.x;
  const std::int32_t thumbStart = vertical ? thumb.top : thumb.left;
  const std::int32_t thumbEnd = vertical ? thumb.bottom : thumb.right;
  // The thumb's end is exclusive, so a press on its last pixel row or column pages.
  if (at < thumbStart || at >= thumbEnd) {
    // A page towards the click: one visible length of the content.
    const float page =
        static_cast<float>(visibleLength) / static_cast<float>(totalLength - visibleLength);
    // With visible 300 and total 1200 a page is 300/900, a third of the value. When there is
    // nothing to scroll, no paging happens.
    if (totalLength > visibleLength) changeTo(context, value + (at < thumbStart ? -page : page));
    return;
  }
  // Each step sets the entry value plus the distance from the press point, so rounding cannot
  // build up: 30 pixels at a travel of 150 gives the entry value plus 0.2.
  const float entryValue = value;
  const float perPixel = valuePerPixel();
  CPosition now = where;
  do {
    const std::int32_t moved = (vertical ? now.y : now.x) - at;
    changeTo(context, entryValue + static_cast<float>(moved) * perPixel);
    // The loop reads the buttons, stops on release, and otherwise reads the pointer and idles
    // before the next step.
    buttons = readButtons();
    if (!(buttons & kButtonLeft)) break;
    mousePosition(context, now);
    idleStep();
    // The host closed the editor while it was idled: the views go when this press returns.
    if (!parentFrame || !parentFrame->isOpen()) break;
  } while (true);
}

bool CScrollbar::handleWheel(CDrawContext* context, const CPosition&, float distance) {
  if (!mouseEnabled) return false;
  // A bar with nothing to scroll does not take the wheel, so the wheel can be handled further up
  // the view tree.
  if (totalLength <= visibleLength) return false;
  // With step 16 and total minus visible 900, one notch moves 16/900 of the value; a positive
  // distance lowers it.
  const float perNotch =
      static_cast<float>(wheelStep) / static_cast<float>(totalLength - visibleLength);
  // Away from the user moves towards the start of the content.
  changeTo(context, value - distance * perNotch);
  return true;
}

bool CScrollbar::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CScrollbar") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
