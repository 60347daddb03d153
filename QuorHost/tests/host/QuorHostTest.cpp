// QuorHost as a user runs it: a command script on a drawing, the saved drawing read
// back by a peer reader.
#include <gtest/gtest.h>

#include <cstdlib>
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
using quortest::ProgramResult;

using cadhosttest::kModules;
using cadhosttest::kStagedModules;

std::string Program() { return (quortest::StageDir() / "bin" / "QuorHost").string(); }

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(QuorHostTest, HelpAndWrongCommandLines) {
  ProgramResult help = quortest::RunArgv({Program(), "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: QuorHost [--load MODULE]... --script"), std::string::npos) << help.out;
  EXPECT_TRUE(help.err.empty());

  // Without a script it opens the host window: without a display it says so.
  ProgramResult none =
      quortest::RunArgv({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=", Program()});
  EXPECT_EQ(none.status, 3);
  EXPECT_NE(none.err.find("cannot open a window"), std::string::npos) << none.err;
  // A run with a script loads no widget library.
  ProgramResult ldd = quortest::RunArgv({"ldd", Program()});
  ASSERT_EQ(ldd.status, 0);
  EXPECT_EQ(ldd.out.find("libQt6Widgets"), std::string::npos);
  EXPECT_EQ(ldd.out.find("libcadhostui"), std::string::npos);
  ProgramResult bad = quortest::RunArgv({Program(), "--frobnicate"});
  EXPECT_EQ(bad.status, 2);
  ProgramResult missing = quortest::RunArgv({Program(), "--script", "/nonexistent/run.scr"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read the command script"), std::string::npos);
}

TEST(QuorHostTest, APluginDrawsThroughAScriptAndThePeerReadsTheSavedDrawing) {
  const std::string dir = quortest::FreshDir("hostrun");
  const std::string dxf = dir + "/site plan.dxf";
  const std::string scr = dir + "/draw.scr";
  Write(scr,
        "ARX\nLoad\n\"" + kModules + "/HostTestPlugin.arx\"\n"
        "DRAWTESTLINE\n500010,4000020\n@30,40\n"
        "CIRCLE 500050,4000050 2.5\n"
        "LINE\n500000,4000100\n500010,4000100\n500010,4000110\n\n");
  ProgramResult r = quortest::RunArgv({Program(), "--script", scr, dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("line drawn"), std::string::npos) << "printed text goes to standard output";
  EXPECT_EQ(r.err, "QuorHost: " + dxf + " does not exist: a new drawing was made, to be saved under that name.\n");

  std::string out;
  const int rc = quortest::RunPython(
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "msp = doc.modelspace()\n"
      "for e in msp:\n"
      "    t = e.dxftype()\n"
      "    if t == 'LINE':\n"
      "        s, f = e.dxf.start, e.dxf.end\n"
      "        xd = e.get_xdata('HOSTTEST') if e.has_xdata('HOSTTEST') else []\n"
      "        print('LINE %.4f %.4f %.4f %.4f %s' % (s.x, s.y, f.x, f.y, '|'.join(str(v) for c, v in xd)))\n"
      "    elif t == 'CIRCLE':\n"
      "        c = e.dxf.center\n"
      "        print('CIRCLE %.4f %.4f %.4f' % (c.x, c.y, e.dxf.radius))\n",
      {dxf}, out);
  ASSERT_EQ(rc, 0) << out;
  // The plug-in's line, the circle and the two LINE segments, in drawing order.
  EXPECT_EQ(out,
            "LINE 500010.0000 4000020.0000 500040.0000 4000060.0000 drawn by the test plug-in\n"
            "CIRCLE 500050.0000 4000050.0000 2.5000\n"
            "LINE 500000.0000 4000100.0000 500010.0000 4000100.0000 \n"
            "LINE 500010.0000 4000100.0000 500010.0000 4000110.0000 \n");
}

TEST(QuorHostTest, FailuresSaveNothingAndExitNonZero) {
  const std::string dir = quortest::FreshDir("hostfail");
  const std::string dxf = dir + "/plan.dxf";
  struct Case {
    std::string script, message;
  };
  const Case cases[] = {
      {"LINE\n0,0\n1,1\n\nNOSUCHCOMMAND\nLINE\n2,2\n3,3\n\n", "Unknown command \"NOSUCHCOMMAND\""},
      {"ARX\nLoad\n" + kModules + "/HostTestNoEntry.arx\n", "no acrxEntryPoint"},
      {"APPLOAD\n\"" + dir + "/tools.lsp\"\n", "LISP is not supported"},
      {"NETLOAD\n" + dir + "/tools.dll\n", ".NET assembly is not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Write(dir + "/fail.scr", c.script);
    ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/fail.scr", dxf}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("was not saved"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dxf)) << "a failed run saves nothing";
  }
  // A damaged drawing: a clear message and the file as it was.
  const std::string damaged = dir + "/damaged.dxf";
  Write(damaged, "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
  const std::string damagedBefore = Slurp(damaged);
  Write(dir + "/ok.scr", "LINE\n0,0\n1,1\n\n");
  ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/ok.scr", damaged}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot open"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(damaged), damagedBefore);
  // A folder given as the drawing, on the command line or to OPEN, is refused, not read.
  const std::string folder = dir + "/plans.dxf";
  fs::create_directory(folder);
  r = quortest::RunArgv({Program(), "--script", dir + "/ok.scr", folder}, dir);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("is not a drawing file"), std::string::npos) << r.err;
  Write(dir + "/open.scr", "OPEN\n" + folder + "\n");
  r = quortest::RunArgv({Program(), "--script", dir + "/open.scr"}, dir);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("is not a drawing file"), std::string::npos) << r.err;
}

// A drawing written by the peer at survey coordinates: a layer with its colour, a block
// with a reference, a text, a light polyline, and a circle the script erases.
const char kPeerDrawing[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.new('R2010')\n"
    "doc.layers.add('SITE', color=3)\n"
    "msp = doc.modelspace()\n"
    "msp.add_line((500000, 4000000), (500100, 4000050), dxfattribs={'layer': 'SITE'})\n"
    "msp.add_circle((500050, 4000025), 5)\n"
    "msp.add_text('Plot 12', dxfattribs={'insert': (500010, 4000010), 'height': 2.5})\n"
    "b = doc.blocks.new('MARK')\n"
    "b.add_line((0, 0), (1, 1))\n"
    "msp.add_blockref('MARK', (500020, 4000020))\n"
    "msp.add_lwpolyline([(500000, 4000000), (500010, 4000000), (500010, 4000010)])\n"
    "doc.saveas(sys.argv[1])\n";

const char kPeerListing[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "for e in doc.modelspace():\n"
    "    t = e.dxftype()\n"
    "    if t == 'LINE':\n"
    "        print('LINE %s %.3f %.3f %.3f %.3f' % (e.dxf.layer, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n"
    "    elif t == 'CIRCLE':\n"
    "        print('CIRCLE %.3f %.3f %.3f' % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))\n"
    "    elif t == 'TEXT':\n"
    "        print('TEXT %s %.3f' % (e.dxf.text, e.dxf.height))\n"
    "    elif t == 'INSERT':\n"
    "        print('INSERT %s %.3f %.3f %d' % (e.dxf.name, e.dxf.insert.x, e.dxf.insert.y, len(e.block())))\n"
    "    elif t == 'LWPOLYLINE':\n"
    "        print('LWPOLYLINE %d' % len(e))\n"
    "    else:\n"
    "        print(t)\n"
    "print('SITE colour %d' % doc.layers.get('SITE').dxf.color)\n";

TEST(QuorHostTest, AScriptEditsADrawingThePeerWroteAndThePeerReadsItBack) {
  const std::string dir = quortest::FreshDir("hostpeer");
  const std::string dxf = dir + "/peer plan.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kPeerDrawing, {dxf}, out), 0) << out;
  // Erase the circle by a window around it and draw a line.
  Write(dir + "/edit.scr",
        "ERASE\nW\n500044,4000019\n500056,4000031\n\n"
        "LINE\n500000,4000200\n500010,4000210\n\n");
  ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/edit.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("1 erased"), std::string::npos) << r.out;

  ASSERT_EQ(quortest::RunPython(kPeerListing, {dxf}, out), 0) << out;
  EXPECT_EQ(out,
            "LINE SITE 500000.000 4000000.000 500100.000 4000050.000\n"
            "TEXT Plot 12 2.500\n"
            "INSERT MARK 500020.000 4000020.000 1\n"
            "LWPOLYLINE 3\n"
            "LINE 0 500000.000 4000200.000 500010.000 4000210.000\n"
            "SITE colour 3\n");
}

TEST(QuorHostTest, UndoInAScriptTakesBackWholeCommandsBeforeTheDrawingIsSaved) {
  const std::string dir = quortest::FreshDir("hostundo");
  const std::string dxf = dir + "/undo plan.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kPeerDrawing, {dxf}, out), 0) << out;
  Write(dir + "/undo.scr",
        "U\n"
        "ERASE\nALL\n\nU\n"
        "LINE\n500000,4000200\n500010,4000210\n\n"
        "CIRCLE\n500070,4000070\n4\nU\n"
        "ARX\nLoad\n\"" + kModules + "/HostTestPlugin.arx\"\n"
        "DRAWTESTLINE\n500010,4000020\n@30,40\n"
        "DRAWTESTLINE\n500020,4000020\n@1,1\nU\n");
  ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/undo.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("line drawn"), std::string::npos) << r.out;
  const size_t nothing = r.out.find("Nothing to undo.");
  EXPECT_NE(nothing, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Nothing to undo.", nothing + 1), std::string::npos) << "only the first U had nothing";

  ASSERT_EQ(quortest::RunPython(kPeerListing, {dxf}, out), 0) << out;
  EXPECT_EQ(out,
            "LINE SITE 500000.000 4000000.000 500100.000 4000050.000\n"
            "CIRCLE 500050.000 4000025.000 5.000\n"
            "TEXT Plot 12 2.500\n"
            "INSERT MARK 500020.000 4000020.000 1\n"
            "LWPOLYLINE 3\n"
            "LINE 0 500000.000 4000200.000 500010.000 4000210.000\n"
            "LINE 0 500010.000 4000020.000 500040.000 4000060.000\n"
            "SITE colour 3\n");
}

TEST(QuorHostTest, UnknownCommandsAndDamagedPeerDrawingsLeaveTheFileAsItWas) {
  const std::string dir = quortest::FreshDir("hostpeerbad");
  const std::string dxf = dir + "/plan.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kPeerDrawing, {dxf}, out), 0) << out;
  const std::string before = Slurp(dxf);

  // The commands before the unknown one ran, but nothing is saved.
  Write(dir + "/bad.scr", "ERASE\nW\n500044,4000019\n500056,4000031\n\nFROBNICATE\nLINE\n0,0\n1,1\n\n");
  ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/bad.scr", dxf}, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Unknown command \"FROBNICATE\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the drawing " + dxf + " was not saved"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(dxf), before);

  // The peer's file cut in the middle of its entities, and one with a value that is no
  // number: each is refused with where it went wrong, and stays as it was.
  const std::size_t cut = before.find("AcDbCircle");
  ASSERT_NE(cut, std::string::npos);
  std::string badNumber = before;
  const std::size_t radius = badNumber.find("\n 40\n", cut);
  ASSERT_NE(radius, std::string::npos);
  badNumber.insert(radius + 5, "x");
  const std::string damaged[] = {before.substr(0, cut), badNumber};
  Write(dir + "/ok.scr", "LINE\n0,0\n1,1\n\nQSAVE\n");
  for (const std::string& text : damaged) {
    Write(dxf, text);
    ProgramResult d = quortest::RunArgv({Program(), "--script", dir + "/ok.scr", dxf}, dir);
    EXPECT_EQ(d.status, 1);
    EXPECT_NE(d.err.find("Cannot open " + dxf), std::string::npos) << d.err;
    EXPECT_NE(d.err.find("was not changed"), std::string::npos) << d.err;
    EXPECT_EQ(Slurp(dxf), text);
  }
}

TEST(QuorHostTest, TheUsersVariablesAreReadAndKeptInTheSettingsFolderGiven) {
  const std::string dir = quortest::FreshDir("hostsession");
  fs::create_directories(dir + "/config/cadhost");
  Write(dir + "/config/cadhost/session.ini", "[Variables]\nPICKBOX=9\nTRUSTEDPATHS=/srv/trusted\nUSERS1=x\n");
  Write(dir + "/c.scr", "CIRCLE\n500000,4000000\n1\n");
  ProgramResult r = quortest::RunArgv({"/usr/bin/env", "QUORVID_CONFIG_DIR=" + dir + "/config", Program(), "--script",
                                       dir + "/c.scr"},
                                      dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string kept = Slurp(dir + "/config/cadhost/session.ini");
  EXPECT_NE(kept.find("PICKBOX=9\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("TRUSTEDPATHS=/srv/trusted\n"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("USERS1"), std::string::npos) << kept;
}

TEST(QuorHostTest, ANewDrawingIsMadeUnderAMissingName) {
  const std::string dir = quortest::FreshDir("hostnew");
  Write(dir + "/c.scr", "CIRCLE\n39000000.5,4000000.25\n10\n");
  const std::string dxf = dir + "/new drawing.dxf";
  ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/c.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  // A batch's log shows the name was not found (a misspelt one, say).
  EXPECT_EQ(r.err, "QuorHost: " + dxf + " does not exist: a new drawing was made, to be saved under that name.\n");
  // Once it exists, it is read and nothing is said.
  Write(dir + "/none.scr", "REGEN\n");
  r = quortest::RunArgv({Program(), "--script", dir + "/none.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string out;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\n"
                                "c = ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE')[0]\n"
                                "print('%.3f %.3f %.3f' % (c.dxf.center.x, c.dxf.center.y, c.dxf.radius))\n",
                                {dxf}, out),
            0)
      << out;
  EXPECT_EQ(out, "39000000.500 4000000.250 10.000\n");
}

// Two runs on one drawing, side by side: the one that saves second finds the file saved
// by the other since it read it, and refuses to replace it (status 1), so no edit is lost
// without a word. The same when both made the drawing under a name that did not exist.
TEST(QuorHostTest, TwoRunsSavingOneDrawingLoseNoEditSilently) {
  const std::string dir = quortest::FreshDir("hosttworuns");
  const char* const kLines =
      "import sys, ezdxf\n"
      "for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
      "    print('%.3f %.3f' % (l.dxf.start.x, l.dxf.start.y))\n";
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "a drawing the peer wrote" : "a drawing both runs make");
    const std::string dxf = dir + (exists ? "/shared.dxf" : "/made.dxf");
    const std::string go = dxf + ".go";
    std::string out;
    if (exists) {
      ASSERT_EQ(quortest::RunPython(kPeerDrawing, {dxf}, out), 0) << out;
    }
    // The first run reads the drawing and waits; the second saves meanwhile.
    Write(dir + "/first.scr", "WAITFORFILE\n" + go + "\nLINE\n500001,4000001\n500002,4000002\n\n");
    Write(dir + "/second.scr", "LINE\n500011,4000011\n500012,4000012\n\n");
    plat::Process first;
    plat::Process::Options opt;
    opt.mergeStderr = false;
    opt.workDir = dir;
    ASSERT_TRUE(first.Start({Program(), "--load", kModules + "/HostTestPlugin.arx", "--script", dir + "/first.scr", dxf},
                            opt));
    ProgramResult a;
    while (a.out.find("waiting for " + go) == std::string::npos && !first.OutputClosed())
      if (first.Read(a.out, a.err, -1) < 0) break;
    ASSERT_NE(a.out.find("waiting for " + go), std::string::npos) << a.out << a.err;
    ProgramResult b = quortest::RunArgv({Program(), "--script", dir + "/second.scr", dxf}, dir);
    EXPECT_EQ(b.status, 0) << b.out << b.err;
    Write(go, "");
    while (!first.OutputClosed())
      if (first.Read(a.out, a.err, -1) < 0) break;
    a.status = first.Wait();
    EXPECT_EQ(a.status, 1) << a.out << a.err;
    EXPECT_NE(a.err.find("cannot save " + dxf + ": cannot write " + dxf + ": "), std::string::npos) << a.err;
    EXPECT_NE(a.err.find(exists ? "the file changed on disk since this drawing was read"
                                : "a file of that name was made since this drawing was begun"),
              std::string::npos)
        << a.err;
    // The second run's line is there, the first's is not.
    ASSERT_EQ(quortest::RunPython(kLines, {dxf}, out), 0) << out;
    EXPECT_NE(out.find("500011.000 4000011.000"), std::string::npos) << out;
    EXPECT_EQ(out.find("500001.000 4000001.000"), std::string::npos) << out;
  }
  // One run after the other: each reads what the last saved, and both edits stay.
  const std::string dxf = dir + "/inturn.dxf";
  Write(dir + "/one.scr", "LINE\n500021,4000021\n500022,4000022\n\n");
  Write(dir + "/two.scr", "LINE\n500031,4000031\n500032,4000032\n\nQSAVE\nLINE\n500041,4000041\n500042,4000042\n\n");
  ASSERT_EQ(quortest::RunArgv({Program(), "--script", dir + "/one.scr", dxf}, dir).status, 0);
  ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/two.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::string out;
  ASSERT_EQ(quortest::RunPython(kLines, {dxf}, out), 0) << out;
  EXPECT_EQ(out, "500021.000 4000021.000\n500031.000 4000031.000\n500041.000 4000041.000\n");
}

// The host run with the script on the drawing, on a disk that is full below the folder
// full (after room bytes of a file, when given).
ProgramResult RunOnFullDisk(const std::string& full, const std::string& room, const std::string& script,
                            const std::string& dxf, const std::string& dir) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> argv = {"/usr/bin/env", "LD_PRELOAD=" + kModules + "/HostTestFullDisk.so",
                                   "QUORTEST_FULL_DISK_DIR=" + full};
  if (!room.empty()) argv.push_back("QUORTEST_FULL_DISK_AFTER=" + room);
  // A sanitizer's runtime wants to come first; the preloaded file carries none.
  for (const std::string& a : {"ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0",
                               Program(), std::string("--script"), script, dxf})
    argv.push_back(a);
  return quortest::RunArgv(argv, dir);
}

// On a full disk the save says so, exits 1 and leaves the drawing file as it was, with no
// temporary file beside it.
TEST(QuorHostTest, AFullDiskIsSaidAndTheDrawingStaysAsItWas) {
  const std::string dir = quortest::FreshDir("hostfull");
  const std::string full = dir + "/full";
  fs::create_directories(full);
  const std::string dxf = full + "/plan.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kPeerDrawing, {dxf}, out), 0) << out;
  const std::string before = Slurp(dxf);
  Write(dir + "/edit.scr", "LINE\n500000,4000200\n500010,4000210\n\n");
  ProgramResult r = RunOnFullDisk(full, "", dir + "/edit.scr", dxf, dir);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot save " + dxf + ": cannot write " + dxf + ": the disk is full"), std::string::npos)
      << r.err;
  EXPECT_EQ(Slurp(dxf), before);
  for (const auto& e : fs::directory_iterator(full)) EXPECT_EQ(e.path(), dxf) << "nothing left beside it";
  // The same run on a disk with room saves.
  r = quortest::RunArgv({Program(), "--script", dir + "/edit.scr", dxf}, dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(Slurp(dxf), before);
}

// A disk that fills up part way through the save of a large drawing, after some of the
// file is written: the save says so, exits 1 and leaves the drawing file whole, with
// nothing beside it; with room the same run saves the edit, which the peer reads.
TEST(QuorHostTest, ADiskThatFillsUpPartWayThroughASaveLeavesTheDrawingWhole) {
  const std::string dir = quortest::FreshDir("hostfilling");
  const std::string full = dir + "/full";
  fs::create_directories(full);
  const std::string dxf = full + "/plan.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\n"
                                "doc = ezdxf.new('R2000')\n"
                                "msp = doc.modelspace()\n"
                                "for i in range(30000):\n"
                                "    x, y = 500000 + 1.5 * (i % 200), 4000000 + 1.5 * (i // 200)\n"
                                "    msp.add_line((x, y), (x + 1, y + 0.5))\n"
                                "doc.saveas(sys.argv[1])\n",
                                {dxf}, out),
            0)
      << out;
  const std::string before = Slurp(dxf);
  ASSERT_GT(before.size(), size_t{3} << 20);
  Write(dir + "/edit.scr", "LINE\n500000,4000200\n500010,4000210\n\n");
  for (const char* room : {"1572864", "2621440"}) {
    SCOPED_TRACE(room);
    ProgramResult r = RunOnFullDisk(full, room, dir + "/edit.scr", dxf, dir);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("cannot save " + dxf + ": cannot write " + dxf + ": the disk is full"), std::string::npos)
        << r.err;
    // Compared as a whole: a failure's listing of two texts this long would not be read.
    EXPECT_TRUE(Slurp(dxf) == before);
    for (const auto& e : fs::directory_iterator(full)) EXPECT_EQ(e.path(), dxf) << "nothing left beside it";
  }
  ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/edit.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\n"
                                "lines = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')\n"
                                "print(len(lines))\n"
                                "e = lines[-1]\n"
                                "print('%.3f %.3f %.3f %.3f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n",
                                {dxf}, out),
            0)
      << out;
  EXPECT_EQ(out, "30001\n500000.000 4000200.000 500010.000 4000210.000\n");
}

