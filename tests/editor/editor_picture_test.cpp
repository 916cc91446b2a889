// The picture of each plug-in's open editor, rendered on the headless back end at a fixed pair of
// parameters, against the picture in docs/ that the README shows. The program is built once per
// plug-in, with that plug-in's images; the subject says which.
//
// To draw the pictures again after a deliberate change of the look: scripts/editor-pictures
// (runs these tests with QLN_UPDATE_PICTURES=1, which writes the pictures instead of comparing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "editor_picture_subject.h"
#include "effects/delay_effect.h"
#include "gui/frame.h"
#include "gui/platform/resources.h"
#include "shell/module_instance.h"
#include "tests/support/headless_fixture.h"

namespace hl = QGUI::platform::headless;

namespace {

const char kAnchor = 0;

// Fonts differ a little between machines; layout and colours may not.
constexpr int kTolerance = 16;

class EditorPictureTest : public testsupport::HeadlessTest {};

TEST_F(EditorPictureTest, OpenEditorLooksAsDocumented) {
  gModuleInstance = QGUI::platform::moduleContaining(static_cast<const void*>(&kAnchor));
  std::unique_ptr<DelayEffect> effect = makePictureSubject();
  effect->setSampleRate(44100.0f);
  effect->setParameter(0, 0.25f);
  effect->setParameter(1, 0.7f);
  const auto host = hostWindow(0, 0, 752, 80);
  ASSERT_EQ(effect->dispatcher(effEditOpen, 0, 0, host, 0.0f), 1);
  auto* editor = static_cast<AEffGUIEditor*>(effect->getEditor());
  const auto frameWindow = QGUI::platform::nativeWindow(editor->getFrame()->getFrameWindow());
  hl::paintNow(frameWindow, {0, 0, 752, 80});
  effect->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
  const testsupport::Picture actual = testsupport::captureWindow(frameWindow);

  const std::string reference = std::string(QLN_DOCS_DIR) + "/" + kPictureSubjectName + ".png";
  if (std::getenv("QLN_UPDATE_PICTURES") != nullptr) {
    ASSERT_TRUE(testsupport::writePicturePng(actual, reference)) << reference;
    std::printf("wrote %s\n", reference.c_str());
    return;
  }
  testsupport::Picture expected(0, 0);
  ASSERT_TRUE(testsupport::readPicturePng(reference, expected))
      << "no picture at " << reference << " (scripts/editor-pictures draws it)";
  EXPECT_TRUE(testsupport::picturesMatch(actual, expected, kTolerance, kPictureSubjectName));
  effect->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
