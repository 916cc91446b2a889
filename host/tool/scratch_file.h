// A file in the system's temporary folder that is removed with its owner: where standard input
// is kept so that audio readers can seek in it, and where output for standard output is made
// before it is copied there.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

namespace plughost {

class ScratchFile {
 public:
  // A fresh name ending in `suffix` (".wav"); the file is not created.
  explicit ScratchFile(const std::string& suffix);
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes everything `in` holds into the file. False when it cannot be written.
  bool fillFrom(std::istream& in);
  // Copies the file's bytes to `out`. False when it cannot be read or `out` fails.
  bool copyTo(std::ostream& out) const;

 private:
  std::filesystem::path path_;
};

}  // namespace plughost
