// libpng's simplified write interface: one call for the whole picture, no setjmp of our own.
#include "host/editor/png_writer.h"

#include <png.h>

#include <cstring>

namespace plughost {

bool writePixelsPng(const WindowPixels& pixels, const std::string& path, std::string& error) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
    error = "no pixels to write";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = PNG_FORMAT_RGB;
  // Alpha is always opaque; drop it so that viewers show the picture as the window showed it.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
  for (std::size_t i = 0, o = 0; i < pixels.rgba.size(); i += 4, o += 3) {
    rgb[o] = pixels.rgba[i];
    rgb[o + 1] = pixels.rgba[i + 1];
    rgb[o + 2] = pixels.rgba[i + 2];
  }
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    error = image.message[0] ? image.message : "libpng failed";
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace plughost
