// The drawing context on the headless back end: value types, the pixel rules of rectangles and
// lines, offsets, clipping, raster modes, fonts, text, setters that only act on change, the
// mouse queries and the offscreen copies.
#include "gui/draw_context.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing_test_support.h"
#include "gui/constants.h"
#include "gui/frame.h"
#include "gui/offscreen_context.h"
#include "gui/platform/draw_surface.h"
#include "gui/platform/input.h"

namespace {

using namespace QGUI;
using drawing_test::capture;
using drawing_test::Picture;
using drawing_test::picturesMatch;
namespace headless = QGUI::platform::headless;

// Paper is the background of every offscreen surface here. Ink differs from it in each channel, so
// the or and xor results below differ channel by channel.
constexpr CRgbaColor kPaper{20, 40, 60, 255};
constexpr CRgbaColor kInk{200, 150, 100, 255};

// ---- value types ----------------------------------------------------------------------------

TEST(Rectangle, IntersectCollapsesInsteadOfInverting) {
  // Rectangles are left, top, right, bottom. A disjoint pair collapses to zero size in either
  // order: (0,0,10,10) with (20,20,30,30) gives (20,20,20,20), so each right and bottom never
  // falls below its left and top.
  struct Case {
    const char* name;
    CRectangle a, b, expected;
  } cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
      {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"disjoint below right", {0, 0, 10, 10}, {20, 20, 30, 30}, {20, 20, 20, 20}},
      {"disjoint above left", {20, 20, 30, 30}, {0, 0, 10, 10}, {20, 20, 20, 20}},
      {"beside", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
  };
  // SCOPED_TRACE tags each failure with the case name, since all cases share the same
  // expectations.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRectangle r = c.a;
    r.intersect(c.b);
    EXPECT_EQ(r, c.expected);
    // These catch an inverted rectangle whose right or bottom ends up before its left or top.
    EXPECT_GE(r.width(), 0);
    EXPECT_GE(r.height(), 0);
  }
}

// Containment is half-open: the right edge 30 and bottom edge 40 are outside. A rectangle is empty
// when its width or height is zero or negative, for example (5,9,8,2) with its bottom above its
// top.
TEST(Rectangle, ContainsExcludesRightAndBottomEdges) {
  const CRectangle r(10, 20, 30, 40);
  EXPECT_TRUE(r.contains({10, 20}));
  EXPECT_TRUE(r.contains({29, 39}));
  EXPECT_FALSE(r.contains({30, 25}));
  EXPECT_FALSE(r.contains({15, 40}));
  EXPECT_FALSE(r.contains({9, 25}));
  EXPECT_TRUE(CRectangle(5, 5, 5, 9).isEmpty());
  EXPECT_TRUE(CRectangle(5, 9, 8, 2).isEmpty());
  EXPECT_FALSE(CRectangle(5, 5, 6, 6).isEmpty());
  CRectangle moved = r;
  // The offset shifts all four edges: (10,20,30,40) moved by (-10,5) becomes (0,25,20,45).
  moved.offset(-10, 5);
  EXPECT_EQ(moved, CRectangle(0, 25, 20, 45));
}

// ---- a context on an offscreen surface ------------------------------------------------------

class DrawContextTest : public ::testing::Test {
 protected:
  // Size of the fixture's own surface, which also sizes the paper() and picture() comparisons.
  static constexpr std::int32_t kWidth = 40, kHeight = 30;

  // Resetting both back-end states first gives every test fresh object counts, input state and
  // cursor before its context exists.
  void SetUp() override {
    headless::reset();
    headless::resetDrawingPlatform();
    // The fixture context is heap-made and given back through release() in TearDown, not deleted.
    context = new COffscreenContext(nullptr, kWidth, kHeight, kPaper);
  }
  void TearDown() override {
    context->release();
    headless::reset();  // the back end keeps destroyed windows' pixels until it is reset
  }

  // The platform surface behind the context, which capture reads pixels from.
  platform::Surface* surface() const { return context->getSystemContext(); }
  Picture picture() const { return capture(surface(), kWidth, kHeight); }
  Picture paper() const { return Picture(kWidth, kHeight, kPaper); }
  // The comparison names the files after the test; this tells the picture within it.
  std::string pictureName() const { return "drawn"; }

  // Used only by tests that draw on the fixture context; table tests make their own contexts so
  // cases do not share pixels or state.
  COffscreenContext* context = nullptr;
};

// The three backgrounds differ in green, so the trace value tells which case failed. The 752x80
// size differs from the fixture size, and the clip starts as the whole surface.
TEST_F(DrawContextTest, NewOffscreenSurfaceIsItsBackgroundEverywhere) {
  // White and black are also the initial pen and brush colours, which the surface must still
  // take over.
  const CRgbaColor backgrounds[] = {kBlackColor, kWhiteColor, {10, 200, 30, 255}};
  for (const CRgbaColor& background : backgrounds) {
    SCOPED_TRACE(int(background.green));
    COffscreenContext offscreen(nullptr, 752, 80, background);
    EXPECT_TRUE(picturesMatch(capture(offscreen.getSystemContext(), 752, 80),
                              Picture(752, 80, background), 0, pictureName()));
    EXPECT_EQ(offscreen.clipRect, CRectangle(0, 0, 752, 80));
  }
}

