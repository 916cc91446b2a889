// Pictures, their comparison and the files left by failing checks.
#include "pictures.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "gui/platform/draw_surface.h"
#include "host/editor/png_writer.h"

namespace testsupport {

using QGUI::CRectangle;
using QGUI::CRgbaColor;

// Pixels are kept row by row in one vector of width × height entries, all set to fill; the product
// is taken in std::size_t, so large sizes do not overflow 32-bit arithmetic, and a 0 × 0 picture
// holds no pixels at all.
Picture::Picture(std::int32_t width, std::int32_t height, CRgbaColor fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

CRgbaColor Picture::at(std::int32_t x, std::int32_t y) const {
  // Row-major index: in a 400-wide picture, (3, 2) is entry 2 × 400 + 3 = 803. Unlike set, at
  // checks no range, so callers must keep x and y inside the picture.
  return pixels_[std::size_t(y) * width_ + x];
}

void Picture::set(std::int32_t x, std::int32_t y, CRgbaColor c) {
  // Points outside are dropped silently, which lets fill and capture take rectangles that reach
  // past the edges.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[std::size_t(y) * width_ + x] = c;
}

void Picture::fill(const CRectangle& r, CRgbaColor c) {
  // Half-open ranges: a rectangle with right ≤ left or bottom ≤ top paints nothing.
  for (std::int32_t y = r.top; y < r.bottom; ++y)
    for (std::int32_t x = r.left; x < r.right; ++x) set(x, y, c);
}

Picture capture(QGUI::platform::Surface* surface, std::int32_t width, std::int32_t height) {
  Picture picture(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      picture.set(x, y, QGUI::platform::getPixel(surface, x, y));
  return picture;
}

std::string pictureFolder() {
  // The folder is whatever QLN_TEST_PICTURES names; each caller gets the same folder.
  return QLN_TEST_PICTURES;
}

namespace {

// <folder>/<suite>.<test>-<name>, safe as a file name; the test's name keeps the pictures of
// different tests apart.
std::string picturePath(const std::string& name) {
  // current_test_info is null outside a running test, which gives the base name "no-test".
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string base = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
  if (!name.empty()) base += "-" + name;
  // Parameterised tests carry slashes in their names. A suite "Plugins/EditorWindowTest" with test
  // "X/lunivex" becomes "Plugins_EditorWindowTest.X_lunivex", so no subfolders are implied.
  for (char& ch : base)
    if (ch == '/' || ch == '\\' || ch == ' ' || ch == ':') ch = '_';
  // A folder that cannot be made is not reported here; the later PNG write then fails and returns
  // false.
  std::error_code ignored;
  std::filesystem::create_directories(pictureFolder(), ignored);
  return pictureFolder() + "/" + base;
}

}  // namespace

bool writePicturePng(const Picture& picture, const std::string& path) {
  // Four bytes per pixel, rows packed one after another.
  std::vector<std::uint8_t> rgba(std::size_t(picture.width()) * picture.height() * 4);
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    for (std::int32_t x = 0; x < picture.width(); ++x) {
      const CRgbaColor c = picture.at(x, y);
      std::uint8_t* o = &rgba[(std::size_t(y) * picture.width() + x) * 4];
      o[0] = c.red;
      o[1] = c.green;
      o[2] = c.blue;
      // Alpha is written opaque whatever the colour holds, because Picture ignores alpha.
      o[3] = 255;
    }
  }
  // The writer's error text is dropped; only success or failure reaches the caller.
  std::string error;
  return plughost::writePng(path, picture.width(), picture.height(), rgba.data(), false, error);
}

bool readPicturePng(const std::string& path, Picture& picture) {
  // The simplified libpng API needs a zeroed png_image with its version set before any read.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Asking for RGB has libpng convert whatever the file holds into three bytes per pixel; the
  // format is set after begin_read and before PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows are packed at width × 3 bytes, matching the indexing below.
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  Picture read(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height));
  for (std::int32_t y = 0; y < read.height(); ++y) {
    for (std::int32_t x = 0; x < read.width(); ++x) {
      const std::uint8_t* p = &bytes[(std::size_t(y) * read.width() + x) * 3];
      read.set(x, y, {p[0], p[1], p[2], 255});
    }
  }
  // The caller's picture is replaced only after a complete read, so on any failure it keeps its
  // old contents.
  picture = read;
  return true;
}

std::string keepPicture(const Picture& picture, const std::string& name) {
  const std::string path = picturePath(name) + "-actual.png";
  // When the write fails, the message still shows the intended path, wrapped as "(not written:
  // …)".
  return writePicturePng(picture, path) ? path : "(not written: " + path + ")";
}

::testing::AssertionResult picturesMatch(const Picture& actual, const Picture& expected,
                                         int tolerance, const std::string& name) {
  // The base name is taken once, so both the size branch and the pixel branch write under the same
  // name.
  const std::string base = picturePath(name);
  // Sizes must match before any pixel is compared, because at() reads without a range check.
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    writePicturePng(actual, base + "-actual.png");
    writePicturePng(expected, base + "-expected.png");
    return ::testing::AssertionFailure()
           << "sizes differ: " << actual.width() << "x" << actual.height() << " not "
           << expected.width() << "x" << expected.height() << "; pictures in " << pictureFolder()
           << " as " << base << "-*.png";
  }
  // The difference picture starts black (the default fill) and only differing pixels turn magenta.
  Picture diff(actual.width(), actual.height());
  int mismatches = 0;
  std::ostringstream first;
  for (std::int32_t y = 0; y < actual.height(); ++y) {
    for (std::int32_t x = 0; x < actual.width(); ++x) {
      const CRgbaColor a = actual.at(x, y), e = expected.at(x, y);
      // Largest difference over the three colour channels; alpha is never compared. For actual
      // (10, 20, 30) against expected (12, 20, 25), d is 5: it passes at tolerance 5 and fails at
      // 4.
      const int d = std::max(
          {std::abs(a.red - e.red), std::abs(a.green - e.green), std::abs(a.blue - e.blue)});
      if (d <= tolerance) continue;
      diff.set(x, y, {255, 0, 255, 255});
      // mismatches counts every differing pixel, but only the first eight in row order go into the
      // message.
      if (mismatches++ < 8)
        first << " (" << x << "," << y << ") is " << int(a.red) << "," << int(a.green) << ","
              << int(a.blue) << " not " << int(e.red) << "," << int(e.green) << "," << int(e.blue)
              << ";";
    }
  }
  // Files are written only on failure, so passing checks leave nothing in the folder.
  if (mismatches == 0) return ::testing::AssertionSuccess();
  writePicturePng(actual, base + "-actual.png");
  writePicturePng(expected, base + "-expected.png");
  writePicturePng(diff, base + "-diff.png");
  return ::testing::AssertionFailure()
         << mismatches << " pixels differ by more than " << tolerance << ":" << first.str()
         << " pictures in " << pictureFolder() << " as " << base << "-*.png";
}

}  // namespace testsupport
