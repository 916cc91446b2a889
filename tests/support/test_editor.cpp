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

// As the delay editor closes: a press being handled holds a reference on the frame, which then
// goes, marked closed, when the press has been handled.
void TestEditor::close() {
  QGUI::CFrame* closing = AEffGUIEditor::frame;
  if (!closing) return;
  AEffGUIEditor::frame = nullptr;
  closing->setOpenFlag(false);
  closing->release();
}

}  // namespace testsupport
