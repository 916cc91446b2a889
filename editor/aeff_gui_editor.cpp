// The editor base bound to the GUI toolkit.
#include "editor/aeff_gui_editor.h"

#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/library_module.h"
#include "gui/platform/display_scale.h"
#include "gui/platform/input.h"
#include "gui/platform/ole.h"
#include "gui/platform/window.h"
#include "gui/scale_factor.h"
#include "shell/audio_effect.h"
#include "shell/audio_effect_x.h"
#include "shell/module_instance.h"

namespace {

// Tick arithmetic that stays right across the counter's wrap: the signed distance from b to a.
std::int32_t ticksAfter(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b);
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect)
    : AEffEditor(effect), rect{0, 0, 0, 0}, nextIdleTicks(0), inIdleStep(false), frame(nullptr) {
  nextIdleTicks = QGUI::platform::tickCount();
  // The shell records the module at load time; the toolkit has no way to ask for it.
  QGUI::gLibraryModule = gModuleInstance;
  if (effect) effect->setEditor(this);
  QGUI::platform::oleInitialize();
}

AEffGUIEditor::~AEffGUIEditor() {
  QGUI::platform::oleUninitialize();
}

double AEffGUIEditor::menuScale = 0.0;

bool AEffGUIEditor::getRect(ERect** rectOut) {
  const double scale = frame ? frame->getScale() : editorScale();
  if (scale == 1.0) {
    if (rectOut) *rectOut = &rect;
    return true;
  }
  auto scaled = [scale](VstInt16 value) {
    return static_cast<VstInt16>(QGUI::toPixels(value, scale));
  };
  scaledRect = {scaled(rect.top), scaled(rect.left), scaled(rect.bottom), scaled(rect.right)};
  if (rectOut) *rectOut = &scaledRect;
  return true;
}

double AEffGUIEditor::editorScale() const {
  if (menuScale > 0.0) return menuScale;
  if (hostScale > 0.0) return hostScale;
  if (parentWindow) {
    screenScale = 0.0;  // read again for the next question asked without a window
    return QGUI::snapScale(QGUI::platform::displayScale(parentWindow));
  }
  // Some hosts ask for the rectangle on every idle; without a window the question may cost a
  // connection to the display, so the answer is kept until the editor opens.
  if (!(screenScale > 0.0)) screenScale = QGUI::snapScale(QGUI::platform::displayScale(nullptr));
  return screenScale;
}

void AEffGUIEditor::chooseScale(double scale) {
  menuScale = scale > 0.0 ? QGUI::snapScale(scale) : 0.0;
  applyScale();
}

bool AEffGUIEditor::requestHostScale(double factor) {
  if (!(factor >= 1.0 && factor <= 4.0)) return false;
  hostScale = QGUI::snapScale(factor);
  applyScale();
  return true;
}

void AEffGUIEditor::applyScale() {
  if (frame) frame->setScale(editorScale());
}

void AEffGUIEditor::idle() {
  // The host may send its idle request from inside the idle call that idleStep makes.
  if (inIdleStep) return;
  // Where the host does not deliver the frame window's events (X11), the host's idle request
  // reads them (a press may run a control's tracking loop from inside this call); the idle
  // step of such a loop reads only paint requests.
  if (frame && !inIdleRedraw) frame->handleWindowEvents();
  if (frame) frame->idle();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
  if (!frame) return false;
  return frame->handleKeyDown(keyCode) == 1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
  if (!frame) return false;
  return frame->handleKeyUp(keyCode) == 1;
}

bool AEffGUIEditor::onWheel(float distance) {
  if (!frame) return false;
  // A context without a surface, placed on the host's window, only to read the pointer.
  auto* context = new QGUI::CDrawContext(frame, nullptr, nullptr);
  QGUI::platform::WindowRect windowRect;
  if (QGUI::platform::windowScreenRect(parentWindow, windowRect))
    context->setScreenOrigin(QGUI::CPosition(windowRect.left, windowRect.top));
  QGUI::CPosition where;
  context->queryMousePosition(where);
  const bool handled = frame->handleWheel(context, where, distance);
  context->release();
  return handled;
}

bool AEffGUIEditor::setKnobMode(VstInt32 val) {
  gKnobMode = val;
  return true;
}

void AEffGUIEditor::parameterChanged(VstInt32, float) {}

void AEffGUIEditor::beginEdit(VstInt32 index) {
  // The gesture bracket is an extended host call; a plain effect has no way to send it.
  if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->hostBeginEdit(index);
}

void AEffGUIEditor::endEdit(VstInt32 index) {
  if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->hostEndEdit(index);
}

void AEffGUIEditor::idleStep() {
  std::uint32_t now = QGUI::platform::tickCount();
  if (ticksAfter(nextIdleTicks, now) > 0) {
    QGUI::platform::sleepMilliseconds(4);
    now += 4;
    if (ticksAfter(nextIdleTicks - 50, now) > 0) return;
  }
  inIdleRedraw = true;
  idle();
  inIdleRedraw = false;
  QGUI::platform::dispatchOnePendingPaint();
  nextIdleTicks = now + 100;
  inIdleStep = true;
  if (effect) effect->hostIdle();
  inIdleStep = false;
}

std::uint32_t AEffGUIEditor::ticks() {
  return QGUI::platform::tickCount();
}

bool AEffGUIEditor::requestHostResize(std::int32_t width, std::int32_t height) {
  // Window sizing is an extended host call, asked only of a host that says it can do it.
  auto* effectX = dynamic_cast<AudioEffectX*>(getEffect());
  return effectX && effectX->hostCanDo("sizeWindow") && effectX->hostSizeWindow(width, height);
}
