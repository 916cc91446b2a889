// CDragContainer: the data of a drag over a frame window, as the views see it: one text item
// or a list of file names, handed out one by one. Item types: 0 file, 1 text, -1 none.
// User-interface thread only.
#pragma once

#include <cstdint>

#include "gui/platform/platform_types.h"
#include "gui/reference_counter.h"

namespace QGUI {

namespace platform {
struct DragData;
}

class CDragContainer : public CReferenceCounter {
 public:
  enum ItemType : std::int32_t { kFile = 0, kText = 1, kNone = -1 };

  // platformData: the back end's data of the drag, not owned; must outlive the container.
  explicit CDragContainer(platform::DragData* platformData);
  ~CDragContainer() override;

  // 1 (text) when the drag carries text, else 0 (file); the index is not used.
  virtual std::int32_t itemType(std::int32_t index);
  // Starts again at the first item.
  virtual void* firstItem(std::int32_t& size, std::int32_t& type);
  // The next item (a zero-terminated copy, valid until the next request or the container's
  // end), its size (text: bytes; file: name length) and type; null when there is none.
  virtual void* nextItem(std::int32_t& size, std::int32_t& type);

  std::int32_t getCount() const { return itemCount; }

 protected:
  platform::DragData* platformData;
  std::int32_t itemCount = 0;
  std::int32_t itemCursor = 0;
  char* lastItem = nullptr;
};

}  // namespace QGUI
