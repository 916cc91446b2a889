// Shared pieces of the view and frame tests: a view that records what reaches it and a container
// that shows its insides; the effect, editor, host and fixture come from tests/support.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/aeff_gui_editor.h"
#include "gui/constants.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/offscreen_context.h"
#include "gui/platform/headless/headless.h"
#include "gui/platform/headless/headless_drawing.h"
#include "gui/platform/headless/headless_text_entry.h"
#include "gui/view.h"
#include "gui/view_container.h"
#include "shell/aeffect.h"
#include "tests/support/headless_fixture.h"

namespace views_test {

using namespace QGUI;
using namespace testsupport;
namespace headless = QGUI::platform::headless;

// Calls in the order they reached any recording view, as "name.call".
using Log = std::vector<std::string>;

// A CView that counts and logs every call reaching it and keeps the last position, buttons,
// context and wheel distance, so a test can check what its container or frame delivered. The
// public fields set what it answers and whether it paints.
class RecordingView : public CView {
 public:
  RecordingView(const CRectangle& rect, std::string viewName, Log* sharedLog = nullptr)
      : CView(rect), name(std::move(viewName)), log(sharedLog) {}
  // A test points deletedFlag at its own bool to learn that the view's owner destroyed it, since
  // the view cannot be read after deletion.
  ~RecordingView() override {
    if (deletedFlag) *deletedFlag = true;
  }

  // Counts and logs first, then runs the onPaint hook, then fills bounds with color only when
  // fills is set and a context exists, then lets the base class paint.
  void paint(CDrawContext* context) override {
    ++paints;
    note("paint");
    lastContext = context;
    if (onPaint) onPaint(context);
    if (fills && context) {
      context->setBrushColor(color);
      context->drawRectangle(bounds, kDrawFill);
    }
    CView::paint(context);
  }
  void mouseDown(CDrawContext* context, const CPosition& where, int32_t buttons) override {
    ++presses;
    note("mouseDown");
    lastWhere = where;
    lastButtons = buttons;
    lastContext = context;
  }
  // Key down and key up both answer keyResult, which a test sets to choose the reply.
  int32_t handleKeyDown(const VstKeyCode&) override {
    note("keyDown");
    return keyResult;
  }
  int32_t handleKeyUp(const VstKeyCode&) override {
    note("keyUp");
    return keyResult;
  }
  bool handleWheel(CDrawContext* context, const CPosition& where, float distance) override {
    note("wheel");
    lastWhere = where;
    lastDistance = distance;
    lastContext = context;
    // The offset is copied now because lastContext is only a pointer and would show whatever
    // offset the context holds later.
    if (context) lastContextOffset = context->offset;
    return wheelResult;
  }
  // Every drop is accepted.
  bool handleDrop(CDrawContext*, CDragContainer*, const CPosition& where) override {
    note("drop");
    lastWhere = where;
    return true;
  }
  void handleDragEnter(CDrawContext*, CDragContainer*, const CPosition&) override {
    note("dragEnter");
  }
  void handleDragLeave(CDrawContext*, CDragContainer*, const CPosition&) override {
    note("dragLeave");
  }
  void handleDragMove(CDrawContext*, CDragContainer*, const CPosition&) override {
    note("dragMove");
  }
  void focusLost(CDrawContext*) override {
    ++focusLosses;
    note("focusLost");
  }
  bool onAttach(CView* container) override {
    note("attach");
    return CView::onAttach(container);
  }
  bool onDetach(CView* container) override {
    note("detach");
    return CView::onDetach(container);
  }

  // Exposes the protected reference count so tests can check who still holds the view.
  int32_t references() const { return getNbReference(); }
  const CRectangle& rect() const { return bounds; }

  std::string name;
  Log* log;
  bool* deletedFlag = nullptr;
  int32_t paints = 0;
  int32_t presses = 0;
  int32_t focusLosses = 0;
  int32_t keyResult = -1;
  bool wheelResult = true;
  bool fills = false;
  CRgbaColor color{255, 255, 255, 255};
  // These start at values no test delivers, so an unchanged value shows the call never arrived.
  CPosition lastWhere{-1000, -1000};
  CPosition lastContextOffset{-1000, -1000};
  int32_t lastButtons = -2;
  float lastDistance = 0.0f;
  CDrawContext* lastContext = nullptr;
  std::function<void(CDrawContext*)> onPaint;

 private:
  // Without a shared log nothing is recorded; with one, a view named "a" adds entries such as
  // "a.paint".
  void note(const char* call) {
    if (log) log->push_back(name + "." + call);
  }
};

// A container whose paint fills can be seen and whose calls can be counted.
class RecordingContainer : public CViewContainer {
 public:
  RecordingContainer(const CRectangle& rect, CFrame* frame) : CViewContainer(rect, frame) {}
  int32_t references() const { return getNbReference(); }
  // Exposes the container's offscreen context so tests can see whether one is in use.
  COffscreenContext* offscreenContext() const { return offscreen; }
};

// 0xAARRGGBB of a colour as the headless window pixels report it.
inline uint32_t argb(const CRgbaColor& c) {
  // Alpha is always forced to 0xff and the colour's own alpha is ignored; for example red 255,
  // green 16, blue 0 gives 0xffff1000.
  return 0xff000000u | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | uint32_t(c.blue);
}

inline VstKeyCode key(unsigned char virt, unsigned char modifier = 0, int32_t character = 0) {
  // Value-initialised, so every field not set below stays zero.
  VstKeyCode code{};
  code.character = character;
  code.virt = virt;
  code.modifier = modifier;
  return code;
}

}  // namespace views_test
