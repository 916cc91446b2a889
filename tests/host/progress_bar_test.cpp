// The progress bar's text and its redraw throttling.
#include "host/tool/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hosttest {
namespace {

using plughost::ProgressBar;

// Each case gives frames done, total, bar width and the expected text; the expected texts fill a
// bar cell only when it is wholly done, so 99 of 100 at width 10 shows 9 marks and 1 of 3 shows
// one mark and 33%. Values past the ends are clamped, and a total of 0 shows only the count.
TEST(ProgressBar, Render) {
  struct Case {
    std::int64_t done, total;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {0, 100, 10, "[----------]   0%"},   {50, 100, 10, "[#####-----]  50%"},
      {99, 100, 10, "[#########-]  99%"},  // never full before the end
      {100, 100, 10, "[##########] 100%"}, {250, 100, 4, "[####] 100%"},  // clamped
      {-3, 100, 4, "[----]   0%"},         {1, 3, 3, "[#--]  33%"},
      {12345, 0, 10, "12345 frames"},  // length unknown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProgressBar::render(c.done, c.total, c.width), c.text);
  }
}

TEST(ProgressBar, RedrawsOnlyWhenThePercentageChanges) {
  std::ostringstream out;
  ProgressBar bar(out, 1000000, 20);
  for (std::int64_t done = 0; done <= 1000000; done += 100) bar.update(done);
  bar.finish();
  const std::string text = out.str();
  // update is called 10001 times, yet only 101 carriage returns may appear: one for each
  // percentage from 0 to 100, counting what finish writes.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 101);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text.find("[####################] 100%"), std::string::npos);
}

}  // namespace
}  // namespace hosttest
