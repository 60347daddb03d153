#include "QuorvidSetup/SetupLauncher.h"

#include <gtest/gtest.h>

namespace {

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
