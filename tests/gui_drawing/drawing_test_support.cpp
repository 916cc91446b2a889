// Helpers of the drawing tests: PNG encoding and decoding, test resources.
#include "drawing_test_support.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gui/library_module.h"
#include "gui/platform/cairo/embedded_resources.h"
#include "gui/platform/image.h"

namespace drawing_test {

using namespace QGUI;

std::string resourcesFolder() {
  return QLN_RESOURCES_DIR;
}

namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

}  // namespace

// Builds a whole PNG file in memory from the fixture. If libpng reports an error, it jumps back to
// the setjmp branch, which frees the structs, records a test failure and returns an empty vector.
// A negative compressionLevel leaves libpng's own compression settings.
std::vector<std::uint8_t> encodePng(const PngFixture& f) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The setjmp has to run before any libpng call that can fail, because libpng jumps back to it on
  // error.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "the fixture could not be encoded";
    return {};
  }
  png_set_write_fn(png, &out, appendToVector, flushNothing);
  if (f.compressionLevel >= 0) {
    png_set_compression_level(png, f.compressionLevel);
    // With a level set, filtering is turned off so that level 0 stores the fixture's row bytes
    // unchanged.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    // Many small data chunks, so that a cut file still holds whole ones.
    png_set_compression_buffer_size(png, 256);
  }
  png_set_IHDR(png, info, png_uint_32(f.width), png_uint_32(f.height), f.bitDepth, f.colorType,
               f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Only whole r, g, b triples become entries: 7 bytes give 2 entries (i = 0 and i = 3), and the
  // seventh byte is dropped.
  for (std::size_t i = 0; i + 2 < f.palette.size(); i += 3)
    palette.push_back({f.palette[i], f.palette[i + 1], f.palette[i + 2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!f.paletteAlpha.empty())
    png_set_tRNS(png, info, f.paletteAlpha.data(), int(f.paletteAlpha.size()), nullptr);
  // All four key fields are filled, whatever the colour type, and png_set_tRNS is handed the whole
  // key.
  if (f.hasTransparentColor) {
    png_color_16 key{};
    key.gray = f.transparentGrey;
    key.red = f.transparentRed;
    key.green = f.transparentGreen;
    key.blue = f.transparentBlue;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  // png_write_image takes non-const row pointers. f.rows must hold height rows, each packed as the
  // IHDR declares.
  for (const auto& row : f.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A file that cannot be opened gives an empty vector, because the stream iterator starts at its
// end.
std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

bool decodePngFile(const std::string& path, RgbaImage& image) {
  png_image decoded{};
  decoded.version = PNG_IMAGE_VERSION;
  // If the header cannot be read, the function returns false and leaves image untouched.
  if (!png_image_begin_read_from_file(&decoded, path.c_str())) return false;
  // The format is set after begin_read, so finish_read converts the pixels to RGBA. PNG_IMAGE_SIZE
  // is then width * height * 4, and a stride of 0 means packed rows.
  decoded.format = PNG_FORMAT_RGBA;
  image.width = std::int32_t(decoded.width);
  image.height = std::int32_t(decoded.height);
  image.rgba.resize(PNG_IMAGE_SIZE(decoded));
  if (!png_image_finish_read(&decoded, nullptr, image.rgba.data(), 0, nullptr)) {
    png_image_free(&decoded);
    return false;
  }
  return true;
}

namespace {
// Only this variable's address is used, as a module handle that no other module can share.
char testModuleKey;
}

platform::ModuleHandle testModule() {
  return &testModuleKey;
}

void lookUpBlending() {
  platform::BlendLibrary* library = platform::loadBlendLibrary();
  gAlphaBlendFn = platform::findAlphaBlend(library);
  gTransparentBltFn = platform::findTransparentBlt(library);
  gOsVersion = platform::OsVersion{};
  platform::queryOsVersion(gOsVersion);
}

// The headless state is reset before the blending lookups, and the real module is saved so
// TearDown can restore it.
void BitmapFixture::SetUp() {
  platform::headless::reset();
  platform::headless::resetDrawingPlatform();
  lookUpBlending();
  savedModule_ = gLibraryModule;
  gLibraryModule = testModule();
}

void BitmapFixture::TearDown() {
  // Each resource is unregistered from the test module before the saved module comes back. The
  // platform is then reset again so the next test starts from fresh globals.
  for (const auto& [type, id] : registered_)
    platform::unregisterResource(testModule(), type.c_str(), id);
  gLibraryModule = savedModule_;
  platform::headless::resetDrawingPlatform();
  lookUpBlending();
}

void BitmapFixture::addResource(const char* type, std::int32_t id,
                                std::vector<std::uint8_t> bytes) {
  // keep_ owns the bytes the registered pointer refers to. Growing keep_ moves the inner vectors,
  // and moving a vector keeps its buffer, so earlier pointers stay valid.
  keep_.push_back(std::move(bytes));
  platform::registerResource(testModule(), type, id, keep_.back().data(),
                             std::uint32_t(keep_.back().size()));
  registered_.emplace_back(type, id);
}

std::vector<std::uint8_t> BitmapFixture::pixelBytes(CBitmap& bitmap, std::int32_t x,
                                                    std::int32_t y) {
  const platform::ImagePixels pixels = platform::imagePixels(bitmap.getPlatformBitmap());
  if (!pixels.topRow || x >= pixels.width || y >= pixels.height) return {};
  // The offset is rowStep per row plus 4 bytes per pixel. For example, x = 2, y = 1 with rowStep
  // 12 reads bytes 20 to 23.
  const std::uint8_t* p = pixels.topRow + y * pixels.rowStep + std::ptrdiff_t(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace drawing_test
