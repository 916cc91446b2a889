// CScrollbar: the scroll bar of a scroll view, a control whose value (0 to 1) is the scroll
// position along its axis: a track with a thumb sized by the visible share of the content.
//
// Choices where nothing else specifies them:
// - Dragging the thumb follows the pointer (the loop ends when the button is released or the
//   editor closes under it); a click on the track beside the thumb scrolls one page (a visible
//   length) towards the click; the wheel scrolls by the scroll view's wheel step.
// - Scrolling is no edit of a parameter: no begin or end of edit reaches the host. The
//   listener (the scroll view) is told of every change.
// - The thumb is at least kMinThumbLength pixels long; with nothing to scroll it fills the
//   track.
#pragma once

#include <cstdint>

#include "gui/control.h"
#include "gui/rgba_color.h"

namespace QGUI {

class CScrollbar : public CControl {
 public:
  enum Direction : std::int32_t { kHorizontal = 0, kVertical = 1 };
  static constexpr std::int32_t kMinThumbLength = 8;

  CScrollbar(const CRectangle& size, CControlListener* listener, std::int32_t tag,
             Direction direction);
  ~CScrollbar() override;

  void paint(CDrawContext* context) override;
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  bool handleWheel(CDrawContext* context, const CPosition& where, float distance) override;
  bool isKindOf(const char* className) const override;

  // visible and total: lengths along the axis, in pixels, of the visible area and the content.
  void setLengths(std::int32_t visible, std::int32_t total);
  // Pixels per wheel notch.
  void setWheelStep(std::int32_t pixels) { wheelStep = pixels; }
  void setColors(const CRgbaColor& track, const CRgbaColor& thumb, const CRgbaColor& frame);
  Direction getDirection() const { return direction; }
  // The thumb's rectangle for the current value, in the parent's coordinates.
  CRectangle thumbRect() const;

 protected:
  std::int32_t trackLength() const;
  std::int32_t thumbLength() const;
  // Sets the value (clamped) and tells the listener when it changed.
  void changeTo(CDrawContext* context, float next);
  // The value of one pixel of thumb travel; 0 when the thumb cannot move.
  float valuePerPixel() const;

  Direction direction;
  std::int32_t visibleLength = 1;
  std::int32_t totalLength = 1;
  std::int32_t wheelStep = 16;
  CRgbaColor trackColor{40, 44, 40, 255};
  CRgbaColor thumbColor{150, 170, 140, 255};
  CRgbaColor frameColor{20, 22, 20, 255};
};

}  // namespace QGUI
