// What the directory trees and the editor's folder pane keep in the settings files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/CDirTreeSettings.h"
#include "QuorFrame/CSideLabels.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"

namespace {

TEST(DirTreeSettings, EachHostKeepsItsOwnFolder) {
  const std::string sett = quortest::FreshDir("dirtreesett") + "/Frame.ini";
  ASSERT_EQ(CDirTreeSettings::Save(sett, "FrameScript", "/s/scripts", "/s/scripts/a.qcf"), 1);
  // Both hosts write to the same file, so the second Save must leave the first host's section
  // alone.
  ASSERT_EQ(CDirTreeSettings::Save(sett, "FrameParam", "/s/run", ""), 1);
  std::string start, cur;
  ASSERT_EQ(CDirTreeSettings::Load(sett, "FrameScript", start, cur), 1);
  EXPECT_EQ(start, "/s/scripts");
  EXPECT_EQ(cur, "/s/scripts/a.qcf");
  ASSERT_EQ(CDirTreeSettings::Load(sett, "FrameParam", start, cur), 1);
  EXPECT_EQ(start, "/s/run");
  EXPECT_EQ(cur, "");
  // The section is "LeftView." followed by the host's name. The shared section used further down
  // is plain "LeftView".
  EXPECT_EQ(CDataFile(sett).GetData("LeftView.FrameScript", "m_sStartPath", ""), "/s/scripts");

  // A host that never wrote reads the shared section of older versions, then nothing.
  start = cur = "unchanged";
  // With neither section there, Load answers 0 and leaves the start folder untouched, so a value
  // set beforehand survives.
  EXPECT_EQ(CDirTreeSettings::Load(sett, "ProjTab1", start, cur), 0);
  EXPECT_EQ(start, "unchanged");
  CDataFile(sett).SetData("LeftView", "m_sStartPath", "/old");
  ASSERT_EQ(CDirTreeSettings::Load(sett, "ProjTab1", start, cur), 1);
  EXPECT_EQ(start, "/old");
  // An empty start folder (the desktop) is a stored value, not an absent one.
  CDirTreeSettings::Save(sett, "FrameScript", "", "");
  ASSERT_EQ(CDirTreeSettings::Load(sett, "FrameScript", start, cur), 1);
  EXPECT_EQ(start, "");
}

// The install root is process-wide state. SetUp points it at a fresh folder and TearDown puts the
// old one back, or tests that run later would see this one's folder.
class SideLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = STDGlobeInfo()->m_sRootPath;
    // The closing slash is part of the root, since the tests append names such as "Samples" to it
    // directly.
    root = quortest::FreshDir("sidelabels_root") + "/";
    STDGlobeInfo()->m_sRootPath = root;
    sett = quortest::FreshDir("sidelabels") + "/Frame.ini";
    // Initial reads this file before it turns to the built-in labels, so one left behind would
    // change the first-start results. The path is asked for only after the root has been switched.
    std::remove(CSideLabels::DefaultsPath().c_str());
  }
  void TearDown() override {
    // Removed while the test root is still set, so that DefaultsPath answers as it did during the
    // test.
    std::remove(CSideLabels::DefaultsPath().c_str());
    STDGlobeInfo()->m_sRootPath = saved;
  }
  std::string saved, root, sett;
};

TEST_F(SideLabels, StoredLabelsReadBackWithTheirKeys) {
  const std::vector<CSideLabel> labels = {{"网络", "/d/net", "/d/net/a.qcf"}, {"桌面", "", ""}};
  // The last argument is the index of the active label, here the second one.
  ASSERT_EQ(CSideLabels::Save(sett, "FrameScript", labels, 1), 1);
  CDataFile f(sett);
  EXPECT_EQ(f.GetData("FrameScript", "LEFTVIEW_COUNT", 0), 2);
  // Labels are numbered from 0 in the keys, so index 1 is the second label although the count is
  // 2.
  EXPECT_EQ(f.GetData("FrameScript", "LEFTVIEWSTATE_1_sTitle", ""), "桌面");
  EXPECT_EQ(f.GetData("FrameScript", "LEFTVIEWSTATE_0_sCurFile", ""), "/d/net/a.qcf");

  std::vector<CSideLabel> back;
  int active = -1;
  EXPECT_EQ(CSideLabels::Load(sett, "FrameScript", root, back, active), 2);
  EXPECT_EQ(back, labels);
  EXPECT_EQ(active, 1);
  // Another section (the run frame's) sees none of them.
  EXPECT_EQ(CSideLabels::Load(sett, "FrameParam", root, back, active), 0);
}

