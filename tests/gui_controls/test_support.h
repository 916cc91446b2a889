// Shared pieces of the control and editor tests: a recording listener and a bitmap that records
// how it is drawn; the host, effect, editor and fixture come from tests/support.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/aeff_gui_editor.h"
#include "gui/bitmap.h"
#include "gui/control.h"
#include "gui/control_listener.h"
#include "gui/draw_context.h"
#include "gui/frame.h"
#include "gui/platform/headless/headless.h"
#include "gui/platform/headless/headless_text_entry.h"
#include "gui/text_edit.h"
#include "tests/support/headless_fixture.h"

namespace qtest {

using testsupport::EditorFixture;
using testsupport::HostCall;
using testsupport::RecordingHost;
using testsupport::TestEditor;
using testsupport::TestEffect;

struct ValueChange {
  QGUI::CControl* control;
  float value;
  std::string text;  // the field's text at the call, for text fields
};

class RecordingListener : public QGUI::CControlListener {
 public:
  void valueChanged(QGUI::CDrawContext* context, QGUI::CControl* control) override;
  std::int32_t modifierClicked(QGUI::CDrawContext* context, QGUI::CControl* control,
                               std::int32_t buttons) override;

  std::vector<ValueChange> changes;
  std::vector<std::int32_t> modifierClicks;
  std::int32_t modifierAnswer = 0;
  std::function<void(QGUI::CControl*)> onChange;
};

// A bitmap of a given size with no pixels that records the draws asked of it.
class RecordingBitmap : public QGUI::CBitmap {
 public:
  struct Draw {
    bool keyed;
    QGUI::CRectangle rect;
    QGUI::CPosition offset;
  };
  RecordingBitmap(std::int32_t w, std::int32_t h);
  void drawPlain(QGUI::CDrawContext* context, const QGUI::CRectangle& rect,
                 const QGUI::CPosition& offset) override;
  void drawKeyed(QGUI::CDrawContext* context, const QGUI::CRectangle& rect,
                 const QGUI::CPosition& offset) override;

  std::vector<Draw> draws;
};

}  // namespace qtest
