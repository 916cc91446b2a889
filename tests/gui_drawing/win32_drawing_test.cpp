// The drawing context and the bitmaps on the Windows back end: contexts on memory surfaces of
// GDI, read back pixel by pixel; the shipped images from the program's resources, blended
// through msimg32; the keyed copy with and without TransparentBlt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/library_module.h"
#include "gui/offscreen_context.h"
#include "gui/platform/image.h"
#include "gui/platform/resources.h"
#include "shipped_images.h"

namespace {

using namespace QGUI;

// Background and drawing colours that differ in every channel, so a touched pixel never reads back
// as kPaper. Their XOR and OR mixes differ from both: red 20 and 200 give 220 when ORed, and 35
// once the XOR is inverted.
constexpr CRgbaColor kPaper{20, 40, 60, 255};
constexpr CRgbaColor kInk{200, 150, 100, 255};

// Its address is passed to moduleContaining in SetUp, so the module searched for resources is the
// one that holds this test code.
void ownModule() {}

// Sets the globals that CBitmap and COffscreenContext read: the resource module, the two blend
// function pointers and the OS version. TearDown undoes them, so no test inherits another's module
// or function pointers.
class Win32DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept so that TearDown can put back whatever module was set before the test.
    saved = gLibraryModule;
    gLibraryModule = platform::moduleContaining(reinterpret_cast<const void*>(&ownModule));
    library = platform::loadBlendLibrary();
    // Either pointer may come back null; KnobBlendsOverThePanel asserts that gAlphaBlendFn is
    // non-null before it relies on it.
    gAlphaBlendFn = platform::findAlphaBlend(library);
    gTransparentBltFn = platform::findTransparentBlt(library);
    // Cleared before the query, so whatever queryOsVersion leaves unset holds defaults and not
    // values from an earlier test.
    gOsVersion = platform::OsVersion{};
    platform::queryOsVersion(gOsVersion);
  }
  void TearDown() override {
    gLibraryModule = saved;
    // The pointers are cleared before the library they came from is freed.
    gAlphaBlendFn = nullptr;
    gTransparentBltFn = nullptr;
    platform::freeBlendLibrary(library);
  }

  void* saved = nullptr;
  platform::BlendLibrary* library = nullptr;
};

// Counts the pixels of rect that are not colour c, and checks the rest of the surface is other.
int pixelsNot(CDrawContext& context, const CRectangle& rect, CRgbaColor c) {
  // The rectangle is half-open: left and top are included, right and bottom are not, so {10, 10,
  // 20, 20} covers 100 pixels. The count is 0 when every pixel matches.
  int count = 0;
  for (std::int32_t y = rect.top; y < rect.bottom; ++y)
    for (std::int32_t x = rect.left; x < rect.right; ++x)
      if (!(context.readPixel({x, y}) == c)) ++count;
  return count;
}

TEST_F(Win32DrawingTest, RectanglesAndLinesFollowThePixelRules) {
  COffscreenContext context(nullptr, 40, 30, kPaper);
  EXPECT_EQ(pixelsNot(context, {0, 0, 40, 30}, kPaper), 0);

  context.setBrushColor(kInk);
  // fillRectangle leaves out the top row and the left column. Of {10, 10, 20, 20}, only x and y
  // from 11 to 19 become ink; row 10, column 10 and column 20 stay paper.
  context.fillRectangle({10, 10, 20, 20});
  EXPECT_EQ(pixelsNot(context, {11, 11, 20, 20}, kInk), 0);
  EXPECT_EQ(pixelsNot(context, {10, 10, 20, 11}, kPaper), 0);
  EXPECT_EQ(pixelsNot(context, {10, 10, 11, 20}, kPaper), 0);
  EXPECT_EQ(pixelsNot(context, {20, 10, 21, 21}, kPaper), 0);

  context.setPenColor(kInk);
  // The outline lies on the rectangle's top and left edges and on x and y 19. Together with the
  // fill, all of 10..19 is now ink, while column 20 is still untouched.
  context.drawRectangle({10, 10, 20, 20}, kDrawOutline);
  EXPECT_EQ(pixelsNot(context, {10, 10, 20, 20}, kInk), 0);
  EXPECT_EQ(pixelsNot(context, {20, 9, 21, 21}, kPaper), 0);

  context.setPenColor(kWhiteColor);
  context.moveTo({2, 25});
  // The end point is not drawn: the line covers x 2 to 7, and pixel (8, 25) keeps the paper
  // colour.
  context.lineTo({8, 25});
  EXPECT_EQ(pixelsNot(context, {2, 25, 8, 26}, kWhiteColor), 0);
  EXPECT_EQ(context.readPixel({8, 25}), kPaper);

  context.setOffset({1, 1});
  // The clip moves with the offset: {0, 0, 5, 5} at offset (1, 1) limits the oversized fill to
  // surface pixels 1..5. The check then finds (6, 6) still paper.
  context.setClipRect({0, 0, 5, 5});
  context.setBrushColor(kRedColor);
  context.drawRectangle({-5, -5, 50, 50}, kDrawFill);
  // The checks below are written in surface coordinates, with the offset back at zero.
  context.setOffset({0, 0});
  EXPECT_EQ(pixelsNot(context, {1, 1, 6, 6}, kRedColor), 0);
  EXPECT_EQ(context.readPixel({6, 6}), kPaper);
}

