// The line-editing model of the drawn text entries; see line_edit.h.
#include "gui/platform/line_edit.h"

#include <algorithm>
#include <cmath>

#include "shell/aeffect.h"

namespace QGUI::platform {

namespace {

// A byte of the form 10xxxxxx continues a multi-byte UTF-8 sequence, and every other byte starts a
// character; the boundary helpers below rely on this split.
bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Moves left at least one byte, then past any continuation bytes, until it reaches a lead byte or
// the start. At 0 it stays at 0, so Backspace at the start removes nothing.
std::size_t previousBoundary(const std::string& s, std::size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && isContinuation(s[at])) --at;
  return at;
}

// Works like previousBoundary but moves right. At or past the end it answers the size, so Delete
// at the end removes nothing.
std::size_t nextBoundary(const std::string& s, std::size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && isContinuation(s[at])) ++at;
  return at;
}

// The largest character boundary of s not beyond at.
std::size_t boundaryWithin(std::string_view s, std::size_t at) {
  // Example: for the bytes 61 C3 A9 (one letter, then a two-byte character) and at 2, byte 2 is a
  // continuation, so the answer is 1 and the cut keeps only the letter.
  if (at >= s.size()) return s.size();
  while (at > 0 && isContinuation(s[at])) --at;
  return at;
}

// Encodes one code point in 1 to 4 bytes, chosen by its range. For example 0xE9 is below 0x800, so
// it becomes 0xC0|3 = C3, then 0x80|0x29 = A9. The only caller passes codes that typeable
// accepted.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Keeps the printable characters of UTF-8 text: control characters, line breaks and broken
// sequences cannot show in a single-line field.
std::string printable(std::string_view data) {
  std::string out;
  std::size_t i = 0;
  while (i < data.size()) {
    const auto c = static_cast<unsigned char>(data[i]);
    // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
    // four. 0 marks a stray continuation byte or any other byte that cannot start a character.
    const std::size_t length = c < 0x80           ? 1
                               : (c >> 5) == 0x6  ? 2
                               : (c >> 4) == 0xE  ? 3
                               : (c >> 3) == 0x1E ? 4
                                                  : 0;
    // A bad lead byte, or a sequence cut off by the end of the data, is dropped one byte at a
    // time, so the scan picks up again at the next byte.
    if (length == 0 || i + length > data.size()) {
      ++i;
      continue;
    }
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) valid = valid && isContinuation(data[i + k]);
    // Only single-byte characters are tested for controls (below 0x20 and 0x7F). When a sequence
    // lacks its continuation bytes, just its lead byte is skipped, and the bytes after it are
    // scanned again.
    if (valid && !(length == 1 && (c < 0x20 || c == 0x7F))) out.append(data.substr(i, length));
    i += valid ? length : 1;
  }
  return out;
}

// A character a key may type: not a control character, and one that UTF-8 can carry.
bool typeable(std::uint32_t code) {
  // Rules out controls, DEL, the surrogate range and values past the last code point, so
  // appendUtf8 only gets codes it can encode as well-formed UTF-8.
  return code >= 0x20 && code != 0x7F && code < 0x110000 && !(code >= 0xD800 && code <= 0xDFFF);
}

}  // namespace

// The limit is clamped to 0..kMaxBytes, so a maxLength of -5 gives 0 and 1000 gives 255. The
// initial text is filtered and cut on a character boundary, so the text never exceeds the limit;
// insert's room arithmetic depends on that.
LineEdit::LineEdit(std::string_view initial, std::int32_t maxLength)
    : limit_(std::min<std::size_t>(kMaxBytes, static_cast<std::size_t>(std::max(0, maxLength)))) {
  text_ = printable(initial);
  text_.resize(boundaryWithin(text_, limit_));
  // Escape restores this filtered and cut text, which is exactly what the entry showed at the
  // start.
  original_ = text_;
  anchor_ = 0;
  caret_ = text_.size();
}

std::size_t LineEdit::selectionStart() const {
  return std::min(caret_, anchor_);
}

std::size_t LineEdit::selectionEnd() const {
  return std::max(caret_, anchor_);
}

