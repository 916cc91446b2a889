// The DSP libraries carry no editor: the LV2 UI is a library of its own, sharing no memory with
// the DSP, so the effect object made here has none.
#include "effects/delay_editor_link.h"

DelayEditorLink* createDelayEditor(AudioEffect* /*effect*/,
                                   qln::alignment::InputCapture* /*inputs*/) {
  return nullptr;
}
