// Text fields: which callback makes the string shown, and the life of an entry: opening over
// the field, typing, and the one ending per entry (one end of edit, at most one listener call)
// whether Return, Escape, a focus change, another field or a failure ends it.
#include "gui/text_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/constants.h"
#include "gui/platform/input.h"
#include "gui/platform/window.h"
#include "gui/view_container.h"
#include "shell/aeffect.h"
#include "test_support.h"

namespace qtest {
namespace {

namespace hl = QGUI::platform::headless;
using QGUI::CPosition;
using QGUI::CRectangle;

// A function-local static shared by the four callbacks below, so every test logs into one list;
// the display test clears it per case.
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

// Each callback logs its own name and writes its own pattern, such as "v0.5" here for 0.5 or
// "{typed}" for the display with data, so a test can tell which one ran from both the log and the
// text.
void valueText(float value, char* text) {
  calls().push_back("value");
  std::snprintf(text, 256, "v%.1f", static_cast<double>(value));
}
void valueTextWithData(float value, char* text, void*) {
  calls().push_back("value with data");
  std::snprintf(text, 256, "w%.1f", static_cast<double>(value));
}
void displayText(const char* text, char* display) {
  calls().push_back("display");
  std::snprintf(display, 256, "[%s]", text);
}
void displayTextWithData(const char* text, char* display, void*) {
  calls().push_back("display with data");
  std::snprintf(display, 256, "{%s}", text);
}

// Copies the field's text into a buffer of the library's text size and returns it as a string.
std::string textOf(const QGUI::CTextEdit& field) {
  char text[QGUI::kTextBufferSize];
  field.getText(text);
  return text;
}

// A display callback leaves the field's text "typed" untouched, while a value callback replaces it
// with its string of 0.5, e.g. "w0.5"; with none set, nothing is called.
TEST(TextEditDisplay, DisplayCallbacksWinOverValueCallbacks) {
  struct Case {
    const char* name;
    bool displayData, display, valueData, value;
    const char* called;
    const char* textAfter;  // the field's text after painting
  };
  // Rows run from all four callbacks set to none, each dropping the one that won in the row above,
  // so every step of the priority shows.
  const Case cases[] = {
      {"all four", true, true, true, true, "display with data", "typed"},
      {"display without data over the value callbacks", false, true, true, true, "display",
       "typed"},
      {"value with data over plain value", false, false, true, true, "value with data", "w0.5"},
      {"plain value", false, false, false, true, "value", "v0.5"},
      {"none: the text itself", false, false, false, false, "", "typed"},
  };
  hl::reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls().clear();
    // A fresh field per case, so callbacks set by an earlier case cannot linger.
    QGUI::CTextEdit field(CRectangle(0, 0, 50, 14), nullptr, 66, "typed");
    if (c.displayData) field.setTextToDisplayWithData(&displayTextWithData, nullptr);
    if (c.display) field.setTextToDisplay(&displayText);
    if (c.valueData) field.setValueToTextWithData(&valueTextWithData, nullptr);
    if (c.value) field.setValueToText(&valueText);
    field.setValue(0.5f);
    field.paint(nullptr);
    // An empty expected name maps to an empty log, since a one-element list holding "" would not
    // match.
    EXPECT_EQ(calls(),
              c.called[0] ? std::vector<std::string>{c.called} : std::vector<std::string>{});
    EXPECT_EQ(textOf(field), c.textAfter);
    // Painting leaves the field clean in every case.
    EXPECT_FALSE(field.isDirty());
  }
}

TEST(TextEditText, SetTextCutsAndRepaintsOnlyOnAChange) {
  hl::reset();
  QGUI::CTextEdit field(CRectangle(0, 0, 50, 14), nullptr, 66, std::string(300, 'x').c_str());
  // 300 x's are cut to 255 characters.
  EXPECT_EQ(textOf(field).size(), 255u);
  field.paint(nullptr);
  // After the cut, the stored text already equals these 255 x's, so nothing changes.
  field.setText(std::string(255, 'x').c_str());
  EXPECT_FALSE(field.isDirty()) << "the same text after the cut";
  field.setText("5.0");
  EXPECT_TRUE(field.isDirty());
  field.paint(nullptr);
  // A null text empties the field, which counts as a change from "5.0".
  field.setText(nullptr);
  EXPECT_EQ(textOf(field), "");
  EXPECT_TRUE(field.isDirty());
  field.paint(nullptr);
  field.setText(nullptr);
  EXPECT_FALSE(field.isDirty()) << "emptying an empty text";
  // A null buffer is expected to be skipped without a crash.
  field.getText(nullptr);  // ignored
  EXPECT_TRUE(field.isKindOf("CTextEdit"));
  EXPECT_TRUE(field.isKindOf("CParamDisplay"));
  EXPECT_TRUE(field.acceptsFocus());
}

// Two fields, tags 66 and 67, side by side in the fixture's frame, both reporting to one recording
// listener.
class TextEntryTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    field = addField(CRectangle(10, 10, 60, 24), 66);
    other = addField(CRectangle(100, 10, 150, 24), 67);
  }

  QGUI::CTextEdit* addField(const CRectangle& r, std::int32_t tag) {
    auto* f = new QGUI::CTextEdit(r, &listener, tag, nullptr, nullptr, 1);
    f->setValueToText(&valueText);
    f->setFontColor(QGUI::kGreenColor);
    f->setBackColor(QGUI::kBlackColor);
    f->setTransparent(true);
    frame()->addChild(f);
    f->paint(nullptr);  // text = "v0.0", as a painted field starts its entry from
    return f;
  }

  // A press on the field as the frame delivers it.
  void click(QGUI::CTextEdit* f, std::int32_t buttons = QGUI::kButtonLeft) {
    QGUI::CDrawContext* context = newWindowContext();
    CRectangle r;
    f->getBounds(r);
    // The press lands two pixels inside the field's top-left corner, e.g. at (12, 12) for the
    // first field, and goes through the frame's mouseDown so that its focus handling runs.
    frame()->mouseDown(context, CPosition(r.left + 2, r.top + 2), buttons);
    context->release();
  }

  hl::TextEntryState entryState() {
    hl::TextEntryState s;
    // Reads the platform's state of whichever entry holds the focus, so it reports on the field
    // clicked last.
    hl::textEntryState(hl::focusedTextEntry(), s);
    return s;
  }

  RecordingListener listener;
  QGUI::CTextEdit* field = nullptr;
  QGUI::CTextEdit* other = nullptr;
};

