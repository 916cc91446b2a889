// The vertical N-position switch: the position under the pointer along the y axis.
#include "gui/vertical_switch.h"

#include <cstring>

#include "shell/aeffect.h"

namespace QGUI {

CVerticalSwitch::CVerticalSwitch(const CRectangle& size, CControlListener* listener,
                                 std::int32_t tag, std::int32_t positions, std::int32_t frameHeight,
                                 CBitmap* background, const CPosition& offset)
    : CSwitchBase(size, listener, tag, positions, frameHeight, background, offset) {}

CVerticalSwitch::~CVerticalSwitch() = default;

// Splits the height into positions equal parts and truncates. For example, a height of 100 with 4
// positions and y at top + 60 gives 60 * 4 / 100 = 2. The product is formed in 64 bits so that
// large sizes cannot overflow.
std::int32_t CVerticalSwitch::positionAt(const CPosition& where) const {
  const std::int64_t length = bounds.height();
  if (length <= 0) return 0;
  const std::int64_t along = static_cast<std::int64_t>(where.y) - bounds.top;
  // A point above the top maps to the first position, and a point at or below the bottom maps to
  // the last.
  if (along < 0) return 0;
  if (along >= length) return positions - 1;
  return static_cast<std::int32_t>(along * positions / length);
}

// Down gives +1 and up gives -1; any other key returns false and leaves step untouched.
bool CVerticalSwitch::stepForKey(unsigned char virt, std::int32_t& step) const {
  if (virt == VKEY_DOWN)
    step = 1;
  else if (virt == VKEY_UP)
    step = -1;
  else
    return false;
  return true;
}

bool CVerticalSwitch::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CVerticalSwitch") == 0 || CSwitchBase::isKindOf(className);
}

}  // namespace QGUI
