// Draws every control kind of the toolkit, labelled, in one frame on the headless back end and
// writes the picture as a PNG (docs/controls.png, which the README shows and a test compares).
//
//   control_gallery <resources folder> <out.png>
//
// The controls' images are read from <resources folder>/controls/ (drawn by make_artwork) and
// registered as the module's "PNG" resources, as a plug-in carries them. Each kind is one entry
// of kEntries: adding a control kind to the gallery is adding an entry.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/anim_knob.h"
#include "gui/auto_animation.h"
#include "gui/bitmap.h"
#include "gui/constants.h"
#include "gui/frame.h"
#include "gui/library_module.h"
#include "gui/movie_bitmap.h"
#include "gui/param_display.h"
#include "gui/platform/cairo/embedded_resources.h"
#include "gui/platform/headless/headless.h"
#include "gui/platform/resources.h"
#include "gui/scroll_view.h"
#include "gui/special_digit.h"
#include "gui/splash_screen.h"
#include "gui/text_edit.h"
#include "gui/text_label.h"
#include "gui/vu_meter.h"
#include "host/editor/png_writer.h"

namespace {

using namespace QGUI;
namespace hl = QGUI::platform::headless;

// Each entry gets a 150 x 130 cell, five to a row, and the frame's size follows from the entry
// count.
constexpr std::int32_t kCellWidth = 150;
constexpr std::int32_t kCellHeight = 130;
constexpr std::int32_t kColumns = 5;
constexpr CRgbaColor kPanel{238, 230, 207, 255};  // the panel's cream
constexpr CRgbaColor kInk{47, 74, 51, 255};

// Resource ids of the controls' images.
enum : std::int32_t {
  // The ids count up by one from 200 in declaration order. kImages pairs each id with its file,
  // and main unregisters the same ids.
  kOnOff = 200,
  kKick,
  kMovie,
  kSwitch,
  kRocker,
  kSliderBack,
  kSliderHandle,
  kDigits,
  kVuOn,
  kVuOff,
  kSplash,
  kMenuArrow,
  kKnobStrip,
};

struct ImageFile {
  std::int32_t id;
  const char* path;  // under the resources folder
};

// The knob strip lies at the folder's top level, and the other images lie under controls/.
const ImageFile kImages[] = {
    {kOnOff, "controls/on_off_button.png"},
    {kKick, "controls/kick_button.png"},
    {kMovie, "controls/movie_strip.png"},
    {kSwitch, "controls/switch_strip.png"},
    {kRocker, "controls/rocker.png"},
    {kSliderBack, "controls/slider_back.png"},
    {kSliderHandle, "controls/slider_handle.png"},
    {kDigits, "controls/digits.png"},
    {kVuOn, "controls/vu_on.png"},
    {kVuOff, "controls/vu_off.png"},
    {kSplash, "controls/splash.png"},
    {kMenuArrow, "controls/menu_arrow.png"},
    {kKnobStrip, "knob_strip.png"},
};

// A control placed in its cell: origin is the cell's top-left corner below the label.
struct Entry {
  const char* label;
  // make returns a control that holds one reference. main releases that reference after adding the
  // control to the frame.
  CView* (*make)(const CPosition& origin);
};

CBitmap* image(std::int32_t id) {
  // The bitmap is built from the "PNG" resource registered under id. The caller releases its
  // reference once the bitmap is handed to a control.
  return new CBitmap(id);
}

const Entry kEntries[] = {
    {"CAnimKnob",
     [](const CPosition& o) -> CView* {
       CBitmap* strip = image(kKnobStrip);
       // The 61 images of 80 pixels match the knob strip that make_artwork draws.
       auto* knob = new CAnimKnob(CRectangle(o, 80, 80), nullptr, 0, 61, 80, strip, {});
       strip->release();
       knob->setValue(0.7f);
       knob->setTransparent(true);
       return knob;
     }},
    {"CMovieBitmap",
     [](const CPosition& o) -> CView* {
       CBitmap* strip = image(kMovie);
       // The 16 frames of 32 pixels match the movie strip's layout.
       auto* movie = new CMovieBitmap(CRectangle(o, 32, 32), nullptr, 0, 16, 32, strip);
       strip->release();
       movie->setValue(0.6f);
       movie->setTransparent(true);
       return movie;
     }},
    {"CAutoAnimation",
     [](const CPosition& o) -> CView* {
       CBitmap* strip = image(kMovie);
       auto* animation = new CAutoAnimation(CRectangle(o, 32, 32), nullptr, 0, strip);
       strip->release();
       // Stepping eleven frames shows a frame some way into the strip instead of the first one.
       for (int i = 0; i < 11; ++i) animation->nextFrame();
       animation->setTransparent(true);
       return animation;
     }},
    {"CSpecialDigit",
     [](const CPosition& o) -> CView* {
       CBitmap* digits = image(kDigits);
       // 12 x 18 is the size of each image in the digit strip, and the 60 x 18 area is five of
       // those widths.
       auto* display = new CSpecialDigit(CRectangle(o, 60, 18), nullptr, 0, 2048, 5, nullptr,
                                         nullptr, 12, 18, digits);
       digits->release();
       return display;
     }},
    {"CVuMeter",
     [](const CPosition& o) -> CView* {
       CBitmap* on = image(kVuOn);
       CBitmap* off = image(kVuOff);
       // 12 matches the number of LEDs drawn in vu_on and vu_off.
       auto* meter = new CVuMeter(CRectangle(o, 14, 100), on, off, 12);
       on->release();
       off->release();
       meter->setValue(0.75f);
       return meter;
     }},
    {"CSplashScreen",
     [](const CPosition& o) -> CView* {
       // Closed, the area draws nothing: a label marks where it is.
       CBitmap* picture = image(kSplash);
       // 220 x 70 is the splash picture's size.
       auto* splash = new CSplashScreen(CRectangle(o, 100, 20), nullptr, 0, picture,
                                        CRectangle(CPosition(0, 0), 220, 70));
       picture->release();
       return splash;
     }},
    {"CTextLabel",
     [](const CPosition& o) -> CView* {
       auto* label = new CTextLabel(CRectangle(o, 120, 22), "Delay, left");
       label->setFontColor({0, 255, 0, 255});
       label->setBackColor({13, 38, 20, 255});
       label->setStyle(kStyleBevelIn);
       label->setFrameColor({247, 241, 225, 255});
       return label;
     }},
    {"CParamDisplay",
     [](const CPosition& o) -> CView* {
       auto* display = new CParamDisplay(CRectangle(o, 60, 22));
       display->setFontColor({0, 255, 0, 255});
       display->setBackColor({13, 38, 20, 255});
       display->setValue(0.25f);
       return display;
     }},
    {"CTextEdit",
     [](const CPosition& o) -> CView* {
       // "308" is the text the field shows.
       auto* field = new CTextEdit(CRectangle(o, 60, 22), nullptr, 0, "308", nullptr, 1);
       field->setFontColor({0, 255, 0, 255});
       field->setBackColor({13, 38, 20, 255});
       return field;
     }},
    {"CScrollView",
     [](const CPosition& o) -> CView* {
       // A 130 x 90 view shows a 260 x 200 container, so both scroll bars have range to show.
       auto* view =
           new CScrollView(CRectangle(o, 130, 90), CRectangle(0, 0, 260, 200), nullptr,
                           CScrollView::kVerticalScrollbar | CScrollView::kHorizontalScrollbar);
       view->setBackgroundColor({13, 38, 20, 255});
       for (int i = 0; i < 6; ++i) {
         char text[16];
         std::snprintf(text, sizeof text, "line %d", i + 1);
         // Each line is 20 pixels tall and starts 24 pixels below the previous one: the first
         // spans 8..28 and the sixth 128..148.
         auto* line = new CTextLabel(CRectangle(8, 8 + i * 24, 120, 28 + i * 24), text);
         line->setFontColor({0, 255, 0, 255});
         line->setTransparent(true);
         line->setTextAlign(kAlignLeft);
         view->addView(line);
         line->release();
       }
       // A nonzero vertical offset shows the view away from its starting position.
       view->setScrollOffset({0, 30});
       return view;
     }},
};

bool registerImages(const std::string& folder, std::vector<std::vector<std::uint8_t>>& store) {
  // The static anchor is an address inside this program, so moduleContaining finds the module that
  // the controls look their resources up in.
  static const char anchor = 0;
  gLibraryModule = platform::moduleContaining(&anchor);
  for (const ImageFile& file : kImages) {
    std::ifstream in(folder + "/" + file.path, std::ios::binary);
    // The function stops at the first unreadable file. Images already registered stay registered,
    // and main then exits with 1.
    if (!in) {
      std::fprintf(stderr, "control_gallery: cannot read %s/%s\n", folder.c_str(), file.path);
      return false;
    }
    // The file is read whole into store. The registration points at these bytes, so store has to
    // outlive it, and main keeps store until after unregistering.
    store.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    platform::registerResource(gLibraryModule, "PNG", file.id, store.back().data(),
                               static_cast<std::uint32_t>(store.back().size()));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <resources folder> <out.png>\n", argv[0]);
    // Usage errors return 2, and failures to read or write return 1.
    return 2;
  }
  std::vector<std::vector<std::uint8_t>> store;
  store.reserve(std::size(kImages));
  if (!registerImages(argv[1], store)) return 1;

  // The back end starts from a reset, so the picture does not depend on earlier state.
  hl::reset();
  const std::int32_t count = static_cast<std::int32_t>(std::size(kEntries));
  // This is a ceiling division. The ten entries give 2 rows, which makes a 750 x 260 frame.
  const std::int32_t rows = (count + kColumns - 1) / kColumns;
  const std::int32_t width = kColumns * kCellWidth, height = rows * kCellHeight;
  hl::HostWindowParams params;
  params.screenRect = {0, 0, width, height};
  const auto host = hl::createHostWindow(params);
  auto* frame = new CFrame(CRectangle(0, 0, width, height), host, nullptr);
  frame->setBackgroundColor(kPanel);
  for (std::int32_t i = 0; i < count; ++i) {
    // Entry i sits in column i % 5 and row i / 5. For example, i = 7 gives (300, 130).
    const CPosition cell((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight);
    auto* label = new CTextLabel(CRectangle(cell, kCellWidth, 20), kEntries[i].label);
    label->setTransparent(true);
    label->setFontColor(kInk);
    label->setFontId(kFontSmall);
    label->setFontFace(kFaceBold);
    frame->addChild(label);
    label->release();
    // The control sits 10 pixels in and 26 pixels down, below the 20-pixel label.
    CView* control = kEntries[i].make(CPosition(cell.x + 10, cell.y + 26));
    frame->addChild(control);
    control->release();
  }
  const auto window = platform::nativeWindow(frame->getFrameWindow());
  // The whole frame is painted before any pixel is read.
  hl::paintNow(window, {0, 0, width, height});

  // The buffer starts at 255 and only the colour bytes are copied, so every pixel stays opaque.
  // For example, 0xFF2F4A33 becomes 2F, 4A, 33 and 255.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t argb = hl::windowPixel(window, x, y);
      std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      o[0] = static_cast<std::uint8_t>(argb >> 16);
      o[1] = static_cast<std::uint8_t>(argb >> 8);
      o[2] = static_cast<std::uint8_t>(argb);
    }
  // The frame is deleted before its host window is destroyed.
  delete frame;
  hl::destroyHostWindow(host);
  hl::reset();  // the back end keeps its windows' pixels until then
  for (const ImageFile& file : kImages)
    platform::unregisterResource(gLibraryModule, "PNG", file.id);
  std::string error;
  // The picture is written without an alpha channel.
  if (!plughost::writePng(argv[2], width, height, rgba.data(), false, error)) {
    std::fprintf(stderr, "control_gallery: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
