// How a delay effect reaches its editor without knowing the toolkit: the effect makes its editor
// through createDelayEditor in its constructor and tells it of every parameter and rate change.
// The plug-in targets link the panel's definition (editor/delay_editor_factory.cpp); programs
// that need no panel, such as the effect tests and the benchmark, link one of their own.
#pragma once

#include "shell/aeffect.h"

class AudioEffect;
namespace qln::alignment {
class InputCapture;
}

class DelayEditorLink {
 public:
  // Index 0 or 1: that parameter changed to value; -1: the sample rate changed, the values did
  // not. Called on whatever thread set the parameter.
  virtual void parameterChanged(VstInt32 index, float value) = 0;
  // The host asks the editor to draw at factor times its size (1.5 for 150 %); answers whether
  // the editor takes the request. Editor thread.
  virtual bool setHostScale(float factor) {
    (void)factor;
    return false;
  }

 protected:
  // The editor is deleted through AEffEditor, which the effect owns; never through the link.
  ~DelayEditorLink() = default;
};

// Makes the editor of `effect`, which attaches itself (AudioEffect::setEditor: the effect owns
// it from there on), and answers its link; nullptr for an effect without an editor. inputs:
// the effect's recording of its two inputs for the channel line-up, or null for an effect that
// has one input to offer (the editor then offers no line-up); it outlives the editor.
DelayEditorLink* createDelayEditor(AudioEffect* effect, qln::alignment::InputCapture* inputs);
