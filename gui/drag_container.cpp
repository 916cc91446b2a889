// CDragContainer: the views' side of a drag's data.
#include "gui/drag_container.h"

#include <cstring>

#include "gui/platform/drop_target.h"

namespace QGUI {

namespace {

char* copyOf(const char* data, std::size_t size) {
  auto* copy = new char[size + 1];
  std::memcpy(copy, data, size);
  copy[size] = '\0';
  return copy;
}

}  // namespace

CDragContainer::CDragContainer(platform::DragData* data) : platformData(data) {
  std::int32_t size = 0;
  if (platform::dragText(platformData, size))
    itemCount = 1;
  else
    itemCount = platform::dragFileCount(platformData);
}

CDragContainer::~CDragContainer() {
  delete[] lastItem;
}

std::int32_t CDragContainer::itemType(std::int32_t) {
  std::int32_t size = 0;
  return platform::dragText(platformData, size) ? kText : kFile;
}

void* CDragContainer::firstItem(std::int32_t& size, std::int32_t& type) {
  itemCursor = 0;
  return nextItem(size, type);
}

void* CDragContainer::nextItem(std::int32_t& size, std::int32_t& type) {
  delete[] lastItem;
  lastItem = nullptr;
  size = 0;
  type = kNone;
  std::int32_t textSize = 0;
  if (const char* text = platform::dragText(platformData, textSize)) {
    // One text item, handed out only on the request made at the start.
    if (itemCursor++ != 0) return nullptr;
    lastItem = copyOf(text, static_cast<std::size_t>(textSize));
    size = textSize;
    type = kText;
    return lastItem;
  }
  const char* name = platform::dragFileName(platformData, itemCursor++);
  if (!name || !*name) return nullptr;
  const std::size_t length = std::strlen(name);
  lastItem = copyOf(name, length);
  size = static_cast<std::int32_t>(length);
  type = kFile;
  return lastItem;
}

}  // namespace QGUI
