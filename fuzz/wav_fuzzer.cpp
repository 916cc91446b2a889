// The host's WAV reader: any file either is refused with an error or reads whole frames, never
// more than it announced.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "host/audio/audio_file_error.h"
#include "host/audio/wav_reader.h"

namespace {

// One scratch file per process, rewritten for every input.
const std::string& scratchPath() {
  static const std::string path = [] {
    char name[] = "/tmp/qln-wav-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = scratchPath();
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  try {
    plughost::WavReader reader(path);
    const int channels = reader.format().channels;
    if (channels <= 0) std::abort();
    std::vector<double> block(static_cast<std::size_t>(channels) * 256);
    std::int64_t total = 0;
    for (std::size_t n; (n = reader.read(block.data(), 256)) > 0;) {
      total += static_cast<std::int64_t>(n);
      if (n > 256 || total > reader.frameCount()) std::abort();
    }
  } catch (const plughost::AudioFileError&) {
  }
  return 0;
}
