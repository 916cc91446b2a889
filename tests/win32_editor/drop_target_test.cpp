// The frame window's drop target driven through its COM interface with a data object of the
// test's own: text, a list of three files, and shortcuts (resolved, with the suffix in capitals,
// and broken).
#include <gtest/gtest.h>
#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/drag_container.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/library_module.h"
#include "gui/view.h"

namespace {

using namespace QGUI;

// Offers either text or a file list, each request a fresh block in global memory, as OLE does.
class TestDataObject : public IDataObject {
 public:
  // Each factory returns an object with one reference, which the caller owns and must Release.
  static TestDataObject* text(const std::string& text) {
    auto* d = new TestDataObject;
    d->text_ = text;
    d->hasText_ = true;
    return d;
  }
  static TestDataObject* files(const std::vector<std::string>& names) {
    auto* d = new TestDataObject;
    d->files_ = names;
    d->hasFiles_ = true;
    return d;
  }
  // Offers neither format: every GetData call answers DV_E_FORMATETC.
  static TestDataObject* nothing() { return new TestDataObject; }
  // Counts every GetData call, refused ones included.
  int requests = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  // The object deletes itself when the last reference goes; the private destructor makes Release
  // the only way to free it.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }
  // Each call allocates a new global block and hands it over with pUnkForRelease null, so the
  // receiver owns the block and must free it.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    ++requests;
    // Only global-memory media are served; any other request is refused before anything is
    // allocated.
    if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    HGLOBAL block = nullptr;
    if (format->cfFormat == CF_TEXT && hasText_) {
      // Text plus its terminator: "hello" takes 6 bytes.
      block = GlobalAlloc(GMEM_MOVEABLE, text_.size() + 1);
      std::memcpy(GlobalLock(block), text_.c_str(), text_.size() + 1);
    } else if (format->cfFormat == CF_HDROP && hasFiles_) {
      std::string names;
      for (const std::string& n : files_) names += n + '\0';
      // The list ends with an extra NUL: files "a" and "b" give "a\0b\0\0".
      names += '\0';
      // GMEM_ZEROINIT leaves every DROPFILES field except pFiles at zero, so fWide is false and
      // the names are read as ANSI.
      block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
      auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
      // pFiles is the offset of the name list from the start of the structure, which is where it
      // is copied below.
      drop->pFiles = sizeof(DROPFILES);
      std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    } else {
      return DV_E_FORMATETC;
    }
    // The block is unlocked before it is handed out, so the receiver can lock it itself.
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  // The private constructor forces creation through the factories, on the heap, where Release can
  // delete it.
  TestDataObject() = default;
  virtual ~TestDataObject() = default;
  ULONG count_ = 1;
  bool hasText_ = false;
  bool hasFiles_ = false;
  std::string text_;
  std::vector<std::string> files_;
};

// Records the drag calls and, on a drop, every item of the drag twice over (firstItem restarts).
class DropView : public CView {
 public:
  explicit DropView(const CRectangle& r) : CView(r) {}
  void handleDragEnter(CDrawContext*, CDragContainer* drag, const CPosition&) override {
    log += "enter;";
    entered = drag;
    // The count is taken at enter, before any item is walked.
    count = drag->getCount();
  }
  void handleDragMove(CDrawContext*, CDragContainer*, const CPosition& where) override {
    log += "over;";
    lastWhere = where;
  }
  void handleDragLeave(CDrawContext*, CDragContainer*, const CPosition&) override {
    log += "leave;";
  }
  bool handleDrop(CDrawContext*, CDragContainer* drag, const CPosition&) override {
    log += "drop;";
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<std::string> walked;
      std::int32_t size = 0, type = 0;
      // The walk ends when nextItem returns null. The check after it expects the type then to be
      // kUnknown, meaning a finished walk reports no type.
      for (void* item = drag->firstItem(size, type); item; item = drag->nextItem(size, type))
        walked.push_back(std::to_string(type) + ":" + static_cast<const char*>(item) + ":" +
                         std::to_string(size));
      EXPECT_EQ(type, CDragContainer::kUnknown);
      items.push_back(walked);
    }
    return true;
  }
  std::string log;
  CDragContainer* entered = nullptr;
  // -2 marks "enter never came", distinct from a drag with 0 items.
  std::int32_t count = -2;
  CPosition lastWhere;
  std::vector<std::vector<std::string>> items;
};

class ExposedFrame : public CFrame {
 public:
  using CFrame::CFrame;
  // dropTarget is a CFrame member reached through this subclass and cast to the COM interface the
  // tests drive.
  IDropTarget* target() const { return reinterpret_cast<IDropTarget*>(dropTarget); }
};

std::string tempFolder() {
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, path);
  // A per-process folder keeps runs in parallel processes apart; CreateDirectoryA failing because
  // the folder already exists does no harm.
  std::string folder = std::string(path) + "qln-drop-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

