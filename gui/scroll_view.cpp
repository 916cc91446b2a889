// The scroll view: content container, scroll bars and wheel scrolling.
#include "gui/scroll_view.h"

#include <cmath>
#include <cstring>

#include "gui/scroll_container.h"
#include "gui/scrollbar.h"

namespace QGUI {

CScrollView::CScrollView(const CRectangle& size, const CRectangle& containerSize, CFrame* frame,
                         std::int32_t style, std::int32_t scrollbarWidth, CBitmap* background)
    : CViewContainer(size, frame, background) {
  // The visible area gives up one bar width on each side that has a bar. At 200 by 150 with both
  // bars and width 14, the content gets (0, 0, 186, 136).
  const bool vertical = (style & kVerticalScrollbar) != 0;
  const bool horizontal = (style & kHorizontalScrollbar) != 0;
  const std::int32_t w = size.width(), h = size.height();
  const CRectangle visible(0, 0, vertical ? w - scrollbarWidth : w,
                           horizontal ? h - scrollbarWidth : h);
  // The creator's reference (a count starts at 1) is given back just after addChild; container and
  // the bars are kept afterwards as plain pointers to children of this view.
  container = new CScrollContainer(visible, containerSize, frame);
  container->setTransparent(true);
  CViewContainer::addChild(container);
  container->release();
  if (vertical) {
    // With the numbers above, the vertical bar takes (186, 0, 200, 136) and the horizontal bar
    // takes (0, 136, 186, 150), so the corner square belongs to neither bar.
    verticalBar = new CScrollbar(CRectangle(visible.right, 0, w, visible.bottom), this, 0,
                                 CScrollbar::kVertical);
    CViewContainer::addChild(verticalBar);
    verticalBar->release();
  }
  if (horizontal) {
    horizontalBar = new CScrollbar(CRectangle(0, visible.bottom, visible.right, h), this, 0,
                                   CScrollbar::kHorizontal);
    CViewContainer::addChild(horizontalBar);
    horizontalBar->release();
  }
  // Sets the bars' lengths, values and mouse state for the starting offset (0, 0).
  updateScrollbars();
}

CScrollView::~CScrollView() = default;

void CScrollView::addView(CView* view) {
  if (!view) return;
  // Children keep content coordinates; the container shows them scrolled.
  const CPosition offset = container->getScrollOffset();
  // When the content is already scrolled, the child is shifted by minus the offset, as
  // setScrollOffset did to the children already there. At offset (0, 50), a child placed at y 100
  // is put at y 50.
  if (offset.x != 0 || offset.y != 0) {
    CRectangle r;
    view->getBounds(r);
    view->setBounds(r.offset(-offset.x, -offset.y));
    view->getMouseArea(r);
    view->setMouseArea(r.offset(-offset.x, -offset.y));
  }
  container->addChild(view);
}

void CScrollView::removeView(CView* view, bool releaseOwner) {
  container->removeChild(view, releaseOwner);
}

void CScrollView::setScrollOffset(const CPosition& offset) {
  container->setScrollOffset(offset);
  // Every offset change made through the view is followed by the bars.
  updateScrollbars();
}

CPosition CScrollView::getScrollOffset() const {
  return container->getScrollOffset();
}

void CScrollView::setContainerSize(const CRectangle& size) {
  container->setContainerSize(size);
  updateScrollbars();
}

void CScrollView::setWheelStep(std::int32_t pixels) {
  wheelStep = pixels;
  if (verticalBar) verticalBar->setWheelStep(pixels);
  if (horizontalBar) horizontalBar->setWheelStep(pixels);
}

void CScrollView::updateScrollbars() {
  CRectangle visible;
  container->getBounds(visible);
  const CRectangle& content = container->getContainerSize();
  const CPosition offset = container->getScrollOffset();
  const CPosition most = container->maxScrollOffset();
  if (verticalBar) {
    verticalBar->setLengths(visible.height(), content.height());
    // The bar's value is the share of the largest offset: 50 of 100 gives 0.5. When nothing can
    // scroll, the value is 0 and the bar ignores the mouse.
    verticalBar->setValue(most.y > 0 ? static_cast<float>(offset.y) / most.y : 0.0f);
    verticalBar->enableMouse(most.y > 0);
  }
  if (horizontalBar) {
    horizontalBar->setLengths(visible.width(), content.width());
    horizontalBar->setValue(most.x > 0 ? static_cast<float>(offset.x) / most.x : 0.0f);
    horizontalBar->enableMouse(most.x > 0);
  }
}

void CScrollView::valueChanged(CDrawContext*, CControl* control) {
  const CPosition most = container->maxScrollOffset();
  CPosition offset = container->getScrollOffset();
  // Rounded to the nearest pixel, so a bar dragged to its end reaches the content's end.
  if (control == verticalBar)
    offset.y =
        static_cast<std::int32_t>(std::lround(control->getValue() * static_cast<float>(most.y)));
  else if (control == horizontalBar)
    offset.x =
        static_cast<std::int32_t>(std::lround(control->getValue() * static_cast<float>(most.x)));
  else
    return;
  container->setScrollOffset(offset);
  updateScrollbars();
}

bool CScrollView::handleWheelOnAxis(CDrawContext* context, const CPosition& where, WheelAxis axis,
                                    float distance) {
  // The base container offers the wheel to the view under the pointer first; the content scrolls
  // only when no view takes it.
  if (CViewContainer::handleWheelOnAxis(context, where, axis, distance)) return true;
  const bool horizontal = axis == kWheelAxisHorizontal || !verticalBar;
  // The product is truncated toward zero: one notch at step 16 is 16 pixels, half a notch is 8,
  // and 0.05 of a notch moves nothing.
  const auto pixels = static_cast<std::int32_t>(distance * static_cast<float>(wheelStep));
  CPosition offset = container->getScrollOffset();
  // The offset is lowered by a positive distance (away from the user), which scrolls towards the
  // top or left.
  if (horizontal)
    offset.x -= pixels;
  else
    offset.y -= pixels;
  setScrollOffset(offset);
  // Taken whenever the content can scroll that way, also at its end, so that the host does
  // not scroll its own window instead.
  const CPosition most = container->maxScrollOffset();
  // This also returns true when clamping at an end left the offset unchanged, as long as there is
  // room to scroll on that axis.
  return horizontal ? most.x > 0 : most.y > 0;
}

namespace {

// This sets the frame on the view, then walks a container's children by index until childAtIndex
// gives null, descending through nested containers.
void handFrameOn(CView* view, CFrame* frame) {
  view->parentFrame = frame;
  if (!view->isKindOf("CViewContainer")) return;
  auto* inner = static_cast<CViewContainer*>(view);
  for (std::int32_t i = 0; CView* child = inner->childAtIndex(i); ++i) handFrameOn(child, frame);
}

}  // namespace

bool CScrollView::onAttach(CView* parent) {
  // The frame is set throughout the content before the base onAttach runs.
  for (std::int32_t i = 0; CView* child = childAtIndex(i); ++i) handFrameOn(child, parentFrame);
  return CViewContainer::onAttach(parent);
}

bool CScrollView::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CScrollView") == 0 || CViewContainer::isKindOf(className);
}

}  // namespace QGUI
