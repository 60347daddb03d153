/*
 * Checks the launcher's decisions and its self-copy: which role and target a program name gives,
 * which folder a new install proposes, and which files go along into it. The first two are tables
 * of plain inputs and results; the copy works on real files in a fresh folder, and the library
 * lookup on the libraries this test process has loaded.
 */
#include "QuorvidSetup/SetupLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "platform/Folders.h"

namespace {

// Letter case is ignored in the program's name but counts in the word: Uninstall still means
// Settings. Only an ending of x64 picks Sys20x64, and it is removed once, so Ax64x64 starts Ax64
// while Tool64 keeps its name and goes to Sys20. An empty target means the path is not checked.
TEST(Launcher, RoleAndTargetFromTheProgramsName) {
  struct Case {
    const char* title;
    const char* word;
    SetupRole role;
    const char* target;
  } cases[] = {
      {"QuorvidSetup", "", SetupRole::Settings, ""},
      {"quorvidsetup", "", SetupRole::Settings, ""},
      {"QuorvidSetup", "Uninstall", SetupRole::Settings, ""},
      {"QuorvidSetup", "uninstall", SetupRole::Uninstall, ""},
      {"QuorModelx64", "", SetupRole::Launcher, "/opt/q/Sys20x64/QuorModel"},
      {"QuorModel", "", SetupRole::Launcher, "/opt/q/Sys20/QuorModel"},
      {"Tool64", "", SetupRole::Launcher, "/opt/q/Sys20/Tool64"},
      {"Ax64x64", "", SetupRole::Launcher, "/opt/q/Sys20x64/Ax64"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetupRoleOf(c.title, c.word), c.role) << c.title << " " << c.word;
    if (*c.target) {
      EXPECT_EQ(SetupLauncherTarget("/opt/q/", c.title), c.target) << c.title;
    }
  }
}

}  // namespace

namespace {

// A suffix already there is removed before the wanted one is added, so /soft/QuorModelx64/ turned
// to 32-bit gives /soft/QuorModel/ and not a nested folder. Each result ends in a slash, whether
// or not the input did.
TEST(Launcher, TheNewFolderFollowsTheBoxAndTheBitness) {
  struct Case {
    const char* current;
    bool box, x64;
    const char* result;
  } cases[] = {
      {"/soft", true, true, "/soft/QuorModelx64/"},
      {"/soft/QuorModelx64/", false, true, "/soft/"},
      {"/soft/QuorModelx64/", true, false, "/soft/QuorModel/"},
      {"/Model/", true, true, "/Model/QuorModelx64/"},  // ends in letters of the word only
      {"/Model", false, false, "/Model/"},
  };
  for (const Case& c : cases) EXPECT_EQ(SetupFolderWithSuffix(c.current, c.box, c.x64), c.result) << c.current;
}

}  // namespace

namespace {

// A new install gets the configuration program and the libraries beside it, the
// package's own files staying as they came.
TEST(Launcher, TheSetupCopiesItselfIntoANewInstall) {
  namespace fs = std::filesystem;
  const std::string dir = quortest::FreshDir("selfcopy");
  const std::string from = dir + "/old/", to = dir + "/new/";
  fs::create_directories(from);
  fs::create_directories(to);
  quortest::WriteFile(from + "QuorvidSetup", "program");
  quortest::WriteFile(from + "libQuorA.so", "library A");
  quortest::WriteFile(from + "libQuorB.so", "library B, old");
  // The same library is put in both folders with different text, so the check below can tell which
  // copy won.
  quortest::WriteFile(to + "libQuorB.so", "library B, from the package");
  std::string why;
  ASSERT_TRUE(CopySetupInto(from + "QuorvidSetup", {from + "libQuorA.so", from + "libQuorB.so"}, to, why)) << why;
  std::string text;
  ASSERT_TRUE(plat::ReadWholeFile(to + "QuorvidSetup", text));
  EXPECT_EQ(text, "program");
  // Reading the text back would not show a lost execute bit, and without it the copied program
  // could not be started.
  EXPECT_EQ(fs::status(to + "QuorvidSetup").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  ASSERT_TRUE(plat::ReadWholeFile(to + "libQuorA.so", text));
  EXPECT_EQ(text, "library A");
  ASSERT_TRUE(plat::ReadWholeFile(to + "libQuorB.so", text));
  EXPECT_EQ(text, "library B, from the package");
  // Its own folder: nothing to do. A folder that cannot take files: said.
  EXPECT_TRUE(CopySetupInto(from + "QuorvidSetup", {}, from, why));
  quortest::WriteFile(dir + "/afile", "x");
  // A plain file stands where the folder should be; the reason must name it, as it ends up in the
  // window's warning.
  EXPECT_FALSE(CopySetupInto(from + "QuorvidSetup", {}, dir + "/afile", why));
  EXPECT_NE(why.find("afile"), std::string::npos) << why;
}

TEST(Launcher, TheLibrariesBesideTheProgramAreTheLoadedOnesOfItsFolder) {
  // This test program has the suite's libraries loaded from the staged folder.
  const std::string program = (quortest::StageDir() / "bin" / "QuorvidSetup").string();
  const std::vector<std::string> libs = SetupLibrariesBesideProgram(program);
  // The loop proves nothing when the list is empty, so one library known to be loaded must also
  // turn up.
  bool frame = false;
  for (const std::string& l : libs) {
    EXPECT_EQ(std::filesystem::path(l).parent_path(), std::filesystem::path(program).parent_path()) << l;
    frame = frame || std::filesystem::path(l).filename() == "libQuorFrame.so";
  }
  EXPECT_TRUE(frame);
  // No loaded library lies in a folder that does not exist, so the list is empty and not an error.
  EXPECT_TRUE(SetupLibrariesBesideProgram("/nonexistent/QuorvidSetup").empty());
}

}  // namespace
