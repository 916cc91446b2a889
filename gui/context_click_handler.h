// CContextClickHandler: what a frame offers a right-click to before its views, so that an editor
// can open a context menu of its own anywhere on its panel.
#pragma once

#include "gui/position.h"

namespace QGUI {

class CFrame;

class CContextClickHandler {
 public:
  // A press of the right button without the left one, at where (frame coordinates). True when
  // the click was used; false hands it on to the views as before.
  virtual bool contextClick(CFrame* frame, const CPosition& where) = 0;

 protected:
  // Not owned by the frame: the editor that installs it outlives the frame.
  ~CContextClickHandler() = default;
};

}  // namespace QGUI
