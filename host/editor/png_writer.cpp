// The one PNG writer, on libpng's row interface (the simplified one cannot set the compression).
#include "host/editor/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace plughost {

// The input stride is always 4 bytes per pixel, whatever withAlpha is. Failures before the setjmp
// clean up by hand; failures inside libpng after it return through the setjmp branch.
bool writePng(const std::string& path, std::int32_t width, std::int32_t height,
              const std::uint8_t* rgba, bool withAlpha, std::string& error) {
  if (width <= 0 || height <= 0 || rgba == nullptr) {
    error = "no pixels to write";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  // With null error handlers, libpng reports errors by longjmp to png_jmpbuf.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "libpng failed";
    return false;
  }
  const int channels = withAlpha ? 4 : 3;
  // One packed output row: for example, width 3 in RGB needs 9 bytes.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * channels);
  // Nonzero only when libpng jumps back from an error in one of the calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "libpng failed writing " + path;
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::int32_t y = 0; y < height; ++y) {
    // Copies the first `channels` bytes of each 4-byte pixel, so alpha is dropped when channels is
    // 3.
    const std::uint8_t* in = rgba + static_cast<std::size_t>(y) * width * 4;
    for (std::int32_t x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c)
        row[static_cast<std::size_t>(x) * channels + c] = in[x * 4 + c];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // A failing fclose is reported, because buffered bytes may not have reached the file.
  if (std::fclose(file) != 0) {
    error = "cannot finish " + path;
    return false;
  }
  return true;
}

bool writePixelsPng(const WindowPixels& pixels, const std::string& path, std::string& error) {
  // The buffer must be exactly width*height*4 bytes: for example, 2 x 2 pixels needs 16.
  if (pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
    error = "no pixels to write";
    return false;
  }
  return writePng(path, pixels.width, pixels.height, pixels.rgba.data(), false, error);
}

}  // namespace plughost
