// The headless back end: a real back end without a window system, for tests.
//
// Native: drawing, with cairo into memory (the same drawing code as the X11 back end), so tests
// read pixels.
// Emulated, all of it in memory and driven by the test: windows with parents, rectangles,
// class names and captions; the window-class registry; a queue of paint requests, presses and
// wheel turns; the pointer, buttons, modifiers and clock (sleeping advances the clock); the text
// entry, typed into and ended by the script; the blending library and system version, which
// tests can take away; OLE calls (counted); drops (none ever arrive).
//
// Scripting of the headless back end for tests: host windows with parents, sizes, class names
// and captions; the frame's child windows and what was drawn onto them; scripted mouse
// position, buttons, modifiers and clock; posted paint requests, presses and wheel turns.
// Nothing here sleeps: sleepMilliseconds advances the scripted clock instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/platform/input.h"
#include "gui/platform/platform_types.h"
#include "gui/platform/popup_menu.h"
#include "gui/platform/window.h"

namespace QGUI::platform::headless {

// Forgets every window (without sending messages), class, cursor, posted paint, input script
// and popup menu script and record, and sets the clock to 0, the double-click time to 500 ms,
// the border thickness to 3, the pointer to (0, 0) with nothing held, the screen to
// 1920 x 1080 and the display scale to 1. Tests call it in their fixture.
void reset();

// ---- windows -----------------------------------------------------------------------------

struct HostWindowParams {
  NativeWindow parent = nullptr;  // null: a top-level window
  const char* className = "HostWindow";
  WindowRect screenRect;  // outer rectangle in screen coordinates
  bool caption = false;   // has a title bar style
  // Offset of the client area inside the outer rectangle (border and title bar).
  std::int32_t clientLeft = 0, clientTop = 0;
};

// A window of the host; child windows are placed at the top-left of its client area.
NativeWindow createHostWindow(const HostWindowParams& params);
// Destroys a window as the window system does: the window itself and then its children, each
// getting the destroy message.
void destroyHostWindow(NativeWindow window);

// Windows stay known (and queries on them safe) until reset, also after being destroyed.
bool windowAlive(NativeWindow window);
std::string windowTitle(NativeWindow window);
// Children in creation order, destroyed ones left out.
std::vector<NativeWindow> childWindows(NativeWindow parent);
// The window behind a handle, as the window functions take it; null for handles the back end
// did not make.
Window* asWindow(NativeWindow window);

// How often registerWindowClass succeeded for the name, and whether it is registered now.
std::int32_t classRegistrations(const char* className);
bool classRegistered(const char* className);

// The client pixel of a window as 0xAARRGGBB (what has been copied onto it); 0 outside.
std::uint32_t windowPixel(NativeWindow window, std::int32_t x, std::int32_t y);

void setFixedFrameThickness(std::int32_t pixels);

// What displayScale answers for every window from now on (as a system set to that scale would;
// values below 1 answer 1).
void setDisplayScale(double scale);

// ---- input and clock ------------------------------------------------------------------------

// Pointer position in screen coordinates.
void setCursorPosition(std::int32_t x, std::int32_t y);
// Physical buttons and modifiers held, as the bits of input.h.
void setInputState(std::uint32_t bits);
void setButtonsSwapped(bool swapped);
void setDoubleClickTime(std::uint32_t milliseconds);
void setTickCount(std::uint32_t ticks);
void advanceTicks(std::uint32_t milliseconds);
// Totals of sleepMilliseconds since reset.
std::uint32_t sleptMilliseconds();
std::int32_t sleepCount();

// A scripted change that takes effect as soon as the clock reaches atTick (checked whenever
// the input or the clock is read and whenever time advances). Steps apply in tick order; steps
// of the same tick in the order they were scheduled.
struct InputStep {
  std::uint32_t atTick = 0;
  bool movesCursor = false;
  std::int32_t x = 0, y = 0;
  bool setsState = false;
  std::uint32_t state = 0;
};
void scheduleInput(const InputStep& step);
void scheduleCursor(std::uint32_t atTick, std::int32_t x, std::int32_t y);
void scheduleState(std::uint32_t atTick, std::uint32_t bits);
std::int32_t pendingInputSteps();

// Called each time asyncInputState is read, after due steps are applied, with the 0-based
// number of the read; lets a test script a drag pass by pass. Null removes it.
void setInputPollHook(std::function<void(std::int32_t pollIndex)> hook);
std::int32_t inputPollCount();
// A safety net against a test whose tracking loop never ends: after this many reads of the
// input state, every button reads as released (default 100000).
void setInputPollLimit(std::int32_t limit);
bool inputPollLimitReached();

// ---- messages ---------------------------------------------------------------------------------

// Queues a paint request for the window; dispatchOnePendingPaint takes the oldest. Requests
// for the same window are merged into one covering both rectangles, as the window system
// merges update regions.
void postPaint(NativeWindow window, const WindowRect& updateRect);
std::int32_t pendingPaints();
// Delivers every pending paint request; answers how many were delivered.
std::int32_t deliverPendingPaints();
// Delivers a paint message at once (client coordinates).
void paintNow(NativeWindow window, const WindowRect& updateRect);
// A button press at a client position, carrying the scripted input state of the moment (which
// is not changed).
void pressButton(NativeWindow window, std::int32_t x, std::int32_t y);
// A press made with the buttons and modifiers heldWithPress (input layer bits), whatever the
// scripted state is when it is handled: a click released before its press is handled.
void pressButton(NativeWindow window, std::int32_t x, std::int32_t y, std::uint32_t heldWithPress);
// A wheel turn at a screen position, in 1/120 notches (positive away from the user).
void turnWheel(NativeWindow window, std::int32_t screenX, std::int32_t screenY, std::int32_t delta);
// Messages the procedures left to default processing since reset, per kind.
std::int32_t defaultProcessed(WindowMessageKind kind);

// ---- cursors ----------------------------------------------------------------------------------

// The shape of the cursor shown now (arrow after reset).
SystemCursor currentCursorShape();
std::int32_t cursorChanges();

// ---- popup menus -----------------------------------------------------------------------------

// The screen that popup menus are kept inside (default (0, 0, 1920, 1080)).
void setScreenRect(const WindowRect& screen);

// The keys a scripted menu is given (PopupNavigation's keys: Return is `choose`).
enum class PopupKey { up, down, left, right, choose, escape };

// What one menu does once it has made `idleCalls` idle calls (each after 20 ms on the clock,
// as a menu waiting for events). Menus take the queued scripts in order; a menu without one
// chooses nothing. An idle call that answers false ends the menu at once with -1.
struct PopupMenuScript {
  enum class Action {
    chooseId,    // a click on the entry with this id: chosen only where a user could choose it
    choosePath,  // a click through the entries with these titles, from the top menu down
    keys,        // the keys in order; the menu closes when one chooses or cancels
    clickOutside,
  };
  Action action = Action::clickOutside;
  std::int32_t id = -1;
  std::vector<std::string> path;
  std::vector<PopupKey> keys;
  std::int32_t idleCalls = 1;
};
void queuePopupMenu(const PopupMenuScript& script);
void queuePopupChoice(std::int32_t id);
void queuePopupPath(std::vector<std::string> titles);
void queuePopupKeys(std::vector<PopupKey> keys);
void queuePopupClickOutside();
std::int32_t pendingPopupScripts();

// What the last menu showed and did.
struct PopupMenuShown {
  struct Entry {
    std::string title;
    std::uint32_t flags = 0;
    std::int32_t id = -1;
    bool hasSubmenu = false;
    std::vector<Entry> submenu;
  };
  std::vector<Entry> entries;
  WindowPoint point;        // the point asked for, in the parent's client coordinates
  WindowPoint screenPoint;  // the same on the screen
  WindowRect placed;        // where the menu went on the screen
  bool insideScreen = false;
  ModuleHandle module = nullptr;
  bool styled = false;  // a scheme's style was given
  PopupMenuStyle style;
  std::string fontFace;  // the style's font, copied
  std::int32_t idleCalls = 0;
  bool scripted = false;
  std::int32_t result = -1;
};
// The menus shown since the reset (an empty menu or one without a parent is not shown).
std::int32_t popupMenusShown();
const PopupMenuShown& lastPopupMenu();
// The size a headless menu has: entries 20 pixels high (separators 8), 7 pixels a character
// and 40 pixels of margins, at least 80 wide.
WindowPoint popupMenuSize(const PopupMenuItems& items);

}  // namespace QGUI::platform::headless
