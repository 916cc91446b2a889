// Option menus on the headless back end: the entries and their flags, what the popup is shown
// (tree, ids, check marks, scheme, place on the screen), scripted choices by pointer and keys
// with the value, listener and edit bracket each leaves, the clicks that open a menu or not, the
// wheel and arrow keys on a closed menu, and a host that closes the editor or destroys its
// window while a menu is open.
#include "gui/option_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/constants.h"
#include "gui/option_menu_scheme.h"
#include "test_support.h"

namespace qtest {
namespace {

namespace hl = QGUI::platform::headless;
using QGUI::COptionMenu;
using QGUI::CPosition;
using QGUI::CRectangle;
using Key = hl::PopupKey;

// The fixture's menu is created with this tag, and the edit brackets the choosing tests expect,
// "begin 1, end 1", carry the same number.
constexpr std::int32_t kTag = 1;
// These are the physical button bits handed to pressButton; the click tests show that the right
// button opens the menu just as the left one does.
constexpr std::uint32_t kLeft = QGUI::platform::physicalLeftButton;
constexpr std::uint32_t kRight = QGUI::platform::physicalRightButton;

// An editor that closes as the real ones do: the frame is marked closed and released, so that a
// press or popup that holds it finishes first.
class ReleasingEditor : public TestEditor {
 public:
  using TestEditor::TestEditor;
  // The editor's pointer is cleared before the release, so code reached while the frame goes away
  // finds no frame. A second close finds it null and does nothing; TearDown relies on this after a
  // test has already closed the editor.
  void close() override {
    QGUI::CFrame* closing = AEffGUIEditor::frame;
    if (!closing) return;
    AEffGUIEditor::frame = nullptr;
    closing->setOpenFlag(false);
    closing->release();
  }
};

// The buffer is not initialised here, so the empty titles expected for separators and bad indices
// come from getEntry itself.
std::string titleOf(const COptionMenu& menu, std::int32_t index) {
  char text[QGUI::kTextBufferSize];
  menu.getEntry(index, text);
  return text;
}

// The menu of most tests, in a frame at (100, 200) on the screen:
//   0 "Short"  1 "Long" (checked)  2 separator  3 "Off" (disabled)  4 "More" > ("Slow", "Fast")
//   5 "Last"
// Ids: Short 0, Long 1, Off 2, Slow 3, Fast 4, Last 5.
class OptionMenuTest : public testsupport::HeadlessTest {
 protected:
  // These are the host window's screen origin. A popup's screen point is the frame point plus
  // these, so a click at (30, 20) lands at (130, 220).
  static constexpr std::int32_t kHostX = 100, kHostY = 200;

  // The submenu's ids follow the main menu's (Slow 3, Fast 4), so Last, added after it, gets 5.
  // The final paint and the clearing of host calls let each test begin from a painted menu with no
  // recorded host traffic.
  void SetUp() override {
    HeadlessTest::SetUp();
    hostCalls.answer = 1;
    host = hostWindow(kHostX, kHostY, 400, 100);
    effect = new TestEffect();
    editor = new ReleasingEditor(effect);
    editor->open(host);
    menu = new COptionMenu(CRectangle(10, 10, 110, 30), &listener, kTag);
    menu->addEntry("Short");
    menu->addEntry("Long", -1, QGUI::kMenuEntryChecked);
    menu->addSeparator();
    menu->addEntry("Off", -1, QGUI::kMenuEntryDisabled);
    // The submenu has no listener of its own; choices made in it reach the top menu's listener.
    sub = new COptionMenu(CRectangle(0, 0, 0, 0), nullptr, 0);
    sub->addEntry("Slow");
    sub->addEntry("Fast");
    menu->addSubMenu(sub, "More");
    // The menu keeps its own reference, so the pointer stays usable only while the submenu is in
    // the menu.
    sub->release();
    menu->addEntry("Last");
    menu->setCurrent(1);
    // The frame takes the menu and frees it with itself, which is why TearDown never deletes it.
    frame()->addChild(menu);
    menu->paint(nullptr);
    hostCalls.calls.clear();
  }
  void TearDown() override {
    // The callback is dropped first, so a lambda that captured a finished test's locals is not run
    // during the close.
    hostCalls.onCall = nullptr;
    // The close goes through ReleasingEditor::close, which also frees the frame and the menu it
    // holds.
    effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    delete effect;
    HeadlessTest::TearDown();
  }
  QGUI::CFrame* frame() { return editor->frame(); }
  QGUI::platform::NativeWindow frameWindow() {
    // pressButton needs the frame's native window, not the host's.
    return QGUI::platform::nativeWindow(frame()->getFrameWindow());
  }
  // A click on the menu control at a frame position with these buttons held.
  void clickAt(std::int32_t x, std::int32_t y, std::uint32_t held = kLeft) {
    // The cursor is set in screen coordinates and the press in frame coordinates, so the popup
    // sees both points consistently.
    hl::setCursorPosition(kHostX + x, kHostY + y);
    hl::pressButton(frameWindow(), x, y, held);
  }

