// CSplashScreen: an area of the editor (an invisible control, usually over a logo) that shows a
// picture over the editor when clicked, until the next click.
//
// Choices where nothing else specifies them:
// - A left click on the area opens the picture; while it is open the picture is the frame's
//   modal view, so the next left click anywhere in the editor, or Escape when the host passes
//   keys on, closes it. The value is 1 while open and 0 while closed; opening and closing are
//   one gesture each (begin of edit, the listener told, end of edit).
// - The picture is the control's background bitmap, drawn at toDisplay (frame coordinates)
//   from the source offset; closed, the control draws nothing of its own.
// - Closing repaints the whole editor, so that everything the picture covered comes back.
// - Removing the control from its container or closing the editor closes the picture without
//   telling the listener.
#pragma once

#include <cstdint>

#include "gui/control.h"

namespace QGUI {

class CSplashScreenView;

class CSplashScreen : public CControl {
 public:
  // background: the picture (retained). toDisplay: where it appears, in frame coordinates.
  // offset: source offset of the picture inside the bitmap.
  CSplashScreen(const CRectangle& size, CControlListener* listener, std::int32_t tag,
                CBitmap* background, const CRectangle& toDisplay,
                const CPosition& offset = CPosition(0, 0));
  ~CSplashScreen() override;

  // Draws nothing: the area is part of what lies under it.
  void paint(CDrawContext* context) override;
  void mouseDown(CDrawContext* context, const CPosition& where, std::int32_t buttons) override;
  bool onDetach(CView* container) override;
  bool isKindOf(const char* className) const override;

  // Shows or hides the picture (no listener call); false when the control is in no frame or
  // another modal view holds the frame.
  virtual bool openSplash();
  virtual void closeSplash();
  bool isOpen() const { return splashView != nullptr; }

  const CRectangle& getDisplayArea() const { return displayArea; }
  const CPosition& getPictureOffset() const { return pictureOffset; }
  // Called by the picture when it is clicked or Escape is pressed: closes it as a gesture.
  void dismiss(CDrawContext* context);

 protected:
  CRectangle displayArea;
  CPosition pictureOffset;
  CSplashScreenView* splashView = nullptr;  // one counted reference while open
};

}  // namespace QGUI
