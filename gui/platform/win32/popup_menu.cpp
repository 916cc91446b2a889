// Win32 popup menus: the system's own popup menu, run by TrackPopupMenu in the system's modal
// loop, which also keeps it on the screen. A style's colours and font are drawn owner-drawn.
//
// The menu's owner is a hidden top-level window of this file's own class, registered by the
// plug-in's module: the owner gets the measure and draw requests of owner-drawn entries and the
// idle timer, which the frame's window procedure must never see, and an unowned window survives
// a host that destroys the frame's window (and all its descendants) from inside the idle step.
#include "gui/platform/popup_menu.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace QGUI::platform {

namespace {

constexpr UINT_PTR kIdleTimer = 1;
// Below the interface's 50 ms even when a timer message comes late.
constexpr UINT kIdleInterval = 25;
// Deeper trees (or a submenu that contains itself) show their entry disabled instead.
constexpr int kMaxDepth = 16;
// Command 0 means "nothing chosen", and the system's menu messages carry 16-bit commands.
constexpr std::size_t kMaxCommands = 0xFFFE;

// Owner-drawn layout, in pixels.
constexpr int kVerticalPadding = 3;
constexpr int kSeparatorHeight = 7;
constexpr int kTextGap = 4;

std::wstring widen(const char* utf8) {
  if (!utf8 || !*utf8) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (length <= 1) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

// An entry as the owner draws it; the menu item's data points here.
struct DrawnEntry {
  std::wstring title;
  bool separator = false;
  bool disabled = false;
  bool checked = false;
};

// Everything one open menu made, released on every way out by the destructor.
struct MenuRun {
  explicit MenuRun(const PopupMenuParams& p) : params(p) {}
  ~MenuRun() {
    if (owner) {
      KillTimer(owner, kIdleTimer);
      SetWindowLongPtrW(owner, GWLP_USERDATA, 0);
      DestroyWindow(owner);
    }
    if (registeredClass) UnregisterClassW(className, instance);
    if (menu) DestroyMenu(menu);  // with its submenus
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(backBrush),
          static_cast<HGDIOBJ>(selectedBrush), static_cast<HGDIOBJ>(separatorBrush)})
      if (object) DeleteObject(object);
  }
  MenuRun(const MenuRun&) = delete;
  MenuRun& operator=(const MenuRun&) = delete;

  const PopupMenuParams& params;
  HMENU menu = nullptr;
  std::vector<std::int32_t> ids;  // the entry id of command n at [n - 1]
  std::vector<std::unique_ptr<DrawnEntry>> drawn;
  HFONT font = nullptr;
  HBRUSH backBrush = nullptr, selectedBrush = nullptr, separatorBrush = nullptr;
  HINSTANCE instance = nullptr;
  wchar_t className[48] = L"";
  bool registeredClass = false;
  HWND owner = nullptr;
  bool stopped = false;  // the idle step asked to close
  bool inIdle = false;
};

COLORREF textColor(const PopupMenuStyle& s) {
  return RGB(s.textRed, s.textGreen, s.textBlue);
}
COLORREF backColor(const PopupMenuStyle& s) {
  return RGB(s.backRed, s.backGreen, s.backBlue);
}
COLORREF selectedTextColor(const PopupMenuStyle& s) {
  return RGB(s.selectedTextRed, s.selectedTextGreen, s.selectedTextBlue);
}
COLORREF selectedBackColor(const PopupMenuStyle& s) {
  return RGB(s.selectedBackRed, s.selectedBackGreen, s.selectedBackBlue);
}
COLORREF disabledTextColor(const PopupMenuStyle& s) {
  return RGB(s.disabledTextRed, s.disabledTextGreen, s.disabledTextBlue);
}
COLORREF separatorColor(const PopupMenuStyle& s) {
  return RGB(s.separatorRed, s.separatorGreen, s.separatorBlue);
}

// The system menu reads '&' as the mark of a mnemonic; titles are shown as they are given.
std::wstring systemTitle(const std::wstring& title) {
  std::wstring out;
  out.reserve(title.size());
  for (wchar_t c : title) {
    out += c;
    if (c == L'&') out += L'&';
  }
  return out;
}

