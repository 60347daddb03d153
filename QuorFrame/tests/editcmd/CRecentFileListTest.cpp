// The editor's recent-file list and its stored form in the frame settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CRecentFileList.h"
#include "QuorStd/CDataFile.h"
#include "QuorTestUtil.h"

using VS = std::vector<std::string>;

namespace {

// Each test starts from a fresh folder, and the settings file does not exist until a test writes
// it.
class RecentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("recent");
    sett = dir + "/Frame.ini";
  }
  // Creates the file on first use, because the list drops entries whose file is gone. Calling it
  // again for a removed file would bring that file back, so a test must not name the file through
  // here after deleting it.
  std::string File(const std::string& name) {
    const std::string path = dir + "/" + name;
    if (!std::filesystem::exists(path)) quortest::WriteFile(path, "x");
    return path;
  }
  // Opens the settings file anew on each call, so it shows what Save wrote and not what a list
  // holds in memory.
  VS Stored(const std::string& section = "FrameScript") {
    VS list;
    CDataFile(sett).GetData(section, "RecentFile", list);
    return list;
  }
  std::string dir, sett;
};

TEST_F(RecentFiles, KeepsTheSixNewestNewestFirstAndOneEntryPerFile) {
  CRecentFileList list;
  // An empty list still gives the menu one text, a placeholder that is not a file.
  EXPECT_EQ(list.MenuTexts(), VS{"无"});
  for (const char* n : {"1.qcf", "2.qcf", "3.qcf", "4.qcf", "5.qcf", "6.qcf", "7.qcf"})
    list.Add(File(n));
  EXPECT_EQ(list.Files(), (VS{File("7.qcf"), File("6.qcf"), File("5.qcf"), File("4.qcf"),
                              File("3.qcf"), File("2.qcf")}));
  // The same file in other letter case moves to the top and stays once.
  std::string upper = File("4.qcf");
  // The last five characters are the whole file name. The path is built by hand and not through
  // File, which could create a second file where letter case counts.
  upper.replace(upper.size() - 5, 5, "4.QCF");
  list.Add(upper);
  EXPECT_EQ(list.Files().size(), 6u);
  EXPECT_EQ(list.Files()[0], upper);
  // The order is now 4, 7, 6, 5, 3, 2: the old entry for 4 left its place, and nothing fell off
  // the end.
  EXPECT_EQ(list.Files()[4], File("3.qcf"));
  EXPECT_EQ(list.MenuTexts(), list.Files());
}

TEST_F(RecentFiles, AStoredFileThatIsGoneShowsUntilTheListIsNextBuilt) {
  CDataFile(sett).SetData("FrameScript", "RecentFile",
                          VS{File("a.qcf"), dir + "/gone.qcf", File("b.lua")});
  CRecentFileList list;
  list.Load(sett, "FrameScript");
  EXPECT_EQ(list.Files().size(), 3u);
  std::string path;
  EXPECT_EQ(list.Choose(1, path), 0);  // chosen while gone: it leaves the menu
  EXPECT_EQ(list.Files(), (VS{File("a.qcf"), File("b.lua")}));
  // With the missing entry removed, b.lua has moved from index 2 to 1, so the same index now
  // succeeds.
  EXPECT_EQ(list.Choose(1, path), 1);
  EXPECT_EQ(path, File("b.lua"));
  // An index past the two remaining entries is refused.
  EXPECT_EQ(list.Choose(7, path), 0);

  CDataFile(sett).SetData("FrameScript", "RecentFile", VS{File("a.qcf"), dir + "/gone.qcf"});
  list.Load(sett, "FrameScript");
  list.Add(File("c.qcf"));
  EXPECT_EQ(list.Files(), (VS{File("c.qcf"), File("a.qcf")}));
}

TEST_F(RecentFiles, EachFrameKindKeepsItsOwnSection) {
  CRecentFileList editor, library;
  editor.Load(sett, "FrameScript");
  library.Load(sett, "FrameScriptLibDirs");
  editor.Add(File("e.qcf"));
  library.Add(File("l.qcf"));
  ASSERT_NE(editor.Save(sett, "FrameScript"), 0);
  ASSERT_NE(library.Save(sett, "FrameScriptLibDirs"), 0);
  // Read after both saves, so it also shows that saving one section leaves the other as it was.
  EXPECT_EQ(Stored("FrameScript"), VS{File("e.qcf")});
  EXPECT_EQ(Stored("FrameScriptLibDirs"), VS{File("l.qcf")});
  CRecentFileList again;
  again.Load(sett, "FrameScript");
  EXPECT_EQ(again.Files(), VS{File("e.qcf")});
}

// Two frames open at once: the one closed last used to overwrite the other's files.
TEST_F(RecentFiles, FramesClosedOneAfterTheOtherKeepEachOthersFiles) {
  CDataFile(sett).SetData("FrameScript", "RecentFile", VS{File("old1.qcf"), File("old2.qcf")});
  CRecentFileList first, second;
  first.Load(sett, "FrameScript");
  second.Load(sett, "FrameScript");
  first.Add(File("a.qcf"));
  second.Add(File("b.qcf"));
  second.Add(File("c.qcf"));
  ASSERT_NE(first.Save(sett, "FrameScript"), 0);
  EXPECT_EQ(Stored(), (VS{File("a.qcf"), File("old1.qcf"), File("old2.qcf")}));
  // The second list was loaded before a.qcf was stored and does not hold it. Save therefore has to
  // merge with the file as it is now: its own additions c and b first, then the stored a, old1 and
  // old2.
  ASSERT_NE(second.Save(sett, "FrameScript"), 0);
  EXPECT_EQ(Stored(),
            (VS{File("c.qcf"), File("b.qcf"), File("a.qcf"), File("old1.qcf"), File("old2.qcf")}));
  // Files gone since are not stored again, and the list stays at six.
  std::filesystem::remove(File("old2.qcf"));
  CRecentFileList third;
  third.Load(sett, "FrameScript");
  for (const char* n : {"p.qcf", "q.qcf", "r.qcf", "s.qcf"}) third.Add(File(n));
  ASSERT_NE(third.Save(sett, "FrameScript"), 0);
  // Four additions and the four stored files that still exist make eight; the limit of six drops
  // the oldest two, a and old1.
  EXPECT_EQ(Stored(), (VS{File("s.qcf"), File("r.qcf"), File("q.qcf"), File("p.qcf"), File("c.qcf"),
                          File("b.qcf")}));
}

}  // namespace
