// The sample placed into a new drawing holds surfaces, which R2000 files do not have: the
// saved drawing is of a version that has them, and stays of it.
#include <gtest/gtest.h>

#include <filesystem>

#include "../QcTestUtil.h"

namespace {

TEST(QcSampleFile, TheSamplesSurfacesAreSavedInAVersionThatHasThem) {
  namespace fs = std::filesystem;
  const std::string dir = quortest::FreshDir("samplefile"), dxf = dir + "/site-plan.dxf";
  for (const char* f : {"site.qcf", "site.lua", "hill.xyz"})
    fs::copy_file(quortest::StageDir() / "samples" / "site" / f, fs::path(dir) / f);
  const std::string load = "ARX\nLoad\n\"" + qctest::Module("QuorCADStd.arx") + "\"\nARX\nLoad\n\"" +
                           qctest::Module("Quorcode.arx") + "\"\n";
  quortest::WriteFile(dir + "/place.scr", load + "QC_RUN\n\"site.qcf\"\n\n500000,4000000\n");
  const std::string host = (quortest::StageDir() / "bin" / "QuorHost").string();
  quortest::ProgramResult r = quortest::RunArgv({host, "--script", dir + "/place.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  const char* const peer = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print(doc.dxfversion, 'audit', len(audit.errors), len(audit.fixes))
for e in audit.errors + audit.fixes:
    print('  ', e.message)
msp = doc.modelspace()
points = [p for e in msp.query('LINE') for p in (e.dxf.start, e.dxf.end)]
near = all(500000 <= p[0] < 501000 and 4000000 <= p[1] < 4001000 for p in points)
print(len(msp.query('SURFACE')) > 0, len(msp.query('3DSOLID')) > 0, len(points) > 0 and near)
)";
  std::string out;
  ASSERT_EQ(quortest::RunPython(peer, {dxf}, out), 0) << out;
  EXPECT_EQ(out, "AC1021 audit 0 0\nTrue True True\n");

  // Opened and saved again without a change, it stays what it is.
  quortest::WriteFile(dir + "/zoom.scr", "ZOOM\nE\n");
  r = quortest::RunArgv({host, "--script", dir + "/zoom.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(quortest::RunPython(peer, {dxf}, out), 0) << out;
  EXPECT_EQ(out, "AC1021 audit 0 0\nTrue True True\n");
}

}  // namespace
