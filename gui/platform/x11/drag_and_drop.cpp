// Drops on X11: the frame window speaks the drag-and-drop protocol of X (XDND, version 5) itself,
// since no host forwards drops to a plug-in. A drag's data is fetched from the source once, as
// soon as the source first reports a position, without waiting: the frame hears of the drag
// when the data has arrived. Text arrives as UTF-8; file lists as text/uri-list, whose local
// file URIs are decoded to paths, each resolved through symbolic links to its target.
#include "gui/platform/drag_and_drop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gui/platform/x11/x11_backend.h"

namespace QGUI::platform {

struct DragData {
  bool hasText = false;
  std::string text;
  std::vector<std::string> files;
};

namespace {

constexpr long kVersion = 5;

struct Atoms {
  Atom aware, enter, position, status, leave, drop, finished, selection, typeList, actionMove,
      actionCopy, uriList, utf8, textUtf8, textPlain, property;
};

Atoms atomsOf(Display* display) {
  const char* names[] = {"XdndAware",      "XdndEnter",
                         "XdndPosition",   "XdndStatus",
                         "XdndLeave",      "XdndDrop",
                         "XdndFinished",   "XdndSelection",
                         "XdndTypeList",   "XdndActionMove",
                         "XdndActionCopy", "text/uri-list",
                         "UTF8_STRING",    "text/plain;charset=utf-8",
                         "text/plain",     "QLN_DROP"};
  Atom atoms[16] = {};
  XInternAtoms(display, const_cast<char**>(names), 16, False, atoms);
  return {atoms[0], atoms[1], atoms[2],  atoms[3],  atoms[4],  atoms[5],  atoms[6],  atoms[7],
          atoms[8], atoms[9], atoms[10], atoms[11], atoms[12], atoms[13], atoms[14], atoms[15]};
}

// One drag over one window.
struct Drag {
  ::Window source = 0;
  long version = 0;
  Atom type = None;          // what we ask the source for
  bool requested = false;    // the data was asked for
  bool arrived = false;      // and has come
  bool entered = false;      // the frame was told of the drag
  bool dropPending = false;  // dropped before the data came
  bool accepted = false;
  DragData data;
};

struct Target {
  Atoms atoms{};
  std::unique_ptr<Drag> drag;
  DragHandler handler = nullptr;  // the toolkit's, with its client
  void* client = nullptr;
};

// By window serial. Editors on different threads share the map but never an entry: the lock
// guards the map itself; an entry is used only by its window's thread.
std::mutex targetsMutex;
std::map<std::uint64_t, Target>& targets() {
  static std::map<std::uint64_t, Target> all;
  return all;
}

Target* targetOf(Window* window) {
  std::lock_guard<std::mutex> lock(targetsMutex);
  auto found = targets().find(window->serial);
  return found == targets().end() ? nullptr : &found->second;
}

void forgetTarget(Window* window) {
  std::lock_guard<std::mutex> lock(targetsMutex);
  targets().erase(window->serial);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percentDecoded(const std::string& in) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
      i += 2;
    } else {
      out += in[i];
    }
  }
  return out;
}

// The local path of a file URI; empty for other URIs and other hosts.
std::string localPath(const std::string& uri) {
  if (uri.compare(0, 5, "file:") != 0) return {};
  std::string rest = uri.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    const std::size_t slash = rest.find('/', 2);
    if (slash == std::string::npos) return {};
    const std::string host = rest.substr(2, slash - 2);
    char own[HOST_NAME_MAX + 1] = {};
    gethostname(own, sizeof own - 1);
    if (!host.empty() && host != "localhost" && host != own) return {};
    rest = rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/') return {};
  std::string path = percentDecoded(rest);
  // A name with a zero byte in it cannot be a path.
  if (path.find('\0') != std::string::npos) return {};
  return path;
}

// The path with every symbolic link resolved; the path itself when it cannot be resolved
// (a broken link keeps its own name).
std::string resolved(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

void parse(Drag& drag, const Atoms& atoms, const std::string& bytes) {
  if (drag.type == atoms.uriList) {
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(start, end - start);
      start = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const std::string path = localPath(line);
      if (!path.empty()) drag.data.files.push_back(resolved(path));
    }
    return;
  }
  drag.data.hasText = true;
  drag.data.text = bytes.substr(0, bytes.find('\0'));
}