std::string writeFile(const std::string& path, const std::string& content) {
  // CREATE_ALWAYS overwrites files left by an earlier run in the same folder.
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(f);
  return path;
}

// Needs COM initialised on this thread; SetUp's OleInitialize does that.
bool makeShortcut(const std::string& link, const std::string& target) {
  IShellLinkA* shellLink = nullptr;
  if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                       reinterpret_cast<void**>(&shellLink)) != S_OK)
    return false;
  shellLink->SetPath(target.c_str());
  IPersistFile* file = nullptr;
  bool saved = false;
  if (shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)) == S_OK) {
    WCHAR wide[MAX_PATH];
    // IPersistFile::Save takes a wide path, so the ANSI name is converted through the active code
    // page.
    MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
    saved = file->Save(wide, TRUE) == S_OK;
    file->Release();
  }
  shellLink->Release();
  return saved;
}

class DropTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLibraryModule = GetModuleHandleA(nullptr);
    // OLE must be up before the frame registers its drop target and before makeShortcut creates a
    // shell link.
    OleInitialize(nullptr);
    host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                           nullptr, nullptr, nullptr, nullptr);
    frame = new ExposedFrame(CRectangle(0, 0, 200, 100), host, nullptr);
    view = new DropView(CRectangle(0, 0, 200, 100));
    frame->addChild(view);
    // A frame whose dropping is active has a target to drive; without one, every test below would
    // dereference null.
    ASSERT_TRUE(frame->isDropActive());
    ASSERT_NE(frame->target(), nullptr);
    // The pointer over the frame, where the views are asked for.
    POINT p{50, 40};
    ClientToScreen(static_cast<HWND>(platform::nativeWindow(frame->getFrameWindow())), &p);
    // The target finds views by the real pointer position, not by the point passed to it: the
    // drags pass (0, 0), yet the view reports (50, 40).
    SetCursorPos(p.x, p.y);
  }
  void TearDown() override {
    // The frame goes before the host window its own window lives in.
    delete frame;
    DestroyWindow(host);
    OleUninitialize();
  }
  // A whole drag: enter, two moves, then a drop or a leave; answers the effects.
  std::vector<DWORD> drag(IDataObject* data, bool drop) {
    std::vector<DWORD> effects;
    IDropTarget* t = frame->target();
    POINTL at{0, 0};
    // Enter offers copy or move, each move offers copy alone, and the final effect is recorded
    // after a drop or leave.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(t->DragEnter(data, 0, at, &effect), S_OK);
    effects.push_back(effect);
    for (int i = 0; i < 2; ++i) {
      effect = DROPEFFECT_COPY;
      EXPECT_EQ(t->DragOver(0, at, &effect), S_OK);
      effects.push_back(effect);
    }
    effect = DROPEFFECT_COPY;
    if (drop)
      EXPECT_EQ(t->Drop(data, 0, at, &effect), S_OK);
    else
      EXPECT_EQ(t->DragLeave(), S_OK);
    effects.push_back(effect);
    return effects;
  }

  HWND host = nullptr;
  ExposedFrame* frame = nullptr;
  DropView* view = nullptr;
};

TEST_F(DropTargetTest, TextDropIsOneItem) {
  TestDataObject* data = TestDataObject::text("hello");
  const std::vector<DWORD> effects = drag(data, true);
  // The target answers move for the enter and both moves, even though the moves offer copy alone;
  // the drop leaves the final copy as it was.
  EXPECT_EQ(effects, (std::vector<DWORD>{DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_MOVE,
                                         DROPEFFECT_COPY}));
  // The container tells the view the drag has left once it has dropped.
  EXPECT_EQ(view->log, "enter;over;over;drop;leave;");
  EXPECT_EQ(view->count, 1);
  EXPECT_EQ(view->lastWhere, CPosition(50, 40));
  // The block's size as the system reports it: at least the text and its terminator.
  ASSERT_EQ(view->items.size(), 2u);
  ASSERT_EQ(view->items[0].size(), 1u);
  // An item reads "type:text:size"; rfind at 0 tests that the item starts with "1:hello:".
  EXPECT_EQ(view->items[0][0].rfind("1:hello:", 0), 0u);
  // The characters after "1:hello:" are the block size, which GlobalAlloc may round up, hence at
  // least 6 rather than exactly 6.
  EXPECT_GE(std::stoi(view->items[0][0].substr(8)), 6);
  EXPECT_EQ(view->items[1], view->items[0]) << "firstItem starts again";
  // After the drop the container is gone, so no drag stays current.
  EXPECT_EQ(currentDrag, nullptr);
  data->Release();
}

