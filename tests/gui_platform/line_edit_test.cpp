// The line editing of the drawn text entries: key sequences and typing from an opened entry to
// the text, caret and selection they leave, with multi-byte characters and the byte limit; and
// placing the caret from a click.
#include "gui/platform/line_edit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/aeffect.h"

namespace {

using QGUI::platform::LineEdit;
using Result = LineEdit::KeyResult;

// Modifier masks from the shell header, combined with | as in Control+Shift+A.
constexpr std::int32_t kShift = MODIFIER_SHIFT;
constexpr std::int32_t kControl = MODIFIER_CONTROL;

// Multi-byte characters: the euro sign (3 bytes), e acute (2), the G clef (4).
#define EURO "\xE2\x82\xAC"
#define EACUTE "\xC3\xA9"
#define CLEF "\xF0\x9D\x84\x9E"

// One thing the user does: type text, press a key, or paste.
struct Step {
  // Chooses the LineEdit call the test loop makes: insert for type, key for key, and paste for
  // paste.
  enum Kind { type, key, paste } kind;
  // Read only by type and paste steps.
  std::string text;
  // A key step sets either a code point here or a virtual key below, and leaves the other at zero.
  std::uint32_t character = 0;
  std::int32_t virtualKey = 0;
  std::int32_t modifiers = 0;
};

Step typed(const char* text) {
  // Brace initialisation leaves character, virtualKey and modifiers at their defaults of zero.
  return {Step::type, text};
}
Step pressed(std::int32_t virtualKey, std::int32_t modifiers = 0) {
  return {Step::key, "", 0, virtualKey, modifiers};
}
Step character(std::uint32_t c, std::int32_t modifiers = 0) {
  // A character with Control stands for a shortcut, as in character('a', kControl) for select all.
  return {Step::key, "", c, 0, modifiers};
}
Step pasted(const char* text) {
  return {Step::paste, text};
}

// The largest size_t, used to mean that a case does not check what the last typing or paste took.
constexpr std::size_t kAny = ~std::size_t{0};

// The entry as it opens: its text and the limit its field asks for.
struct Opening {
  const char* text;
  // The cases show that a limit above 255 acts as 255, and a negative one lets nothing in.
  std::int32_t maxLength = 255;
};

// What the steps leave.
struct After {
  std::string text;
  // Byte offsets into the text. The selection lies between anchor and caret, and the anchor is the
  // end that Shift keeps fixed. An entry opening on "2.5" has caret 3 and anchor 0.
  std::size_t caret, anchor;
  // Matches the loop's starting value, so a case without key steps expects edited.
  Result lastKey = Result::edited;  // what the last key answered, when there was one
  std::size_t lastTaken = kAny;     // bytes the last typing or paste took, when checked
};

struct Case {
  const char* name;
  Opening opening;
  std::vector<Step> steps;
  After after;
};

TEST(LineEdit, KeySequencesLeaveTextCaretAndSelection) {
  // Each row gives the opening, the steps and what they must leave. In "Shift+Left extends", End
  // puts the caret at 5 in "a€c". Two Shift+Left presses step over "c" and then the three-byte
  // euro: 5 to 4 to 1, with the anchor held at 5.
  const Case cases[] = {
      {"opens with the whole text selected", {"2.5"}, {}, {"2.5", 3, 0}},
      {"typing replaces the selection", {"2.5"}, {character('7')}, {"7", 1, 1}},
      {"typing goes in at the caret", {"2.5"}, {pressed(VKEY_HOME), typed("1")}, {"12.5", 1, 1}},
      {"Home, Delete, typing, End, Backspace, typing",
       {"2.5"},
       {pressed(VKEY_HOME), pressed(VKEY_DELETE), character('7'), pressed(VKEY_END),
        pressed(VKEY_BACK), character('2')},
       {"7.2", 3, 3}},
      {"Left collapses a selection to its start", {"2.5"}, {pressed(VKEY_LEFT)}, {"2.5", 0, 0}},
      {"Right collapses a selection to its end", {"2.5"}, {pressed(VKEY_RIGHT)}, {"2.5", 3, 3}},
      {"Left steps over whole characters",
       {"a" EURO CLEF},
       {pressed(VKEY_END), pressed(VKEY_LEFT)},
       {"a" EURO CLEF, 4, 4}},
      {"Left stops at the start",
       {"a" EURO},
       {pressed(VKEY_END), pressed(VKEY_LEFT), pressed(VKEY_LEFT), pressed(VKEY_LEFT)},
       {"a" EURO, 0, 0}},
      {"Right steps over whole characters and stops at the end",
       {EACUTE CLEF},
       {pressed(VKEY_HOME), pressed(VKEY_RIGHT), pressed(VKEY_RIGHT), pressed(VKEY_RIGHT)},
       {EACUTE CLEF, 6, 6}},
      {"Backspace takes a whole multi-byte character",
       {"a" EURO},
       {pressed(VKEY_END), pressed(VKEY_BACK)},
       {"a", 1, 1}},
      {"Delete takes a whole multi-byte character",
       {CLEF "a"},
       {pressed(VKEY_HOME), pressed(VKEY_DELETE)},
       {"a", 0, 0}},
      {"Backspace at the start changes nothing",
       {"ab"},
       {pressed(VKEY_HOME), pressed(VKEY_BACK)},
       {"ab", 0, 0}},
      {"Delete at the end changes nothing",
       {"ab"},
       {pressed(VKEY_END), pressed(VKEY_DELETE)},
       {"ab", 2, 2}},
      {"Delete takes the selection, not a character more",
       {"abcd"},
       {pressed(VKEY_HOME), pressed(VKEY_RIGHT, kShift), pressed(VKEY_DELETE)},
       {"bcd", 0, 0}},
      {"Backspace takes the selection, not a character more",
       {"abcd"},
       {pressed(VKEY_HOME), pressed(VKEY_RIGHT), pressed(VKEY_RIGHT, kShift),
        pressed(VKEY_RIGHT, kShift), pressed(VKEY_BACK)},
       {"ad", 1, 1}},
      {"Shift+Left extends the selection from the caret",
       {"a" EURO "c"},
       {pressed(VKEY_END), pressed(VKEY_LEFT, kShift), pressed(VKEY_LEFT, kShift)},
       {"a" EURO "c", 1, 5}},
      {"Shift+Left shrinks a selection made rightwards",
       {"abc"},
       {pressed(VKEY_HOME), pressed(VKEY_END, kShift), pressed(VKEY_LEFT, kShift)},
       {"abc", 2, 0}},
      {"Shift+Home selects back to the start",
       {"abc"},
       {pressed(VKEY_END), pressed(VKEY_LEFT), pressed(VKEY_HOME, kShift)},
       {"abc", 0, 2}},
      {"Shift+End selects on to the end",
       {"abc"},
       {pressed(VKEY_HOME), pressed(VKEY_RIGHT), pressed(VKEY_END, kShift)},
       {"abc", 3, 1}},
      {"typing replaces a selection made with Shift",
       {"abc"},
       {pressed(VKEY_HOME), pressed(VKEY_END, kShift), pressed(VKEY_LEFT, kShift), typed("XY")},
       {"XYc", 2, 2}},
      {"select all, then typing replaces everything",
       {"abc"},
       {pressed(VKEY_HOME), character('a', kControl), character('z')},
       {"z", 1, 1}},
      {"Control+Shift+A selects all too",
       {"abc"},
       {pressed(VKEY_HOME), character('A', kControl | kShift)},
       {"abc", 3, 0}},
      {"characters type as UTF-8",
       {""},
       {character(0xE9), character(0x20AC), character(0x1D11E)},
       {EACUTE EURO CLEF, 9, 9}},
      {"the limit refuses what does not fit",
       {"", 3},
       {typed("abcd")},
       {"abc", 3, 3, Result::edited, 3}},
      {"the limit counts the selection as gone",
       {"abc", 3},
       {typed("xyz")},
       {"xyz", 3, 3, Result::edited, 3}},
      {"a character that fits exactly is taken",
       {"", 4},
       {typed("a" EURO)},
       {"a" EURO, 4, 4, Result::edited, 4}},
      {"the limit reached inside a multi-byte character keeps none of it",
       {"", 4},
       {typed("ab" EURO "c")},
       {"ab", 2, 2, Result::edited, 2}},
      {"a typed character that does not fit is refused whole",
       {"ab", 3},
       {pressed(VKEY_END), character(0xE9)},
       {"ab", 2, 2}},
      {"a limit above 255 bytes is 255",
       {"", 1000},
       {typed(std::string(300, '1').c_str())},
       {std::string(255, '1'), 255, 255, Result::edited, 255}},
      {"a negative limit takes nothing", {"", -1}, {typed("a")}, {"", 0, 0, Result::edited, 0}},
      {"an opening text beyond the limit is cut on a character boundary",
       {"a" EURO, 3},
       {},
       {"a", 1, 0}},
      {"control characters, line breaks and broken sequences are dropped",
       {""},
       {typed("a\tb\nc\x7F"
              "d\xC3"
              "e\x82"
              "f\xE2\x82")},
       {"abcdef", 6, 6, Result::edited, 6}},
      {"a paste takes the first line in place of the selection",
       {"2.5"},
       {pasted("4.5\r\nsecond line")},
       {"4.5", 3, 3, Result::edited, 3}},
      {"a paste is cut at the limit", {"", 2}, {pasted("123")}, {"12", 2, 2, Result::edited, 2}},
      {"Control+V asks for the clipboard and changes nothing",
       {"2.5"},
       {character('v', kControl)},
       {"2.5", 3, 0, Result::paste}},
      {"Return commits the text",
       {"2.5"},
       {character('9'), pressed(VKEY_RETURN)},
       {"9", 1, 1, Result::commit}},
      {"keypad Enter commits", {"2.5"}, {pressed(VKEY_ENTER)}, {"2.5", 3, 0, Result::commit}},
      {"Escape goes back to the opening text",
       {"2.5"},
       {pressed(VKEY_HOME), character('9'), pressed(VKEY_ESCAPE)},
       {"2.5", 3, 3, Result::cancel}},
      {"Backspace with Control is still Backspace",
       {"ab"},
       {pressed(VKEY_END), pressed(VKEY_BACK, kControl)},
       {"a", 1, 1}},
      {"other Control keys are not the entry's",
       {"ab"},
       {character('1', kControl)},
       {"ab", 2, 0, Result::unused}},
      {"keys without editing meaning are not the entry's",
       {"ab"},
       {pressed(VKEY_F1)},
       {"ab", 2, 0, Result::unused}},
      {"Up is not the entry's", {"ab"}, {pressed(VKEY_UP)}, {"ab", 2, 0, Result::unused}},
      {"no key at all is not the entry's", {"ab"}, {character(0)}, {"ab", 2, 0, Result::unused}},
      {"a control character is not typed", {"ab"}, {character('\n')}, {"ab", 2, 0, Result::unused}},
      {"a surrogate code point is not typed",
       {"ab"},
       {character(0xD800)},
       {"ab", 2, 0, Result::unused}},
      {"a code point beyond Unicode is not typed",
       {"ab"},
       {character(0x110000)},
       {"ab", 2, 0, Result::unused}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A LineEdit opens with its whole text selected. An opening text over the limit is cut back to
    // a character boundary: "a€" with limit 3 becomes "a", since the euro would end at byte 4.
    LineEdit edit(c.opening.text, c.opening.maxLength);
    // Reset for each case, to the same defaults as After, so a case that never presses a key or
    // types is compared against those defaults.
    Result lastKey = Result::edited;
    std::size_t lastTaken = kAny;
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::type:
          // insert returns the bytes it took, and stops at the first character that would pass the
          // limit. With limit 4, "ab€c" takes "ab" (2): the euro would reach byte 5, and the
          // one-byte "c" after it is not taken either.
          lastTaken = edit.insert(step.text);
          break;
        case Step::key:
          // The answers seen in the cases are edited, paste (Control+V, which leaves the text
          // alone), commit, cancel and unused.
          lastKey = edit.key(step.character, step.virtualKey, step.modifiers);
          break;
        case Step::paste:
          // Only the first line is pasted: "4.5\r\nsecond line" replaces the selected "2.5" with
          // "4.5" and takes 3 bytes.
          lastTaken = edit.paste(step.text);
          break;
      }
    }
    EXPECT_EQ(edit.text(), c.after.text);
    EXPECT_EQ(edit.caret(), c.after.caret);
    EXPECT_EQ(edit.anchor(), c.after.anchor);
    EXPECT_EQ(lastKey, c.after.lastKey);
    // Checked only in rows that give a count.
    if (c.after.lastTaken != kAny) {
      EXPECT_EQ(lastTaken, c.after.lastTaken);
    }
    // The invariant holds for every case, including the one with limit 1000, where limit() reports
    // 255.
    EXPECT_LE(edit.text().size(), edit.limit());
  }
}

