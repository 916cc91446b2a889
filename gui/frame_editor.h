// CFrameEditor: what a frame asks of the editor that owns it, and the only way the toolkit
// reaches the effect and the host. The editor base implements it; the toolkit calls nothing but
// these virtual operations, so it needs no symbol of the editor or shell libraries to link.
#pragma once

#include <cstdint>

namespace QGUI {

class CFrameEditor {
 public:
  // One pass of the editor's throttled idle step; controls run it while they track the mouse.
  virtual void idleStep() = 0;
  // The system's millisecond tick count (wraps after about 49.7 days).
  virtual std::uint32_t ticks() = 0;
  // A user gesture on parameter `index` starts or ends; the host is told.
  virtual void beginEdit(std::int32_t index) = 0;
  virtual void endEdit(std::int32_t index) = 0;
  // Asks the host to size the editor's window to width x height. True only when the host can
  // size windows and did; on false the frame resizes the windows itself.
  virtual bool requestHostResize(std::int32_t width, std::int32_t height) = 0;

 protected:
  // The effect owns the editor; nothing deletes it through this interface.
  ~CFrameEditor() = default;
};

}  // namespace QGUI
