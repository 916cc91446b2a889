// CView: default behaviour of every view, coordinate conversion through the parent chain and
// the attribute store.
#include "gui/view.h"

#include <cstring>

#include "gui/bitmap.h"
#include "gui/draw_context.h"
#include "gui/frame.h"

namespace QGUI {

const char kMsgCheckIfViewContainer[] = "kMsgCheckIfViewContainer";

CView::CView(const CRectangle& rect) : bounds(rect), mouseArea(rect) {}

// Drops the one counted reference on the background and frees every attribute entry together with
// its data block.
CView::~CView() {
  if (background) background->release();
  while (attributes) {
    AttributeEntry* next = attributes->next;
    delete[] attributes->data;
    delete attributes;
    attributes = next;
  }
}

void CView::paint(CDrawContext* context) {
  if (background && context) {
    // A transparent view draws its background colour-keyed; both kinds draw from the bitmap's
    // origin.
    if (transparent)
      background->drawKeyed(context, bounds, CPosition(0, 0));
    else
      background->drawPlain(context, bounds, CPosition(0, 0));
  }
  setDirty(false);
}

void CView::paintArea(CDrawContext* context, const CRectangle&) {
  paint(context);
}

// Every comparison includes its edge, so a rect whose right equals bounds.left still overlaps.
bool CView::overlaps(const CRectangle& rect) const {
  return rect.right >= bounds.left && rect.left <= bounds.right && rect.bottom >= bounds.top &&
         rect.top <= bounds.bottom;
}

void CView::mouseDown(CDrawContext*, const CPosition&, int32_t) {}

void CView::setBackgroundBitmap(CBitmap* bitmap) {
  // Retain first: the new bitmap may be the one held now.
  if (bitmap) bitmap->retain();
  if (background) background->release();
  background = bitmap;
  setDirty(true);
}

CBitmap* CView::backgroundBitmap() const {
  return background;
}

int32_t CView::handleKeyDown(const VstKeyCode&) {
  return -1;
}

int32_t CView::handleKeyUp(const VstKeyCode&) {
  return -1;
}

bool CView::handleWheel(CDrawContext*, const CPosition&, float) {
  return false;
}

// The axis is ignored, so a view that overrides only handleWheel gets turns of both wheels.
bool CView::handleWheelOnAxis(CDrawContext* context, const CPosition& where, WheelAxis,
                              float distance) {
  return handleWheel(context, where, distance);
}

bool CView::handleDrop(CDrawContext*, CDragContainer*, const CPosition&) {
  return false;
}

void CView::handleDragEnter(CDrawContext*, CDragContainer*, const CPosition&) {}

void CView::handleDragLeave(CDrawContext*, CDragContainer*, const CPosition&) {}

void CView::handleDragMove(CDrawContext*, CDragContainer*, const CPosition&) {}

void CView::focusLost(CDrawContext*) {}

void CView::focusGained(CDrawContext*) {}

bool CView::isDirty() const {
  return dirty;
}

void CView::setDirty(bool value) {
  dirty = value;
}

void CView::enableMouse(bool enable) {
  mouseEnabled = enable;
}

bool CView::isMouseEnabled() const {
  return mouseEnabled;
}

void CView::setMouseArea(const CRectangle& area) {
  mouseArea = area;
}

void CView::getMouseArea(CRectangle& area) const {
  area = mouseArea;
}

// The buttons argument is unused; all four edges of the mouse area count as inside.
bool CView::hitsPoint(const CPosition& where, int32_t) const {
  return where.x >= mouseArea.left && where.x <= mouseArea.right && where.y >= mouseArea.top &&
         where.y <= mouseArea.bottom;
}

void CView::setTransparent(bool value) {
  transparent = value;
}

bool CView::isTransparent() const {
  return transparent;
}

void CView::setBounds(const CRectangle& rect) {
  bounds = rect;
  setDirty(true);
}

void CView::getBounds(CRectangle& rect) const {
  rect = bounds;
}

bool CView::onDetach(CView*) {
  return true;
}

bool CView::onAttach(CView*) {
  return true;
}

// While the parent answers 1 to the container check, the parent's top-left is added to both
// context offsets and the question goes up the chain. The offsets are then restored, so the
// caller's context is unchanged. Without a container parent, the context is asked directly.
void CView::mousePosition(CDrawContext* context, CPosition& where) {
  if (!context) return;
  if (parentView && parentView->receiveMessage(this, kMsgCheckIfViewContainer) == 1) {
    const CPosition savedOffset = context->offset;
    const CPosition savedScreenOffset = context->screenOffset;
    CRectangle parentBounds;
    parentView->getBounds(parentBounds);
    context->offset += parentBounds.topLeft();
    context->screenOffset += parentBounds.topLeft();
    parentView->mousePosition(context, where);
    context->offset = savedOffset;
    context->screenOffset = savedScreenOffset;
  } else {
    context->queryMousePosition(where);
  }
}

// Only a container parent shifts the point, by passing it on up the chain; otherwise the point
// comes back unchanged.
CPosition& CView::pointFromFrame(CPosition& point) {
  if (parentView && parentView->isKindOf("CViewContainer"))
    return parentView->pointFromFrame(point);
  return point;
}

CPosition& CView::pointToFrame(CPosition& point) {
  if (parentView && parentView->isKindOf("CViewContainer")) return parentView->pointToFrame(point);
  return point;
}

CFrameEditor* CView::ownerEditor() const {
  return parentFrame ? parentFrame->ownerEditor() : nullptr;
}

int32_t CView::receiveMessage(CView*, const char*) {
  return 0;
}

// The request climbs through the parent views until one has no parent; that one hands it to its
// frame. A view with neither a parent view nor a frame draws nothing.
void CView::repaintArea(CDrawContext* context, const CRectangle& rect) {
  if (parentView)
    parentView->repaintArea(context, rect);
  else if (parentFrame)
    parentFrame->paintArea(context, rect);
}

bool CView::acceptsFocus() const {
  return takesFocus;
}

void CView::setAcceptsFocus(bool value) {
  takesFocus = value;
}

bool CView::isKindOf(const char* className) const {
  return className && std::strcmp(className, "CView") == 0;
}

// A clean view returns at once. Afterwards the field is cleared directly, so an overriding
// setDirty is not called here.
void CView::refresh(CDrawContext* context) {
  if (!isDirty()) return;
  if (context)
    repaintArea(context, bounds);
  else if (parentFrame)
    parentFrame->paintView(this);
  dirty = false;
}

void CView::redrawNow() {
  if (parentFrame) parentFrame->paintView(this);
}

// A linear walk that returns the first match. writeAttribute never appends an id that is already
// present, so each id has at most one entry.
const CView::AttributeEntry* CView::findAttribute(int32_t id) const {
  for (const AttributeEntry* entry = attributes; entry; entry = entry->next)
    if (entry->id == id) return entry;
  return nullptr;
}

// An existing entry smaller than size is refused. A smaller write replaces only the leading bytes
// and keeps the stored size: writing 4 bytes into an 8-byte entry leaves size 8, and later reads
// return all 8.
bool CView::writeAttribute(int32_t id, int32_t size, const void* data) {
  if (size < 0 || (size > 0 && !data)) return false;
  if (const AttributeEntry* found = findAttribute(id)) {
    if (found->size < size) return false;
    if (size > 0) std::memcpy(found->data, data, static_cast<size_t>(size));
    return true;
  }
  // A zero-size entry still gets a 1-byte block, so data is never null. New entries go at the
  // tail, which keeps the list in creation order.
  auto* entry = new AttributeEntry{nullptr, new unsigned char[size > 0 ? size : 1], size, id};
  if (size > 0) std::memcpy(entry->data, data, static_cast<size_t>(size));
  AttributeEntry** tail = &attributes;
  while (*tail) tail = &(*tail)->next;
  *tail = entry;
  return true;
}

// The capacity must be at least the stored size; size is written only when the read succeeds.
bool CView::readAttribute(int32_t id, int32_t capacity, void* buffer, int32_t& size) const {
  const AttributeEntry* found = findAttribute(id);
  if (!found || found->size > capacity || (found->size > 0 && !buffer)) return false;
  if (found->size > 0) std::memcpy(buffer, found->data, static_cast<size_t>(found->size));
  size = found->size;
  return true;
}

bool CView::attributeSize(int32_t id, int32_t& size) const {
  const AttributeEntry* found = findAttribute(id);
  if (!found) return false;
  size = found->size;
  return true;
}

}  // namespace QGUI
