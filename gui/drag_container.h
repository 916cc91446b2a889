// CDragContainer: the data of a drag over a frame, as views see it: one text item, or a list of
// file names with shortcut files resolved to their targets.
#pragma once

#include <cstdint>

#include "gui/platform/drag_and_drop.h"
#include "gui/reference_counter.h"

namespace QGUI {

class CDragContainer : public CReferenceCounter {
 public:
  // Item types.
  enum : std::int32_t { kFile = 0, kText = 1, kUnknown = -1 };

  // data: the system's data of the drag, not owned; valid for the drag's life.
  explicit CDragContainer(platform::DragData* data);
  ~CDragContainer() override;
  CDragContainer(const CDragContainer&) = delete;
  CDragContainer& operator=(const CDragContainer&) = delete;

  // 1 for text, else the number of files (0 when the data offers neither).
  std::int32_t getCount() const { return itemCount; }
  // kText when the data offers text, else kFile; the index is not used.
  std::int32_t itemType(std::int32_t index) const;
  // The first item and, on each further call, the next; null after the last. size: bytes of
  // the text block, or the length of a file name; type: kText, kFile or kUnknown. An item stays
  // valid until the next call or the container's destruction.
  void* firstItem(std::int32_t& size, std::int32_t& type);
  void* nextItem(std::int32_t& size, std::int32_t& type);

 private:
  platform::DragData* platformData;
  std::int32_t itemCount = 0;
  std::int32_t itemCursor = 0;
  char* lastItem = nullptr;
};

}  // namespace QGUI
