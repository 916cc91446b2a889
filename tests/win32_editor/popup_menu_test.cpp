// The Win32 back end's popup menu: the system's menu opened by a right-click in a test window
// and driven with real input (entries chosen by pointer and by keys, Escape, a click outside, a
// submenu, disabled entries), a style drawn owner-drawn, the idle step keeping the menu alive and
// closing it (also after destroying the parent window), menus that are not shown, and many
// cycles without leaking window-system objects.
#include "gui/platform/popup_menu.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/win32_editor/system_input.h"

namespace {

using namespace QGUI::platform;

// The test menu: plain entries, a separator, a disabled and a checked entry, and a submenu.
// Top-level positions: 0 One, 1 Two, 2 separator, 3 Disabled, 4 Checked, 5 More.
const PopupMenuEntry kSubEntries[] = {{"Sub A", 0, nullptr, 20}, {"Sub B", 0, nullptr, 21}};
const PopupMenuItems kSubmenu{kSubEntries, 2};
const PopupMenuEntry kEntries[] = {
    {"One", 0, nullptr, 10},
    {"Two & more", 0, nullptr, 11},
    {"", popupEntrySeparator, nullptr, -1},
    {"Disabled", popupEntryDisabled, nullptr, 12},
    {"Checked", popupEntryChecked, nullptr, 13},
    {"More", 0, &kSubmenu, -1},
};
const PopupMenuItems kMenu{kEntries, 6};
constexpr int kSubmenuPosition = 5;

// Colours far apart from one another and from the system's.
PopupMenuStyle testStyle() {
  PopupMenuStyle s;
  s.textRed = 250, s.textGreen = 250, s.textBlue = 200;
  s.backRed = 30, s.backGreen = 40, s.backBlue = 50;
  s.selectedTextRed = 0, s.selectedTextGreen = 0, s.selectedTextBlue = 0;
  s.selectedBackRed = 200, s.selectedBackGreen = 60, s.selectedBackBlue = 60;
  s.disabledTextRed = 100, s.disabledTextGreen = 100, s.disabledTextBlue = 100;
  s.separatorRed = 0, s.separatorGreen = 200, s.separatorBlue = 0;
  s.fontFace = "Arial";
  s.fontHeight = 20;
  return s;
}

HMENU menuOf(HWND menuWindow) {
  return reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
}

BOOL CALLBACK addMenuWindow(HWND window, LPARAM list) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) == "#32768" && IsWindowVisible(window))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

// The visible menu windows of this thread, the top-level menu first.
std::vector<HWND> menuWindows() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), addMenuWindow, reinterpret_cast<LPARAM>(&found));
  // The top-level menu is the one that holds the other.
  if (found.size() == 2 && GetSubMenu(menuOf(found[1]), kSubmenuPosition) == menuOf(found[0]))
    std::swap(found[0], found[1]);
  return found;
}

// The menu (0: top-level, 1: the open submenu) when it is shown and painted.
HMENU shownMenu(std::size_t level) {
  const std::vector<HWND> windows = menuWindows();
  if (windows.size() <= level) return nullptr;
  if (GetUpdateRect(windows[level], nullptr, FALSE)) return nullptr;
  return menuOf(windows[level]);
}

RECT itemRect(HMENU menu, int position) {
  RECT r{};
  GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &r);
  return r;
}

