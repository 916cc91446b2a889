// The effects create their editor, which loads the panel from the resources of the module that
// holds the plug-in. In this test program that module is the program itself, which carries the
// Lunivex images; point the module handle at it before any effect is made.
#include <gtest/gtest.h>

#include "gui/platform/resources.h"
#include "shell/module_instance.h"

namespace {

const char kAnchor = 0;

class TestModule : public ::testing::Environment {
 public:
  void SetUp() override {
    gModuleInstance = QGUI::platform::moduleContaining(static_cast<const void*>(&kAnchor));
  }
};

[[maybe_unused]] ::testing::Environment* const kTestModule =
    ::testing::AddGlobalTestEnvironment(new TestModule);

}  // namespace
