// The library's operations run as commands of a plug-in in the host program, the library
// loaded as the host loads it: a picture made, an entity blinking, drawings opened and
// closed by name, and the saved drawing read back by ezdxf as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../CadStdTestUtil.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbLine.h"

namespace {

std::string StagedFile(const char* name) { return (quortest::StageDir() / "bin" / name).string(); }
// Only the folder is taken from the build's module path; the file name is fixed to the .arx name
// that the script loads and later unloads.
std::string Probe() {
  return (std::filesystem::path(CADSTD_PROBE_MODULE).parent_path() / "CadStdProbe.arx").string();
}

// The library is loaded before the probe, whose commands use its operations.
std::string Load() {
  return "ARX\nLoad\n\"" + StagedFile("QuorCADStd.arx") + "\"\nARX\nLoad\n\"" + Probe() + "\"\n";
}

// Prints one line per model space entity with handle, type and colour, so comparing two such texts
// finds an added, lost, renumbered or recoloured entity. A failed run is reported here and still
// returns the output.
std::string Peer(const std::string& path) {
  std::string out;
  EXPECT_EQ(quortest::RunPython("import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                                "for e in d.modelspace(): print(e.dxf.handle, e.dxftype(), e.dxf.color)\n",
                                {path}, out),
            0)
      << out;
  return out;
}

TEST(CadStdProbeScript, APictureAndABlinkLeaveTheSavedDrawingAsItWas) {
  const std::string dir = quortest::FreshDir("probe-export");
  const std::string dxf = dir + "/site.dxf";
  {
    // Built in its own scope so that this database is gone before the host program opens the file.
    AcDbDatabase db(true, true);
    auto* red = new AcDbLine(AcGePoint3d(512345.5, 4012345.25, 0), AcGePoint3d(512445.5, 4012395.25, 0));
    red->setColorIndex(1);
    cadstdtest::Append(db.modelSpaceId(), red);
    auto* blue = new AcDbLine(AcGePoint3d(512345.5, 4012395.25, 0), AcGePoint3d(512445.5, 4012345.25, 0));
    blue->setColorIndex(5);
    cadstdtest::Append(db.modelSpaceId(), blue);
    ASSERT_EQ(db.saveAs(dxf.c_str()), Acad::eOk);
  }
  const std::string before = Peer(dxf);
  // The probe is unloaded while its blink may still be active, then the library, and the drawing
  // is saved last. A highlight colour left on the entity would therefore be written to the file.
  quortest::WriteFile(dir + "/run.scr", Load() + "QR_PROBE_EXPORT\n" + dir + "/pic\nQR_PROBE_BLINK\n" +
                                            "ARX\nUnload\nCadStdProbe.arx\nARX\nUnload\nQuorCADStd.arx\nQSAVE\n");
  const quortest::ProgramResult r = quortest::RunArgv({StagedFile("QuorHost"), "--script", dir + "/run.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("export 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("blink 1"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::file_size(dir + "/pic.wmf") > 100);
  EXPECT_EQ(Peer(dxf), before) << "same entities, handles and colours: the blink ended with the module";
}

TEST(CadStdProbeScript, DrawingsOpenAndCloseByNameFromACommand) {
  const std::string dir = quortest::FreshDir("probe-docs");
  const std::string other = dir + "/other.dxf";
  {
    AcDbDatabase db(true, true);
    ASSERT_EQ(db.saveAs(other.c_str()), Acad::eOk);
  }
  // The line's X coordinate, group 10, holds "x" where a number belongs, and the file breaks off
  // inside the section.
  quortest::WriteFile(dir + "/damaged.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nx\n");
  // The order gives one good open, one failed open, one close that succeeds and a second close of
  // the same name.
  quortest::WriteFile(dir + "/run.scr", Load() + "QR_PROBE_OPEN\n" + other + "\nQR_PROBE_OPEN\n" + dir +
                                            "/damaged.dxf\nQR_PROBE_CLOSE\n" + other + "\nQR_PROBE_CLOSE\n" + other +
                                            "\n");
  const quortest::ProgramResult r = quortest::RunArgv({StagedFile("QuorHost"), "--script", dir + "/run.scr"}, dir);
  EXPECT_NE(r.out.find("open 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("open 0"), std::string::npos) << "a damaged drawing is no success";
  const std::size_t closed = r.out.find("close 1");
  ASSERT_NE(closed, std::string::npos) << r.out;
  // The search begins where "close 1" was found, so the failure has to come after the success.
  EXPECT_NE(r.out.find("close 0", closed), std::string::npos) << "closed once: the second finds nothing open";
}

}  // namespace