std::string_view LineEdit::textWithin(std::size_t bytes) const {
  return std::string_view(text_).substr(0, boundaryWithin(text_, bytes));
}

std::size_t LineEdit::insert(std::string_view typed) {
  const std::size_t start = selectionStart();
  const std::size_t end = selectionEnd();
  // Room is the limit minus the bytes that survive the replacement. Example: limit 5, text "abcd"
  // and selection 1..3 leave 2 bytes, so room is 3.
  const std::size_t room = limit_ - (text_.size() - (end - start));
  std::string taken = printable(typed);
  taken.resize(boundaryWithin(taken, room));
  text_.replace(start, end - start, taken);
  caret_ = anchor_ = start + taken.size();
  return taken.size();
}

std::size_t LineEdit::paste(std::string_view clipboard) {
  // find_first_of answers npos when the clipboard has no line break, and substr(0, npos) then
  // keeps the whole clipboard.
  return insert(clipboard.substr(0, clipboard.find_first_of("\r\n")));
}

void LineEdit::selectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void LineEdit::moveCaret(std::size_t to, bool extend) {
  caret_ = to;
  if (!extend) anchor_ = to;
}

void LineEdit::placeCaret(double x, const CaretPosition& position, bool extend) {
  std::size_t best = 0;
  double bestDistance = HUGE_VAL;
  // Tries every boundary from 0 to the end, both ends included. Example: prefix positions 0, 7 and
  // 14 for "ab" with x = 10 give distances 10, 3 and 4, so the caret goes to byte 1.
  for (std::size_t at = 0;; at = nextBoundary(text_, at)) {
    const double distance = std::abs(position(std::string_view(text_).substr(0, at)) - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = at;
    }
    if (at >= text_.size()) break;
  }
  moveCaret(best, extend);
}

LineEdit::KeyResult LineEdit::key(std::uint32_t character, std::int32_t virtualKey,
                                  std::int32_t modifiers) {
  const bool shift = (modifiers & MODIFIER_SHIFT) != 0;
  const bool control = (modifiers & MODIFIER_CONTROL) != 0;
  const bool selection = selectionStart() != selectionEnd();
  switch (virtualKey) {
    // No virtual key, so handling falls to the character code after the switch.
    case 0:
      break;
    case VKEY_RETURN:
    case VKEY_ENTER:
      return KeyResult::commit;
    case VKEY_ESCAPE:
      text_ = original_;
      // Escape leaves the caret at the end with no selection.
      caret_ = anchor_ = text_.size();
      return KeyResult::cancel;
    case VKEY_BACK:
    case VKEY_DELETE:
      // Without a selection the key takes the character before or after the caret.
      if (!selection)
        anchor_ =
            virtualKey == VKEY_BACK ? previousBoundary(text_, caret_) : nextBoundary(text_, caret_);
      // Deleting is inserting nothing over the selection; when there was none, the anchor move
      // above widened it to one character.
      insert("");
      return KeyResult::edited;
    case VKEY_LEFT:
      // Without Shift, an existing selection collapses to its start instead of moving one
      // character left.
      moveCaret(!shift && selection ? selectionStart() : previousBoundary(text_, caret_), shift);
      return KeyResult::edited;
    case VKEY_RIGHT:
      moveCaret(!shift && selection ? selectionEnd() : nextBoundary(text_, caret_), shift);
      return KeyResult::edited;
    case VKEY_HOME:
      moveCaret(0, shift);
      return KeyResult::edited;
    case VKEY_END:
      moveCaret(text_.size(), shift);
      return KeyResult::edited;
    default:
      return KeyResult::unused;
  }
  // With Control held, only A and V act; any other character is left to the host and not typed.
  if (control) {
    if (character == 'a' || character == 'A') {
      selectAll();
      return KeyResult::edited;
    }
    if (character == 'v' || character == 'V') return KeyResult::paste;
    return KeyResult::unused;
  }
  if (!typeable(character)) return KeyResult::unused;
  std::string typed;
  appendUtf8(typed, character);
  insert(typed);
  return KeyResult::edited;
}

}  // namespace QGUI::platform
