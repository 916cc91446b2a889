// A small LV2 host on lilv for the tests: loads one bundle of the build, instantiates its
// plug-in at a rate, connects two audio channels each way and the two delay controls, and runs
// blocks. Not a general host: only what our bundles' ports need.
#pragma once

#include <lilv/lilv.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lv2test {

class LilvHost {
 public:
  // bundle: the bundle's folder; uri: the plug-in in it. Fails the test (and leaves plugin()
  // null) when the plug-in is not found.
  LilvHost(const std::string& bundle, const std::string& uri);
  ~LilvHost();
  LilvHost(const LilvHost&) = delete;
  LilvHost& operator=(const LilvHost&) = delete;

  const LilvPlugin* plugin() const { return plugin_; }
  LilvWorld* world() const { return world_; }

 private:
  LilvWorld* world_ = nullptr;
  const LilvPlugin* plugin_ = nullptr;
};

// One running instance: audio ports 0..3 connected to buffers of up to kMaxFrames frames, the
// control ports 4 and 5 to controls set between runs.
class Lv2Instance {
 public:
  static constexpr std::uint32_t kMaxFrames = 4096;
  Lv2Instance(const LilvHost& host, double rate);
  ~Lv2Instance();
  Lv2Instance(const Lv2Instance&) = delete;
  Lv2Instance& operator=(const Lv2Instance&) = delete;

  bool valid() const { return instance_ != nullptr; }
  void setControl(int index, float ms) { controls_[index] = ms; }
  // Deactivates and activates again, as a host does after a transport reset.
  void reactivate();
  // Runs frames (<= kMaxFrames) of in1, in2; out1, out2 receive the outputs.
  void run(const float* in1, const float* in2, float* out1, float* out2, std::uint32_t frames);

 private:
  LilvInstance* instance_ = nullptr;
  std::vector<float> in_[2], out_[2];
  float controls_[2] = {0.0f, 0.0f};
};

}  // namespace lv2test
