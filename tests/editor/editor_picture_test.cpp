// The picture of each plug-in's open editor, rendered on the headless back end at a fixed pair of
// parameters, against the picture in docs/ that the README shows. The program is built once per
// plug-in, with that plug-in's images; the subject says which. Each scale has its own picture
// (<name>@150.png, <name>@200.png), drawn from the library's images made for that scale.
//
// To draw the pictures again after a deliberate change of the look: scripts/editor-pictures
// (runs these tests with QLN_UPDATE_PICTURES=1, which writes the pictures instead of comparing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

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

// The scale, asked for as a host does before it opens the editor, and the picture's suffix.
struct PictureScale {
  float factor;
  const char* suffix;
};

class EditorPictureTest : public testsupport::HeadlessTest,
                          public ::testing::WithParamInterface<PictureScale> {};

TEST_P(EditorPictureTest, OpenEditorLooksAsDocumented) {
  const PictureScale scale = GetParam();
  gModuleInstance = QGUI::platform::moduleContaining(static_cast<const void*>(&kAnchor));
  std::unique_ptr<DelayEffect> effect = makePictureSubject();
  effect->setSampleRate(44100.0f);
  effect->setParameter(0, 0.25f);
  effect->setParameter(1, 0.7f);
  if (scale.factor != 1.0f) {
    ASSERT_EQ(effect->dispatcher(effVendorSpecific, DelayEffect::kScaleIndex,
                                 DelayEffect::kScaleValue, nullptr, scale.factor),
              1);
  }
  // The host sizes its window by the rectangle the editor answers before it opens.
  ERect* rect = nullptr;
  ASSERT_EQ(effect->dispatcher(effEditGetRect, 0, 0, &rect, 0.0f), 1);
  ASSERT_NE(rect, nullptr);
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  EXPECT_EQ(width, std::lround(752 * scale.factor));
  EXPECT_EQ(height, std::lround(80 * scale.factor));
  const auto host = hostWindow(0, 0, width, height);
  ASSERT_EQ(effect->dispatcher(effEditOpen, 0, 0, host, 0.0f), 1);
  auto* editor = static_cast<AEffGUIEditor*>(effect->getEditor());
  const auto frameWindow = QGUI::platform::nativeWindow(editor->getFrame()->getFrameWindow());
  hl::paintNow(frameWindow, {0, 0, width, height});
  effect->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
  const testsupport::Picture actual = testsupport::captureWindow(frameWindow);
  EXPECT_EQ(actual.width(), width);
  EXPECT_EQ(actual.height(), height);

  const std::string reference =
      std::string(QLN_DOCS_DIR) + "/" + kPictureSubjectName + scale.suffix + ".png";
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

INSTANTIATE_TEST_SUITE_P(Scales, EditorPictureTest,
                         ::testing::Values(PictureScale{1.0f, ""}, PictureScale{1.5f, "@150"},
                                           PictureScale{2.0f, "@200"}),
                         [](const ::testing::TestParamInfo<PictureScale>& info) {
                           return std::to_string(std::lround(info.param.factor * 100));
                         });

}  // namespace
