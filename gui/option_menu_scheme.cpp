// The option menu's scheme and its platform form.
#include "gui/option_menu_scheme.h"

#include "gui/platform/popup_menu.h"

namespace QGUI {

COptionMenuScheme::COptionMenuScheme() = default;
COptionMenuScheme::~COptionMenuScheme() = default;

// A null face name keeps the face already set; any height below 1 becomes 1, so setFont(nullptr,
// 0) leaves the face and sets a height of 1.
void COptionMenuScheme::setFont(const char* faceName, std::int32_t height) {
  if (faceName) fontFace = faceName;
  fontHeight = height < 1 ? 1 : height;
}

// Only red, green and blue of each colour reach the platform style; alpha is dropped. fontFace
// points at this scheme's own string, so the style is usable only while the scheme lives and until
// setFont changes the face.
void COptionMenuScheme::toStyle(platform::PopupMenuStyle& style) const {
  style.textRed = textColor.red;
  style.textGreen = textColor.green;
  style.textBlue = textColor.blue;
  style.backRed = backColor.red;
  style.backGreen = backColor.green;
  style.backBlue = backColor.blue;
  style.selectedTextRed = selectedTextColor.red;
  style.selectedTextGreen = selectedTextColor.green;
  style.selectedTextBlue = selectedTextColor.blue;
  style.selectedBackRed = selectedBackColor.red;
  style.selectedBackGreen = selectedBackColor.green;
  style.selectedBackBlue = selectedBackColor.blue;
  style.disabledTextRed = disabledTextColor.red;
  style.disabledTextGreen = disabledTextColor.green;
  style.disabledTextBlue = disabledTextColor.blue;
  style.separatorRed = separatorColor.red;
  style.separatorGreen = separatorColor.green;
  style.separatorBlue = separatorColor.blue;
  style.fontFace = fontFace.c_str();
  style.fontHeight = fontHeight;
}

}  // namespace QGUI
