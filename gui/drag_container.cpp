// CDragContainer: the items of dragged data, read through the platform layer.
#include "gui/drag_container.h"

#include <cstring>
#include <string>

namespace QGUI {

namespace {

// This size is given to the platform both for reading a name and for resolving it in place, so a
// resolved target must fit in the same buffer.
constexpr std::int32_t kNameCapacity = 1024;

// Only the part after the last dot is compared, it must be exactly four characters, and upper-case
// letters are folded first: "Song.LNK" matches, while "a.lnk.bak" and "x.lnkx" do not.
bool isShortcut(const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (!dot || std::strlen(dot) != 4) return false;
  const char* suffix = ".lnk";
  for (int i = 0; i < 4; ++i) {
    char c = dot[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// The copy is made with new[] and ends in a terminator; lastItem owns it until the next call or
// the destructor frees it with delete[].
char* copyOf(const char* bytes, std::size_t length) {
  char* copy = new char[length + 1];
  std::memcpy(copy, bytes, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

// Text takes precedence over files; a file count of zero or below leaves itemCount at 0.
CDragContainer::CDragContainer(platform::DragData* data) : platformData(data) {
  if (platform::dragDataOffersText(platformData)) {
    itemCount = 1;
  } else {
    const std::int32_t files = platform::dragDataFileCount(platformData);
    if (files > 0) itemCount = files;
  }
}

CDragContainer::~CDragContainer() {
  delete[] lastItem;
}

std::int32_t CDragContainer::itemType(std::int32_t) const {
  return platform::dragDataOffersText(platformData) ? kText : kFile;
}

// Rewinding the cursor lets the items be listed again from the start.
void* CDragContainer::firstItem(std::int32_t& size, std::int32_t& type) {
  itemCursor = 0;
  return nextItem(size, type);
}

// The previous item is freed first, so any pointer handed out by the last call is no longer valid
// once this call starts.
void* CDragContainer::nextItem(std::int32_t& size, std::int32_t& type) {
  delete[] lastItem;
  lastItem = nullptr;
  size = 0;
  type = kUnknown;

  if (platform::dragDataOffersText(platformData)) {
    std::string bytes;
    std::int32_t blockSize = 0;
    // If the text cannot be read, the cursor does not advance.
    if (!platform::dragDataText(platformData, bytes, blockSize)) return nullptr;
    // Text is one item: only the first request hands it out.
    if (itemCursor++ != 0) return nullptr;
    lastItem = copyOf(bytes.data(), bytes.size());
    // The size is the block size reported by the platform, which can differ from the number of
    // bytes copied.
    size = blockSize;
    type = kText;
    return lastItem;
  }

  // A count of zero still asks for index 0, and the name read ends the list; only a negative count
  // means there is no file list at all.
  if (platform::dragDataFileCount(platformData) >= 0) {
    char name[kNameCapacity] = "";
    const std::int32_t length =
        platform::dragDataFileName(platformData, itemCursor++, name, kNameCapacity);
    if (length <= 0) return nullptr;
    // A shortcut that cannot be resolved is handed out under its own name.
    if (isShortcut(name)) platform::resolveShortcut(name, kNameCapacity);
    // The length is measured after resolving, because the target's name can be longer or shorter
    // than the shortcut's.
    const std::size_t nameLength = std::strlen(name);
    lastItem = copyOf(name, nameLength);
    size = static_cast<std::int32_t>(nameLength);
    type = kFile;
    return lastItem;
  }
  return nullptr;
}

}  // namespace QGUI
