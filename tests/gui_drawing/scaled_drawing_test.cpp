// Drawing at the editor's larger scales: the context multiplies 1x coordinates, widths and sizes
// onto the surface, and a bitmap draws the library's image made for the scale, or, without one
// of the right size, its 1x image enlarged pixel by pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "drawing_test_support.h"
#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/offscreen_context.h"
#include "gui/scale_factor.h"

namespace {

using namespace QGUI;
using drawing_test::BitmapFixture;
using drawing_test::capture;
using drawing_test::Picture;
using drawing_test::picturesMatch;
using drawing_test::PngFixture;

constexpr CRgbaColor kPaper{40, 80, 120, 255};
constexpr CRgbaColor kInk{250, 200, 10, 255};
constexpr std::int32_t kId = 310;

// A 1x area of 20 x 20 at scale 2: a 40 x 40 surface.
struct ScaledSurface {
  COffscreenContext context{nullptr, 40, 40, kPaper};
  ScaledSurface() {
    context.setScale(2.0);
    context.setBrushColor(kInk);
    context.setPenColor(kInk);
  }
  Picture picture() { return capture(context.getSystemContext(), 40, 40); }
};

TEST(ScaledDrawContext, ShapesPixelsClipsAndTextLandOnTheScaledPixels) {
  struct Case {
    const char* name;
    void (*draw)(CDrawContext&);
    std::vector<CRectangle> inked;  // surface pixels drawn with the ink
  };
  const Case cases[] = {
      {"filled rectangle",
       [](CDrawContext& c) {
         c.drawRectangle({2, 3, 5, 6}, kDrawFill);
       },
       {{4, 6, 10, 12}}},
      // The outline keeps to the inside of the rectangle, one 1x pixel (two surface pixels)
      // thick.
      {"outline",
       [](CDrawContext& c) {
         c.drawRectangle({2, 3, 7, 8}, kDrawOutline);
       },
       {{4, 6, 14, 8}, {4, 14, 14, 16}, {4, 6, 6, 16}, {12, 6, 14, 16}}},
      // fillRectangle leaves the top row and left column of the 1x rectangle.
      {"fill inside an outline",
       [](CDrawContext& c) {
         c.fillRectangle({2, 3, 5, 6});
       },
       {{6, 8, 10, 12}}},
      {"pixel",
       [](CDrawContext& c) {
         c.drawPixel({1, 2}, kInk);
       },
       {{2, 4, 4, 6}}},
      {"offset and clip",
       [](CDrawContext& c) {
         c.setOffset({1, 1});
         c.setClipRect({0, 0, 3, 19});
         c.drawRectangle({0, 0, 10, 2}, kDrawFill);
       },
       {{2, 2, 8, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScaledSurface surface;
    c.draw(surface.context);
    Picture expected(40, 40, kPaper);
    for (const CRectangle& r : c.inked) expected.fill(r, kInk);
    EXPECT_TRUE(picturesMatch(surface.picture(), expected, 0, c.name));
  }
}

TEST(ScaledDrawContext, TextIsDrawnAtTwiceItsSizeAndMeasuredIn1xUnits) {
  COffscreenContext once(nullptr, 200, 40, kPaper);
  once.selectFont(kFontNormal);
  COffscreenContext twice(nullptr, 400, 80, kPaper);
  twice.setScale(2.0);
  twice.selectFont(kFontNormal);
  const std::int32_t atOnce = once.measureText("Sample Rate, Hz: 44100");
  const std::int32_t atTwice = twice.measureText("Sample Rate, Hz: 44100");
  ASSERT_GT(atOnce, 50);
  // A font twice the size is about twice as wide; measured back at 1x it is about as wide.
  EXPECT_NEAR(atTwice, atOnce, 3);
  EXPECT_NE(atTwice, atOnce * 2);
  // Drawn, its ink reaches about twice as far right.
  auto inkRight = [](const Picture& p) {
    std::int32_t right = 0;
    for (std::int32_t y = 0; y < p.height(); ++y)
      for (std::int32_t x = 0; x < p.width(); ++x)
        if (p.at(x, y) != kPaper && x > right) right = x;
    return right;
  };
  once.drawText("Sample Rate, Hz: 44100", {0, 0, 200, 20}, false, kAlignLeft);
  twice.drawText("Sample Rate, Hz: 44100", {0, 0, 200, 20}, false, kAlignLeft);
  const std::int32_t rightOnce = inkRight(capture(once.getSystemContext(), 200, 40));
  const std::int32_t rightTwice = inkRight(capture(twice.getSystemContext(), 400, 80));
  EXPECT_NEAR(rightTwice, 2 * rightOnce, 6);
}

// ---- bitmaps --------------------------------------------------------------------------------

PngFixture solid(std::int32_t w, std::int32_t h, std::vector<std::uint8_t> rgba) {
  PngFixture f;
  f.width = w;
  f.height = h;
  f.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (std::int32_t y = 0; y < h; ++y) {
    std::vector<std::uint8_t> row;
    for (std::int32_t x = 0; x < w; ++x) row.insert(row.end(), rgba.begin(), rgba.end());
    f.rows.push_back(row);
  }
  return f;
}

// 3 x 2 opaque pixels, each of its own colour.
PngFixture checker() {
  PngFixture f = solid(3, 2, {0, 0, 0, 255});
  for (std::int32_t y = 0; y < 2; ++y)
    for (std::int32_t x = 0; x < 3; ++x) {
      f.rows[std::size_t(y)][std::size_t(x) * 4] = std::uint8_t(60 * x + 30);
      f.rows[std::size_t(y)][std::size_t(x) * 4 + 1] = std::uint8_t(100 * y + 50);
    }
  return f;
}

class ScaledBitmapTest : public BitmapFixture {};

TEST_F(ScaledBitmapTest, DrawsTheImageMadeForTheScaleOrEnlargesThe1xOne) {
  struct Case {
    const char* name;
    double scale;
    bool withVariant;
    std::int32_t variantWidth;  // of the image at scaledResourceId
    bool expectVariant;
  };
  const Case cases[] = {
      // Registered images stay for the later cases: those without one come first.
      {"200 % without an image", 2.0, false, 0, false},
      {"150 % without an image", 1.5, false, 0, false},
      {"200 % with its image", 2.0, true, 6, true},
      {"200 % with an image of the wrong size", 2.0, true, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addPng(kId, checker());
    if (c.withVariant)
      addPng(scaledResourceId(kId, c.scale),
             solid(c.variantWidth, toPixels(2, c.scale), {200, 20, 20, 255}));
    auto* bitmap = new CBitmap(kId);
    ASSERT_EQ(bitmap->width, 3);
    COffscreenContext context(nullptr, 20, 20, kPaper);
    context.setScale(c.scale);
    bitmap->drawPlain(&context, {1, 1, 4, 3});
    const Picture drawn = capture(context.getSystemContext(), 20, 20);
    // Every surface pixel of the bitmap's rectangle: the variant's colour, or the 1x pixel
    // under its centre.
    const CRectangle area = toPixels(CRectangle(1, 1, 4, 3), c.scale);
    for (std::int32_t y = area.top; y < area.bottom; ++y)
      for (std::int32_t x = area.left; x < area.right; ++x) {
        // (The enlarged image has the 1x size at the scale, rounded: 5 x 3 at 150 %.)
        const std::int32_t sx = std::int32_t((x - area.left + 0.5) * 3 / toPixels(3, c.scale));
        const std::int32_t sy = std::int32_t((y - area.top + 0.5) * 2 / toPixels(2, c.scale));
        // Opaque pixels come out of the premultiplied blend one step darker (see the decoder).
        const CRgbaColor want = c.expectVariant
                                    ? CRgbaColor{199, 19, 19, 255}
                                    : CRgbaColor{std::uint8_t((60 * sx + 30) * 255 / 256),
                                                 std::uint8_t((100 * sy + 50) * 255 / 256), 0, 255};
        const CRgbaColor got = drawn.at(x, y);
        ASSERT_NEAR(got.red, want.red, 1) << x << "," << y;
        ASSERT_NEAR(got.green, want.green, 1) << x << "," << y;
      }
    EXPECT_EQ(drawn.at(area.right, area.top), kPaper);
    bitmap->release();
  }
}

}  // namespace
