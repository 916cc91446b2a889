// Win32 drops: the frame window's COM drop target, and the dragged data read from the OLE data
// object as text (CF_TEXT) or a file list (CF_HDROP), with shortcuts resolved by the shell's
// link object.
#include "gui/platform/drag_and_drop.h"

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <vector>

namespace QGUI::platform {

namespace {

// Each DragData handle is the IDataObject pointer that OLE passed to the drop target, cast back
// here so that the read functions below can query it.
IDataObject* dataObject(DragData* data) {
  return reinterpret_cast<IDataObject*>(data);
}

// The COM object registered for the window. OLE holds it from RegisterDragDrop to
// RevokeDragDrop and calls it on the thread that registered it.
class CDropTarget : public IDropTarget {
 public:
  // The handler gets the client pointer back unchanged with every event; the count starts at 0 and
  // registerDropTarget takes the first reference.
  CDropTarget(DragHandler handler, void* client) : handler_(handler), client_(client) {}
  virtual ~CDropTarget() = default;

  // Only IUnknown and IDropTarget are answered, and each answer adds a reference, as COM requires
  // of every interface handed out.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The object deletes itself on the last release: once RevokeDragDrop drops OLE's reference, or
    // when a refused registration drops the temporary one.
    if (--count_ <= 0) {
      delete this;
      return 0;
    }
    return static_cast<ULONG>(count_);
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    const bool taken = handler_(client_, DragEvent::enter, reinterpret_cast<DragData*>(data));
    // OLE reports this effect to the drag source: move when the handler takes the data, none when
    // it refuses.
    if (effect) *effect = taken ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    // OLE passes no data object on moves or leaves, so the handler gets null and must keep what it
    // learned on entering.
    if (handler_(client_, DragEvent::over, nullptr) && effect) *effect = DROPEFFECT_MOVE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    handler_(client_, DragEvent::leave, nullptr);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD*) override {
    handler_(client_, DragEvent::drop, reinterpret_cast<DragData*>(data));
    return S_OK;
  }

 private:
  LONG count_ = 0;
  DragHandler handler_;
  void* client_;
};

// Asks the data object for a medium in global memory of the given format.
bool getGlobal(DragData* data, CLIPFORMAT format, STGMEDIUM& medium) {
  if (!data) return false;
  // An index of -1 asks for the whole data, not one page or part; medium is zeroed so that nothing
  // is left over from the caller.
  FORMATETC request = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  medium = {};
  return dataObject(data)->GetData(&request, &medium) == S_OK;
}

}  // namespace

DropTarget* registerDropTarget(Window* window, DragHandler handler, void* client) {
  if (!window || !handler) return nullptr;
  // Trace: AddRef makes the count 1, a successful RegisterDragDrop adds OLE's reference for 2, and
  // Release leaves 1 held by OLE; after a refusal, Release takes the count to 0 and deletes the
  // target.
  auto* target = new CDropTarget(handler, client);
  // Held across the registration so that a refused one deletes the target.
  target->AddRef();
  const bool registered = RegisterDragDrop(reinterpret_cast<HWND>(window), target) == S_OK;
  target->Release();
  return registered ? reinterpret_cast<DropTarget*>(static_cast<IDropTarget*>(target)) : nullptr;
}

void revokeDropTarget(Window* window, DropTarget* target) {
  // RevokeDragDrop is given only the window, so target serves just as a null check.
  if (window && target) RevokeDragDrop(reinterpret_cast<HWND>(window));
}

bool dragDataOffersText(DragData* data) {
  STGMEDIUM medium;
  // Finds out by actually fetching the text and releasing it at once.
  if (!getGlobal(data, CF_TEXT, medium)) return false;
  ReleaseStgMedium(&medium);
  return true;
}

bool dragDataText(DragData* data, std::string& bytes, std::int32_t& size) {
  STGMEDIUM medium;
  if (!getGlobal(data, CF_TEXT, medium)) return false;
  bool read = false;
  if (medium.hGlobal) {
    const SIZE_T blockSize = GlobalSize(medium.hGlobal);
    if (const void* block = GlobalLock(medium.hGlobal)) {
      // The whole global block is copied, so bytes and size also count the terminator and any
      // slack the block carries beyond the text.
      bytes.assign(static_cast<const char*>(block), blockSize);
      size = static_cast<std::int32_t>(blockSize);
      GlobalUnlock(medium.hGlobal);
      read = true;
    }
  }
  ReleaseStgMedium(&medium);
  return read;
}

std::int32_t dragDataFileCount(DragData* data) {
  STGMEDIUM medium;
  if (!getGlobal(data, CF_HDROP, medium)) return -1;
  std::int32_t count = -1;
  if (medium.hGlobal)
    count = static_cast<std::int32_t>(
        DragQueryFileA(static_cast<HDROP>(medium.hGlobal), 0xFFFFFFFF, nullptr, 0));
  ReleaseStgMedium(&medium);
  return count;
}

std::int32_t dragDataFileName(DragData* data, std::int32_t index, char* buffer,
                              std::int32_t capacity) {
  // The buffer is emptied first, so every failure after this line leaves an empty string.
  if (!buffer || capacity < 1 || index < 0) return 0;
  buffer[0] = '\0';
  STGMEDIUM medium;
  if (!getGlobal(data, CF_HDROP, medium)) return 0;
  std::int32_t length = 0;
  if (medium.hGlobal)
    length = static_cast<std::int32_t>(DragQueryFileA(static_cast<HDROP>(medium.hGlobal),
                                                      static_cast<UINT>(index), buffer,
                                                      static_cast<UINT>(capacity)));
  ReleaseStgMedium(&medium);
  return length;
}

bool resolveShortcut(char* path, std::int32_t capacity) {
  if (!path || capacity < 1) return false;
  IShellLinkA* link = nullptr;
  // Fails, returning false, on a thread where COM has not been initialized.
  if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                       reinterpret_cast<void**>(&link)) != S_OK ||
      !link)
    return false;
  bool resolved = false;
  IPersistFile* file = nullptr;
  if (link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)) == S_OK && file) {
    WCHAR wide[2048];
    // The path is read in the ANSI code page and may be at most 2048 wide characters, terminator
    // included, or conversion fails and the path stays as it was.
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, 2048) > 0 &&
        file->Load(wide, STGM_READ) == S_OK &&
        // No user interface, at most half a second (the time limit is the flags' high word).
        link->Resolve(nullptr, SLR_NO_UI | SLR_ANY_MATCH | (500u << 16)) == S_OK) {
      // The target is written to a scratch buffer first, so a failed or empty answer leaves the
      // caller's path untouched; SLGP_SHORTPATH asks for the short form of the path.
      std::vector<char> target(static_cast<std::size_t>(capacity), '\0');
      if (link->GetPath(target.data(), capacity, nullptr, SLGP_SHORTPATH) == S_OK &&
          target[0] != '\0') {
        lstrcpynA(path, target.data(), capacity);
        resolved = true;
      }
    }
    file->Release();
  }
  link->Release();
  return resolved;
}

}  // namespace QGUI::platform
