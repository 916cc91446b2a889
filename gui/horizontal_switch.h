// CHorizontalSwitch: an N-position switch whose positions run from left to right: the control's
// width is cut into N equal parts, and the part under the pointer is the position chosen.
// The arrow keys move along it the way the picture runs: right to the next position, left
// to the previous one. Everything else is CSwitchBase's.
#pragma once

#include <cstdint>

#include "gui/switch_base.h"

namespace QGUI {

class CHorizontalSwitch : public CSwitchBase {
 public:
  // positions: the number of positions and of frames in the strip (frame i for position i).
  CHorizontalSwitch(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                    std::int32_t positions, std::int32_t frameHeight, CBitmap* background,
                    const CPosition& offset = CPosition());
  ~CHorizontalSwitch() override;

  std::int32_t positionAt(const CPosition& where) const override;
  bool isKindOf(const char* className) const override;

 protected:
  bool stepForKey(unsigned char virt, std::int32_t& step) const override;
};

}  // namespace QGUI
