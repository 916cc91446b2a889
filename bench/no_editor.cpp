// The benchmark's effects run without an editor.
#include "effects/delay_editor_link.h"

DelayEditorLink* createDelayEditor(AudioEffect*, qln::alignment::InputCapture*) {
  return nullptr;
}