TEST_F(DropTargetTest, FileListAndShortcuts) {
  const std::string folder = tempFolder();
  const std::string a = writeFile(folder + "\\a.wav", "a");
  const std::string b = writeFile(folder + "\\b.txt", "b");
  const std::string target = writeFile(folder + "\\target file.wav", "t");
  // The capital suffix checks that the shortcut is recognised whatever case its suffix is in.
  const std::string shortcut = folder + "\\Target.LNK";
  ASSERT_TRUE(makeShortcut(shortcut, target));
  // A ".lnk" file that holds no shortcut is expected to pass through under its own name.
  const std::string broken = writeFile(folder + "\\broken.lnk", "not a shortcut");
  char shortTarget[MAX_PATH] = "";
  // The target's short path is what a resolved shortcut is expected to yield.
  GetShortPathNameA(target.c_str(), shortTarget, MAX_PATH);

  struct Case {
    const char* name;
    std::vector<std::string> dropped;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{"three files", {a, b, target}, {a, b, target}},
                        Case{"shortcuts", {shortcut, broken}, {shortTarget, broken}}}) {
    SCOPED_TRACE(c.name);
    view->items.clear();
    view->log.clear();
    TestDataObject* data = TestDataObject::files(c.dropped);
    drag(data, true);
    // The count matches the dropped names one for one, shortcuts included.
    EXPECT_EQ(view->count, static_cast<std::int32_t>(c.dropped.size()));
    // Names compared in their short forms: a resolved shortcut hands out its target's short
    // path, which some systems give in the long form.
    auto shortForm = [](const std::string& item) {
      // The last colon is searched for, so the drive colon in "C:\…" does not split the item; the
      // name starts after the "0:" prefix. For "0:C:\t\a.wav:10", the name is "C:\t\a.wav" and its
      // length, 10, must equal the size.
      const std::size_t end = item.rfind(':');
      const std::string name = item.substr(2, end - 2);
      EXPECT_EQ(item.substr(end + 1), std::to_string(name.size())) << item;
      char buffer[MAX_PATH] = "";
      GetShortPathNameA(name.c_str(), buffer, MAX_PATH);
      return item.substr(0, 2) + buffer;
    };
    std::vector<std::string> expected;
    for (const std::string& name : c.expected)
      expected.push_back(shortForm("0:" + name + ":" + std::to_string(name.size())));
    ASSERT_EQ(view->items.size(), 2u);
    for (const auto& walk : view->items) {
      std::vector<std::string> got;
      for (const std::string& item : walk) got.push_back(shortForm(item));
      EXPECT_EQ(got, expected);
    }
    data->Release();
  }
}

// A drag that leaves releases its data; one that enters again gets a new container.
TEST_F(DropTargetTest, LeavingReleasesTheDrag) {
  TestDataObject* data = TestDataObject::text("x");
  const std::vector<DWORD> effects = drag(data, false);
  // A leave leaves the effect the caller set, copy.
  EXPECT_EQ(effects.back(), DROPEFFECT_COPY);
  EXPECT_EQ(view->log, "enter;over;over;leave;");
  EXPECT_EQ(currentDrag, nullptr);
  // The same data object serves a second, complete drag, which must create a new container.
  drag(data, true);
  EXPECT_EQ(view->log, "enter;over;over;leave;enter;over;over;drop;leave;");
  data->Release();
}

// Notifications without a drag in progress, or with data offering nothing, change nothing.
TEST_F(DropTargetTest, NoDragOrNoData) {
  IDropTarget* t = frame->target();
  POINTL at{0, 0};
  DWORD effect = DROPEFFECT_COPY;
  // A move without an enter changes neither the effect nor the view's log.
  EXPECT_EQ(t->DragOver(0, at, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(t->DragLeave(), S_OK);
  EXPECT_EQ(view->log, "");
  effect = DROPEFFECT_COPY;
  // Enter with no data answers no effect at all.
  EXPECT_EQ(t->DragEnter(nullptr, 0, at, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));

  TestDataObject* empty = TestDataObject::nothing();
  drag(empty, true);
  // Data offering no format gives a container with 0 items and empty walks, but the view still
  // receives the drop.
  EXPECT_EQ(view->count, 0);
  ASSERT_EQ(view->items.size(), 2u);
  EXPECT_TRUE(view->items[0].empty());
  empty->Release();
}

TEST_F(DropTargetTest, RegisteredWithTheFrameAndRevokedWithIt) {
  HWND window = static_cast<HWND>(platform::nativeWindow(frame->getFrameWindow()));
  IDropTarget* t = frame->target();
  // The test's own reference keeps the target alive across the revocation, so the final Release
  // can show that it holds the last one.
  t->AddRef();
  IUnknown* unknown = nullptr;
  EXPECT_EQ(t->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(t));
  unknown->Release();
  // other starts non-null, so the check below proves QueryInterface clears it on refusal.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(t->QueryInterface(IID_IDataObject, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // Registered: a second registration of the window is refused.
  EXPECT_EQ(RegisterDragDrop(window, t), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_TRUE(frame->setDropActive(false));
  EXPECT_FALSE(frame->isDropActive());
  // Turning dropping off has already revoked the window, so revoking again finds nothing
  // registered.
  EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
  // The reference taken here is the last one.
  EXPECT_EQ(t->Release(), 0u);
}

}  // namespace
