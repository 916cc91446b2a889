// Rendering and redraw throttling of the progress bar.
#include "host/tool/progress_bar.h"

#include <algorithm>

namespace plughost {

// Widths below 1 become 1, so the bar always has at least one cell.
ProgressBar::ProgressBar(std::ostream& out, std::int64_t total, int width)
    : out_(out), total_(total), width_(std::max(width, 1)) {}

std::string ProgressBar::render(std::int64_t done, std::int64_t total, int width) {
  // Without a known length no bar can be drawn, only the count; a negative count shows as 0, e.g.
  // done -5 gives "0 frames".
  if (total <= 0) return std::to_string(std::max<std::int64_t>(done, 0)) + " frames";
  // Clamping keeps the filled part within 0..width, so the dashes never get a negative count; e.g.
  // done 12 of 10 draws as a full bar, and done 7 of 10 at width 40 fills 28 cells and shows 70%.
  const std::int64_t clamped = std::clamp<std::int64_t>(done, 0, total);
  // Integer arithmetic: a bar is never shown full, nor 100%, before the last frame.
  const auto filled = static_cast<int>(clamped * width / total);
  const auto percent = static_cast<int>(clamped * 100 / total);
  std::string text = "[";
  text.append(static_cast<std::size_t>(filled), '#');
  text.append(static_cast<std::size_t>(width - filled), '-');
  text += "] ";
  const std::string number = std::to_string(percent);
  // Pads the percentage to three characters so the line keeps one length: "5" gets two spaces,
  // "100" none.
  text.append(3 - std::min<std::size_t>(number.size(), 3), ' ');
  text += number + "%";
  return text;
}

void ProgressBar::update(std::int64_t done) {
  done_ = done;
  std::string text = render(done, total_, width_);
  // Identical text is not rewritten, so only a change in filled cells or percentage costs a write.
  if (text == shown_) return;
  out_ << '\r' << text << std::flush;
  shown_ = std::move(text);
}

void ProgressBar::finish() {
  // A known length shows a full bar; an unknown one shows the last count given to update.
  update(total_ > 0 ? total_ : done_);
  out_ << '\n' << std::flush;
}

}  // namespace plughost
