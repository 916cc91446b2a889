// Hosts that run their event loop inside audioMasterIdle can close the editor while a button,
// switch or slider is being dragged: the drag ends without touching freed views, the host sees
// one end for its one begin, and momentary controls are let go.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gesture_fixture.h"
#include "gui/horizontal_switch.h"
#include "gui/kick_button.h"
#include "gui/movie_button.h"
#include "gui/platform/headless/headless.h"
#include "gui/rocker_switch.h"
#include "gui/slider.h"
#include "gui/vertical_switch.h"

namespace qtest {
namespace {

namespace hl = QGUI::platform::headless;
using QGUI::CPosition;
using QGUI::CRectangle;

constexpr std::int32_t kTag = 9;
const CRectangle kBounds(20, 10, 100, 90);

class GestureCloseTest : public GestureTest {};

TEST_F(GestureCloseTest, TheHostClosesTheEditorDuringADrag) {
  struct Case {
    const char* name;
    std::function<QGUI::CControl*(QGUI::CControlListener*)> make;
    float lastReported;  // what the listener heard last
  };
  const Case cases[] = {
      {"kick button", [](auto* l) { return new QGUI::CKickButton(kBounds, l, kTag, nullptr); },
       0.0f},
      {"movie button",
       [](auto* l) { return new QGUI::CMovieButton(kBounds, l, kTag, 80, nullptr, {}); }, 1.0f},
      {"vertical switch",
       [](auto* l) { return new QGUI::CVerticalSwitch(kBounds, l, kTag, 4, 80, nullptr); },
       2.0f / 3.0f},
      {"horizontal switch",
       [](auto* l) { return new QGUI::CHorizontalSwitch(kBounds, l, kTag, 4, 80, nullptr); },
       1.0f / 3.0f},
      {"rocker switch",
       [](auto* l) { return new QGUI::CRockerSwitch(kBounds, l, kTag, 80, nullptr); }, 0.0f},
      {"slider",
       [](auto* l) {
         return new QGUI::CSlider(kBounds, l, kTag, 0, 80, nullptr, nullptr, {},
                                  QGUI::CSlider::kVertical);
       },
       0.4875f},  // the press jumps to the middle; the pointer then moves one pixel down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!frame()) editor->open(host);
    add(c.make(&listener));
    clearRecords();
    // The press at (45, 50) is held for long, and the pointer moves at once.
    const std::uint32_t t0 = QGUI::platform::tickCount();
    hl::setInputState(kHeldLeft);
    hl::scheduleCursor(t0 + 10, kHostX + 45, kHostY + 51);
    hl::scheduleState(t0 + 5000, 0);
    int idles = 0;
    hostCalls.onCall = [&](const testsupport::HostCall& call) {
      if (call.opcode == audioMasterIdle && ++idles == 2) closeEditor();
    };
    pressThroughWindow(CPosition(45, 50));
    hostCalls.onCall = nullptr;
    hl::setInputState(0);
    while (hl::pendingInputSteps() > 0) hl::advanceTicks(1000);

    EXPECT_EQ(idles, 2) << "the drag went on after the editor closed";
    EXPECT_EQ(hostCalls.brackets(), "begin 9, end 9");
    ASSERT_FALSE(listener.changes.empty());
    EXPECT_FLOAT_EQ(listener.changes.back().value, c.lastReported);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(hl::childWindows(host).empty()) << "the frame's window outlived the press";
  }
}

}  // namespace
}  // namespace qtest