TEST_F(TextEntryTest, AClickOpensAnEntryOverTheFieldWithItsTextSelected) {
  click(field);
  ASSERT_NE(field->getEditWindow(), nullptr);
  const hl::TextEntryState s = entryState();
  EXPECT_TRUE(s.alive);
  EXPECT_TRUE(s.hasFocus);
  EXPECT_EQ(s.parent, frame()->getFrameWindow());
  // The field is a direct child of the frame, so the entry takes the field's own bounds unchanged.
  EXPECT_EQ(CRectangle(s.left, s.top, s.right, s.bottom), CRectangle(10, 10, 60, 24));
  // The text comes from the paint in addField, and it is all selected so that typing replaces it.
  EXPECT_EQ(s.text, "v0.0");
  EXPECT_TRUE(s.wholeTextSelected);
  // The same 255-character limit that setText cuts to.
  EXPECT_EQ(s.maxLength, 255);
  EXPECT_EQ(s.alignment, QGUI::kAlignCenter);
  // The green font and black back set in addField become the entry's colours.
  EXPECT_EQ(s.textGreen, 255);
  EXPECT_EQ(s.textRed, 0);
  EXPECT_EQ(s.backRed + s.backGreen + s.backBlue, 0);
  EXPECT_EQ(s.fontFace, "Arial");
  EXPECT_EQ(s.fontWeight, 400);
  EXPECT_EQ(frame()->focusView(), field);
  // Opening an entry tells the host that an edit with the field's tag 66 begins; every way of
  // ending must send the one matching end.
  EXPECT_EQ(hostCalls.brackets(), "begin 66");
  // While open, painting leaves the entry alone.
  field->setDirty(true);
  field->paint(nullptr);
  EXPECT_FALSE(field->isDirty());
}

