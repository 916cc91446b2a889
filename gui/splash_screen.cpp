// The splash screen: an area that opens a picture as the frame's modal view.
#include "gui/splash_screen.h"

#include <cstring>

#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "shell/aeffect.h"

namespace QGUI {

// The open picture: a modal view of the frame over the display area that closes on a click or
// Escape.
class CSplashScreenView : public CView {
 public:
  CSplashScreenView(CSplashScreen* owner, const CRectangle& area) : CView(area), owner(owner) {}

  void paint(CDrawContext* context) override {
    CBitmap* picture = owner ? owner->backgroundBitmap() : nullptr;
    if (picture && context) picture->drawPlain(context, bounds, owner->getPictureOffset());
    setDirty(false);
  }

  // The modal view takes every press of the frame, wherever it falls.
  bool hitsPoint(const CPosition&, std::int32_t) const override { return true; }

  void mouseDown(CDrawContext* context, const CPosition&, std::int32_t buttons) override {
    if (buttons == -1) buttons = context ? context->queryMouseButtons() : 0;
    if (!(buttons & kButtonLeft) || !owner) return;
    // Closing drops the owner's reference on this view: keep it alive until the call returns.
    retain();
    owner->dismiss(context);
    release();
  }

  std::int32_t handleKeyDown(const VstKeyCode& keyCode) override {
    if (keyCode.virt != VKEY_ESCAPE || !owner) return -1;
    retain();
    owner->dismiss(nullptr);
    release();
    return 1;
  }

  // The owner goes first: it clears this link before it lets go of the view.
  CSplashScreen* owner;
};

CSplashScreen::CSplashScreen(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                             CBitmap* background, const CRectangle& toDisplay,
                             const CPosition& offset)
    : CControl(size, listener, tag, background), displayArea(toDisplay), pictureOffset(offset) {
  transparent = true;
}

CSplashScreen::~CSplashScreen() {
  closeSplash();
}

void CSplashScreen::paint(CDrawContext*) {
  setDirty(false);
}

void CSplashScreen::mouseDown(CDrawContext* context, const CPosition&, std::int32_t buttons) {
  if (!mouseEnabled) return;
  if (buttons == -1) buttons = context ? context->queryMouseButtons() : 0;
  if (!(buttons & kButtonLeft)) return;
  if (listener && (buttons & kModifierMask)) {
    if (listener->modifierClicked(context, this, buttons) != 0) return;
  }
  if (isOpen() || !openSplash()) return;
  beginEdit();
  if (listener) listener->valueChanged(context, this);
  endEdit();
}

bool CSplashScreen::openSplash() {
  if (isOpen()) return true;
  if (!parentFrame || parentFrame->modalView()) return false;
  splashView = new CSplashScreenView(this, displayArea);
  if (!parentFrame->setModalView(splashView)) {
    splashView->owner = nullptr;
    splashView->release();
    splashView = nullptr;
    return false;
  }
  value = 1.0f;
  return true;
}

void CSplashScreen::closeSplash() {
  if (!splashView) return;
  CSplashScreenView* view = splashView;
  splashView = nullptr;
  view->owner = nullptr;
  if (parentFrame && parentFrame->modalView() == view) {
    parentFrame->setModalView(nullptr);
    // What the picture covered, the background included, is drawn again at the next idle.
    parentFrame->setDirty(true);
  }
  view->release();
  value = 0.0f;
}

void CSplashScreen::dismiss(CDrawContext* context) {
  if (!isOpen()) return;
  closeSplash();
  beginEdit();
  if (listener) listener->valueChanged(context, this);
  endEdit();
}

bool CSplashScreen::onDetach(CView* container) {
  closeSplash();
  return CControl::onDetach(container);
}

bool CSplashScreen::isKindOf(const char* className) const {
  if (!className) return false;
  return std::strcmp(className, "CSplashScreen") == 0 || CControl::isKindOf(className);
}

}  // namespace QGUI
