// The frame on the Win32 back end, driven with real messages sent to real windows: painting an
// update rectangle through the back buffer, presses, wheel notches and fractions, destruction,
// messages for a window without a frame, the resizing climb through nested windows, cursors,
// the window class's use count, and the native text entry of a field.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gui/constants.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/library_module.h"
#include "gui/platform/input.h"
#include "gui/text_edit.h"
#include "gui/view.h"

namespace {

using namespace QGUI;

class RecordingView : public CView {
 public:
  explicit RecordingView(const CRectangle& rect) : CView(rect) {}
  void paint(CDrawContext* context) override {
    ++paints;
    context->setBrushColor(color);
    context->drawRectangle(bounds, kDrawFill);
    CView::paint(context);
  }
  void mouseDown(CDrawContext*, const CPosition& where, int32_t) override {
    ++presses;
    lastWhere = where;
  }
  bool handleWheel(CDrawContext*, const CPosition& where, float distance) override {
    ++wheels;
    lastWhere = where;
    lastDistance = distance;
    return true;
  }
  CRgbaColor color{255, 0, 0, 255};
  int paints = 0, presses = 0, wheels = 0;
  CPosition lastWhere{-1, -1};
  float lastDistance = 0.0f;
};

struct RecordingEditor : CFrameEditor {
  void idleStep() override {}
  std::uint32_t ticks() override { return GetTickCount(); }
  void beginEdit(std::int32_t index) override { log += "begin " + std::to_string(index) + ";"; }
  void endEdit(std::int32_t index) override { log += "end " + std::to_string(index) + ";"; }
  bool requestHostResize(std::int32_t, std::int32_t) override { return false; }
  std::string log;
};

struct RecordingListener : CControlListener {
  void valueChanged(CDrawContext*, CControl* control) override {
    char text[256] = "";
    static_cast<CTextEdit*>(control)->getText(text);
    texts.push_back(text);
  }
  std::vector<std::string> texts;
};

// Host windows of the tests: a plain class whose procedure counts the wheel turns it gets.
int parentWheels = 0;
LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEWHEEL) ++parentWheels;
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeWindow(HWND parent, DWORD style, int width, int height, const char* className = nullptr) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA c = {};
    c.lpfnWndProc = hostProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "FrameTestHost";
    registered = RegisterClassA(&c) != 0;
  }
  CLIENTCREATESTRUCT mdi = {};
  HWND w = CreateWindowExA(0, className ? className : "FrameTestHost", "host", style, 10, 10, width,
                           height, parent, nullptr, GetModuleHandleA(nullptr),
                           className ? &mdi : nullptr);
  EXPECT_NE(w, nullptr);
  return w;
}

SIZE outerSize(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

bool classRegistered() {
  WNDCLASSA info;
  return GetClassInfoA(static_cast<HINSTANCE>(gLibraryModule), windowClassName, &info) != 0;
}

void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

COLORREF pixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

class FrameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLibraryModule = GetModuleHandleA(nullptr);
    host = makeWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 200);
    frame = new CFrame(CRectangle(0, 0, 200, 100), host, &editor);
    view = new RecordingView(CRectangle(0, 0, 200, 100));
    frame->addChild(view);
    window = static_cast<HWND>(platform::nativeWindow(frame->getFrameWindow()));
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
  }
  void TearDown() override {
    delete frame;
    if (IsWindow(host)) DestroyWindow(host);
    pump();
  }
  POINT screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
  }

  RecordingEditor editor;
  HWND host = nullptr;
  HWND window = nullptr;
  CFrame* frame = nullptr;
  RecordingView* view = nullptr;
};

TEST_F(FrameWindowTest, ChildWindowOfTheHostWithTheLibrarysClass) {
  EXPECT_EQ(GetParent(window), host);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Plugin%p", gLibraryModule);
  EXPECT_STREQ(name, expected);
  char title[16] = "";
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Window");
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);
}

// Only the update rectangle is drawn again and copied to the window: a colour changed behind
// the frame's back shows inside it and nowhere else.
TEST_F(FrameWindowTest, PaintCopiesTheUpdateRectangleFromTheBackBuffer) {
  EXPECT_EQ(pixel(window, 50, 50), RGB(255, 0, 0));
  const int paints = view->paints;
  view->color = {0, 0, 255, 255};
  RECT update{10, 20, 40, 30};
  InvalidateRect(window, &update, FALSE);
  UpdateWindow(window);
  EXPECT_EQ(view->paints, paints + 1);
  EXPECT_EQ(pixel(window, 10, 20), RGB(0, 0, 255));
  EXPECT_EQ(pixel(window, 39, 29), RGB(0, 0, 255));
  EXPECT_EQ(pixel(window, 40, 29), RGB(255, 0, 0));
  EXPECT_EQ(pixel(window, 39, 30), RGB(255, 0, 0));
  EXPECT_EQ(pixel(window, 9, 20), RGB(255, 0, 0));

  // A paint message without an update region draws nothing.
  SendMessageA(window, WM_PAINT, 0, 0);
  EXPECT_EQ(view->paints, paints + 1);
}