POINT centreOf(const RECT& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool highlighted(HMENU menu, int position) {
  return menu && (GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_HILITE);
}

// A script run from the menu's idle step, as the toolkit's idle step runs while the menu is
// open: each step waits for its condition, then acts once. Once the steps are done the menu
// stays open until it closes; a menu that does not close within kIdleLimit idle calls is ended
// by answering false, and the test fails on the count.
struct MenuScript {
  static constexpr int kIdleLimit = 400;
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::vector<Step> steps;
  std::size_t next = 0;
  int idles = 0;
  // Called at every idle call after the steps; its answer is the idle step's.
  std::function<bool()> afterSteps;

  bool operator()() {
    ++idles;
    if (idles >= kIdleLimit) return false;
    if (next < steps.size()) {
      if (!steps[next].ready || steps[next].ready()) steps[next++].act();
      return true;
    }
    return afterSteps ? afterSteps() : true;
  }
  static bool idle(void* client) { return (*static_cast<MenuScript*>(client))(); }
};

// The step that waits for the top-level menu to show.
MenuScript::Step whenShown(std::function<void()> act) {
  return {[] { return shownMenu(0) != nullptr; }, std::move(act)};
}

// The test window: a borderless window over the whole test desktop, so that its client
// coordinates are screen coordinates. A right-click in it opens the menu there; the messages
// the menu's owner handles are counted to show that they never reach this window.
class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    current = this;
    WNDCLASSA c = {};
    c.lpfnWndProc = windowProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    c.lpszClassName = "PopupMenuTestWindow";
    RegisterClassA(&c);  // fails harmlessly once registered
    window = CreateWindowExA(0, "PopupMenuTestWindow", "menu test", WS_POPUP | WS_VISIBLE, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    pump();
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    pump();
    current = nullptr;
  }

  static void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  PopupMenuParams paramsAt(std::int32_t x, std::int32_t y) {
    PopupMenuParams p;
    p.parent = reinterpret_cast<Window*>(window);
    p.x = x;
    p.y = y;
    p.items = items;
    p.style = style;
    p.module = GetModuleHandleA(nullptr);
    p.idle = &MenuScript::idle;
    p.client = &script;
    return p;
  }

  // Right-clicks at the point and handles the test window's messages until the menu that the
  // click opens has closed; answers its result, or -2 when no menu ran.
  std::int32_t rightClickAt(POINT where) {
    result = -2;
    const int opened = menusRun;
    win32test::moveMouseTo(where);
    win32test::pressRightButton();
    win32test::releaseRightButton();
    for (int i = 0; i < 500 && menusRun == opened; ++i) {
      pump();
      if (menusRun == opened) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return result;
  }

  static LRESULT CALLBACK windowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    PopupMenuTest* self = current;
    if (self && w == self->window) {
      switch (message) {
        case WM_RBUTTONDOWN: {
          const PopupMenuParams p = self->paramsAt(static_cast<short>(LOWORD(lParam)),
                                                   static_cast<short>(HIWORD(lParam)));
          self->clickedAt = {p.x, p.y};
          self->result = runPopupMenu(p);
          ++self->menusRun;
          return 0;
        }
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
        case WM_ENTERIDLE:
        case WM_TIMER:
          ++self->ownersMessages;
          break;
        default:
          break;
      }
    }
    return DefWindowProcA(w, message, wParam, lParam);
  }

  static inline PopupMenuTest* current = nullptr;
  HWND window = nullptr;
  const PopupMenuItems* items = &kMenu;
  const PopupMenuStyle* style = nullptr;
  MenuScript script;
  std::int32_t result = -2;
  int menusRun = 0;
  int ownersMessages = 0;
  POINT clickedAt{};
};

// The menu tests that drive the system's pointer and keys (see CMakeLists.txt).
class PopupMenuInputTest : public PopupMenuTest {};

