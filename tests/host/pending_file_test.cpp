// Output files appear whole or not at all.
#include "host/tool/pending_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host_test_support.h"

namespace hosttest {
namespace {

// Checks PendingFile, which hands out a temporary path next to its target. The target changes only
// on commit(). Destruction without commit leaves neither the temporary nor a new target and keeps
// any old target as it was. Two pending files for the same target get different temporaries. The
// write helper uses binary mode, so readFile compares the exact bytes.
class PendingFileTest : public ScratchDir {
 protected:
  void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
};

TEST_F(PendingFileTest, CommitReplacesTheTarget) {
  write(path("out.wav"), "old");
  {
    plughost::PendingFile pending(path("out.wav"));
    // The temporary must sit in the target's own folder.
    EXPECT_EQ(pending.temporary().parent_path(), dir_);
    write(pending.temporary(), "new");
    // Before commit, the target still holds the old contents.
    EXPECT_EQ(readFile(path("out.wav")), "old");
    pending.commit();
  }
  EXPECT_EQ(readFile(path("out.wav")), "new");
  EXPECT_EQ(files(), std::vector<std::string>{"out.wav"});
}

TEST_F(PendingFileTest, AbandonedFileLeavesNothingAndKeepsTheOldTarget) {
  write(path("keep.wav"), "old");
  {
    plughost::PendingFile pending(path("keep.wav"));
    write(pending.temporary(), "half");
  }
  {
    plughost::PendingFile pending(path("fresh.wav"));
    write(pending.temporary(), "half");
  }
  EXPECT_EQ(files(), std::vector<std::string>{"keep.wav"});
  EXPECT_EQ(readFile(path("keep.wav")), "old");
}

TEST_F(PendingFileTest, TwoPendingFilesForOneTargetDoNotCollide) {
  plughost::PendingFile a(path("out.wav"));
  write(a.temporary(), "a");
  plughost::PendingFile b(path("out.wav"));
  EXPECT_NE(a.temporary(), b.temporary());
}

}  // namespace
}  // namespace hosttest
