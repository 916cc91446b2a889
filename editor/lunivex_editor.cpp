// The delay plug-ins' panel: layout, wiring of the controls to the effect's parameters, and the
// readout.
#include "editor/lunivex_editor.h"

#include <algorithm>
#include <cstring>

#include "editor/display_conversions.h"
#include "effects/delay_state.h"
#include "gui/anim_knob.h"
#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/frame.h"
#include "gui/option_menu.h"
#include "gui/param_display.h"
#include "gui/scale_factor.h"
#include "gui/text_edit.h"
#include "shell/audio_effect.h"

using namespace QGUI;

namespace {

// Bits collected in pendingChanges: one for each delay parameter, and one for any other index,
// which is treated as a rate change.
constexpr std::uint32_t kPendingParameter0 = 1u;
constexpr std::uint32_t kPendingParameter1 = 2u;
constexpr std::uint32_t kPendingRate = 4u;

const CRgbaColor kGreen{0, 255, 0, 255};
const CRgbaColor kBlack{0, 0, 0, 255};
constexpr std::int32_t kTextFieldStyle = 1;

// The parameter a control drives, or -1 for a tag that is not a control of this editor.
VstInt32 parameterOfTag(VstInt32 tag) {
  // Tags from kTagKnob0 through kTagSamples1 are this editor's controls, and their offset's parity
  // gives the parameter, so channel 0 and 1 tags must alternate in that range. For example,
  // kTagKnob0 + 3 gives parameter 1.
  if (tag < LunivexEditor::kTagKnob0 || tag > LunivexEditor::kTagSamples1) return -1;
  return (tag - LunivexEditor::kTagKnob0) % 2;
}

// What a typed or turned value may hand the effect and the host: the effect holds values in
// 0..1 only (10 ms typed at 22050 Hz converts to 1.0022727), and the host must be told the value
// the effect holds.
float parameterRange(float value) {
  // A negative value and NaN both fail the comparison and become 0.
  if (!(value > 0.0f)) return 0.0f;
  return value < 1.0f ? value : 1.0f;
}

void styleText(CParamDisplay* display) {
  display->setFontId(kFontSmall);
  display->setFontColor(kGreen);
  display->setBackColor(kBlack);
  display->setFrameColor(kBlack);
  display->setTransparent(true);
}

}  // namespace

// The line-up exists only when an input capture is given. The host-facing rectangle is the panel
// bitmap's size, and editorThread holds the constructing thread until open replaces it.
LunivexEditor::LunivexEditor(AudioEffect* effect, qln::alignment::InputCapture* inputs)
    : AEffGUIEditor(effect), editorThread(std::this_thread::get_id()) {
  if (inputs) lineUp = std::make_unique<qln::alignment::LineUp>(*inputs);
  panelBitmap = new CBitmap(kPanelResource);
  rect.top = 0;
  rect.left = 0;
  rect.bottom = static_cast<VstInt16>(panelBitmap->getHeight());
  rect.right = static_cast<VstInt16>(panelBitmap->getWidth());
}

LunivexEditor::~LunivexEditor() {
  // Closing first releases the frame, which uses the panel as its background, before the bitmap is
  // released.
  close();
  if (panelBitmap) {
    panelBitmap->release();
    panelBitmap = nullptr;
  }
}

float LunivexEditor::parameter(VstInt32 index) const {
  // Reads 0 when there is no effect, so controls can still be built.
  return effect ? effect->getParameter(index) : 0.0f;
}