TEST_F(TextEntryTest, ReturnEndsTheEntryOnceAndReportsTheTypedText) {
  click(field);
  EXPECT_EQ(hl::typeIntoTextEntry("12"), 2);
  // Set after typing so the hook sees only the ending's change; it checks that the end bracket is
  // sent before the listener is told.
  listener.onChange = [this](QGUI::CControl*) {
    EXPECT_EQ(hostCalls.brackets(), "begin 66, end 66");
  };
  ASSERT_TRUE(hl::pressReturnInTextEntry());
  EXPECT_EQ(hostCalls.brackets(), "begin 66, end 66");
  ASSERT_EQ(listener.changes.size(), 1u);
  EXPECT_EQ(listener.changes[0].control, field);
  EXPECT_EQ(listener.changes[0].text, "12");
  // The typed text stays in the field until the next paint.
  EXPECT_EQ(textOf(*field), "12");
  EXPECT_EQ(field->getEditWindow(), nullptr);
  EXPECT_EQ(hl::liveTextEntries(), 0);
  EXPECT_EQ(hl::liveTextEntryFonts(), 0);
  EXPECT_EQ(frame()->focusView(), nullptr);
  // Destroying the focused entry makes the platform report the end a second time, which must not
  // yield another end or change.
  EXPECT_GE(hl::textEntryEndReports(), 2) << "destroying the focused entry reported again";
  // The next paint shows the display string of the value again.
  field->paint(nullptr);
  // The value is still 0, because the listener did not set it, hence "v0.0".
  EXPECT_EQ(textOf(*field), "v0.0");
}

// Each case opens an entry on the first field, may type, ends it one way, and expects exactly one
// begin-end pair.
TEST_F(TextEntryTest, EveryWayOfEndingSendsOneEndAndAtMostOneChange) {
  struct Case {
    const char* name;
    const char* typed;  // null: nothing typed
    std::function<void()> end;
    std::size_t changes;
  };
  // Typing "v0.0" over the selected "v0.0" leaves the text as it opened, so no change is reported,
  // just as when ending without typing; a second ending after Return adds nothing.
  const Case cases[] = {
      {"Return", "3", [] { hl::pressReturnInTextEntry(); }, 1},
      {"Return with the same text", "v0.0", [] { hl::pressReturnInTextEntry(); }, 0},
      {"Return without typing", nullptr, [] { hl::pressReturnInTextEntry(); }, 0},
      {"focus leaves the entry", "3", [] { hl::moveFocusFromTextEntry(); }, 1},
      {"the frame gives the focus to another view", "3", [this] { frame()->setFocusView(other); },
       1},
      {"a press elsewhere in the frame", "3", [this] { click(other, QGUI::kButtonRight); }, 1},
      {"Return and then the focus leaving", "3",
       [] {
         hl::pressReturnInTextEntry();
         hl::moveFocusFromTextEntry();
       },
       1},
  };
  // The right-button press on the other field ends the first entry but opens no entry of its own,
  // so no live entry remains.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets the text that a former case left typed, so every case opens on "v0.0".
    field->setText("v0.0");
    // Only this case's host calls and changes are counted.
    hostCalls.calls.clear();
    listener.changes.clear();
    click(field);
    ASSERT_NE(field->getEditWindow(), nullptr);
    if (c.typed) hl::typeIntoTextEntry(c.typed);
    c.end();
    EXPECT_EQ(hostCalls.brackets(), "begin 66, end 66");
    EXPECT_EQ(listener.changes.size(), c.changes);
    EXPECT_EQ(field->getEditWindow(), nullptr);
    EXPECT_EQ(hl::liveTextEntries(), 0);
    // The focus may have gone to the other field, so the test only checks that the first field
    // lost it.
    EXPECT_NE(frame()->focusView(), field);
    // Clears the focus so the next case's click starts from no focus view.
    frame()->setFocusView(nullptr);
  }
}

TEST_F(TextEntryTest, ClickingAnotherFieldEndsTheFirstAndOpensTheSecond) {
  click(field);
  hl::typeIntoTextEntry("7");
  click(other);
  // The first entry's end reaches the host before the second begins.
  EXPECT_EQ(hostCalls.brackets(), "begin 66, end 66, begin 67");
  ASSERT_EQ(listener.changes.size(), 1u);
  EXPECT_EQ(listener.changes[0].control, field);
  // Only the second field's entry stays live, placed at that field's left of 100.
  EXPECT_EQ(hl::liveTextEntries(), 1);
  EXPECT_NE(other->getEditWindow(), nullptr);
  EXPECT_EQ(frame()->focusView(), other);
  hl::TextEntryState s = entryState();
  EXPECT_EQ(s.left, 100);
}

TEST_F(TextEntryTest, ClickingTheOpenFieldDoesNothing) {
  click(field);
  // Calling the field directly, past the frame, while its entry is open must neither open a second
  // entry nor start another bracket.
  QGUI::CDrawContext* context = newWindowContext();
  // The click lands on the field itself, as the entry would pass it on.
  field->mouseDown(context, CPosition(12, 12), QGUI::kButtonLeft);
  context->release();
  EXPECT_EQ(hl::textEntriesCreated(), 1);
  EXPECT_EQ(hostCalls.brackets(), "begin 66");
}

