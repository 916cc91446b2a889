// The editor loop every host runs in some form: effEditIdle about every 20 ms between the
// window system's messages, the plug-in's resize requests applied to the tool's window, and
// effEditClose before the window goes away.
#include "host/tool/editor_session.h"

#include <chrono>
#include <memory>

#include "host/core/host_error.h"
#include "host/core/plugin.h"
#include "host/editor/editor_window.h"
#include "host/editor/png_writer.h"
#include "host/tool/parameter_names.h"
#include "host/tool/pending_file.h"

namespace plughost {

namespace {

// Passed to waitForEvents after each idle, so effEditIdle goes out about every 20 ms unless window
// events wake the loop sooner.
constexpr std::int32_t kIdleIntervalMs = 20;
// A screenshot waits at least this many idles, so that an editor that draws on idle has drawn.
constexpr int kIdlesBeforeScreenshot = 3;
// Counted from just after the editor opened, not from when a screenshot became due: with a
// screenshot asked for and no paint by then, the session throws noEditor.
constexpr auto kPaintTimeout = std::chrono::seconds(10);

struct EditorSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// effEditGetRect's rectangle; zero when the plug-in gives none (some answer only once open).
EditorSize editorRect(Plugin& plugin) {
  // The plug-in answers by writing a pointer to its own ERect through the last argument, so the
  // pointer stays null if it ignores the opcode.
  ERect* rect = nullptr;
  plugin.dispatch(effEditGetRect, 0, 0, &rect);
  if (!rect) return {};
  const std::int32_t width = rect->right - rect->left;
  const std::int32_t height = rect->bottom - rect->top;
  // A rectangle with left 10 and right 10 gives width 0 and counts as unknown, the same as no
  // rectangle.
  if (width <= 0 || height <= 0) return {};
  return {width, height};
}

void checkOptions(Plugin& plugin, EditorCommand& command) {
  checkAgainstPlugin(plugin, command.program, command.parameters);
  if (!(plugin.effect().flags & effFlagsHasEditor)) {
    throw HostError(ExitCode::noEditor, plugin.path() + " has no editor");
  }
}

void writeScreenshot(EditorWindow& window, const std::string& path) {
  WindowPixels pixels;
  if (!window.capture(pixels)) {
    throw HostError(ExitCode::noEditor, "cannot read the editor window's pixels");
  }
  // The PNG is written to pending.temporary() and reaches path only through commit; a filesystem
  // error there becomes outputUnwritable like a failed write.
  PendingFile pending(path);
  std::string error;
  if (!writePixelsPng(pixels, pending.temporary().string(), error)) {
    throw HostError(ExitCode::outputUnwritable, "cannot write " + path + ": " + error);
  }
  try {
    pending.commit();
  } catch (const std::filesystem::filesystem_error& e) {
    throw HostError(ExitCode::outputUnwritable, "cannot write " + path + ": " + e.code().message());
  }
}

// Closes the editor before the window it lives in, whatever ends the session.
class OpenEditor {
 public:
  OpenEditor(Plugin& plugin, EditorWindow& window) : plugin_(plugin) {
    // open_ is true only when effEditOpen answers nonzero, and the destructor sends effEditClose
    // only then.
    open_ = plugin.dispatch(effEditOpen, 0, window.openValue(), window.parentHandle()) != 0;
  }
  ~OpenEditor() {
    if (open_) plugin_.dispatch(effEditClose);
  }
  OpenEditor(const OpenEditor&) = delete;
  OpenEditor& operator=(const OpenEditor&) = delete;
  bool isOpen() const { return open_; }

 private:
  Plugin& plugin_;
  bool open_ = false;
};

}  // namespace

int runEditor(EditorCommand command, std::ostream& out, const ToolEnvironment& environment) {
  Host host;
  Plugin plugin(command.plugin, host);
  checkOptions(plugin, command);
  plugin.open();
  plugin.setSampleRate(command.sampleRate);
  plugin.setBlockSize(command.blockSize);
  if (command.program) plugin.setProgram(*command.program);
  for (const ParameterSetting& p : command.parameters) plugin.setParameter(p.index, p.value);
  plugin.setMainsOn(true);

  EditorSize size = editorRect(plugin);
  const bool sizeKnown = size.width > 0;
  // Placeholder size so the window can be created; the size the plug-in reports once open replaces
  // it.
  if (!sizeKnown) size = {400, 300};  // until the plug-in tells, once open
  std::unique_ptr<EditorWindow> window =
      openEditorWindow(plugin.effectName() + " - plughost", size.width, size.height);
  bool windowOpen = true;
  // Both handlers capture window by reference and test it for null, because window.reset() at the
  // end runs while they are still installed.
  host.setSizeWindowHandler(
      [&window](int width, int height) { return window && window->resizeClient(width, height); });
  host.setIdleHandler([&window, &windowOpen] {
    if (window && windowOpen) windowOpen = window->pumpEvents();
  });
  // Declared after window, so it is destroyed before it: the host stops calling into the window
  // before the window object goes away, on return or on a throw.
  struct Unhook {
    Host& host;
    ~Unhook() {
      host.setSizeWindowHandler({});
      host.setIdleHandler({});
    }
  } unhook{host};

  {
    // Scoped in this block so that ~OpenEditor sends effEditClose before window.reset(), even when
    // a throw ends the loop.
    OpenEditor editor(plugin, *window);
    if (!editor.isOpen()) throw HostError(ExitCode::noEditor, "the plug-in's editor did not open");
    const EditorSize opened = editorRect(plugin);
    // Resizes only when the plug-in now reports a size, and that size differs from the one the
    // window was made with.
    if (opened.width > 0 && (opened.width != size.width || opened.height != size.height)) {
      window->resizeClient(opened.width, opened.height);
    }

    const auto start = std::chrono::steady_clock::now();
    int idles = 0;
    for (;;) {
      // pumpEvents answers false once the user has closed the window; the idle handler may also
      // have cleared windowOpen while the plug-in was being dispatched.
      if (windowOpen) windowOpen = window->pumpEvents();
      if (!windowOpen) break;
      if (environment.interrupted && environment.interrupted()) break;
      plugin.dispatch(effEditIdle);
      ++idles;
      const auto elapsed = std::chrono::steady_clock::now() - start;
      if (command.screenshot && idles >= kIdlesBeforeScreenshot) {
        // Events are pumped once more so that painting caused by the latest idle is handled before
        // painted() is asked.
        if (window->pumpEvents() && window->painted()) {
          writeScreenshot(*window, *command.screenshot);
          out << "wrote " << *command.screenshot << "\n";
          break;
        }
        if (elapsed > kPaintTimeout) {
          throw HostError(ExitCode::noEditor, "the editor did not paint within 10 s");
        }
      }
      // Counted from start: a --close-after of 100 ms ends the session after about five idles.
      if (command.closeAfterMs && elapsed >= std::chrono::milliseconds(*command.closeAfterMs)) {
        break;
      }
      window->waitForEvents(kIdleIntervalMs);
    }
  }
  window.reset();
  return toInt(ExitCode::ok);
}

}  // namespace plughost
