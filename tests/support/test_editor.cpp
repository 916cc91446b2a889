// The test editor.
#include "test_editor.h"

namespace testsupport {

TestEditor::TestEditor(AudioEffect* effect, std::int32_t width, std::int32_t height)
    : AEffGUIEditor(effect), width(width), height(height) {
  rect.right = static_cast<VstInt16>(width);
  rect.bottom = static_cast<VstInt16>(height);
}

bool TestEditor::open(void* ptr) {
  AEffGUIEditor::open(ptr);
  AEffGUIEditor::frame = new QGUI::CFrame(QGUI::CRectangle(0, 0, width, height), ptr, this);
  return true;
}

void TestEditor::close() {
  delete AEffGUIEditor::frame;
  AEffGUIEditor::frame = nullptr;
}

}  // namespace testsupport
