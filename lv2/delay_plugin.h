// The LV2 side of a delay effect: one effect object of the VST build per LV2 instance, driven
// through the LV2 plug-in interface. The effect's own loop does the audio; this file only maps
// ports, control values and the instance's life onto it.
//
// Threads (LV2's classes): instantiate, activate and cleanup on the host's instantiation
// thread; connect_port and run on the audio thread. run allocates nothing and takes no lock.
#pragma once

#include <lv2/core/lv2.h>

#include <bit>
#include <cstdint>

#include "effects/delay_effect.h"
#include "lv2/delay_ports.h"

template <class Effect>
class DelayPlugin {
 public:
  static const LV2_Descriptor* descriptor(const char* uri) {
    static const LV2_Descriptor d = {uri,  &instantiate, &connectPort, &activate,
                                     &run, &deactivate,  &cleanup,     &extensionData};
    return &d;
  }

 private:
  explicit DelayPlugin(double rate) : rate_(static_cast<float>(rate)), effect_(nullptr) {
    effect_.setSampleRate(rate_);
  }

  static LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                                const LV2_Feature* const*) {
    return new DelayPlugin(rate);
  }

  static void connectPort(LV2_Handle handle, std::uint32_t port, void* data) {
    auto* self = static_cast<DelayPlugin*>(handle);
    if (port < lv2_ports::kPortCount) self->ports_[port] = static_cast<float*>(data);
  }

  // LV2 asks for a clean state here: the lines are rebuilt for the instance's rate, as the
  // effect does on a rate change, and the controls are taken again at the next run.
  static void activate(LV2_Handle handle) {
    auto* self = static_cast<DelayPlugin*>(handle);
    self->effect_.setSampleRate(self->rate_);
    self->applied_[0] = self->applied_[1] = false;
  }

  static void run(LV2_Handle handle, std::uint32_t frames) {
    static_cast<DelayPlugin*>(handle)->process(frames);
  }

  static void deactivate(LV2_Handle) {}

  static void cleanup(LV2_Handle handle) { delete static_cast<DelayPlugin*>(handle); }

  static const void* extensionData(const char*) { return nullptr; }

  void process(std::uint32_t frames) {
    // Controls take effect at the start of the block, for all of it.
    for (int index = 0; index < 2; ++index) {
      const float* control = ports_[lv2_ports::kDelay1 + index];
      if (control == nullptr) continue;
      const float ms = *control;
      // Compared as bits: a not-a-number control is applied once, not at every block.
      if (!applied_[index] || std::bit_cast<std::uint32_t>(ms) != lastBits_[index]) {
        applied_[index] = true;
        lastBits_[index] = std::bit_cast<std::uint32_t>(ms);
        effect_.setParameter(index, lv2_ports::valueOfMilliseconds(ms, effect_.lineLength()));
      }
    }
    float* inputs[2] = {ports_[lv2_ports::kInput1], ports_[lv2_ports::kInput2]};
    float* outputs[2] = {ports_[lv2_ports::kOutput1], ports_[lv2_ports::kOutput2]};
    // The effect counts frames in a signed 32-bit integer.
    constexpr std::uint32_t kMaxChunk = 1u << 30;
    for (std::uint32_t done = 0; done < frames;) {
      const std::uint32_t chunk = frames - done < kMaxChunk ? frames - done : kMaxChunk;
      float* in[2] = {inputs[0] ? inputs[0] + done : nullptr,
                      inputs[1] ? inputs[1] + done : nullptr};
      float* out[2] = {outputs[0] ? outputs[0] + done : nullptr,
                       outputs[1] ? outputs[1] + done : nullptr};
      effect_.processReplacing(in, out, static_cast<VstInt32>(chunk));
      done += chunk;
    }
  }

  float rate_;
  Effect effect_;
  float* ports_[lv2_ports::kPortCount] = {};
  bool applied_[2] = {false, false};    // the control has been applied since activate
  std::uint32_t lastBits_[2] = {0, 0};  // the control value last applied
};
