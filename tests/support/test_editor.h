// The test editor: the editor base with a size, whose open makes a frame of that size in the
// window it is given and whose close deletes it, and a look at its pacing state.
#pragma once

#include <cstdint>

#include "editor/aeff_gui_editor.h"
#include "gui/frame.h"

namespace testsupport {

class TestEditor : public AEffGUIEditor {
 public:
  // Registers with the effect, which then owns it.
  explicit TestEditor(AudioEffect* effect, std::int32_t width = 400, std::int32_t height = 100);
  bool open(void* ptr) override;
  void close() override;
  QGUI::CFrame* frame() const { return AEffGUIEditor::frame; }
  std::uint32_t nextIdle() const { return nextIdleTicks; }

 private:
  std::int32_t width;
  std::int32_t height;
};

}  // namespace testsupport
