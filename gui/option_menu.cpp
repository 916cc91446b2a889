// The option menu: its entries, the display of the current one, and the popup that chooses.
#include "gui/option_menu.h"

#include <cstring>
#include <deque>
#include <utility>

#include "gui/constants.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/library_module.h"
#include "gui/option_menu_scheme.h"
#include "gui/platform/popup_menu.h"
#include "gui/scale_factor.h"
#include "shell/aeffect.h"

namespace QGUI {

namespace {

// The popup's form of a menu tree. Titles point into the menus' entries, which stay unchanged
// while the popup runs; every choosable entry has an id, the index of its way down.
struct PopupTree {
  using Way = std::vector<std::pair<COptionMenu*, std::int32_t>>;
  // Deques keep earlier lists and menus at fixed addresses as more are added, so the entries and
  // submenu pointers handed to the popup stay valid while the tree grows.
  std::deque<std::vector<platform::PopupMenuEntry>> entryLists;
  std::deque<platform::PopupMenuItems> menus;
  std::vector<Way> ways;  // by id: (menu, entry index) from the top menu to the chosen entry
};

// The idle step while a popup is open: the frame's, until the host closes it underneath.
bool idleWhileOpen(void* client) {
  // The client is the frame the popup was given; returning false tells the popup loop to stop.
  auto* frame = static_cast<CFrame*>(client);
  if (!frame->isOpen()) return false;
  frame->idleStep();
  // Checked again because the idle step itself can close the frame.
  return frame->isOpen();
}

void copyTitle(const std::string& title, char* text) {
  // At most kTextBufferSize - 1 characters are copied, leaving room for the terminator; longer
  // titles are cut.
  const std::size_t length = title.size() < static_cast<std::size_t>(kTextBufferSize - 1)
                                 ? title.size()
                                 : kTextBufferSize - 1;
  std::memcpy(text, title.data(), length);
  text[length] = '\0';
}

}  // namespace

// The tree builder needs the entries of each menu on the way: a friend in all but name.
class COptionMenuTreeBuilder {
 public:
  static const platform::PopupMenuItems* build(COptionMenu* menu, PopupTree& tree,
                                               PopupTree::Way& way) {
    std::vector<platform::PopupMenuEntry>& list = tree.entryLists.emplace_back();
    const auto& entries = menu->entries;
    list.reserve(entries.size());
    // Marking the current entry applies only with kStyleCheckCurrent; -1 matches no index.
    const std::int32_t current = (menu->style & kStyleCheckCurrent) ? menu->getCurrentIndex() : -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto index = static_cast<std::int32_t>(i);
      const COptionMenu::Entry& e = entries[i];
      platform::PopupMenuEntry out;
      // Points into the entry's string, which must not change until the popup returns.
      out.title = e.title.c_str();
      // Separators get no id and no way, so they can never be chosen.
      if (e.flags & kMenuEntrySeparator) {
        out.flags = platform::popupEntrySeparator;
        list.push_back(out);
        continue;
      }
      if (e.flags & kMenuEntryDisabled) out.flags |= platform::popupEntryDisabled;
      if ((e.flags & kMenuEntryChecked) || index == current)
        out.flags |= platform::popupEntryChecked;
      // This entry's step joins the way before recursing, so every entry in the submenu records
      // the full path from the top menu; it is removed again below.
      way.emplace_back(menu, index);
      if (e.submenu) {
        bool repeated = false;
        // A submenu already on the current way would recurse without end, so such an entry is
        // shown disabled instead.
        for (const auto& step : way) repeated = repeated || step.first == e.submenu;
        if (repeated)
          out.flags |= platform::popupEntryDisabled;
        else
          out.submenu = build(e.submenu, tree, way);
      } else {
        // The id is the index of the way about to be stored, so ids run 0, 1, 2… over the leaf
        // entries in tree order.
        out.id = static_cast<std::int32_t>(tree.ways.size());
        tree.ways.push_back(way);
      }
      way.pop_back();
      list.push_back(out);
    }
    platform::PopupMenuItems& items = tree.menus.emplace_back();
    // The list is complete at this point, so its data pointer no longer moves.
    items.entries = list.data();
    items.count = static_cast<std::int32_t>(list.size());
    return &items;
  }
};