bool appendItem(MenuRun& run, HMENU menu, const PopupMenuEntry& entry, UINT state, UINT command,
                HMENU submenu) {
  const bool separator = (entry.flags & popupEntrySeparator) != 0;
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
  info.fState = state;
  info.wID = command;
  if (submenu) {
    info.fMask |= MIIM_SUBMENU;
    info.hSubMenu = submenu;
  }
  std::wstring title;
  if (run.params.style) {
    auto drawn = std::make_unique<DrawnEntry>();
    drawn->title = separator ? std::wstring() : widen(entry.title);
    drawn->separator = separator;
    drawn->disabled = (state & MFS_GRAYED) != 0;
    drawn->checked = (state & MFS_CHECKED) != 0;
    info.fType = MFT_OWNERDRAW | (separator ? MFT_SEPARATOR : 0);
    info.fMask |= MIIM_DATA;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(drawn.get());
    run.drawn.push_back(std::move(drawn));
  } else if (separator) {
    info.fType = MFT_SEPARATOR;
  } else {
    title = systemTitle(widen(entry.title));
    info.fMask |= MIIM_STRING;
    info.dwTypeData = title.data();
  }
  return InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info) != 0;
}

HMENU buildMenu(MenuRun& run, const PopupMenuItems& items, int depth) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (std::int32_t i = 0; i < items.count; ++i) {
    const PopupMenuEntry& entry = items.entries[i];
    UINT state = 0;
    if (entry.flags & popupEntryDisabled) state |= MFS_GRAYED;
    if (entry.flags & popupEntryChecked) state |= MFS_CHECKED;
    UINT command = 0;
    HMENU submenu = nullptr;
    if (entry.flags & popupEntrySeparator) {
      state = 0;
    } else if (entry.submenu) {
      const PopupMenuItems& sub = *entry.submenu;
      if (depth < kMaxDepth && sub.entries && sub.count > 0)
        submenu = buildMenu(run, sub, depth + 1);
      // A submenu that shows nothing is an entry that cannot be opened.
      if (submenu && GetMenuItemCount(submenu) <= 0) {
        DestroyMenu(submenu);
        submenu = nullptr;
      }
      if (!submenu) state |= MFS_GRAYED;
    } else if (entry.id >= 0 && run.ids.size() < kMaxCommands) {
      run.ids.push_back(entry.id);
      command = static_cast<UINT>(run.ids.size());
    } else {
      state |= MFS_GRAYED;  // nothing it could answer
    }
    if (!appendItem(run, menu, entry, state, command, submenu) && submenu) DestroyMenu(submenu);
  }
  return menu;
}

const DrawnEntry* drawnEntryOf(const MenuRun& run, ULONG_PTR data) {
  for (const auto& entry : run.drawn)
    if (reinterpret_cast<ULONG_PTR>(entry.get()) == data) return entry.get();
  return nullptr;
}

void measureEntry(MenuRun& run, HWND owner, MEASUREITEMSTRUCT& measure) {
  const DrawnEntry* entry = drawnEntryOf(run, measure.itemData);
  if (!entry) return;
  if (entry->separator) {
    measure.itemWidth = 0;
    measure.itemHeight = kSeparatorHeight;
    return;
  }
  HDC dc = GetDC(owner);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, run.font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SIZE size = {};
  GetTextExtentPoint32W(dc, entry->title.c_str(), static_cast<int>(entry->title.size()), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(owner, dc);
  const int height = metrics.tmHeight + 2 * kVerticalPadding;
  measure.itemHeight = static_cast<UINT>(height);
  // A square column on the left for the check mark; the system adds room for a submenu's arrow.
  measure.itemWidth = static_cast<UINT>(height + size.cx + kTextGap);
}

void drawCheckMark(HDC dc, const RECT& box, COLORREF color) {
  const int size = std::max<int>(4, (box.bottom - box.top) / 3);
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  const POINT points[3] = {
      {cx - size, cy}, {cx - size / 3, cy + size * 2 / 3}, {cx + size, cy - size * 2 / 3}};
  HPEN pen = CreatePen(PS_SOLID, 2, color);
  if (!pen) return;
  HGDIOBJ old = SelectObject(dc, pen);
  Polyline(dc, points, 3);
  if (old) SelectObject(dc, old);
  DeleteObject(pen);
}

void drawEntry(MenuRun& run, const DRAWITEMSTRUCT& draw) {
  const DrawnEntry* entry = drawnEntryOf(run, draw.itemData);
  if (!entry || !run.params.style) return;
  const PopupMenuStyle& style = *run.params.style;
  HDC dc = draw.hDC;
  RECT r = draw.rcItem;
  // A disabled entry never shows as chosen, not even under the pointer or the arrow keys.
  const bool selected = (draw.itemState & ODS_SELECTED) != 0 && !entry->disabled;
  FillRect(dc, &r, selected ? run.selectedBrush : run.backBrush);
  if (entry->separator) {
    RECT line{r.left + kTextGap, (r.top + r.bottom) / 2, r.right - kTextGap,
              (r.top + r.bottom) / 2 + 1};
    FillRect(dc, &line, run.separatorBrush);
    return;
  }
  const COLORREF ink = entry->disabled ? disabledTextColor(style)
                       : selected      ? selectedTextColor(style)
                                       : textColor(style);
  const int column = r.bottom - r.top;
  if (entry->checked) drawCheckMark(dc, RECT{r.left, r.top, r.left + column, r.bottom}, ink);
  RECT text{r.left + column, r.top, r.right - kTextGap, r.bottom};
  HGDIOBJ oldFont = SelectObject(dc, run.font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, ink);
  DrawTextW(dc, entry->title.c_str(), static_cast<int>(entry->title.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
}

void idle(MenuRun& run) {
  // The host's event loop may run inside the idle step and hand this window its timer again.
  if (run.stopped || run.inIdle || !run.params.idle) return;
  run.inIdle = true;
  const bool keepOpen = run.params.idle(run.params.client);
  run.inIdle = false;
  if (keepOpen || run.stopped) return;
  run.stopped = true;
  KillTimer(run.owner, kIdleTimer);
  EndMenu();
}

LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* run = reinterpret_cast<MenuRun*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_TIMER:
      if (wParam != kIdleTimer) break;
      if (run) idle(*run);
      return 0;
    case WM_ENTERIDLE:
      // Sent whenever the menu's loop has handled what was waiting.
      if (run && wParam == MSGF_MENU) idle(*run);
      return 0;
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (!run || !measure || measure->CtlType != ODT_MENU) break;
      measureEntry(*run, window, *measure);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (!run || !draw || draw->CtlType != ODT_MENU) break;
      drawEntry(*run, *draw);
      return TRUE;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HINSTANCE moduleOfThisCode() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ownerProc), &module);
  return module;
}

