// The delay effects' editor in the plug-ins: the panel.
#include "editor/lunivex_editor.h"
#include "effects/delay_editor_link.h"

DelayEditorLink* createDelayEditor(AudioEffect* effect, qln::alignment::InputCapture* inputs) {
  return new LunivexEditor(effect, inputs);
}
