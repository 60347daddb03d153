// QuorHost given a .dwg name: the .dxf beside it is the drawing the script edits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"

namespace {

std::string DwgNameProgram() { return (quortest::StageDir() / "bin" / "QuorHost").string(); }

int DwgNamePeerCircles(const std::string& file) {
  std::string out;
  if (quortest::RunPython("import sys, ezdxf\nprint(len(ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE')))\n",
                          {file}, out) != 0)
    return -1;
  return std::stoi(out);
}

TEST(QuorHostDwgName, AMissingDwgNameEditsTheDxfBesideItAndSaysSo) {
  namespace fs = std::filesystem;
  const std::string dir = quortest::FreshDir("hostdwgname");
  std::ofstream(dir + "/c.scr") << "CIRCLE\n500000.5,4000000.25\n10\n";
  // The first run makes the .dxf; the second names it as .dwg and adds a circle to it.
  quortest::ProgramResult r = quortest::RunArgv({DwgNameProgram(), "--script", dir + "/c.scr", dir + "/site.dxf"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  r = quortest::RunArgv({DwgNameProgram(), "--script", dir + "/c.scr", dir + "/site.dwg"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir + "/site.dwg")) << "no DXF text under a .dwg name";
  EXPECT_EQ(DwgNamePeerCircles(dir + "/site.dxf"), 2);
  EXPECT_NE(r.err.find(dir + "/site.dwg"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(dir + "/site.dxf"), std::string::npos) << r.err;

  // Neither there: a new drawing under the name given, as before.
  r = quortest::RunArgv({DwgNameProgram(), "--script", dir + "/c.scr", dir + "/new.dwg"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir + "/new.dwg"));
  EXPECT_FALSE(fs::exists(dir + "/new.dxf"));
}

}  // namespace