TEST_F(SideLabels, RelativeStoredPathsResolveBelowTheInstallRoot) {
  // The keys are written directly instead of through Save, to lay down relative paths and leave
  // some keys out.
  CDataFile f(sett);
  f.SetData("FrameScript", "LEFTVIEW_COUNT", 2);
  f.SetData("FrameScript", "LEFTVIEWSTATE_0_sStartPath", "Samples");
  f.SetData("FrameScript", "LEFTVIEWSTATE_0_sCurFile", "Samples/a.qcf");
  f.SetData("FrameScript", "LEFTVIEWSTATE_1_sStartPath", "/abs/x");
  std::vector<CSideLabel> back;
  int active = 0;
  ASSERT_EQ(CSideLabels::Load(sett, "FrameScript", root, back, active), 2);
  // A relative path is joined to the root and an absolute one is kept. An empty path stays empty,
  // because joining it too would turn the desktop into the install root.
  EXPECT_EQ(back[0].startPath, root + "Samples");
  EXPECT_EQ(back[0].curFile, root + "Samples/a.qcf");
  EXPECT_EQ(back[1].startPath, "/abs/x");
  EXPECT_EQ(back[1].curFile, "");  // the desktop stays the desktop
  EXPECT_EQ(back[1].title, "");
}

TEST_F(SideLabels, FirstStartFallsBackToDefaultsFileThenBuiltIns) {
  // Starts at a value no answer here has, which shows that Initial sets the index itself.
  int active = 5;
  std::vector<CSideLabel> labels = CSideLabels::Initial(sett, "FrameScript", active);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].title, "网络");
  EXPECT_EQ(labels[0].startPath, STDGlobeInfo()->GetDownload());
  EXPECT_EQ(labels[1].title, "用户");
  EXPECT_EQ(labels[1].startPath, STDGlobeInfo()->GetLScripPath());
  EXPECT_EQ(labels[2].title, "例子");
  EXPECT_EQ(labels[2].startPath, STDGlobeInfo()->GetSampPath());
  EXPECT_EQ(active, 0);

  // The defaults file has the same layout and section names as the settings file, so the same Save
  // writes it. Its single label replaces the three built-in ones and is not added to them.
  CSideLabels::Save(CSideLabels::DefaultsPath(), "FrameScript", {{"公司", "/co", ""}}, 0);
  labels = CSideLabels::Initial(sett, "FrameScript", active);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].title, "公司");

  // The user's own set wins; a stored index past the end leaves the first active.
  CSideLabels::Save(sett, "FrameScript", {{"a", "/a", ""}, {"b", "/b", ""}}, 7);
  labels = CSideLabels::Initial(sett, "FrameScript", active);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(active, 0);
  CSideLabels::Save(sett, "FrameScript", {{"a", "/a", ""}, {"b", "/b", ""}}, 1);
  CSideLabels::Initial(sett, "FrameScript", active);
  EXPECT_EQ(active, 1);
}

TEST_F(SideLabels, ADamagedCountReadsNoLabels) {
  // A count that is negative or absurdly large must not drive the reading loop. Load answers 0 for
  // the whole section and does not try to save part of it.
  for (const char* count : {"-3", "1000000000"}) {
    CDataFile(sett).SetData("FrameScript", "LEFTVIEW_COUNT", count);
    std::vector<CSideLabel> back;
    int active = 0;
    EXPECT_EQ(CSideLabels::Load(sett, "FrameScript", root, back, active), 0) << count;
    // ... and the pane starts with the built-in labels instead.
    EXPECT_EQ(CSideLabels::Initial(sett, "FrameScript", active).size(), 3u);
  }
}

TEST_F(SideLabels, TitlesOfLabelsMadeOnAFolder) {
  struct Case {
    const char* path;
    const char* forNew;
    const char* forSet;
    const char* forOpen;
  };
  // The three titles differ only where the path has no last component. For "/" and "C:\", a new
  // label gets the fixed title while the other two show the path itself. For an empty path nothing
  // is left to show, so each falls back to a fixed title, and the one for opening has its own.
  const Case cases[] = {
      {"/data/scripts", "scripts", "scripts", "scripts"},
      {"/data/scripts/", "scripts", "scripts", "scripts"},
      {"/", "新建图库", "/", "/"},
      {"C:\\", "新建图库", "C:\\", "C:\\"},
      {"", "新建图库", "新建图库", "新建目录"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSideLabels::TitleForNew(c.path), c.forNew) << c.path;
    EXPECT_EQ(CSideLabels::TitleForSet(c.path), c.forSet) << c.path;
    EXPECT_EQ(CSideLabels::TitleForOpen(c.path), c.forOpen) << c.path;
  }
}

TEST(SideLabelsExplore, EnabledWhileTheScriptsFolderExists) {
  const std::string dir = quortest::FreshDir("labelexplore");
  // Only the folder has to exist, so a script that was never written still answers 1.
  EXPECT_EQ(CSideLabels::CanExploreFile(dir + "/unsaved.qcf"), 1);
  EXPECT_EQ(CSideLabels::CanExploreFile(dir + "/gone/x.qcf"), 0);
  EXPECT_EQ(CSideLabels::CanExploreFile(""), 0);
  // The same path answers 0 here, as the file itself is not there: being enabled does not promise
  // that exploring succeeds.
  EXPECT_EQ(CSideLabels::ExploreFile(dir + "/unsaved.qcf"), 0);
}

}  // namespace
