// The editor images that a library carries: found by type "PNG" and id in the program's own
// module, byte for byte the committed files, with the sizes the editor lays itself out by, at
// each scale; the larger images the same picture as the 1x ones; and a knob image blended over
// the panel, checked against a blend of the files decoded separately.
// Linked into one program per library, beside that library's images; kShippedLibrary names it.
#include "shipped_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "drawing_test_support.h"
#include "gui/bitmap.h"
#include "gui/library_module.h"
#include "gui/offscreen_context.h"
#include "gui/platform/resources.h"

namespace {

using namespace QGUI;
using drawing_test::capture;
using drawing_test::Picture;
using drawing_test::picturesMatch;
using drawing_test::RgbaImage;

constexpr std::int32_t kPanelId = 128;
constexpr std::int32_t kKnobId = 129;
constexpr std::int32_t kKnobSize = 80;
constexpr std::int32_t kKnobFrames = 61;

std::string panelFile() {
  return drawing_test::resourcesFolder() + "/" + drawing_test::kShippedLibrary + "/panel.png";
}
std::string knobFile() {
  return drawing_test::resourcesFolder() + "/knob_strip.png";
}
std::string fileOf(const drawing_test::ShippedImage& image) {
  return drawing_test::resourcesFolder() + "/" +
         (image.perLibrary ? std::string(drawing_test::kShippedLibrary) + "/" : std::string()) +
         image.file;
}

class ShippedImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::reset();
    platform::headless::resetDrawingPlatform();
    drawing_test::lookUpBlending();
    saved = gLibraryModule;
    // The program's own module, as the entry records it for a library.
    gLibraryModule = platform::moduleContaining(reinterpret_cast<const void*>(&panelFile));
  }
  void TearDown() override { gLibraryModule = saved; }

  void* saved = nullptr;
};

TEST_F(ShippedImagesTest, ResourcesAreTheCommittedFilesWithTheirSizes) {
  for (const drawing_test::ShippedImage& image : drawing_test::kShippedImages) {
    SCOPED_TRACE(fileOf(image));
    platform::ResourceBytes bytes;
    ASSERT_TRUE(platform::findResource(gLibraryModule, "PNG", image.id, bytes));
    const auto file = drawing_test::readFile(fileOf(image));
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(bytes.size, file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), bytes.data));
    drawing_test::PngSize size;
    ASSERT_TRUE(drawing_test::readPngSize(bytes.data, bytes.size, size));
    EXPECT_EQ(size.width, image.width);
    EXPECT_EQ(size.height, image.height);
  }
  platform::ResourceBytes none;
  for (std::int32_t id : {130, 1130, 2130, 3128, 3129}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(platform::findResource(gLibraryModule, "PNG", id, none));
  }
  EXPECT_FALSE(platform::findResource(gLibraryModule, "BITMAP", kPanelId, none));
  // The id is a 16-bit integer id.
  EXPECT_TRUE(platform::findResource(gLibraryModule, "PNG", 0x10000 + kPanelId, none));
}

TEST_F(ShippedImagesTest, PanelAndKnobStripLoadWithTheirSizes) {
  CBitmap panel(kPanelId), knobs(kKnobId);
  EXPECT_TRUE(panel.isLoaded());
  EXPECT_EQ(panel.width, 752);
  EXPECT_EQ(panel.height, 80);
  EXPECT_FALSE(panel.hasNoAlpha());
  EXPECT_TRUE(knobs.isLoaded());
  EXPECT_EQ(knobs.width, kKnobSize);
  EXPECT_EQ(knobs.height, kKnobSize * kKnobFrames);
  EXPECT_FALSE(knobs.hasNoAlpha());
  EXPECT_TRUE(panel.loadResource(kPanelId));
}

TEST_F(ShippedImagesTest, KnobStripIsTransparentOutsideTheKnobAndOpaqueInside) {
  // At every scale, so that each image of a larger strip sits in its own square.
  for (const drawing_test::ShippedImage& image : drawing_test::kShippedImages) {
    if (image.perLibrary) continue;
    SCOPED_TRACE(image.file);
    RgbaImage strip;
    ASSERT_TRUE(drawing_test::decodePngFile(fileOf(image), strip));
    const std::int32_t size = image.width;
    ASSERT_EQ(strip.height, size * kKnobFrames);
    for (std::int32_t frame = 0; frame < kKnobFrames; frame += 10) {
      SCOPED_TRACE(frame);
      const std::int32_t top = frame * size;
      EXPECT_EQ(strip.at(0, top)[3], 0);  // corners
      EXPECT_EQ(strip.at(size - 1, top + size - 1)[3], 0);
      EXPECT_EQ(strip.at(size / 2, top + size / 2)[3], 255);  // centre
      EXPECT_EQ(strip.at(size / 2 + size / 4, top + size / 2)[3], 255);
    }
  }
}

