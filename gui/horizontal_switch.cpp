// The horizontal N-position switch: the position under the pointer along the x axis.
#include "gui/horizontal_switch.h"

#include <cstring>

#include "shell/aeffect.h"

namespace QGUI {

CHorizontalSwitch::CHorizontalSwitch(const CRectangle& size, CControlListener* listener,
                                     std::int32_t tag, std::int32_t positions,
                                     std::int32_t frameHeight, CBitmap* background,
                                     const CPosition& offset)
    : CSwitchBase(size, listener, tag, positions, frameHeight, background, offset) {}

CHorizontalSwitch::~CHorizontalSwitch() = default;

// The offset from the left edge is scaled in 64 bits as along * positions / length, so a wide
// control cannot overflow. For example, width 100 with 4 positions and a pointer 60 pixels in
// gives 60 * 4 / 100 = 2. Points left of the control give 0, points right of it give the last
// position, and a zero or negative width gives 0.
std::int32_t CHorizontalSwitch::positionAt(const CPosition& where) const {
  const std::int64_t length = bounds.width();
  if (length <= 0) return 0;
  const std::int64_t along = static_cast<std::int64_t>(where.x) - bounds.left;
  if (along < 0) return 0;
  if (along >= length) return positions - 1;
  return static_cast<std::int32_t>(along * positions / length);
}

// Right is +1 and Left is -1. For any other key it answers false and leaves step untouched, so the
// caller must not read step then.
bool CHorizontalSwitch::stepForKey(unsigned char virt, std::int32_t& step) const {
  if (virt == VKEY_RIGHT)
    step = 1;
  else if (virt == VKEY_LEFT)
    step = -1;
  else
    return false;
  return true;
}

bool CHorizontalSwitch::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CHorizontalSwitch") == 0 || CSwitchBase::isKindOf(className);
}

}  // namespace QGUI
