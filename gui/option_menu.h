// COptionMenu: a control that shows its current entry like a parameter display and, when
// clicked, pops up a menu of its entries (plain, disabled, checked, separators, submenus)
// where it was clicked. The chosen entry's index is the value. A menu can also be popped up at
// a point without a click (a context menu an editor opens on a right-click) and asked which
// menu and entry were chosen.
//
// Choices where nothing else specifies the behaviour:
// - The value is the index of the current entry (0 for the first); the range is 0 to the
//   number of entries less one and follows the entries. The default value (Control-click) is
//   0, the first entry. A value that is not a whole index shows the entry it truncates to; a
//   value outside the entries shows no text.
// - A left or a right click opens the menu at the pointer (the listener's modifierClicked
//   answer is asked first when a modifier is held; Control + left click resets to the
//   default instead). The popup's idle step is the frame's, so the editor keeps painting and
//   the host keeps idling while the menu is open.
// - A choice sets the value and tells the listener once, inside one begin and end of edit,
//   also when the same entry is chosen again (a menu of commands must hear every choice).
//   Escape, a click outside the menu and a menu closed by the host (the editor closed or its
//   window destroyed while open) choose nothing: no edit, no listener call, no value change.
// - An entry of a submenu: the chosen submenu's value becomes the entry's index, and every
//   menu on the way becomes the index of the entry that leads there; only the menu that was
//   popped up tells its listener, and getLastItemMenu names the submenu and entry.
// - An entry with a submenu is never chosen itself; a menu that contains itself (directly or
//   further down) shows the repeated submenu as a disabled entry instead of recursing.
// - The wheel and the Up and Down keys (when the menu has the focus) move to the previous or
//   next entry that can be chosen, skipping separators, disabled entries and submenus, and
//   stop at the ends; each step that changes the value is one edit. The wheel's away-from-the-
//   user turn goes up the list.
// - kStyleCheckCurrent shows a check mark at the current entry in the popup (besides any
//   entry checked by checkEntry).
// - Without a scheme the popup has the system's look; with one, its colours and font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/param_display.h"

namespace QGUI {

class CFrame;
class COptionMenuScheme;

// Style bit of option menus (besides the display's kStyle... bits).
enum : std::int32_t {
  kStyleCheckCurrent = 0x10000,  // the popup shows a check mark at the current entry
};

// Flags of addEntry.
enum : std::int32_t {
  kMenuEntryDisabled = 1,   // greyed; cannot be chosen
  kMenuEntryChecked = 2,    // shown with a check mark
  kMenuEntrySeparator = 4,  // a dividing line; its title is ignored
};

class COptionMenu : public CParamDisplay {
 public:
  // listener: not owned, may be null. background: may be null; retained. style: kStyle...
  // bits.
  COptionMenu(const CRectangle& size, CControlListener* listener, std::int32_t tag,
              CBitmap* background = nullptr, std::int32_t style = 0);
  // Gives back the submenus and the scheme.
  ~COptionMenu() override;

  // The current entry's title, drawn as the parameter display draws its text.
  void paint(CDrawContext* context) override;
  // Left or right button: pops the menu up at the press.
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  // Up and Down: the previous or next entry that can be chosen; 1 handled, -1 not.
  std::int32_t handleKeyDown(const VstKeyCode& keyCode) override;
  // One notch: one entry that can be chosen up (positive) or down the list.
  bool handleWheel(CDrawContext* context, const CPosition& where, float distance) override;
  bool isKindOf(const char* className) const override;

  // Adds an entry before index (-1 or beyond the end: at the end); a title of "-" adds a
  // separator. flags: kMenuEntry... bits. False for a null title.
  virtual bool addEntry(const char* title, std::int32_t index = -1, std::int32_t flags = 0);
  // Adds an entry at the end that opens submenu (retained). False for a null submenu or title.
  virtual bool addSubMenu(COptionMenu* submenu, const char* title);
  virtual bool addSeparator(std::int32_t index = -1);
  // False for an index outside the entries.
  virtual bool removeEntry(std::int32_t index);
  virtual void removeAllEntries();
  virtual std::int32_t getNbEntries() const;
  // Copies the entry's title into text (kTextBufferSize bytes, cut to fit); false (and an
  // empty text) outside the entries or for a separator.
  virtual bool getEntry(std::int32_t index, char* text) const;
  // The setters answer false for an index outside the entries.
  virtual bool checkEntry(std::int32_t index, bool checked);
  // Checks the entry and unchecks every other.
  virtual bool checkEntryAlone(std::int32_t index);
  virtual bool isCheckedEntry(std::int32_t index) const;
  virtual bool enableEntry(std::int32_t index, bool enabled);
  virtual bool isEnabledEntry(std::int32_t index) const;
  virtual bool isSeparator(std::int32_t index) const;
  // The submenu the entry opens, or null.
  virtual COptionMenu* getSubMenu(std::int32_t index) const;

  // The index of the current entry, -1 when the value names none.
  virtual std::int32_t getCurrentIndex() const;
  // Makes an entry current (the value); no listener call. False outside the entries.
  virtual bool setCurrent(std::int32_t index);
  // The current entry's title, as getEntry.
  virtual bool getCurrent(char* text) const;

  // Retained; null: the system's look.
  virtual void setScheme(COptionMenuScheme* scheme);
  virtual COptionMenuScheme* getScheme() const;

  // Shows the menu at where (frame coordinates) in frame's window and runs it until it closes;
  // a choice is handled as a click's is. True when an entry was chosen. False, choosing
  // nothing, without a frame, with a closed frame or without entries.
  virtual bool popup(CFrame* frame, const CPosition& where);
  // The menu (this one or a submenu) and the entry of the last popup's choice; null and -1
  // when it chose nothing.
  virtual COptionMenu* getLastItemMenu(std::int32_t& index) const;
  // The entry index of the last choice within its menu; -1 when it chose nothing.
  virtual std::int32_t getLastResult() const;

 protected:
  friend class COptionMenuTreeBuilder;

  struct Entry {
    std::string title;
    std::int32_t flags = 0;
    COptionMenu* submenu = nullptr;  // one counted reference while set
  };

  bool validIndex(std::int32_t index) const;
  bool choosable(std::int32_t index) const;
  // The range follows the entries.
  void updateRange();
  // Moves to the next (direction 1) or previous (-1) entry that can be chosen, as one edit;
  // nothing at the ends.
  void stepEntry(CDrawContext* context, std::int32_t direction);
  // Keeps a reference on a submenu (not on this menu itself, which would never go).
  void setLastMenu(COptionMenu* menu);

  std::vector<Entry> entries;
  COptionMenuScheme* scheme = nullptr;  // one counted reference while set
  COptionMenu* lastMenu = nullptr;      // this menu, or a submenu holding one counted reference
  std::int32_t lastResult = -1;
};

}  // namespace QGUI
