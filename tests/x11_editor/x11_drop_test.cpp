// Drops on a frame window of the X11 back end, with the test as the drag source speaking XDND
// on a connection of its own: text and file lists (file URIs decoded, links resolved to their
// targets, other URIs left out) reach the view under the pointer through CDragContainer, and a
// drag that leaves ends without a drop.
#include <gtest/gtest.h>
#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/drag_container.h"
#include "gui/frame.h"
#include "gui/platform/events.h"
#include "gui/view.h"
// Xlib's macros (None, Bool) clash with GoogleTest's names: after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace QGUI;

// One dropped item as the walk handed it over: its type, its bytes read up to the first zero, and
// the size the container reported, which the tests compare with the byte length on their own.
struct Item {
  std::int32_t type;
  std::string data;
  std::int32_t size;
};

// A view that takes drops and keeps what it was handed.
class DropView : public CView {
 public:
  explicit DropView(const CRectangle& r) : CView(r) {}
  void handleDragEnter(CDrawContext*, CDragContainer*, const CPosition&) override { ++enters; }
  void handleDragLeave(CDrawContext*, CDragContainer*, const CPosition&) override { ++leaves; }
  void handleDragMove(CDrawContext*, CDragContainer*, const CPosition&) override { ++moves; }
  // Copies everything out during the drop, because the container is only looked at inside this
  // call; the assertions run after the drop has finished.
  bool handleDrop(CDrawContext*, CDragContainer* drag, const CPosition&) override {
    ++drops;
    count = drag->getCount();
    firstType = drag->itemType(0);
    items.clear();
    std::int32_t size = 0, type = 0;
    for (void* item = drag->firstItem(size, type); item; item = drag->nextItem(size, type))
      items.push_back({type, static_cast<const char*>(item), size});
    // A full walk ends in null; the first item comes again after it.
    restarted = drag->firstItem(size, type) != nullptr || items.empty();
    return true;
  }
  // -1 and -2 stand for a drop that never set count and firstType, so a test whose drop did not
  // happen fails on them.
  int enters = 0, leaves = 0, moves = 0, drops = 0, count = -1, firstType = -2;
  bool restarted = false;
  std::vector<Item> items;
};