TEST_F(FrameWindowTest, PressesReachTheViewAtTheirClientPosition) {
  for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    SCOPED_TRACE(message);
    const int presses = view->presses;
    EXPECT_EQ(SendMessageA(window, message, 0, MAKELPARAM(25, 35)), 0);
    EXPECT_EQ(view->presses, presses + 1);
    EXPECT_EQ(view->lastWhere, CPosition(25, 35));
  }
  // Button releases, double clicks and moves are not presses.
  const int presses = view->presses;
  SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(25, 35));
  SendMessageA(window, WM_LBUTTONDBLCLK, 0, MAKELPARAM(25, 35));
  SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(25, 35));
  EXPECT_EQ(view->presses, presses);
}

TEST_F(FrameWindowTest, WheelNotchesAndFractionsAtTheirFramePosition) {
  struct Case {
    short delta;
    float distance;
  };
  for (const Case& c :
       {Case{120, 1.0f}, Case{-120, -1.0f}, Case{60, 0.5f}, Case{-30, -0.25f}, Case{240, 2.0f}}) {
    SCOPED_TRACE(c.delta);
    const POINT p = screen(70, 45);
    const int wheels = parentWheels;
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), MAKELPARAM(p.x, p.y));
    EXPECT_FLOAT_EQ(view->lastDistance, c.distance);
    EXPECT_EQ(view->lastWhere, CPosition(70, 45));
    EXPECT_EQ(parentWheels, wheels + 1) << "the turn is passed on to the parent as well";
  }
}

// The host destroys its window (and with it the frame's) before closing the editor.
TEST_F(FrameWindowTest, DestroyedWindowLeavesAClosedFrame) {
  EXPECT_TRUE(frame->isDropActive());
  DestroyWindow(host);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(frame->isOpen());
  EXPECT_FALSE(frame->isDropActive()) << "the drop target goes with the window";
  EXPECT_FALSE(frame->setSize(300, 100));
  frame->idle();
  EXPECT_TRUE(classRegistered());
  delete frame;
  frame = nullptr;
  EXPECT_FALSE(classRegistered());
  EXPECT_EQ(windowClassUseCount, 0);
}

// Messages that reach the window once the frame has let go of it get default processing.
TEST_F(FrameWindowTest, MessagesWithoutAFrameGetDefaultProcessing) {
  platform::setWindowUserData(frame->getFrameWindow(), nullptr);
  const int presses = view->presses, paints = view->paints;
  SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(25, 35));
  const POINT p = screen(70, 45);
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  SendMessageA(window, WM_CTLCOLOREDIT, 0, 0);
  EXPECT_EQ(view->presses, presses);
  EXPECT_EQ(view->wheels, 0);
  EXPECT_EQ(view->paints, paints);
  EXPECT_TRUE(frame->isOpen());
  platform::setWindowUserData(frame->getFrameWindow(), frame);
}

TEST_F(FrameWindowTest, CursorsOfEveryKind) {
  struct Case {
    CursorKind kind;
    LPCSTR id;
  };
  HCURSOR defaultCursor = LoadCursorA(nullptr, IDC_IBEAM);
  SetCursor(defaultCursor);
  for (const Case& c : {Case{kCursorWait, IDC_WAIT}, Case{kCursorHSize, IDC_SIZEWE},
                        Case{kCursorVSize, IDC_SIZENS}, Case{kCursorSizeAll, IDC_SIZEALL},
                        Case{kCursorNESWSize, IDC_SIZENESW}, Case{kCursorNWSESize, IDC_SIZENWSE},
                        Case{kCursorNotAllowed, IDC_NO}, Case{kCursorHand, IDC_HAND}}) {
    SCOPED_TRACE(c.kind);
    frame->setCursor(c.kind);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.id));
  }
  // The default, the copy cursor and unknown kinds show the cursor found at the first call.
  for (int kind : {static_cast<int>(kCursorDefault), static_cast<int>(kCursorCopy), 10, -1}) {
    SCOPED_TRACE(kind);
    frame->setCursor(kCursorWait);
    frame->setCursor(static_cast<CursorKind>(kind));
    EXPECT_EQ(GetCursor(), defaultCursor);
  }
}

