// The values of the tool's options and operands, checked as they are read: each parser answers
// the value or throws HostError (usage for a malformed command line, badOption for a value out
// of range or of the wrong kind), with a one-line message naming the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/plugin.h"
#include "host/tool/offline_processor.h"

namespace plughost {

struct BenchPlugin;

constexpr VstInt32 kMaxBlockSize = 1 << 20;

[[noreturn]] void usageError(const std::string& message);
[[noreturn]] void badOption(const std::string& message);

// A whole decimal integer, nothing before or after it.
std::optional<long long> parseInteger(const std::string& text);
// A whole finite decimal number.
std::optional<double> parseNumber(const std::string& text);

// `option` with a whole number from `low` to `high`.
long long parseCount(const std::string& option, const std::string& text, long long low,
                     long long high);
VstInt32 parseBlockSize(const std::string& text);
VstInt32 parseProgram(const std::string& text);
ParameterSetting parseParameter(const std::string& text);
float parseRate(const std::string& text);
Precision parsePrecision(const std::string& text);
std::vector<VstInt32> parseBlockList(const std::string& text);
std::vector<float> parseRateList(const std::string& text);
// "PATH@0=0.25,Right=0.7": a plug-in with settings of its own.
BenchPlugin parseBenchPlugin(const std::string& text);

}  // namespace plughost