TEST_F(TextEntryTest, ClicksThatOpenNoEntry) {
  struct Case {
    const char* name;
    std::int32_t buttons;
    std::int32_t modifierAnswer;
    bool mouseEnabled;
  };
  using namespace QGUI;
  // A right-button click, an Alt click the listener takes by answering 1, and a click with the
  // mouse disabled each open nothing and tell the host nothing.
  const Case cases[] = {
      {"right button", kButtonRight, 0, true},
      {"a modifier click the listener takes", kButtonLeft | kModifierAlt, 1, true},
      {"mouse disabled", kButtonLeft, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    listener.modifierAnswer = c.modifierAnswer;
    field->enableMouse(c.mouseEnabled);
    click(field, c.buttons);
    EXPECT_EQ(hl::textEntriesCreated(), 0);
    EXPECT_EQ(hostCalls.brackets(), "");
  }
  // Defaults are restored so that the final Shift click is offered to the listener and left by it.
  listener.modifierAnswer = 0;
  field->enableMouse(true);
  click(field, QGUI::kButtonLeft | QGUI::kModifierShift);
  // The Alt and Shift clicks were offered, so the right-button and disabled-mouse clicks were not.
  EXPECT_EQ(listener.modifierClicks.size(), 2u) << "modifier clicks are offered to the listener";
  EXPECT_EQ(hl::textEntriesCreated(), 1) << "a modifier click the listener leaves opens the entry";
}

// A press is handled with the buttons it was made with, not those held when it is handled: a
// quick click that is over before the host lets the editor see its press still opens the entry,
// and a right-button press opens none while the left button happens to be down by then.
TEST_F(TextEntryTest, APressCarriesItsOwnButtons) {
  // The presses go to the native window, as the host would deliver them, rather than to the frame.
  const QGUI::platform::NativeWindow window =
      QGUI::platform::nativeWindow(frame()->getFrameWindow());
  // The held state says left while the press is a right press; the press decides, so no entry
  // opens.
  hl::setInputState(QGUI::platform::physicalLeftButton);
  hl::pressButton(window, 12, 12, QGUI::platform::physicalRightButton);
  EXPECT_EQ(hl::textEntriesCreated(), 0);
  // Nothing is held, yet the left press opens the entry.
  hl::setInputState(0);
  hl::pressButton(window, 12, 12, QGUI::platform::physicalLeftButton);
  EXPECT_EQ(hl::textEntriesCreated(), 1);
  EXPECT_NE(field->getEditWindow(), nullptr);
  EXPECT_EQ(hostCalls.brackets(), "begin 66");
}

TEST_F(TextEntryTest, DoubleClickStyleOpensOnTheSecondClickOnly) {
  field->setStyle(QGUI::kStyleDoubleClick);
  // The clicks are 200 ticks apart, which the test expects to count as a double click; the first
  // click alone opens nothing.
  hl::setTickCount(1000);
  click(field);
  EXPECT_EQ(hl::textEntriesCreated(), 0);
  hl::setTickCount(1200);
  click(field);
  EXPECT_EQ(hl::textEntriesCreated(), 1);
  // Only the second click begins a bracket.
  EXPECT_EQ(hostCalls.brackets(), "begin 66");
}

TEST_F(TextEntryTest, AnEntryThatCannotOpenStillClosesItsBracketOnce) {
  // Makes the next entry the platform is asked to create fail.
  hl::failNextTextEntry();
  click(field);
  EXPECT_EQ(field->getEditWindow(), nullptr);
  // Even a failed opening leaves the host with a closed pair, and no focus or font stays behind.
  EXPECT_EQ(hostCalls.brackets(), "begin 66, end 66");
  EXPECT_TRUE(listener.changes.empty());
  EXPECT_EQ(frame()->focusView(), nullptr);
  EXPECT_EQ(hl::liveTextEntryFonts(), 0);
  // The failure applied to one entry only.
  click(field);
  EXPECT_NE(field->getEditWindow(), nullptr) << "the next click opens normally";
}

// Keys edit at the caret as in the X11 entry (the same line editing); Escape ends with the text
// the entry opened with, which changes nothing; Control+V pastes the clipboard's first line.
TEST_F(TextEntryTest, KeysEditAtTheCaretAndEscapeEndsWithoutAChange) {
  click(field);  // "v0.0", all selected
  // Home drops the whole-text selection to a caret at 0; Delete then removes the "v", and "1" goes
  // in front, so "v0.0" becomes "10.0" with caret and anchor both at 1.
  EXPECT_TRUE(hl::pressKeyInTextEntry(0, VKEY_HOME));
  EXPECT_TRUE(hl::pressKeyInTextEntry(0, VKEY_DELETE));
  EXPECT_EQ(hl::typeIntoTextEntry("1"), 1);
  hl::TextEntryState s = entryState();
  EXPECT_EQ(s.text, "10.0");
  EXPECT_EQ(s.caret, 1u);
  EXPECT_EQ(s.anchor, 1u);
  EXPECT_FALSE(s.wholeTextSelected);
  EXPECT_FALSE(hl::pressKeyInTextEntry(0, VKEY_F1)) << "not an editing key";
  // Escape restores the opening text, so the field keeps "v0.0" and the listener hears nothing.
  ASSERT_TRUE(hl::pressKeyInTextEntry(0, VKEY_ESCAPE));
  EXPECT_EQ(field->getEditWindow(), nullptr);
  EXPECT_EQ(hostCalls.brackets(), "begin 66, end 66");
  EXPECT_TRUE(listener.changes.empty());
  EXPECT_EQ(textOf(*field), "v0.0");

  // Control+V replaces the selected "v0.0" with "42", the clipboard up to its line break, which
  // Return then reports.
  hl::setTextEntryClipboard("42\nsecond line");
  click(field);
  EXPECT_TRUE(hl::pressKeyInTextEntry('v', 0, MODIFIER_CONTROL));
  EXPECT_TRUE(hl::pressKeyInTextEntry(0, VKEY_RETURN));
  ASSERT_EQ(listener.changes.size(), 1u);
  EXPECT_EQ(listener.changes[0].text, "42");
}

TEST_F(TextEntryTest, TakesAtMost255CharactersAndReads254Back) {
  click(field);
  // The entry takes 255 of the 300 characters, yet the field reads back 254 of them after Return.
  EXPECT_EQ(hl::typeIntoTextEntry(std::string(300, '1').c_str()), 255);
  hl::pressReturnInTextEntry();
  EXPECT_EQ(textOf(*field), std::string(254, '1'));
  ASSERT_EQ(listener.changes.size(), 1u);
}

TEST_F(TextEntryTest, TheEntryFontFitsTheField) {
  struct Case {
    const char* name;
    std::int32_t height, fontId, expected;
  };
  using namespace QGUI;
  // A normal font in a field of height h gives h - 2 in the 12, 13 and 14 px cases; a 2 px field
  // still gets 1 rather than 0.
  const Case cases[] = {
      {"normal font in a 12 px field", 12, kFontNormal, 10},
      {"normal font in a 13 px field", 13, kFontNormal, 11},
      {"normal font in a 14 px field", 14, kFontNormal, 12},
      {"small font in the editor's 14 px field", 14, kFontSmall, 11},
      {"very large font in a 30 px field", 30, kFontVeryLarge, 18},
      {"a field too flat for text", 2, kFontNormal, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case adds a new field with tag 68, to the right of the fixture's two, with its top at
    // 10 so that its height is the case's.
    auto* f = addField(CRectangle(200, 10, 260, 10 + c.height), 68);
    f->setFontId(c.fontId);
    // Bold and italic are asked for, yet the entry is expected to keep normal weight and Arial.
    f->setFontFace(QGUI::kFaceBold | QGUI::kFaceItalic);
    click(f);
    const hl::TextEntryState s = entryState();
    EXPECT_EQ(s.fontHeight, c.expected);
    EXPECT_EQ(s.fontWeight, 400) << "always normal weight";
    EXPECT_EQ(s.fontFace, "Arial");
    // The entry is ended before the field is removed, so each case starts with no entry open.
    hl::pressReturnInTextEntry();
    frame()->removeChild(f, true);
  }
}

TEST_F(TextEntryTest, AlignmentCarriesOverToTheEntry) {
  for (std::int32_t align : {QGUI::kAlignLeft, QGUI::kAlignCenter, QGUI::kAlignRight}) {
    SCOPED_TRACE(align);
    // Each alignment is set, opened and ended in turn; the entry copies it unchanged.
    field->setTextAlign(align);
    click(field);
    EXPECT_EQ(entryState().alignment, align);
    hl::pressReturnInTextEntry();
  }
}

// A container between the frame and the field, recording the messages it gets.
class RecordingContainer : public QGUI::CViewContainer {
 public:
  RecordingContainer(const CRectangle& r, QGUI::CFrame* frame) : CViewContainer(r, frame) {}
  std::int32_t receiveMessage(QGUI::CView* sender, const char* message) override {
    // The message is compared by pointer, so only a message sent as the constant itself is
    // recorded; every message still goes on to the base container.
    if (message == QGUI::kMsgLooseFocus) messages.push_back(sender);
    return CViewContainer::receiveMessage(sender, message);
  }
  std::vector<QGUI::CView*> messages;
};

TEST_F(TextEntryTest, InANestedContainerTheEntryLiesOverTheFieldAndTheParentIsTold) {
  // A container at (200, 20) holding a field at (5, 6, 55, 20) in its own coordinates.
  auto* box = new RecordingContainer(CRectangle(200, 20, 380, 90), frame());
  frame()->addChild(box);
  auto* inner = new QGUI::CTextEdit(CRectangle(5, 6, 55, 20), &listener, 69, "x");
  box->addChild(inner);
  QGUI::CDrawContext* context = newWindowContext();
  // The press goes straight to the inner field, past the frame's hit test.
  inner->mouseDown(context, CPosition(7, 8), QGUI::kButtonLeft);
  context->release();
  const hl::TextEntryState s = entryState();
  // The container's origin is added to the field's bounds: 200 + 5 = 205, 20 + 6 = 26, 200 + 55 =
  // 255, 20 + 20 = 40.
  EXPECT_EQ(CRectangle(s.left, s.top, s.right, s.bottom), CRectangle(205, 26, 255, 40));
  hl::typeIntoTextEntry("y");
  hl::pressReturnInTextEntry();
  // Ending the entry tells the field's parent, once, that the field lost the focus.
  ASSERT_EQ(box->messages.size(), 1u);
  EXPECT_EQ(box->messages[0], inner);
  EXPECT_EQ(hostCalls.brackets(), "begin 69, end 69");
}

TEST_F(TextEntryTest, RemovingTheFieldEndsItsEntryFirst) {
  click(field);
  hl::typeIntoTextEntry("9");
  frame()->removeChild(field, true);  // the focus view: the frame takes the focus away first
  EXPECT_EQ(hl::liveTextEntries(), 0);
  EXPECT_EQ(hostCalls.brackets(), "begin 66, end 66");
  // The change is still reported, because the entry ended before the field went.
  EXPECT_EQ(listener.changes.size(), 1u);
}

TEST_F(TextEntryTest, ClosingTheEditorWithAnOpenEntryEndsTheGestureQuietly) {
  click(field);
  hl::typeIntoTextEntry("9");
  editor->close();  // the frame destroys its children with the entry still open
  EXPECT_EQ(hl::liveTextEntries(), 0);
  EXPECT_EQ(hl::liveTextEntryFonts(), 0);
  // The host still gets its end, so the gesture is not left open.
  EXPECT_EQ(hostCalls.brackets(), "begin 66, end 66");
  EXPECT_TRUE(listener.changes.empty()) << "nobody is asked to read the text of a closing editor";
}

TEST_F(TextEntryTest, TheFieldOwnsTheEntryBrush) {
  click(field);
  // A brush handed over while the entry is open becomes the field's to free.
  field->setEditBrush(QGUI::platform::createTextEntryBrush(0, 0, 0));
  field->setEditBrush(QGUI::platform::createTextEntryBrush(0, 0, 0));  // replaces the first
  // Only the second brush is live, so the first was freed when it was replaced.
  EXPECT_EQ(hl::liveTextEntryBrushes(), 1);
  hl::pressReturnInTextEntry();
  // Ending the entry frees the brush and clears the field's pointer to it.
  EXPECT_EQ(hl::liveTextEntryBrushes(), 0);
  EXPECT_EQ(field->getEditBrush(), nullptr);
}

TEST_F(TextEntryTest, WithoutAListenerTheTypedTextIsKept) {
  // A field with no listener and no value callback.
  auto* bare = new QGUI::CTextEdit(CRectangle(0, 30, 40, 44), nullptr, 71, "a");
  frame()->addChild(bare);
  click(bare);
  hl::typeIntoTextEntry("b");
  hl::pressReturnInTextEntry();
  // Without a listener, the entry's text is still stored in the field.
  EXPECT_EQ(textOf(*bare), "b");
  EXPECT_EQ(hostCalls.brackets(), "begin 71, end 71");
}

}  // namespace
}  // namespace qtest
