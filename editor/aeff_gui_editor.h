// The editor base bound to the GUI toolkit: owns the frame while open, hands keys and the wheel
// to it, redraws dirty views when the host idles the editor, brackets control gestures towards
// the host and paces the mouse-tracking loops of controls.
#pragma once

#include <cstdint>

#include "editor/aeff_editor.h"
#include "gui/frame_editor.h"

namespace QGUI {
class CFrame;
}

// The frame sees its editor only as a QGUI::CFrameEditor, so that the toolkit links without the
// editor library; AEffEditor stays the first base, so the slot order of the operations below
// follows AEffEditor's. setKnobMode stores the mode in the toolkit's gKnobMode (gui/frame.h).
class AEffGUIEditor : public AEffEditor, public QGUI::CFrameEditor {
 public:
  // Registers itself with the effect (which then owns it), gives the toolkit the library's
  // module (QGUI::gLibraryModule) and initialises OLE once.
  explicit AEffGUIEditor(AudioEffect* effect);
  // Releases the OLE initialisation of the constructor; does not touch the frame.
  ~AEffGUIEditor() override;

  // The rectangle at the editor's scale: rect itself at 1.
  bool getRect(ERect** rect) override;
  void idle() override;
  bool onKeyDown(VstKeyCode& keyCode) override;
  bool onKeyUp(VstKeyCode& keyCode) override;
  bool onWheel(float distance) override;
  bool setKnobMode(VstInt32 val) override;

  // The effect reports a parameter change; may come from any thread. Nothing here.
  virtual void parameterChanged(VstInt32 index, float value);
  // A user gesture on parameter `index` starts or ends (tells the host).
  void beginEdit(VstInt32 index) override;
  void endEdit(VstInt32 index) override;
  // Run repeatedly by a control that tracks the mouse in its own loop: keeps the window
  // painted and the host alive, at most one full step per 100 ms, 4 ms sleeps in between.
  void idleStep() override;

  // The system's millisecond tick count (wraps after about 49.7 days). Virtual only because the
  // frame asks for it through CFrameEditor.
  std::uint32_t ticks() override;
  // The frame's resize request: when the host can size windows ("sizeWindow"), asks it to size
  // the editor's window to width x height and answers whether it did; false without an effect
  // that can reach the host. Added so that the frame reaches the host through the editor.
  bool requestHostResize(std::int32_t width, std::int32_t height) override;

  QGUI::CFrame* getFrame() const { return frame; }

  // The editor's scale (1, 1.5 or 2), first match wins: the size chosen in an editor's menu, the
  // host's request, the display's scale where the host's window is (or the default screen's
  // while there is none), else 1. Editor thread.
  double editorScale() const;
  // The menu's choice: every editor of the library opens at that scale from now on, while the
  // library stays loaded (0 takes the choice back). An open editor takes it at once.
  void chooseScale(double scale);
  // A host's request to draw at factor times the size (any factor from 1 to 4; snapped).
  // False for a factor outside that range. An open editor takes it at once.
  bool requestHostScale(double factor);

 protected:
  // Resizes an open frame to the editor's scale (through the host, see requestHostResize).
  void applyScale();
  static double menuScale;           // 0 while nothing was chosen
  double hostScale = 0.0;            // 0 while the host asked for nothing
  mutable double screenScale = 0.0;  // the default screen's scale, 0 while not yet asked
  ERect scaledRect{0, 0, 0, 0};      // what getRect answers at a scale other than 1
  ERect rect;                        // size reported to the host; the concrete editor fills it in
  std::uint32_t nextIdleTicks;       // tick count before which idleStep only sleeps
  bool inIdleStep;                   // true only while idleStep waits for the host's idle call
  bool inIdleRedraw = false;         // true only while idleStep runs the idle redraw
  QGUI::CFrame* frame;               // owned while open; null while closed
};