// A save that keeps a backup writes the backup as a new file of its own: links planted
// beside the drawing under the names a save may use lead nowhere, the files they point
// to keep their bytes, and the backup holds the drawing as it was.
TEST(QuorHostTest, ASaveWritesNoFileThroughALinkPlantedBesideTheDrawing) {
  const std::string dir = quortest::FreshDir("hostlinks");
  const std::string dxf = dir + "/site.dxf", elsewhere = quortest::FreshDir("hostlinks-victims");
  std::string out;
  ASSERT_EQ(quortest::RunPython(kPeerDrawing, {dxf}, out), 0) << out;
  const std::string before = Slurp(dxf);
  const std::vector<std::string> planted = {"site.bak.tmp", "site.bak"};
  for (const std::string& name : planted) {
    Write(elsewhere + "/" + name, "precious " + name);
    fs::create_symlink(elsewhere + "/" + name, dir + "/" + name);
  }
  Write(dir + "/save.scr", "LINE\n500000,4000200\n500010,4000210\n\nSAVEWITHBACKUP\n" + dxf + "\n");
  ProgramResult r =
      quortest::RunArgv({Program(), "--load", kModules + "/HostTestPlugin.arx", "--script", dir + "/save.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("saved with backup"), std::string::npos) << r.out;
  for (const std::string& name : planted) EXPECT_EQ(Slurp(elsewhere + "/" + name), "precious " + name) << name;
  EXPECT_FALSE(fs::is_symlink(dir + "/site.bak"));
  EXPECT_EQ(Slurp(dir + "/site.bak"), before);
  ASSERT_EQ(quortest::RunPython(kPeerListing, {dxf}, out), 0) << out;
  EXPECT_NE(out.find("LINE 0 500000.000 4000200.000 500010.000 4000210.000"), std::string::npos) << out;
}

// What a plug-in or a received drawing could crash the host with, refused with a reason:
// an entity whose class its plug-in never registered is not saved (the drawing stays as it
// was), model space inserted into itself is refused at the append, and blocks nested past
// the host's bound are named as the reason ZOOM finds nothing, at the origin and at
// survey coordinates.
TEST(QuorHostTest, WhatAPlugInOrADrawingCouldCrashTheHostWithIsRefusedWithItsReason) {
  const std::string dir = quortest::FreshDir("hostcrashes");
  const std::string pegs = kStagedModules + "/HostTestEntity.arx", plugin = kModules + "/HostTestPlugin.arx";
  std::string out;
  const std::string plan = dir + "/plan.dxf";
  ASSERT_EQ(quortest::RunPython(kPeerDrawing, {plan}, out), 0) << out;
  const std::string before = Slurp(plan);
  Write(dir + "/stray.scr", "DRAWSTRAY\n");
  ProgramResult r = quortest::RunArgv({Program(), "--load", pegs, "--script", dir + "/stray.scr", plan}, dir);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const size_t drawn = r.out.find("stray drawn ");
  ASSERT_NE(drawn, std::string::npos) << r.out;
  const std::string handle = r.out.substr(drawn + 12, r.out.find('\n', drawn) - drawn - 12);
  EXPECT_NE(r.err.find("cannot save " + plan + ": cannot write " + plan + ": the object " + handle +
                       " (its class is not registered by the plug-in that made it) cannot be written to the file"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Slurp(plan), before);

  Write(dir + "/self.scr", "INSERTMODELSPACE\n");
  r = quortest::RunArgv({Program(), "--load", plugin, "--script", dir + "/self.scr", plan}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("model space inserted into itself: 82"), std::string::npos) << r.out;
  Write(dir + "/regen.scr", "REGEN\n");
  r = quortest::RunArgv({Program(), "--script", dir + "/regen.scr", plan}, dir);
  EXPECT_EQ(r.status, 0) << "the host opens the drawing it saved: " << r.err;
  ASSERT_EQ(quortest::RunPython(kPeerListing, {plan}, out), 0) << out;
  EXPECT_EQ(out.find("*Model_Space"), std::string::npos) << out;

  // Blocks each holding the next, a line in the innermost, one reference in model space.
  const char* const kNested =
      "import sys, ezdxf\n"
      "levels, x, y = int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])\n"
      "doc = ezdxf.new('R2010')\n"
      "for i in range(levels, 0, -1):\n"
      "    b = doc.blocks.new('B%d' % i)\n"
      "    if i == levels: b.add_line((0, 0), (10, 5))\n"
      "    else: b.add_blockref('B%d' % (i + 1), (1, 0))\n"
      "doc.modelspace().add_blockref('B1', (x, y))\n"
      "doc.saveas(sys.argv[1])\n";
  Write(dir + "/zoom.scr", "ZOOM\nE\n");
  for (const double x : {0.0, 500000.0}) {
    const double y = x == 0 ? 0.0 : 4000000.0;
    SCOPED_TRACE(x);
    struct Case {
      int levels;
      const char* said;
    } cases[] = {{32, nullptr}, {40, "Nothing to zoom to: the drawing's blocks are nested deeper than 32 levels"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.levels);
      const std::string nested = dir + "/nested.dxf";
      ASSERT_EQ(quortest::RunPython(kNested, {nested, std::to_string(c.levels), std::to_string(x), std::to_string(y)},
                                    out),
                0)
          << out;
      r = quortest::RunArgv({Program(), "--script", dir + "/zoom.scr", nested}, dir);
      ASSERT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_EQ(r.out.find("The drawing is empty"), std::string::npos) << r.out;
      if (c.said)
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
      else
        EXPECT_EQ(r.out.find("Nothing to zoom to"), std::string::npos) << r.out;
    }
  }
  // An empty drawing is said to be empty.
  r = quortest::RunArgv({Program(), "--script", dir + "/zoom.scr"}, dir);
  EXPECT_NE(r.out.find("The drawing is empty: nothing to zoom to."), std::string::npos) << r.out;
}

// A drawing with a locked layer, a layer of a Chinese name and two more, made by the peer.
const char kLayersDrawing[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.new('R2010')\n"
    "doc.layers.add('LOCKED').lock()\n"
    "for name in ('道路中', 'ABC', 'OPEN'): doc.layers.add(name)\n"
    "msp = doc.modelspace()\n"
    "msp.add_line((500000, 4000000), (500010, 4000000), dxfattribs={'layer': 'LOCKED'})\n"
    "msp.add_circle((500005, 4000005), 2, dxfattribs={'layer': 'LOCKED'})\n"
    "msp.add_line((500000, 4000010), (500010, 4000010), dxfattribs={'layer': '道路中'})\n"
    "msp.add_line((500000, 4000020), (500010, 4000020), dxfattribs={'layer': 'ABC'})\n"
    "msp.add_line((500000, 4000030), (500010, 4000030), dxfattribs={'layer': 'OPEN'})\n"
    "doc.saveas(sys.argv[1])\n";

const char kLayersListing[] =
    "import sys, ezdxf\n"
    "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
    "    p = e.dxf.start if e.dxftype() == 'LINE' else e.dxf.center\n"
    "    print(e.dxftype(), e.dxf.layer, '%.3f %.3f' % (p.x, p.y))\n";

// Entities on a locked layer are seen and selected, not changed: ERASE passes them over
// and says so, and a plug-in cannot open them for write; the others change.
TEST(QuorHostTest, EntitiesOnALockedLayerAreNotChanged) {
  const std::string dir = quortest::FreshDir("hostlocked");
  const std::string dxf = dir + "/layers.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kLayersDrawing, {dxf}, out), 0) << out;
  Write(dir + "/stretch.scr", "STRETCHALL\n500000,4000000\n2\n1\n");
  ProgramResult r =
      quortest::RunArgv({Program(), "--load", kModules + "/HostTestPlugin.arx", "--script", dir + "/stretch.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("stretched 3"), std::string::npos) << r.out;
  Write(dir + "/erase.scr", "ERASE\nALL\n\n");
  r = quortest::RunArgv({Program(), "--script", dir + "/erase.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("2 were on a locked layer."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("3 erased."), std::string::npos) << r.out;
  ASSERT_EQ(quortest::RunPython(kLayersListing, {dxf}, out), 0) << out;
  EXPECT_EQ(out, "LINE LOCKED 500000.000 4000000.000\nCIRCLE LOCKED 500005.000 4000005.000\n");
}

// "?" and "*" in a layer pattern stand for characters, a Chinese one among them.
TEST(QuorHostTest, LayerPatternsCountCharactersNotBytes) {
  const std::string dir = quortest::FreshDir("hostpatterns");
  const std::string dxf = dir + "/layers.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kLayersDrawing, {dxf}, out), 0) << out;
  const std::vector<std::pair<std::string, int>> cases = {
      {"道路?", 1}, {"道?中", 1}, {"???", 2}, {"道路??", 0}, {"?路*", 1}, {"*中", 1}, {"~???", 3}, {"O?EN", 1}};
  std::string scr;
  for (const auto& [pattern, n] : cases) scr += "SELECTLAYER\n" + pattern + "\n";
  Write(dir + "/select.scr", scr);
  ProgramResult r =
      quortest::RunArgv({Program(), "--load", kModules + "/HostTestPlugin.arx", "--script", dir + "/select.scr", dxf}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const auto& [pattern, n] : cases)
    EXPECT_NE(r.out.find("layer " + pattern + ": " + std::to_string(n) + "\n"), std::string::npos) << pattern << "\n"
                                                                                                   << r.out;
}

// Texts scaled unevenly (2 across and 1 up, a profile's 10 times exaggerated heights, a
// mirror) in plan, in a vertical plane and in a tilted one, with and without a slant, at
// the origin and at survey coordinates. Each lands where ezdxf's own transform puts it
// and, unslanted, as large as it makes it; every text's frame (its base line over one
// height and its slanted up line, in world coordinates by ezdxf's plane) is the matrix's
// image of the frame it had.
TEST(QuorHostTest, ATextScaledUnevenlyLandsAsThePeerTransformsIt) {
  const std::string dir = quortest::FreshDir("hosttexts");
  const char* const kTexts =
      "import sys, ezdxf\n"
      "x, y = float(sys.argv[2]), float(sys.argv[3])\n"
      "doc = ezdxf.new('R2010')\n"
      "msp = doc.modelspace()\n"
      "for ext in ((0, 0, 1), (0, 1, 0), (0.3, -0.4, 0.866)):\n"
      "    for rot, obl in ((0, 0), (30, 0), (30, 15)):\n"
      "        msp.add_text('Ab', dxfattribs={'height': 2.5, 'width': 0.8, 'rotation': rot, 'oblique': obl,\n"
      "                     'extrusion': ext, 'insert': (x + 3, y + 4, 1)})\n"
      "doc.saveas(sys.argv[1])\n";
  const char* const kCompare =
      "import sys, math, ezdxf\n"
      "from ezdxf.math import Matrix44, Vec3, OCS\n"
      "x, y, sx, sy = (float(v) for v in sys.argv[3:7])\n"
      "m = Matrix44.chain(Matrix44.translate(-x, -y, 0), Matrix44.scale(sx, sy, 1), Matrix44.translate(x, y, 0))\n"
      "want = list(ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT'))\n"
      "got = list(ezdxf.readfile(sys.argv[2]).modelspace().query('TEXT'))\n"
      "assert len(want) == len(got) == 9\n"
      "def frame(t):\n"
      "    d = t.dxf\n"
      "    ocs = OCS(d.extrusion)\n"
      "    h, w, r, o = d.height, d.get('width', 1), math.radians(d.get('rotation', 0)), math.radians(d.get('oblique', 0))\n"
      "    ex = ocs.to_wcs(Vec3(math.cos(r), math.sin(r), 0))\n"
      "    ey = ocs.to_wcs(Vec3(-math.sin(r), math.cos(r), 0))\n"
      "    return ex * (h * w), ey * h + ex * (h * math.tan(o))\n"
      "for w, g in zip(want, got):\n"
      "    e1, e2 = frame(w)\n"
      "    f1, f2 = frame(g)\n"
      "    ok = f1.isclose(m.transform_direction(e1), abs_tol=1e-9) and f2.isclose(m.transform_direction(e2), abs_tol=1e-9)\n"
      "    slanted = w.dxf.get('oblique', 0) != 0\n"
      "    w = w.copy(); w.transform(m)\n"
      "    ok = ok and Vec3(g.dxf.insert).isclose(w.dxf.insert, abs_tol=1e-9 * max(1.0, abs(x), abs(y)))\n"
      "    if not slanted:\n"
      "        ok = ok and math.isclose(g.dxf.height, w.dxf.height, rel_tol=1e-9)\n"
      "        ok = ok and math.isclose(g.dxf.get('width', 1), w.dxf.get('width', 1), rel_tol=1e-9)\n"
      "    print('ok' if ok else 'host %s vs peer %s' % (g.dxfattribs(), w.dxf.all_existing_dxf_attribs()))\n";
  for (const double x : {0.0, 500000.0}) {
    const double y = x == 0 ? 0.0 : 4000000.0;
    for (const auto& [sx, sy] : std::vector<std::pair<double, double>>{{2, 1}, {1, 10}, {-1, 1}}) {
      SCOPED_TRACE(std::to_string(x) + " scaled " + std::to_string(sx) + " by " + std::to_string(sy));
      const std::string before = dir + "/before.dxf", dxf = dir + "/texts.dxf";
      std::string out;
      ASSERT_EQ(quortest::RunPython(kTexts, {before, std::to_string(x), std::to_string(y)}, out), 0) << out;
      fs::copy_file(before, dxf, fs::copy_options::overwrite_existing);
      Write(dir + "/stretch.scr", "STRETCHALL\n" + std::to_string(x) + "," + std::to_string(y) + "\n" +
                                      std::to_string(sx) + "\n" + std::to_string(sy) + "\n");
      ProgramResult r = quortest::RunArgv(
          {Program(), "--load", kModules + "/HostTestPlugin.arx", "--script", dir + "/stretch.scr", dxf}, dir);
      ASSERT_EQ(r.status, 0) << r.out << r.err;
      ASSERT_EQ(quortest::RunPython(kCompare, {before, dxf, std::to_string(x), std::to_string(y), std::to_string(sx),
                                               std::to_string(sy)},
                                    out),
                0)
          << out;
      EXPECT_EQ(out, "ok\nok\nok\nok\nok\nok\nok\nok\nok\n");
    }
  }
}

// Drawing names that differ in case are different drawings: opening plan.dxf while
// Plan.dxf is open opens it, and what is drawn goes into it; another name of the same
// file (a link) makes the open drawing current instead of opening it twice.
TEST(QuorHostTest, DrawingNamesDifferingInCaseAreDifferentDrawings) {
  const std::string dir = quortest::FreshDir("hostcase");
  const std::string upper = dir + "/Plan.dxf", lower = dir + "/plan.dxf", alias = dir + "/alias.dxf";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kPeerDrawing, {upper}, out), 0) << out;
  ASSERT_EQ(quortest::RunPython(kPeerDrawing, {lower}, out), 0) << out;
  fs::create_symlink(upper, alias);
  Write(dir + "/open.scr", "OPEN\n" + lower + "\nLINE\n500000,4000300\n500010,4000310\n\nQSAVE\n" + "OPEN\n" + alias +
                               "\nLINE\n500000,4000400\n500010,4000410\n\n");
  ProgramResult r = quortest::RunArgv({Program(), "--script", dir + "/open.scr", upper}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const char* const kLines =
      "import sys, ezdxf\n"
      "print(' '.join('%.0f' % l.dxf.start.y for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))\n";
  ASSERT_EQ(quortest::RunPython(kLines, {lower}, out), 0) << out;
  EXPECT_EQ(out, "4000000 4000300\n");
  ASSERT_EQ(quortest::RunPython(kLines, {upper}, out), 0) << out;
  EXPECT_EQ(out, "4000000 4000400\n") << "the link's drawing is the open Plan.dxf, saved at the end";
}

}  // namespace