// The expected picture is paper, then the brush rectangle, then the pen lines. fillRectangle
// leaves out the top row and left column. An outline is four one-pixel lines along the inside of
// the edges. Style 7 is not a known style and draws nothing.
TEST_F(DrawContextTest, RectangleFillAndOutlineShareTheRectangle) {
  struct Case {
    const char* name;
    std::function<void(CDrawContext&)> draw;
    CRectangle filled;              // brush colour
    std::vector<CRectangle> lines;  // pen colour, drawn after the fill
  } cases[] = {
      {"fillRectangle leaves top row and left column",
       [](CDrawContext& c) {
         c.fillRectangle({10, 10, 20, 20});
       },
       {11, 11, 20, 20},
       {}},
      {"outline",
       [](CDrawContext& c) {
         c.drawRectangle({10, 10, 20, 20}, kDrawOutline);
       },
       {},
       {{10, 10, 20, 11}, {10, 19, 20, 20}, {10, 10, 11, 20}, {19, 10, 20, 20}}},
      {"fill style",
       [](CDrawContext& c) {
         c.drawRectangle({10, 10, 20, 20}, kDrawFill);
       },
       {10, 10, 20, 20},
       {}},
      {"fill and outline",
       [](CDrawContext& c) {
         c.drawRectangle({10, 10, 20, 20}, kDrawFillAndOutline);
       },
       {10, 10, 20, 20},
       {{10, 10, 20, 11}, {10, 19, 20, 20}, {10, 10, 11, 20}, {19, 10, 20, 20}}},
      {"fillRectangle then outline cover all",
       [](CDrawContext& c) {
         c.fillRectangle({10, 10, 20, 20});
         c.drawRectangle({10, 10, 20, 20}, kDrawOutline);
       },
       {11, 11, 20, 20},
       {{10, 10, 20, 11}, {10, 19, 20, 20}, {10, 10, 11, 20}, {19, 10, 20, 20}}},
      {"unknown style draws nothing",
       [](CDrawContext& c) {
         c.drawRectangle({10, 10, 20, 20}, 7);
       },
       {},
       {}},
  };
  // The brush and pen colours differ from each other and from the paper, so each pixel shows which
  // of them drew it.
  const CRgbaColor brush{0, 0, 255, 255}, pen{255, 255, 0, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh offscreen context, so nothing from an earlier case remains.
    COffscreenContext offscreen(nullptr, kWidth, kHeight, kPaper);
    offscreen.setBrushColor(brush);
    offscreen.setPenColor(pen);
    c.draw(offscreen);
    Picture expected = paper();
    expected.fill(c.filled, brush);
    // The lines go on after the fill so that where both cover a pixel the pen wins, matching the
    // drawing order of the outline styles.
    for (const CRectangle& line : c.lines) expected.fill(line, pen);
    // A tolerance of 0 demands an exact match of every pixel.
    EXPECT_TRUE(picturesMatch(capture(offscreen.getSystemContext(), kWidth, kHeight), expected, 0,
                              pictureName()));
  }
}

