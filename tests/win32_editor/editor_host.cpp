// The test host for editors in real windows.
#include "tests/win32_editor/editor_host.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "gui/scale_factor.h"

namespace win32test {

// Sets the rate and block size before switching the plug-in on. When a scale is given, it is asked
// for before the editor's rectangle is read, so the window opens at the scaled size. A scale of 0
// leaves scale_ at 1. The idle handler captures this, so the destructor removes it before the
// members go.
EditorHost::EditorHost(const std::string& library, float parameter0, float parameter1,
                       float scale) {
  plugin_ = std::make_unique<plughost::Plugin>(library, host_);
  plugin_->open();
  plugin_->setSampleRate(44100.0f);
  plugin_->setBlockSize(512);
  plugin_->setParameter(0, parameter0);
  plugin_->setParameter(1, parameter1);
  plugin_->setMainsOn(true);
  if (scale != 0.0f) {
    // Only here does scale_ change, so toScreen and scale() report 1 for a host that asked for
    // none.
    plugin_->dispatch(effVendorSpecific, qlnFourCC('P', 'r', 'e', 'S'),
                      qlnFourCC('A', 'e', 'C', 's'), nullptr, scale);
    scale_ = scale;
  }
  const std::optional<ERect> rect = plugin_->editorRect();
  // The rectangle counts only with a positive width and height; otherwise the window falls back to
  // 752 x 80. For example, a rectangle with left 0 and right 1504 gives a window 1504 wide.
  const bool sized = rect && rect->right > rect->left && rect->bottom > rect->top;
  window_ = plughost::openEditorWindow("editor test", sized ? rect->right - rect->left : 752,
                                       sized ? rect->bottom - rect->top : 80);
  // onHostIdle runs before the messages are pumped. With messagesInHostIdle false, audioMasterIdle
  // pumps nothing and leaves the queue to the loop that called the plug-in.
  host_.setIdleHandler([this] {
    if (onHostIdle) onHostIdle();
    if (window_ && messagesInHostIdle) window_->pumpEvents();
  });
}

// Clears the test's callback first, so closing the editor cannot call into a finished test. The
// editor is closed while its window still exists. The idle handler, which holds this, is dropped
// before the window and the plug-in are released.
EditorHost::~EditorHost() {
  onHostIdle = nullptr;
  closeEditor();
  host_.setIdleHandler({});
  window_.reset();
  plugin_.reset();
}

HWND EditorHost::editorWindow() const {
  HWND host = window();
  return host ? GetWindow(host, GW_CHILD) : nullptr;
}

bool EditorHost::openEditor() {
  if (!window_) return false;
  // editorOpen_ follows the plug-in's answer, so closeEditor sends effEditClose only after a
  // successful open.
  editorOpen_ = plugin_->dispatch(effEditOpen, 0, 0, window_->parentHandle()) != 0;
  return editorOpen_;
}

// No host window is needed here: the caller owns the parent, and editorWindow() and capture() do
// not see an editor opened this way.
bool EditorHost::openEditorIn(HWND parent) {
  editorOpen_ = plugin_->dispatch(effEditOpen, 0, 0, parent) != 0;
  return editorOpen_;
}

void EditorHost::closeEditor() {
  // The flag is cleared before the dispatch, so a second call, including the one in the
  // destructor, sends nothing.
  if (!editorOpen_) return;
  editorOpen_ = false;
  plugin_->dispatch(effEditClose);
}

void EditorHost::destroyWindow() {
  window_.reset();
}

// Messages are pumped both before and after effEditIdle, so what the idle call posts is handled in
// the same round.
void EditorHost::idleOnce() {
  if (window_) window_->pumpEvents();
  if (editorOpen_) plugin_->dispatch(effEditIdle);
  if (window_) window_->pumpEvents();
}

bool EditorHost::idleUntil(const std::function<bool()>& condition, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    idleOnce();
    if (condition()) return true;
    // Waits only for the next message, at most 20 ms: the idle rate of a host.
    if (window_) window_->waitForEvents(20);
  }
  // Checked once more after the last wait, so a condition met during that wait still counts.
  return condition();
}

testsupport::Picture EditorHost::capture() {
  plughost::WindowPixels pixels;
  // A missing window or a failed capture gives a 0 x 0 picture, which fails any size comparison.
  if (!window_ || !window_->capture(pixels)) return testsupport::Picture(0, 0);
  testsupport::Picture picture(pixels.width, pixels.height);
  for (std::int32_t y = 0; y < pixels.height; ++y)
    for (std::int32_t x = 0; x < pixels.width; ++x) {
      // Pixels are 4 bytes each, row by row. At width 752, pixel (10, 2) starts at (2 * 752 + 10)
      // * 4 = 6056. Alpha is forced to 255.
      const std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
      picture.set(x, y, {p[0], p[1], p[2], 255});
    }
  return picture;
}

POINT EditorHost::toScreen(std::int32_t x, std::int32_t y) const {
  // Converts 1x view coordinates to pixels at scale_, relative to the editor's window when there
  // is one, else to the host window's client area.
  POINT p{QGUI::toPixels(x, scale_), QGUI::toPixels(y, scale_)};
  HWND editor = editorWindow();
  ClientToScreen(editor ? editor : window(), &p);
  return p;
}

