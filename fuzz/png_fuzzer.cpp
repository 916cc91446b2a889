// The bitmap loader's PNG path from memory: any bytes registered as a PNG resource either load
// into an image of the stated size or leave the bitmap empty.
#include <cstdlib>

#include "fuzz/fuzz_target.h"
#include "gui/bitmap.h"
#include "gui/library_module.h"
#include "gui/platform/cairo/embedded_resources.h"
#include "gui/platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::int32_t kId = 4242;
  QGUI::platform::registerResource(QGUI::gLibraryModule, "PNG", kId, data,
                                   static_cast<std::uint32_t>(size));
  auto* bitmap = new QGUI::CBitmap(kId);
  if (bitmap->getPlatformBitmap()) {
    std::int32_t w = 0, h = 0;
    if (!QGUI::platform::imageSize(bitmap->getPlatformBitmap(), w, h) || w != bitmap->width ||
        h != bitmap->height) {
      std::abort();  // a loaded bitmap must know its own size
    }
  }
  bitmap->release();
  QGUI::platform::unregisterResource(QGUI::gLibraryModule, "PNG", kId);
  return 0;
}
