// CFrame: the root container with its platform window, back buffer, idle redraw, focus and
// modal view, input routing and the resizing of the host's windows.
#include "gui/frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/context_click_handler.h"
#include "gui/drag_container.h"
#include "gui/draw_context.h"
#include "gui/library_module.h"
#include "gui/offscreen_context.h"
#include "gui/platform/events.h"
#include "gui/platform/image.h"
#include "gui/platform/input.h"
#include "gui/platform/ole.h"
#include "gui/scale_factor.h"
#include "shell/aeffect.h"

// Shared by every frame in the module; knobMode() returns it and no frame keeps its own copy.
std::int32_t gKnobMode = 0;

namespace QGUI {

// Counts the frames that hold the registered window class. The first createWindow registers the
// class, and releaseWindowClass unregisters it when the count falls back to zero.
int32_t windowClassUseCount = 0;
// Filled in on the first registration. The same name is then used for every later child window and
// for the unregistration.
char windowClassName[64] = "";
// Sampled once, at the moment the window class is registered.
bool mouseButtonsSwapped = false;
// The drag in progress, kept across dragNotification calls and shared by all frames of the module.
// It holds one reference that ends on leave, on drop, or when a new enter arrives.
CDragContainer* currentDrag = nullptr;

namespace {

// False for empty or inverted rectangles, so paintArea skips the views for them but still restores
// the clip.
bool hasArea(const CRectangle& rect) {
  return rect.width() > 0 && rect.height() > 0;
}

int32_t rectWidth(const platform::WindowRect& rect) {
  return rect.right - rect.left;
}
int32_t rectHeight(const platform::WindowRect& rect) {
  return rect.bottom - rect.top;
}

// The count > 0 guard means an extra call neither drives the count negative nor unregisters the
// class a second time.
void releaseWindowClass() {
  if (windowClassUseCount > 0 && --windowClassUseCount == 0)
    platform::unregisterWindowClass(windowClassName, gLibraryModule);
}

}  // namespace

// ---- construction ----

CFrame::CFrame(const CRectangle& rect, platform::NativeWindow parent, CFrameEditor* owner,
               double scaleFactor)
    : CViewContainer(rect, nullptr, nullptr), editor(owner), parentWindow(parent) {
  parentFrame = this;
  // A zero, negative or NaN scale factor leaves the scale the member was initialised with.
  if (scaleFactor > 0.0) scale = scaleFactor;
  // OLE must be initialised before createWindow, whose setDropActive(true) registers a drop
  // target. The destructor balances this with oleUninitialize.
  platform::oleInitialize();

  // Both function pointers are module globals. Each new frame resets them, so a failed library
  // load leaves them null rather than pointing into a library that was freed earlier.
  gAlphaBlendFn = nullptr;
  gTransparentBltFn = nullptr;
  blendLibrary = platform::loadBlendLibrary();
  if (blendLibrary) {
    gAlphaBlendFn = platform::findAlphaBlend(blendLibrary);
    // Keyed copies only on the NT family.
    if (platform::queryOsVersion(gOsVersion) && gOsVersion.platformId > 1)
      gTransparentBltFn = platform::findTransparentBlt(blendLibrary);
  }

  // Called last because the window size depends on scale and the drop registration depends on OLE,
  // both set above.
  createWindow(parent);
}

bool CFrame::createWindow(platform::NativeWindow parent) {
  // Without a parent the frame has no window. Drawing contexts then get a null window, and
  // setDropActive returns false.
  if (!parent) return false;
  // The post-increment lets only the first caller register the class. Every later frame just adds
  // to the count.
  if (windowClassUseCount++ == 0) {
    // The module's address is part of the name, so two loaded modules never register the same
    // class name.
    std::snprintf(windowClassName, sizeof windowClassName, "Plugin%p", gLibraryModule);
    platform::registerWindowClass(windowClassName, &CFrame::frameWindowProc, gLibraryModule);
    mouseButtonsSwapped = platform::mouseButtonsSwapped();
  }
  // The window is sized in pixels at the frame's scale. For example, bounds 400 wide at scale 1.5
  // give a window 600 wide.
  frameWindow = platform::createChildWindow(windowClassName, "Window", parent,
                                            toPixels(bounds.width(), scale),
                                            toPixels(bounds.height(), scale), gLibraryModule);
  if (!frameWindow) {
    // No window: give the class use back so that the class is not left registered.
    releaseWindowClass();
    return false;
  }
  // Links the window to this frame so frameWindowProc can find it. The destructor clears the link
  // before destroying the window, so late messages find no frame.
  platform::setWindowUserData(frameWindow, this);
  // Must come after the window exists, because setDropActive returns false without frameWindow.
  setDropActive(true);
  return true;
}

CFrame::~CFrame() {
  // The modal field is cleared before removeChild, so nothing routes input to the view while it is
  // being removed.
  if (modalView_) {
    CView* view = modalView_;
    modalView_ = nullptr;
    removeChild(view, false);
  }
  // Puts back the cursor that setCursor remembered as the default.
  setCursor(kCursorDefault);
  setDropActive(false);
  if (frameContext) {
    frameContext->release();
    frameContext = nullptr;
  }
  // Comes after setDropActive(false) above, so the drop target is revoked while OLE is still
  // initialised.
  platform::oleUninitialize();
  if (backBuffer_) {
    backBuffer_->release();
    backBuffer_ = nullptr;
  }
  if (blendLibrary) {
    platform::freeBlendLibrary(blendLibrary);
    blendLibrary = nullptr;
  }
  // The user data is cleared before destroyWindow, so messages sent during destruction return
  // false. The class use is then given back, and the last frame to go unregisters the class.
  if (frameWindow) {
    platform::setWindowUserData(frameWindow, nullptr);
    platform::destroyWindow(frameWindow);
    frameWindow = nullptr;
    releaseWindowClass();
  }
  // The children go while the frame is still whole, so that anything they ask of it on the
  // way out reaches a frame and not a half-destroyed container.
  removeAllChildren(true);
}

// ---- window procedure ----

bool CFrame::frameWindowProc(platform::Window* window, const platform::WindowMessage& message) {
  // Null before createWindow sets the user data and after the destructor clears it. In that case
  // every message gets default processing.
  auto* frame = static_cast<CFrame*>(platform::windowUserData(window));
  if (!frame) return false;
  switch (message.kind) {
    // The views paint the update area into the back buffer, and that area is then copied to the
    // window's surface at the same position. Painting never draws directly on the window.
    case platform::WindowMessageKind::paint: {
      // The views paint the 1x area that covers the window's update area.
      const CRectangle update =
          coveringRect(CRectangle(message.updateRect.left, message.updateRect.top,
                                  message.updateRect.right, message.updateRect.bottom),
                       frame->scale);
      COffscreenContext* buffer = frame->backBuffer();
      buffer->retain();  // the frame may drop its back buffer while painting
      frame->paintArea(buffer, update);
      // The context draws on the surface the message supplies, and does not own it.
      auto* context = new CDrawContext(frame, message.surface, window);
      buffer->copyOffscreenTo(context, update, update.topLeft());
      context->release();
      buffer->release();
      return true;
    }
    case platform::WindowMessageKind::buttonDown: {
      // A control may track the mouse in a loop that idles the host, and a host may close the
      // editor from there: the frame then outlives the close until the press is handled.
      frame->retain();
      auto* context = new CDrawContext(frame, nullptr, window);
      // The press position arrives in window pixels and goes to the views in 1x units. The buttons
      // come from the input state carried by the message, not from a fresh query.
      frame->mouseDown(context,
                       fromPixels(CPosition(message.where.x, message.where.y), frame->scale),
                       CDrawContext::mouseButtonsOf(message.inputState));
      context->release();
      frame->release();
      return true;
    }
    case platform::WindowMessageKind::wheel: {
      auto* context = new CDrawContext(frame, nullptr, window);
      // Wheel positions arrive in screen coordinates, so they are first made client-relative and
      // then converted to 1x units.
      const platform::WindowPoint pixel =
          platform::screenToClient(platform::nativeWindow(window), message.where);
      const CPosition where = fromPixels(CPosition(pixel.x, pixel.y), frame->scale);
      // The raw delta is counted in units of 120. For example, a delta of 240 gives 2.0 and a
      // delta of -120 gives -1.0.
      const float distance = static_cast<float>(message.wheelDelta) / 120.0f;
      if (message.sideways)
        frame->handleWheelOnAxis(context, CPosition(where.x, where.y), kWheelAxisHorizontal,
                                 distance);
      else
        frame->handleWheel(context, CPosition(where.x, where.y), distance);
      context->release();
      return false;  // default processing passes the turn on to the parent as well
    }
    case platform::WindowMessageKind::destroy:
      // The registration as a drop target must end while the window still exists.
      frame->setDropActive(false);
      // A closed frame is skipped by idle, refresh, setSize, setScale and the position queries.
      frame->setOpenFlag(false);
      frame->parentWindow = nullptr;
      return false;
  }
  // Any other message kind gets the platform's default processing.
  return false;
}

// ---- painting ----

CDrawContext* CFrame::newDrawContext() {
  // While refresh runs, frameContext is the back buffer, so drawing requested during a refresh
  // goes into the buffer. The extra retain balances the caller's release.
  if (frameContext) {
    frameContext->retain();
    return frameContext;
  }
  return new CDrawContext(this, nullptr, frameWindow);
}

COffscreenContext* CFrame::backBuffer() {
  // Created on first use, at the 1x bounds size and filled black. resizeWindows drops it so that
  // the next call creates one at the new size.
  if (!backBuffer_)
    backBuffer_ = new COffscreenContext(this, bounds.width(), bounds.height(), kBlackColor);
  return backBuffer_;
}

void CFrame::paint(CDrawContext* context) {
  // Clearing firstDraw is what allows idle to start redrawing dirty views.
  firstDraw = false;
  // A null context falls back to frameContext. If that is null too, nothing is painted.
  CDrawContext* target = context ? context : frameContext;
  if (!target) return;
  CViewContainer::paint(target);
}

void CFrame::paintArea(CDrawContext* context, const CRectangle& updateRect) {
  firstDraw = false;
  CDrawContext* own = nullptr;
  // Without a context, the frame makes its own and releases it at the end.
  if (!context) context = own = newDrawContext();
  CRectangle remembered;
  context->getClipRect(remembered);
  // The clip becomes the update area intersected with the existing clip, and the existing clip is
  // restored afterwards. Callers therefore find their clip unchanged.
  CRectangle clip = updateRect;
  clip.intersect(remembered);
  context->setClipRect(clip);
  if (hasArea(updateRect)) CViewContainer::paintArea(context, updateRect);
  context->setClipRect(remembered);
  if (own) own->release();
}

void CFrame::idle() {
  // Nothing happens before the window is open, before the first full paint, or while nothing is
  // dirty.
  if (!openFlag_ || firstDraw || !isDirty()) return;
  CDrawContext* context = newDrawContext();
  refresh(context);
  context->release();
}

void CFrame::refresh(CDrawContext* context) {
  if (!openFlag_ || updatesDisabled_) return;
  COffscreenContext* buffer = backBuffer();
  buffer->retain();
  CDrawContext* savedFrameContext = frameContext;
  // Points frameContext at the buffer for the duration of the refresh, so newDrawContext calls
  // made by views land in the buffer. The saved value is restored at the end.
  frameContext = buffer;

  // When the whole frame is dirty, everything is repainted. Otherwise each child refreshes itself,
  // clipped to its own bounds intersected with the buffer's clip.
  if (dirty) {
    paint(buffer);
    setDirty(false);
  } else {
    CRectangle remembered;
    buffer->getClipRect(remembered);
    if (modalView_ && modalView_->isDirty()) modalView_->refresh(buffer);
    for (ChildLink* link = firstChild; link; link = link->next) {
      CView* child = link->view;
      CRectangle clip;
      child->getBounds(clip);
      clip.intersect(remembered);
      buffer->setClipRect(clip);
      child->refresh(buffer);
    }
    buffer->setClipRect(remembered);
  }

  // The whole bounds are copied to the target, unless the target is the buffer itself or null.
  if (context && context != buffer) buffer->copyOffscreenTo(context, bounds, CPosition(0, 0));
  frameContext = savedFrameContext;
  buffer->release();
}

void CFrame::paintView(CView* view) {
  CDrawContext* context = newDrawContext();
  // A view that is not a direct child of the frame causes a paint of the whole frame.
  if (view && hasChild(view))
    view->paint(context);
  else
    paint(context);
  context->release();
}

void CFrame::invalidate(const CRectangle& rect) {
  // Only the direct children that overlap rect are marked dirty; nested views and the frame itself
  // are not.
  for (ChildLink* link = firstChild; link; link = link->next)
    if (link->view->overlaps(rect)) link->view->setDirty(true);
}

bool CFrame::updatesDisabled() const {
  return updatesDisabled_;
}

bool CFrame::setUpdatesDisabled(bool value) {
  // Returns the previous setting, so a caller can restore it afterwards.
  const bool previous = updatesDisabled_;
  updatesDisabled_ = value;
  return previous;
}

// ---- input ----

void CFrame::mouseDown(CDrawContext* context, const CPosition& where, int32_t buttons) {
  if (!context) return;
  // Any press takes the focus away first, so the focused view receives focusLost before the press
  // is dispatched.
  if (focusView_) setFocusView(nullptr);
  // -1 means the buttons were not given, so they are read from the mouse now.
  if (buttons == -1) buttons = context->queryMouseButtons();
  // A modal view captures every press. A press outside it is dropped and reaches no other view.
  if (modalView_) {
    if (modalView_->hitsPoint(where, buttons)) modalView_->mouseDown(context, where, buttons);
    return;
  }
  // A press with the right button but not the left is offered to the context-click handler first.
  // A true return consumes the press.
  if (contextClickHandler && (buttons & kButtonRight) && !(buttons & kButtonLeft) &&
      contextClickHandler->contextClick(this, where)) {
    return;
  }
  CViewContainer::mouseDown(context, where, buttons);
}

int32_t CFrame::handleKeyDown(const VstKeyCode& keyCode) {
  // The order is the focus view first, then the modal view, then Tab handling. A result of -1
  // means not handled and passes the key on.
  if (focusView_) {
    const int32_t result = focusView_->handleKeyDown(keyCode);
    if (result != -1) return result;
  }
  if (modalView_) {
    const int32_t result = modalView_->handleKeyDown(keyCode);
    if (result != -1) return result;
  }
  if (keyCode.virt == VKEY_TAB)
    return moveFocus(focusView_, (keyCode.modifier & MODIFIER_SHIFT) != 0) ? 1 : -1;
  return -1;
}

int32_t CFrame::handleKeyUp(const VstKeyCode& keyCode) {
  if (focusView_) {
    const int32_t result = focusView_->handleKeyUp(keyCode);
    if (result != -1) return result;
  }
  if (modalView_) {
    const int32_t result = modalView_->handleKeyUp(keyCode);
    if (result != -1) return result;
  }
  return -1;
}

bool CFrame::handleWheel(CDrawContext* context, const CPosition& where, float distance) {
  return handleWheelOnAxis(context, where, kWheelAxisVertical, distance);
}

bool CFrame::handleWheelOnAxis(CDrawContext* context, const CPosition& where, WheelAxis axis,
                               float distance) {
  // A modal view receives every wheel turn, wherever the pointer is.
  CView* target = modalView_ ? modalView_ : viewAtPoint(where, false);
  if (!target) return false;
  if (context) return target->handleWheelOnAxis(context, where, axis, distance);
  CDrawContext* own = newDrawContext();
  const bool result = target->handleWheelOnAxis(own, where, axis, distance);
  own->release();
  return result;
}

bool CFrame::mouseLocation(CPosition& where) {
  int32_t x = 0;
  int32_t y = 0;
  // The pointer position in screen pixels, made relative to the window's top-left. For example, a
  // cursor at (500, 300) and a window at (400, 200) at scale 2 give pixel (100, 100), which is
  // (50, 50) in 1x units. Without a window, the position stays screen-relative.
  platform::cursorPosition(x, y);
  platform::WindowRect rect;
  if (frameWindow && platform::windowScreenRect(platform::nativeWindow(frameWindow), rect)) {
    x -= rect.left;
    y -= rect.top;
  }
  where = fromPixels(CPosition(x, y), scale);
  return true;
}

CView* CFrame::childUnderMouse() {
  // A modal view is reported as the child under the mouse, whatever the pointer's position.
  return modalView_ ? modalView_ : CViewContainer::childUnderMouse();
}

// ---- focus and modal view ----

void CFrame::setFocusView(CView* view) {
  CView* old = focusView_;
  focusView_ = view;
  // The new view is marked dirty before the old one hears focusLost, so both can redraw their
  // focus state on the next idle.
  if (view && view->acceptsFocus()) view->setDirty(true);
  if (old) {
    old->focusLost(nullptr);
    if (old->acceptsFocus()) old->setDirty(true);
  }
}

CView* CFrame::focusView() const {
  return focusView_;
}

bool CFrame::moveFocus(CView* from, bool backwards) {
  // Focus does not move while a modal view is shown.
  if (modalView_) return false;
  if (!from) from = focusView_;
  if (!from) return CViewContainer::moveFocus(nullptr, backwards);
  // For a direct child, the container walk moves the focus. When there is no further view to move
  // to, the focus is cleared.
  if (hasChild(from)) {
    if (CViewContainer::moveFocus(from, backwards)) return true;
    setFocusView(nullptr);
    return false;
  }
  CView* level = from;
  // For a nested view, each enclosing container in turn is asked to move on from the level below
  // it. The walk stops at the first ancestor that is not a CViewContainer.
  for (CView* parent = from->parentView; parent && parent->isKindOf("CViewContainer");
       parent = parent->parentView) {
    auto* container = static_cast<CViewContainer*>(parent);
    // The frame's own level is the container's walk, not this override again.
    const bool moved = container == this ? CViewContainer::moveFocus(level, backwards)
                                         : container->moveFocus(level, backwards);
    if (moved) return true;
    level = parent;
  }
  return CViewContainer::moveFocus(from, backwards);
}

bool CFrame::setModalView(CView* view) {
  if (view) {
    // Only one modal view is allowed at a time. A second one is refused and the first stays.
    if (modalView_) return false;
    modalView_ = view;
    addChild(view);
    return true;
  }
  // A null view removes the current modal view, if any. This call returns true even when there was
  // none.
  if (modalView_) {
    CView* old = modalView_;
    modalView_ = nullptr;
    removeChild(old, false);
  }
  return true;
}

CView* CFrame::modalView() const {
  return modalView_;
}

// ---- editor ----

CFrameEditor* CFrame::ownerEditor() const {
  return editor;
}

void CFrame::handleWindowEvents() {
  platform::handlePendingEvents();
}

void CFrame::idleStep() {
  if (editor) editor->idleStep();
}

int32_t CFrame::ticks() {
  // Returns 0 when the frame has no editor.
  return editor ? static_cast<int32_t>(editor->ticks()) : 0;
}

int32_t CFrame::knobMode() const {
  return gKnobMode;
}

void CFrame::beginEdit(int32_t index) {
  if (editor) editor->beginEdit(index);
}

void CFrame::endEdit(int32_t index) {
  if (editor) editor->endEdit(index);
}

// ---- windows and geometry ----

bool CFrame::openWindow(const CPosition&) {
  return false;
}

bool CFrame::closeWindow() {
  return false;
}

bool CFrame::isOpen() const {
  return openFlag_;
}

void CFrame::setOpenFlag(bool value) {
  openFlag_ = value;
}

bool CFrame::openFlag() const {
  return openFlag_;
}

bool CFrame::isKindOf(const char* className) const {
  // A null name is passed straight to the base class check.
  return (className && std::strcmp(className, "CFrame") == 0) ||
         CViewContainer::isKindOf(className);
}

bool CFrame::setPosition(int32_t, int32_t) {
  return false;
}

// Reports the outer window's top-left in the client coordinates of that window's parent.
bool CFrame::getPosition(int32_t& x, int32_t& y) const {
  if (!openFlag_) return false;
  platform::NativeWindow outer = outerWindow();
  platform::WindowRect rect;
  if (!outer || !platform::windowScreenRect(outer, rect)) return false;
  const platform::WindowPoint topLeft =
      platform::screenToClient(platform::parentWindowOf(outer), {rect.left, rect.top});
  x = topLeft.x;
  y = topLeft.y;
  return true;
}

bool CFrame::hostWindowRect(CRectangle* rect) {
  // Reports the rectangle of the frame window's parent, in the client coordinates of that parent's
  // own parent, with the parent's screen size.
  if (!openFlag_ || !rect || !frameWindow) return false;
  platform::NativeWindow host = platform::parentWindowOf(platform::nativeWindow(frameWindow));
  platform::WindowRect screen;
  if (!host || !platform::windowScreenRect(host, screen)) return false;
  const platform::WindowPoint topLeft =
      platform::screenToClient(platform::parentWindowOf(host), {screen.left, screen.top});
  *rect = CRectangle(topLeft.x, topLeft.y, topLeft.x + rectWidth(screen),
                     topLeft.y + rectHeight(screen));
  return true;
}

bool CFrame::hostWindowRect(CRectangle& rect) {
  return hostWindowRect(&rect);
}

platform::NativeWindow CFrame::outerWindow() const {
  if (!frameWindow) return nullptr;
  platform::NativeWindow current = platform::nativeWindow(frameWindow);
  platform::WindowRect frameRect;
  platform::windowScreenRect(current, frameRect);
  // The walk climbs while each parent is within 60 pixels of the frame window's size in both
  // dimensions. It stops at a captioned window, at the top level, or at a parent that differs by
  // more. For example, with a frame 400x300, a 404x320 parent is climbed, while an 800x600 parent
  // ends the walk at the current window.
  for (;;) {
    if (platform::windowHasCaption(current)) return current;
    platform::NativeWindow parent = platform::parentWindowOf(current);
    if (!parent) return current;
    platform::WindowRect parentRect;
    platform::windowScreenRect(parent, parentRect);
    if (std::abs(rectWidth(parentRect) - rectWidth(frameRect)) > 60 ||
        std::abs(rectHeight(parentRect) - rectHeight(frameRect)) > 60)
      return current;
    current = parent;
  }
}

void CFrame::setBounds(const CRectangle& rect) {
  // Only the size is used; the frame's position is not changed.
  setSize(rect.width(), rect.height());
}

bool CFrame::setSize(int32_t width, int32_t height) {
  if (!openFlag_) return false;
  // Reopening at the same size reports false and touches no window.
  if (width == bounds.width() && height == bounds.height()) return false;
  // bounds must change before resizeWindows, which reads the new size from it.
  bounds.right = bounds.left + width;
  bounds.bottom = bounds.top + height;
  if (resizeWindows()) CViewContainer::setBounds(CRectangle(0, 0, width, height));
  return true;
}

bool CFrame::setScale(double value) {
  // The negated comparison rejects NaN along with zero and negative values.
  if (!openFlag_ || !(value > 0.0) || value == scale) return false;
  scale = value;
  resizeWindows();
  setDirty(true);
  return true;
}

// Answers whether the frame should lay out its bounds afterwards, which it skips when the host
// resized for it or when a window of the host stopped the walk up the parents.
bool CFrame::resizeWindows() {
  // The back buffer has the old size; the next drawing makes one of the new.
  if (backBuffer_) {
    backBuffer_->release();
    backBuffer_ = nullptr;
  }
  const int32_t width = toPixels(bounds.width(), scale);
  const int32_t height = toPixels(bounds.height(), scale);
  // When the host agrees to resize, only the frame's own window is resized here.
  if (editor && editor->requestHostResize(width, height)) {
    if (frameWindow) platform::resizeWindow(platform::nativeWindow(frameWindow), width, height);
    return false;
  }
  if (!frameWindow) return true;
  // The walk up the parents ends once the extra width gathered equals twice the fixed frame
  // thickness. For example, a frame window 400 wide in a parent 406 wide, with a thickness of 3:
  // the first pass gathers 6, so the loop ends and the parent is resized to 406.
  const int32_t allowance = 2 * platform::fixedFrameThickness();
  int32_t extraWidth = 0;
  int32_t extraHeight = 0;
  platform::NativeWindow current = platform::nativeWindow(frameWindow);
  // With no frame thickness, only the frame's own window is resized.
  if (allowance != 0) {
    do {
      platform::NativeWindow parent = platform::parentWindowOf(current);
      if (!parent) break;
      char className[1024] = "";
      // An MDIClient parent ends the walk. The window below it is resized, but the MDIClient
      // itself is not.
      if (platform::windowClassName(parent, className, sizeof className) &&
          std::strcmp(className, "MDIClient") == 0)
        break;
      platform::WindowRect currentRect;
      platform::WindowRect parentRect;
      platform::windowScreenRect(current, currentRect);
      platform::windowScreenRect(parent, parentRect);
      // Each level is resized to the new size plus what its children needed around them.
      platform::resizeWindow(current, width + extraWidth, height + extraHeight);
      extraWidth += rectWidth(parentRect) - rectWidth(currentRect);
      extraHeight += rectHeight(parentRect) - rectHeight(currentRect);
      // The parent is a window of the host that must not be resized.
      if (extraWidth > 80 || extraHeight > 80) return false;
      // A parent smaller than its child adds nothing to the extra size, rather than shrinking it.
      if (extraWidth < 0) extraWidth = 0;
      if (extraHeight < 0) extraHeight = 0;
      current = parent;
    } while (extraWidth != allowance);
  }
  platform::resizeWindow(current, width + extraWidth, height + extraHeight);
  return true;
}

// ---- cursor and drag and drop ----

void CFrame::setCursor(CursorKind kind) {
  // The cursor current at the first call is remembered as the default. The default, copy and
  // unknown kinds all restore it.
  if (!defaultCursor) defaultCursor = platform::currentCursor();
  platform::Cursor* cursor = defaultCursor;
  switch (kind) {
    case kCursorWait:
      cursor = platform::loadSystemCursor(platform::SystemCursor::wait);
      break;
    case kCursorHSize:
      cursor = platform::loadSystemCursor(platform::SystemCursor::sizeWE);
      break;
    case kCursorVSize:
      cursor = platform::loadSystemCursor(platform::SystemCursor::sizeNS);
      break;
    case kCursorSizeAll:
      cursor = platform::loadSystemCursor(platform::SystemCursor::sizeAll);
      break;
    case kCursorNESWSize:
      cursor = platform::loadSystemCursor(platform::SystemCursor::sizeNESW);
      break;
    case kCursorNWSESize:
      cursor = platform::loadSystemCursor(platform::SystemCursor::sizeNWSE);
      break;
    case kCursorNotAllowed:
      cursor = platform::loadSystemCursor(platform::SystemCursor::no);
      break;
    case kCursorHand:
      cursor = platform::loadSystemCursor(platform::SystemCursor::hand);
      break;
    default:
      break;  // default, copy and unknown kinds
  }
  // If a system cursor fails to load, the current cursor is left unchanged.
  if (cursor) platform::setCursor(cursor);
}

bool CFrame::setDropActive(bool active) {
  // Deactivating when already inactive succeeds without touching the window.
  if (!dropActive && !active) return true;
  if (!frameWindow) return false;
  // An existing registration is revoked first, so activating twice never leaves two registrations.
  if (dropTarget) {
    platform::revokeDropTarget(frameWindow, dropTarget);
    dropTarget = nullptr;
  }
  if (active) {
    dropTarget = platform::registerDropTarget(frameWindow, &CFrame::dragNotification, this);
    // A registration the system refused is no success.
    if (!dropTarget) {
      dropActive = false;
      return false;
    }
  }
  dropActive = active;
  return true;
}

bool CFrame::dragNotification(void* client, platform::DragEvent event, platform::DragData* data) {
  auto* frame = static_cast<CFrame*>(client);
  if (!frame) return false;
  if (event == platform::DragEvent::enter) {
    // An enter without data is refused, and any drag already kept stays in place.
    if (!data) return false;
    // A drag that never left (its leave went elsewhere) gives way to the new one.
    if (currentDrag) currentDrag->release();
    currentDrag = new CDragContainer(data);
  }
  // Events other than enter are refused while no drag is kept.
  if (!currentDrag) return false;

  CDrawContext* context = frame->newDrawContext();
  CPosition where;
  frame->mousePosition(context, where);
  CDragContainer* drag = currentDrag;
  drag->retain();  // a view may end the drag from inside its handler
  switch (event) {
    case platform::DragEvent::enter:
      frame->handleDragEnter(context, drag, where);
      break;
    case platform::DragEvent::over:
      frame->handleDragMove(context, drag, where);
      break;
    case platform::DragEvent::leave:
      frame->handleDragLeave(context, drag, where);
      break;
    case platform::DragEvent::drop:
      frame->handleDrop(context, drag, where);
      break;
  }
  drag->release();
  if (context) context->release();
  // A leave or a drop ends the drag and releases the module's reference to it, after the views
  // have handled the event.
  if (event == platform::DragEvent::leave || event == platform::DragEvent::drop) {
    if (currentDrag) currentDrag->release();
    currentDrag = nullptr;
  }
  return true;
}

bool CFrame::isDropActive() const {
  return dropActive;
}

}  // namespace QGUI
