// CScrollContainer: the scrolled area of a scroll view. A container whose children may lie partly
// or wholly outside it; scrolling moves them, so that they are drawn, clipped and hit-tested at
// their scrolled places by the container machinery itself.
#pragma once

#include <cstdint>

#include "gui/view_container.h"

namespace QGUI {

class CScrollContainer : public CViewContainer {
 public:
  // bounds: the visible area in the scroll view's coordinates. containerSize: the whole
  // scrollable area, in the coordinates the children are placed in before any scrolling.
  CScrollContainer(const CRectangle& bounds, const CRectangle& containerSize, CFrame* frame);
  ~CScrollContainer() override;

  // Also answers "CScrollContainer": children drawn only in part (scrolled across the edge)
  // are not marked dirty again, which would repaint them at every idle.
  bool isKindOf(const char* className) const override;

  // Moves the children so that the content point offset lies at the visible area's top-left
  // corner; the offset is held to the scrollable range. Repaints the area when it moved.
  void setScrollOffset(const CPosition& offset);
  const CPosition& getScrollOffset() const { return scrollOffset; }
  // The largest offset on each axis: content size minus visible size, at least 0.
  CPosition maxScrollOffset() const;
  void setContainerSize(const CRectangle& size);
  const CRectangle& getContainerSize() const { return containerSize; }

 protected:
  CRectangle containerSize;
  CPosition scrollOffset;
};

}  // namespace QGUI
