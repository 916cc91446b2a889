// CScrollView: a view whose content is larger than its visible area. The content lives in a
// CScrollContainer that fills the view apart from the scroll bars (CScrollbar) along its right
// and bottom edges; its children are drawn, clipped and hit-tested at their scrolled places.
//
// Choices where nothing else specifies them:
// - Children are added with addView in content coordinates: (0, 0) is the content's top-left
//   corner, which the visible area shows at scroll offset (0, 0). Only the size of containerSize
//   counts.
// - The wheel goes first to the view under the pointer (a knob in the content turns); when that
//   view does not take it, the content scrolls by the wheel step (16 pixels unless set) per
//   notch: the vertical wheel scrolls vertically, or horizontally when there is no vertical bar;
//   the horizontal wheel scrolls horizontally. Away from the user scrolls towards the top.
// - Scroll bars are shown as the style asks, whether or not there is anything to scroll; a bar
//   with nothing to scroll shows a full-length thumb and ignores the mouse.
// - Scrolling is not a parameter edit: it sends no begin or end of edit to the host.
#pragma once

#include <cstdint>

#include "gui/control_listener.h"
#include "gui/view_container.h"

namespace QGUI {

class CScrollContainer;
class CScrollbar;

class CScrollView : public CViewContainer, public CControlListener {
 public:
  enum Style : std::int32_t {
    kHorizontalScrollbar = 1 << 1,
    kVerticalScrollbar = 1 << 2,
  };

  // size: the view in its parent's coordinates. containerSize: the content's size.
  // style: kHorizontalScrollbar and/or kVerticalScrollbar. scrollbarWidth: in pixels.
  CScrollView(const CRectangle& size, const CRectangle& containerSize, CFrame* frame,
              std::int32_t style, std::int32_t scrollbarWidth = 14, CBitmap* background = nullptr);
  ~CScrollView() override;

  bool handleWheelOnAxis(CDrawContext* context, const CPosition& where, WheelAxis axis,
                         float distance) override;
  bool isKindOf(const char* className) const override;
  // Hands the frame on to the content, which may have been built before the view was added.
  bool onAttach(CView* parent) override;
  // A scroll bar moved.
  void valueChanged(CDrawContext* context, CControl* control) override;

  // Adds a child to the content, at content coordinates; takes over one reference like
  // addChild.
  void addView(CView* view);
  void removeView(CView* view, bool releaseOwner = true);
  // The content point shown at the visible area's top-left corner; held to the content.
  void setScrollOffset(const CPosition& offset);
  CPosition getScrollOffset() const;
  void setContainerSize(const CRectangle& size);
  // Pixels per wheel notch.
  void setWheelStep(std::int32_t pixels);

  CScrollContainer* getContainer() const { return container; }
  CScrollbar* getVerticalScrollbar() const { return verticalBar; }
  CScrollbar* getHorizontalScrollbar() const { return horizontalBar; }

 protected:
  // Bars follow the container's offset and sizes.
  void updateScrollbars();

  CScrollContainer* container = nullptr;  // a child of this view
  CScrollbar* verticalBar = nullptr;      // a child of this view, or null
  CScrollbar* horizontalBar = nullptr;    // a child of this view, or null
  std::int32_t wheelStep = 16;
};

}  // namespace QGUI