class X11DropTest : public ::testing::Test {
 protected:
  // Waits for MapNotify so the host is mapped before the frame is built inside it and the pointer
  // is warped to (50, 50) over it.
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const int screen = DefaultScreen(display);
    host = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display, host, StructureNotifyMask);
    XMapWindow(display, host);
    XEvent event;
    do XWindowEvent(display, host, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    // An unmapped 1x1 window stands in as the drag source: its id goes into l[0] of every message,
    // and it owns XdndSelection.
    source = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1, 1, 0, 0, 0);
    // The tests use these by position: 0 Enter, 1 Position, 2 Status, 3 Leave, 4 Drop, 5 Finished,
    // 6 Selection, 7 ActionMove, 8 Aware.
    for (const char* name : {"XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop",
                             "XdndFinished", "XdndSelection", "XdndActionMove", "XdndAware"})
      atoms.push_back(XInternAtom(display, name, False));

    frame = new CFrame(CRectangle(0, 0, 200, 100),
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(host)), nullptr);
    view = new DropView(CRectangle(0, 0, 200, 100));
    frame->addChild(view);
    ASSERT_TRUE(frame->isDropActive());
    XWarpPointer(display, None, host, 0, 0, 0, 0, 50, 50);
    XSync(display, False);
    // The messages go to the frame's own native window, not to the host that holds it.
    target = static_cast<::Window>(
        reinterpret_cast<std::uintptr_t>(platform::nativeWindow(frame->getFrameWindow())));
  }

  void TearDown() override {
    // The frame is released before the host window and the connection it was built on are
    // destroyed.
    if (frame) frame->release();
    XDestroyWindow(display, source);
    XDestroyWindow(display, host);
    XCloseDisplay(display);
  }

  Atom atom(const char* name) { return XInternAtom(display, name, False); }

  // Builds an XDND client message in format 32, with the source in l[0] and the callers' values in
  // l[1] to l[4]. XSync sends it before the frame's side is run.
  void send(Atom type, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XSync(display, False);
  }

  // Runs both sides (the frame's events, the source's answers to data requests) until a
  // message of the given type comes back to the source; false after a generous bound.
  bool runUntil(Atom reply, long* firstData = nullptr) {
    // Each round waits at most 5 ms in poll, so 2000 rounds give up after roughly ten seconds.
    for (int i = 0; i < 2000; ++i) {
      platform::handlePendingEvents();
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        // The frame asks for the data while the test waits for a status, so requests are answered
        // right here; left unanswered, the data would never arrive.
        if (event.type == SelectionRequest) answer(event.xselectionrequest);
        if (event.type == ClientMessage && event.xclient.message_type == reply) {
          // l[1] holds the flags of XdndStatus and XdndFinished, and bit 0 means accepted.
          if (firstData) *firstData = event.xclient.data.l[1];
          return true;
        }
      }
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, 5);
    }
    return false;
  }

  // Whatever target is asked for, the same payload bytes are written in format 8 into the
  // requestor's property, and then the requestor is notified.
  void answer(const XSelectionRequestEvent& request) {
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.time = request.time;
    notify.xselection.property = request.property;
    XChangeProperty(display, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(payload.data()),
                    static_cast<int>(payload.size()));
    XSendEvent(display, request.requestor, False, NoEventMask, &notify);
    XSync(display, False);
  }

  // Enters with one type and moves to (50, 50); true once the frame has answered with a
  // status after the data came.
  bool enter(const char* type) {
    // The source owns XdndSelection before it enters, so the frame's data request reaches this
    // connection.
    XSetSelectionOwner(display, atoms[6], source, CurrentTime);
    // 5 << 24 puts protocol version 5 in the top byte and leaves bit 0 clear, so the one type in
    // l[2] is the whole list.
    send(atoms[0], 5L << 24, static_cast<long>(atom(type)), 0, 0);
    // The position is packed as x << 16 | y, here (50 << 16) | 50 = 3276850, and the action asked
    // for is move.
    send(atoms[1], 0, (50L << 16) | 50, CurrentTime, static_cast<long>(atoms[7]));
    long status = 0;
    // The first status may come before the data; positions go on until the views know.
    for (int i = 0; i < 50 && view->enters == 0; ++i) {
      if (!runUntil(atoms[2], &status)) return false;
      if (view->enters == 0)
        send(atoms[1], 0, (50L << 16) | 50, CurrentTime, static_cast<long>(atoms[7]));
    }
    // Succeeds only after exactly one enter on the view and a status with bit 0 set.
    return view->enters == 1 && (status & 1);
  }

  bool dropAndFinish() {
    send(atoms[4], 0, CurrentTime, 0, 0);
    long accepted = 0;
    return runUntil(atoms[5], &accepted) && (accepted & 1);
  }

  Display* display = nullptr;
  ::Window host = 0, source = 0, target = 0;
  std::vector<Atom> atoms;
  CFrame* frame = nullptr;
  DropView* view = nullptr;
  std::string payload;
};

TEST_F(X11DropTest, TextArrivesAsOneTextItem) {
  // The payload holds a two-byte UTF-8 sequence, so the expected size of 12 counts bytes, not
  // characters.
  payload = "hello w\xc3\xb6rld";
  ASSERT_TRUE(enter("UTF8_STRING"));
  ASSERT_TRUE(dropAndFinish());
  EXPECT_EQ(view->drops, 1);
  EXPECT_EQ(view->count, 1);
  EXPECT_EQ(view->firstType, CDragContainer::kText);
  ASSERT_EQ(view->items.size(), 1u);
  EXPECT_EQ(view->items[0].type, CDragContainer::kText);
  EXPECT_EQ(view->items[0].data, payload);
  EXPECT_EQ(view->items[0].size, static_cast<std::int32_t>(payload.size()));
  EXPECT_TRUE(view->restarted);
}

