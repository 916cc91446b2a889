// The popup menu's placement on the screen and its keyboard and pointer model, which the back
// ends that draw their own menus share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/platform/popup_navigation.h"
#include "gui/platform/popup_placement.h"

namespace {

using namespace QGUI::platform;

// Joins the rectangle's coordinates so that a whole placement is compared in one check, and a
// failure prints readable numbers.
std::string text(const WindowRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST(PopupPlacement, MenusStayInsideTheScreen) {
  const WindowRect screen{0, 0, 1000, 800};
  struct Case {
    const char* name;
    WindowPoint at;
    std::int32_t width, height;
    const char* placed;
  };
  // A menu goes right of and below the point when it fits, flips to the other side when it does
  // not, and is otherwise pushed inside the screen. At x 801, width 200 would end at 1001 > 1000,
  // so the menu spans 601..801. At height 700 from y 200, neither side fits, so its bottom goes to
  // 800. A menu taller than the screen starts at the top.
  const Case cases[] = {
      {"fits right of and below the point", {100, 100}, 200, 300, "100,100,300,400"},
      {"exactly at the right and bottom edges", {800, 500}, 200, 300, "800,500,1000,800"},
      {"one pixel too far right: left of the point", {801, 100}, 200, 300, "601,100,801,400"},
      {"too low: above the point", {100, 700}, 200, 300, "100,400,300,700"},
      {"in the corner: left of and above", {990, 790}, 200, 300, "790,490,990,790"},
      {"no room either side: pushed inside", {100, 200}, 200, 700, "100,100,300,800"},
      {"taller than the screen: from the top", {100, 200}, 200, 900, "100,0,300,900"},
      {"left of the screen: pushed inside", {-50, 100}, 200, 300, "0,100,200,400"},
      {"far outside: pushed inside", {2147483000, 100}, 200, 300, "800,100,1000,400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(placeMenuAtPoint(c.at, c.width, c.height, screen)), c.placed);
  }
  // The point lies left of this screen, so the menu moves to the screen's own left edge, 1920,
  // rather than to 0.
  const WindowRect offset{1920, 0, 3840, 1080};  // a second monitor's screen
  EXPECT_EQ(text(placeMenuAtPoint({1900, 10}, 100, 50, offset)), "1920,10,2020,60");
}

TEST(PopupPlacement, SubmenusOpenBesideTheirParent) {
  const WindowRect screen{0, 0, 1000, 800};
  const WindowRect parent{100, 100, 300, 400};
  struct Case {
    const char* name;
    WindowRect parent, entry;
    const char* placed;
  };
  const Case cases[] = {
      {"right of the parent, level with the entry",
       parent,
       {100, 140, 300, 160},
       "300,140,450,240"},
      {"no room right: left of the parent",
       {800, 100, 950, 400},
       {800, 140, 950, 160},
       "650,140,800,240"},
      {"no room below: its bottom at the entry's",
       {100, 500, 300, 790},
       {100, 760, 300, 780},
       "300,680,450,780"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The submenu is 150 wide and 100 tall. In the second case, 950 + 150 would pass 1000, so it
    // ends at the parent's left edge, 800. In the third, 760 + 100 would pass 800, so its bottom
    // lines up with the entry's, 780.
    EXPECT_EQ(text(placeSubmenu(c.parent, c.entry, 150, 100, screen)), c.placed);
  }
}

// Entries: 0 "A", 1 separator, 2 "B" disabled, 3 "Sub" > (0 "X" disabled, 1 "Y"), 4 "C".
class PopupNavigationTest : public ::testing::Test {
 protected:
  // The fourth field is the id that chosenId reports: choosing "C" gives 4, and choosing "Y" gives
  // 11. The separator and "Sub" carry -1.
  PopupMenuEntry subEntries[2] = {{"X", popupEntryDisabled, nullptr, 10}, {"Y", 0, nullptr, 11}};
  PopupMenuItems sub{subEntries, 2};
  PopupMenuEntry entries[5] = {{"A", 0, nullptr, 0},
                               {"", popupEntrySeparator, nullptr, -1},
                               {"B", popupEntryDisabled, nullptr, 2},
                               {"Sub", 0, &sub, -1},
                               {"C", 0, nullptr, 4}};
  PopupMenuItems top{entries, 5};
};

TEST_F(PopupNavigationTest, KeysMoveOpenChooseAndClose) {
  using K = PopupNavigation::Key;
  using S = PopupNavigation::State;
  struct Case {
    const char* name;
    std::vector<K> keys;
    S state;
    std::int32_t id;
    std::size_t levels;
    // -1 means that no entry of that level is highlighted.
    std::int32_t highlight;  // of the innermost level
  };
  // Down, Down goes from nothing to "A" (0), then skips the separator and the disabled "B" to
  // "Sub" (3). Return on "Sub" opens the submenu at "Y", past the disabled "X", and a second
  // Return chooses id 11.
  const Case cases[] = {
      {"nothing highlighted at first; Return does nothing", {K::choose}, S::open, -1, 1, -1},
      {"down highlights the first", {K::down}, S::open, -1, 1, 0},
      {"down skips separator and disabled entry", {K::down, K::down}, S::open, -1, 1, 3},
      {"up from nothing highlights the last", {K::up}, S::open, -1, 1, 4},
      {"down wraps round", {K::up, K::down}, S::open, -1, 1, 0},
      {"Return chooses", {K::up, K::choose}, S::chosen, 4, 1, 4},
      {"Right opens the submenu at its first enabled entry",
       {K::down, K::down, K::right},
       S::open,
       -1,
       2,
       1},
      {"Right on a plain entry does nothing", {K::down, K::right}, S::open, -1, 1, 0},
      {"Return in the submenu chooses",
       {K::down, K::down, K::choose, K::choose},
       S::chosen,
       11,
       2,
       1},
      {"Left closes the submenu", {K::down, K::down, K::right, K::left}, S::open, -1, 1, 3},
      {"Left at the top does nothing", {K::left}, S::open, -1, 1, -1},
      {"Escape closes the submenu", {K::down, K::down, K::right, K::escape}, S::open, -1, 1, 3},
      {"Escape at the top cancels", {K::down, K::escape}, S::cancelled, -1, 1, 0},
      {"keys after the end change nothing",
       {K::escape, K::down, K::choose},
       S::cancelled,
       -1,
       1,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh navigation per case, starting open with one level and no highlight.
    PopupNavigation nav(&top);
    for (K key : c.keys) nav.key(key);
    EXPECT_EQ(nav.state(), c.state);
    EXPECT_EQ(nav.chosenId(), c.id);
    ASSERT_EQ(nav.levels().size(), c.levels);
    // The last level is the innermost one open.
    EXPECT_EQ(nav.levels().back().highlight, c.highlight);
  }
}

TEST_F(PopupNavigationTest, ThePointerHighlightsOpensAndChooses) {
  PopupNavigation nav(&top);
  // A disabled entry does not take the highlight.
  nav.hover(0, 2);  // disabled
  EXPECT_EQ(nav.levels()[0].highlight, -1);
  // Unlike Right, resting on the entry opens the submenu with nothing highlighted in it.
  nav.hover(0, 3);
  ASSERT_EQ(nav.levels().size(), 2u) << "resting on a submenu's entry opens it";
  EXPECT_EQ(nav.levels()[1].highlight, -1);
  nav.hover(1, 1);
  nav.hover(0, 3);  // back onto the entry of the open submenu
  ASSERT_EQ(nav.levels().size(), 2u);
  EXPECT_EQ(nav.levels()[1].highlight, 1) << "the open submenu stays as it was";
  // Activating an entry that cannot be chosen leaves the menu open and chooses nothing.
  EXPECT_EQ(nav.activate(1, 0), PopupNavigation::State::open) << "a disabled entry";
  EXPECT_EQ(nav.activate(0, 1), PopupNavigation::State::open) << "a separator";
  EXPECT_EQ(nav.activate(0, 3), PopupNavigation::State::open) << "a submenu's entry";
  nav.hover(0, 0);
  EXPECT_EQ(nav.levels().size(), 1u) << "another entry closes the submenu";
  // Level 1 was closed by hovering over "A", so activating inside it is ignored.
  EXPECT_EQ(nav.activate(1, 1), PopupNavigation::State::open) << "a level that is closed";
  nav.hover(0, 3);
  // With the submenu open again, activating "Y" chooses it.
  EXPECT_EQ(nav.activate(1, 1), PopupNavigation::State::chosen);
  EXPECT_EQ(nav.chosenId(), 11);
}

TEST(PopupNavigation, AnEmptyMenuIsClosedAtOnce) {
  PopupMenuItems none{nullptr, 0};
  // A menu with no entries, or no menu at all, starts out cancelled.
  EXPECT_EQ(PopupNavigation(&none).state(), PopupNavigation::State::cancelled);
  EXPECT_EQ(PopupNavigation(nullptr).state(), PopupNavigation::State::cancelled);
}

}  // namespace
