// Parsing and range checks of option values.
#include "host/tool/option_values.h"

#include <charconv>
#include <cmath>

#include "host/core/host_error.h"
#include "host/tool/command_line.h"

namespace plughost {

namespace {

// The items of a comma-separated list; an empty item stays (and is then refused).
std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> items;
  // begin <= size keeps a trailing empty item: "1," gives "1" and "", "a,,b" gives three items,
  // and "" gives one empty item.
  for (std::size_t begin = 0; begin <= text.size();) {
    auto end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    items.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return items;
}

}  // namespace

void usageError(const std::string& message) {
  // Both always throw, so code after a call never goes on with a refused value.
  throw HostError(ExitCode::usage, message);
}
void badOption(const std::string& message) {
  throw HostError(ExitCode::badOption, message);
}

std::optional<long long> parseInteger(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  // Integer from_chars accepts a leading '-' but no '+' or spaces, and reports overflow as an
  // error: "12x", "+5" and "99999999999999999999" all give nullopt.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> parseNumber(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // "+" alone leaves begin at end and is refused; "inf" and "nan" parse but fail isfinite.
  if (begin != end && *begin == '+') ++begin;  // from_chars refuses a leading plus
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (begin == end || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

VstInt32 parseBlockSize(const std::string& text) {
  const auto value = parseInteger(text);
  if (!value || *value < 1 || *value > kMaxBlockSize) {
    badOption("--block wants a frame count from 1 to " + std::to_string(kMaxBlockSize) + ", not '" +
              text + "'");
  }
  return static_cast<VstInt32>(*value);
}

VstInt32 parseProgram(const std::string& text) {
  const auto value = parseInteger(text);
  if (!value || *value < 0 || *value > INT32_MAX) {
    badOption("--program wants a program number, not '" + text + "'");
  }
  return static_cast<VstInt32>(*value);
}

ParameterSetting parseParameter(const std::string& text) {
  // The value follows the last '=', so that a name may hold one.
  const auto equals = text.rfind('=');
  // equals == 0 means an empty key, as in "=0.5".
  if (equals == std::string::npos || equals == 0) {
    badOption("--param wants INDEX=VALUE or NAME=VALUE, not '" + text + "'");
  }
  const std::string key = text.substr(0, equals);
  const auto index = parseInteger(key);
  ParameterSetting setting;
  if (!index) {
    // A key of only signs and digits that is still no integer, such as "1-2" or one too large for
    // long long, is refused rather than taken as a name.
    const bool numeric = key.find_first_not_of("+-0123456789") == std::string::npos;
    if (numeric) badOption("--param index must be a parameter number, not '" + key + "'");
    setting.name = key;
  } else if (*index < 0 || *index > INT32_MAX) {
    badOption("--param index must be a parameter number, not '" + key + "'");
  }
  const std::string valueText = text.substr(equals + 1);
  const auto value = parseNumber(valueText);
  if (!value) badOption("--param value must be a number, not '" + valueText + "'");
  // NaN cannot reach this test: parseNumber already refused anything not finite.
  if (*value < 0.0 || *value > 1.0) {
    badOption("--param value must lie between 0 and 1, not " + valueText);
  }
  // -1 marks a setting given by name, whose index is found after loading.
  setting.index = index ? static_cast<VstInt32>(*index) : -1;
  setting.value = static_cast<float>(*value);
  return setting;
}

float parseRate(const std::string& text) {
  const auto value = parseNumber(text);
  if (!value || *value < 1.0 || *value > 10'000'000.0) {
    badOption("--rate wants a sample rate in Hz, not '" + text + "'");
  }
  return static_cast<float>(*value);
}

Precision parsePrecision(const std::string& text) {
  if (text == "single") return Precision::single;
  if (text == "double") return Precision::double_;
  badOption("--precision wants single or double, not '" + text + "'");
}

// The same bounds check for any count option, with the option's name in the message.
long long parseCount(const std::string& option, const std::string& text, long long low,
                     long long high) {
  const auto n = parseInteger(text);
  if (!n || *n < low || *n > high) {
    badOption(option + " wants a whole number from " + std::to_string(low) + " to " +
              std::to_string(high) + ", not '" + text + "'");
  }
  return *n;
}

// A path whose part after its last '@' is no such list stays a path (file names may hold an '@').
BenchPlugin parseBenchPlugin(const std::string& text) {
  const auto at = text.rfind('@');
  // No '@', or one at the very start or end, leaves the whole text a path.
  if (at == std::string::npos || at == 0 || at + 1 == text.size()) return {text, {}};
  BenchPlugin plugin{text.substr(0, at), {}};
  for (const std::string& item : splitCommas(text.substr(at + 1))) {
    // Every item must look like INDEX=VALUE or NAME=VALUE with a number for the value;
    // parseParameter then checks the rest.
    const auto equals = item.rfind('=');
    // "x.so@0=0.5,gain=1" gives path "x.so" and two settings; "dir@2/x.so" has an item without
    // '=', so the whole text stays a path. An item that looks right can still be refused by
    // parseParameter, such as "-1=0.5" or "0=2".
    if (equals == std::string::npos || equals == 0 || !parseNumber(item.substr(equals + 1))) {
      return {text, {}};
    }
    plugin.parameters.push_back(parseParameter(item));
  }
  return plugin;
}

std::vector<VstInt32> parseBlockList(const std::string& text) {
  std::vector<VstInt32> blocks;
  for (const std::string& item : splitCommas(text)) {
    const auto value = parseInteger(item);
    // Empty items fail parseInteger, so "256,,512" is refused as a whole.
    if (!value || *value < 1 || *value > kMaxBlockSize) {
      badOption("--blocks wants frame counts from 1 to " + std::to_string(kMaxBlockSize) +
                " separated by commas, not '" + text + "'");
    }
    blocks.push_back(static_cast<VstInt32>(*value));
  }
  return blocks;
}

std::vector<float> parseRateList(const std::string& text) {
  std::vector<float> rates;
  for (const std::string& item : splitCommas(text)) {
    const auto value = parseNumber(item);
    if (!value || *value < 1.0 || *value > 10'000'000.0) {
      badOption("--rates wants sample rates in Hz separated by commas, not '" + text + "'");
    }
    rates.push_back(static_cast<float>(*value));
  }
  return rates;
}

}  // namespace plughost
