// The keyboard and pointer model of a popup menu that a back end draws itself (X11, headless):
// which entry of which open submenu is highlighted, and what the arrow keys, Return and Escape
// do. No window system: the back end maps its events onto these calls and draws the levels.
//
// Keys: Up and Down move to the previous or next entry that can be highlighted (not a
// separator, not disabled), wrapping round; Right, Return or Space on an entry with a submenu
// opens it with its first entry highlighted; Left and Escape close the innermost submenu, and
// Escape in the top menu closes the menu; Return or Space on a plain entry chooses it.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/platform/popup_menu.h"

namespace QGUI::platform {

class PopupNavigation {
 public:
  enum class Key { up, down, left, right, choose, escape };
  enum class State { open, chosen, cancelled };

  // One open menu: the top one first, then each open submenu.
  struct Level {
    const PopupMenuItems* items = nullptr;
    std::int32_t highlight = -1;  // -1: none
  };

  explicit PopupNavigation(const PopupMenuItems* top);

  State key(Key key);
  // The pointer rests on entry `index` of level `level` (-1: on no entry of it): the levels
  // beyond close, the entry is highlighted when it can be, and its submenu opens (nothing
  // highlighted in it yet).
  void hover(std::int32_t level, std::int32_t index);
  // A click (or release) on entry `index` of level `level`: a plain entry is chosen, an entry
  // with a submenu opens it; separators and disabled entries do nothing.
  State activate(std::int32_t level, std::int32_t index);
  // Closes the menu choosing nothing (a click outside, the idle step asking).
  void cancel() { state_ = State::cancelled; }

  State state() const { return state_; }
  // The chosen entry's id; -1 unless chosen.
  std::int32_t chosenId() const { return state_ == State::chosen ? chosen_ : -1; }
  const std::vector<Level>& levels() const { return levels_; }

  // An entry that can be highlighted: not a separator, not disabled.
  static bool highlightable(const PopupMenuEntry& entry);

 private:
  const PopupMenuEntry* entryAt(std::int32_t level, std::int32_t index) const;
  void openSubmenu(const PopupMenuEntry& entry, bool highlightFirst);
  std::int32_t nextHighlightable(const Level& level, std::int32_t from, std::int32_t step) const;

  std::vector<Level> levels_;
  State state_ = State::open;
  std::int32_t chosen_ = -1;
};

}  // namespace QGUI::platform
