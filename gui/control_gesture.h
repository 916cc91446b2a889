// The parts of a mouse gesture that the buttons, switches and sliders share: deciding whether a
// press starts a gesture at all, the tracking loop that follows the pointer until the left
// button is released, telling the listener of a changed value, and one strip frame drawn in
// place of the control. The knob keeps its own loop, whose order these follow.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/position.h"
#include "gui/rectangle.h"

namespace QGUI {

class CBitmap;
class CControl;
class CDrawContext;

// The buttons of a press that starts a gesture, or 0 when the press is not one: the mouse is
// disabled, the left button is not held, the listener took a modifier click, or (with
// resetToDefault) Control-click set the default value. buttons -1 is read from the context.
std::int32_t gestureButtons(CControl* control, CDrawContext* context, std::int32_t buttons,
                            bool resetToDefault);

// Follows the pointer from press until the left button is released: step gets the press
// position at once and then every new pointer position (the coordinates of the control's
// bounds) with the buttons and modifiers held at that pass; each pass runs the frame's idle
// step. False when the host closed the editor during the idle step: the loop ended early and
// the control may only end its edit (its frame lives until the press has been handled).
bool trackMouse(CControl* control, CDrawContext* context, const CPosition& press,
                const std::function<void(const CPosition& where, std::int32_t buttons)>& step);

// Tells the listener when the control's value is no longer before (NaN counts as a change).
// Discrete controls report against the value before the step rather than the painted one, so
// that a change and its undoing between two paints both reach the host.
void reportIfChanged(CControl* control, CDrawContext* context, float before);

// The rectangle of frame index (0 at the top of the strip) drawn into rect: plain, or keyed when
// transparent. Nothing without a bitmap or a context.
void drawStripFrame(CBitmap* strip, CDrawContext* context, const CRectangle& rect,
                    const CPosition& offset, std::int32_t index, std::int32_t frameHeight,
                    bool transparent);

}  // namespace QGUI
