/*
 * Runs the setup's start-up code with its two outside effects replaced: starting a program is
 * recorded in a list, and the dialog is a callback that returns a prepared choice. Each test
 * writes a control file or passes a command word, calls Run, then checks the exit code, the
 * recorded starts and the registry. The install folder and registry store come from the base
 * fixture.
 */
#include "QuorCADSetup/CadSetupStart.h"

#include <gtest/gtest.h>

#include "SetupTestTree.h"

namespace {

using setuptest::ReadFile;
using setuptest::SetupTree;
using setuptest::WriteFile;

struct Started {
  std::string program;
  std::vector<std::string> args;
};

class Startup : public SetupTree {
 protected:
  void SetUp() override {
    SetupTree::SetUp();
    saved = CADSetupStarter();
    // CADSetupStarter returns a reference, so this assignment replaces the starter the setup
    // itself calls. The lambda captures this fixture, which is why TearDown must put the saved one
    // back.
    CADSetupStarter() = [this](const std::string& p, const std::vector<std::string>& a) {
      started.push_back({p, a});
      return true;
    };
  }
  void TearDown() override {
    CADSetupStarter() = saved;
    SetupTree::TearDown();
  }
  // Runs the setup against the test's install folder. The callback counts each opening and hands
  // over choice; dialogOk stays false unless a test sets it, which stands for Cancel.
  int Run(const std::vector<std::string>& args) {
    return RunCadSetup(args, [this](CCADSetupGlobeInfo&, CadSetupChoice& c) {
      ++dialogs;
      c = choice;
      return dialogOk;
    }, install);
  }
  SetupStarter saved;
  std::vector<Started> started;
  int dialogs = 0;
  bool dialogOk = false;
  CadSetupChoice choice;
};

TEST_F(Startup, RedirectLinesNameExactlyOneExistingFile) {
  WriteFile(install + "menus/Site.MNI", "x");
  WriteFile(install + "a b.qcf", "x");
  // Files whose names read as switches or hold quotes are still not handed on.
  WriteFile(install + "-p a b.qcf", "x");
  // The slash makes this a folder named up to the first quote and space, with a file in it. The
  // path really exists, so the matching case below must be refused for its quotes and not as
  // missing.
  WriteFile(install + "a b.qcf\" /pt \"a b.qcf", "x");
  struct Case {
    std::string line, file;
  } cases[] = {
      {"menus/Site.MNI", install + "menus/Site.MNI"},
      {"  \"a b.qcf\"  ", install + "a b.qcf"},
      {"/pt a b.qcf 1", ""},            // switches for the script program
      {"a b.qcf\" /pt \"a b.qcf", ""},  // quotes inside
      {"-p a b.qcf", ""},
      {"missing.qcf", ""},
      {"a b.qcf.txt", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RedirectScriptFile(c.line, install), c.file) << c.line;
}

TEST_F(Startup, ARedirectFileHandsOnOneFileOrIsRefused) {
  WriteFile(install + "Site.qcf", "x");
  // The first line names no file in the install, yet the run succeeds and hands on the file from
  // the second line.
  WriteFile(install + "QuorCADSetup.rx", "readme\nSite.qcf\n");
  EXPECT_EQ(Run({}), 0);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, install + "QuorScript");
  EXPECT_EQ(started[0].args, std::vector<std::string>{install + "Site.qcf"});

  started.clear();
  WriteFile(install + "QuorCADSetup.rx", "/pt Site.qcf 1\n");
  EXPECT_EQ(Run({}), 1);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(dialogs, 0);
  ASSERT_FALSE(ui.messages.empty());
  // The refusal message must quote the offending line.
  EXPECT_NE(ui.messages.back().text.find("/pt Site.qcf 1"), std::string::npos);
}

TEST_F(Startup, ASettingsFileStartsOnlyProgramsInsideTheInstall) {
  WriteFile(install + "tools/Helper", "#!/bin/sh\n", true);
  WriteFile(root + "/outside", "#!/bin/sh\n", true);
  // The line says Helper.exe while the file on disk is Helper: the expected program has the .exe
  // ending removed.
  WriteFile(install + "QuorCADSetup.ini", "tools/Helper.exe\n");
  EXPECT_EQ(Run({}), 0);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, install + "tools/Helper");
  EXPECT_TRUE(started[0].args.empty());
  // The first two paths both climb from bin to the test root, where outside exists and is
  // executable, so only their location can rule them out. The third puts an argument after a
  // quoted program and still ends in .exe.
  for (const char* bad : {"../../outside.exe", "tools/../../../outside.exe", "\"tools/Helper.exe\" --x.exe"}) {
    started.clear();
    WriteFile(install + "QuorCADSetup.ini", std::string(bad) + "\n");
    EXPECT_EQ(Run({}), 1) << bad;
    EXPECT_TRUE(started.empty()) << bad;
  }
}

TEST_F(Startup, CommandWords) {
  // "start" runs the default profile's host with that profile.
  EXPECT_EQ(Run({"start"}), 0);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, install + "QuorHost");
  EXPECT_EQ(started[0].args, (std::vector<std::string>{"--profile", ""}));
  // A word in capitals is no word: the dialog opens, and Cancel writes nothing.
  const std::string before = ReadFile(plat::RegistryFilePath());
  EXPECT_EQ(Run({"START"}), 0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(ReadFile(plat::RegistryFilePath()), before);
  // "uninstall" answered No changes nothing, not even the switches.
  ASSERT_EQ(Run({"all"}), 0);
  // Taken after registering, so the comparison after No covers the whole store and would show even
  // one changed value.
  const std::string registered = ReadFile(plat::RegistryFilePath());
  ui.messageAnswers = {plat::IDNO};
  EXPECT_EQ(Run({"uninstall"}), 0);
  EXPECT_EQ(ReadFile(plat::RegistryFilePath()), registered);
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(Run({"uninstall"}), 0);
  EXPECT_EQ(Machine(release + "\\Applications\\QuorCAD", "LOADER"), "");
  EXPECT_EQ(Machine("Software\\Quorvid\\QuorCAD", "OpenQcf"), "");
}

TEST_F(Startup, TheDialogsOkRegistersBeforeTheHostStarts) {
  dialogOk = true;
  choice.startNow = true;
  choice.openScriptMode = 1;
  choice.associateMni = false;
  std::string loaderAtStart;
  // Reads LOADER at the moment of the start. A check after Run returns could not tell whether
  // registration came before or after it.
  CADSetupStarter() = [&](const std::string& p, const std::vector<std::string>& a) {
    loaderAtStart = Machine(release + "\\Applications\\QuorCAD", "LOADER");
    started.push_back({p, a});
    return true;
  };
  EXPECT_EQ(Run({}), 0);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(loaderAtStart, install + "LoadQuorCAD.so");
  EXPECT_EQ(Machine("Software\\Quorvid\\QuorCAD", "OpenScript"), "1");
  // OpenMni is "1" although associateMni is false, so the stored value is not a plain copy of the
  // choice.
  EXPECT_EQ(Machine("Software\\Quorvid\\QuorCAD", "OpenMni"), "1");
  EXPECT_EQ(Machine("Software\\Quorvid\\QuorCAD", "OpenQcf"), "0");
}

}  // namespace
