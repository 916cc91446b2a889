// CSwitchBase: what the vertical and horizontal switches share. A switch has N positions, shown
// by the N frames of its background strip (frame i for position i, each frameHeight high,
// stacked from the top); position i has the value min + (max - min) x i / (N - 1).
//
// Behaviour where nothing else fixes it:
// - The press selects the position under the pointer at once; while held, the selection
//   follows the pointer along the switch's axis, and beyond either end it stays at that end.
//   Each change of position is reported; one begin/end of edit covers the press.
// - A value between positions shows, and counts from, the nearest position; NaN and values
//   below the range show position 0, values above it the last position.
// - Control-click sets the default value, which starts at the minimum (position 0).
// - The wheel moves one position per notch, away from the user towards the maximum; fractions
//   of a notch (touchpads) add up until they make a whole one.
// - With the focus, the arrow keys move one position in the direction shown by the picture,
//   Home and End go to the first and last; they are handled at the ends too, reporting
//   nothing.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CSwitchBase : public CControl {
 public:
  // positions: at least 1 (fewer are taken as 1). background: the strip, retained; may be null.
  CSwitchBase(const CRectangle& size, CControlListener* listener, std::int32_t tag,
              std::int32_t positions, std::int32_t frameHeight, CBitmap* background,
              const CPosition& offset);
  ~CSwitchBase() override;

  void paint(CDrawContext* context) override;
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  bool handleWheel(CDrawContext* context, const CPosition& where, float distance) override;
  std::int32_t handleKeyDown(const VstKeyCode& keyCode) override;
  bool isKindOf(const char* className) const override;

  std::int32_t getPositions() const { return positions; }
  // The position the value shows (0 to positions - 1).
  std::int32_t position() const;
  // The value of a position, clamped to the valid ones.
  float valueOfPosition(std::int32_t index) const;
  // The position under a point in the coordinates of the bounds, held to the ends.
  virtual std::int32_t positionAt(const CPosition& where) const = 0;

 protected:
  // The step (+1 or -1 position) of an arrow key along the switch's axis; false for any other
  // key.
  virtual bool stepForKey(unsigned char virt, std::int32_t& step) const = 0;
  // Moves to a position inside one edit bracket, telling the listener when the value changed.
  void selectPosition(CDrawContext* context, std::int32_t index);

  std::int32_t positions;
  std::int32_t frameHeight;
  float wheelRemainder = 0.0f;
};

}  // namespace QGUI
