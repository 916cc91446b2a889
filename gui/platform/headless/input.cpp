// Headless input: a scripted pointer, buttons, modifiers and clock. Sleeping advances the clock
// instead of waiting, and scripted steps take effect when the clock reaches them, so tracking
// loops run deterministically and at full speed.
#include "gui/platform/input.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "gui/platform/headless/headless.h"
#include "gui/platform/headless/headless_state.h"

namespace QGUI::platform {

namespace {

// Only these bits are cleared once the poll limit is passed, so modifiers still read as held.
constexpr std::uint32_t kButtonBits = physicalLeftButton | middleButton | physicalRightButton;

// The whole scripted input and clock. resetInput assigns a fresh InputState, so these initializers
// are the state after reset.
struct InputState {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t bits = 0;
  bool swapped = false;
  std::uint32_t doubleClick = 500;
  std::uint32_t ticks = 0;
  std::uint32_t slept = 0;
  std::int32_t sleeps = 0;
  // Kept sorted by atTick by scheduleInput. applyDueSteps relies on this because it only ever
  // looks at the front.
  std::vector<headless::InputStep> steps;  // in the order they apply
  std::function<void(std::int32_t)> pollHook;
  std::int32_t polls = 0;
  std::int32_t pollLimit = 100000;
  bool limitReached = false;
};

InputState& input() {
  static InputState s;
  return s;
}

// Applies steps from the front while atTick <= ticks; a step may move the cursor, set the state,
// or both. For example, with steps at 10 and 20 and ticks at 15, only the first is applied.
void applyDueSteps() {
  InputState& s = input();
  while (!s.steps.empty() && s.steps.front().atTick <= s.ticks) {
    // Copied before erase, which would invalidate a reference to the front.
    const headless::InputStep step = s.steps.front();
    s.steps.erase(s.steps.begin());
    if (step.movesCursor) {
      s.x = step.x;
      s.y = step.y;
    }
    if (step.setsState) s.bits = step.state;
  }
}

}  // namespace

// ---- input.h ----------------------------------------------------------------------------------

std::uint32_t asyncInputState() {
  InputState& s = input();
  applyDueSteps();
  // The hook gets the 0-based index: the first read passes 0 and leaves polls at 1.
  const std::int32_t index = s.polls++;
  if (s.pollHook) {
    auto hook = s.pollHook;  // the hook may replace itself
    hook(index);
    // Applied again so that steps the hook scheduled, or clock time it advanced, already count in
    // this same read.
    applyDueSteps();
  }
  // With the default limit of 100000, read number 100001 is the first to drop the buttons.
  // limitReached then stays true until reset.
  if (s.polls > s.pollLimit) {
    s.limitReached = true;
    return s.bits & ~kButtonBits;
  }
  return s.bits;
}

bool mouseButtonsSwapped() {
  return input().swapped;
}

void cursorPosition(std::int32_t& x, std::int32_t& y) {
  // Due steps are applied first, so a cursor step at the current tick is seen.
  applyDueSteps();
  x = input().x;
  y = input().y;
}

std::uint32_t doubleClickTime() {
  return input().doubleClick;
}

std::uint32_t tickCount() {
  applyDueSteps();
  return input().ticks;
}

// Advances the clock instead of waiting, then applies the steps now due. A tracking loop that
// sleeps between passes therefore walks through the script.
void sleepMilliseconds(std::uint32_t milliseconds) {
  InputState& s = input();
  s.ticks += milliseconds;
  s.slept += milliseconds;
  ++s.sleeps;
  applyDueSteps();
}

bool dispatchOnePendingPaint() {
  return headless_detail::dispatchOnePaint();
}

namespace headless_detail {

void resetInput() {
  input() = InputState{};
}

}  // namespace headless_detail

// ---- scripting --------------------------------------------------------------------------------

namespace headless {

// Resets the window, input, popup menu and display scale sides. The drawing platform and text
// entries keep their own resets.
void reset() {
  headless_detail::resetWindows();
  headless_detail::resetInput();
  headless_detail::resetPopupMenus();
  headless_detail::resetDisplayScale();
}

// Sets the position directly, without a step; a pending step that later falls due still overwrites
// it.
void setCursorPosition(std::int32_t x, std::int32_t y) {
  input().x = x;
  input().y = y;
}

void setInputState(std::uint32_t bits) {
  input().bits = bits;
}

void setButtonsSwapped(bool swapped) {
  input().swapped = swapped;
}

void setDoubleClickTime(std::uint32_t milliseconds) {
  input().doubleClick = milliseconds;
}

// May move the clock backwards; steps already applied stay applied.
void setTickCount(std::uint32_t ticks) {
  input().ticks = ticks;
  applyDueSteps();
}

void advanceTicks(std::uint32_t milliseconds) {
  input().ticks += milliseconds;
  applyDueSteps();
}

std::uint32_t sleptMilliseconds() {
  return input().slept;
}

std::int32_t sleepCount() {
  return input().sleeps;
}

// Example: with steps at ticks 5, 10 and 10, a new step at 10 is inserted at index 3. If atTick is
// not after the current clock, it applies at once.
void scheduleInput(const InputStep& step) {
  auto& steps = input().steps;
  // After every step of the same or an earlier tick: same-tick steps keep their order.
  auto at = std::upper_bound(
      steps.begin(), steps.end(), step.atTick,
      [](std::uint32_t tick, const InputStep& other) { return tick < other.atTick; });
  steps.insert(at, step);
  applyDueSteps();
}

void scheduleCursor(std::uint32_t atTick, std::int32_t x, std::int32_t y) {
  InputStep step;
  step.atTick = atTick;
  step.movesCursor = true;
  step.x = x;
  step.y = y;
  scheduleInput(step);
}

void scheduleState(std::uint32_t atTick, std::uint32_t bits) {
  InputStep step;
  step.atTick = atTick;
  step.setsState = true;
  step.state = bits;
  scheduleInput(step);
}

std::int32_t pendingInputSteps() {
  return static_cast<std::int32_t>(input().steps.size());
}

void setInputPollHook(std::function<void(std::int32_t)> hook) {
  input().pollHook = std::move(hook);
}

std::int32_t inputPollCount() {
  return input().polls;
}

// Checked after the count is incremented, so a limit of 0 drops the buttons from the very first
// read.
void setInputPollLimit(std::int32_t limit) {
  input().pollLimit = limit;
}

bool inputPollLimitReached() {
  return input().limitReached;
}

}  // namespace headless

}  // namespace QGUI::platform
