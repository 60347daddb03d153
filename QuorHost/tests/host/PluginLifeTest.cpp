// A plug-in's life in QuorHost as a batch sees it: loaded before the drawing is read
// (by --load or the user's load list), its custom entities alive until the documents
// go, an unload that would strand them refused, and a run stopped by a signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../CadHostTestUtil.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"

namespace {

namespace fs = std::filesystem;
using cadhosttest::kStagedModules;
using quortest::ProgramResult;

std::string HostProgram() { return (quortest::StageDir() / "bin" / "QuorHost").string(); }
std::string PegModule() { return kStagedModules + "/HostTestEntity.arx"; }

std::string LifeRead(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void LifeWrite(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::size_t LifeCount(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// A drawing with two pegs at survey coordinates, saved by a run that loaded the module.
std::string LifePegDrawing(const std::string& dir) {
  const std::string dxf = dir + "/pegs.dxf";
  LifeWrite(dir + "/pegs.scr", "ARX\nLoad\n\"" + PegModule() +
                                   "\"\nDRAWPEG\n512345.25,4012345.75\nP1\nDRAWPEG\n512400,4012300\nP2\n");
  ProgramResult r = quortest::RunArgv({HostProgram(), "--script", dir + "/pegs.scr", dxf}, dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return dxf;
}

TEST(PluginLifeTest, ARunWithCustomEntitiesInItsDrawingsEndsCleanly) {
  const std::string dir = quortest::FreshDir("lifeexit");
  // The drawing given is saved; a NEW drawing holds pegs too when the run ends.
  const std::string dxf = LifePegDrawing(dir);
  LifeWrite(dir + "/new.scr", "ARX\nLoad\n\"" + PegModule() + "\"\nNEW\nDRAWPEG\n0,0\nP3\n");
  ProgramResult r = quortest::RunArgv({HostProgram(), "--script", dir + "/new.scr"}, dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(LifeCount(r.out, "peg drawn"), 1u) << r.out;

  std::string out;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\n"
                                "msp = ezdxf.readfile(sys.argv[1]).modelspace()\n"
                                "print(len(msp.query('HOSTTESTPEG')))\n",
                                {dxf}, out),
            0)
      << out;
  EXPECT_EQ(out, "2\n");
}

// Opening a drawing reads each plug-in object from its stream once: a reader that
// decodes a large stream (a script entity's kept script and entities) is not run twice.
TEST(PluginLifeTest, APlugInsObjectsAreReadOnceWhenTheDrawingOpens) {
  const std::string dir = quortest::FreshDir("lifereads");
  const std::string dxf = LifePegDrawing(dir);
  LifeWrite(dir + "/reads.scr", "COUNTPEGS\nPEGREADS\n");
  ProgramResult r = quortest::RunArgv({HostProgram(), "--load", PegModule(), "--script", dir + "/reads.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("pegs 2 proxies 0 P1 P2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("peg reads 2\n"), std::string::npos) << r.out;
}

TEST(PluginLifeTest, UnloadingAModuleWhoseEntitiesAreAliveIsRefused) {
  const std::string dir = quortest::FreshDir("lifeunload");
  const std::string dxf = dir + "/plan.dxf";
  // With a peg in the drawing: refused by name, the module stays and keeps working.
  LifeWrite(dir + "/refused.scr", "ARX\nLoad\n\"" + PegModule() +
                                      "\"\nDRAWPEG\n500000,4000000\nP1\nARX\nUnload\nHostTestEntity.arx\n");
  ProgramResult r = quortest::RunArgv({HostProgram(), "--script", dir + "/refused.scr", dxf}, dir);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("Cannot unload HostTestEntity.arx: 1 object of its classes"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("was not saved"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dxf));

  // A peg in a side database a plug-in holds keeps the module too, until it is freed;
  // a module that is not loaded is not unloaded, and the reason is said.
  LifeWrite(dir + "/side.scr",
            "ARX\nLoad\n\"" + PegModule() + "\"\nPEGSIDE\nARX\nUnload\nHostTestEntity.arx\n");
  r = quortest::RunArgv({HostProgram(), "--script", dir + "/side.scr"}, dir);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("Cannot unload HostTestEntity.arx: 1 object of its classes is in a side database a plug-in "
                       "holds; it stays loaded until they are freed."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out.find("\"HostTestEntity.arx\" unloaded."), std::string::npos) << r.out;
  LifeWrite(dir + "/freed.scr", "ARX\nLoad\n\"" + PegModule() +
                                    "\"\nPEGSIDE\nFREEPEGSIDE\nARX\nUnload\nHostTestEntity.arx\n"
                                    "ARX\nUnload\nHostTestEntity.arx\n");
  r = quortest::RunArgv({HostProgram(), "--script", dir + "/freed.scr"}, dir);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_LT(r.out.find("side freed"), r.out.find("peg module unloaded")) << r.out;
  EXPECT_NE(r.err.find("Cannot unload HostTestEntity.arx: no module of that name is loaded."), std::string::npos)
      << r.err;

  // Without pegs in the drawings the module goes, its commands with it.
  LifeWrite(dir + "/closed.scr", "ARX\nLoad\n\"" + PegModule() +
                                     "\"\nCOUNTPEGS\nARX\nUnload\nHostTestEntity.arx\nCOUNTPEGS\n");
  r = quortest::RunArgv({HostProgram(), "--script", dir + "/closed.scr"}, dir);
  EXPECT_EQ(r.status, 1) << "COUNTPEGS is gone with the module: " << r.err;
  EXPECT_NE(r.out.find("peg module unloaded"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Unknown command \"COUNTPEGS\""), std::string::npos) << r.err;
}

TEST(PluginLifeTest, ModulesOfTheLoadListAndOfLoadAreThereBeforeTheDrawingIsRead) {
  const std::string dir = quortest::FreshDir("lifeload");
  const std::string dxf = LifePegDrawing(dir);
  LifeWrite(dir + "/count.scr", "COUNTPEGS\n");
  LifeWrite(dir + "/loadcount.scr", "ARX\nLoad\n\"" + PegModule() + "\"\nCOUNTPEGS\n");

  // Loaded by the script only: the drawing was read without it.
  ProgramResult r = quortest::RunArgv({HostProgram(), "--script", dir + "/loadcount.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("pegs 0 proxies 2\n"), std::string::npos) << r.out;

  // --load: the pegs are read as pegs; the script's own load finds the module there.
  r = quortest::RunArgv({HostProgram(), "--load", PegModule(), "--script", dir + "/loadcount.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("pegs 2 proxies 0 P1 P2\n"), std::string::npos) << r.out;
  EXPECT_EQ(LifeCount(r.out, "peg module started"), 1u) << r.out;

  // The user's load list: a line switched on loads, one switched off does not.
  const std::string config = dir + "/config";
  fs::create_directories(config);
  struct Case {
    const char* line;
    const char* want;
  } cases[] = {
      {"cadhost-test-modules/HostTestEntity.arx=1,Survey pegs\r\n", "pegs 2 proxies 0 P1 P2\n"},
      {"cadhost-test-modules/HostTestEntity.arx=0,Survey pegs\r\n", "pegs 0 proxies 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LifeWrite(config + "/Acad.rx", std::string("QuorCAD=100,\r\n") + c.line);
    r = quortest::RunArgv(
        {"/usr/bin/env", "QUORVID_CONFIG_DIR=" + config, HostProgram(), "--script", dir + "/loadcount.scr", dxf},
        dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(c.want), std::string::npos) << r.out;
  }

  // The README's batch form keeps settings of its own, yet reads the user's list (and
  // writes none of the host's settings into the user's folder).
  const std::string xdg = dir + "/xdg";
  fs::create_directories(xdg + "/Quorvid");
  LifeWrite(xdg + "/Quorvid/Acad.rx", "cadhost-test-modules/HostTestEntity.arx=1,Survey pegs\r\n");
  r = quortest::RunArgv({"/usr/bin/env", "-u", "QUORVID_CONFIG_DIR", "-u", "QUORVID_DATA_DIR", "XDG_CONFIG_HOME=" + xdg,
                         "XDG_DATA_HOME=" + dir + "/xdgdata", HostProgram(), "--script", dir + "/count.scr", dxf},
                        dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("pegs 2 proxies 0 P1 P2\n"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(xdg + "/Quorvid/cadhost")) << "the run's variables were kept apart";
  EXPECT_EQ(LifeRead(xdg + "/Quorvid/Acad.rx"), "cadhost-test-modules/HostTestEntity.arx=1,Survey pegs\r\n");

  // A module that cannot be loaded, by --load or by the list: nothing is read or run.
  const std::string before = LifeRead(dxf);
  LifeWrite(config + "/Acad.rx", "cadhost-test-modules/NoSuchModule.arx=1,Missing\r\n");
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{HostProgram(), "--load", dir + "/NoSuchModule.arx", "--script",
                                 dir + "/count.scr", dxf},
        std::vector<std::string>{"/usr/bin/env", "QUORVID_CONFIG_DIR=" + config, HostProgram(), "--script",
                                 dir + "/count.scr", dxf}}) {
    r = quortest::RunArgv(argv, dir);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("Unable to load"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("was not changed"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("pegs"), std::string::npos) << r.out;
  }
  EXPECT_EQ(LifeRead(dxf), before);
  ProgramResult bad = quortest::RunArgv({HostProgram(), "--load"}, dir);
  EXPECT_EQ(bad.status, 2) << bad.err;
}

// Starts QuorHost on the script with its own temporary root and waits until it printed
// the marker; the process then runs the plug-in's waiting command.
bool LifeStartUntil(plat::Process& p, const std::vector<std::string>& argv, const std::string& marker,
                std::string& out, std::string& err) {
  plat::Process::Options opt;
  opt.mergeStderr = false;
  if (!p.Start(argv, opt)) return false;
  for (int i = 0; i < 1200 && out.find(marker) == std::string::npos && !p.OutputClosed(); ++i)
    if (p.Read(out, err, 50) < 0) break;
  return out.find(marker) != std::string::npos;
}

void LifeReadToEnd(plat::Process& p, std::string& out, std::string& err) {
  while (!p.OutputClosed())
    if (p.Read(out, err, -1) < 0) break;
}

TEST(PluginLifeTest, ASignalStopsTheRunAtTheNextCommandAndLeavesNothingBehind) {
  const std::string dir = quortest::FreshDir("lifesignal");
  const std::string dxf = LifePegDrawing(dir);
  const std::string before = LifeRead(dxf);
  struct Case {
    int sig;
    const char* command;  // the plug-in's long command
    const char* marker;
    const char* name;
  } cases[] = {
      {SIGTERM, "WAITBREAK", "waiting for a break", "SIGTERM"},
      {SIGINT, "WAITBREAK", "waiting for a break", "SIGINT"},
      // A command that never looks for a break: the run ends a moment later all the same.
      {SIGTERM, "STUCK", "stuck", "SIGTERM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.command);
    const std::string tmp = quortest::FreshDir("lifesignaltmp");
    LifeWrite(dir + "/long.scr",
              "ARX\nLoad\n\"" + PegModule() + "\"\n" + c.command + "\nDRAWPEG\n500000,4000000\nP9\nQSAVE\n");
    plat::Process p;
    std::string out, err;
    ASSERT_TRUE(LifeStartUntil(p, {"/usr/bin/env", "TMPDIR=" + tmp, HostProgram(), "--script", dir + "/long.scr", dxf},
                           c.marker, out, err))
        << out << err;
    ASSERT_FALSE(fs::is_empty(tmp)) << "the run has its private temporary folder";
    ASSERT_EQ(::kill(p.Pid(), c.sig), 0);
    LifeReadToEnd(p, out, err);
    EXPECT_EQ(p.Wait(), 1) << "ended by signal " << p.TermSignal() << "\n" << out << err;
    EXPECT_NE(err.find(std::string("stopped by ") + c.name), std::string::npos) << err;
    EXPECT_EQ(out.find("peg drawn"), std::string::npos) << "no command after the stop: " << out;
    if (std::string(c.command) == "WAITBREAK") {
      EXPECT_NE(out.find("break seen"), std::string::npos) << out;
    }
    EXPECT_TRUE(fs::is_empty(tmp)) << "the private temporary folder is removed";
    EXPECT_EQ(LifeRead(dxf), before);
  }
}

}  // namespace