// The hidden owner window, of a class registered for this menu unless an open menu of the
// module (one opened from an idle step) has it registered already.
bool makeOwner(MenuRun& run) {
  run.instance = run.params.module ? static_cast<HINSTANCE>(run.params.module) : moduleOfThisCode();
  std::swprintf(run.className, sizeof run.className / sizeof run.className[0], L"PopupMenuOwner%p",
                static_cast<void*>(run.instance));
  WNDCLASSW existing = {};
  if (!GetClassInfoW(run.instance, run.className, &existing)) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ownerProc;
    windowClass.hInstance = run.instance;
    windowClass.lpszClassName = run.className;
    run.registeredClass = RegisterClassW(&windowClass) != 0;
    if (!run.registeredClass) return false;
  }
  run.owner = CreateWindowExW(WS_EX_TOOLWINDOW, run.className, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, run.instance, nullptr);
  if (!run.owner) return false;
  SetWindowLongPtrW(run.owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run));
  return true;
}

bool makeStyleObjects(MenuRun& run) {
  const PopupMenuStyle& style = *run.params.style;
  const std::wstring face = widen(style.fontFace ? style.fontFace : "");
  // A negative height asks for the character height rather than the cell height.
  run.font = CreateFontW(-std::max<std::int32_t>(style.fontHeight, 1), 0, 0, 0, FW_NORMAL, FALSE,
                         FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face.c_str());
  run.backBrush = CreateSolidBrush(backColor(style));
  run.selectedBrush = CreateSolidBrush(selectedBackColor(style));
  run.separatorBrush = CreateSolidBrush(separatorColor(style));
  return run.font && run.backBrush && run.selectedBrush && run.separatorBrush;
}

}  // namespace

std::int32_t runPopupMenu(const PopupMenuParams& params) {
  HWND parent = reinterpret_cast<HWND>(params.parent);
  if (!params.items || !params.items->entries || params.items->count <= 0 || !parent ||
      !IsWindow(parent))
    return -1;
  MenuRun run(params);
  if (params.style && !makeStyleObjects(run)) return -1;
  run.menu = buildMenu(run, *params.items, 0);
  if (!run.menu || GetMenuItemCount(run.menu) <= 0) return -1;
  if (params.style) {
    // The frame around the entries, in the entries' background.
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND | MIM_APPLYTOSUBMENUS;
    info.hbrBack = run.backBrush;
    SetMenuInfo(run.menu, &info);
  }
  if (!makeOwner(run)) return -1;

  POINT at{params.x, params.y};
  ClientToScreen(parent, &at);
  // A menu closes on a click outside only while its thread is the foreground one. The click
  // that opens it brings the host's window forward, except in hosts that keep the activation
  // to themselves; the menu does what the click would have done.
  HWND top = GetAncestor(parent, GA_ROOT);
  if (top && GetForegroundWindow() != top) SetForegroundWindow(top);
  if (params.idle) SetTimer(run.owner, kIdleTimer, kIdleInterval, nullptr);
  const auto command = static_cast<UINT>(
      TrackPopupMenu(run.menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x,
                     at.y, 0, run.owner, nullptr));
  if (run.stopped || command == 0 || command > run.ids.size()) return -1;
  return run.ids[command - 1];
}

}  // namespace QGUI::platform
