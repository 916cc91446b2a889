// The blending operations of the X11 back end are cairo's, always present: the frame finds them
// as it would find the blending library, and the version record names a platform with keyed
// copies.
#include "gui/platform/cairo/cairo_backend.h"
#include "gui/platform/image.h"

namespace QGUI::platform {

struct BlendLibrary {
  int unused = 0;
};

namespace {
BlendLibrary theLibrary;
}  // namespace

BlendLibrary* loadBlendLibrary() {
  return &theLibrary;
}

void freeBlendLibrary(BlendLibrary*) {}

AlphaBlendFn findAlphaBlend(BlendLibrary* library) {
  return library ? &cairo_backend::alphaBlend : nullptr;
}

TransparentBltFn findTransparentBlt(BlendLibrary* library) {
  return library ? &cairo_backend::transparentBlt : nullptr;
}

bool queryOsVersion(OsVersion& version) {
  version = OsVersion{sizeof(OsVersion), 10, 0, 0, 2};
  return true;
}

}  // namespace QGUI::platform
