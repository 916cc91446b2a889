// COptionMenuScheme: the look of an option menu's popup (colours of the text and background,
// of the highlighted entry, of disabled entries and separators, and the font), shared by the
// menus that are given it. Without a scheme a menu shows the system's own look (on Windows the
// system's menu; on X11 the back end's plain menu).
//
// Choices: the defaults are those of a plain light menu (black on white, white on navy for the
// highlighted entry, grey for disabled entries and separators, 12-pixel Arial), so that a scheme
// made and given unchanged looks like a system menu; the font is given by face name and pixel
// height like the toolkit's font table, not by font id.
#pragma once

#include <cstdint>
#include <string>

#include "gui/reference_counter.h"
#include "gui/rgba_color.h"

namespace QGUI {

namespace platform {
struct PopupMenuStyle;
}

class COptionMenuScheme : public CReferenceCounter {
 public:
  COptionMenuScheme();
  ~COptionMenuScheme() override;

  void setTextColor(const CRgbaColor& color) { textColor = color; }
  void setBackColor(const CRgbaColor& color) { backColor = color; }
  void setSelectedTextColor(const CRgbaColor& color) { selectedTextColor = color; }
  void setSelectedBackColor(const CRgbaColor& color) { selectedBackColor = color; }
  void setDisabledTextColor(const CRgbaColor& color) { disabledTextColor = color; }
  void setSeparatorColor(const CRgbaColor& color) { separatorColor = color; }
  // faceName: null keeps the face; height: character height in pixels, at least 1.
  void setFont(const char* faceName, std::int32_t height);

  CRgbaColor getTextColor() const { return textColor; }
  CRgbaColor getBackColor() const { return backColor; }
  CRgbaColor getSelectedTextColor() const { return selectedTextColor; }
  CRgbaColor getSelectedBackColor() const { return selectedBackColor; }
  CRgbaColor getDisabledTextColor() const { return disabledTextColor; }
  CRgbaColor getSeparatorColor() const { return separatorColor; }
  const char* getFontFace() const { return fontFace.c_str(); }
  std::int32_t getFontHeight() const { return fontHeight; }

  // The platform's form of the scheme; its font name points into the scheme, which must
  // outlive the style's use.
  void toStyle(platform::PopupMenuStyle& style) const;

 protected:
  CRgbaColor textColor{0, 0, 0, 255};
  CRgbaColor backColor{255, 255, 255, 255};
  CRgbaColor selectedTextColor{255, 255, 255, 255};
  CRgbaColor selectedBackColor{0, 0, 128, 255};
  CRgbaColor disabledTextColor{128, 128, 128, 255};
  CRgbaColor separatorColor{128, 128, 128, 255};
  std::string fontFace = "Arial";
  std::int32_t fontHeight = 12;
};

}  // namespace QGUI