TEST_F(X11DropTest, FileListsGiveLocalPathsWithLinksResolved) {
  char pattern[] = "/tmp/qln-drop-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // The path is made canonical so that the expected paths match the ones the frame builds with
  // links resolved.
  const std::filesystem::path dir = std::filesystem::canonical(pattern);
  std::ofstream(dir / "a b.txt") << "a";
  std::ofstream(dir / "target.txt") << "t";
  std::filesystem::create_symlink(dir / "target.txt", dir / "link");
  std::filesystem::create_symlink(dir / "missing", dir / "broken");
  // Reading at most size - 1 bytes into the zeroed buffer keeps a terminating zero even when the
  // name is cut off.
  char hostName[HOST_NAME_MAX + 1] = {};
  gethostname(hostName, sizeof hostName - 1);

  const std::string d = dir.string();
  // There are seven lines and four files: the comment line, the http URI and the file URI on
  // another host are left out; %20 is decoded; the link becomes target.txt; the broken link stays
  // as it is; the own host name and the bare "file:" form are accepted; and the last line has no
  // CRLF.
  payload =
      "# a comment line\r\n"
      "file://" +
      d +
      "/a%20b.txt\r\n"
      "file://localhost" +
      d +
      "/link\r\n"
      "http://example.invalid/skipped\r\n"
      "file://elsewhere.invalid" +
      d +
      "/target.txt\r\n"
      "file://" +
      std::string(hostName) + d +
      "/broken\r\n"
      "file:" +
      d + "/target.txt";
  ASSERT_TRUE(enter("text/uri-list"));
  ASSERT_TRUE(dropAndFinish());
  const std::vector<std::string> expected = {d + "/a b.txt", d + "/target.txt", d + "/broken",
                                             d + "/target.txt"};
  EXPECT_EQ(view->count, 4);
  // Every item, the first one included, comes out as a file path with its byte length as its size.
  EXPECT_EQ(view->firstType, CDragContainer::kFile);
  ASSERT_EQ(view->items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(view->items[i].type, CDragContainer::kFile);
    EXPECT_EQ(view->items[i].data, expected[i]);
    EXPECT_EQ(view->items[i].size, static_cast<std::int32_t>(expected[i].size()));
  }
  EXPECT_TRUE(view->restarted);
  std::filesystem::remove_all(dir);
}

TEST_F(X11DropTest, ADragThatLeavesEndsWithoutADropAndTheNextOneStartsAfresh) {
  payload = "first";
  ASSERT_TRUE(enter("UTF8_STRING"));
  send(atoms[3], 0, 0, 0, 0);  // leave
  // Pumps the frame's events until the view has seen the leave, at most 2000 times.
  for (int i = 0; i < 2000 && view->leaves == 0; ++i) platform::handlePendingEvents();
  EXPECT_EQ(view->leaves, 1);
  EXPECT_EQ(view->drops, 0);

  // enter() asks for exactly one enter on the view, so the count goes back to zero before the
  // second drag.
  view->enters = 0;
  payload = "second";
  // The second drag must hand over the new payload, not the data kept from the drag that left.
  ASSERT_TRUE(enter("UTF8_STRING"));
  ASSERT_TRUE(dropAndFinish());
  ASSERT_EQ(view->items.size(), 1u);
  EXPECT_EQ(view->items[0].data, "second");
}

TEST_F(X11DropTest, TheFrameWindowAnnouncesItselfAsADropTargetWhileActive) {
  // The frame is aware when XdndAware holds one item, whatever its type.
  const auto aware = [&] {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, target, atoms[8], 0, 1, False, AnyPropertyType, &type, &format,
                       &items, &after, &data);
    const bool has = data && items == 1;
    if (data) XFree(data);
    return has;
  };
  EXPECT_TRUE(aware());
  // Switching drop off takes the XdndAware property away from the frame window, and switching it
  // on again puts it back.
  EXPECT_TRUE(frame->setDropActive(false));
  EXPECT_FALSE(frame->isDropActive());
  EXPECT_FALSE(aware());
  EXPECT_TRUE(frame->setDropActive(true));
  EXPECT_TRUE(aware());
}

}  // namespace
