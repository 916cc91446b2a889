// Window tests run on a desktop of their own, which has its own pointer and key state: tests
// that send input cannot disturb one another when they run at the same time. With
// QLN_X11_DESKTOP=1 in the environment, wine's X11 driver shows the desktop on $DISPLAY
// (cmake/with-xvfb gives a private one), so that the windows are real X11 windows; otherwise the
// null driver keeps them in memory, as for every other test of the wine prefix.
//
// The screen is 1024 x 768 pixels: the null driver offers no larger one, and the system keeps a
// top-level window within the screen and reads no pixels beyond it. An X11 desktop takes the
// size QLN_DESKTOP_SIZE (WxH) gives, for editors larger than that; it then stays the screen of
// every program of the same wine server, null driver or not, until the server stops.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/win32_editor/system_input.h"

namespace {

char desktopName[64] = "";

class OwnDesktop : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* wanted = std::getenv("QLN_X11_DESKTOP");
    const char* driver = wanted && std::strcmp(wanted, "1") == 0 ? "x11" : "null";
    char name[64];
    std::snprintf(name, sizeof name, "qln-test-%lu", GetCurrentProcessId());
    std::memcpy(desktopName, name, sizeof name);
    // The desktop's process draws it with the driver named here, whatever the prefix says.
    const char* size = std::getenv("QLN_DESKTOP_SIZE");
    if (!size || !*size || std::strlen(size) > 16) size = "1024x768";
    char command[160];
    std::snprintf(command, sizeof command, "explorer.exe /desktop=%s,%s,%s", name, size, driver);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process))
        << "cannot start the desktop";
    // The desktop exists once its process waits for input.
    const DWORD waited = WaitForInputIdle(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(waited, 0u) << "the desktop did not start";
    HDESK desktop = OpenDesktopA(name, 0, FALSE, GENERIC_ALL);
    ASSERT_NE(desktop, nullptr);
    ASSERT_TRUE(SetThreadDesktop(desktop));
  }
};

[[maybe_unused]] ::testing::Environment* const ownDesktop =
    ::testing::AddGlobalTestEnvironment(new OwnDesktop);

}  // namespace

const char* win32test::testDesktopName() {
  return desktopName;
}
