// Writes 8-bit RGB or RGBA PNG files: the host's screenshots, the tests' failing pictures and
// the artwork generator's images, through one writer.
#pragma once

#include <cstdint>
#include <string>

#include "host/editor/editor_window.h"

namespace plughost {

// rgba: width x height pixels, 4 bytes each (red, green, blue, alpha, not premultiplied), rows
// top to bottom. withAlpha false writes RGB and drops the alpha bytes. Compressed at zlib's
// highest level, so the same pixels always give the same bytes. False, with a reason in
// `error`, when the file cannot be written.
bool writePng(const std::string& path, std::int32_t width, std::int32_t height,
              const std::uint8_t* rgba, bool withAlpha, std::string& error);

// Window pixels as an RGB file (the window showed them opaque).
bool writePixelsPng(const WindowPixels& pixels, const std::string& path, std::string& error);

}  // namespace plughost