// Each way of choosing, and each way of choosing nothing, through the real input path; in the
// system's look and in a style's.
TEST_F(PopupMenuInputTest, ChoicesByPointerAndKeys) {
  using Steps = std::vector<MenuScript::Step>;
  auto clickItem = [](int level, int position) {
    return MenuScript::Step{[=] { return highlighted(shownMenu(level), position); },
                            [] {
                              win32test::pressLeftButton();
                              win32test::releaseLeftButton();
                            }};
  };
  auto pointAt = [](int level, int position) {
    return MenuScript::Step{
        [=] { return shownMenu(level) != nullptr; },
        [=] { win32test::moveMouseTo(centreOf(itemRect(shownMenu(level), position))); }};
  };
  auto keys = [](std::vector<WORD> keys) {
    return whenShown([keys] {
      for (WORD k : keys) win32test::tapKey(k);
    });
  };
  struct Case {
    const char* name;
    Steps steps;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"pointer", {pointAt(0, 1), clickItem(0, 1)}, 11},
      {"pointer on the checked entry", {pointAt(0, 4), clickItem(0, 4)}, 13},
      {"keys", {keys({VK_DOWN, VK_DOWN, VK_RETURN})}, 11},
      {"Escape", {keys({VK_ESCAPE})}, -1},
      {"click outside",
       {whenShown([] {
         win32test::moveMouseTo({900, 700});
         win32test::pressLeftButton();
         win32test::releaseLeftButton();
       })},
       -1},
      {"submenu by pointer", {pointAt(0, kSubmenuPosition), pointAt(1, 1), clickItem(1, 1)}, 21},
      {"submenu by keys",
       {keys({VK_UP, VK_RIGHT}),
        {[] { return shownMenu(1) != nullptr; },
         [] {
           win32test::tapKey(VK_DOWN);
           win32test::tapKey(VK_RETURN);
         }}},
       21},
      // A click on a disabled entry leaves the menu open; Escape then closes it.
      {"disabled entry, then Escape",
       {pointAt(0, 3),
        {[] { return highlighted(shownMenu(0), 3); },
         [] {
           win32test::pressLeftButton();
           win32test::releaseLeftButton();
         }},
        keys({VK_ESCAPE})},
       -1},
  };
  const PopupMenuStyle styled = testStyle();
  for (const PopupMenuStyle* look : {static_cast<const PopupMenuStyle*>(nullptr), &styled}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (look ? ", styled" : ", system look"));
      style = look;
      script = MenuScript{};
      script.steps = c.steps;
      EXPECT_EQ(rightClickAt({200, 150}), c.expected);
      EXPECT_EQ(script.next, script.steps.size()) << "not every step ran";
      EXPECT_LT(script.idles, MenuScript::kIdleLimit) << "the menu did not close";
      EXPECT_TRUE(menuWindows().empty());
    }
  }
  EXPECT_EQ(ownersMessages, 0) << "the menu's messages reached the window it opened in";
}

// The menu opens where it is clicked and moves to stay inside the screen where it does not fit.
TEST_F(PopupMenuInputTest, OpensAtTheClickAndStaysOnTheScreen) {
  const POINT screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  for (POINT click : {POINT{200, 150}, POINT{screen.x - 5, screen.y - 5}}) {
    SCOPED_TRACE(std::to_string(click.x) + "," + std::to_string(click.y));
    script = MenuScript{};
    RECT shown{};
    script.steps = {whenShown([&] {
      GetWindowRect(menuWindows()[0], &shown);
      win32test::tapKey(VK_ESCAPE);
    })};
    EXPECT_EQ(rightClickAt(click), -1);
    EXPECT_EQ(clickedAt.x, click.x);
    EXPECT_EQ(clickedAt.y, click.y);
    EXPECT_GT(shown.right - shown.left, 0);
    EXPECT_GE(shown.left, 0);
    EXPECT_GE(shown.top, 0);
    EXPECT_LE(shown.right, screen.x);
    EXPECT_LE(shown.bottom, screen.y);
    if (click.x < screen.x / 2) {
      EXPECT_EQ(shown.left, click.x);
      EXPECT_EQ(shown.top, click.y);
    }
  }
}

