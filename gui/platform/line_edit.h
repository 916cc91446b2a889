// The editing of one line of text that the drawn text entries (X11, headless) share: UTF-8 text
// within a byte limit, a caret and a selection, and what typing, keys, clicks and pastes do to
// them. The entries draw from its state and carry out what it reports (ending, fetching the
// clipboard); it knows nothing of any window system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace QGUI::platform {

class LineEdit {
 public:
  // The most bytes an entry holds, whatever its field asks for.
  static constexpr std::size_t kMaxBytes = 255;

  // What a key meant to the entry.
  enum class KeyResult {
    unused,  // not an editing key: the host may use it
    edited,  // used; the text, caret or selection may have changed
    commit,  // Return: the entry ends with its text
    cancel,  // Escape: the text is back to what it started with, and the entry ends
    paste,   // Control+V: the entry fetches the clipboard and hands it to paste()
  };

  // Where the caret would be drawn after a prefix of the text, in the caller's units (pixels).
  using CaretPosition = std::function<double(std::string_view prefix)>;

  LineEdit() = default;
  // Starts with the printable characters of initial, cut to the limit, wholly selected. The
  // limit is maxLength bytes, at most kMaxBytes; a negative one takes nothing.
  LineEdit(std::string_view initial, std::int32_t maxLength);

  const std::string& text() const { return text_; }
  // Byte offsets into the text, always on character boundaries.
  std::size_t caret() const { return caret_; }
  std::size_t anchor() const { return anchor_; }  // the selection's other end
  std::size_t selectionStart() const;
  std::size_t selectionEnd() const;
  std::size_t limit() const { return limit_; }
  // The text cut to at most bytes, on a character boundary.
  std::string_view textWithin(std::size_t bytes) const;

  // A key as the entries receive it: the Unicode character it types (0 for none), its
  // VstVirtualKey number (0 for none) and the VstModifierKey bits. A virtual key wins over the
  // character.
  KeyResult key(std::uint32_t character, std::int32_t virtualKey, std::int32_t modifiers);
  // Puts the printable characters of typed in place of the selection, as many whole characters
  // as the limit leaves room for, and the caret after them. Answers the bytes taken.
  std::size_t insert(std::string_view typed);
  // Inserts the clipboard's first line: the entry holds one.
  std::size_t paste(std::string_view clipboard);
  void selectAll();
  // Moves the caret to the character boundary whose position is nearest to x (the first of
  // equally near ones). With extend the anchor stays (Shift+click, a drag), otherwise the
  // selection collapses there.
  void placeCaret(double x, const CaretPosition& position, bool extend);

 private:
  void moveCaret(std::size_t to, bool extend);

  std::string text_;
  std::string original_;  // what Escape goes back to
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  std::size_t limit_ = kMaxBytes;
};

}  // namespace QGUI::platform
