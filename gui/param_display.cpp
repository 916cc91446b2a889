// The parameter display: value to text, then background, frame or bevel and one line of text.
#include "gui/param_display.h"

#include <cstdio>
#include <cstring>

#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/draw_context.h"

namespace QGUI {

// The display has no listener and tag 0, centred text and the normal font. With kStyleNoDraw it
// starts clean, so it does not ask for a paint it would never draw.
CParamDisplay::CParamDisplay(const CRectangle& size, CBitmap* background, std::int32_t style)
    : CControl(size, nullptr, 0, background),
      textAlign(kAlignCenter),
      style(style),
      fontId(kFontNormal),
      fontFace(kFaceNormal) {
  backgroundOffset = CPosition(0, 0);
  if (style & kStyleNoDraw) setDirty(false);
}

CParamDisplay::~CParamDisplay() = default;

// The value becomes text in a buffer that starts empty, then is drawn.
void CParamDisplay::paint(CDrawContext* context) {
  char string[kTextBufferSize] = "";
  valueText(string);
  drawValueText(context, string);
}

// The user-data callback wins over the plain one; without either the value is formatted with
// "%2.2f", so 0.5 shows as "0.50". The empty start means a callback that writes nothing shows no
// text.
void CParamDisplay::valueText(char* string) const {
  string[0] = '\0';
  if (valueToTextWithData)
    valueToTextWithData(value, string, userData);
  else if (valueToText)
    valueToText(value, string);
  else
    std::snprintf(string, kTextBufferSize, "%2.2f", static_cast<double>(value));
  // A callback that overran its limit must not make the drawing read past the buffer.
  string[kTextBufferSize - 1] = '\0';
}

void CParamDisplay::drawValueText(CDrawContext* context, const char* string) {
  // The dirty state is cleared before the early returns, so a display with kStyleNoDraw or painted
  // without a context still counts as painted.
  setDirty(false);
  if (style & kStyleNoDraw) return;
  if (!context) return;

  // A bitmap is drawn keyed when the display is transparent and plainly otherwise. Without a
  // bitmap, only an opaque display gets the backColor fill and, unless no-frame or a bevel is set,
  // a frameColor outline.
  if (background) {
    if (transparent)
      background->drawKeyed(context, bounds, backgroundOffset);
    else
      background->drawPlain(context, bounds, backgroundOffset);
  } else if (!transparent) {
    context->setBrushColor(backColor);
    context->fillRectangle(bounds);
    if (!(style & (kStyleNoFrame | kStyleBevelIn | kStyleBevelOut))) {
      context->setPenColor(frameColor);
      context->drawRectangle(bounds, kDrawOutline);
    }
  }

  if (style & (kStyleBevelIn | kStyleBevelOut)) {
    // The bevel rectangle gives up one pixel at the top, right and bottom: bounds (0, 0, 100, 20)
    // give (0, 1, 99, 19). kStyleBevelIn decides the colours whenever it is set, so it wins over
    // kStyleBevelOut.
    const CRectangle r(bounds.left, bounds.top + 1, bounds.right - 1, bounds.bottom - 1);
    const bool in = (style & kStyleBevelIn) != 0;
    context->setLineWidth(1);
    context->setPenColor(in ? backColor : frameColor);
    context->moveTo(CPosition(r.left, r.bottom));
    context->lineTo(CPosition(r.left, r.top));
    context->lineTo(CPosition(r.right, r.top));
    context->setPenColor(in ? frameColor : backColor);
    context->moveTo(CPosition(r.right, r.top));
    context->lineTo(CPosition(r.right, r.bottom));
    context->lineTo(CPosition(r.left, r.bottom));
  }

  // Background, frame and bevel are drawn even when the text is left out.
  if ((style & kStyleNoText) || !string) return;

  // The text is clipped to both the bounds and the clip already in force, and that clip is
  // restored afterwards so later drawing is unaffected.
  CRectangle oldClip;
  context->getClipRect(oldClip);
  CRectangle clip = bounds;
  clip.intersect(oldClip);
  context->setClipRect(clip);

  context->selectFont(fontId, 0, fontFace);
  // Text is drawn with an opaque background only when textTransparent is false; it is true by
  // default.
  const bool opaque = !textTransparent;
  // The shadow is drawn first, one pixel right and down, so the main text lands over it.
  if (style & kStyleShadowText) {
    CRectangle shadow = bounds;
    shadow.offset(1, 1);
    context->setTextColor(shadowColor);
    context->drawText(string, shadow, opaque, textAlign);
  }
  context->setTextColor(fontColor);
  context->drawText(string, bounds, opaque, textAlign);

  context->setClipRect(oldClip);
}

bool CParamDisplay::isKindOf(const char* className) const {
  // A null name is never a kind; otherwise the base class answers for the names it knows.
  if (!className) return false;
  return std::strcmp(className, "CParamDisplay") == 0 || CControl::isKindOf(className);
}

void CParamDisplay::setFontId(std::int32_t id) {
  // Each drawn attribute is compared first, so setting the same value again does not mark the
  // display dirty.
  if (fontId == id) return;
  fontId = id;
  setDirty(true);
}

void CParamDisplay::setFontColor(const CRgbaColor& color) {
  if (fontColor == color) return;
  fontColor = color;
  setDirty(true);
}

void CParamDisplay::setBackColor(const CRgbaColor& color) {
  if (backColor == color) return;
  backColor = color;
  setDirty(true);
}

void CParamDisplay::setFrameColor(const CRgbaColor& color) {
  if (frameColor == color) return;
  frameColor = color;
  setDirty(true);
}

void CParamDisplay::setShadowColor(const CRgbaColor& color) {
  if (shadowColor == color) return;
  shadowColor = color;
  setDirty(true);
}

void CParamDisplay::setTextAlign(std::int32_t align) {
  if (textAlign == align) return;
  textAlign = align;
  setDirty(true);
}

// The callback setters do not mark the display dirty; the new text appears at the next paint.
void CParamDisplay::setValueToText(ValueToTextProc proc) {
  valueToText = proc;
}

void CParamDisplay::setValueToTextWithData(ValueToTextWithDataProc proc, void* data) {
  valueToTextWithData = proc;
  userData = data;
}

void CParamDisplay::setTextToValue(TextToValueProc proc) {
  textToValue = proc;
}

void CParamDisplay::setStyle(std::int32_t val) {
  if (style == val) return;
  style = val;
  setDirty(true);
}

void CParamDisplay::setFontFace(std::int32_t face) {
  if (fontFace == face) return;
  fontFace = face;
  setDirty(true);
}

void CParamDisplay::setTextTransparent(bool val) {
  // This setter does not mark the display dirty either.
  textTransparent = val;
}

}  // namespace QGUI
