// Headless popup menus: placed on a scripted screen with the placement the X11 menus use,
// recorded for tests, and run by a script (a choice by id or by titles, keys through the same
// navigation model as the X11 menu, or a click outside) after a scripted number of idle calls.
#include "gui/platform/popup_menu.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include "gui/platform/headless/headless.h"
#include "gui/platform/headless/headless_state.h"
#include "gui/platform/popup_navigation.h"
#include "gui/platform/popup_placement.h"

namespace QGUI::platform {

namespace {

// Each idle call advances the headless clock by this many milliseconds, so a script with idleCalls
// 3 acts after 60 ms of scripted time.
constexpr std::uint32_t kIdleGapMs = 20;

// Shared by every menu until resetPopupMenus. The screen is 1920 by 1080 at the origin until
// setScreenRect changes it. Each shown menu takes the front script. last is replaced on every run,
// and shown counts the runs that got past the argument checks.
struct MenuState {
  WindowRect screen{0, 0, 1920, 1080};
  std::deque<headless::PopupMenuScript> scripts;
  headless::PopupMenuShown last;
  std::int32_t shown = 0;
};

MenuState& menus() {
  static MenuState s;
  return s;
}

// Copies the caller's entry tree into owned strings so the record does not point into the caller's
// items, with null titles stored as empty. An entry at depth 32 keeps hasSubmenu true, but its
// submenu list stays empty.
std::vector<headless::PopupMenuShown::Entry> record(const PopupMenuItems& items,
                                                    std::int32_t depth) {
  std::vector<headless::PopupMenuShown::Entry> out;
  for (std::int32_t i = 0; i < items.count; ++i) {
    const PopupMenuEntry& e = items.entries[i];
    headless::PopupMenuShown::Entry r;
    r.title = e.title ? e.title : "";
    r.flags = e.flags;
    r.id = e.id;
    r.hasSubmenu = e.submenu != nullptr;
    // A tree handed over is finite, but a record must not depend on it.
    if (e.submenu && depth < 32) r.submenu = record(*e.submenu, depth + 1);
    out.push_back(std::move(r));
  }
  return out;
}

// A click through the entries with these titles; -1 where a user could not get through.
std::int32_t followPath(const PopupMenuItems& top, const std::vector<std::string>& path) {
  // Every title but the last is hovered, which must open the next level; the last is activated.
  // For example, {"File", "Open"} hovers File on level 0 and then activates Open on level 1.
  PopupNavigation navigation(&top);
  for (std::size_t step = 0; step < path.size(); ++step) {
    const auto level = static_cast<std::int32_t>(step);
    // If hovering the previous title opened no submenu, this step's level does not exist.
    if (level >= static_cast<std::int32_t>(navigation.levels().size())) return -1;
    const PopupMenuItems* items = navigation.levels().back().items;
    std::int32_t index = -1;
    // The first matching title wins. Separators and untitled entries never match.
    for (std::int32_t i = 0; i < items->count && index < 0; ++i)
      if (!(items->entries[i].flags & popupEntrySeparator) && items->entries[i].title &&
          path[step] == items->entries[i].title)
        index = i;
    if (index < 0) return -1;
    const bool last = step + 1 == path.size();
    // Any state other than chosen counts as a failed click.
    if (last)
      return navigation.activate(level, index) == PopupNavigation::State::chosen
                 ? navigation.chosenId()
                 : -1;
    navigation.hover(level, index);
    // A hover that did not take, such as on an entry the navigation will not highlight, leaves the
    // path blocked.
    if (navigation.levels()[static_cast<std::size_t>(level)].highlight != index) return -1;
  }
  // Only an empty path reaches here.
  return -1;
}

// A click on the entry with the id, wherever it is in the tree; -1 when it cannot be chosen.
std::int32_t clickId(const PopupMenuItems& items, std::int32_t id, std::int32_t depth) {
  // Negative ids never match. The depth cap stops the walk after 33 levels.
  if (id < 0 || depth > 32) return -1;
  for (std::int32_t i = 0; i < items.count; ++i) {
    const PopupMenuEntry& e = items.entries[i];
    // Skipping an entry that cannot be highlighted also skips its whole submenu, so an id under
    // such a parent cannot be chosen.
    if (!PopupNavigation::highlightable(e)) continue;
    // Entries with a submenu are searched but never matched by their own id. The search is
    // depth-first in entry order, and the first hit wins.
    if (e.submenu) {
      const std::int32_t found = clickId(*e.submenu, id, depth + 1);
      if (found >= 0) return found;
    } else if (e.id == id) {
      return id;
    }
  }
  return -1;
}

std::int32_t pressKeys(const PopupMenuItems& top, const std::vector<headless::PopupKey>& keys) {
  PopupNavigation navigation(&top);
  for (headless::PopupKey key : keys) {
    const auto state = navigation.key(static_cast<PopupNavigation::Key>(key));
    // Keys after the one that chose or closed the menu are ignored. The result is whatever
    // chosenId reports, also when the keys run out with the menu still open.
    if (state != PopupNavigation::State::open) break;
  }
  return navigation.chosenId();
}

}  // namespace

std::int32_t runPopupMenu(const PopupMenuParams& params) {
  // These early returns leave the count and the last record untouched.
  if (!params.parent || !params.items || !params.items->entries || params.items->count <= 0)
    return -1;
  if (!headless::windowAlive(nativeWindow(params.parent))) return -1;
  MenuState& s = menus();
  headless::PopupMenuShown shown;
  shown.entries = record(*params.items, 0);
  shown.point = {params.x, params.y};
  const WindowPoint origin = windowScreenOrigin(params.parent);
  // For example, a parent whose client origin is (100, 50) and a point at (10, 20) give the screen
  // point (110, 70).
  shown.screenPoint = {origin.x + params.x, origin.y + params.y};
  const WindowPoint size = headless::popupMenuSize(*params.items);
  shown.placed = placeMenuAtPoint(shown.screenPoint, size.x, size.y, s.screen);
  // Edges count as inside, so a menu flush with the screen's right edge is still inside.
  shown.insideScreen = shown.placed.left >= s.screen.left && shown.placed.top >= s.screen.top &&
                       shown.placed.right <= s.screen.right &&
                       shown.placed.bottom <= s.screen.bottom;
  shown.module = params.module;
  if (params.style) {
    shown.styled = true;
    shown.style = *params.style;
    shown.fontFace = params.style->fontFace ? params.style->fontFace : "";
    shown.style.fontFace = nullptr;  // the caller's; the copy above is the record's
  }
  headless::PopupMenuScript script;
  // Without a script the menu still runs its idle calls and then returns -1, as a click outside
  // does.
  shown.scripted = !s.scripts.empty();
  if (shown.scripted) {
    script = std::move(s.scripts.front());
    s.scripts.pop_front();
  }
  ++s.shown;
  // Stored before the idle loop so that idle calls are counted on the stored record and an idle
  // callback can already see this menu through lastPopupMenu.
  s.last = shown;

  std::int32_t result = -1;
  bool ended = false;
  // At least one idle call happens, so idleCalls of 0 still advances the clock by 20 ms.
  for (std::int32_t i = 0; i < std::max(1, script.idleCalls); ++i) {
    headless::advanceTicks(kIdleGapMs);
    ++menus().last.idleCalls;
    // An idle callback that returns false ends the menu with -1 and skips the script's action,
    // although the script was already taken from the queue.
    if (params.idle && !params.idle(params.client)) {
      ended = true;
      break;
    }
  }
  if (!ended && shown.scripted) {
    switch (script.action) {
      case headless::PopupMenuScript::Action::chooseId:
        result = clickId(*params.items, script.id, 0);
        break;
      case headless::PopupMenuScript::Action::choosePath:
        result = followPath(*params.items, script.path);
        break;
      case headless::PopupMenuScript::Action::keys:
        result = pressKeys(*params.items, script.keys);
        break;
      case headless::PopupMenuScript::Action::clickOutside:
        break;
    }
  }
  menus().last.result = result;
  return result;
}

namespace headless_detail {

void resetPopupMenus() {
  // Also restores the default screen and drops any queued scripts.
  menus() = MenuState();
}

}  // namespace headless_detail

namespace headless {

void setScreenRect(const WindowRect& screen) {
  menus().screen = screen;
}

void queuePopupMenu(const PopupMenuScript& script) {
  menus().scripts.push_back(script);
}

void queuePopupChoice(std::int32_t id) {
  PopupMenuScript script;
  script.action = PopupMenuScript::Action::chooseId;
  script.id = id;
  queuePopupMenu(script);
}

void queuePopupPath(std::vector<std::string> titles) {
  PopupMenuScript script;
  script.action = PopupMenuScript::Action::choosePath;
  script.path = std::move(titles);
  queuePopupMenu(script);
}

void queuePopupKeys(std::vector<PopupKey> keys) {
  PopupMenuScript script;
  script.action = PopupMenuScript::Action::keys;
  script.keys = std::move(keys);
  queuePopupMenu(script);
}

void queuePopupClickOutside() {
  queuePopupMenu(PopupMenuScript());
}

std::int32_t pendingPopupScripts() {
  return static_cast<std::int32_t>(menus().scripts.size());
}

std::int32_t popupMenusShown() {
  return menus().shown;
}

const PopupMenuShown& lastPopupMenu() {
  return menus().last;
}

// Separators add 8 pixels of height and other entries 20. The width is the larger of 80 and the
// longest title's byte length times 7 plus 40. For example, "Open" and a ten-byte title give width
// max(80, 68, 110) = 110 and height 40, or 48 with one separator.
WindowPoint popupMenuSize(const PopupMenuItems& items) {
  std::int32_t width = 80, height = 0;
  for (std::int32_t i = 0; i < items.count; ++i) {
    const PopupMenuEntry& e = items.entries[i];
    if (e.flags & popupEntrySeparator) {
      height += 8;
      continue;
    }
    height += 20;
    const std::size_t length = e.title ? std::char_traits<char>::length(e.title) : 0;
    width = std::max<std::int32_t>(width, static_cast<std::int32_t>(length) * 7 + 40);
  }
  return {width, height};
}

}  // namespace headless

}  // namespace QGUI::platform
