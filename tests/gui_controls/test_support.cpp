// The recording listener and bitmap of the control and editor tests.
#include "test_support.h"

namespace qtest {

// Records the control, its value and, for a text field, the text it holds at this call, since a
// later paint can overwrite that text. onChange runs after the record is appended.
void RecordingListener::valueChanged(QGUI::CDrawContext*, QGUI::CControl* control) {
  ValueChange change{control, control->getValue(), {}};
  if (control->isKindOf("CTextEdit")) {
    char text[QGUI::kTextBufferSize];
    static_cast<QGUI::CTextEdit*>(control)->getText(text);
    change.text = text;
  }
  changes.push_back(change);
  if (onChange) onChange(control);
}

// Keeps each button mask offered and answers with modifierAnswer, so a test decides whether the
// click is taken.
std::int32_t RecordingListener::modifierClicked(QGUI::CDrawContext*, QGUI::CControl*,
                                                std::int32_t buttons) {
  modifierClicks.push_back(buttons);
  return modifierAnswer;
}

// No image is loaded, so the size is set by hand.
RecordingBitmap::RecordingBitmap(std::int32_t w, std::int32_t h) : QGUI::CBitmap(-1) {
  width = w;
  height = h;
}

void RecordingBitmap::drawPlain(QGUI::CDrawContext*, const QGUI::CRectangle& rect,
                                const QGUI::CPosition& offset) {
  draws.push_back({false, rect, offset});
}

void RecordingBitmap::drawKeyed(QGUI::CDrawContext*, const QGUI::CRectangle& rect,
                                const QGUI::CPosition& offset) {
  draws.push_back({true, rect, offset});
}

}  // namespace qtest
