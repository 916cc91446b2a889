// Writes window pixels as an 8-bit RGB PNG file.
#pragma once

#include <string>

#include "host/editor/editor_window.h"

namespace plughost {

// False (with a reason in `error`) when the file cannot be written.
bool writePixelsPng(const WindowPixels& pixels, const std::string& path, std::string& error);

}  // namespace plughost
