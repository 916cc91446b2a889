// Hosts that run with a comma as decimal separator (LC_NUMERIC of German, French, ... locales):
// the plug-in's parameter displays must stay as it writes them elsewhere, and effString2Parameter
// must read back what effGetParamDisplay wrote.
#include <clocale>
#include <cstring>
#include <string>

#include "host/validate/check.h"
#include "host/validate/plugin_state.h"

namespace plughost::validation {

namespace {

// At most this many parameters are looked at, so a huge parameter count still keeps the check
// short.
constexpr VstInt32 kMaxLooked = 256;
// Every parameter is shown at each of these five values, and kValueTexts lists them in the same
// order.
constexpr float kValues[] = {0.0f, 0.123f, 0.5f, 0.987f, 1.0f};
// As texts, for reasons written while the comma locale holds.
constexpr const char* kValueTexts[] = {"0", "0.123", "0.5", "0.987", "1"};

// Switches LC_NUMERIC to a locale with a comma decimal separator while alive.
class CommaLocale {
 public:
  // Copies the current LC_NUMERIC name before trying others, because a later setlocale may reuse
  // the buffer it returned; then tries the names in order and keeps the first that exists and
  // gives a comma as decimal point.
  CommaLocale() {
    const char* now = std::setlocale(LC_NUMERIC, nullptr);
    previous_ = now ? now : "C";
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "German", "de-DE", "French"}) {
      if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
        name_ = name;
        return;
      }
    }
    // No name worked: the saved locale is set back, and name_ stays empty, which the checks read
    // as no comma locale being available.
    std::setlocale(LC_NUMERIC, previous_.c_str());
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
  // Not copyable, because every copy would set the saved locale back again when destroyed.
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string previous_;
  std::string name_;
};

// Texts are stored parameter by parameter, five per parameter, so entry i belongs to parameter i /
// 5 at value i % 5; entry 7 is parameter 1 at 0.5. Each call opens its own instance.
std::vector<std::string> displays(Context& context) {
  Instance instance = context.open(44100.0f, 512);
  const VstInt32 count = std::min<VstInt32>(instance.effect().numParams, kMaxLooked);
  std::vector<std::string> texts;
  for (VstInt32 i = 0; i < count; ++i) {
    for (const float v : kValues) {
      instance.plugin->setParameter(i, v);
      texts.push_back(instance.plugin->parameterDisplay(i));
    }
  }
  return texts;
}

void displaysUnchanged(Context& context) {
  // The plain texts are taken first, under the locale the process already has, before CommaLocale
  // switches it.
  const std::vector<std::string> plain = displays(context);
  if (plain.empty()) throw CheckSkipped("the plug-in has no parameters");
  const CommaLocale comma;
  if (comma.name().empty()) throw CheckSkipped("no locale with a comma decimal separator here");
  // Same plug-in, same values and same order, so the entries of both lists line up index by index.
  const std::vector<std::string> withComma = displays(context);
  const std::size_t per = std::size(kValues);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    require(plain[i] == withComma[i], "under " + comma.name() + " parameter " +
                                          std::to_string(i / per) + " at " + kValueTexts[i % per] +
                                          " shows '" + withComma[i] + "', not '" + plain[i] + "'");
  }
}

void displaysReadBack(Context& context) {
  const CommaLocale comma;
  if (comma.name().empty()) throw CheckSkipped("no locale with a comma decimal separator here");
  Instance instance = context.open(44100.0f, 512);
  Plugin& plugin = *instance.plugin;
  const VstInt32 count = std::min<VstInt32>(instance.effect().numParams, kMaxLooked);
  if (count <= 0) throw CheckSkipped("the plug-in has no parameters");
  int answered = 0;
  for (VstInt32 i = 0; i < count; ++i) {
    for (const float v : kValues) {
      plugin.setParameter(i, v);
      const std::string shown = plugin.parameterDisplay(i);
      if (shown.empty()) continue;
      // Away and back: the text must bring back what it shows.
      plugin.setParameter(i, v < 0.5f ? 1.0f : 0.0f);
      // A zeroed 256-byte buffer with at most 255 bytes copied keeps the text terminated, even
      // when the display is longer than that.
      char text[256] = {};
      std::strncpy(text, shown.c_str(), sizeof text - 1);
      // A zero answer is taken as the plug-in not handling the text; that value is skipped and not
      // counted.
      if (plugin.dispatch(effString2Parameter, i, 0, text) == 0) continue;
      ++answered;
      const std::string again = plugin.parameterDisplay(i);
      if (again == shown) continue;
      std::string message = "under " + comma.name();
      message += " parameter " + std::to_string(i) + " shows '" + shown;
      message += "'; that text read back shows '" + again + "'";
      throw CheckFailed(message);
    }
  }
  // The check is skipped instead of passed only when not a single value was answered.
  if (answered == 0) throw CheckSkipped("the plug-in does not answer effString2Parameter");
}

}  // namespace

void addLocaleChecks(std::vector<Check>& checks) {
  checks.push_back(
      {"locale: displays stay the same with a comma decimal separator", 3, displaysUnchanged});
  checks.push_back(
      {"locale: effString2Parameter reads back the display with a comma decimal separator", 3,
       displaysReadBack});
}

}  // namespace plughost::validation