// A line covers its start pixel but not its end: (2,5) to (6,5) sets x 2 to 5, four pixels. When
// start equals end nothing is drawn, and lines running the other way also drop the end.
TEST_F(DrawContextTest, LinesLeaveOutTheirEndPixel) {
  struct Case {
    const char* name;
    CPosition from, to;
    std::vector<CPosition> pixels;
  } cases[] = {
      {"rightwards", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {"leftwards", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {"downwards", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
      {"diagonal", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
      {"up and left", {8, 8}, {5, 5}, {{8, 8}, {7, 7}, {6, 6}}},
      {"no length", {7, 7}, {7, 7}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COffscreenContext offscreen(nullptr, kWidth, kHeight, kPaper);
    offscreen.setPenColor(kInk);
    offscreen.moveTo(c.from);
    offscreen.lineTo(c.to);
    Picture expected = paper();
    // Cases with no pixels expect the paper untouched.
    for (const CPosition& p : c.pixels) expected.set(p.x, p.y, kInk);
    EXPECT_TRUE(picturesMatch(capture(offscreen.getSystemContext(), kWidth, kHeight), expected, 0,
                              pictureName()));
  }
}

// The expected colour is worked out per channel. For red, 20 ^ 200 is 220, and ~220 as a byte is
// 35.
TEST_F(DrawContextTest, ConnectedLinesDrawEveryCornerOnce) {
  // With notXor a pixel drawn twice would come back to the paper colour.
  context->setPenColor(kInk);
  context->setDrawMode(kDrawModeXor);
  const CPosition square[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}};
  // The last point repeats the first, closing the square. Because every segment leaves out its end
  // pixel, each corner, (5,5) included, is drawn by exactly one segment.
  context->drawPolyline(square, 5);
  const CRgbaColor once{std::uint8_t(~(kPaper.red ^ kInk.red)),
                        std::uint8_t(~(kPaper.green ^ kInk.green)),
                        std::uint8_t(~(kPaper.blue ^ kInk.blue)), 255};
  Picture expected = paper();
  // The edges run from 5 to 15 inclusive, so their exclusive right and bottom sides are 16.
  for (const CRectangle& r : {CRectangle{5, 5, 16, 6}, CRectangle{5, 15, 16, 16},
                              CRectangle{5, 5, 6, 16}, CRectangle{15, 5, 16, 16}})
    expected.fill(r, once);
  EXPECT_TRUE(picturesMatch(picture(), expected, 0, pictureName()));
}

// The dotted line sets every other pixel from x 0 up to 9, because the end at 10 is left out. The
// width-3 line from (2,10) to (12,10) fills (1,9,13,12): one row above and below, and one pixel
// past each end.
TEST_F(DrawContextTest, DottedAndWideLines) {
  context->setPenColor(kInk);
  context->setLineStyle(kLineStyleDotted);
  context->moveTo({0, 2});
  context->lineTo({10, 2});
  context->setLineStyle(kLineStyleSolid);
  context->setLineWidth(3);
  context->moveTo({2, 10});
  context->lineTo({12, 10});
  Picture expected = paper();
  for (std::int32_t x = 0; x < 10; x += 2) expected.set(x, 2, kInk);
  expected.fill({1, 9, 13, 12}, kInk);
  EXPECT_TRUE(picturesMatch(picture(), expected, 0, pictureName()));
}

// The offset (7,3) is added to each coordinate. The fill (0,0,4,4) lands at (7,3,11,7), the line
// at y 13 over x 7 to 9, and the pixel at (27,23).
TEST_F(DrawContextTest, OffsetMovesEveryOperation) {
  context->setOffset({7, 3});
  context->setBrushColor(kInk);
  context->drawRectangle({0, 0, 4, 4}, kDrawFill);
  context->setPenColor(kWhiteColor);
  context->moveTo({0, 10});
  context->lineTo({3, 10});
  context->drawPixel({20, 20}, {1, 2, 3, 255});
  Picture expected = paper();
  expected.fill({7, 3, 11, 7}, kInk);
  expected.fill({7, 13, 10, 14}, kWhiteColor);
  expected.set(27, 23, {1, 2, 3, 255});
  EXPECT_TRUE(picturesMatch(picture(), expected, 0, pictureName()));
  // readPixel applies the same offset, so reading (20,20) returns the pixel written at surface
  // (27,23).
  EXPECT_EQ(context->readPixel({20, 20}), (CRgbaColor{1, 2, 3, 255}));
}

// setClipRect takes context coordinates and stores the surface rectangle: (5,5,15,12) plus the
// offset (2,1) is (7,6,17,13). getClipRect gives back the context coordinates.
TEST_F(DrawContextTest, ClipRectIsStoredWithTheOffsetAndLimitsDrawing) {
  context->setOffset({2, 1});
  context->setClipRect({5, 5, 15, 12});
  EXPECT_EQ(context->clipRect, CRectangle(7, 6, 17, 13));
  CRectangle own;
  context->getClipRect(own);
  EXPECT_EQ(own, CRectangle(5, 5, 15, 12));

  context->setBrushColor(kInk);
  // The oversized fill is cut to the clip. The line at context y 8 lands on surface row 9 and is
  // cut to x 7 to 16.
  context->drawRectangle({-10, -10, 100, 100}, kDrawFill);
  context->setPenColor(kWhiteColor);
  context->moveTo({-5, 8});
  context->lineTo({40, 8});
  Picture expected = paper();
  expected.fill({7, 6, 17, 13}, kInk);
  expected.fill({7, 9, 17, 10}, kWhiteColor);
  EXPECT_TRUE(picturesMatch(picture(), expected, 0, pictureName()));

  // After the reset the clip is (0,0,1000,1000), not the 40x30 surface size, so with the offset
  // back at zero the fill at (0,0) shows again.
  context->setOffset({0, 0});
  context->resetClipRect();
  EXPECT_EQ(context->clipRect, CRectangle(0, 0, 1000, 1000));
  context->drawRectangle({0, 0, 2, 2}, kDrawFill);
  EXPECT_EQ(context->readPixel({1, 1}), kInk);
}

// Each mode is checked on a line pixel and on a pixel inside a filled polygon. For or, red is 200
// | 20 = 220. Mode 9 is not a known mode and acts as copy.
TEST_F(DrawContextTest, DrawModesCombinePenAndPixels) {
  struct Case {
    const char* name;
    std::int32_t mode;
    CRgbaColor expected;
  } cases[] = {
      {"copy", kDrawModeCopy, kInk},
      {"or",
       kDrawModeOr,
       {std::uint8_t(kInk.red | kPaper.red), std::uint8_t(kInk.green | kPaper.green),
        std::uint8_t(kInk.blue | kPaper.blue), 255}},
      {"xor is the inverse of pen xor pixel",
       kDrawModeXor,
       {std::uint8_t(~(kInk.red ^ kPaper.red)), std::uint8_t(~(kInk.green ^ kPaper.green)),
        std::uint8_t(~(kInk.blue ^ kPaper.blue)), 255}},
      {"other values copy", 9, kInk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COffscreenContext offscreen(nullptr, kWidth, kHeight, kPaper);
    offscreen.setDrawMode(c.mode);
    offscreen.setPenColor(kInk);
    offscreen.setBrushColor(kInk);
    offscreen.moveTo({0, 1});
    offscreen.lineTo({10, 1});
    const CPosition triangle[] = {{0, 10}, {10, 10}, {0, 20}};
    offscreen.drawPolygon(triangle, 3, kDrawFill);
    // (5,1) lies on the line from (0,1) to (10,1), and (2,12) lies inside the triangle.
    EXPECT_EQ(offscreen.readPixel({5, 1}), c.expected);
    EXPECT_EQ(offscreen.readPixel({2, 12}), c.expected);
    // Rectangle fills are block fills, which the mode does not change.
    offscreen.drawRectangle({20, 20, 25, 25}, kDrawFill);
    EXPECT_EQ(offscreen.readPixel({22, 22}), kInk);
  }
}

// The arc's bounding box (10,5,30,25) is centred on (20,15). Only the up-right probe is ink, which
// shows that angles run from the right towards smaller y.
TEST_F(DrawContextTest, ShapesFillTheirArea) {
  context->setBrushColor(kInk);
  context->setPenColor(kWhiteColor);
  // The pie of the first quadrant: up and to the right of the centre (20, 15).
  context->drawArc({10, 5, 30, 25}, 0.0f, 90.0f, kDrawFill);
  EXPECT_EQ(context->readPixel({25, 10}), kInk);
  EXPECT_EQ(context->readPixel({15, 10}), kPaper);
  EXPECT_EQ(context->readPixel({25, 20}), kPaper);
  EXPECT_EQ(context->readPixel({15, 20}), kPaper);

  COffscreenContext ellipse(nullptr, kWidth, kHeight, kPaper);
  ellipse.setBrushColor(kInk);
  ellipse.fillEllipse({0, 0, 20, 20});  // drawn in (1, 1, 21, 21)
  // (11,11) is the centre of the shifted ellipse. (1,1) is a corner of its box and outside the
  // curve, and x 20 is the last inked column on the centre row.
  EXPECT_EQ(ellipse.readPixel({11, 11}), kInk);
  EXPECT_EQ(ellipse.readPixel({1, 1}), kPaper);
  EXPECT_EQ(ellipse.readPixel({20, 11}), kInk);
  EXPECT_EQ(ellipse.readPixel({21, 11}), kPaper);

  // A flood fill stays inside an outline.
  COffscreenContext flood(nullptr, kWidth, kHeight, kPaper);
  // The white outline is the boundary. The fill from (8,8) covers the interior (6,6,14,14) with
  // the brush and does not pass the border.
  flood.setPenColor(kWhiteColor);
  flood.drawRectangle({5, 5, 15, 15}, kDrawOutline);
  flood.setBrushColor(kInk);
  flood.floodFill({8, 8});
  Picture expected = paper();
  expected.fill({5, 5, 15, 15}, kWhiteColor);
  expected.fill({6, 6, 14, 14}, kInk);
  EXPECT_TRUE(picturesMatch(capture(flood.getSystemContext(), kWidth, kHeight), expected, 0,
                            pictureName()));
}

// ---- setters --------------------------------------------------------------------------------

TEST_F(DrawContextTest, SettersMakePlatformObjectsOnlyOnChange) {
  // Each case gives the number of pens, brushes and fonts created by the act alone. The context
  // starts as the system font, whose height is 12, so size 0 and size 12 both match it. A colour
  // that differs only in alpha still counts as a change, and id 42 is taken as the system font.
  struct Case {
    const char* name;
    std::function<void(CDrawContext&)> act;
    std::int64_t pens, brushes, fonts;
  } cases[] = {
      // An offscreen context takes its background colour for pen and brush.
      {"same pen colour", [](CDrawContext& c) { c.setPenColor(kBlackColor); }, 0, 0, 0},
      {"new pen colour", [](CDrawContext& c) { c.setPenColor(kInk); }, 1, 0, 0},
      {"same width", [](CDrawContext& c) { c.setLineWidth(1); }, 0, 0, 0},
      {"new width", [](CDrawContext& c) { c.setLineWidth(2); }, 1, 0, 0},
      {"same style", [](CDrawContext& c) { c.setLineStyle(kLineStyleSolid); }, 0, 0, 0},
      {"new style", [](CDrawContext& c) { c.setLineStyle(kLineStyleDotted); }, 1, 0, 0},
      {"same brush colour", [](CDrawContext& c) { c.setBrushColor(kBlackColor); }, 0, 0, 0},
      {"brush alpha counts",
       [](CDrawContext& c) {
         c.setBrushColor({0, 0, 0, 0});
       },
       0, 1, 0},
      {"same font", [](CDrawContext& c) { c.selectFont(kFontSystem, 0, kFaceNormal); }, 0, 0, 0},
      {"same font by size", [](CDrawContext& c) { c.selectFont(kFontSystem, 12, kFaceNormal); }, 0,
       0, 0},
      {"out-of-range id is the system font",
       [](CDrawContext& c) { c.selectFont(42, 0, kFaceNormal); }, 0, 0, 0},
      {"new font id", [](CDrawContext& c) { c.selectFont(kFontSmall); }, 0, 0, 1},
      {"new face", [](CDrawContext& c) { c.selectFont(kFontSystem, 0, kFaceItalic); }, 0, 0, 1},
      {"new size", [](CDrawContext& c) { c.selectFont(kFontSystem, 20); }, 0, 0, 1},
      {"same twice",
       [](CDrawContext& c) {
         c.setPenColor(kInk);
         c.setPenColor(kInk);
       },
       1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts are taken outside the inner scope, so the context's construction and destruction
    // are both measured against them.
    const auto before = headless::objectCounts();
    {
      COffscreenContext offscreen(nullptr, 4, 4, kBlackColor);
      const auto built = headless::objectCounts();
      // Exactly one pen, brush and font per context.
      EXPECT_EQ(built.pensAlive - before.pensAlive, 1);
      EXPECT_EQ(built.brushesAlive - before.brushesAlive, 1);
      EXPECT_EQ(built.fontsAlive - before.fontsAlive, 1);
      c.act(offscreen);
      const auto after = headless::objectCounts();
      EXPECT_EQ(after.pensCreated - built.pensCreated, c.pens);
      EXPECT_EQ(after.brushesCreated - built.brushesCreated, c.brushes);
      EXPECT_EQ(after.fontsCreated - built.fontsCreated, c.fonts);
      // The live counts do not change across the act, so each replaced pen, brush or font is
      // destroyed when its successor is made.
      EXPECT_EQ(after.pensAlive, built.pensAlive);
      EXPECT_EQ(after.brushesAlive, built.brushesAlive);
      EXPECT_EQ(after.fontsAlive, built.fontsAlive);
    }
    // Once the context is gone, every live count, images and surfaces included, is back to where
    // it started.
    const auto gone = headless::objectCounts();
    EXPECT_EQ(gone.pensAlive, before.pensAlive);
    EXPECT_EQ(gone.brushesAlive, before.brushesAlive);
    EXPECT_EQ(gone.fontsAlive, before.fontsAlive);
    EXPECT_EQ(gone.imagesAlive, before.imagesAlive);
    EXPECT_EQ(gone.surfacesAlive, before.surfacesAlive);
  }
}

// Each getter returns the value its setter stored.
TEST_F(DrawContextTest, SettersKeepTheirValues) {
  context->setPenColor(kInk);
  context->setBrushColor(kRedColor);
  context->setTextColor(kGreenColor);
  context->setLineWidth(3);
  context->setDrawMode(kDrawModeOr);
  EXPECT_EQ(context->getPenColor(), kInk);
  EXPECT_EQ(context->getBrushColor(), kRedColor);
  EXPECT_EQ(context->getTextColor(), kGreenColor);
  EXPECT_EQ(context->getLineWidth(), 3);
  EXPECT_EQ(context->getDrawMode(), kDrawModeOr);
}

// ---- fonts and text -----------------------------------------------------------------------

TEST_F(DrawContextTest, FontSelectionFollowsTheTable) {
  // Ids 1 to 7 map to themselves. Ids above 7 and negative ids map to the system font, id 0, which
  // is bold at height 12. The face flags give italic, underline or weight 700, a nonzero size
  // replaces the table height (15 here), and only the symbol font uses the Symbol face.
  struct Case {
    const char* name;
    std::int32_t id, size, face;
    std::int32_t expectedId, height, weight;
    bool italic, underline;
    const char* faceName;
  } cases[] = {
      {"system font is bold", kFontSystem, 0, kFaceNormal, 0, 12, 700, false, false, "Arial"},
      {"id above 7 is the system font, bold italic", 9, 0, kFaceItalic, 0, 12, 700, true, false,
       "Arial"},
      {"negative id is the system font", -3, 0, kFaceNormal, 0, 12, 700, false, false, "Arial"},
      {"very large", kFontVeryLarge, 0, kFaceNormal, 1, 18, 400, false, false, "Arial"},
      {"large", kFontLarge, 0, kFaceNormal, 2, 14, 400, false, false, "Arial"},
      {"normal", kFontNormal, 0, kFaceNormal, 3, 12, 400, false, false, "Arial"},
      {"small bold", kFontSmall, 0, kFaceBold, 4, 11, 700, false, false, "Arial"},
      {"smaller underlined", kFontSmaller, 0, kFaceUnderline, 5, 10, 400, false, true, "Arial"},
      {"very small at a size of its own", kFontVerySmall, 15, kFaceNormal, 6, 15, 400, false, false,
       "Arial"},
      {"symbol", kFontSymbol, 0, kFaceNormal, 7, 13, 400, false, false, "Symbol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COffscreenContext offscreen(nullptr, 4, 4, kBlackColor);
    // This covers the cases that ask for exactly the font the context starts with.
    if (c.expectedId == kFontSystem && c.face == kFaceNormal)
      offscreen.selectFont(kFontNormal);  // so that the system font is made again
    offscreen.selectFont(c.id, c.size, c.face);
    EXPECT_EQ(offscreen.getFont(), c.expectedId);
    EXPECT_EQ(offscreen.getFontSize(), c.height);
    // fontRequest returns the parameters used to make the surface's current font, which checks
    // what reached the platform and not only the context's own fields.
    const platform::FontRequest* request =
        headless::fontRequest(platform::currentFont(offscreen.getSystemContext()));
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->faceName, c.faceName);
    EXPECT_EQ(request->height, c.height);
    EXPECT_EQ(request->weight, c.weight);
    EXPECT_EQ(request->italic, c.italic);
    EXPECT_EQ(request->underline, c.underline);
  }
}

// The headless back end draws a font requested as Arial with Liberation Sans.
TEST_F(DrawContextTest, ArialIsDrawnWithItsMetricTwin) {
  context->selectFont(kFontNormal);
  EXPECT_STREQ(headless::matchedFontFamily(platform::currentFont(surface())), "Liberation Sans");
}

// Ink of text in the box: the columns and rows that differ from the paper.
struct Ink {
  // The bounds are inclusive. The left and top sentinels are huge and the right and bottom ones
  // are -1, so the first ink pixel sets all four, and any() is true once a pixel has been found.
  std::int32_t left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool any() const { return right >= 0; }
};

// Scans the box row by row and counts any pixel that is not exactly the paper colour as ink.
Ink inkOf(const Picture& picture, const CRectangle& box, CRgbaColor paper) {
  Ink ink;
  for (std::int32_t y = box.top; y < box.bottom; ++y)
    for (std::int32_t x = box.left; x < box.right; ++x)
      if (!(picture.at(x, y) == paper)) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST_F(DrawContextTest, LeftAlignedTextStartsOnePixelIn) {
  // The same text drawn by the surface one pixel further right must give the same pixels.
  const CRectangle box(4, 5, 36, 25);
  context->selectFont(kFontNormal);
  context->drawText("Hello", box, false, kAlignLeft);
  COffscreenContext reference(nullptr, kWidth, kHeight, kPaper);
  reference.selectFont(kFontNormal);
  // The reference draws straight on the surface with the box's left edge moved from 4 to 5, which
  // is the one-pixel inset that drawText adds for left alignment.
  platform::drawText(reference.getSystemContext(), "Hello", {5, 5, 36, 25}, kAlignLeft);
  EXPECT_TRUE(picturesMatch(picture(), capture(reference.getSystemContext(), kWidth, kHeight), 0,
                            pictureName()));
}

// The same text is drawn with each alignment on a full-surface box. The ink must be centred
// vertically within 3 pixels of row 15, ordered left to right by alignment, and within 3 pixels of
// the matching edge at both ends.
TEST_F(DrawContextTest, TextIsAlignedCentredVerticallyAndClipped) {
  const CRectangle box(0, 0, kWidth, kHeight);
  struct Case {
    const char* name;
    std::int32_t align;
  } cases[] = {{"left", kAlignLeft}, {"centre", kAlignCenter}, {"right", kAlignRight}};
  std::vector<Ink> inks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COffscreenContext offscreen(nullptr, kWidth, kHeight, kPaper);
    offscreen.selectFont(kFontSmall);
    offscreen.setTextColor(kWhiteColor);
    offscreen.drawText("ab", box, false, c.align);
    const Ink ink = inkOf(capture(offscreen.getSystemContext(), kWidth, kHeight), box, kPaper);
    ASSERT_TRUE(ink.any());
    // Vertically centred within a pixel or two of glyph shape.
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, kHeight / 2.0, 3.0);
    inks.push_back(ink);
  }
  EXPECT_LT(inks[0].left, inks[1].left);
  EXPECT_LT(inks[1].left, inks[2].left);
  EXPECT_LE(inks[0].left, 3);
  EXPECT_GE(inks[2].right, kWidth - 3);

  // Clipped to the rectangle however long the text is; nothing for a null string.
  COffscreenContext clipped(nullptr, kWidth, kHeight, kPaper);
  clipped.setTextColor(kWhiteColor);
  const CRectangle narrow(10, 5, 20, 25);
  clipped.drawText("WWWWWWWWWWWW", narrow, false, kAlignCenter);
  clipped.drawText(nullptr, box, true, kAlignCenter);
  const Picture drawn = capture(clipped.getSystemContext(), kWidth, kHeight);
  const Ink ink = inkOf(drawn, box, kPaper);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, narrow.left);
  EXPECT_LT(ink.right, narrow.right);
}

// With the opaque flag set, the text's cell is filled with the brush colour. The probe 5 rows
// above the centre is in the cell but above the glyph, so it shows the brush.
TEST_F(DrawContextTest, OpaqueTextFillsItsCellsWithTheBrushColour) {
  context->setBrushColor(kInk);
  context->setTextColor(kWhiteColor);
  context->drawText("x", {0, 0, kWidth, kHeight}, true, kAlignCenter);
  const Picture drawn = picture();
  EXPECT_EQ(drawn.at(kWidth / 2, kHeight / 2 - 5), kInk);  // above the x, inside its cell
  EXPECT_EQ(drawn.at(1, 1), kPaper);                       // outside the cell
  // The mode goes back to transparent afterwards.
  COffscreenContext again(nullptr, kWidth, kHeight, kPaper);
  again.setBrushColor(kInk);
  again.drawText("x", {0, 0, kWidth, kHeight}, true, kAlignCenter);
  again.drawText("x", {0, 0, kWidth, kHeight}, false, kAlignCenter);
  // This call goes straight to the surface and skips the context, so it uses whatever background
  // mode the surface was left in by the two drawText calls.
  platform::drawText(again.getSystemContext(), "x", {0, 0, 10, kHeight}, kAlignLeft);
  EXPECT_EQ(again.readPixel({1, 10}), kPaper);  // in the cell of that x, above its ink
}

TEST_F(DrawContextTest, MeasureTextFollowsTheFont) {
  // A null string and an empty string both measure 0.
  EXPECT_EQ(context->measureText(nullptr), 0);
  EXPECT_EQ(context->measureText(""), 0);
  context->selectFont(kFontSmall);
  const std::int32_t small = context->measureText("1234.5");
  context->selectFont(kFontVeryLarge);
  const std::int32_t large = context->measureText("1234.5");
  EXPECT_GT(small, 0);
  EXPECT_GT(large, small);
}

// ---- mouse -----------------------------------------------------------------------------------

TEST_F(DrawContextTest, MouseButtonsFollowTheSwapSetting) {
  // The state is a bit set of physical buttons and modifier keys. mouseButtonsSwapped swaps left
  // and right, the middle button is not affected, and the modifiers map to their own flags.
  struct Case {
    const char* name;
    std::uint32_t state;
    bool swapped;
    std::int32_t expected;
  } cases[] = {
      {"left", platform::physicalLeftButton, false, kButtonLeft},
      {"right", platform::physicalRightButton, false, kButtonRight},
      {"swapped right is left", platform::physicalRightButton, true, kButtonLeft},
      {"swapped left is right", platform::physicalLeftButton, true, kButtonRight},
      {"middle", platform::middleButton, true, kButtonMiddle},
      {"modifiers", platform::shiftKey | platform::controlKey | platform::altKey, false,
       kModifierShift | kModifierControl | kModifierAlt},
      {"nothing", 0, false, 0},
  };
  // mouseButtonsSwapped is a global that outlives the test, so it is saved here and restored after
  // the loop.
  const bool saved = mouseButtonsSwapped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::setInputState(c.state);
    mouseButtonsSwapped = c.swapped;
    EXPECT_EQ(context->queryMouseButtons(), c.expected);
  }
  mouseButtonsSwapped = saved;
}

// The position is the cursor less the screen offset: (130,75) minus (100,50) is (30,25).
TEST_F(DrawContextTest, MousePositionIsRelativeToTheScreenOffset) {
  headless::setCursorPosition(130, 75);
  context->screenOffset = {100, 50};
  CPosition where;
  context->queryMousePosition(where);
  EXPECT_EQ(where, CPosition(30, 25));
}

// The pointer starts at (10,10) with the left button held. (12,12) is within 2 pixels, but (14,10)
// is 4 pixels out, so a drag is reported.
TEST_F(DrawContextTest, AwaitDragAndDoubleClickWatchThePointer) {
  headless::setCursorPosition(10, 10);
  headless::setInputState(platform::physicalLeftButton);
  headless::scheduleCursor(30, 12, 12);  // still within 2 pixels
  headless::scheduleCursor(60, 14, 10);  // out
  EXPECT_TRUE(context->awaitDrag());

  // Each reset clears the scheduled events and input state of the scenario before it.
  headless::reset();
  headless::setInputState(platform::physicalLeftButton);
  headless::scheduleState(40, 0);
  // The button is released without any movement, so there is no drag.
  EXPECT_FALSE(context->awaitDrag());

  headless::reset();
  headless::setDoubleClickTime(500);
  headless::setInputState(platform::physicalLeftButton);
  headless::scheduleState(50, 0);
  headless::scheduleState(200, platform::physicalLeftButton);
  // The button is released and pressed again before 500 has passed, which counts as a double
  // click.
  EXPECT_TRUE(context->awaitDoubleClick());

  headless::reset();
  headless::setDoubleClickTime(500);
  headless::setInputState(0);
  headless::scheduleState(800, platform::physicalLeftButton);
  // The next press is scheduled at 800, past the double-click time of 500.
  EXPECT_FALSE(context->awaitDoubleClick());

  headless::reset();
  headless::setInputState(0);
  headless::scheduleCursor(20, 30, 30);
  headless::scheduleState(100, platform::physicalLeftButton);
  // The pointer moves to (30,30) before the second press, so no double click is reported.
  EXPECT_FALSE(context->awaitDoubleClick());
}

// ---- contexts on windows and copies -----------------------------------------------------------

TEST_F(DrawContextTest, OffscreenCopiesHonourBothOffsets) {
  // A source with a marked block, copied in and out again through offsets.
  COffscreenContext source(nullptr, kWidth, kHeight, kBlackColor);
  // The source's offset of (5,5) turns its rectangle (5,5,9,8) into surface (10,10,14,13), which
  // is exactly the ink block. That block lands at (1,2) on the fixture context, filling (1,2,5,5).
  source.setBrushColor(kInk);
  source.drawRectangle({10, 10, 14, 13}, kDrawFill);
  source.setOffset({5, 5});
  context->copyIntoOffscreen(&source, {5, 5, 9, 8}, {1, 2});
  Picture expected = paper();
  expected.fill({1, 2, 5, 5}, kInk);
  EXPECT_TRUE(picturesMatch(picture(), expected, 0, pictureName() + "-into"));

  COffscreenContext target(nullptr, kWidth, kHeight, kBlackColor);
  target.setOffset({20, 3});
  // Here the rectangle is in the target's coordinates and the position is the corner in this
  // context. (0,0,6,5) plus the target offset (20,3) is surface (20,3,26,8). It is read from this
  // context starting at (0,1), so the ink at rows 2 to 4 lands at rows 4 to 6.
  context->copyOffscreenTo(&target, {0, 0, 6, 5}, {0, 1});
  Picture second(kWidth, kHeight, kBlackColor);
  second.fill({20, 3, 26, 8}, kPaper);
  second.fill({21, 4, 25, 7}, kInk);
  EXPECT_TRUE(picturesMatch(capture(target.getSystemContext(), kWidth, kHeight), second, 0,
                            pictureName() + "-to"));
}

// A child window on a host window gets a context that takes the window's surface. Its screen
// offset is the window's top-left corner on screen, and its clip is the fixed (0,0,1000,1000).
TEST_F(DrawContextTest, WindowContextTakesTheWindowSurfaceAndScreenPosition) {
  headless::HostWindowParams host;
  host.screenRect = {100, 200, 400, 300};
  platform::NativeWindow parent = headless::createHostWindow(host);
  ASSERT_TRUE(platform::registerWindowClass(
      "DrawingTestClass", [](platform::Window*, const platform::WindowMessage&) { return false; },
      nullptr));
  platform::Window* window =
      platform::createChildWindow("DrawingTestClass", "Window", parent, 50, 40, nullptr);
  ASSERT_NE(window, nullptr);
  // Counts taken before the context exists, so the window context's surface and pen must be
  // released when it leaves scope.
  const auto before = headless::objectCounts();
  {
    CDrawContext onWindow(nullptr, nullptr, window);
    ASSERT_NE(onWindow.getSystemContext(), nullptr);
    platform::WindowRect screen;
    ASSERT_TRUE(platform::windowScreenRect(platform::nativeWindow(window), screen));
    EXPECT_EQ(onWindow.screenOffset, CPosition(screen.left, screen.top));
    EXPECT_EQ(onWindow.clipRect, CRectangle(0, 0, 1000, 1000));
    onWindow.setBrushColor(kInk);
    onWindow.drawRectangle({2, 3, 6, 8}, kDrawFill);
  }
  const auto after = headless::objectCounts();
  EXPECT_EQ(after.surfacesAlive, before.surfacesAlive);
  EXPECT_EQ(after.pensAlive, before.pensAlive);
  const platform::NativeWindow native = platform::nativeWindow(window);
  // 0xC89664 is 200, 150, 100 in hex, the channels of kInk, with the top byte masked off. (6,5) is
  // on the fill's excluded right edge and keeps the window's zero pixels.
  EXPECT_EQ(headless::windowPixel(native, 4, 5) & 0xFFFFFFu, 0xC89664u);
  EXPECT_EQ(headless::windowPixel(native, 6, 5) & 0xFFFFFFu, 0u);
  platform::destroyWindow(window);
}

}  // namespace