// setSize without a host that sizes windows climbs the parent chain.
TEST_F(FrameWindowTest, ResizingClimbsThroughNestedWindows) {
  // A host window whose client area a panel of the frame's size fills, and the frame in it.
  delete frame;
  RECT outer{0, 0, 200, 100};
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  DestroyWindow(host);
  host = makeWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, outer.right - outer.left,
                    outer.bottom - outer.top);
  HWND panel = makeWindow(host, WS_CHILD | WS_VISIBLE, 200, 100);
  frame = new CFrame(CRectangle(0, 0, 200, 100), panel, nullptr);
  window = static_cast<HWND>(platform::nativeWindow(frame->getFrameWindow()));
  const SIZE hostBefore = outerSize(host);

  ASSERT_TRUE(frame->setSize(300, 150));
  EXPECT_EQ(outerSize(window).cx, 300);
  EXPECT_EQ(outerSize(window).cy, 150);
  EXPECT_EQ(outerSize(panel).cx, 300);
  EXPECT_EQ(outerSize(panel).cy, 150);
  // The host window grows by as much, keeping its borders and caption.
  EXPECT_EQ(outerSize(host).cx, hostBefore.cx + 100);
  EXPECT_EQ(outerSize(host).cy, hostBefore.cy + 50);
  CRectangle bounds;
  frame->getBounds(bounds);
  EXPECT_EQ(bounds, CRectangle(0, 0, 300, 150));
  EXPECT_FALSE(frame->setSize(300, 150)) << "the current size changes nothing";
}

// A parent more than 80 pixels larger is the host's own and keeps its size; so does an MDI
// client area.
TEST_F(FrameWindowTest, ResizingStopsAtLargerParentsAndMdiClients) {
  struct Case {
    const char* name;
    int parentWidth;
    const char* parentClass;
  };
  for (const Case& c :
       {Case{"larger parent", 400, nullptr}, Case{"MDI client", 200, "MDIClient"}}) {
    SCOPED_TRACE(c.name);
    delete frame;
    HWND parent = makeWindow(host, WS_CHILD | WS_VISIBLE, c.parentWidth, 100, c.parentClass);
    frame = new CFrame(CRectangle(0, 0, 200, 100), parent, nullptr);
    window = static_cast<HWND>(platform::nativeWindow(frame->getFrameWindow()));
    const SIZE parentBefore = outerSize(parent);
    ASSERT_TRUE(frame->setSize(250, 120));
    EXPECT_EQ(outerSize(window).cx, 250);
    EXPECT_EQ(outerSize(window).cy, 120);
    EXPECT_EQ(outerSize(parent).cx, parentBefore.cx);
    EXPECT_EQ(outerSize(parent).cy, parentBefore.cy);
  }
}

// One class per library, registered by the first frame that makes a window and unregistered
// by the last; a frame without a window takes no part.
TEST_F(FrameWindowTest, ClassUseCount) {
  EXPECT_EQ(windowClassUseCount, 1);
  HWND otherHost = makeWindow(nullptr, WS_OVERLAPPEDWINDOW, 300, 200);
  auto* second = new CFrame(CRectangle(0, 0, 100, 50), otherHost, nullptr);
  auto* windowless = new CFrame(CRectangle(0, 0, 100, 50), nullptr, nullptr);
  EXPECT_EQ(windowClassUseCount, 2);
  EXPECT_EQ(windowless->getFrameWindow(), nullptr);
  delete frame;
  frame = nullptr;
  EXPECT_TRUE(classRegistered());
  delete windowless;
  EXPECT_TRUE(classRegistered());
  delete second;
  EXPECT_FALSE(classRegistered());
  EXPECT_EQ(windowClassUseCount, 0);
  DestroyWindow(otherHost);

  // A parent that is no window: no window is made, and the class goes again.
  HWND gone = makeWindow(nullptr, WS_OVERLAPPEDWINDOW, 300, 200);
  DestroyWindow(gone);
  auto* failed = new CFrame(CRectangle(0, 0, 100, 50), gone, nullptr);
  EXPECT_EQ(failed->getFrameWindow(), nullptr);
  EXPECT_EQ(windowClassUseCount, 0);
  EXPECT_FALSE(classRegistered());
  delete failed;
}

