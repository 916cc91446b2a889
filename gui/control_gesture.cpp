// The shared gesture steps of the buttons, switches and sliders.
#include "gui/control_gesture.h"

#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/control.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"

namespace QGUI {

// The checks run in a fixed order: the listener sees a modifier click before the reset check, so a
// listener that takes Control-click keeps the reset from happening. For example, buttons 17 (left
// plus Control) give 0 when modifierClicked answers non-zero; otherwise they give 0 when
// checkResetToDefault succeeds, and 17 otherwise.
std::int32_t gestureButtons(CControl* control, CDrawContext* context, std::int32_t buttons,
                            bool resetToDefault) {
  if (!control->isMouseEnabled()) return 0;
  // With neither buttons nor a context, the press counts as having no buttons, so the next check
  // answers 0.
  if (buttons == -1) buttons = context ? context->queryMouseButtons() : 0;
  if (!(buttons & kButtonLeft)) return 0;
  CControlListener* listener = control->getListener();
  if (listener && (buttons & kModifierMask) &&
      listener->modifierClicked(context, control, buttons) != 0)
    return 0;
  if (resetToDefault && control->checkResetToDefault(context, buttons)) return 0;
  return buttons;
}

// The buttons are read before step runs, so the last step can see a set without kButtonLeft when
// the pointer moved on the releasing pass.
bool trackMouse(CControl* control, CDrawContext* context, const CPosition& press,
                const std::function<void(const CPosition& where, std::int32_t buttons)>& step) {
  CPosition where = press;
  CPosition lastWhere;
  bool first = true;
  std::int32_t buttons = 0;
  do {
    // Without a context the mouse cannot be read: the gesture ends after its first pass.
    buttons = context ? context->queryMouseButtons() : 0;
    // step runs only on the first pass or after the position has changed, so a pointer that stays
    // still costs no further steps while the loop keeps polling.
    if (first || where.x != lastWhere.x || where.y != lastWhere.y) {
      step(where, buttons);
      lastWhere = where;
      first = false;
    }
    // The position is read after step, so the next pass compares it with lastWhere and hands it on
    // together with that pass's buttons.
    control->mousePosition(context, where);
    control->idleStep();
    // The host closed the editor (or destroyed its window) while it was idled.
    if (!control->parentFrame || !control->parentFrame->isOpen()) return false;
  } while (buttons & kButtonLeft);
  return true;
}

void reportIfChanged(CControl* control, CDrawContext* context, float before) {
  const float now = control->getValue();
  if (now == before) return;
  if (CControlListener* listener = control->getListener()) listener->valueChanged(context, control);
}

// Frames lie one below the other: with frameHeight 20, index 3 and offset (0, 0), the source is
// (0, 60).
void drawStripFrame(CBitmap* strip, CDrawContext* context, const CRectangle& rect,
                    const CPosition& offset, std::int32_t index, std::int32_t frameHeight,
                    bool transparent) {
  if (!strip || !context) return;
  const CPosition source(offset.x, offset.y + index * frameHeight);
  if (transparent)
    strip->drawKeyed(context, rect, source);
  else
    strip->drawPlain(context, rect, source);
}

}  // namespace QGUI