namespace {

// The largest difference of the three colour channels, ignoring alpha. For example, (10,200,30)
// against (40,190,30) gives 30.
int channelDistance(QGUI::CRgbaColor a, QGUI::CRgbaColor b) {
  return std::max(
      {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

std::string colorText(QGUI::CRgbaColor c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

}  // namespace

// For example, /build/x becomes Z:\build\x, quoted so spaces survive.
int runProgram(const std::string& program, const std::string& arguments) {
  // Wine shows the Unix root as drive Z.
  std::string windowsPath = "Z:" + program;
  for (char& c : windowsPath)
    if (c == '/') c = '\\';
  std::string commandLine = "\"" + windowsPath + "\" " + arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  std::string desktop = testDesktopName();
  if (!desktop.empty()) startup.lpDesktop = desktop.data();
  PROCESS_INFORMATION process = {};
  // CreateProcessA may write into the command line, so a mutable buffer is passed, not a literal.
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return -1;
  CloseHandle(process.hThread);
  DWORD code = static_cast<DWORD>(-1);
  // After 60 seconds the process is killed, and code keeps -1.
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &code);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

::testing::AssertionResult matchesHeadlessPicture(const testsupport::Picture& actual,
                                                  const char* referencePicture, double scale) {
  // The places where text is drawn: the four fields (inside their frames) and the readout.
  static const QGUI::CRectangle kTextAreas[] = {
      {148, 26, 192, 46}, {204, 26, 248, 46}, {356, 26, 400, 46},
      {412, 26, 456, 46}, {497, 6, 672, 64},
  };
  std::vector<QGUI::CRectangle> textAreas;
  // The 1x text areas are scaled like the panel, so the mask covers the same drawn text at 150 %
  // and 200 %.
  for (const QGUI::CRectangle& r : kTextAreas) textAreas.push_back(QGUI::toPixels(r, scale));
  testsupport::Picture reference(0, 0);
  if (!testsupport::readPicturePng(referencePicture, reference))
    return ::testing::AssertionFailure() << "cannot read " << referencePicture;
  if (actual.width() != reference.width() || actual.height() != reference.height())
    return ::testing::AssertionFailure()
           << "the editor shows " << actual.width() << " x " << actual.height() << " pixels, not "
           << reference.width() << " x " << reference.height();
  auto inText = [&](std::int32_t x, std::int32_t y) {
    for (const QGUI::CRectangle& r : textAreas)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  };
  // Both pictures are painted black inside the text areas, so the strict panel comparison ignores
  // text in either font.
  testsupport::Picture maskedActual = actual;
  testsupport::Picture maskedReference = reference;
  for (std::int32_t y = 0; y < actual.height(); ++y)
    for (std::int32_t x = 0; x < actual.width(); ++x)
      if (inText(x, y)) {
        maskedActual.set(x, y, {0, 0, 0, 255});
        maskedReference.set(x, y, {0, 0, 0, 255});
      }
  ::testing::AssertionResult panel =
      testsupport::picturesMatch(maskedActual, maskedReference, kPanelTolerance, "panel");
  if (!panel) return panel;

  // Text in another font covers about as many pixels in about the same places: each area must
  // show the reference's background and about as much ink (pixels far from that background).
  std::string counts;
  for (const QGUI::CRectangle& r : textAreas) {
    // The background is taken from the reference at each area's top-left corner, and the actual
    // picture's corner must lie within kPanelTolerance of it.
    const QGUI::CRgbaColor background = reference.at(r.left, r.top);
    auto ink = [&](const testsupport::Picture& p) {
      std::int32_t n = 0;
      for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x)
          if (channelDistance(p.at(x, y), background) > kInkDistance) ++n;
      return n;
    };
    const std::int32_t actualInk = ink(actual), referenceInk = ink(reference);
    counts += " " + std::to_string(actualInk) + "/" + std::to_string(referenceInk);
    // With 500 reference ink pixels, the actual count must lie between 200 and 800 (40 % to 160
    // %).
    if (channelDistance(actual.at(r.left, r.top), background) > kPanelTolerance ||
        actualInk * 100 < referenceInk * kInkMinPercent ||
        actualInk * 100 > referenceInk * kInkMaxPercent)
      return ::testing::AssertionFailure()
             << "the text area (" << r.left << ", " << r.top << ") shows " << actualInk
             << " ink pixels on " << colorText(actual.at(r.left, r.top)) << ", the reference "
             << referenceInk << " on " << colorText(background) << "; see "
             << testsupport::keepPicture(actual, "window");
  }
  return ::testing::AssertionSuccess() << "ink in the text areas (actual/reference):" << counts;
}

const Library& lunivex() {
  // Built once on the first call; the paths are fixed when the program is built.
  static const Library library{"Lunivex", QLN_LUNIVEX_PATH, QLN_DOCS_DIR "/lunivex-editor.png",
                               QLN_DOCS_DIR "/lunivex-editor@150.png",
                               QLN_DOCS_DIR "/lunivex-editor@200.png"};
  return library;
}

const Library& dravimo() {
  static const Library library{"Dravimo", QLN_DRAVIMO_PATH, QLN_DOCS_DIR "/dravimo-editor.png",
                               QLN_DOCS_DIR "/dravimo-editor@150.png",
                               QLN_DOCS_DIR "/dravimo-editor@200.png"};
  return library;
}

}  // namespace win32test