// The style's colours and font, as the owner draws the entries: the background, the text,
// the separator and the entry under the keyboard's selection.
TEST_F(PopupMenuInputTest, StyleDrawsTheEntriesInItsColoursAndFont) {
  const PopupMenuStyle styled = testStyle();
  style = &styled;
  struct Seen {
    COLORREF background = CLR_INVALID, separator = CLR_INVALID, selected = CLR_INVALID;
    int ink = 0, selectedInk = 0, itemHeight = 0;
  } seen;
  // The pixels of an entry of the top-level menu, and the count of those of one colour.
  auto pixelsOf = [](const RECT& screenRect) {
    HWND menuWindow = menuWindows()[0];
    RECT r = screenRect;
    MapWindowPoints(nullptr, menuWindow, reinterpret_cast<POINT*>(&r), 2);
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(menuWindow);
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(menuWindow, dc);
    return pixels;
  };
  auto pixelAt = [&](POINT screen) {
    return pixelsOf(RECT{screen.x, screen.y, screen.x + 1, screen.y + 1})[0];
  };
  auto inkIn = [&](const RECT& r, COLORREF ink) {
    const std::vector<COLORREF> pixels = pixelsOf(r);
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), ink));
  };
  script.steps = {
      whenShown([&] {
        HMENU menu = shownMenu(0);
        const RECT first = itemRect(menu, 0), separator = itemRect(menu, 2);
        seen.itemHeight = first.bottom - first.top;
        seen.background = pixelAt({first.right - 3, first.top + 1});
        seen.separator = pixelAt({centreOf(separator).x, (separator.top + separator.bottom) / 2});
        seen.ink = inkIn(first, RGB(250, 250, 200));
        win32test::tapKey(VK_DOWN);
      }),
      {[] { return highlighted(shownMenu(0), 0); },
       [&] {
         const RECT first = itemRect(shownMenu(0), 0);
         seen.selected = pixelAt({first.right - 3, first.top + 1});
         seen.selectedInk = inkIn(first, RGB(0, 0, 0));
         win32test::tapKey(VK_ESCAPE);
       }},
  };
  EXPECT_EQ(rightClickAt({100, 100}), -1);
  EXPECT_EQ(seen.background, RGB(30, 40, 50));
  EXPECT_EQ(seen.separator, RGB(0, 200, 0));
  EXPECT_EQ(seen.selected, RGB(200, 60, 60));
  EXPECT_GT(seen.ink, 10) << "no text in the text colour";
  EXPECT_GT(seen.selectedInk, 10) << "no text in the selected text colour";
  EXPECT_GE(seen.itemHeight, styled.fontHeight) << "the entries are not measured in the font";
  EXPECT_EQ(ownersMessages, 0);
}

// Many menus opened and closed, each way, with and without a style and with the submenu open:
// no window, menu, font or brush is left behind.
TEST_F(PopupMenuInputTest, HundredOpenCloseCyclesKeepNoWindowSystemObjects) {
  const PopupMenuStyle styled = testStyle();
  std::vector<HMENU> made;
  auto cycle = [&](int i) {
    style = i % 2 ? &styled : nullptr;
    script = MenuScript{};
    script.steps = {whenShown([&made] { made.push_back(shownMenu(0)); })};
    std::int32_t expected = -1;
    switch (i % 3) {
      case 0:
        script.steps.push_back(whenShown([] { win32test::tapKey(VK_ESCAPE); }));
        break;
      case 1:
        script.steps.push_back(whenShown([] {
          for (WORD k : {VK_DOWN, VK_RETURN}) win32test::tapKey(k);
        }));
        expected = 10;
        break;
      default:
        script.steps.push_back(whenShown([] {
          for (WORD k : {VK_UP, VK_RIGHT}) win32test::tapKey(k);
        }));
        script.steps.push_back(
            {[] { return shownMenu(1) != nullptr; }, [] { win32test::tapKey(VK_RETURN); }});
        expected = 20;
        break;
    }
    EXPECT_EQ(rightClickAt({300, 200}), expected) << "cycle " << i;
  };
  // Objects the system makes once, at the first menu, are not the menu's.
  cycle(0);
  cycle(1);
  cycle(2);
  const std::int32_t gdi = win32test::gdiObjectsInUse();
  const std::int32_t user = win32test::userObjectsInUse();
  for (int i = 0; i < 100 && !HasFailure(); ++i) cycle(i);
  EXPECT_LT(win32test::gdiObjectsInUse(), gdi + 10);
  EXPECT_EQ(win32test::userObjectsInUse(), user);
  for (HMENU menu : made) EXPECT_FALSE(IsMenu(menu));
}