  QGUI::platform::NativeWindow host = nullptr;
  TestEffect* effect = nullptr;
  ReleasingEditor* editor = nullptr;
  COptionMenu* menu = nullptr;  // the frame's
  COptionMenu* sub = nullptr;   // the menu's
  RecordingListener listener;
};

// ---- entries ------------------------------------------------------------------------------------

TEST(OptionMenuEntries, KeepOrderFlagsAndTheRange) {
  hl::reset();
  COptionMenu menu(CRectangle(0, 0, 100, 20), nullptr, 0);
  EXPECT_EQ(menu.getCurrentIndex(), -1) << "no entries, none current";
  // A null title is refused and adds no entry.
  EXPECT_FALSE(menu.addEntry(nullptr));
  menu.addEntry("b");
  EXPECT_EQ(menu.getCurrentIndex(), 0) << "a new menu's value names the first entry";
  // A second argument of 0 inserts before "b"; the default -1 and the index 99, past the end, both
  // append.
  menu.addEntry("a", 0);
  // A "-" title becomes a separator rather than a titled entry.
  menu.addEntry("-");
  menu.addEntry("d", 99, QGUI::kMenuEntryDisabled | QGUI::kMenuEntryChecked);
  ASSERT_EQ(menu.getNbEntries(), 4);
  EXPECT_EQ(titleOf(menu, 0), "a");
  EXPECT_EQ(titleOf(menu, 1), "b");
  EXPECT_TRUE(menu.isSeparator(2));
  EXPECT_EQ(titleOf(menu, 2), "") << "a separator has no title";
  EXPECT_FALSE(menu.isEnabledEntry(3));
  EXPECT_TRUE(menu.isCheckedEntry(3));
  // The maximum is the entry count less one: 4 entries give 3.
  EXPECT_EQ(menu.getMax(), 3.0f);
  EXPECT_EQ(menu.getDefaultValue(), 0.0f);

  // Checking entry 1 alone also clears the check that entry 3 was created with.
  EXPECT_TRUE(menu.checkEntryAlone(1));
  EXPECT_FALSE(menu.isCheckedEntry(3));
  EXPECT_TRUE(menu.isCheckedEntry(1));
  EXPECT_TRUE(menu.enableEntry(3, true));
  EXPECT_TRUE(menu.isEnabledEntry(3));

  // These cover one below the range, one past the end, and far past it.
  for (std::int32_t bad : {-1, 4, 1000}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(menu.removeEntry(bad));
    EXPECT_FALSE(menu.checkEntry(bad, true));
    EXPECT_FALSE(menu.enableEntry(bad, false));
    EXPECT_FALSE(menu.setCurrent(bad));
    EXPECT_EQ(menu.getSubMenu(bad), nullptr);
    EXPECT_EQ(titleOf(menu, bad), "");
  }
  // Removing entry 0 shifts "b" down to index 0, and the maximum drops to 2.
  EXPECT_TRUE(menu.removeEntry(0));
  EXPECT_EQ(titleOf(menu, 0), "b");
  EXPECT_EQ(menu.getMax(), 2.0f);
}

TEST(OptionMenuEntries, TheCurrentEntryIsTheOneTheValueNames) {
  hl::reset();
  COptionMenu menu(CRectangle(0, 0, 100, 20), nullptr, 0);
  menu.addEntry("zero");
  menu.addEntry("one");
  struct Case {
    float value;
    std::int32_t index;
    const char* text;
  };
  // The value is cut to a whole index, so 1.9 names entry 1. Values at or past the entry count,
  // negatives and NaN name no entry.
  const Case cases[] = {
      {0.0f, 0, "zero"}, {1.0f, 1, "one"}, {1.9f, 1, "one"},
      {2.0f, -1, ""},    {-0.5f, -1, ""},  {std::numeric_limits<float>::quiet_NaN(), -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    menu.setValue(c.value);
    EXPECT_EQ(menu.getCurrentIndex(), c.index);
    // The buffer starts as "x" so the test can see that getCurrent writes an empty string when no
    // entry is current.
    char text[QGUI::kTextBufferSize] = "x";
    menu.getCurrent(text);
    EXPECT_STREQ(text, c.text);
  }
}

// While held by the menu, the scheme and the submenu each have two references: the test's and the
// menu's. Destroying the menu drops them back to one each.
TEST(OptionMenuEntries, SubmenusAndTheSchemeAreHeldWhileInTheMenu) {
  hl::reset();
  auto* scheme = new QGUI::COptionMenuScheme;
  auto* sub = new COptionMenu(CRectangle(0, 0, 0, 0), nullptr, 0);
  {
    COptionMenu menu(CRectangle(0, 0, 100, 20), nullptr, 0);
    menu.setScheme(scheme);
    EXPECT_TRUE(menu.addSubMenu(sub, "sub"));
    // A null submenu is refused and adds no entry.
    EXPECT_FALSE(menu.addSubMenu(nullptr, "none"));
    EXPECT_EQ(menu.getSubMenu(0), sub);
    EXPECT_EQ(scheme->getNbReference(), 2);
    EXPECT_EQ(sub->getNbReference(), 2);
  }
  EXPECT_EQ(scheme->getNbReference(), 1);
  EXPECT_EQ(sub->getNbReference(), 1);
  scheme->release();
  sub->release();
}

// ---- what the popup shows -------------------------------------------------------------------

TEST_F(OptionMenuTest, APressShowsTheTreeWithIdsFlagsAndSubmenusAtThePress) {
  clickAt(30, 20);
  ASSERT_EQ(hl::popupMenusShown(), 1);
  const hl::PopupMenuShown& shown = hl::lastPopupMenu();
  EXPECT_EQ(shown.point.x, 30);
  EXPECT_EQ(shown.point.y, 20);
  EXPECT_EQ(shown.screenPoint.x, kHostX + 30);
  EXPECT_EQ(shown.screenPoint.y, kHostY + 20);
  EXPECT_EQ(shown.placed.left, kHostX + 30) << "right of and below the point where it fits";
  EXPECT_EQ(shown.placed.top, kHostY + 20);
  EXPECT_FALSE(shown.styled);
  ASSERT_EQ(shown.entries.size(), 6u);
  struct Expected {
    const char* title;
    std::uint32_t flags;
    std::int32_t id;
  };
  namespace p = QGUI::platform;
  // Ids count only entries that can be picked, in tree order: Short 0, Long 1, Off 2, then the
  // submenu's 3 and 4, then Last 5. The separator and the submenu's own entry get -1, and a
  // disabled entry keeps its id.
  const Expected expected[] = {
      {"Short", 0, 0},
      {"Long", p::popupEntryChecked, 1},
      {"", p::popupEntrySeparator, -1},
      {"Off", p::popupEntryDisabled, 2},
      {"More", 0, -1},
      {"Last", 0, 5},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown.entries[i].title, expected[i].title);
    EXPECT_EQ(shown.entries[i].flags, expected[i].flags);
    EXPECT_EQ(shown.entries[i].id, expected[i].id);
  }
  ASSERT_TRUE(shown.entries[4].hasSubmenu);
  ASSERT_EQ(shown.entries[4].submenu.size(), 2u);
  EXPECT_EQ(shown.entries[4].submenu[0].id, 3);
  EXPECT_EQ(shown.entries[4].submenu[1].id, 4);
  // With no script queued, the popup idles once and then closes with no choice.
  EXPECT_EQ(shown.idleCalls, 1);
  EXPECT_FALSE(shown.scripted);
  EXPECT_EQ(shown.result, -1) << "a menu nobody answers chooses nothing";
  EXPECT_TRUE(listener.changes.empty());
  EXPECT_EQ(hostCalls.brackets(), "");
}

TEST_F(OptionMenuTest, CheckCurrentStyleAndSchemeReachThePopup) {
  // This style checks the current entry (5) in addition to the check Long was given when it was
  // added.
  menu->setStyle(QGUI::kStyleCheckCurrent);
  menu->setCurrent(5);
  auto* scheme = new QGUI::COptionMenuScheme;
  scheme->setBackColor({10, 20, 30, 255});
  scheme->setSelectedTextColor({1, 2, 3, 255});
  scheme->setFont("Liberation Serif", 15);
  menu->setScheme(scheme);
  scheme->release();
  clickAt(30, 20);
  const hl::PopupMenuShown& shown = hl::lastPopupMenu();
  ASSERT_EQ(shown.entries.size(), 6u);
  EXPECT_EQ(shown.entries[5].flags, QGUI::platform::popupEntryChecked);
  EXPECT_EQ(shown.entries[1].flags, QGUI::platform::popupEntryChecked) << "checkEntry stays";
  EXPECT_EQ(shown.entries[0].flags, 0u);
  ASSERT_TRUE(shown.styled);
  EXPECT_EQ(shown.style.backRed, 10);
  EXPECT_EQ(shown.style.backBlue, 30);
  EXPECT_EQ(shown.style.selectedTextGreen, 2);
  // The text colour was never set on the scheme, and the popup receives red 0 for it.
  EXPECT_EQ(shown.style.textRed, 0);
  EXPECT_EQ(shown.fontFace, "Liberation Serif");
  EXPECT_EQ(shown.style.fontHeight, 15);
}

TEST_F(OptionMenuTest, AMenuThatContainsItselfShowsTheRepeatAsADisabledEntry) {
  // Adding the top menu under its own submenu makes a cycle. The popup ends the walk there by
  // showing that entry disabled and without a submenu.
  sub->addSubMenu(menu, "Back to the top");
  clickAt(30, 20);
  const hl::PopupMenuShown& shown = hl::lastPopupMenu();
  ASSERT_EQ(shown.entries[4].submenu.size(), 3u);
  EXPECT_FALSE(shown.entries[4].submenu[2].hasSubmenu);
  EXPECT_EQ(shown.entries[4].submenu[2].flags, QGUI::platform::popupEntryDisabled);
  sub->removeEntry(2);  // the cycle of references would keep both menus
}

TEST_F(OptionMenuTest, AMenuNearTheScreensCornerOpensLeftOfAndAboveThePoint) {
  // The screen ends 120 pixels right of the host and 60 below it. A click at (100, 25) sits at
  // (200, 225), so the popup fits neither right of nor below that point.
  hl::setScreenRect({0, 0, kHostX + 120, kHostY + 60});
  clickAt(100, 25);
  const hl::PopupMenuShown& shown = hl::lastPopupMenu();
  EXPECT_TRUE(shown.insideScreen);
  EXPECT_EQ(shown.placed.right, kHostX + 100);
  EXPECT_EQ(shown.placed.bottom, kHostY + 25) << "no room below: above the point";
}

// ---- choices --------------------------------------------------------------------------------

TEST_F(OptionMenuTest, ScriptedChoicesLeaveValueListenerAndBracket) {
  struct Case {
    const char* name;
    hl::PopupMenuScript script;
    std::int32_t value;     // the menu's after the popup
    std::int32_t subValue;  // the submenu's
    bool chosen;            // one listener call in one bracket
    bool fromSubmenu;       // getLastItemMenu names the submenu
    std::int32_t lastResult;
  };
  using A = hl::PopupMenuScript::Action;
  auto byId = [](std::int32_t id) {
    hl::PopupMenuScript s;
    s.action = A::chooseId;
    s.id = id;
    return s;
  };
  auto byPath = [](std::vector<std::string> path) {
    hl::PopupMenuScript s;
    s.action = A::choosePath;
    s.path = std::move(path);
    return s;
  };
  auto byKeys = [](std::vector<Key> keys) {
    hl::PopupMenuScript s;
    s.action = A::keys;
    s.keys = std::move(keys);
    return s;
  };
  // When the choice comes from the submenu, the top menu's value becomes the chosen entry's id,
  // while the last result is its index in the submenu. Choosing Fast gives value 4, submenu value
  // 1 and last result 1. Key traces start with nothing highlighted. Down, down gives Long. A third
  // down lands on More, past the separator and Off, where Return only opens the submenu. Up from
  // nothing wraps to Last.
  const Case cases[] = {
      {"a plain entry", byId(0), 0, 0, true, false, 0},
      {"the current entry again", byId(1), 1, 0, true, false, 1},
      {"the last entry", byPath({"Last"}), 5, 0, true, false, 5},
      {"a disabled entry", byId(2), 1, 0, false, false, -1},
      {"an id no entry has", byId(17), 1, 0, false, false, -1},
      {"an entry of the submenu", byPath({"More", "Fast"}), 4, 1, true, true, 1},
      {"the submenu's entry itself", byPath({"More"}), 1, 0, false, false, -1},
      {"a disabled entry by title", byPath({"Off"}), 1, 0, false, false, -1},
      {"a title no entry has", byPath({"Nothing"}), 1, 0, false, false, -1},
      {"down twice and Return", byKeys({Key::down, Key::down, Key::choose}), 1, 0, true, false, 1},
      {"down skips the separator and the disabled entry",
       byKeys({Key::down, Key::down, Key::down, Key::choose}), 1, 0, false, false, -1},
      {"into the submenu with Right",
       byKeys({Key::down, Key::down, Key::down, Key::right, Key::down, Key::choose}), 4, 1, true,
       true, 1},
      {"Return opens a submenu, Left goes back",
       byKeys({Key::up, Key::up, Key::choose, Key::left, Key::up, Key::choose}), 1, 0, true, false,
       1},
      {"up wraps round to the last entry", byKeys({Key::up, Key::choose}), 5, 0, true, false, 5},
      {"Escape", byKeys({Key::down, Key::escape}), 1, 0, false, false, -1},
      {"Escape closes the submenu first",
       byKeys({Key::up, Key::up, Key::right, Key::escape, Key::up, Key::up, Key::choose}), 0, 0,
       true, false, 0},
      {"keys that end nothing", byKeys({Key::down, Key::left}), 1, 0, false, false, -1},
      {"a click outside", hl::PopupMenuScript(), 1, 0, false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from Long current, the submenu on Slow, and no recorded changes or host
    // calls.
    menu->setCurrent(1);
    sub->setCurrent(0);
    listener.changes.clear();
    hostCalls.calls.clear();
    hl::queuePopupMenu(c.script);
    clickAt(30, 20);
    // The one popup used up the queued script, so none is left over for the next case.
    EXPECT_EQ(hl::pendingPopupScripts(), 0);
    EXPECT_EQ(menu->getValue(), static_cast<float>(c.value));
    EXPECT_EQ(sub->getValue(), static_cast<float>(c.subValue));
    // The -2 shows that getLastItemMenu writes the index even when nothing was chosen, in which
    // case it writes -1.
    std::int32_t index = -2;
    COptionMenu* chosenMenu = menu->getLastItemMenu(index);
    EXPECT_EQ(index, c.lastResult);
    EXPECT_EQ(menu->getLastResult(), c.lastResult);
    if (c.chosen) {
      ASSERT_EQ(listener.changes.size(), 1u);
      EXPECT_EQ(listener.changes[0].control, menu);
      EXPECT_EQ(listener.changes[0].value, static_cast<float>(c.value));
      EXPECT_EQ(hostCalls.brackets(), "begin 1, end 1");
      EXPECT_EQ(chosenMenu, c.fromSubmenu ? sub : menu);
    } else {
      EXPECT_TRUE(listener.changes.empty());
      EXPECT_EQ(hostCalls.brackets(), "") << "nothing chosen is no gesture";
      EXPECT_EQ(chosenMenu, nullptr);
    }
  }
}

TEST_F(OptionMenuTest, ClicksThatOpenTheMenuAndThoseThatDoNot) {
  struct Case {
    const char* name;
    std::uint32_t held;
    std::int32_t modifierAnswer;
    bool opens;
    float value;  // after the click; the script would choose entry 0
  };
  const Case cases[] = {
      {"left button", kLeft, 0, true, 0.0f},
      {"right button", kRight, 0, true, 0.0f},
      {"middle button", QGUI::platform::middleButton, 0, false, 5.0f},
      {"Control + left resets to the first entry", kLeft | QGUI::platform::controlKey, 0, false,
       0.0f},
      {"Shift + left, the listener lets it through", kLeft | QGUI::platform::shiftKey, 0, true,
       0.0f},
      {"Shift + left, the listener takes it", kLeft | QGUI::platform::shiftKey, 1, false, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 5 makes a value of 0 stand out, whether the script chose it or Control reset
    // it.
    menu->setCurrent(5);
    // A listener that answers 1 to the modifier click takes the click, and no popup opens.
    listener.modifierAnswer = c.modifierAnswer;
    const std::int32_t shownBefore = hl::popupMenusShown();
    // A choice is queued only when a popup is expected, so an unused script cannot carry over to a
    // later case.
    if (c.opens) hl::queuePopupChoice(0);
    clickAt(30, 20, c.held);
    EXPECT_EQ(hl::popupMenusShown() - shownBefore, c.opens ? 1 : 0);
    EXPECT_EQ(menu->getValue(), c.value);
  }
}

TEST_F(OptionMenuTest, PopupAtAPointWithoutAClick) {
  // This menu is never added to the frame. It is created with tag 5, and the test holds its only
  // reference until the end.
  auto* context = new COptionMenu(CRectangle(0, 0, 0, 0), &listener, 5);
  context->addEntry("Copy");
  context->addEntry("Paste");
  hl::queuePopupChoice(1);
  // The position is in frame coordinates: x 300 becomes screen x 400.
  EXPECT_TRUE(context->popup(frame(), CPosition(300, 50)));
  EXPECT_EQ(hl::lastPopupMenu().screenPoint.x, kHostX + 300);
  EXPECT_EQ(context->getLastResult(), 1);
  ASSERT_EQ(listener.changes.size(), 1u);
  EXPECT_EQ(listener.changes[0].control, context);
  EXPECT_EQ(hostCalls.brackets(), "") << "a menu outside the view tree edits no parameter";

  hl::queuePopupClickOutside();
  // A click outside makes popup return false and resets the last result to -1.
  EXPECT_FALSE(context->popup(frame(), CPosition(300, 50)));
  EXPECT_EQ(context->getLastResult(), -1);
  // With no frame to show it in, popup fails.
  EXPECT_FALSE(context->popup(nullptr, CPosition(0, 0)));

  COptionMenu empty(CRectangle(0, 0, 0, 0), nullptr, 0);
  const std::int32_t shown = hl::popupMenusShown();
  EXPECT_FALSE(empty.popup(frame(), CPosition(0, 0)));
  EXPECT_EQ(hl::popupMenusShown(), shown) << "an empty menu is not shown";
  context->release();
}

// ---- the wheel and keys on a closed menu ------------------------------------------------------

TEST_F(OptionMenuTest, WheelAndArrowKeysStepThroughTheEntriesThatCanBeChosen) {
  struct Case {
    const char* name;
    std::int32_t from;
    float notches;  // 0: a key instead
    std::int32_t key;
    std::int32_t to;
  };
  const Case cases[] = {
      {"wheel away goes up", 1, 1.0f, 0, 0},
      {"wheel towards goes down, past separator, disabled entry and submenu", 1, -1.0f, 0, 5},
      {"up at the top stays", 0, 1.0f, 0, 0},
      {"down at the end stays", 5, -1.0f, 0, 5},
      {"Up key", 5, 0.0f, VKEY_UP, 1},
      {"Down key", 0, 0.0f, VKEY_DOWN, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu->setCurrent(c.from);
    menu->paint(nullptr);
    listener.changes.clear();
    hostCalls.calls.clear();
    if (c.notches != 0.0f) {
      EXPECT_TRUE(menu->handleWheel(nullptr, CPosition(20, 20), c.notches));
    } else {
      // Following the VST key code layout, the virtual key goes in the second field, with the
      // character and modifier left at 0.
      VstKeyCode key{0, static_cast<unsigned char>(c.key), 0};
      // A return of 1 means the key was handled. Left is not an arrow the closed menu uses, and it
      // returns -1.
      EXPECT_EQ(menu->handleKeyDown(key), 1);
    }
    EXPECT_EQ(menu->getCurrentIndex(), c.to);
    const bool moved = c.from != c.to;
    EXPECT_EQ(listener.changes.size(), moved ? 1u : 0u);
    // A step that moves the index is one edit bracket with one listener call; a step that does not
    // move it produces neither.
    EXPECT_EQ(hostCalls.brackets(), moved ? "begin 1, end 1" : "");
  }
  VstKeyCode other{0, VKEY_LEFT, 0};
  EXPECT_EQ(menu->handleKeyDown(other), -1);
}

// ---- the host while a menu is open
// ----------------------------------------------------------------

TEST_F(OptionMenuTest, TheHostClosesTheEditorOrDestroysItsWindowWhileTheMenuIsOpen) {
  for (bool destroyWindow : {false, true}) {
    SCOPED_TRACE(destroyWindow ? "window destroyed" : "editor closed");
    hl::PopupMenuScript script;
    script.action = hl::PopupMenuScript::Action::chooseId;
    script.id = 0;
    script.idleCalls = 200;  // the user would choose much later
    hl::queuePopupMenu(script);
    int idles = 0;
    // The host acts only on the popup's first idle call. The test then expects the popup to stop
    // idling and to choose nothing, even though its script would choose much later.
    hostCalls.onCall = [&](const HostCall& call) {
      if (call.opcode != audioMasterIdle || ++idles != 1) return;
      if (destroyWindow)
        hl::destroyHostWindow(host);
      else
        effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    };
    clickAt(30, 20);
    // Cleared before the lambda's captured locals go out of scope.
    hostCalls.onCall = nullptr;
    EXPECT_EQ(idles, 1) << "the menu went on idling after the host closed it";
    EXPECT_LT(hl::lastPopupMenu().idleCalls, 200);
    EXPECT_EQ(hl::lastPopupMenu().result, -1);
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_EQ(hostCalls.brackets(), "");
    if (destroyWindow) {
      // After the window is destroyed, the editor is still open, so it is closed here, and a new
      // host window stands in for the next case.
      effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
      host = hostWindow(kHostX, kHostY, 400, 100);
    }
    EXPECT_EQ(editor->frame(), nullptr);
    EXPECT_TRUE(hl::childWindows(host).empty()) << "the frame's window outlived the menu";

    // A fresh editor with a fresh menu for the next case.
    hostCalls.calls.clear();
    // The frame and the old menu were freed when the editor closed. The next case and TearDown
    // need a new frame holding a menu, and one entry is enough.
    editor->open(host);
    menu = new COptionMenu(CRectangle(10, 10, 110, 30), &listener, kTag);
    menu->addEntry("Short");
    frame()->addChild(menu);
  }
}

}  // namespace
}  // namespace qtest
