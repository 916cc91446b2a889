// The hooks of the audio-thread watch, as the program installed them.
#include "host/validate/audio_thread_watch.h"

namespace plughost::validation {

namespace {
WatchHooks gHooks;
}

void setWatchHooks(const WatchHooks& hooks) {
  gHooks = hooks;
}

bool watchAvailable() {
  return gHooks.begin != nullptr && gHooks.end != nullptr;
}

void beginWatch() {
  if (gHooks.begin) gHooks.begin();
}

WatchCounts endWatch() {
  return gHooks.end ? gHooks.end() : WatchCounts{};
}

void pauseWatch() {
  if (gHooks.pause) gHooks.pause();
}

void resumeWatch() {
  if (gHooks.resume) gHooks.resume();
}

}  // namespace plughost::validation