TEST(LineEdit, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
  // Ten units per character, whatever its bytes, from an origin of 5 (the entry's padding).
  const LineEdit::CaretPosition position = [](std::string_view prefix) {
    // A byte whose top two bits are 10 continues a character, so only lead bytes add 10 to x.
    double x = 5;
    for (const char c : prefix)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) x += 10;
    return x;
  };
  struct Click {
    const char* name;
    double x;
    bool extend;
    std::size_t caret, anchor;
  };
  // "a", the euro sign, "b": boundaries at bytes 0, 1, 4, 5, drawn at 5, 15, 25, 35.
  const Click clicks[] = {
      {"left of the text", -20, false, 0, 0},
      {"on the first boundary", 5, false, 0, 0},
      {"nearer the second", 11, false, 1, 1},
      {"halfway takes the first of the two", 20, false, 1, 1},
      {"after the multi-byte character", 24, false, 4, 4},
      {"far right of the text", 500, false, 5, 5},
      {"with Shift the selection reaches from the caret", 24, true, 4, 5},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.name);
    LineEdit edit("a" EURO "b", 255);
    // End collapses the opening selection, so the anchor is 5 before the click; the Shift click
    // keeps that anchor.
    edit.key(0, VKEY_END, 0);
    // The caret goes to the nearest boundary, and a tie goes to the earlier one. At 20, halfway
    // between 15 and 25, the caret lands on byte 1; at 24 it lands on byte 4. Positions outside
    // the text clamp to 0 or 5.
    edit.placeCaret(c.x, position, c.extend);
    EXPECT_EQ(edit.caret(), c.caret);
    EXPECT_EQ(edit.anchor(), c.anchor);
  }
  LineEdit empty("", 255);
  // An empty text has a single boundary, byte 0, wherever the click lands.
  empty.placeCaret(40, position, false);
  EXPECT_EQ(empty.caret(), 0u);
}

TEST(LineEdit, TextIsReadBackCutOnACharacterBoundary) {
  const LineEdit edit("a" EURO "b", 255);
  EXPECT_EQ(edit.textWithin(0), "");
  // The cut never splits a character: the euro ends at byte 4, so a limit of 3 keeps only "a".
  EXPECT_EQ(edit.textWithin(3), "a");
  EXPECT_EQ(edit.textWithin(4), "a" EURO);
  EXPECT_EQ(edit.textWithin(255), "a" EURO "b");
}

}  // namespace
