// A plug-in's reactors in a QuorHost batch run: the view reactor hears the view the
// plug-in sets, the object reactor hears its line change and go, the attribute walk
// renumbers a reference, and the unloaded plug-in leaves no reactor behind.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../CadHostTestUtil.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"

namespace {

std::string HostProgram() { return (quortest::StageDir() / "bin" / "QuorHost").string(); }

TEST(ReactorPluginTest, APluginsReactorsHearItsChangesAndGoWithIt) {
  const std::string dir = quortest::FreshDir("reactorrun");
  const std::string dxf = dir + "/reactors.dxf", scr = dir + "/run.scr";
  std::ofstream(scr) << "ARX\nLoad\n\"" << cadhosttest::kModules << "/HostTestReactors.arx\"\n"
                     << "LINE\n500000,4000000\n500010,4000000\n\n"
                     << "WATCHVIEW\nWATCHLINE\nSITEVIEW\nMOVELINE\n"
                     << "ERASE\nALL\n\n"
                     << "RENUMBER\n"
                     << "ARX\nUnload\nHostTestReactors.arx\n"
                     << "CIRCLE 500000,4000000 2\n";
  const quortest::ProgramResult r = quortest::RunArgv({HostProgram(), "--script", scr, dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string& out = r.out;
  auto at = [&](const std::string& text) { return out.find(text); };
  ASSERT_NE(at("watching "), std::string::npos) << out;
  EXPECT_NE(at("view changed 1"), std::string::npos) << out;
  EXPECT_EQ(at("view changed 2"), std::string::npos) << "one view change: " << out;
  EXPECT_NE(at("line modified to 500015.000,4000000.000"), std::string::npos) << out;
  EXPECT_NE(at("line erased"), std::string::npos) << out;
  EXPECT_LT(at("line modified to"), at("line erased")) << out;
  EXPECT_NE(at("attribute ID = MH-17"), std::string::npos) << out;
  EXPECT_NE(at("reactors removed"), std::string::npos) << out;

  std::string peer;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() == 'INSERT':
        print('INSERT', e.dxf.name, [(a.dxf.tag, a.dxf.text) for a in e.attribs])
    else:
        print(e.dxftype())
)",
                                {dxf}, peer),
            0)
      << peer;
  EXPECT_EQ(peer, "INSERT MANHOLE [('ID', 'MH-17')]\nCIRCLE\n") << "the line was erased";
}

// A plug-in that unloads without taking its reactors away: the host takes them away and
// says so, and the commands after the unload (a view change, an erase of the watched
// line) run without them.
TEST(ReactorPluginTest, ReactorsAPluginLeavesAtUnloadAreTakenAwayByTheHost) {
  const std::string dir = quortest::FreshDir("reactorleft");
  const std::string dxf = dir + "/left.dxf", scr = dir + "/run.scr";
  std::ofstream(scr) << "ARX\nLoad\n\"" << cadhosttest::kModules << "/HostTestReactorsLeft.arx\"\n"
                     << "LINE\n500000,4000000\n500010,4000000\n\n"
                     << "WATCHVIEW\nWATCHLINE\nSITEVIEW\n"
                     << "ARX\nUnload\nHostTestReactorsLeft.arx\n"
                     << "ZOOM\nE\nERASE\nALL\n\nCIRCLE 500000,4000000 2\n";
  const quortest::ProgramResult r = quortest::RunArgv({HostProgram(), "--script", scr, dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("reactors forgotten"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("HostTestReactorsLeft.arx left 2 reactors attached when it unloaded; the host took them away."),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("view changed 1"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("view changed 2"), std::string::npos) << "no view change heard after the unload: " << r.out;
  EXPECT_EQ(r.out.find("line erased"), std::string::npos) << r.out;
  std::string peer;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\n"
                                "print(' '.join(e.dxftype() for e in ezdxf.readfile(sys.argv[1]).modelspace()))\n",
                                {dxf}, peer),
            0)
      << peer;
  EXPECT_EQ(peer, "CIRCLE\n");
}

}  // namespace
