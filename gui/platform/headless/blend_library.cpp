// The headless back end's blending library and operating-system version, which tests can take
// away or change to reach the toolkit's fallback paths.
#include <cairo.h>

#include "gui/platform/headless/headless_drawing.h"
#include "gui/platform/image.h"

namespace QGUI::platform {

// Only the address of this type is used: loadBlendLibrary hands out &theLibrary as the handle, and
// the find functions only check it against null.
struct BlendLibrary {
  int unused = 0;
};

namespace {

// Holds the switches that tests flip. resetDrawingPlatform assigns a fresh State, so these
// initializers are also the state after a reset.
struct State {
  bool libraryAvailable = true;
  bool transparentBltAvailable = true;
  // A size of 0 is what makes queryOsVersion fail; otherwise the fields are reported unchanged.
  OsVersion version{sizeof(OsVersion), 10, 0, 19045, 2};
};

State& state() {
  static State s;
  return s;
}

BlendLibrary theLibrary;

}  // namespace

// Every call answers the same static object, so freeBlendLibrary has nothing to release.
BlendLibrary* loadBlendLibrary() {
  return state().libraryAvailable ? &theLibrary : nullptr;
}

void freeBlendLibrary(BlendLibrary*) {}

AlphaBlendFn findAlphaBlend(BlendLibrary* library) {
  return library ? &cairo_backend::alphaBlend : nullptr;
}

// Needs both a library and the keyed-copy switch. A test can therefore keep alpha blending but
// take away transparentBlt alone.
TransparentBltFn findTransparentBlt(BlendLibrary* library) {
  return library && state().transparentBltAvailable ? &cairo_backend::transparentBlt : nullptr;
}

// On failure, version is left untouched.
bool queryOsVersion(OsVersion& version) {
  if (state().version.size == 0) return false;
  version = state().version;
  return true;
}

namespace headless {

void setBlendLibraryAvailable(bool available) {
  state().libraryAvailable = available;
}
void setTransparentBltAvailable(bool available) {
  state().transparentBltAvailable = available;
}
void setOsVersion(const OsVersion& version) {
  state().version = version;
}
void resetDrawingPlatform() {
  state() = State{};
}

// The pointer stays valid only while the font and its matchedFamily string live.
const char* matchedFontFamily(Font* font) {
  return font ? font->matchedFamily.c_str() : nullptr;
}

const FontRequest* fontRequest(Font* font) {
  return font ? &font->request : nullptr;
}

}  // namespace headless

}  // namespace QGUI::platform
