#include <gtest/gtest.h>

#include <string>

#include "QuorProgramRun.h"
#include "QuorTestUtil.h"

namespace {

std::string Staged(const char* name) { return (quortest::StageDir() / "bin" / name).string(); }

// The host loads the library as a plug-in module by its plug-in name and unloads it; a
// name that is no module is refused and the run says so.
TEST(QuorCADStdModule, TheHostLoadsAndUnloadsIt) {
  const std::string dir = quortest::FreshDir("cadstdload");
  const std::string scr = dir + "/load.scr";
  quortest::WriteFile(scr, "ARX\nLoad\n\"" + Staged("QuorCADStd.arx") + "\"\nARX\nUnload\nQuorCADStd.arx\n");
  quortest::ProgramResult r = quortest::RunArgv({Staged("QuorHost"), "--script", scr}, dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("QuorCADStd.arx\" loaded."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"QuorCADStd.arx\" unloaded."), std::string::npos) << r.out;

  quortest::WriteFile(scr, "ARX\nLoad\n\"" + Staged("NoSuchModule.arx") + "\"\n");
  r = quortest::RunArgv({Staged("QuorHost"), "--script", scr}, dir);
  EXPECT_NE(r.status, 0) << r.out << r.err;
}

// The shell's view reactor goes with the module: a view change after the unload must not
// reach code that is no longer loaded.
TEST(QuorCADStdModule, ViewChangesAfterTheUnloadReachNothingOfIt) {
  const std::string dir = quortest::FreshDir("cadstdview");
  const std::string scr = dir + "/view.scr";
  quortest::WriteFile(scr, "ARX\nLoad\n\"" + Staged("QuorCADStd.arx") +
                               "\"\nLINE\n512000,4012000\n512100,4012050\n\nZOOM\nE\nARX\nUnload\n"
                               "QuorCADStd.arx\nZOOM\nW\n512000,4012000\n512010,4012010\n");
  const quortest::ProgramResult r = quortest::RunArgv({Staged("QuorHost"), "--script", scr}, dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\"QuorCADStd.arx\" unloaded."), std::string::npos) << r.out;
}

}  // namespace
