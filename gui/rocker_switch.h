// CRockerSwitch: a momentary three-way switch, -1 / 0 / +1 (its range starts as -1 to 1): it
// rests in the middle and is pushed to one end only while held. Its background strip holds
// three frames of frameHeight, from the top: pushed to the minimum, at rest, pushed to the
// maximum.
//
// Behaviour where nothing else fixes it:
// - Horizontal: the left half pushes to the minimum, the right half to the maximum. Vertical:
//   the upper half pushes to the maximum, the lower half to the minimum (up means more).
// - While held, the switch follows the half under the pointer and returns to the middle when
//   the pointer leaves the control; the release returns it to the middle. Every change is
//   reported; one begin/end of edit covers the press. A press released before it was handled
//   still pushes once and returns.
// - No Control-click reset: the value at rest is the only default, and a Control-click pushes
//   like any click.
// - A wheel notch, or an arrow key along the switch's axis with the focus, is one push and
//   return (both reported, one edit bracket): away from the user or right/up towards the
//   maximum.
// - A value set from outside shows the end frame within a quarter of the range of that end,
//   else the middle frame; NaN shows the middle.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CRockerSwitch : public CControl {
 public:
  enum Orientation : std::int32_t { kHorizontal = 0, kVertical = 1 };

  // background: the three-frame strip, retained; may be null.
  CRockerSwitch(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                std::int32_t frameHeight, CBitmap* background,
                const CPosition& offset = CPosition(), Orientation orientation = kHorizontal);
  ~CRockerSwitch() override;

  void paint(CDrawContext* context) override;
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  bool handleWheel(CDrawContext* context, const CPosition& where, float distance) override;
  std::int32_t handleKeyDown(const VstKeyCode& keyCode) override;
  bool isKindOf(const char* className) const override;

  Orientation getOrientation() const { return orientation; }
  // The value at rest: the middle of the range.
  float restValue() const;
  // The frame the value shows: 0 (minimum end), 1 (rest) or 2 (maximum end).
  std::int32_t frameIndex() const;

 protected:
  // The value the switch takes under a point in the coordinates of the bounds while held.
  float valueAt(const CPosition& where) const;
  // One push to an end and back to rest, in one edit bracket.
  void pushOnce(CDrawContext* context, float end);

  std::int32_t frameHeight;
  Orientation orientation;
};

}  // namespace QGUI
