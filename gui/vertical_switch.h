// CVerticalSwitch: an N-position switch whose positions run from top to bottom: the control's
// height is cut into N equal parts, and the part under the pointer is the position chosen.
// The arrow keys move along it the way the picture runs: down to the next position, up to
// the previous one. Everything else is CSwitchBase's.
#pragma once

#include <cstdint>

#include "gui/switch_base.h"

namespace QGUI {

class CVerticalSwitch : public CSwitchBase {
 public:
  // positions: the number of positions and of frames in the strip (frame i for position i).
  CVerticalSwitch(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                  std::int32_t positions, std::int32_t frameHeight, CBitmap* background,
                  const CPosition& offset = CPosition());
  ~CVerticalSwitch() override;

  std::int32_t positionAt(const CPosition& where) const override;
  bool isKindOf(const char* className) const override;

 protected:
  bool stepForKey(unsigned char virt, std::int32_t& step) const override;
};

}  // namespace QGUI
