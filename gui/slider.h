// CSlider: a linear control whose handle bitmap moves along a background, vertically or
// horizontally. The handle moves between two positions along the axis, minPos and maxPos, given
// in the control's own coordinates (0 = its top or left edge): its leading edge never goes
// before minPos and its trailing edge never beyond maxPos. Across the axis it is centred unless
// an offset is set.
//
// Behaviour where nothing else fixes it:
// - Vertical sliders have the minimum at the bottom and horizontal ones at the left, unless the
//   style says kTop or kRight.
// - kTouchMode (the default): a press on the handle grabs it where it was pressed; a press
//   elsewhere jumps the handle's centre to the pointer, then it follows. kRelativeTouchMode: a
//   press anywhere grabs the handle without a jump and the value follows the pointer's
//   movement. kKnobMode: like a knob's linear drag, a press anywhere grabs without a jump and
//   200 pixels along the axis cover the whole range, however long the slider.
// - Shift slows any drag by the zoom factor (10 unless changed) for fine steps; with Shift held
//   at the press nothing jumps. Pressing or releasing Shift mid-drag changes the speed from
//   that point on without a jump, as the knob does.
// - Beyond either end the value stays at that end, and comes back as soon as the pointer does.
// - Every changed value of a drag is reported; one begin/end of edit covers the press.
// - Control-click sets the default value (0.5 unless changed).
// - The wheel and, with the focus, the arrow keys step by the wheel increment (a tenth of it
//   with Shift), away from the user and up or right towards the maximum, each change in its
//   own edit bracket; at an end they are handled and report nothing.
// - Without a handle bitmap the handle has no size and nothing is drawn for it.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CSlider : public CControl {
 public:
  // Style bits: the orientation, and at which end the minimum lies.
  enum Style : std::int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 2,
    kRight = 1 << 3,
    kTop = 1 << 4,
    kBottom = 1 << 5,
  };
  enum Mode : std::int32_t { kTouchMode = 0, kRelativeTouchMode = 1, kKnobMode = 2 };

  // handle and background are retained and may be null. offset: source offset into the
  // background bitmap.
  CSlider(const CRectangle& size, CControlListener* listener, std::int32_t tag, std::int32_t minPos,
          std::int32_t maxPos, CBitmap* handle, CBitmap* background,
          const CPosition& offset = CPosition(), std::int32_t style = kVertical | kBottom);
  ~CSlider() override;

  // The background, then the handle at the place of the value (keyed).
  void paint(CDrawContext* context) override;
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  bool handleWheel(CDrawContext* context, const CPosition& where, float distance) override;
  std::int32_t handleKeyDown(const VstKeyCode& keyCode) override;
  bool isKindOf(const char* className) const override;

  virtual void setMode(Mode mode);
  virtual Mode getMode() const;
  // The divisor of the drag speed while Shift is held.
  virtual void setZoomFactor(float factor);
  virtual float getZoomFactor() const;
  // Replaces the handle bitmap (retained; may be null) and marks the slider dirty.
  virtual void setHandle(CBitmap* handle);
  // The handle's distance from the control's left (vertical) or top (horizontal) edge, in
  // place of centring it across the axis.
  virtual void setHandleOffset(std::int32_t offset);

  std::int32_t getStyle() const { return style; }
  bool isVertical() const { return (style & kVertical) != 0; }
  // Where the handle is drawn for the current value, in the coordinates of the bounds.
  CRectangle handleRect() const;
  // The value that puts the handle's centre at a point (coordinates of the bounds).
  float valueFromPoint(const CPosition& where) const;

 protected:
  std::int32_t handleLength() const;
  std::int32_t handleBreadth() const;
  // Pixels the handle's leading edge can move.
  std::int32_t travel() const;
  // True when the minimum lies at the top (vertical) or left (horizontal) end.
  bool minimumAtStart() const;
  // The coordinate of a point along the axis, growing towards the maximum.
  std::int32_t towardsMaximum(const CPosition& where) const;
  // Value per pixel of pointer movement in the current mode, before any Shift slowing.
  float valuePerPixel() const;
  // The value clamped, NaN counting as the minimum.
  float clamped(float v) const;

  CBitmap* handle = nullptr;  // one counted reference while set
  std::int32_t minPos;
  std::int32_t maxPos;
  std::int32_t style;
  Mode mode = kTouchMode;
  float zoomFactor = 10.0f;
  bool handleOffsetSet = false;
  std::int32_t handleOffset = 0;
};

}  // namespace QGUI