Atom chooseType(const std::vector<Atom>& offered, const Atoms& atoms) {
  for (Atom wanted : {atoms.uriList, atoms.utf8, atoms.textUtf8, atoms.textPlain, Atom{XA_STRING}})
    for (Atom type : offered)
      if (type == wanted) return type;
  return None;
}

void sendToSource(Window* window, const Target& target, Atom kind, long l1, long l2, long l3,
                  long l4) {
  XEvent reply{};
  reply.xclient.type = ClientMessage;
  reply.xclient.display = window->display;
  reply.xclient.window = target.drag->source;
  reply.xclient.message_type = kind;
  reply.xclient.format = 32;
  reply.xclient.data.l[0] = static_cast<long>(window->xid);
  reply.xclient.data.l[1] = l1;
  reply.xclient.data.l[2] = l2;
  reply.xclient.data.l[3] = l3;
  reply.xclient.data.l[4] = l4;
  x11::ErrorTrap trap(window->display);
  XSendEvent(window->display, target.drag->source, False, NoEventMask, &reply);
}

void sendStatus(Window* window, const Target& target) {
  const bool accept = target.drag->accepted || !target.drag->arrived;
  // Bit 0: will accept; bit 1: keep sending positions (the views follow the pointer).
  sendToSource(window, target, target.atoms.status, (accept ? 1 : 0) | 2, 0, 0,
               accept ? static_cast<long>(target.atoms.actionMove) : None);
}

// Hands one drag notification to the toolkit; the window may be gone afterwards (answers false
// then).
bool deliverDrag(Window* window, DragEvent event, DragData* data, bool& accepted) {
  const std::uint64_t serial = window->serial;
  Target* target = targetOf(window);
  const DragHandler handler = target ? target->handler : nullptr;
  void* const client = target ? target->client : nullptr;
  accepted = handler && handler(client, event, data);
  return x11::findWindow(serial) != nullptr;
}

void finishDrop(Window* window, Target& target) {
  bool accepted = false;
  if (!deliverDrag(window, DragEvent::drop, &target.drag->data, accepted)) return;
  Target* still = targetOf(window);
  if (!still || !still->drag) return;
  sendToSource(window, *still, still->atoms.finished, accepted ? 1 : 0,
               accepted ? static_cast<long>(still->atoms.actionMove) : None, 0, 0);
  still->drag.reset();
}

void dataArrived(Window* window, Target& target, const XSelectionEvent& event) {
  Drag& drag = *target.drag;
  std::string bytes;
  if (event.property != None) {
    x11::ErrorTrap trap(window->display);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(window->display, window->xid, event.property, 0, 1 << 20, True,
                           AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
        data && format == 8)
      bytes.assign(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
  }
  parse(drag, target.atoms, bytes);
  drag.arrived = true;
  bool accepted = false;
  if (!deliverDrag(window, DragEvent::enter, &drag.data, accepted)) return;
  Target* still = targetOf(window);
  if (!still || !still->drag) return;
  still->drag->entered = true;
  still->drag->accepted = accepted;
  if (still->drag->dropPending)
    finishDrop(window, *still);
  else
    sendStatus(window, *still);
}

}  // namespace

// ---- drag_and_drop.h ------------------------------------------------------------------------