bool LunivexEditor::open(void* ptr) {
  if (frame) close();  // a host that opens twice gets one fresh frame
  parentWindow = ptr;
  // parameterChanged compares callers against this thread to decide whether it may touch the
  // controls.
  editorThread.store(std::this_thread::get_id());
  pendingChanges.store(0);  // everything below reads the current values

  auto* newFrame = new CFrame(CRectangle(0, 0, panelBitmap->getWidth(), panelBitmap->getHeight()),
                              ptr, this, editorScale());
  auto* knobStrip = new CBitmap(kKnobResource);

  // Every knob shares the one strip and starts at the effect's current value.
  auto addKnob = [&](const CRectangle& where, std::int32_t tag, VstInt32 index) {
    auto* knob =
        new CAnimKnob(where, this, tag, kKnobFrames, kKnobFrameHeight, knobStrip, CPosition(0, 0));
    knob->setValue(parameter(index));
    newFrame->addChild(knob);
    return knob;
  };
  auto addField = [&](const CRectangle& where, std::int32_t tag, VstInt32 index,
                      ValueToTextProc toText) {
    auto* field = new CTextEdit(where, this, tag, nullptr, nullptr, kTextFieldStyle);
    styleText(field);
    field->setValue(parameter(index));
    field->setValueToText(toText);
    newFrame->addChild(field);
    return field;
  };
  // Lines are not added to the frame here; the loop below adds each one after its text callback is
  // set.
  auto addLine = [&](const CRectangle& where) {
    auto* line = new CParamDisplay(where, nullptr, 0);
    styleText(line);
    line->setTextAlign(kAlignLeft);
    return line;
  };

  delayKnob0 = addKnob(CRectangle(64, 0, 144, 80), kTagKnob0, 0);
  delayKnob1 = addKnob(CRectangle(272, 0, 352, 80), kTagKnob1, 1);
  msField0 = addField(CRectangle(146, 24, 194, 48), kTagMilliseconds0, 0, formatMilliseconds);
  msField1 = addField(CRectangle(354, 24, 402, 48), kTagMilliseconds1, 1, formatMilliseconds);
  sampleField0 = addField(CRectangle(202, 24, 250, 48), kTagSamples0, 0, formatSamples);
  sampleField1 = addField(CRectangle(410, 24, 458, 48), kTagSamples1, 1, formatSamples);

  // Each line shows its reading, or a line-up's message while one is up.
  auto readout = [](float value, char* text, void* data) {
    // The data pointer is the line's slot, which carries the editor and the line's number.
    auto* slot = static_cast<ReadoutSlot*>(data);
    slot->editor->readoutText(slot->line, value, text);
  };
  sampleRateLine = addLine(CRectangle(497, 6, 672, 20));
  preDelayLine = addLine(CRectangle(497, 20, 672, 34));
  channelShiftLine = addLine(CRectangle(497, 35, 672, 49));
  distanceLine = addLine(CRectangle(497, 50, 672, 64));
  // Slots 0 to 3 follow display order: rate, pre-delay, shift, distance, as readoutText's switch
  // expects.
  int line = 0;
  for (CParamDisplay* display : {sampleRateLine, preDelayLine, channelShiftLine, distanceLine}) {
    display->setValueToTextWithData(readout, &readoutSlots[line++]);
    newFrame->addChild(display);
  }

  // Fills the lines' values before the frame is published. updateReadout reaches the lines
  // directly, not through frame.
  updateReadout();
  knobStrip->release();  // the knobs hold it from here on
  newFrame->setBackgroundBitmap(panelBitmap);
  newFrame->setContextClickHandler(this);
  // frame is set last; until then the accessors and showParameter treat the editor as closed.
  frame = newFrame;
  return true;
}

void LunivexEditor::close() {
  // A line-up listens only while its readout can be seen.
  if (lineUp) lineUp->cancel();
  // A reopened panel shows the readings, not an old message.
  messageShown = false;
  parentWindow = nullptr;  // closed: isOpen answers false, and the scale is no window's
  if (!frame) return;
  CFrame* closing = frame;
  frame = nullptr;  // nothing reached while the views go may use them
  // Usually the last reference. A press being handled holds another (the host may close the
  // editor from inside the idle call of a knob's drag): the frame, marked closed, then goes
  // when the press has been handled, and the drag's end still reaches the host.
  closing->setOpenFlag(false);
  closing->release();
}