// What a control's drag loop may dispatch while it holds the mouse: one waiting paint message,
// never a timer or any other message of the host's.
TEST_F(FrameWindowTest, OnePendingPaintIsDispatchedAndNothingElse) {
  HWND other = makeWindow(host, WS_CHILD | WS_VISIBLE, 50, 50);
  RedrawWindow(host, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const int paints = view->paints;
  PostMessageA(host, WM_USER + 1, 0, 0);
  SetTimer(host, 1, 0, nullptr);
  InvalidateRect(window, nullptr, FALSE);
  InvalidateRect(other, nullptr, FALSE);
  EXPECT_TRUE(platform::dispatchOnePendingPaint());
  EXPECT_EQ(GetUpdateRect(window, nullptr, FALSE) + GetUpdateRect(other, nullptr, FALSE), 1)
      << "exactly one of the two windows was painted";
  EXPECT_TRUE(platform::dispatchOnePendingPaint());
  EXPECT_EQ(view->paints, paints + 1);
  EXPECT_FALSE(platform::dispatchOnePendingPaint());
  MSG message;
  EXPECT_TRUE(PeekMessageA(&message, host, WM_USER + 1, WM_USER + 1, PM_NOREMOVE))
      << "the host's own message waits for the host";
  KillTimer(host, 1);
}

class TextEntryTest : public FrameWindowTest {
 protected:
  void SetUp() override {
    FrameWindowTest::SetUp();
    field = new CTextEdit(CRectangle(20, 30, 120, 50), &listener, 7, "2.5");
    field->setFontColor({10, 200, 30, 255});
    field->setBackColor({40, 50, 60, 255});
    frame->addChild(field);
  }
  // A left click on the field, as the frame hands it on.
  HWND open() {
    auto* context = new CDrawContext(frame, nullptr, frame->getFrameWindow());
    field->mouseDown(context, CPosition(30, 40), kButtonLeft);
    context->release();
    return GetWindow(window, GW_CHILD);
  }

  RecordingListener listener;
  CTextEdit* field = nullptr;
};

TEST_F(TextEntryTest, EditWindowOverTheFieldWithItsTextSelectedAndTheFocus) {
  HWND edit = open();
  ASSERT_NE(edit, nullptr);
  char name[16] = "";
  GetClassNameA(edit, name, sizeof name);
  EXPECT_STREQ(name, "Edit");
  RECT r;
  GetWindowRect(edit, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 50);
  char text[16] = "";
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "2.5");
  DWORD start = 1, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 255);
  EXPECT_EQ(SendMessageA(edit, EM_GETMARGINS, 0, 0), 0);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & (ES_AUTOHSCROLL | ES_CENTER),
            ES_AUTOHSCROLL | ES_CENTER);
  EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
  // The field's font at its table size, normal weight.
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(editor.log, "begin 7;");
}

// The frame colours the edit window with the field's colours, with one brush for the entry.
TEST_F(TextEntryTest, FrameColoursTheEditWindow) {
  HWND edit = open();
  ASSERT_NE(edit, nullptr);
  HDC dc = GetDC(edit);
  const LRESULT brush = SendMessageA(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(edit));
  EXPECT_EQ(GetTextColor(dc), RGB(10, 200, 30));
  EXPECT_EQ(GetBkColor(dc), RGB(40, 50, 60));
  LOGBRUSH info = {};
  ASSERT_NE(brush, 0);
  GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof info, &info);
  EXPECT_EQ(info.lbColor, RGB(40, 50, 60));
  EXPECT_EQ(SendMessageA(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(edit)),
            brush);
  ReleaseDC(edit, dc);
}

// Each way an entry ends: one end of the gesture, the listener told only of a changed text.
TEST_F(TextEntryTest, EntryEndsOnceOnReturnOrFocusLoss) {
  struct Case {
    const char* name;
    const char* typed;
    bool byReturn;
    std::vector<std::string> told;
  };
  for (const Case& c :
       {Case{"Return", "12", true, {"12"}}, Case{"focus loss", "3.5", false, {"3.5"}},
        Case{"Return, same text", "2.5", true, {}}}) {
    SCOPED_TRACE(c.name);
    listener.texts.clear();
    editor.log.clear();
    field->setText("2.5");
    HWND edit = open();
    ASSERT_NE(edit, nullptr);
    SetWindowTextA(edit, c.typed);
    if (c.byReturn)
      SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    else
      SetFocus(host);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(editor.log, "begin 7;end 7;");
    EXPECT_EQ(listener.texts, c.told);
    char text[256] = "";
    field->getText(text);
    EXPECT_STREQ(text, c.typed);
    EXPECT_EQ(frame->focusView(), nullptr);
  }
}

// The host destroys its window while an entry is open: the entry ends once; the closed frame
// then goes without trouble.
TEST_F(TextEntryTest, HostWindowDestroyedWithAnEntryOpen) {
  HWND edit = open();
  ASSERT_NE(edit, nullptr);
  SetWindowTextA(edit, "4");
  DestroyWindow(host);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(editor.log, "begin 7;end 7;");
  delete frame;
  frame = nullptr;
  EXPECT_EQ(editor.log, "begin 7;end 7;");
}

// No edit window can be made (the frame's window is gone): the click's gesture ends at once.
TEST_F(TextEntryTest, FailedEditWindowClosesTheGestureOnce) {
  DestroyWindow(host);
  open();
  EXPECT_EQ(editor.log, "begin 7;end 7;");
  EXPECT_EQ(frame->focusView(), nullptr);
}

}  // namespace
