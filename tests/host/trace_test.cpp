// --trace on a built plug-in: requests and callbacks by name with their answers, a callback made
// inside the entry call shown within it, process calls cut short to a count, nothing on standard
// output, and no trace once the command is over.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "host_test_support.h"

namespace hosttest {
namespace {

const std::string kLunivex = QLN_LUNIVEX_PATH;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// The trace lines without their prefix and thread, whose number the test must not rely on.
std::vector<std::string> calls(const std::string& err) {
  static const std::regex kPrefix("^plughost: trace: thread [0-9]+: (.*)$");
  std::vector<std::string> result;
  for (const std::string& line : lines(err)) {
    std::smatch m;
    if (std::regex_match(line, m, kPrefix)) result.push_back(m[1]);
  }
  return result;
}

std::size_t countStarting(const std::vector<std::string>& calls, const std::string& start) {
  std::size_t n = 0;
  for (const std::string& c : calls) n += c.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

bool has(const std::vector<std::string>& calls, const std::string& line) {
  return std::find(calls.begin(), calls.end(), line) != calls.end();
}

class Trace : public ScratchDir {};

TEST_F(Trace, ShowsRequestsCallbacksAndTheFirstProcessCalls) {
  writeWav(path("in.wav"), impulse(2, 20000, 100), 44100);
  const std::vector<std::string> args = {
      "process", kLunivex,   path("in.wav").string(), path("out.wav").string(), "--block", "64",
      "--param", "Left=0.25"};
  std::vector<std::string> traced = args;
  traced.insert(traced.begin(), "--trace");
  const ToolResult r = runTool(traced);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::vector<std::string> c = calls(r.err);

  // The version question comes from inside the entry call, so it is indented beneath it.
  ASSERT_GE(c.size(), 3u) << r.err;
  EXPECT_EQ(c[0], "VSTPluginMain(host callback) ...");
  EXPECT_EQ(c[1], "  audioMasterVersion(index 0, value 0, ptr 0, opt 0) = 2400");
  EXPECT_EQ(c[2].rfind("... VSTPluginMain = 0x", 0), 0u) << c[2];
  EXPECT_TRUE(has(c, "effOpen(index 0, value 0, ptr 0, opt 0) = 0")) << r.err;
  EXPECT_TRUE(has(c, "effSetSampleRate(index 0, value 0, ptr 0, opt 44100) = 0")) << r.err;
  EXPECT_TRUE(has(c, "effSetBlockSize(index 0, value 64, ptr 0, opt 0) = 0")) << r.err;
  EXPECT_TRUE(has(c, "setParameter(index 0, value 0.25)")) << r.err;
  EXPECT_TRUE(has(c, "effMainsChanged(index 0, value 1, ptr 0, opt 0) = 0")) << r.err;
  EXPECT_EQ(c.back(), "effClose(index 0, value 0, ptr 0, opt 0) = 1");

  // 20000 frames in blocks of 64: 313 calls, of which the first few are shown.
  EXPECT_EQ(countStarting(c, "processReplacing(frames 64)"), 8u) << r.err;
  EXPECT_NE(r.err.find("\nplughost: trace: 305 more process calls not shown\n"), std::string::npos)
      << r.err;
  for (const std::string& line : lines(r.err)) {
    EXPECT_EQ(line.rfind("plughost: trace: ", 0), 0u) << line;
  }

  // The trace changes nothing in the output, and ends with its command.
  const std::string tracedOutput = readFile(path("out.wav"));
  const ToolResult plain = runTool(args);
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(readFile(path("out.wav")), tracedOutput);
}

TEST_F(Trace, ShowsTextsPassedAndReturnedWhenGivenAfterTheCommand) {
  const ToolResult r = runTool({"info", kLunivex, "--trace", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("trace"), std::string::npos) << "the trace goes to standard error only";
  const std::vector<std::string> c = calls(r.err);
  EXPECT_EQ(countStarting(c, "effGetEffectName(index 0, value 0, ptr 0x"), 1u) << r.err;
  EXPECT_NE(r.err.find(", opt 0) = 1 \"Lunivex\"\n"), std::string::npos) << r.err;
  EXPECT_TRUE(has(c, "effCanDo(index 0, value 0, ptr \"bypass\", opt 0) = 0")) << r.err;
  EXPECT_NE(r.err.find("effEditGetRect(index 0, value 0, ptr 0x"), std::string::npos);
  EXPECT_NE(r.err.find(") = 1 (top 0, left 0, bottom 80, right 752)\n"), std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace hosttest
