// Loading, opening and closing: cold and warm, several instances, and a host too old.
#include "host/core/host_error.h"
#include "host/validate/check.h"

namespace plughost::validation {

namespace {

// Opens one instance and closes it explicitly through the plug-in, the shortest path from load to
// close.
void openAndClose(Context& context) {
  Instance instance = context.open();
  instance.plugin->close();
}

// Ten instances one after another: each is opened, resumed and suspended, and leaves scope at the
// end of its turn before the next is opened, so no two are alive together.
void tenInARow(Context& context) {
  for (int i = 0; i < 10; ++i) {
    Instance instance = context.open(44100.0f, 512);
    instance.plugin->setMainsOn(true);
    instance.plugin->setMainsOn(false);
  }
}

// Two instances alive at once at different rates and block sizes; they must have distinct effect
// records, and both must resume.
void twoAtOnce(Context& context) {
  Instance a = context.open(44100.0f, 512);
  Instance b = context.open(48000.0f, 256);
  require(&a.effect() != &b.effect(), "two instances share one effect record");
  a.plugin->setMainsOn(true);
  b.plugin->setMainsOn(true);
}

// The host answers version 0, so the only passing outcome is a HostError with entryReturnedNull;
// any other HostError code fails with its message, and a construction that succeeds falls through
// to the failure below.
void oldHostGetsNoEffect(Context& context) {
  Host host;
  host.setVersionAnswer(0);
  try {
    Plugin plugin(context.options().plugin, host);
  } catch (const HostError& e) {
    require(e.code() == ExitCode::entryReturnedNull,
            std::string("the entry failed otherwise: ") + e.what());
    return;
  }
  throw CheckFailed("the entry returned an effect to a host that answers version 0");
}

// Two full cycles of resume, start, stop and suspend on one instance, so the second resume follows
// a complete suspend.
void resumeSuspendTwice(Context& context) {
  Instance instance = context.open(44100.0f, 512);
  for (int i = 0; i < 2; ++i) {
    instance.plugin->setMainsOn(true);
    instance.plugin->startProcess();
    instance.plugin->stopProcess();
    instance.plugin->setMainsOn(false);
  }
}

}  // namespace

void addLifecycleChecks(std::vector<Check>& checks) {
  checks.push_back({"lifecycle: open and close", 1, openAndClose});
  checks.push_back({"lifecycle: ten instances in a row", 1, tenInARow});
  checks.push_back({"lifecycle: two instances at once", 1, twoAtOnce});
  checks.push_back({"lifecycle: no effect for a host of version 0", 1, oldHostGetsNoEffect});
  checks.push_back({"lifecycle: resume and suspend twice", 1, resumeSuspendTwice});
}

}  // namespace plughost::validation
