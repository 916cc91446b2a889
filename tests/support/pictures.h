// Pictures for pixel checks: an RGB picture a test builds by hand or reads from a surface, and
// the one comparison of two pictures, which on failure leaves the actual, expected and
// difference pictures as PNG files in the build tree's picture folder for anyone to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/platform/platform_types.h"
#include "gui/rectangle.h"
#include "gui/rgba_color.h"

namespace testsupport {

// An RGB picture; alpha of the colours is ignored.
class Picture {
 public:
  Picture(std::int32_t width, std::int32_t height, QGUI::CRgbaColor fill = {0, 0, 0, 255});
  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  QGUI::CRgbaColor at(std::int32_t x, std::int32_t y) const;
  // Points outside the picture are ignored.
  void set(std::int32_t x, std::int32_t y, QGUI::CRgbaColor c);
  // Right and bottom excluded.
  void fill(const QGUI::CRectangle& r, QGUI::CRgbaColor c);

 private:
  std::int32_t width_, height_;
  std::vector<QGUI::CRgbaColor> pixels_;
};

// The top-left width x height pixels of a surface.
Picture capture(QGUI::platform::Surface* surface, std::int32_t width, std::int32_t height);

// Every channel of every pixel differs by at most tolerance. On failure the message names the
// first differences and the picture folder, into which <test>-<name>-actual.png,
// -expected.png and -diff.png (the differing pixels in magenta) are written.
::testing::AssertionResult picturesMatch(const Picture& actual, const Picture& expected,
                                         int tolerance, const std::string& name);

// Writes the picture of a failing check that compares no whole picture (a single pixel, a
// bounding box) as <test>-<name>-actual.png into the picture folder; answers the file's path.
std::string keepPicture(const Picture& picture, const std::string& name);

// Where failing pictures go: one folder under the build tree.
std::string pictureFolder();

// Writes the picture as an 8-bit RGB PNG file; false on failure.
bool writePicturePng(const Picture& picture, const std::string& path);
// Reads a PNG file of any format as RGB (alpha dropped); false when it cannot be read.
bool readPicturePng(const std::string& path, Picture& picture);

}  // namespace testsupport