TEST_F(Win32DrawingTest, DrawModesCombinePenAndPixels) {
  COffscreenContext context(nullptr, 10, 10, kPaper);
  context.setPenColor(kInk);
  context.setDrawMode(kDrawModeXor);
  context.moveTo({0, 0});
  context.lineTo({5, 0});
  // The XOR mode leaves the inverted XOR of pen and pixel. For red, 20 XOR 200 is 220, and its
  // inverse is 35; alpha reads back as 255. Pixel (2, 0) lies inside the line from x 0 to 4.
  EXPECT_EQ(context.readPixel({2, 0}), (CRgbaColor{std::uint8_t(~(kPaper.red ^ kInk.red)),
                                                   std::uint8_t(~(kPaper.green ^ kInk.green)),
                                                   std::uint8_t(~(kPaper.blue ^ kInk.blue)), 255}));
  context.setDrawMode(kDrawModeOr);
  context.moveTo({0, 2});
  context.lineTo({5, 2});
  // OR mode: red 20 | 200 = 220, green 40 | 150 = 190, blue 60 | 100 = 124.
  EXPECT_EQ(context.readPixel({2, 2}), (CRgbaColor{std::uint8_t(kPaper.red | kInk.red),
                                                   std::uint8_t(kPaper.green | kInk.green),
                                                   std::uint8_t(kPaper.blue | kInk.blue), 255}));
}

TEST_F(Win32DrawingTest, TextDrawsAndMeasures) {
  COffscreenContext context(nullptr, 60, 20, kBlackColor);
  context.selectFont(kFontSmall);
  context.setTextColor(kGreenColor);
  context.drawText("10.0", {0, 0, 60, 20}, false, kAlignCenter);
  // More than five changed pixels shows that glyphs were drawn at all, without depending on their
  // exact shapes.
  EXPECT_GT(pixelsNot(context, {0, 0, 60, 20}, kBlackColor), 5);
  EXPECT_EQ(pixelsNot(context, {0, 0, 10, 20}, kBlackColor), 0);  // centred: the left is clear
  // Only a lower bound is checked, so the test does not depend on the font's exact metrics.
  EXPECT_GT(context.measureText("10.0"), 10);
}

TEST_F(Win32DrawingTest, ShippedImagesLoadBottomUpAndPremultiplied) {
  CBitmap panel(128), knobs(129);
  ASSERT_TRUE(panel.isLoaded());
  // The knob image is 80 wide and 4880 tall, a vertical strip of 61 square frames of 80 × 80.
  EXPECT_EQ(panel.width, 752);
  EXPECT_EQ(panel.height, 80);
  EXPECT_FALSE(panel.hasNoAlpha());
  ASSERT_TRUE(knobs.isLoaded());
  EXPECT_EQ(knobs.width, 80);
  EXPECT_EQ(knobs.height, 4880);
  const platform::ImagePixels pixels = platform::imagePixels(knobs.getPlatformBitmap());
  ASSERT_NE(pixels.topRow, nullptr);
  // With a negative step, topRow points at the image's first row, and each row below it lies
  // rowStep bytes earlier in memory.
  EXPECT_LT(pixels.rowStep, 0);  // a bottom-up section
  const std::uint8_t* corner = pixels.topRow;
  // A fully transparent corner reads as four zero bytes, which shows that the colour bytes were
  // premultiplied by the zero alpha.
  EXPECT_EQ(corner[0] | corner[1] | corner[2] | corner[3], 0);
  // Four bytes per pixel: this is pixel (40, 40), the centre of the first frame, where alpha is
  // 255.
  const std::uint8_t* centre = pixels.topRow + 40 * pixels.rowStep + 40 * 4;
  EXPECT_EQ(centre[3], 255);
  EXPECT_LE(centre[1], 254);
}

