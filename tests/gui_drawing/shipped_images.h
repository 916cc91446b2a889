// The editor images each library carries, as the tests on both back ends look them up: resource
// id, committed file and size, at every scale the editor draws at; and the size a PNG file's
// header gives, read without decoding.
#pragma once

#include <cstdint>
#include <cstring>

namespace drawing_test {

struct ShippedImage {
  std::int32_t id;
  const char* file;  // under resources/, in the library's own folder when perLibrary
  bool perLibrary;
  std::int32_t width, height;
};

// The panel (128) and the knob strip of 61 square images (129), and each drawn at 150 %
// (id + 1000) and 200 % (id + 2000), each 1x image first.
inline constexpr ShippedImage kShippedImages[] = {
    {128, "panel.png", true, 752, 80},
    {1128, "panel@150.png", true, 1128, 120},
    {2128, "panel@200.png", true, 1504, 160},
    {129, "knob_strip.png", false, 80, 80 * 61},
    {1129, "knob_strip@150.png", false, 120, 120 * 61},
    {2129, "knob_strip@200.png", false, 160, 160 * 61},
};

struct PngSize {
  std::int32_t width = 0, height = 0;
};

// False unless bytes begin with the PNG signature and the header chunk.
inline bool readPngSize(const std::uint8_t* bytes, std::uint32_t size, PngSize& out) {
  static const std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  if (!bytes || size < 24 || std::memcmp(bytes, kSignature, 8) != 0 ||
      std::memcmp(bytes + 12, "IHDR", 4) != 0)
    return false;
  auto bigEndian = [bytes](int at) {
    return std::int32_t((std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
                        (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]));
  };
  out.width = bigEndian(16);
  out.height = bigEndian(20);
  return true;
}

}  // namespace drawing_test
