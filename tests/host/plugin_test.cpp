// The host core against the fixture plug-ins: load failures, the callback as seen from a
// plug-in's entry, the order of requests, automation, and the wind-down on destruction.
#include "host/core/plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fixture_paths.h"
#include "host/core/host_error.h"
#include "host/core/plugin_library.h"

namespace hosttest {
namespace {

using namespace plughost;

// The probe's log of requests, read through a second handle on the same loaded library.
class ProbeLog {
 public:
  // Tests the host core's Plugin and Host against fixture libraries: load failures with their exit
  // codes and messages, the host callbacks made from inside a plug-in's entry, automation, the
  // order of requests, and closing. ProbeLog opens a second handle on the already loaded probe and
  // calls its exported fixtureRequests to get a pointer to the probe's own request log. mark()
  // records the current length of the log, and since() returns what was logged after that point.
  // The log outlives each Plugin, so tests call mark() right before the requests they want to see.
  ProbeLog() : library_(kProbe) {
    auto get = reinterpret_cast<const std::vector<VstInt32>* (*)()>(
        library_.findSymbol("fixtureRequests"));
    log_ = get();
  }
  // Requests since construction.
  std::vector<VstInt32> since() const {
    // start_ begins at 0, so before the first mark() this returns the whole log.
    return std::vector<VstInt32>(log_->begin() + static_cast<std::ptrdiff_t>(start_), log_->end());
  }
  void mark() { start_ = log_->size(); }

 private:
  PluginLibrary library_;
  const std::vector<VstInt32>* log_ = nullptr;
  std::size_t start_ = 0;
};

struct LoadFailure {
  const char* name;
  std::string path;
  ExitCode code;
  const char* message;
};

class PluginLoadFailure : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(PluginLoadFailure, IsReportedWithItsCode) {
  Host host;
  try {
    Plugin plugin(GetParam().path, host);
    // Reaching this line means the constructor did not throw for a case that should fail.
    FAIL() << "loaded";
  } catch (const HostError& e) {
    // Only HostError is caught, so any other exception escapes and fails the test.
    EXPECT_EQ(e.code(), GetParam().code);
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PluginLoadFailure,
    ::testing::Values(
        LoadFailure{"missing", std::string(kProbe) + ".missing", ExitCode::pluginNotFound,
                    "not found"},
        LoadFailure{"folder", std::filesystem::path(kProbe).parent_path().string(),
                    ExitCode::pluginNotLoadable, "folder"},
        LoadFailure{"not_a_library", kNotALibrary, ExitCode::pluginNotLoadable, "cannot load"},
        LoadFailure{"no_entry", kNoEntry, ExitCode::noEntry, "neither VSTPluginMain nor main"},
        LoadFailure{"null_entry", kNullEntry, ExitCode::entryReturnedNull, "returned no effect"},
        LoadFailure{"bad_magic", kBadMagic, ExitCode::badMagic, "0x58585858 instead of 0x56737450"},
        LoadFailure{"bad_record", kBadRecord, ExitCode::badRecord, "has no dispatcher"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Plugin, EntryAsksTheHostWithANullRecord) {
  Host host;
  host.setSampleRate(96000.0);
  host.setBlockSize(512);
  Plugin plugin(kProbe, host);

  const auto calls = host.calls();
  // The record does not exist yet while the entry runs, so each of these seven callbacks carries a
  // null effect, in exactly this order.
  const VstInt32 expected[] = {audioMasterVersion,          audioMasterGetBlockSize,
                               audioMasterGetSampleRate,    audioMasterCanDo,
                               audioMasterGetVendorVersion, audioMasterGetVendorString,
                               audioMasterGetProductString};
  ASSERT_EQ(calls.size(), std::size(expected));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].opcode, expected[i]);
    EXPECT_EQ(calls[i].effect, nullptr);
  }
  EXPECT_EQ(calls[0].answer, 2400);
  EXPECT_EQ(calls[1].answer, 512);
  // The sample rate set as 96000.0 comes back as the integer answer 96000.
  EXPECT_EQ(calls[2].answer, 96000);
  EXPECT_EQ(calls[3].text, "sizeWindow");
  EXPECT_EQ(calls[3].answer, 1);
  EXPECT_EQ(calls[4].answer, Host::kVendorVersion);

