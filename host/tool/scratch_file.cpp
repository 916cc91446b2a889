// Temporary files for the standard streams.
#include "host/tool/scratch_file.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <system_error>

namespace plughost {

ScratchFile::ScratchFile(const std::string& suffix) {
  // Shared by every ScratchFile in the process, so two made within the same clock tick still get
  // different names.
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  // Without a temporary folder the name is made in the current directory.
  if (ec) folder = ".";
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // The counter advances on every try until a name is found that no existing file has; the file
  // itself is not created here.
  do {
    path_ = folder /
            ("plughost-" + std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ull) +
             "-" + std::to_string(counter++) + suffix);
  } while (std::filesystem::exists(path_, ec));
}

ScratchFile::~ScratchFile() {
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

bool ScratchFile::fillFrom(std::istream& in) {
  std::ofstream file(path_, std::ios::binary);
  if (!file) return false;
  char buffer[1 << 16];
  // The last partial buffer makes read fail, but gcount still holds its bytes, so they are written
  // before the loop stops.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    file.write(buffer, in.gcount());
    if (!file) return false;
  }
  // Closing flushes the stream, and a failed flush shows in the state returned.
  file.close();
  return static_cast<bool>(file);
}

bool ScratchFile::copyTo(std::ostream& out) const {
  std::ifstream file(path_, std::ios::binary);
  if (!file) return false;
  char buffer[1 << 16];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    out.write(buffer, file.gcount());
    if (!out) return false;
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace plughost
