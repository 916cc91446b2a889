// The editor's typed-text conversions: any text typed into a millisecond or sample field, at
// any library-wide maximum delay, gives a finite value from 0 to 1 (for 10 ms at a rate that is
// not a multiple of 100 Hz a little more, below 2 however low the rate; the control clamps it),
// whose text the field can show again.
#include <cmath>
#include <cstdlib>

#include "editor/display_conversions.h"
#include "effects/delay_state.h"
#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const auto rate = static_cast<float>(in.take<std::uint32_t>() % 800000);
  gSampleRate.store(sanitizeSampleRate(rate));
  gMaxDelaySamples.store(maxDelayForRate(sanitizeSampleRate(rate)));
  const std::string text = in.rest();  // up to the first zero byte, as a C string reads it
  char shown[256];
  for (float value : {parseMilliseconds(text.c_str()), parseSamples(text.c_str())}) {
    if (!std::isfinite(value) || value < 0.0f || value >= 2.0f) std::abort();
    formatMilliseconds(value, shown);
    formatSamples(value, shown);
  }
  return 0;
}