// The images drawn at 150 % and 200 % show what the 1x ones show, in the same places: each
// block of the 1x image (2 x 2 pixels for 150 %, 1 x 1 for 200 %) has about the colour and
// coverage of the block it becomes (3 x 3, 2 x 2). Only edges, drawn sharper, differ.
TEST_F(ShippedImagesTest, LargerImagesShowTheOneXPictureAtScale) {
  const drawing_test::ShippedImage* oneX = nullptr;
  for (const drawing_test::ShippedImage& image : drawing_test::kShippedImages) {
    if (image.id < 1000) {
      oneX = &image;
      continue;
    }
    SCOPED_TRACE(image.file);
    RgbaImage small, large;
    ASSERT_TRUE(drawing_test::decodePngFile(fileOf(*oneX), small));
    ASSERT_TRUE(drawing_test::decodePngFile(fileOf(image), large));
    const std::int32_t percent = image.width * 100 / oneX->width;
    const std::int32_t common = std::gcd(percent, 100);
    const std::int32_t smallBlock = 100 / common, largeBlock = percent / common;
    ASSERT_EQ(large.width * smallBlock, small.width * largeBlock);
    ASSERT_EQ(large.height * smallBlock, small.height * largeBlock);

    // Average of a block: colour weighted by coverage, and the coverage.
    auto average = [](const RgbaImage& image, std::int32_t left, std::int32_t top,
                      std::int32_t block, double out[4]) {
      out[0] = out[1] = out[2] = out[3] = 0;
      for (std::int32_t y = top; y < top + block; ++y)
        for (std::int32_t x = left; x < left + block; ++x) {
          const std::uint8_t* p = image.at(x, y);
          for (int c = 0; c < 3; ++c) out[c] += p[c] * p[3] / 255.0;
          out[3] += p[3];
        }
      for (int c = 0; c < 4; ++c) out[c] /= block * block;
    };
    double total = 0, worst = 0;
    std::int64_t blocks = 0;
    for (std::int32_t by = 0; by < small.height / smallBlock; ++by)
      for (std::int32_t bx = 0; bx < small.width / smallBlock; ++bx) {
        double a[4], b[4];
        average(small, bx * smallBlock, by * smallBlock, smallBlock, a);
        average(large, bx * largeBlock, by * largeBlock, largeBlock, b);
        for (int c = 0; c < 4; ++c) {
          total += std::abs(a[c] - b[c]);
          worst = std::max(worst, std::abs(a[c] - b[c]));
        }
        ++blocks;
      }
    const double mean = total / (blocks * 4.0);
    // Drawn so, the mean is below 0.7 of 255 for every image; a picture out of place or out of
    // scale is several times that.
    EXPECT_LT(mean, 2.0) << "the most different block is " << worst << " apart";
  }
}

TEST_F(ShippedImagesTest, KnobImageOverThePanelFollowsTheStripsAlpha) {
  RgbaImage panelPixels, strip;
  ASSERT_TRUE(drawing_test::decodePngFile(panelFile(), panelPixels));
  ASSERT_TRUE(drawing_test::decodePngFile(knobFile(), strip));
  CBitmap panel(kPanelId), knobs(kKnobId);

  const CRectangle knobRect(272, 0, 352, 80);  // the second knob of the editor
  for (std::int32_t frame : {0, 30, 60}) {
    SCOPED_TRACE(frame);
    COffscreenContext context(nullptr, 752, 80, kBlackColor);
    panel.drawPlain(&context, {0, 0, 752, 80});
    knobs.drawPlain(&context, knobRect, {0, frame * kKnobSize});

    // The same picture from the files: the panel premultiplied as loading does (opaque
    // channels lose a step), the knob blended over it.
    Picture expected(752, 80);
    for (std::int32_t y = 0; y < 80; ++y)
      for (std::int32_t x = 0; x < 752; ++x) {
        const std::uint8_t* p = panelPixels.at(x, y);
        CRgbaColor c{std::uint8_t(p[0] * 255 >> 8), std::uint8_t(p[1] * 255 >> 8),
                     std::uint8_t(p[2] * 255 >> 8), 255};
        if (knobRect.contains({x, y})) {
          const std::uint8_t* k = strip.at(x - knobRect.left, frame * kKnobSize + y);
          const unsigned a = k[3];
          auto over = [&](std::uint8_t knob, std::uint8_t under) {
            const unsigned premultiplied = a == 0 ? 0 : (knob * a) >> 8;
            return std::uint8_t(std::lround(premultiplied + under * (255.0 - a) / 255.0));
          };
          c = {over(k[0], c.red), over(k[1], c.green), over(k[2], c.blue), 255};
        }
        expected.set(x, y, c);
      }
    const Picture drawn = capture(context.getSystemContext(), 752, 80);
    EXPECT_TRUE(picturesMatch(drawn, expected, 1,
                              std::string("knob-over-panel-") + drawing_test::kShippedLibrary +
                                  "-" + std::to_string(frame)));
    // Where the strip is clear the panel shows unchanged; where it is opaque, the knob.
    const std::uint8_t* corner = strip.at(0, frame * kKnobSize);
    ASSERT_EQ(corner[3], 0);
    EXPECT_EQ(drawn.at(knobRect.left, 0), expected.at(knobRect.left, 0));
    const std::uint8_t* centre = strip.at(40, frame * kKnobSize + 40);
    ASSERT_EQ(centre[3], 255);
    EXPECT_NEAR(drawn.at(knobRect.left + 40, 40).green, centre[1] * 255 >> 8, 1);
  }
}

}  // namespace
