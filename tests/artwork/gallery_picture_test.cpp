// The control gallery's picture against docs/controls.png, which the README shows, under the rule
// of the editor pictures. To draw it again after a deliberate change:
//   build/linux/bin/control_gallery resources docs/controls.png
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/pictures.h"

namespace {

// Fonts differ a little between machines; layout and colours may not.
constexpr int kTolerance = 16;

TEST(ControlGallery, LooksAsDocumented) {
  std::error_code ignored;
  std::filesystem::create_directories(testsupport::pictureFolder(), ignored);
  const std::string drawn = testsupport::pictureFolder() + "/controls-drawn.png";
  const std::string command = std::string(QLN_GALLERY) + " " + QLN_RESOURCES_DIR + " " + drawn;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  testsupport::Picture actual(0, 0), expected(0, 0);
  ASSERT_TRUE(testsupport::readPicturePng(drawn, actual)) << drawn;
  ASSERT_TRUE(testsupport::readPicturePng(QLN_DOCS_DIR "/controls.png", expected));
  EXPECT_TRUE(testsupport::picturesMatch(actual, expected, kTolerance, "controls"));
}

}  // namespace
