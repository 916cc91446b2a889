// The delay effects' editor in the plug-ins: the panel.
#include "editor/lunivex_editor.h"
#include "effects/delay_editor_link.h"

DelayEditorLink* createDelayEditor(AudioEffect* effect) {
  return new LunivexEditor(effect);
}
