// Gathering and printing of PluginInfo.
#include "host/tool/plugin_info.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <iomanip>

#include "host/tool/json_writer.h"

namespace plughost {

namespace {

// One entry of the flag table: a single bit of AEffect::flags and the name printed for it.
struct FlagName {
  VstInt32 bit;
  const char* name;
};

// The order here is the order in which flagNames lists the known flags.
constexpr std::array<FlagName, 11> kFlagNames{{
    {effFlagsHasEditor, "effFlagsHasEditor"},
    {effFlagsHasClip, "effFlagsHasClip"},
    {effFlagsHasVu, "effFlagsHasVu"},
    {effFlagsCanMono, "effFlagsCanMono"},
    {effFlagsCanReplacing, "effFlagsCanReplacing"},
    {effFlagsProgramChunks, "effFlagsProgramChunks"},
    {effFlagsIsSynth, "effFlagsIsSynth"},
    {effFlagsNoSoundInStop, "effFlagsNoSoundInStop"},
    {effFlagsExtIsAsync, "effFlagsExtIsAsync"},
    {effFlagsExtHasBuffer, "effFlagsExtHasBuffer"},
    {effFlagsCanDoubleReplacing, "effFlagsCanDoubleReplacing"},
}};

// Indexed by the plug-in's category number; categoryName checks the range before indexing.
constexpr std::array<const char*, kPlugCategMaxCount> kCategoryNames{
    "unknown",     "effect",          "synth",       "analysis",        "mastering", "spacializer",
    "room effect", "surround effect", "restoration", "offline process", "shell",     "generator"};

// Upper-case hexadecimal with a 0x prefix, zero-padded to `digits`; 0 digits means no padding. So
// hex(4096, 0) gives "0x1000" and hex(4096, 8) gives "0x00001000". The 16-byte buffer holds the
// widest 32-bit value with 8 digits.
std::string hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// Reads an effCanDo answer by its sign: any positive answer reads as yes, any negative as no, and
// 0 as don't know.
std::string canDoMeaning(VstIntPtr answer) {
  if (answer > 0) return "yes";
  if (answer < 0) return "no";
  return "don't know";
}

// Pads to `width` columns, and a text already that wide or wider gets one space so columns never
// run together. At width 16, "Initial delay:" (14) gets two spaces and "Vendor version:" (15) gets
// one.
std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

// Built once on the first call and returned by reference; the order is the order of the report.
const std::vector<std::string>& pluginCanDoTexts() {
  static const std::vector<std::string> texts{
      "sendVstEvents",      "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
      "receiveVstTimeInfo", "offline",          "midiProgramNames", "bypass",
  };
  return texts;
}

// Each known bit is cleared from `remaining` as it is named, so the second loop prints only bits
// the table does not name, lowest first. A leftover bit 30 would print as "0x40000000". Flags of 0
// give an empty list.
std::vector<std::string> flagNames(VstInt32 flags) {
  std::vector<std::string> names;
  auto remaining = static_cast<std::uint32_t>(flags);
  for (const FlagName& f : kFlagNames) {
    if (remaining & static_cast<std::uint32_t>(f.bit)) {
      names.emplace_back(f.name);
      remaining &= ~static_cast<std::uint32_t>(f.bit);
    }
  }
  for (int bit = 0; bit < 32; ++bit) {
    if (remaining & (1u << bit)) names.push_back(hex(1u << bit, 0));
  }
  return names;
}

// Negative numbers and numbers past the table read as unknown rather than indexing out of range.
std::string categoryName(VstInt32 category) {
  if (category < 0 || category >= kPlugCategMaxCount) return "unknown";
  return kCategoryNames[static_cast<std::size_t>(category)];
}

// Bytes are read from the most significant down, so 0x61626364 gives "0x61626364 'abcd'". One
// unprintable or non-ASCII byte drops the quoted part; the extra >= 0x80 test stops locales where
// isprint accepts high bytes from adding it.
std::string uniqueIdText(VstInt32 id) {
  const auto u = static_cast<std::uint32_t>(id);
  std::string text = hex(u, 8);
  std::string chars;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<unsigned char>(u >> shift);
    if (!std::isprint(c) || c >= 0x80) return text;
    chars += static_cast<char>(c);
  }
  return text + " '" + chars + "'";
}

// Reads the parameters before any program switching below, so their values are those the caller
// left the plug-in in.
PluginInfo gatherPluginInfo(Plugin& plugin, float sampleRate, VstInt32 blockSize) {
  const AEffect& e = plugin.effect();
  PluginInfo info;
  info.path = plugin.path();
  info.effectName = plugin.effectName();
  info.vendor = plugin.vendorString();
  info.product = plugin.productString();
  info.vendorVersion = plugin.vendorVersion();
  info.uniqueId = e.uniqueID;
  info.version = e.version;
  info.vstVersion = plugin.vstVersion();
  info.category = plugin.plugCategory();
  info.numInputs = e.numInputs;
  info.numOutputs = e.numOutputs;
  info.numParams = e.numParams;
  info.numPrograms = e.numPrograms;
  info.flags = e.flags;
  info.initialDelay = e.initialDelay;
  info.tailSize = plugin.tailSize();
  info.sampleRate = sampleRate;
  info.blockSize = blockSize;

  for (VstInt32 i = 0; i < e.numParams; ++i) {
    ParameterInfo p;
    p.index = i;
    p.name = plugin.parameterName(i);
    p.label = plugin.parameterLabel(i);
    p.display = plugin.parameterDisplay(i);
    p.value = plugin.parameter(i);
    p.automatable = plugin.canBeAutomated(i);
    info.parameters.push_back(std::move(p));
  }

  // Names are first asked by index, which leaves the current program alone. At the first index
  // without an answer, the partial list is dropped and every program is selected in turn to read
  // its name, then the previous program is selected again.
  bool indexed = true;
  for (VstInt32 i = 0; i < e.numPrograms && indexed; ++i) {
    if (auto name = plugin.programNameIndexed(i)) {
      info.programs.push_back(std::move(*name));
    } else {
      indexed = false;
    }
  }
  if (!indexed) {
    info.programs.clear();
    const VstInt32 current = plugin.program();
    for (VstInt32 i = 0; i < e.numPrograms; ++i) {
      plugin.setProgram(i);
      info.programs.push_back(plugin.programName());
    }
    // Skipped with no programs, where there is nothing to switch back to.
    if (e.numPrograms > 0) plugin.setProgram(current);
  }

  // One canDo answer per text, kept as a (text, answer) pair in the order of pluginCanDoTexts.
  for (const std::string& text : pluginCanDoTexts()) {
    info.canDo.emplace_back(text, plugin.canDo(text));
  }
  info.editor = plugin.editorRect();
  return info;
}

// Labels are padded to 16 columns; the flags line shows the raw value in 8 hex digits followed by
// the flag names.
void printPluginInfoText(const PluginInfo& info, std::ostream& out) {
  constexpr std::size_t w = 16;
  out << padded("Path:", w) << info.path << "\n"
      << padded("Effect:", w) << info.effectName << "\n"
      << padded("Vendor:", w) << info.vendor << "\n"
      << padded("Product:", w) << info.product << "\n"
      << padded("Vendor version:", w) << info.vendorVersion << "\n"
      << padded("Unique id:", w) << uniqueIdText(info.uniqueId) << "\n"
      << padded("Version:", w) << info.version << "\n"
      << padded("VST version:", w) << info.vstVersion << "\n"
      << padded("Category:", w) << info.category << " (" << categoryName(info.category) << ")\n"
      << padded("Inputs:", w) << info.numInputs << "\n"
      << padded("Outputs:", w) << info.numOutputs << "\n"
      << padded("Parameters:", w) << info.numParams << "\n"
      << padded("Programs:", w) << info.numPrograms << "\n"
      << padded("Flags:", w) << hex(static_cast<std::uint32_t>(info.flags), 8);
  for (const std::string& name : flagNames(info.flags)) out << " " << name;
  out << "\n"
      << padded("Initial delay:", w) << info.initialDelay << "\n"
      << padded("Tail size:", w) << info.tailSize << "\n"
      << padded("Sample rate:", w) << info.sampleRate << "\n"
      << padded("Block size:", w) << info.blockSize << "\n"
      << padded("Editor:", w);
  // Width and height come from the rectangle's edges: top 0, left 0, bottom 300, right 400 prints
  // "400 x 300".
  if (info.editor) {
    const ERect& r = *info.editor;
    out << (r.right - r.left) << " x " << (r.bottom - r.top) << " (top " << r.top << ", left "
        << r.left << ", bottom " << r.bottom << ", right " << r.right << ")\n";
  } else {
    out << "none\n";
  }

  out << "\nParameters:\n";
  out << "  " << padded("#", 5) << padded("name", 12) << padded("label", 10)
      << padded("display", 12) << padded("value", 12) << "automatable\n";
  for (const ParameterInfo& p : info.parameters) {
    char value[32];
    // Six decimals, so 0.25 prints as 0.250000 in its 12-column field.
    std::snprintf(value, sizeof value, "%.6f", static_cast<double>(p.value));
    out << "  " << padded(std::to_string(p.index), 5) << padded(p.name, 12) << padded(p.label, 10)
        << padded(p.display, 12) << padded(value, 12) << (p.automatable ? "yes" : "no") << "\n";
  }

  out << "\nPrograms:\n";
  for (std::size_t i = 0; i < info.programs.size(); ++i) {
    out << "  " << padded(std::to_string(i), 5) << info.programs[i] << "\n";
  }

  out << "\nCan do:\n";
  for (const auto& [text, answer] : info.canDo) {
    // The raw answer, right-aligned in three columns, comes before its meaning.
    out << "  " << padded(text, 22) << std::setw(3) << answer << "  " << canDoMeaning(answer)
        << "\n";
  }
}

// Field order follows the text report; the editor is null when the plug-in reports none.
void printPluginInfoJson(const PluginInfo& info, std::ostream& out) {
  JsonWriter json(out);
  json.beginObject();
  json.field("path", info.path);
  json.field("effectName", info.effectName);
  json.field("vendor", info.vendor);
  json.field("product", info.product);
  json.field("vendorVersion", info.vendorVersion);
  // Taken as unsigned first, so an id with the top bit set stays positive: 0xFF222002 gives
  // 4280426498 rather than a negative number.
  json.field("uniqueId", static_cast<std::int64_t>(static_cast<std::uint32_t>(info.uniqueId)));
  json.field("uniqueIdHex", hex(static_cast<std::uint32_t>(info.uniqueId), 8));
  json.field("version", info.version);
  json.field("vstVersion", info.vstVersion);
  json.field("category", info.category);
  json.field("categoryName", categoryName(info.category));
  json.field("numInputs", info.numInputs);
  json.field("numOutputs", info.numOutputs);
  json.field("numParams", info.numParams);
  json.field("numPrograms", info.numPrograms);
  json.field("flags", info.flags);
  json.key("flagNames");
  json.beginArray();
  for (const std::string& name : flagNames(info.flags)) json.value(name);
  json.endArray();
  json.field("initialDelay", info.initialDelay);
  json.field("tailSize", info.tailSize);
  json.field("sampleRate", static_cast<double>(info.sampleRate));
  json.field("blockSize", info.blockSize);
  json.key("parameters");
  json.beginArray();
  for (const ParameterInfo& p : info.parameters) {
    json.beginObject();
    json.field("index", p.index);
    json.field("name", p.name);
    json.field("label", p.label);
    json.field("display", p.display);
    json.field("value", static_cast<double>(p.value));
    json.field("automatable", p.automatable);
    json.endObject();
  }
  json.endArray();
  json.key("programs");
  json.beginArray();
  for (const std::string& name : info.programs) json.value(name);
  json.endArray();
  json.key("canDo");
  json.beginObject();
  // canDo becomes one object keyed by text, with each answer widened to int64.
  for (const auto& [text, answer] : info.canDo) json.field(text, static_cast<std::int64_t>(answer));
  json.endObject();
  json.key("editor");
  if (info.editor) {
    const ERect& r = *info.editor;
    json.beginObject();
    json.field("top", static_cast<int>(r.top));
    json.field("left", static_cast<int>(r.left));
    json.field("bottom", static_cast<int>(r.bottom));
    json.field("right", static_cast<int>(r.right));
    json.field("width", r.right - r.left);
    json.field("height", r.bottom - r.top);
    json.endObject();
  } else {
    json.null();
  }
  json.endObject();
}

}  // namespace plughost
