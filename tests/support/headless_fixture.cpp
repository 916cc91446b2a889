// The fixtures of the GUI tests on the headless back end.
#include "headless_fixture.h"

#include "gui/library_module.h"
#include "gui/platform/headless/headless_drawing.h"
#include "gui/platform/headless/headless_text_entry.h"
#include "gui/platform/window.h"

namespace testsupport {

namespace hl = QGUI::platform::headless;

// Runs in both SetUp and TearDown, so state such as the knob mode, swapped buttons or a stale
// module pointer cannot carry over from one test into the next.
void HeadlessTest::resetAll() {
  hl::reset();
  hl::resetDrawingPlatform();
  hl::resetTextEntries();
  hostCalls.reset();
  gKnobMode = 0;
  QGUI::mouseButtonsSwapped = false;
  QGUI::gLibraryModule = nullptr;
}

QGUI::platform::NativeWindow HeadlessTest::hostWindow(std::int32_t left, std::int32_t top,
                                                      std::int32_t width, std::int32_t height,
                                                      QGUI::platform::NativeWindow parent,
                                                      const char* className, bool caption) {
  hl::HostWindowParams params;
  params.parent = parent;
  params.className = className;
  // The screen rect is built from the origin and size: (100, 200, 400, 100) gives {100, 200, 500,
  // 300}.
  params.screenRect = {left, top, left + width, top + height};
  params.caption = caption;
  return hl::createHostWindow(params);
}

Picture captureWindow(QGUI::platform::NativeWindow window) {
  QGUI::platform::WindowRect rect;
  // An empty 0 by 0 picture when the window's rectangle cannot be read.
  if (!QGUI::platform::windowScreenRect(window, rect)) return Picture(0, 0);
  Picture picture(rect.right - rect.left, rect.bottom - rect.top);
  for (std::int32_t y = 0; y < picture.height(); ++y)
    for (std::int32_t x = 0; x < picture.width(); ++x) {
      // Each pixel is unpacked as ARGB with the window's alpha ignored and forced to 255, e.g.
      // 0x00112233 becomes (0x11, 0x22, 0x33, 255).
      const std::uint32_t argb = hl::windowPixel(window, x, y);
      picture.set(x, y,
                  {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 255});
    }
  return picture;
}

void EditorFixture::SetUp() {
  HeadlessTest::SetUp();
  // Set before the editor opens, so requests made during the open already receive 1; clearing the
  // calls afterwards leaves only what the test itself causes.
  hostCalls.answer = 1;
  host = hostWindow(kHostX, kHostY, 400, 100);
  effect = new TestEffect();
  editor = new TestEditor(effect);
  editor->open(host);
  hostCalls.calls.clear();
}

void EditorFixture::TearDown() {
  // Drops any test callback first, so the close and the deletion below cannot call back into a
  // test's lambda.
  hostCalls.onCall = nullptr;
  editor->close();
  // Only the effect is deleted, because it owns the editor.
  delete effect;
  HeadlessTest::TearDown();
}

QGUI::CDrawContext* EditorFixture::newWindowContext() {
  return new QGUI::CDrawContext(frame(), nullptr, frame()->getFrameWindow());
}

QGUI::platform::NativeWindow EditorFixture::frameNative() {
  return QGUI::platform::nativeWindow(frame()->getFrameWindow());
}

// Adds the host window's screen origin, since the frame fills that window, so frame (0, 0) is
// screen (kHostX, kHostY).
void EditorFixture::pointAt(std::int32_t x, std::int32_t y) {
  hl::setCursorPosition(kHostX + x, kHostY + y);
}

void EditorFixture::pointAtTick(std::uint32_t tick, std::int32_t x, std::int32_t y) {
  hl::scheduleCursor(tick, kHostX + x, kHostY + y);
}

}  // namespace testsupport