// Without any input the menu's timer keeps calling the idle step; when it answers false the
// menu closes at once and chooses nothing, also when the parent window went in the idle step,
// as when a host closes the editor there.
TEST_F(PopupMenuTest, IdleStepKeepsTheMenuAndClosesIt) {
  struct Case {
    const char* name;
    bool destroyParent;
    const PopupMenuStyle* style;
  };
  const PopupMenuStyle styled = testStyle();
  for (const Case& c : {Case{"idle answers false", false, nullptr},
                        Case{"parent destroyed in the idle step", true, nullptr},
                        Case{"parent destroyed, styled", true, &styled}}) {
    SCOPED_TRACE(c.name);
    if (!IsWindow(window)) SetUp();
    style = c.style;
    script = MenuScript{};
    int shownAt = 0;
    script.afterSteps = [&] {
      if (!shownAt && shownMenu(0)) shownAt = script.idles;
      if (!shownAt || script.idles < shownAt + 5) return true;
      if (c.destroyParent) DestroyWindow(window);
      return false;
    };
    EXPECT_EQ(runPopupMenu(paramsAt(50, 50)), -1);
    EXPECT_GT(shownAt, 0) << "the menu did not show";
    EXPECT_EQ(script.idles, shownAt + 5) << "the idle step was called after it answered false";
    EXPECT_TRUE(menuWindows().empty());
    EXPECT_EQ(IsWindow(window) != 0, !c.destroyParent);
    pump();
  }
}

// The entries as the system shows them: the flags, the submenu, and titles shown as given (an
// ampersand is no mnemonic mark); with a style every entry is drawn by the owner.
TEST_F(PopupMenuTest, EntriesCarryTheirFlags) {
  struct Item {
    UINT type, state;
    std::wstring text;
    int submenuCount;
  };
  const PopupMenuStyle styled = testStyle();
  for (const PopupMenuStyle* look : {static_cast<const PopupMenuStyle*>(nullptr), &styled}) {
    SCOPED_TRACE(look ? "styled" : "system look");
    style = look;
    script = MenuScript{};
    std::vector<Item> shown;
    script.steps = {whenShown([&] {
      HMENU menu = shownMenu(0);
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = L"";
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 64;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        shown.push_back({info.fType, info.fState, look ? L"" : text,
                         info.hSubMenu ? GetMenuItemCount(info.hSubMenu) : -1});
      }
    })};
    script.afterSteps = [] { return false; };
    EXPECT_EQ(runPopupMenu(paramsAt(20, 20)), -1);
    ASSERT_EQ(shown.size(), 6u);
    const UINT drawn = look ? MFT_OWNERDRAW : 0;
    const Item expected[] = {{drawn, 0, look ? L"" : L"One", -1},
                             {drawn, 0, look ? L"" : L"Two && more", -1},
                             {drawn | MFT_SEPARATOR, 0, L"", -1},
                             {drawn, MFS_GRAYED, look ? L"" : L"Disabled", -1},
                             {drawn, MFS_CHECKED, look ? L"" : L"Checked", -1},
                             {drawn, 0, look ? L"" : L"More", 2}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shown[i].type & (MFT_OWNERDRAW | MFT_SEPARATOR), expected[i].type);
      EXPECT_EQ(shown[i].state & (MFS_GRAYED | MFS_CHECKED), expected[i].state);
      EXPECT_TRUE(shown[i].text == expected[i].text);
      EXPECT_EQ(shown[i].submenuCount, expected[i].submenuCount);
    }
  }
}

// Menus that cannot be shown answer -1 at once, without calling the idle step.
TEST_F(PopupMenuTest, MenusThatCannotBeShown) {
  const PopupMenuItems empty{kEntries, 0};
  const PopupMenuItems noEntries{nullptr, 3};
  HWND gone =
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  struct Case {
    const char* name;
    const PopupMenuItems* items;
    HWND parent;
  };
  for (const Case& c : {Case{"no items", nullptr, window}, Case{"no entries", &empty, window},
                        Case{"null entries", &noEntries, window},
                        Case{"no parent", &kMenu, nullptr}, Case{"parent gone", &kMenu, gone}}) {
    SCOPED_TRACE(c.name);
    script = MenuScript{};
    items = c.items;
    PopupMenuParams p = paramsAt(10, 10);
    p.parent = reinterpret_cast<Window*>(c.parent);
    EXPECT_EQ(runPopupMenu(p), -1);
    EXPECT_EQ(script.idles, 0);
  }
}

}  // namespace
