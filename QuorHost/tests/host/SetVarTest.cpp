// The system variables at the prompt, as a user sets them: SETVAR and a variable's name
// typed as a command, in command scripts of the host program and in the host itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "QuorProgramRun.h"
#include "QuorTestUtil.h"

namespace setvartest {

namespace fs = std::filesystem;

std::string HostProgram() { return (quortest::StageDir() / "bin" / "QuorHost").string(); }

std::string ReadBack(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct VarRun {
  quortest::ProgramResult result;
  std::string session;  // the session file kept afterwards
};

// Runs the command script with a settings folder of its own (kept between the runs of
// one test when config is given).
VarRun RunScript(const std::string& script, std::string config = std::string()) {
  const std::string dir = quortest::FreshDir("setvar");
  if (config.empty()) config = dir + "/config";
  fs::create_directories(config);
  quortest::WriteFile(dir + "/run.scr", script);
  VarRun r;
  r.result = quortest::RunArgv({"/usr/bin/env", "QUORVID_CONFIG_DIR=" + config, "QUORVID_DATA_DIR=" + dir + "/data",
                                HostProgram(), "--script", dir + "/run.scr"},
                               dir);
  r.session = ReadBack(config + "/cadhost/session.ini");
  return r;
}

}  // namespace setvartest

namespace {

using setvartest::RunScript;
using setvartest::VarRun;

TEST(SetVarTest, TheUsersVariablesAreSetAtThePromptAndKeptForTheNextSession) {
  const std::string config = quortest::FreshDir("setvar-config");
  const VarRun set = RunScript(
      "PICKBOX\n7\n"
      "SETVAR\nosmode\n35\n"
      "SETVAR\nTRUSTEDPATHS\n/srv/site a;/srv/b...\n"
      "pickfirst\n0\n"
      "TEXTSIZE\n350.25\n"
      "LASTPOINT\n500000.5,4000000.25,12\n"
      "CLAYER\n\n",
      config);
  ASSERT_EQ(set.result.status, 0) << set.result.out << set.result.err;
  EXPECT_NE(set.result.out.find("Enter new value for PICKBOX <3>: 7"), std::string::npos) << set.result.out;
  EXPECT_NE(set.result.out.find("Enter variable name or [?]: osmode"), std::string::npos) << set.result.out;
  EXPECT_NE(set.result.out.find("Enter new value for OSMODE <0>: 35"), std::string::npos) << set.result.out;
  EXPECT_NE(set.result.out.find("Enter new value for TRUSTEDPATHS <\"\">: /srv/site a;/srv/b..."), std::string::npos)
      << set.result.out;
  EXPECT_NE(set.result.out.find("Enter new value for CLAYER <\"0\">: "), std::string::npos) << set.result.out;
  for (const char* kept : {"PICKBOX=7\n", "OSMODE=35\n", "TRUSTEDPATHS=/srv/site a;/srv/b...\n", "PICKFIRST=0\n"})
    EXPECT_NE(set.session.find(kept), std::string::npos) << kept << "\n" << set.session;

  // The next session starts with them; Enter keeps a value, and the values set within
  // the session read back as set.
  const VarRun again = RunScript(
      "PICKBOX\n\nSETVAR\nTRUSTEDPATHS\n\nTEXTSIZE\n\nLASTPOINT\n\nSETVAR\nPICKBOX\n.\n", config);
  EXPECT_NE(again.result.out.find("Enter new value for PICKBOX <7>: "), std::string::npos) << again.result.out;
  EXPECT_NE(again.result.out.find("<\"/srv/site a;/srv/b...\">"), std::string::npos) << again.result.out;
  EXPECT_NE(again.result.out.find("Enter new value for TEXTSIZE <2.5000>: "), std::string::npos)
      << "a drawing's variable starts from the new drawing's value\n" << again.result.out;
  EXPECT_EQ(again.result.status, 1) << "\".\" is no integer";
  EXPECT_NE(again.result.err.find("PICKBOX was not changed: Requires an integer between 0 and 50."), std::string::npos)
      << again.result.err;
  EXPECT_NE(again.session.find("PICKBOX=7\n"), std::string::npos) << again.session;
}

// Read-only variables are shown and refused; a wrong name or value fails the script
// with a message and leaves the variable as it was.
TEST(SetVarTest, ReadOnlyWrongNamesAndWrongValuesAreRefusedWithAMessage) {
  const VarRun readOnly = RunScript("ACADVER\nSETVAR\nCMDACTIVE\nSETVAR\nVIEWCTR\n");
  ASSERT_EQ(readOnly.result.status, 0) << readOnly.result.out << readOnly.result.err;
  EXPECT_NE(readOnly.result.out.find("ACADVER = \"24.1\" (read only)"), std::string::npos) << readOnly.result.out;
  EXPECT_NE(readOnly.result.out.find("CMDACTIVE = 1 (read only)"), std::string::npos) << readOnly.result.out;
  EXPECT_NE(readOnly.result.out.find("VIEWCTR = "), std::string::npos) << readOnly.result.out;

  struct Case {
    std::string script, message;
  } cases[] = {
      {"PICKBOX\n51\n", "PICKBOX was not changed: Requires an integer between 0 and 50."},
      {"PICKBOX\n-1\n", "PICKBOX was not changed: Requires an integer between 0 and 50."},
      {"SETVAR\nOSMODE\n3.5\n", "OSMODE was not changed: Requires an integer between 0 and 32767."},
      {"TEXTSIZE\nlarge\n", "TEXTSIZE was not changed: Requires a number."},
      {"TEXTSIZE\n1,5\n", "TEXTSIZE was not changed: Requires a number."},
      {"LASTPOINT\n1\n", "LASTPOINT was not changed: Requires a point x,y or x,y,z."},
      {"LASTPOINT\n1,2,3,4\n", "LASTPOINT was not changed: Requires a point x,y or x,y,z."},
      {"SETVAR\nNOSUCHVAR\n", "Unknown variable name \"NOSUCHVAR\".  Type SETVAR ? for a list of variables."},
      {"NOSUCHVAR\n", "Unknown command \"NOSUCHVAR\"."},
      // A read-only variable's value typed after its name is no command.
      {"ACADVER\n25\n", "Unknown command \"25\"."},
  };
  for (const Case& c : cases) {
    const VarRun r = RunScript(c.script + "PICKBOX\n9\n");
    EXPECT_EQ(r.result.status, 1) << c.script << r.result.out;
    EXPECT_NE(r.result.err.find(c.message), std::string::npos) << c.script << r.result.err;
    EXPECT_EQ(r.session.find("PICKBOX=9"), std::string::npos) << "nothing after the failure ran\n" << r.session;
  }
}

TEST(SetVarTest, SetvarListsTheVariablesAndRunsTransparentlyInsideACommand) {
  const VarRun list = RunScript("SETVAR\n?\n");
  ASSERT_EQ(list.result.status, 0) << list.result.err;
  EXPECT_NE(list.result.out.find("\nPICKBOX 3\n"), std::string::npos) << list.result.out;
  EXPECT_NE(list.result.out.find("\nACADVER \"24.1\" (read only)\n"), std::string::npos) << list.result.out;

  // Inside LINE's point prompt: the variable is set and the command goes on.
  const VarRun inside = RunScript("LINE\n500000,4000000\n'PICKBOX\n11\n'SETVAR\nOSMODE\n4\n500010,4000000\n\n");
  ASSERT_EQ(inside.result.status, 0) << inside.result.out << inside.result.err;
  EXPECT_NE(inside.session.find("PICKBOX=11\n"), std::string::npos) << inside.session;
  EXPECT_NE(inside.session.find("OSMODE=4\n"), std::string::npos) << inside.session;
}

}  // namespace