void LunivexEditor::idle() {
  // Parameter changes sent from other threads reach the controls here first. The line-up is
  // stepped next, and then a finished message is cleared once it is kMessageMilliseconds old. The
  // unsigned subtraction stays right across the tick counter's wrap.
  showPendingChanges();
  stepLineUp();
  if (messageShown && !lineUpRunning() && ticks() - messageSince >= kMessageMilliseconds)
    clearMessage();
  AEffGUIEditor::idle();
}

bool LunivexEditor::onEditorThread() const {
  return editorThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void LunivexEditor::parameterChanged(VstInt32 index, float) {
  // Off the editor thread the controls are not touched; only a bit is recorded, and the next idle
  // shows the change.
  if (!onEditorThread()) {
    const std::uint32_t bit = index == 0   ? kPendingParameter0
                              : index == 1 ? kPendingParameter1
                                           : kPendingRate;
    pendingChanges.fetch_or(bit, std::memory_order_relaxed);
    return;
  }
  showParameter(index);
}

void LunivexEditor::showPendingChanges() {
  // The exchange empties the set at once, so a change arriving after it waits for the next idle
  // instead of being lost.
  const std::uint32_t pending = pendingChanges.exchange(0, std::memory_order_relaxed);
  if (pending & kPendingParameter0) showParameter(0);
  if (pending & kPendingParameter1) showParameter(1);
  if (pending & kPendingRate) showParameter(-1);
}

void LunivexEditor::showParameter(VstInt32 index) {
  if (!frame) return;
  // Any other index, in practice -1 from the rate bit, takes the rate branch.
  if (index == 0 || index == 1) {
    const float value = parameter(index);
    (index == 0 ? delayKnob0 : delayKnob1)->setValue(value);
    (index == 0 ? msField0 : msField1)->setValue(value);
    (index == 0 ? sampleField0 : sampleField1)->setValue(value);
  } else {
    // The rate changed: the sample counts, and the times they make, change while the values
    // stay.
    for (CTextEdit* field : {msField0, sampleField0}) {
      // The value itself is unchanged, so the field is marked dirty to make it redraw the count
      // and time at the new rate.
      field->setValue(parameter(0));
      field->setDirty(true);
    }
    for (CTextEdit* field : {msField1, sampleField1}) {
      field->setValue(parameter(1));
      field->setDirty(true);
    }
  }
  updateReadout();
}

void LunivexEditor::updateReadout() {
  sampleRateLine->setValue(gSampleRate.load(std::memory_order_relaxed));
  sampleRateLine->setDirty(true);

  const float left = parameter(0);
  const float right = parameter(1);
  // The smaller normalised value gives the smaller whole-sample delay, because truncation keeps
  // order.
  preDelayLine->setValue(right > left ? left : right);
  preDelayLine->setDirty(true);

  // The lines get the normalised difference so that they have a value. Their text instead uses
  // shiftSamples, the difference of the truncated counts. With a maximum of 480, left 0.1019 gives
  // 48 and right 0.1021 gives 49, so the shift is 1 sample, while trunc(0.0002 x 480) would be 0.
  const float shift = right > left ? right - left : left - right;
  const std::int32_t leftSamples = delayInSamples(left);
  const std::int32_t rightSamples = delayInSamples(right);
  shiftSamples =
      rightSamples > leftSamples ? rightSamples - leftSamples : leftSamples - rightSamples;
  channelShiftLine->setValue(shift);
  channelShiftLine->setDirty(true);
  distanceLine->setValue(shift);
  distanceLine->setDirty(true);
}

void LunivexEditor::beginEdit(VstInt32 tag) {
  const VstInt32 index = parameterOfTag(tag);
  // Controls send their tag; the host is told the parameter index. Unknown tags pass through
  // unchanged.
  AEffGUIEditor::beginEdit(index < 0 ? tag : index);
}

void LunivexEditor::endEdit(VstInt32 tag) {
  const VstInt32 index = parameterOfTag(tag);
  AEffGUIEditor::endEdit(index < 0 ? tag : index);
}

void LunivexEditor::valueChanged(CDrawContext*, CControl* control) {
  const VstInt32 tag = control->getTag();
  const VstInt32 index = parameterOfTag(tag);
  if (index < 0) return;
  float value = 0.0f;
  // Knobs already give a normalised value, while the fields' text is parsed: milliseconds for tags
  // up to kTagMilliseconds1, samples for the rest.
  if (tag == kTagKnob0 || tag == kTagKnob1) {
    value = control->getValue();
  } else {
    char text[kTextBufferSize] = {};
    static_cast<CTextEdit*>(control)->getText(text);
    value = tag <= kTagMilliseconds1 ? parseMilliseconds(text) : parseSamples(text);
  }
  if (effect) effect->setParameterAndAutomate(index, parameterRange(value));
  control->setDirty(true);
  // Editing by hand takes down a finished line-up's or reset's message, but not a listening
  // line-up's message.
  if (!lineUpRunning()) clearMessage();
}

void LunivexEditor::readoutText(int line, float value, char* text) {
  // While a message is up it replaces all four readings, cut short to fit the buffer.
  if (messageShown) {
    const std::string& shown = message[static_cast<std::size_t>(line)];
    const std::size_t n = std::min(shown.size(), static_cast<std::size_t>(kTextBufferSize - 1));
    std::memcpy(text, shown.data(), n);
    text[n] = '\0';
    return;
  }
  switch (line) {
    case 0:
      formatSampleRateLine(value, text);
      break;
    case 1:
      // The pre-delay is the smaller value, whose whole samples are the smaller of the delays.
      formatPreDelayLine(delayInSamples(value), text);
      break;
    case 2:
      formatChannelShiftLine(shiftSamples, text);
      break;
    default:
      formatDistanceLine(shiftSamples, text);
      break;
  }
}

void LunivexEditor::showMessage(const ReadoutText& text) {
  // An unchanged message keeps its start time and causes no redraw. stepLineUp resends the
  // listening text on every idle, and this keeps that cheap.
  if (messageShown && text == message) return;
  message = text;
  messageShown = true;
  messageSince = ticks();
  // readoutLine gives null while closed, so a message can be set without a frame.
  for (int line = 0; line < 4; ++line)
    if (CParamDisplay* display = readoutLine(line)) display->setDirty(true);
}

void LunivexEditor::clearMessage() {
  if (!messageShown) return;
  messageShown = false;
  for (int line = 0; line < 4; ++line)
    if (CParamDisplay* display = readoutLine(line)) display->setDirty(true);
}

bool LunivexEditor::lineUpRunning() const {
  return lineUp && lineUp->state() == qln::alignment::LineUp::State::listening;
}

bool LunivexEditor::setHostScale(float factor) {
  return requestHostScale(factor);
}

bool LunivexEditor::contextClick(CFrame* clicked, const CPosition& where) {
  // kSize + i: the i-th supported scale.
  enum Action { kStart, kCancel, kReset, kNothing, kSize };
  // Maps each menu index to its action. At most six entries are used: the line-up entry, reset,
  // the separator and three sizes.
  int actions[7];
  int count = 0;
  auto* menu = new COptionMenu(CRectangle(where.x, where.y, where.x + 1, where.y + 1), nullptr, 0);
  if (lineUp) {
    const bool running = lineUpRunning();
    menu->addEntry(running ? kCancelEntry : kLineUpEntry);
    actions[count++] = running ? kCancel : kStart;
  }
  menu->addEntry(kResetEntry);
  actions[count++] = kReset;
  menu->addSeparator();
  // The separator takes a menu index too, so it needs a slot here.
  actions[count++] = kNothing;
  for (int size = 0; size < 3; ++size) {
    // Ticks the size that matches the clicked frame's current scale.
    const bool current = kSupportedScales[size] == clicked->getScale();
    menu->addEntry(kSizeEntries[size], -1, current ? kMenuEntryChecked : 0);
    actions[count++] = kSize + size;
  }
  const bool chosen = menu->popup(clicked, where);
  // The result is read before the menu is released.
  const std::int32_t index = menu->getLastResult();
  menu->release();
  // The host may have closed the editor while the menu was open.
  if (!chosen || !frame || index < 0 || index >= count) return true;
  if (actions[index] >= kSize) {
    // The choice holds for every editor of the library, and the open one resizes at once.
    chooseScale(kSupportedScales[actions[index] - kSize]);
    return true;
  }
  switch (actions[index]) {
    case kStart:
      startLineUp();
      break;
    case kCancel:
      cancelLineUp();
      break;
    case kReset:
      resetDelays();
      break;
    default:  // the separator
      break;
  }
  return true;
}

void LunivexEditor::startLineUp() {
  if (!lineUp) return;
  // The line-up records the rate and maximum delay as they are at the start.
  lineUp->start(gSampleRate.load(std::memory_order_relaxed),
                gMaxDelaySamples.load(std::memory_order_relaxed), ticks());
  showMessage(lineUpListeningText(0.0, 0.0));
}

void LunivexEditor::cancelLineUp() {
  if (!lineUpRunning()) return;
  lineUp->cancel();
  clearMessage();
}

void LunivexEditor::resetDelays() {
  // A running line-up is cancelled first, so its result cannot overwrite the zeroed delays.
  if (lineUp) lineUp->cancel();
  setAsGesture(0, 0.0f);
  setAsGesture(1, 0.0f);
  showMessage(delaysResetText());
}

void LunivexEditor::stepLineUp() {
  if (!lineUpRunning()) return;
  if (!lineUp->step(ticks())) {
    // The line-up may stop listening without a result, and then no listening text is shown.
    if (lineUpRunning())
      showMessage(lineUpListeningText(lineUp->usableSeconds(), lineUp->heardSeconds()));
    return;
  }
  lastResult = lineUp->result();
  applyLineUp(lastResult);
}

void LunivexEditor::applyLineUp(const qln::alignment::OffsetResult& result) {
  const VstInt32 range = gMaxDelaySamples.load(std::memory_order_relaxed);
  // Only a found lag touches the delays. A positive lag delays the left channel, a negative one
  // the right, and the other channel is set to 0.
  if (result.status == qln::alignment::OffsetStatus::found) {
    // The earlier channel waits for the later one, each count stored as a typed count is.
    setAsGesture(0, result.lag > 0 ? valueForDelay(result.lag, range) : 0.0f);
    setAsGesture(1, result.lag < 0 ? valueForDelay(-result.lag, range) : 0.0f);
  }
  // The text uses the line-up's own rate, the one it measured at.
  showMessage(lineUpResultText(result, lineUp->sampleRate(), range));
}

void LunivexEditor::setAsGesture(VstInt32 index, float value) {
  // Brackets with the parameter index directly, bypassing this class's tag translation, so each
  // set reaches the host as one gesture.
  AEffGUIEditor::beginEdit(index);
  if (effect) effect->setParameterAndAutomate(index, value);
  AEffGUIEditor::endEdit(index);
}

CAnimKnob* LunivexEditor::knob(int channel) const {
  // The accessors give null while the editor is closed.
  return frame ? (channel == 0 ? delayKnob0 : delayKnob1) : nullptr;
}

CTextEdit* LunivexEditor::millisecondField(int channel) const {
  return frame ? (channel == 0 ? msField0 : msField1) : nullptr;
}

CTextEdit* LunivexEditor::sampleField(int channel) const {
  return frame ? (channel == 0 ? sampleField0 : sampleField1) : nullptr;
}

CParamDisplay* LunivexEditor::readoutLine(int line) const {
  if (!frame) return nullptr;
  CParamDisplay* const lines[] = {sampleRateLine, preDelayLine, channelShiftLine, distanceLine};
  return line >= 0 && line < 4 ? lines[line] : nullptr;
}
