// The value-to-text conversions and the bounded copies behind every text written for a host.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "shell/text_copy.h"
#include "shell_test_support.h"

namespace shelltest {
namespace {

// Infinity and NaN drive the conversions' out-of-range branch.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The marker that fills each buffer, so any byte the code under test writes shows up as a change.
constexpr char kFill = '#';

// Selects which of the effect's five conversions a TextCase exercises.
enum class Conv { Float, Int, Db, Hz, Ms };

struct TextCase {
  const char* name;
  Conv conversion;
  double value;
  VstInt32 maxLen;
  const char* expected;
  // 44100 by default, so only the Hz and Ms cases that test a zero or tiny rate need to set it;
  // for example, HzHundred is 44100 / 441 = 100, giving "100.0000".
  float sampleRate = 44100.0f;
};

// Makes gtest print a case by its name rather than dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs the conversion into a buffer pre-filled with a marker and checks that nothing past the
// maxLen + 1 bytes it may use was touched.
std::string convert(const TextCase& c) {
  // A null host is enough here, because the conversions depend only on the effect's sample rate,
  // which is set before converting.
  TestEffect effect(nullptr);
  effect.setSampleRate(c.sampleRate);
  char buffer[64];
  std::memset(buffer, kFill, sizeof buffer);
  // The value is narrowed to float once for the float conversions. The Int path casts the double
  // directly, since a float cannot hold 99999999 or INT32_MIN exactly and those cases would
  // change.
  const auto v = static_cast<float>(c.value);
  switch (c.conversion) {
    case Conv::Float:
      effect.floatToText(v, buffer, c.maxLen);
      break;
    case Conv::Int:
      effect.intToText(static_cast<VstInt32>(c.value), buffer, c.maxLen);
      break;
    case Conv::Db:
      effect.dbToText(v, buffer, c.maxLen);
      break;
    case Conv::Hz:
      effect.hzToText(v, buffer, c.maxLen);
      break;
    case Conv::Ms:
      effect.msToText(v, buffer, c.maxLen);
      break;
  }
  // For a negative maxLen, all 64 bytes must still hold the marker, and the case's expected text
  // is the sentinel "(untouched)".
  if (c.maxLen < 0) {
    for (char ch : buffer) EXPECT_EQ(ch, kFill) << "a negative maxLen must write nothing";
    return "(untouched)";
  }
  // strnlen stays within the 64 bytes even if no terminator was written, so an unterminated result
  // fails the checks below instead of running off the buffer.
  const std::size_t length = strnlen(buffer, sizeof buffer);
  EXPECT_LE(length, static_cast<std::size_t>(c.maxLen));
  // With maxLen 8, bytes 0 to 8 may hold text and its terminator, and bytes 9 to 63 must still be
  // '#'.
  for (std::size_t i = static_cast<std::size_t>(c.maxLen) + 1; i < sizeof buffer; ++i)
    EXPECT_EQ(buffer[i], kFill) << "byte " << i << " lies past the buffer";
  return std::string(buffer, length);
}

class ValueTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTextTest, ProducesTheTextWithinTheLimit) {
  const TextCase& c = GetParam();
  EXPECT_EQ(convert(c), c.expected);
}

// clang-format off
const TextCase kTextCases[] = {
  // Fixed eight characters, digits truncated.
  {"FloatZero", Conv::Float, 0.0, 8, "0.000000"},
  {"FloatNegativeZero", Conv::Float, -0.0, 8, "0.000000"},
  {"FloatOneAndAHalf", Conv::Float, 1.5, 8, "1.500000"},
  {"FloatQuarter", Conv::Float, 0.25, 8, "0.250000"},
  {"FloatThreeIntegerDigits", Conv::Float, 123.456, 8, "123.4560"},
  {"FloatFourIntegerDigits", Conv::Float, 1234.5, 8, "1234.500"},
  {"FloatNegative", Conv::Float, -1.5, 8, "-1.50000"},
  {"FloatTruncatesNotRounds", Conv::Float, 0.7, 8, "0.699999"},
  {"FloatSevenIntegerDigitsEndWithThePoint", Conv::Float, 1234567.5, 8, "1234567."},
  {"FloatNegativeSixIntegerDigits", Conv::Float, -123456.5, 8, "-123456."},
  // Integer parts that fill all eight characters keep every digit and drop the point.
  {"FloatEightIntegerDigits", Conv::Float, 16777216.0, 8, "16777216"},
  {"FloatLargestShown", Conv::Float, 99999992.0, 8, "99999992"},
  {"FloatNegativeSevenIntegerDigits", Conv::Float, -1234567.0, 8, "-1234567"},
  {"FloatNegativeLowestShown", Conv::Float, -9999999.0, 8, "-9999999"},
  // Out of range.
  {"FloatHundredMillion", Conv::Float, 100000000.0, 8, "Huge!"},
  {"Float99999999RoundsToHundredMillion", Conv::Float, 99999999.0, 8, "Huge!"},
  {"FloatMinusTenMillion", Conv::Float, -10000000.0, 8, "Huge!"},
  {"FloatInfinity", Conv::Float, kInf, 8, "Huge!"},
  {"FloatMinusInfinity", Conv::Float, -kInf, 8, "Huge!"},
  {"FloatNaN", Conv::Float, kNaN, 8, "Huge!"},
  {"FloatLargestFloat", Conv::Float, std::numeric_limits<float>::max(), 8, "Huge!"},
  {"FloatSmallestSubnormal", Conv::Float, std::numeric_limits<float>::denorm_min(), 8, "0.000000"},
  // Every length from none to more than the text needs.
  {"FloatMaxLen0", Conv::Float, 1.5, 0, ""},
  {"FloatMaxLen1", Conv::Float, 1.5, 1, "1"},
  {"FloatMaxLen2", Conv::Float, 1.5, 2, "1."},
  {"FloatMaxLen3", Conv::Float, 1.5, 3, "1.5"},
  {"FloatMaxLen4", Conv::Float, 1.5, 4, "1.50"},
  {"FloatMaxLen5", Conv::Float, 1.5, 5, "1.500"},
  {"FloatMaxLen6", Conv::Float, 1.5, 6, "1.5000"},
  {"FloatMaxLen7", Conv::Float, 1.5, 7, "1.50000"},
  {"FloatMaxLen9", Conv::Float, 1.5, 9, "1.500000"},
  {"FloatMaxLen32", Conv::Float, 1.5, 32, "1.500000"},
  {"FloatHugeMaxLen3", Conv::Float, kInf, 3, "Hug"},
  {"FloatNegativeMaxLen", Conv::Float, 1.5, -1, "(untouched)"},

  {"IntZero", Conv::Int, 0, 8, "0"},
  {"IntNegative", Conv::Int, -42, 8, "-42"},
  {"IntInnerZeros", Conv::Int, 1005, 8, "1005"},
  {"IntTrailingZeros", Conv::Int, 100000, 8, "100000"},
  {"IntLargestShown", Conv::Int, 99999999, 8, "99999999"},
  {"IntHundredMillion", Conv::Int, 100000000, 8, "Huge!"},
  {"IntLargest", Conv::Int, INT32_MAX, 8, "Huge!"},
  {"IntNineNegativeDigits", Conv::Int, -999999999, 10, "-999999999"},
  {"IntTenNegativeDigits", Conv::Int, -1000000000, 10, "Huge!"},
  {"IntLowest", Conv::Int, INT32_MIN, 10, "Huge!"},
  {"IntCutToMaxLen", Conv::Int, -999999999, 8, "-9999999"},
  {"IntMaxLen0", Conv::Int, 7, 0, ""},
  {"IntNegativeMaxLen", Conv::Int, 7, -5, "(untouched)"},

  {"DbUnity", Conv::Db, 1.0, 8, "0.000000"},
  {"DbTen", Conv::Db, 10.0, 8, "20.00000"},
  {"DbHalf", Conv::Db, 0.5, 8, "-6.02059"},
  {"DbZero", Conv::Db, 0.0, 8, "-oo"},
  {"DbNegative", Conv::Db, -1.0, 8, "-oo"},
  {"DbMinusInfinityMaxLen2", Conv::Db, 0.0, 2, "-o"},
  {"DbNaN", Conv::Db, kNaN, 8, "Huge!"},
  {"DbInfinity", Conv::Db, kInf, 8, "Huge!"},
  {"DbSmallestSubnormal", Conv::Db, std::numeric_limits<float>::denorm_min(), 8, "-897.069"},

  {"HzPeriodZero", Conv::Hz, 0.0, 8, "0.000000"},
  {"HzHundred", Conv::Hz, 441.0, 8, "100.0000"},
  {"HzNegativePeriod", Conv::Hz, -441.0, 8, "-100.000"},
  {"HzTinyPeriod", Conv::Hz, 1e-30, 8, "Huge!"},
  {"HzNaNPeriod", Conv::Hz, kNaN, 8, "Huge!"},
  {"HzRateZero", Conv::Hz, 441.0, 8, "0.000000", 0.0f},

  {"MsTen", Conv::Ms, 441.0, 8, "10.00000"},
  {"MsZero", Conv::Ms, 0.0, 8, "0.000000"},
  {"MsRateZero", Conv::Ms, 441.0, 8, "Huge!", 0.0f},
  {"MsRateZeroNoDuration", Conv::Ms, 0.0, 8, "Huge!", 0.0f},
  {"MsHugeDuration", Conv::Ms, 3e38, 8, "Huge!"},
  {"MsInfiniteDuration", Conv::Ms, kInf, 8, "Huge!"},
  {"MsTinyRate", Conv::Ms, 441.0, 8, "Huge!", 1e-30f},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Conversions, ValueTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no expectations: the test passes if none of the five conversions writes through the null
// buffer or crashes.
TEST(ValueText, NullBuffersAreIgnored) {
  TestEffect effect(nullptr);
  effect.floatToText(1.5f, nullptr, 8);
  effect.intToText(5, nullptr, 8);
  effect.dbToText(0.0f, nullptr, 8);
  effect.hzToText(441.0f, nullptr, 8);
  effect.msToText(441.0f, nullptr, 8);
}

// Equivalence: hz and ms go through floatToText of the same quotient.
TEST(ValueText, FrequencyAndDurationAgreeWithTheirQuotient) {
  // 48000 is set so the hand-computed quotients below use the same rate the effect does.
  TestEffect effect(nullptr);
  effect.setSampleRate(48000.0f);
  // The values include a non-integral sample count and the rate itself, where the frequency is
  // exactly 1.
  for (float samples : {1.0f, 7.0f, 480.0f, 1234.5f, 48000.0f}) {
    SCOPED_TRACE(samples);
    // Each buffer has room for the 8 characters plus a terminator, with spare bytes.
    char viaHz[16], viaMs[16], direct[16];
    effect.hzToText(samples, viaHz, 8);
    effect.floatToText(48000.0f / samples, direct, 8);
    EXPECT_STREQ(viaHz, direct);
    effect.msToText(samples, viaMs, 8);
    // The expression mirrors the milliseconds formula, samples * 1000 / rate, so any difference in
    // float evaluation order would show up as a mismatch.
    effect.floatToText(samples * 1000.0f / 48000.0f, direct, 8);
    EXPECT_STREQ(viaMs, direct);
  }
}

// Bounded copies used for every text a host buffer receives.
struct CopyCase {
  const char* name;
  // When null, the buffer holds only the marker and no string before the call.
  const char* initial;  // contents of the target before, for appends
  const char* source;
  std::size_t maxLen;
  // Selects textAppend rather than textCopy.
  bool append;
  const char* expected;
};

// Gives gtest each case's name to print instead of its bytes.
void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

class TextCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(TextCopyTest, KeepsWithinMaxLenAndTerminates) {
  const CopyCase& c = GetParam();
  char buffer[40];
  std::memset(buffer, kFill, sizeof buffer);
  // Copies the terminator too, so an append sees exactly the initial text.
  if (c.initial != nullptr) std::memcpy(buffer, c.initial, std::strlen(c.initial) + 1);
  char* answer =
      c.append ? textAppend(buffer, c.source, c.maxLen) : textCopy(buffer, c.source, c.maxLen);
  // Both functions must return the target pointer they were given.
  EXPECT_EQ(answer, buffer);
  EXPECT_STREQ(buffer, c.expected);
  // The region the call may touch is the larger of maxLen + 1 and the initial string with its
  // terminator. For AppendToTooLong that is max(9, 11) = 11, so bytes 11 to 39 must stay '#',
  // while the expected "12345678" shows the over-long target cut back to maxLen.
  const std::size_t used =
      std::max(c.maxLen + 1, c.initial != nullptr ? std::strlen(c.initial) + 1 : 0);
  for (std::size_t i = used; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], kFill) << i;
}

// clang-format off
const CopyCase kCopyCases[] = {
  {"Fits", nullptr, "Delay", 8, false, "Delay"},
  {"ExactlyMaxLen", nullptr, "12345678", 8, false, "12345678"},
  {"Cut", nullptr, "123456789", 8, false, "12345678"},
  {"MaxLenZero", nullptr, "abc", 0, false, ""},
  {"NullSource", nullptr, nullptr, 8, false, ""},
  {"EmptySource", nullptr, "", 8, false, ""},
  {"Append", "Left", " Right", 16, true, "Left Right"},
  {"AppendCut", "Left", " Right", 6, true, "Left R"},
  {"AppendToFull", "12345678", "9", 8, true, "12345678"},
  {"AppendToTooLong", "1234567890", "x", 8, true, "12345678"},
  {"AppendNull", "Left", nullptr, 8, true, "Left"},
  {"AppendToEmpty", "", "abc", 2, true, "ab"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(TextCopy, TextCopyTest, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a null target, each function returns null rather than writing.
TEST(TextCopy, NullTargetIsIgnored) {
  EXPECT_EQ(textCopy(nullptr, "abc", 8), nullptr);
  EXPECT_EQ(textAppend(nullptr, "abc", 8), nullptr);
  EXPECT_EQ(copyParamText(nullptr, "abc"), nullptr);
}

// Each request's form fills exactly the host buffer of that request and no more.
TEST(TextCopy, RequestFormsFitTheirHostBuffers) {
  // 200 characters is longer than any form's limit, so every form has to cut the text.
  const std::string longText(200, 'x');
  struct Form {
    const char* name;
    char* (*copy)(char*, const char*);
    std::size_t bufferBytes;
  };
  // The param form holds kVstMaxParamStrLen characters plus a terminator, while for the other
  // forms the named constant already includes the terminator.
  const Form forms[] = {
      {"param", copyParamText, kVstMaxParamStrLen + 1},
      {"program", copyProgramName, kVstMaxProgNameLen},
      {"effect", copyEffectName, kVstMaxEffectNameLen},
      {"vendor", copyVendorString, kVstMaxVendorStrLen},
      {"product", copyProductString, kVstMaxProductStrLen},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    char buffer[128];
    std::memset(buffer, kFill, sizeof buffer);
    form.copy(buffer, longText.c_str());
    // The copy fills the form exactly: bufferBytes - 1 characters, and the terminator in the last
    // byte.
    EXPECT_EQ(std::strlen(buffer), form.bufferBytes - 1);
    // The first byte beyond the host buffer must still be the marker.
    EXPECT_EQ(buffer[form.bufferBytes], kFill);
  }
}

}  // namespace
}  // namespace shelltest
