// CTextLabel: a line of static text, drawn like a parameter display (font, colours, alignment,
// background bitmap, fill, frame, bevel and shadow styles) but showing its own text instead of a
// value.
//
// Choices where nothing else specifies them:
// - The text is kept in the label (at most 255 characters; longer texts are cut), so the
//   caller's string need not outlive the call. Null empties it.
// - Changing the text repaints the label; setting the same text does not.
// - Its value is kept but not shown; it takes no mouse, wheel or keys.
#pragma once

#include <cstdint>

#include "gui/param_display.h"

namespace QGUI {

class CTextLabel : public CParamDisplay {
 public:
  // txt: the text, or null for none. background: may be null; retained. style: kStyle... bits.
  explicit CTextLabel(const CRectangle& size, const char* txt = nullptr,
                      CBitmap* background = nullptr, std::int32_t style = 0);
  ~CTextLabel() override;

  void paint(CDrawContext* context) override;
  bool isKindOf(const char* className) const override;

  virtual void setText(const char* txt);
  virtual const char* getText() const;

 protected:
  char text[kTextBufferSize] = {};
};

}  // namespace QGUI
