/*
 * Runs both forms of QcsArray::CopyBackupFile on real folders: one copies a single named file, the
 * other walks a tree and collects the failed and the copied target paths. Both take a backup
 * folder for what they replace and a mode number, and 0 means that the copy was refused or could
 * not be done.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/QcsArray.h"
#include "QuorTestUtil.h"

namespace {

namespace fs = std::filesystem;
using quortest::ReadFile;
using quortest::WriteFile;

TEST(CopyBackupFile, OneFileKeepsWhatItReplaces) {
  const std::string d = quortest::FreshDir("cbf-one");
  WriteFile(d + "/src/a.txt", "new");
  WriteFile(d + "/dst/a.txt", "old");
  // The result is not simply the mode handed in: mode 1 gives 3 here.
  EXPECT_EQ(QcsArray::CopyBackupFile("a.txt", d + "/src/", d + "/dst/", d + "/bak/", 1), 3);
  EXPECT_EQ(ReadFile(d + "/dst/a.txt"), "new");
  EXPECT_EQ(ReadFile(d + "/bak/a.txt"), "old");
  WriteFile(d + "/src/a.txt", "newer");
  // In mode 5 an existing target stays as it is, and that is still a success: 5 comes back,
  // although nothing was copied.
  EXPECT_EQ(QcsArray::CopyBackupFile("a.txt", d + "/src/", d + "/dst/", "", 5), 5);
  EXPECT_EQ(ReadFile(d + "/dst/a.txt"), "new");
  // A name that climbs out of the folders copies nothing.
  WriteFile(d + "/outside.txt", "x");
  // The file does exist at src/../outside.txt, so the 0 comes from the name and not from a missing
  // source.
  EXPECT_EQ(QcsArray::CopyBackupFile("../outside.txt", d + "/src/", d + "/dst/", "", 3), 0);
}

// Where the replaced file cannot be kept (a file stands where the backup folder would
// be), it is not replaced; a new file is still copied.
TEST(CopyBackupFile, NothingIsReplacedWithoutItsBackup) {
  const std::string d = quortest::FreshDir("cbf-nobackup");
  WriteFile(d + "/src/a.txt", "new");
  WriteFile(d + "/src/b.txt", "B");
  WriteFile(d + "/dst/a.txt", "old");
  WriteFile(d + "/bak", "a file, no folder");
  EXPECT_EQ(QcsArray::CopyBackupFile("a.txt", d + "/src/", d + "/dst/", d + "/bak/", 3), 0);
  EXPECT_EQ(ReadFile(d + "/dst/a.txt"), "old");

  std::vector<std::string> failed, copied;
  // One file that fails neither stops the walk nor turns the result into 0, so a caller has to
  // look at the failed list as well.
  EXPECT_EQ(QcsArray::CopyBackupFile(failed, copied, d + "/src", d + "/dst", d + "/bak", 3, "*.*"),
            3);
  EXPECT_EQ(failed, (std::vector<std::string>{d + "/dst/a.txt"}));
  EXPECT_EQ(copied, (std::vector<std::string>{d + "/dst/b.txt"}));
  EXPECT_EQ(ReadFile(d + "/dst/a.txt"), "old");
  EXPECT_EQ(ReadFile(d + "/dst/b.txt"), "B");

  // A source that cannot be read copies nothing and says so.
  EXPECT_EQ(QcsArray::CopyBackupFile("gone.txt", d + "/src/", d + "/dst/", "", 3), 0);
  EXPECT_FALSE(fs::exists(d + "/dst/gone.txt"));
}

TEST(CopyBackupFile, TreeInMode5FillsOnlyWhatIsMissing) {
  const std::string d = quortest::FreshDir("cbf-tree");
  WriteFile(d + "/src/a.txt", "A");
  WriteFile(d + "/src/QuorSetup.exe", "setup");
  WriteFile(d + "/src/Sub/b.txt", "B");
  WriteFile(d + "/src/Sub/Deep/c.txt", "C");
  WriteFile(d + "/src/$.UpDateMenu/m.txt", "M");
  WriteFile(d + "/dst/a.txt", "kept");
  fs::create_symlink(d + "/src/a.txt", d + "/src/link.txt");
  std::vector<std::string> failed, copied;
  EXPECT_EQ(QcsArray::CopyBackupFile(failed, copied, d + "/src", d + "/dst", "", 5, "*.*"), 5);
  EXPECT_TRUE(failed.empty());
  // Sub/Deep arrives as sub/deep: the walk writes folder names in lower case, which matters where
  // file names are case-sensitive. The a.txt that was already there is in neither list.
  EXPECT_EQ(copied, (std::vector<std::string>{d + "/dst/sub/b.txt", d + "/dst/sub/deep/c.txt"}));
  EXPECT_EQ(ReadFile(d + "/dst/a.txt"), "kept");
  EXPECT_FALSE(fs::exists(d + "/dst/QuorSetup.exe"));
  EXPECT_FALSE(fs::exists(d + "/dst/link.txt"));
  EXPECT_FALSE(fs::exists(d + "/dst/$.UpDateMenu"));
  EXPECT_EQ(QcsArray::CopyBackupFile(failed, copied, "", d + "/dst", "", 5, "*.*"), 0);
}

}  // namespace
