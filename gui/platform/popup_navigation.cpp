// The popup menu's keyboard and pointer model.
#include "gui/platform/popup_navigation.h"

namespace QGUI::platform {

// An empty or missing top menu leaves the navigation cancelled at once with no levels. key, hover
// and activate check the state first, so they never reach into the empty vector.
PopupNavigation::PopupNavigation(const PopupMenuItems* top) {
  if (!top || !top->entries || top->count <= 0) {
    state_ = State::cancelled;
    return;
  }
  levels_.push_back({top, -1});
}

bool PopupNavigation::highlightable(const PopupMenuEntry& entry) {
  return !(entry.flags & (popupEntrySeparator | popupEntryDisabled));
}

// Answers null for a level that is not open, or for an index outside that level's entries; hover
// and activate then treat the pointer as resting on no entry.
const PopupMenuEntry* PopupNavigation::entryAt(std::int32_t level, std::int32_t index) const {
  if (level < 0 || level >= static_cast<std::int32_t>(levels_.size())) return nullptr;
  const PopupMenuItems* items = levels_[static_cast<std::size_t>(level)].items;
  if (index < 0 || index >= items->count) return nullptr;
  return &items->entries[index];
}

// Walks round the entries cyclically and tries each one once. With 4 entries, from -1 and step 1
// tries 0 first, and from 0 and step -1 tries 3 first. When nothing qualifies it answers `from`
// unchanged, which may be -1.
std::int32_t PopupNavigation::nextHighlightable(const Level& level, std::int32_t from,
                                                std::int32_t step) const {
  const std::int32_t count = level.items->count;
  std::int32_t i = from;
  for (std::int32_t tried = 0; tried < count; ++tried) {
    i = (i + step + count) % count;
    if (highlightable(level.items->entries[i])) return i;
  }
  return from;
}

void PopupNavigation::openSubmenu(const PopupMenuEntry& entry, bool highlightFirst) {
  const PopupMenuItems* sub = entry.submenu;
  // An empty submenu opens no level, so its entry is neither opened nor chosen.
  if (!sub || !sub->entries || sub->count <= 0) return;
  Level level{sub, -1};
  if (highlightFirst) level.highlight = nextHighlightable(level, -1, 1);
  if (level.highlight >= 0 && !highlightable(sub->entries[level.highlight])) level.highlight = -1;
  levels_.push_back(level);
}

PopupNavigation::State PopupNavigation::key(Key key) {
  if (state_ != State::open) return state_;
  Level& level = levels_.back();
  const PopupMenuEntry* highlighted =
      level.highlight >= 0 ? &level.items->entries[level.highlight] : nullptr;
  switch (key) {
    case Key::up:
    case Key::down: {
      const std::int32_t step = key == Key::down ? 1 : -1;
      // With nothing highlighted, Down starts before the first entry and Up at the first entry, so
      // they land on the first and last highlightable entries.
      const std::int32_t from = level.highlight >= 0 ? level.highlight : (step > 0 ? -1 : 0);
      const std::int32_t next = nextHighlightable(level, from, step);
      // Guards the case where no entry qualified and `from` came back unchanged.
      if (next >= 0 && highlightable(level.items->entries[next])) level.highlight = next;
      break;
    }
    case Key::right:
      if (highlighted && highlighted->submenu) openSubmenu(*highlighted, true);
      break;
    case Key::choose:
      if (!highlighted) break;
      if (highlighted->submenu)
        openSubmenu(*highlighted, true);
      else {
        chosen_ = highlighted->id;
        state_ = State::chosen;
      }
      break;
    case Key::left:
      // Left never closes the top menu; only Escape can end it.
      if (levels_.size() > 1) levels_.pop_back();
      break;
    case Key::escape:
      if (levels_.size() > 1)
        levels_.pop_back();
      else
        state_ = State::cancelled;
      break;
  }
  return state_;
}

void PopupNavigation::hover(std::int32_t level, std::int32_t index) {
  if (state_ != State::open || level < 0 || level >= static_cast<std::int32_t>(levels_.size()))
    return;
  const PopupMenuEntry* entry = entryAt(level, index);
  // The submenu already open from this entry stays open (and keeps its highlight).
  if (entry && level + 1 < static_cast<std::int32_t>(levels_.size()) &&
      levels_[static_cast<std::size_t>(level) + 1].items == entry->submenu &&
      levels_[static_cast<std::size_t>(level)].highlight == index)
    return;
  // Closes every level deeper than the hovered one, and the hovered level becomes the innermost.
  levels_.resize(static_cast<std::size_t>(level) + 1);
  Level& at = levels_.back();
  if (!entry || !highlightable(*entry)) {
    at.highlight = -1;
    return;
  }
  at.highlight = index;
  if (entry->submenu) openSubmenu(*entry, false);
}

PopupNavigation::State PopupNavigation::activate(std::int32_t level, std::int32_t index) {
  if (state_ != State::open) return state_;
  const PopupMenuEntry* entry = entryAt(level, index);
  if (!entry || !highlightable(*entry)) return state_;
  // Through hover, the clicked level becomes the innermost and an entry's submenu opens. A submenu
  // already open from this entry stays as it is.
  hover(level, index);
  if (!entry->submenu) {
    chosen_ = entry->id;
    state_ = State::chosen;
  }
  return state_;
}

}  // namespace QGUI::platform
