// Counting the heap operations and lock acquisitions a thread makes while it watches, for the
// validator's real-time check. Counting needs the program's own allocator and lock entry points
// (plughost links them on Linux) to report here; a program without them has no watch, and the
// check is skipped there.
#pragma once

namespace plughost::validation {

struct WatchCounts {
  long heapOperations = 0;  // malloc, calloc, realloc, free and their relatives
  long locks = 0;           // mutex and read-write lock acquisitions, tried ones included
};

struct WatchHooks {
  void (*begin)() = nullptr;       // starts counting on the calling thread
  WatchCounts (*end)() = nullptr;  // stops it and answers what was counted
  void (*pause)() = nullptr;       // the host's own work inside a plug-in's call (nests)
  void (*resume)() = nullptr;
};

// Installed once, before the validator runs.
void setWatchHooks(const WatchHooks& hooks);
bool watchAvailable();
void beginWatch();
WatchCounts endWatch();
// What the host does while the plug-in calls it back is not the plug-in's: not counted.
void pauseWatch();
void resumeWatch();

}  // namespace plughost::validation