DropTarget* registerDropTarget(Window* window, DragHandler handler, void* client) {
  if (!window || !handler || !x11::findWindow(window->serial) || !window->alive || window->broken)
    return nullptr;
  Target target;
  {
    x11::ErrorTrap trap(window->display);
    target.atoms = atomsOf(window->display);
    const long version = kVersion;
    XChangeProperty(window->display, window->xid, target.atoms.aware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    if (trap.syncFailed()) return nullptr;
  }
  target.handler = handler;
  target.client = client;
  std::lock_guard<std::mutex> lock(targetsMutex);
  targets()[window->serial] = std::move(target);
  // The registration is the window's entry in the table; the handle only tells it exists.
  return reinterpret_cast<DropTarget*>(window);
}

void revokeDropTarget(Window* window, DropTarget*) {
  if (!window) return;
  Target* target = targetOf(window);
  if (!target) return;
  if (window->alive && !window->broken && !x11::displayBroken(window->display)) {
    x11::ErrorTrap trap(window->display);
    XDeleteProperty(window->display, window->xid, target->atoms.aware);
  }
  forgetTarget(window);
}

bool dragDataOffersText(DragData* data) {
  return data && data->hasText;
}

bool dragDataText(DragData* data, std::string& bytes, std::int32_t& size) {
  size = 0;
  if (!data || !data->hasText) return false;
  bytes = data->text;
  size = static_cast<std::int32_t>(data->text.size());
  return true;
}

std::int32_t dragDataFileCount(DragData* data) {
  if (!data || data->hasText) return -1;
  return static_cast<std::int32_t>(data->files.size());
}

std::int32_t dragDataFileName(DragData* data, std::int32_t index, char* buffer,
                              std::int32_t capacity) {
  if (!data || !buffer || capacity < 1 || index < 0 ||
      index >= static_cast<std::int32_t>(data->files.size()))
    return 0;
  const std::string& name = data->files[static_cast<std::size_t>(index)];
  const auto length = static_cast<std::int32_t>(
      std::min<std::size_t>(name.size(), static_cast<std::size_t>(capacity - 1)));
  std::memcpy(buffer, name.data(), static_cast<std::size_t>(length));
  buffer[length] = '\0';
  return length;
}

// Links were resolved to their targets when the list arrived; a name ending in ".lnk" is an
// ordinary file here.
bool resolveShortcut(char*, std::int32_t) {
  return false;
}

// ---- the pump's side ----------------------------------------------------------------------------

namespace x11 {

bool dragEvent(Window* window, XEvent& event) {
  Target* target = targetOf(window);
  if (!target) return false;
  const Atoms& atoms = target->atoms;
  if (event.type == SelectionNotify) {
    if (event.xselection.selection != atoms.selection || !target->drag || target->drag->arrived)
      return event.xselection.selection == atoms.selection;
    dataArrived(window, *target, event.xselection);
    return true;
  }
  if (event.type != ClientMessage || event.xclient.window != window->xid) return false;
  const XClientMessageEvent& message = event.xclient;
  const auto source = static_cast<::Window>(message.data.l[0]);
  if (message.message_type == atoms.enter) {
    target->drag = std::make_unique<Drag>();
    Drag& drag = *target->drag;
    drag.source = source;
    drag.version = (message.data.l[1] >> 24) & 0xFF;
    std::vector<Atom> offered;
    if (message.data.l[1] & 1) {
      // More than three types: the source lists them in a property.
      x11::ErrorTrap trap(window->display);
      Atom type = None;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(window->display, source, atoms.typeList, 0, 64, False, XA_ATOM, &type,
                             &format, &items, &after, &data) == Success &&
          data && format == 32) {
        const auto* list = reinterpret_cast<const unsigned long*>(data);
        offered.assign(list, list + items);
      }
      if (data) XFree(data);
    } else {
      for (int i = 2; i <= 4; ++i)
        if (message.data.l[i]) offered.push_back(static_cast<Atom>(message.data.l[i]));
    }
    drag.type = chooseType(offered, atoms);
    return true;
  }
  if (!target->drag || target->drag->source != source) {
    return message.message_type == atoms.position || message.message_type == atoms.leave ||
           message.message_type == atoms.drop;
  }
  Drag& drag = *target->drag;
  if (message.message_type == atoms.position) {
    if (drag.type == None) {
      drag.arrived = true;  // nothing we can read: refuse
      sendStatus(window, *target);
      return true;
    }
    if (!drag.requested) {
      drag.requested = true;
      x11::ErrorTrap trap(window->display);
      XConvertSelection(window->display, atoms.selection, drag.type, atoms.property, window->xid,
                        static_cast<Time>(message.data.l[3]));
    } else if (drag.entered) {
      bool accepted = false;
      if (!deliverDrag(window, DragEvent::over, &drag.data, accepted)) return true;
      target = targetOf(window);
      if (!target || !target->drag) return true;
    }
    sendStatus(window, *target);
    return true;
  }
  if (message.message_type == atoms.leave) {
    if (drag.entered) {
      bool accepted = false;
      if (!deliverDrag(window, DragEvent::leave, &drag.data, accepted)) return true;
    }
    if (Target* still = targetOf(window)) still->drag.reset();
    return true;
  }
  if (message.message_type == atoms.drop) {
    if (drag.entered) {
      finishDrop(window, *target);
    } else if (drag.requested && !drag.arrived) {
      drag.dropPending = true;  // finished when the data comes
    } else {
      sendToSource(window, *target, atoms.finished, 0, None, 0, 0);
      target->drag.reset();
    }
    return true;
  }
  return false;
}

void forgetDropTarget(Window* window) {
  forgetTarget(window);
}

}  // namespace x11

}  // namespace QGUI::platform
