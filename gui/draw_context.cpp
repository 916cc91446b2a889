// CDrawContext: the toolkit's drawing operations on a platform surface, with the offset of the
// drawing space added to every coordinate and every setter skipping unchanged values.
#include "gui/draw_context.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gui/frame.h"
#include "gui/platform/draw_surface.h"
#include "gui/platform/input.h"
#include "gui/platform/window.h"
#include "gui/scale_factor.h"

namespace QGUI {

namespace {

// The clip used when there is no frame, in 1x units.
constexpr CRectangle kClipWithoutFrame(0, 0, 1000, 1000);

CRectangle frameBoundsOr1000(CFrame* frame) {
  if (!frame) return kClipWithoutFrame;
  CRectangle bounds;
  frame->getBounds(bounds);
  return bounds;
}

// Each point gets the offset added in 1x units and is then converted to pixels. A null array or a
// count of 0 or less gives an empty vector, so the platform receives a count of 0.
std::vector<CPosition> shifted(const CPosition* points, std::int32_t count, const CPosition& by,
                               double scale) {
  std::vector<CPosition> out;
  if (!points || count <= 0) return out;
  out.reserve(std::size_t(count));
  for (std::int32_t i = 0; i < count; ++i) out.push_back(toPixels(points[i] + by, scale));
  return out;
}

}  // namespace

// The clip starts as the frame's bounds; without a frame the scale keeps its member default.
CDrawContext::CDrawContext(CFrame* frameArg, NoSurfaceYet) : frame(frameArg) {
  clipRect = frameBoundsOr1000(frame);
  if (frame) scale = frame->getScale();
}

// A surface passed in belongs to the caller. Only a surface acquired from the window is recorded
// in ownedDeviceContext, and the destructor releases it. The screen origin is set before
// setUpSurface, so that mouse queries made later are relative to the window.
CDrawContext::CDrawContext(CFrame* frameArg, platform::Surface* surface,
                           platform::Window* windowArg)
    : CDrawContext(frameArg, NoSurfaceYet{}) {
  window = windowArg;
  systemContext = surface;
  if (!systemContext && window) {
    systemContext = platform::acquireWindowSurface(window);
    ownedDeviceContext = systemContext;
  }
  if (window) {
    platform::WindowRect r;
    if (platform::windowScreenRect(platform::nativeWindow(window), r))
      setScreenOrigin(CPosition(r.left, r.top));
  }
  setUpSurface();
}

// "!(value > 0.0)" also rejects NaN. Setting currentFontId to kNumFonts defeats selectFont's check
// for an unchanged font, so the same id, size and face produce a font at the new height. The
// stored size is already resolved, so passing it does not fall back to the table size.
void CDrawContext::setScale(double value) {
  if (!(value > 0.0) || value == scale) return;
  scale = value;
  // The pen, font and clip in the surface were made for the old scale.
  replacePen();
  const std::int32_t fontId = currentFontId, size = currentFontSize, face = currentFontFace;
  currentFontId = kNumFonts;
  selectFont(fontId, size, face);
  platform::setClip(systemContext, toPixels(clipRect, scale));
}

CRectangle CDrawContext::surfaceRect(const CRectangle& rect) const {
  CRectangle r = rect;
  r.offset(offset);
  return toPixels(r, scale);
}

CPosition CDrawContext::toSurface(const CPosition& point) const {
  return toPixels(point + offset, scale);
}

// screenOffset moves by the same amount as the origin, which keeps the containers' share
// (screenOffset - screenOrigin). For example, with origin (100, 50) and screenOffset (110, 60), a
// new origin of (200, 50) gives screenOffset (210, 60), still 10 units past the origin on each
// axis.
void CDrawContext::setScreenOrigin(const CPosition& origin) {
  screenOffset += origin - screenOrigin;
  screenOrigin = origin;
}

// The objects already selected in the surface are saved so that restoreSurface can select them
// back before it deletes the context's own ones.
void CDrawContext::setUpSurface() {
  if (systemContext) {
    previousBrush = platform::currentBrush(systemContext);
    previousPen = platform::currentPen(systemContext);
    previousFont = platform::currentFont(systemContext);
    platform::setTextBackgroundOpaque(systemContext, false);
  }
  setPenColor(kWhiteColor);
  setLineStyle(kLineStyleSolid);
  setLineWidth(1);
  setBrushColor(kBlackColor);
  setTextColor(kWhiteColor);
  selectFont(kFontSystem, 0, kFaceNormal);
  setDrawMode(kDrawModeCopy);
}

// The surface is restored before it is released, so the context's brush, pen and font are no
// longer selected in it when they are deleted.
CDrawContext::~CDrawContext() {
  restoreSurface();
  if (ownedDeviceContext) {
    platform::releaseWindowSurface(window, ownedDeviceContext);
    ownedDeviceContext = nullptr;
  }
}

// Selecting the saved objects back frees the context's own objects from the surface before they
// are deleted. The pointers are then cleared, so a second call selects nothing and passes null to
// the delete calls.
void CDrawContext::restoreSurface() {
  if (systemContext) {
    if (previousBrush) platform::selectBrush(systemContext, previousBrush);
    if (previousPen) platform::selectPen(systemContext, previousPen);
    if (previousFont) platform::selectFont(systemContext, previousFont);
  }
  previousBrush = nullptr;
  previousPen = nullptr;
  previousFont = nullptr;
  platform::deleteBrush(brush);
  platform::deletePen(pen);
  platform::deleteFont(font);
  brush = nullptr;
  pen = nullptr;
  font = nullptr;
}

void CDrawContext::moveTo(const CPosition& point) {
  const CPosition p = toSurface(point);
  platform::moveTo(systemContext, p.x, p.y);
}

void CDrawContext::lineTo(const CPosition& point) {
  const CPosition p = toSurface(point);
  platform::lineTo(systemContext, p.x, p.y);
}

// count is a number of segments: each one uses two points, so a count of 2 reads points[0] to
// points[3].
void CDrawContext::drawLineSegments(const CPosition* points, std::int32_t count) {
  if (!points) return;
  for (std::int32_t i = 0; i < count; ++i, points += 2) {
    moveTo(points[0]);
    lineTo(points[1]);
  }
}

void CDrawContext::drawPolyline(const CPosition* points, std::int32_t count) {
  const auto p = shifted(points, count, offset, scale);
  platform::polyline(systemContext, p.data(), std::int32_t(p.size()));
}

// The fill is drawn before the outline, so the outline lies on top of it.
void CDrawContext::drawPolygon(const CPosition* points, std::int32_t count,
                               std::int32_t fillStyle) {
  const auto p = shifted(points, count, offset, scale);
  const auto n = std::int32_t(p.size());
  if (fillStyle == kDrawFill || fillStyle == kDrawFillAndOutline)
    platform::fillPolygon(systemContext, p.data(), n);
  if (fillStyle == kDrawOutline || fillStyle == kDrawFillAndOutline)
    platform::polyline(systemContext, p.data(), n);
}

// The outline's corners are pulled in by one pixel on the right and bottom, so it stays inside the
// rectangle. A 1x rectangle (0, 0, 10, 10) goes through (0,0), (9,0), (9,9), (0,9) and back to
// (0,0), the fifth point closing it.
void CDrawContext::drawRectangle(const CRectangle& rect, std::int32_t fillStyle) {
  CRectangle r = rect;
  r.offset(offset);
  const CRectangle p = toPixels(r, scale);
  if (fillStyle == kDrawFill || fillStyle == kDrawFillAndOutline)
    platform::fillRectangle(systemContext, p, brush);
  if (fillStyle != kDrawOutline && fillStyle != kDrawFillAndOutline) return;
  // A solid outline at another scale is drawn as filled bars; a dotted one stays a polyline,
  // because a filled bar cannot be dotted.
  if (scale != 1.0 && lineStyle != kLineStyleDotted) {
    drawScaledOutline(p);
    return;
  }
  const CPosition corners[5] = {{p.left, p.top},
                                {p.right - 1, p.top},
                                {p.right - 1, p.bottom - 1},
                                {p.left, p.bottom - 1},
                                {p.left, p.top}};
  platform::polyline(systemContext, corners, 5);
}

// For a rectangle (0, 0, 20, 20) and a width of 2, the bars are (0,0,20,2), (0,18,20,20),
// (0,0,2,20) and (18,0,20,20); they overlap at the corners.
void CDrawContext::drawScaledOutline(const CRectangle& p) {
  // The four edges as bars of the pen's width, each inside the rectangle as the 1x outline's
  // pixels are; a wide pen would straddle the edges instead.
  const std::int32_t w = penWidth();
  platform::Brush* ink = platform::createSolidBrush(penColor);
  const CRectangle bars[4] = {{p.left, p.top, p.right, p.top + w},
                              {p.left, p.bottom - w, p.right, p.bottom},
                              {p.left, p.top, p.left + w, p.bottom},
                              {p.right - w, p.top, p.right, p.bottom}};
  for (const CRectangle& bar : bars) platform::fillRectangle(systemContext, bar, ink);
  platform::deleteBrush(ink);
}

// Only the left and top move in by one unit, before scaling: (0, 0, 10, 10) fills (1, 1, 10, 10).
void CDrawContext::fillRectangle(const CRectangle& rect) {
  CRectangle r = rect;
  r.offset(offset);
  r.left += 1;
  r.top += 1;
  platform::fillRectangle(systemContext, toPixels(r, scale), brush);
}

// Unlike fillRectangle, the whole rectangle is shifted rather than shrunk: (0, 0, 10, 10) becomes
// (1, 1, 11, 11).
void CDrawContext::fillEllipse(const CRectangle& rect) {
  CRectangle r = rect;
  r.offset(offset.x + 1, offset.y + 1);
  platform::fillEllipse(systemContext, toPixels(r, scale));
}

// Angles are in degrees, counter-clockwise from the positive x axis, because the y term is
// subtracted on a surface whose y grows downwards. For a rectangle (0, 0, 100, 50), the centre is
// (50, 25) and reach is 1150, so 90 degrees gives (50, -1125).
void CDrawContext::drawArc(const CRectangle& rect, float startAngle, float endAngle,
                           std::int32_t fillStyle) {
  // Points on the two rays, far enough out for the direction to be exact in whole pixels.
  const double cx = (rect.left + rect.right) / 2.0;
  const double cy = (rect.top + rect.bottom) / 2.0;
  const double reach = 1000.0 + std::abs(rect.width()) + std::abs(rect.height());
  const double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  auto ray = [&](float angle) {
    const double a = angle * kRadiansPerDegree;
    return CPosition(std::int32_t(std::lround(cx + std::cos(a) * reach)),
                     std::int32_t(std::lround(cy - std::sin(a) * reach)));
  };
  drawArc(rect, ray(startAngle), ray(endAngle), fillStyle);
}

// The two points go through the same offset and scaling as the rectangle; the fill is drawn as a
// pie before the arc.
void CDrawContext::drawArc(const CRectangle& rect, const CPosition& start, const CPosition& end,
                           std::int32_t fillStyle) {
  const CRectangle r = surfaceRect(rect);
  const CPosition s = toSurface(start);
  const CPosition e = toSurface(end);
  if (fillStyle == kDrawFill || fillStyle == kDrawFillAndOutline)
    platform::fillPie(systemContext, r, s, e);
  if (fillStyle == kDrawOutline || fillStyle == kDrawFillAndOutline)
    platform::arc(systemContext, r, s, e);
}

void CDrawContext::fillArc(const CRectangle& rect, const CPosition& start, const CPosition& end) {
  drawArc(rect, start, end, kDrawFill);
}

void CDrawContext::drawPixel(const CPosition& point, const CRgbaColor& color) {
  // At a scale other than 1 a pixel of the drawing space is a block of surface pixels.
  const CRectangle block = surfaceRect(CRectangle(point, 1, 1));
  for (std::int32_t y = block.top; y < block.bottom; ++y)
    for (std::int32_t x = block.left; x < block.right; ++x)
      platform::setPixel(systemContext, x, y, color);
}

// Whatever alpha the platform returns is replaced by 255, so the colour always reads as opaque.
CRgbaColor CDrawContext::readPixel(const CPosition& point) {
  const CPosition p = toSurface(point);
  CRgbaColor c = platform::getPixel(systemContext, p.x, p.y);
  c.alpha = 255;
  return c;
}

void CDrawContext::floodFill(const CPosition& point) {
  const CPosition p = toSurface(point);
  platform::floodFill(systemContext, p.x, p.y);
}

// At other scales a width below 1 counts as 1 before scaling, so a zero width still gives a pen
// that scales with the drawing.
std::int32_t CDrawContext::penWidth() const {
  // At 1x the width goes to the platform as set (it draws at least one pixel).
  return scale == 1.0 ? lineWidth : toPixels(lineWidth < 1 ? 1 : lineWidth, scale);
}

// The new pen is selected before the old one is deleted, so the surface never holds a deleted pen.
// If creation fails, the old pen stays selected.
void CDrawContext::replacePen() {
  platform::Pen* created = platform::createPen(platform::PenStyle(penStyle), penWidth(), penColor);
  if (!created) return;
  platform::selectPen(systemContext, created);
  platform::deletePen(pen);
  pen = created;
}

void CDrawContext::setPenColor(const CRgbaColor& color) {
  if (color == penColor) return;
  penColor = color;
  replacePen();
}

void CDrawContext::setLineWidth(std::int32_t width) {
  if (width == lineWidth) return;
  lineWidth = width;
  replacePen();
}

// Any style other than kLineStyleDotted gives a solid pen.
void CDrawContext::setLineStyle(std::int32_t style) {
  if (style == lineStyle) return;
  lineStyle = style;
  penStyle = std::int32_t(style == kLineStyleDotted ? platform::PenStyle::dotted
                                                    : platform::PenStyle::solid);
  replacePen();
}

// The text background takes the brush colour too, so opaque text is drawn on the brush colour. If
// creating the brush fails, the old brush stays selected.
void CDrawContext::setBrushColor(const CRgbaColor& color) {
  if (color == brushColor) return;
  brushColor = color;
  platform::setTextBackgroundColor(systemContext, color);
  platform::Brush* created = platform::createSolidBrush(color);
  if (!created) return;
  platform::selectBrush(systemContext, created);
  platform::deleteBrush(brush);
  brush = created;
}

// This setter skips nothing: every call reaches the platform.
void CDrawContext::setTextColor(const CRgbaColor& color) {
  textColor = color;
  platform::setTextColor(systemContext, color);
}

// An unknown mode is stored as given but draws with the copy raster mode.
void CDrawContext::setDrawMode(std::int32_t mode) {
  if (mode == drawMode) return;
  drawMode = mode;
  platform::RasterMode raster = platform::RasterMode::copy;
  if (mode == kDrawModeOr)
    raster = platform::RasterMode::merge;
  else if (mode == kDrawModeXor)
    raster = platform::RasterMode::notXor;
  platform::setRasterMode(systemContext, raster);
}

// clipRect is kept with the offset already added, and the comparison is made after adding it;
// getClipRect takes the offset off again.
void CDrawContext::setClipRect(const CRectangle& rect) {
  CRectangle r = rect;
  r.offset(offset);
  if (r == clipRect) return;
  clipRect = r;
  platform::setClip(systemContext, toPixels(r, scale));
}

void CDrawContext::getClipRect(CRectangle& rect) const {
  rect = clipRect;
  rect.offset(-offset.x, -offset.y);
}

// Unlike setClipRect, this call always passes the clip to the surface.
void CDrawContext::resetClipRect() {
  clipRect = frameBoundsOr1000(frame);
  platform::setClip(systemContext, toPixels(clipRect, scale));
}

// Size 0 stands for the table's size, and the check for an unchanged font compares the resolved
// size, so kFontNormal at size 0 and at size 12 count as the same font. Bold or the system font
// gives weight 700, anything else 400.
void CDrawContext::selectFont(std::int32_t fontId, std::int32_t size, std::int32_t face) {
  // Ids outside the table (negative ones too, which would index before it) mean the system
  // font.
  if (fontId < 0 || fontId >= kNumFonts) fontId = kFontSystem;
  const FontTableEntry& entry = kFontTable[fontId];
  const std::int32_t wantedSize = size == 0 ? entry.size : size;
  if (fontId == currentFontId && wantedSize == currentFontSize && face == currentFontFace) return;
  currentFontId = fontId;
  currentFontFace = face;
  currentFontSize = wantedSize;

  platform::FontRequest request;
  request.faceName = entry.faceName;
  request.height = toPixels(wantedSize, scale);
  request.weight = (face & kFaceBold) || fontId == kFontSystem ? 700 : 400;
  request.italic = (face & kFaceItalic) != 0;
  request.underline = (face & kFaceUnderline) != 0;
  request.pitchFamily = entry.pitchFamily;
  platform::Font* created = platform::createFont(request);
  if (!created) return;
  platform::selectFont(systemContext, created);
  platform::deleteFont(font);
  font = created;
}

// The opaque background lasts for this call only. An alignment that is neither centre nor right
// becomes left, with a one-unit inset.
void CDrawContext::drawText(const char* text, const CRectangle& rect, bool opaque,
                            std::int32_t align) {
  if (!text) return;
  CRectangle r = rect;
  r.offset(offset);
  platform::setTextBackgroundOpaque(systemContext, opaque);
  if (align != kAlignCenter && align != kAlignRight) {
    align = kAlignLeft;
    r.left += 1;
  }
  platform::drawText(systemContext, text, toPixels(r, scale), align);
  platform::setTextBackgroundOpaque(systemContext, false);
}

// The platform measures in surface pixels; dividing by the scale and rounding returns 1x units, so
// 50 pixels at scale 2 give 25.
std::int32_t CDrawContext::measureText(const char* text) {
  if (!text) return 0;
  return static_cast<std::int32_t>(std::lround(platform::textWidth(systemContext, text) / scale));
}

std::int32_t CDrawContext::queryMouseButtons() {
  return mouseButtonsOf(platform::asyncInputState());
}

// With swapped buttons the physical left button reports kButtonRight and the physical right button
// reports kButtonLeft. kModifierCommand is never set here.
std::int32_t CDrawContext::mouseButtonsOf(std::uint32_t state) {
  std::int32_t buttons = 0;
  if (state & platform::physicalLeftButton)
    buttons |= mouseButtonsSwapped ? kButtonRight : kButtonLeft;
  if (state & platform::middleButton) buttons |= kButtonMiddle;
  if (state & platform::physicalRightButton)
    buttons |= mouseButtonsSwapped ? kButtonLeft : kButtonRight;
  if (state & platform::shiftKey) buttons |= kModifierShift;
  if (state & platform::controlKey) buttons |= kModifierControl;
  if (state & platform::altKey) buttons |= kModifierAlt;
  return buttons;
}

void CDrawContext::queryMousePosition(CPosition& where) {
  std::int32_t x = 0, y = 0;
  platform::cursorPosition(x, y);
  // The window's origin is in screen pixels, the containers' offsets in 1x units (at 1x this is
  // the cursor minus screenOffset).
  where = fromPixels(CPosition(x, y) - screenOrigin, scale) - (screenOffset - screenOrigin);
}

namespace {

// A movement of up to 2 units on each axis still counts as standing still.
constexpr std::int32_t kStillRadius = 2;
constexpr std::uint32_t kPollMilliseconds = 10;

bool movedAway(const CPosition& from, const CPosition& to) {
  return std::abs(to.x - from.x) > kStillRadius || std::abs(to.y - from.y) > kStillRadius;
}

}  // namespace

// The answer is true only if the left button is released and then pressed again within the
// system's double-click time, without the pointer moving away. The unsigned subtraction keeps the
// elapsed time right even when the tick count wraps around.
bool CDrawContext::awaitDoubleClick() {
  CPosition start;
  queryMousePosition(start);
  const std::uint32_t began = platform::tickCount();
  const std::uint32_t limit = platform::doubleClickTime();
  bool released = false;
  while (platform::tickCount() - began < limit) {
    CPosition now;
    queryMousePosition(now);
    if (movedAway(start, now)) return false;
    const bool left = (queryMouseButtons() & kButtonLeft) != 0;
    if (!left)
      released = true;
    else if (released)
      return true;
    platform::sleepMilliseconds(kPollMilliseconds);
  }
  return false;
}

// There is no time limit: the loop polls until the button is released (false) or the pointer moves
// away (true).
bool CDrawContext::awaitDrag() {
  CPosition start;
  queryMousePosition(start);
  for (;;) {
    if (!(queryMouseButtons() & kButtonLeft)) return false;
    CPosition now;
    queryMousePosition(now);
    if (movedAway(start, now)) return true;
    platform::sleepMilliseconds(kPollMilliseconds);
  }
}

}  // namespace QGUI
