// The text label: a parameter display that draws its own text.
#include "gui/text_label.h"

#include <cstring>

namespace QGUI {

CTextLabel::CTextLabel(const CRectangle& size, const char* txt, CBitmap* background,
                       std::int32_t style)
    : CParamDisplay(size, background, style) {
  // The text member starts zeroed, so a null or empty txt matches it and the new label is not
  // marked dirty.
  setText(txt);
}

CTextLabel::~CTextLabel() = default;

void CTextLabel::setText(const char* txt) {
  // next starts zeroed and strncpy leaves the last byte alone, so the copy is always terminated; a
  // 300-character txt keeps its first 255.
  char next[kTextBufferSize] = {};
  if (txt) {
    std::strncpy(next, txt, sizeof next - 1);
  }
  // The same text returns here, before anything is copied or marked dirty.
  if (std::strcmp(next, text) == 0) return;
  std::memcpy(text, next, sizeof text);
  setDirty(true);
}

const char* CTextLabel::getText() const {
  return text;
}

void CTextLabel::paint(CDrawContext* context) {
  drawValueText(context, text);
  setDirty(false);
}

bool CTextLabel::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CTextLabel") == 0 || CParamDisplay::isKindOf(className);
}

}  // namespace QGUI
