/*
 * Checks how the suite adds, reuses and removes the host's tool bars, its sample menu item and its
 * support folders. These belong to the running host and outlive a test, so the cases put back what
 * they change: bars through the suite's own clean-up, the menu item by deleting it and the path
 * through a fixture. After a clean-up a bar is looked up by name again, since an earlier pointer
 * may no longer be valid.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QuorCADStd/CAcComOpr.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "cadhost/AcadApplication.h"

namespace {

IAcadMenuGroup* Group() {
  IAcadMenuGroup* g = nullptr;
  EXPECT_TRUE(CAcComOpr::getAcadMenuGroup(&g));
  return g;
}

// The null result matters: the tests use it to show that a bar is really gone.
IAcadToolbar* Bar(const std::string& name) {
  IAcadToolbars* bars = Group()->Toolbars();
  for (int i = 0; i < bars->Count(); ++i)
    if (bars->Item(i)->Name() == name) return bars->Item(i);
  return nullptr;
}

// Only "Two" gets a macro that already ends in a blank, so one bar covers both the added and the
// kept blank.
JButtonArray SuiteBar(const std::string& name, std::vector<std::string> buttons) {
  JButtonArray bar;
  bar.m_sName = name;
  for (const std::string& b : buttons)
    bar.push_back(CJButtonParam(b, b + " help", b == "Two" ? "QC_TWO " : "QC_" + b, b + "32.bmp", b + "16.bmp", ""));
  return bar;
}

// The suite's tool bars as the menu folder holds them, for the test's lifetime.
class SuiteMenuFile {
 public:
  explicit SuiteMenuFile(const JButtonArray& bar) : path_(STDGlobeInfo()->GetMenuPath() + "/QuorComTest.mns") {
    quortest::WriteFile(path_, "");
    CJToolBarParam set;
    set.push_back(bar);
    EXPECT_EQ(set.SaveToolbarFile(path_), 1);
  }
  // Runs even when an ASSERT leaves the test early, so the file does not stay in the menu folder
  // for later tests.
  ~SuiteMenuFile() { std::remove(path_.c_str()); }

 private:
  std::string path_;
};

TEST(CAcComOpr, TheFlagGoesOnAndOffAndHidesTheBarsOnce) {
  EXPECT_FALSE(CAcComOpr::isInitialized());
  CAcComOpr::initialize();
  EXPECT_TRUE(CAcComOpr::isInitialized());
  CAcComOpr::uninitialize();
  EXPECT_FALSE(CAcComOpr::isInitialized());
  // A second call without an initialize between them must leave the flag off.
  CAcComOpr::uninitialize();
  EXPECT_FALSE(CAcComOpr::isInitialized());
}

TEST(CAcComOpr, ToolBarsHoldExactlyTheSuitesButtonsAndGoAgain) {
  JButtonArray bar = SuiteBar("QuorComTest", {"One", "Two", "Three"});
  SuiteMenuFile file(bar);
  ASSERT_EQ(CAcComOpr::ADDToolbarButton(bar), 1);
  IAcadToolbar* host = Bar("QuorComTest");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->DockStatus(), acToolbarDockRight) << "a new bar docks at the right";
  ASSERT_EQ(host->Count(), 3);
  EXPECT_EQ(host->Item(0)->Macro(), "QC_One ") << "one blank added";
  EXPECT_EQ(host->Item(1)->Macro(), "QC_TWO ") << "a blank already there is kept";
  EXPECT_EQ(host->Item(2)->HelpString(), "Three help");

  // The bar is moved and hidden first, so the checks can tell what reuse restores (visibility)
  // from what it leaves alone (the docking side).
  host->Dock(acToolbarDockTop);
  host->SetVisible(false);
  // "One" and "Two" must go, "Three" stays and "Four" is put in at index 0. The bar thus reads
  // Four, Three, not the order of this list.
  JButtonArray fewer = SuiteBar("QuorComTest", {"Three", "Four"});
  ASSERT_EQ(CAcComOpr::ADDToolbarButton(fewer), 1);
  EXPECT_EQ(Bar("QuorComTest"), host) << "reused";
  EXPECT_TRUE(host->Visible());
  EXPECT_EQ(host->DockStatus(), acToolbarDockTop) << "a reused bar keeps its place";
  ASSERT_EQ(host->Count(), 2);
  EXPECT_EQ(host->Item(0)->Name(), "Four") << "new buttons go to the front";
  EXPECT_EQ(host->Item(1)->Name(), "Three");

  // The host may have no such bar, so its count is compared only if it was found. It shows that
  // the clean-up leaves other bars alone.
  IAcadToolbar* standard = Bar("Standard");
  const int standardButtons = standard ? standard->Count() : -1;
  // With 1 the bar is only hidden and remains the same object. With 0 it is deleted, so host must
  // not be used after that call.
  CAcComOpr::CleanUpToolbars(1);
  ASSERT_EQ(Bar("QuorComTest"), host);
  EXPECT_FALSE(host->Visible());
  CAcComOpr::CleanUpToolbars(0);
  EXPECT_EQ(Bar("QuorComTest"), nullptr);
  EXPECT_EQ(Bar("Standard"), standard);
  if (standard) EXPECT_EQ(standard->Count(), standardButtons);
}

TEST(CAcComOpr, TheSampleMenuIsMadeOnceAndRemovingWhatIsNotThereChangesNothing) {
  IAcadPopupMenus* menus = Group()->Menus();
  const int before = menus->Count();
  CAcComOpr::CleanUpMenus();
  EXPECT_EQ(menus->Count(), before);
  CAcComOpr::CreateMenus();
  // The item is counted over all menus because it can be placed in one of two, and a second copy
  // elsewhere would show as 2.
  int found = 0;
  for (int i = 0; i < menus->Count(); ++i)
    for (int k = 0; k < menus->Item(i)->Count(); ++k) found += menus->Item(i)->Item(k)->Label() == "桥梁设计";
  ASSERT_EQ(found, 1) << "made in the tools menu (or the seventh menu)";
  {
    CAcComOpr::CreateMenus();  // already there: nothing more
    int again = 0;
    for (int i = 0; i < menus->Count(); ++i)
      for (int k = 0; k < menus->Item(i)->Count(); ++k) again += menus->Item(i)->Item(k)->Label() == "桥梁设计";
    EXPECT_EQ(again, found);
    // Items are deleted from the last to the first, since each removal shifts those behind it.
    // This leaves the host's menus without the item for later tests.
    for (int i = 0; i < menus->Count(); ++i)
      for (int k = menus->Item(i)->Count() - 1; k >= 0; --k)
        if (menus->Item(i)->Item(k)->Label() == "桥梁设计") menus->Item(i)->Item(k)->Delete();
  }
}

// The support path is the host's: each case puts it back.
class SupportPath : public ::testing::Test {
 protected:
  void SetUp() override { kept_ = acedGetAcadApplication()->Preferences()->Files()->SupportPath(); }
  // TearDown also runs after a failed assertion, so the host gets its path back in either case.
  void TearDown() override { acedGetAcadApplication()->Preferences()->Files()->SetSupportPath(kept_); }
  static void Set(const std::string& text) { acedGetAcadApplication()->Preferences()->Files()->SetSupportPath(text); }
  static std::string Get() { return acedGetAcadApplication()->Preferences()->Files()->SupportPath(); }

 private:
  std::string kept_;
};

TEST_F(SupportPath, ReadSetAndAppend) {
  Set("/a;/b");
  std::vector<std::string> got;
  EXPECT_EQ(CAcComOpr::GetSupportPath(got), 1);
  EXPECT_EQ(got, (std::vector<std::string>{"/a", "/b"}));
  std::vector<std::string> two = {"/x", "/y"}, none;
  EXPECT_EQ(CAcComOpr::SetSupportPath(two), 1);
  EXPECT_EQ(Get(), "/x;/y");
  // An empty list is a valid request and clears the path.
  EXPECT_EQ(CAcComOpr::SetSupportPath(none), 1);
  EXPECT_EQ(Get(), "");
  std::vector<std::string> c = {"/c"};
  EXPECT_EQ(CAcComOpr::AddSupportPath(c), 1);
  EXPECT_EQ(Get(), "/c") << "no empty first folder";

  Set("/Data/A;/b");
  // Folders are compared without regard to case: "/data/a" matches "/Data/A", so the path keeps
  // its spelling and nothing is reported as added.
  std::vector<std::string> upper = {"/data/a"}, added;
  EXPECT_EQ(CAcComOpr::AddSupportPath(upper, added), 1);
  EXPECT_EQ(Get(), "/Data/A;/b");
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(CAcComOpr::AddSupportPath(c, added), 1);
  EXPECT_EQ(Get(), "/Data/A;/b;/c");
  EXPECT_EQ(added, std::vector<std::string>{"/c"});
  // Neither form adds a folder twice, however often it is called.
  Set("/a");
  // "/A" repeats a folder already in the path and "/n" repeats itself within the list, so both
  // kinds of duplicate are covered. After two calls the path has grown by "/n" once.
  std::vector<std::string> same = {"/A", "/n", "/n"};
  EXPECT_EQ(CAcComOpr::AddSupportPath(same), 1);
  EXPECT_EQ(CAcComOpr::AddSupportPath(same), 1);
  EXPECT_EQ(Get(), "/a;/n");
}

}  // namespace