COptionMenu::COptionMenu(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                         CBitmap* background, std::int32_t style)
    : CParamDisplay(size, background, style) {
  // Set here because the display base takes neither a listener nor a tag.
  this->listener = listener;
  this->tag = tag;
  defaultValue = 0.0f;
  takesFocus = true;
  // With no entries the range is 0 to 0.
  updateRange();
}

COptionMenu::~COptionMenu() {
  // Releases every retained submenu and the last chosen menu.
  removeAllEntries();
  if (scheme) scheme->release();
}

void COptionMenu::paint(CDrawContext* context) {
  char text[kTextBufferSize] = "";
  getCurrent(text);
  drawValueText(context, text);
}

void COptionMenu::mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) {
  if (!mouseEnabled) return;
  // -1 asks the context for the buttons held now; without a context none count.
  if (buttons == -1) buttons = context ? context->queryMouseButtons() : 0;
  if (!(buttons & (kButtonLeft | kButtonRight))) return;
  // A modifier click is offered to the listener first; a nonzero answer means it was handled and
  // no popup opens.
  if (listener && (buttons & kModifierMask)) {
    if (listener->modifierClicked(context, this, buttons) != 0) return;
  }
  if (checkResetToDefault(context, buttons)) return;
  CPosition at = where;
  // The popup is placed in frame coordinates.
  pointToFrame(at);
  popup(parentFrame, at);
}

std::int32_t COptionMenu::handleKeyDown(const VstKeyCode& keyCode) {
  if (keyCode.virt == VKEY_UP) {
    stepEntry(nullptr, -1);
    return 1;
  }
  if (keyCode.virt == VKEY_DOWN) {
    stepEntry(nullptr, 1);
    return 1;
  }
  return -1;
}

bool COptionMenu::handleWheel(CDrawContext* context, const CPosition&, float distance) {
  if (!mouseEnabled) return false;
  // A positive distance moves to the previous entry and a negative one to the next; zero changes
  // nothing, but the wheel event is still taken.
  if (distance > 0.0f)
    stepEntry(context, -1);
  else if (distance < 0.0f)
    stepEntry(context, 1);
  return true;
}

bool COptionMenu::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "COptionMenu") == 0 || CParamDisplay::isKindOf(className);
}

void COptionMenu::stepEntry(CDrawContext* context, std::int32_t direction) {
  const auto count = getNbEntries();
  std::int32_t i = getCurrentIndex();
  // With no valid current entry, stepping forward starts at entry 0 and stepping back at the last
  // entry.
  if (i < 0) i = direction > 0 ? -1 : count;
  // Separators, disabled entries and submenu entries are skipped; if none is choosable in that
  // direction, the value stays as it was.
  for (i += direction; i >= 0 && i < count; i += direction) {
    if (!choosable(i)) continue;
    value = static_cast<float>(i);
    // The listener hears of the step, inside one edit bracket, only when isDirty reports a change.
    if (isDirty()) {
      beginEdit();
      if (listener) listener->valueChanged(context, this);
      endEdit();
    }
    return;
  }
}

bool COptionMenu::validIndex(std::int32_t index) const {
  return index >= 0 && index < getNbEntries();
}

bool COptionMenu::choosable(std::int32_t index) const {
  if (!validIndex(index)) return false;
  const Entry& e = entries[static_cast<std::size_t>(index)];
  return !(e.flags & (kMenuEntrySeparator | kMenuEntryDisabled)) && !e.submenu;
}

void COptionMenu::updateRange() {
  minValue = 0.0f;
  // Values are entry indices, so 3 entries give the range 0 to 2.
  maxValue = entries.empty() ? 0.0f : static_cast<float>(entries.size() - 1);
}

