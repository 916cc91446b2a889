// The tests' lilv host.
#include "tests/lv2/lilv_host.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lv2/delay_ports.h"

namespace lv2test {

LilvHost::LilvHost(const std::string& bundle, const std::string& uri) {
  world_ = lilv_world_new();
  // The bundle is loaded as a directory URI, which is why a slash is appended to the folder path.
  LilvNode* bundleUri = lilv_new_file_uri(world_, nullptr, (bundle + "/").c_str());
  lilv_world_load_bundle(world_, bundleUri);
  lilv_node_free(bundleUri);
  LilvNode* pluginUri = lilv_new_uri(world_, uri.c_str());
  // plugin_ points into the world's plugin collection, so it is only usable while world_ lives; an
  // Lv2Instance made from this host must be destroyed before the host.
  plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), pluginUri);
  lilv_node_free(pluginUri);
  // EXPECT rather than ASSERT lets construction finish with plugin_ null; Lv2Instance checks for
  // that.
  EXPECT_NE(plugin_, nullptr) << uri << " not found in " << bundle;
}

LilvHost::~LilvHost() {
  lilv_world_free(world_);
}

Lv2Instance::Lv2Instance(const LilvHost& host, double rate) {
  // On a missing plug-in or a failed instantiation, instance_ stays null, so valid() is false and
  // the destructor does nothing.
  if (host.plugin() == nullptr) return;
  instance_ = lilv_plugin_instantiate(host.plugin(), rate, nullptr);
  if (instance_ == nullptr) return;
  for (int c = 0; c < 2; ++c) {
    // The buffers are sized once, before their data() pointers are connected, and never resized;
    // run() copies through them instead of reconnecting ports.
    in_[c].assign(kMaxFrames, 0.0f);
    out_[c].assign(kMaxFrames, 0.0f);
    lilv_instance_connect_port(instance_, lv2_ports::kInput1 + c, in_[c].data());
    lilv_instance_connect_port(instance_, lv2_ports::kOutput1 + c, out_[c].data());
    // Connected by address, so a setControl() between runs takes effect on the next run with no
    // reconnection.
    lilv_instance_connect_port(instance_, lv2_ports::kDelay1 + c, &controls_[c]);
  }
  lilv_instance_activate(instance_);
}

Lv2Instance::~Lv2Instance() {
  if (instance_ == nullptr) return;
  lilv_instance_deactivate(instance_);
  lilv_instance_free(instance_);
}

// Only for a valid instance.
void Lv2Instance::reactivate() {
  lilv_instance_deactivate(instance_);
  lilv_instance_activate(instance_);
}

void Lv2Instance::run(const float* in1, const float* in2, float* out1, float* out2,
                      std::uint32_t frames) {
  // frames must not exceed kMaxFrames, the size of the connected buffers.
  std::copy(in1, in1 + frames, in_[0].begin());
  std::copy(in2, in2 + frames, in_[1].begin());
  lilv_instance_run(instance_, frames);
  std::copy(out_[0].begin(), out_[0].begin() + frames, out1);
  std::copy(out_[1].begin(), out_[1].begin() + frames, out2);
}

}  // namespace lv2test
