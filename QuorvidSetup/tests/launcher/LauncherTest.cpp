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