bool COptionMenu::addEntry(const char* title, std::int32_t index, std::int32_t flags) {
  if (!title) return false;
  Entry e;
  // A title of "-" becomes a separator, which keeps an empty title.
  if (std::strcmp(title, "-") == 0) flags |= kMenuEntrySeparator;
  if (!(flags & kMenuEntrySeparator)) e.title = title;
  // Other flag bits are dropped.
  e.flags = flags & (kMenuEntryDisabled | kMenuEntryChecked | kMenuEntrySeparator);
  // An index out of range appends: with 3 entries, -1 or 5 both add at the end.
  if (index < 0 || index >= getNbEntries())
    entries.push_back(std::move(e));
  else
    entries.insert(entries.begin() + index, std::move(e));
  updateRange();
  setDirty(true);
  return true;
}

bool COptionMenu::addSubMenu(COptionMenu* submenu, const char* title) {
  if (!submenu || !title) return false;
  Entry e;
  e.title = title;
  e.submenu = submenu;
  // The submenu is retained here and released when its entry is removed.
  submenu->retain();
  entries.push_back(std::move(e));
  updateRange();
  return true;
}

bool COptionMenu::addSeparator(std::int32_t index) {
  return addEntry("", index, kMenuEntrySeparator);
}

bool COptionMenu::removeEntry(std::int32_t index) {
  if (!validIndex(index)) return false;
  // The submenu is read before the erase and released only after the entry is gone.
  COptionMenu* submenu = entries[static_cast<std::size_t>(index)].submenu;
  entries.erase(entries.begin() + index);
  if (submenu) submenu->release();
  updateRange();
  setDirty(true);
  return true;
}

void COptionMenu::removeAllEntries() {
  std::vector<Entry> gone;
  // entries is already empty while the submenus are released.
  gone.swap(entries);
  for (Entry& e : gone)
    if (e.submenu) e.submenu->release();
  setLastMenu(nullptr);
  lastResult = -1;
  updateRange();
  setDirty(true);
}

std::int32_t COptionMenu::getNbEntries() const {
  return static_cast<std::int32_t>(entries.size());
}

bool COptionMenu::getEntry(std::int32_t index, char* text) const {
  if (!text) return false;
  text[0] = '\0';
  // Separators and indices out of range give an empty text and false.
  if (!validIndex(index) || isSeparator(index)) return false;
  copyTitle(entries[static_cast<std::size_t>(index)].title, text);
  return true;
}

bool COptionMenu::checkEntry(std::int32_t index, bool checked) {
  if (!validIndex(index)) return false;
  auto& flags = entries[static_cast<std::size_t>(index)].flags;
  flags = checked ? (flags | kMenuEntryChecked) : (flags & ~kMenuEntryChecked);
  return true;
}

bool COptionMenu::checkEntryAlone(std::int32_t index) {
  if (!validIndex(index)) return false;
  // Checks the given entry and unchecks all others.
  for (std::int32_t i = 0; i < getNbEntries(); ++i) checkEntry(i, i == index);
  return true;
}

bool COptionMenu::isCheckedEntry(std::int32_t index) const {
  return validIndex(index) && (entries[static_cast<std::size_t>(index)].flags & kMenuEntryChecked);
}

bool COptionMenu::enableEntry(std::int32_t index, bool enabled) {
  if (!validIndex(index)) return false;
  auto& flags = entries[static_cast<std::size_t>(index)].flags;
  flags = enabled ? (flags & ~kMenuEntryDisabled) : (flags | kMenuEntryDisabled);
  return true;
}

bool COptionMenu::isEnabledEntry(std::int32_t index) const {
  return validIndex(index) &&
         !(entries[static_cast<std::size_t>(index)].flags & kMenuEntryDisabled);
}

bool COptionMenu::isSeparator(std::int32_t index) const {
  return validIndex(index) &&
         (entries[static_cast<std::size_t>(index)].flags & kMenuEntrySeparator);
}