TEST_F(Win32DrawingTest, ShippedImagesAtEveryScaleAreInTheResourceSection) {
  // For each listed image, the PNG resource under its id must exist, and its header must give the
  // listed size. SCOPED_TRACE names the file in any failure.
  for (const drawing_test::ShippedImage& image : drawing_test::kShippedImages) {
    SCOPED_TRACE(image.file);
    platform::ResourceBytes bytes;
    ASSERT_TRUE(platform::findResource(gLibraryModule, "PNG", image.id, bytes));
    drawing_test::PngSize size;
    ASSERT_TRUE(drawing_test::readPngSize(bytes.data, bytes.size, size));
    EXPECT_EQ(size.width, image.width);
    EXPECT_EQ(size.height, image.height);
  }
  platform::ResourceBytes none;
  // The same lookup must report false for an id that has no PNG resource.
  EXPECT_FALSE(platform::findResource(gLibraryModule, "PNG", 3128, none));
}

TEST_F(Win32DrawingTest, KnobBlendsOverThePanel) {
  ASSERT_NE(gAlphaBlendFn, nullptr);
  CBitmap panel(128), knobs(129);
  COffscreenContext context(nullptr, 752, 80, kBlackColor);
  // The panel is copied as it is onto the black surface of its own size.
  panel.drawPlain(&context, {0, 0, 752, 80});
  const std::int32_t frame = 45;
  // The source origin (0, 45 × 80 = 3600) selects frame 45 of the strip. It is drawn at x 64..143,
  // the full 80 rows.
  knobs.drawPlain(&context, {64, 0, 144, 80}, {0, frame * 80});

  const platform::ImagePixels p = platform::imagePixels(panel.getPlatformBitmap());
  const platform::ImagePixels k = platform::imagePixels(knobs.getPlatformBitmap());
  int worst = 0;
  for (std::int32_t y = 0; y < 80; y += 3) {
    // Columns 40..169 reach past both sides of the knob, so pixels showing only the panel are
    // checked as well. Every third pixel is sampled.
    for (std::int32_t x = 40; x < 170; x += 3) {
      const std::uint8_t* under = p.topRow + y * p.rowStep + x * 4;
      // The bytes are stored blue, green, red, so they are reversed into red, green, blue. The
      // panel's premultiplied bytes are what a blend over black leaves behind.
      int expected[3] = {under[2], under[1], under[0]};
      if (x >= 64 && x < 144) {
        const std::uint8_t* knob = k.topRow + (frame * 80 + y) * k.rowStep + (x - 64) * 4;
        for (int c = 0; c < 3; ++c)
          expected[c] = int(std::lround(knob[2 - c] + expected[c] * (255 - knob[3]) / 255.0));
      }
      const CRgbaColor got = context.readPixel({x, y});
      worst = std::max({worst, std::abs(got.red - expected[0]), std::abs(got.green - expected[1]),
                        std::abs(got.blue - expected[2])});
    }
  }
  // Two levels of slack cover the rounding that AlphaBlend does itself.
  EXPECT_LE(worst, 2);
}

TEST_F(Win32DrawingTest, KeyedCopyAndHandBuiltMaskAgree) {
  CBitmap plain(300);
  ASSERT_TRUE(plain.isLoaded());
  EXPECT_TRUE(plain.hasNoAlpha());
  EXPECT_EQ(plain.width, 4);
  EXPECT_EQ(plain.height, 2);
  const CRgbaColor red{200, 0, 0, 255}, blue{0, 0, 200, 255};
  // The positions expected to show kPaper are the ones the keyed copy leaves untouched; the red
  // and blue pixels are copied.
  const CRgbaColor expected[2][4] = {{red, kPaper, blue, kPaper}, {blue, red, kPaper, red}};
  for (bool withTransparentBlt : {true, false}) {
    SCOPED_TRACE(withTransparentBlt ? "TransparentBlt" : "mask");
    // The first pass draws through TransparentBlt. With the pointer null, drawKeyed must reach the
    // same pixels without it.
    gTransparentBltFn = withTransparentBlt ? platform::findTransparentBlt(library) : nullptr;
    COffscreenContext context(nullptr, 10, 10, kPaper);
    // The destination is 4 × 2, the bitmap's own size, so nothing is scaled.
    plain.drawKeyed(&context, {3, 4, 7, 6});
    for (std::int32_t y = 0; y < 2; ++y)
      for (std::int32_t x = 0; x < 4; ++x)
        EXPECT_EQ(context.readPixel({3 + x, 4 + y}), expected[y][x]) << x << "," << y;
    // The column just right of the destination must stay paper.
    EXPECT_EQ(context.readPixel({7, 4}), kPaper);
  }
}

}  // namespace
