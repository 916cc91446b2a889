// The scrolled area: children moved by the scroll offset.
#include "gui/scroll_container.h"

#include <cstring>

namespace QGUI {

CScrollContainer::CScrollContainer(const CRectangle& rect, const CRectangle& size, CFrame* frame)
    : CViewContainer(rect, frame, nullptr), containerSize(size) {}

CScrollContainer::~CScrollContainer() = default;

bool CScrollContainer::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CScrollContainer") == 0 || CViewContainer::isKindOf(className);
}

CPosition CScrollContainer::maxScrollOffset() const {
  // Content 400 wide shown in a visible width of 300 gives a largest x offset of 100; content
  // narrower than the visible area gives 0.
  CPosition most(containerSize.width() - bounds.width(), containerSize.height() - bounds.height());
  if (most.x < 0) most.x = 0;
  if (most.y < 0) most.y = 0;
  return most;
}

void CScrollContainer::setScrollOffset(const CPosition& offset) {
  const CPosition most = maxScrollOffset();
  CPosition next = offset;
  // The upper limit is applied before the lower one, so when the largest offset is 0 every request
  // ends at 0.
  if (next.x > most.x) next.x = most.x;
  if (next.y > most.y) next.y = most.y;
  if (next.x < 0) next.x = 0;
  if (next.y < 0) next.y = 0;
  // Old minus new: scrolling from y 0 to y 30 gives a delta of -30, moving every child up by 30
  // pixels.
  const CPosition delta = scrollOffset - next;
  // Nothing moved, so nothing is marked dirty.
  if (delta.x == 0 && delta.y == 0) return;
  scrollOffset = next;
  for (ChildLink* link = firstChild; link; link = link->next) {
    CView* child = link->view;
    CRectangle r;
    child->getBounds(r);
    r.offset(delta);
    child->setBounds(r);
    // The mouse area moves with the bounds, so hit-testing matches where the child is drawn.
    child->getMouseArea(r);
    r.offset(delta);
    child->setMouseArea(r);
  }
  setDirty(true);
}

void CScrollContainer::setContainerSize(const CRectangle& size) {
  containerSize = size;
  // The old offset may now lie beyond the end.
  setScrollOffset(scrollOffset);
  setDirty(true);
}

}  // namespace QGUI
