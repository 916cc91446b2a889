// A library with the faults of loading: it exports a helper besides its entry, and (outside
// Windows, whose loader refuses such a library outright) the helper calls a function that no
// library defines, which only a load that binds every symbol at once notices.
#include "shell/aeffect.h"

#if defined(_WIN32)
#define FIXTURE_EXPORT __declspec(dllexport)
#else
#define FIXTURE_EXPORT __attribute__((visibility("default")))
extern "C" void leakyNowhere();
#endif

extern "C" {

FIXTURE_EXPORT void leakyHelper() {
#if !defined(_WIN32)
  leakyNowhere();
#endif
}

FIXTURE_EXPORT AEffect* VSTCALLBACK leakyEntry(audioMasterCallback) {
  return nullptr;
}

}  // extern "C"