  // What the plug-in itself received.
  PluginLibrary same(kProbe);
  // This layout must match the probe's own record field for field, since the returned pointer is
  // reinterpreted as this type.
  struct EntryAnswers {
    VstIntPtr version, blockSize, sampleRate, canDoSizeWindow, vendorVersion;
    char vendor[64];
    char product[64];
  };
  const auto* answers =
      reinterpret_cast<const EntryAnswers* (*)()>(same.findSymbol("fixtureEntryAnswers"))();
  EXPECT_EQ(answers->blockSize, 512);
  EXPECT_STREQ(answers->vendor, "Quellin");
  EXPECT_STREQ(answers->product, "plughost");
}

TEST(Plugin, LegacyEntryIsFoundAsMain) {
  {
    PluginLibrary library(kLegacy);
    // The legacy fixture exports only main, so loading it must fall back to that entry.
    EXPECT_EQ(library.findSymbol("VSTPluginMain"), nullptr);
    EXPECT_NE(library.findSymbol("main"), nullptr);
  }
  Host host;
  Plugin plugin(kLegacy, host);
  EXPECT_EQ(plugin.effectName(), "Probe");
  EXPECT_EQ(plugin.effect().processReplacing, nullptr);
}

TEST(Plugin, AutomatedEditReachesTheLog) {
  Host host;
  Plugin plugin(kProbe, host);
  plugin.open();
  host.clearCalls();
  // The vendor-specific request with the fourCC 'auto' makes the probe automate parameter 1 to
  // 0.75. The expected result is 1, and the callbacks must arrive as begin edit, automate, end
  // edit.
  EXPECT_EQ(plugin.dispatch(effVendorSpecific, qlnFourCC('a', 'u', 't', 'o'), 1, nullptr, 0.75f),
            1);
  const auto calls = host.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[1].opt, 0.75f);
  EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
  for (const HostCall& c : calls) {
    EXPECT_EQ(c.index, 1);
    EXPECT_EQ(c.effect, &plugin.effect());
  }
  // The host's record of the value must already reflect the automated edit.
  EXPECT_EQ(plugin.parameter(1), 0.75f);
}

TEST(Plugin, RequestsGoOutInTheCallersOrderAndTheDestructorWindsDown) {
  ProbeLog log;
  {
    Host host;
    Plugin plugin(kProbe, host);
    log.mark();
    // Any order a test wants, even mains on before open.
    plugin.setMainsOn(true);
    plugin.open();
    plugin.startProcess();
    // Plugin forwards the requests in the order they were called, without reordering them.
    EXPECT_EQ(log.since(), (std::vector<VstInt32>{effMainsChanged, effOpen, effStartProcess}));
    log.mark();
  }
  // The destructor stops processing, turns mains off and closes, in that order, because the
  // plug-in was left started.
  EXPECT_EQ(log.since(), (std::vector<VstInt32>{effStopProcess, effMainsChanged, effClose}));
}

TEST(Plugin, NothingReachesAClosedRecord) {
  ProbeLog log;
  Host host;
  Plugin plugin(kProbe, host);
  plugin.close();
  EXPECT_TRUE(plugin.closed());
  log.mark();
  // After close, dispatch returns 0, setParameter is dropped and parameter reads 0.0. The log
  // confirms that none of these calls reached the probe.
  EXPECT_EQ(plugin.dispatch(effGetVendorVersion), 0);
  plugin.setParameter(0, 1.0f);
  EXPECT_EQ(plugin.parameter(0), 0.0f);
  EXPECT_TRUE(log.since().empty());
}

TEST(Plugin, TextsAreReadBack) {
  Host host;
  Plugin plugin(kProbe, host);
  EXPECT_EQ(plugin.effectName(), "Probe");
  EXPECT_EQ(plugin.productString(), "Probe product");
  EXPECT_EQ(plugin.parameterName(1), "Level");
  EXPECT_EQ(plugin.parameterLabel(1), "dB");
  EXPECT_EQ(plugin.programNameIndexed(2), "Gamma");
  // Index 3 is past the probe's three programs, so no name is returned.
  EXPECT_EQ(plugin.programNameIndexed(3), std::nullopt);
  EXPECT_EQ(plugin.canDo("bypass"), 1);
  // The probe has no editor, so no rectangle is returned.
  EXPECT_FALSE(plugin.editorRect().has_value());
}

}  // namespace
}  // namespace hosttest