COptionMenu* COptionMenu::getSubMenu(std::int32_t index) const {
  return validIndex(index) ? entries[static_cast<std::size_t>(index)].submenu : nullptr;
}

std::int32_t COptionMenu::getCurrentIndex() const {
  // Written so that NaN fails the test.
  if (!(value >= 0.0f && value < static_cast<float>(getNbEntries()))) return -1;
  return static_cast<std::int32_t>(value);
}

bool COptionMenu::setCurrent(std::int32_t index) {
  if (!validIndex(index)) return false;
  // Neither the listener nor the dirty flag is touched.
  value = static_cast<float>(index);
  return true;
}

bool COptionMenu::getCurrent(char* text) const {
  return getEntry(getCurrentIndex(), text);
}

void COptionMenu::setScheme(COptionMenuScheme* newScheme) {
  // Retaining before releasing keeps the scheme alive when it is set again to itself.
  if (newScheme) newScheme->retain();
  if (scheme) scheme->release();
  scheme = newScheme;
}

COptionMenuScheme* COptionMenu::getScheme() const {
  return scheme;
}

bool COptionMenu::popup(CFrame* frame, const CPosition& where) {
  // Cleared first, so a popup that does not open or choose leaves no last result.
  setLastMenu(nullptr);
  lastResult = -1;
  if (!frame || !frame->isOpen() || entries.empty()) return false;

  // The host may close the editor while the menu runs: the frame (and with it this menu) then
  // lives until the popup is handled, and nothing of the editor is touched.
  frame->retain();
  retain();

  PopupTree tree;
  PopupTree::Way way;
  platform::PopupMenuParams params;
  params.parent = frame->getFrameWindow();
  // The menu is a window of its own, placed in pixels, its text as large as the editor's.
  const double scale = frame->getScale();
  // Frame coordinates are scaled to pixels: at scale 2, x = 10 becomes 20.
  params.x = toPixels(where.x, scale);
  params.y = toPixels(where.y, scale);
  params.items = COptionMenuTreeBuilder::build(this, tree, way);
  platform::PopupMenuStyle style;
  if (scheme) {
    scheme->toStyle(style);
    style.fontHeight = toPixels(style.fontHeight, scale);
    params.style = &style;
  }
  params.module = gLibraryModule;
  params.idle = &idleWhileOpen;
  params.client = frame;
  const std::int32_t id = platform::runPopupMenu(params);

  bool chosen = false;
  // A result is used only when the frame is still open and the id names a stored way.
  if (frame->isOpen() && id >= 0 && static_cast<std::size_t>(id) < tree.ways.size()) {
    const PopupTree::Way& chosenWay = tree.ways[static_cast<std::size_t>(id)];
    // Each menu on the way takes the index of its entry on that way: the top menu gets the submenu
    // entry's index, and the innermost menu gets the chosen entry's index.
    for (const auto& [menu, index] : chosenWay) menu->value = static_cast<float>(index);
    // The last menu is the one holding the chosen entry, and lastResult is that entry's index
    // within it.
    setLastMenu(chosenWay.back().first);
    lastResult = chosenWay.back().second;
    beginEdit();
    if (listener) listener->valueChanged(nullptr, this);
    endEdit();
    chosen = true;
  }
  // The frame may go with its last reference, and this menu with it after its own.
  frame->release();
  release();
  return chosen;
}

void COptionMenu::setLastMenu(COptionMenu* menu) {
  // A menu never retains itself; only other menus are retained and released.
  if (menu && menu != this) menu->retain();
  if (lastMenu && lastMenu != this) lastMenu->release();
  lastMenu = menu;
}

COptionMenu* COptionMenu::getLastItemMenu(std::int32_t& index) const {
  index = lastResult;
  return lastMenu;
}

std::int32_t COptionMenu::getLastResult() const {
  return lastResult;
}

}  // namespace QGUI
