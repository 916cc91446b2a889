// Headless display scale: whatever the test has set, kept to the interface's promise of never
// answering below 1.
#include "gui/platform/display_scale.h"

#include "gui/platform/headless/headless.h"
#include "gui/platform/headless/headless_state.h"

namespace QGUI::platform {

namespace {

double& scaleSet() {
  static double scale = 1.0;
  return scale;
}

}  // namespace

double displayScale(NativeWindow) {
  const double scale = scaleSet();
  // Written so that a NaN falls to 1 as well.
  return scale >= 1.0 ? scale : 1.0;
}

namespace headless {

void setDisplayScale(double scale) {
  scaleSet() = scale;
}

}  // namespace headless

namespace headless_detail {

void resetDisplayScale() {
  scaleSet() = 1.0;
}

}  // namespace headless_detail

}  // namespace QGUI::platform
