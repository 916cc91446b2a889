// The delay effects' editor in the effect tests: no panel and no window system, only what the
// effect sees of an editor (its rectangle and the notifications of parameter and rate changes),
// so these tests link the shell and the delay state alone.
#include "tests/effects/stand_in_editor.h"

#include "editor/aeff_editor.h"
#include "shell/audio_effect.h"

std::atomic<int> gStandInNotifications{0};

namespace {

class StandInEditor : public AEffEditor, public DelayEditorLink {
 public:
  explicit StandInEditor(AudioEffect* effect) : AEffEditor(effect) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = 80;
    rect.right = 752;
    effect->setEditor(this);
  }

  bool getRect(ERect** where) override {
    if (where) *where = &rect;
    return true;
  }

  void parameterChanged(VstInt32, float) override {
    gStandInNotifications.fetch_add(1, std::memory_order_relaxed);
  }

 private:
  ERect rect{};
};

}  // namespace

DelayEditorLink* createDelayEditor(AudioEffect* effect, qln::alignment::InputCapture*) {
  return new StandInEditor(effect);
}
