// A script run inside QuorHost as a user runs one: the module loaded, the script drawn
// into the drawing, its command sent to the host with the arguments the command reads,
// and a command with a key in it refused; the drawing saved and read back by ezdxf.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuncsTestUtil.h"
#include "QuorProgramRun.h"

namespace {

std::string FuncsStaged(const std::string& name) { return (quortest::StageDir() / "bin" / name).string(); }

class ScriptInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("funcs-host");
    std::filesystem::create_directories(dir + "/config/cadhost");
  }
  quortest::ProgramResult Host(const std::string& code, const std::string& drawing) {
    JScript s = quortest::MakeScript(dir + "/cmd.qcf", {{std::string(quortest::kQcPrelude), code}});
    EXPECT_EQ(s.SaveFile(dir + "/cmd.qcf", 0), 1);
    quortest::WriteFile(dir + "/run.scr", "QR_FUNCSRUN\n\"" + dir + "/cmd.qcf\"\n");
    return quortest::RunArgv({"/usr/bin/env", "QUORVID_CONFIG_DIR=" + dir + "/config", FuncsStaged("QuorHost"),
                              "--load", FuncsStaged("QuorCADStd.arx"), "--load",
                              std::string(CADSTD_TEST_MODULE_DIR) + "/FuncsCommands.arx", "--script",
                              dir + "/run.scr", drawing},
                             dir);
  }
  std::string dir;
};

// A drawing read as the source of a block is kept for the command that read it only: its
// objects (a plug-in's peg here) keep no module loaded once the command has ended.
TEST_F(ScriptInHost, ABlockSourceDrawingGoesWithTheCommandThatReadIt) {
  const std::string source = dir + "/source.dxf", target = dir + "/target.dxf";
  const std::string pegs = (quortest::StageDir() / "bin" / "cadhost-test-modules" / "HostTestEntity.arx").string();
  EXPECT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "doc = ezdxf.new('R2010')\n"
                               "doc.blocks.new('LINES').add_line((0, 0), (4, 3))\n"
                               "doc.saveas(sys.argv[1])\n",
                               {source}),
            "");
  quortest::WriteFile(dir + "/peg.scr", "DRAWPEG\n500000,4000000\nP1\n");
  quortest::ProgramResult r =
      quortest::RunArgv({FuncsStaged("QuorHost"), "--load", pegs, "--script", dir + "/peg.scr", source}, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  JScript s = quortest::MakeScript(dir + "/cmd.qcf", {{std::string(quortest::kQcPrelude),
                                                       "qc('AcadBlockInsert', 'LINES', '" + source + "')"}});
  ASSERT_EQ(s.SaveFile(dir + "/cmd.qcf", 0), 1);
  quortest::WriteFile(dir + "/run.scr", "QR_FUNCSRUN\n\"" + dir + "/cmd.qcf\"\nARX\nUnload\nHostTestEntity.arx\n");
  r = quortest::RunArgv({"/usr/bin/env", "QUORVID_CONFIG_DIR=" + dir + "/config", FuncsStaged("QuorHost"), "--load",
                         FuncsStaged("QuorCADStd.arx"), "--load",
                         std::string(CADSTD_TEST_MODULE_DIR) + "/FuncsCommands.arx", "--load", pegs, "--script",
                         dir + "/run.scr", target},
                        dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("\"HostTestEntity.arx\" unloaded."), std::string::npos) << r.out;
  EXPECT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "print([e.dxftype() for e in doc.blocks.get('LINES')])\n",
                               {target}),
            "['LINE']\n");
}

TEST_F(ScriptInHost, TheCommandGetsItsArgumentsAndTheDrawingItsLines) {
  const std::string dxf = dir + "/site.dxf";
  const quortest::ProgramResult r =
      Host("outputimage('LINE=|=512345.5,4012345.25,0=|=512349.5,4012348.25,0=|=0=|=3')\n"
           "qc('AcadCommand', 'QR_FUNCSARGS|a||b', 'x')",
           dxf);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("drawn 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("args[a][][b][QR_FUNCSARGS|a||b][x]"), std::string::npos) << r.out;
  EXPECT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                            "for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
                            "    print('%.3f %.3f %.3f' % (l.dxf.start.x, l.dxf.start.y, l.dxf.start.distance(l.dxf.end)))\n",
                            {dxf}),
            "512345.500 4012345.250 5.000\n");
}

// Drawn as a user draws a script in the host: the two lines are one group and the first
// carries the script and the file it ran from, as the saved drawing shows the peer.
TEST_F(ScriptInHost, TheDrawnLinesAreGroupedAndCarryTheirScript) {
  const std::string dxf = dir + "/marked.dxf";
  const quortest::ProgramResult r =
      Host("outputimage('LINE=|=512345.5,4012345.25,0=|=512349.5,4012348.25,0=|=0=|=3')\n"
           "outputimage('LINE=|=512345.5,4012345.25,0=|=512345.5,4012350.25,0=|=0=|=3')",
           dxf);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("drawn 2"), std::string::npos) << r.out;
  EXPECT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "lines = list(doc.modelspace().query('LINE'))\n"
                               "groups = [sorted(e.dxf.handle for e in g) for n, g in doc.groups]\n"
                               "print(len(lines), groups == [sorted(l.dxf.handle for l in lines)])\n"
                               "for l in lines:\n"
                               "    if l.has_extension_dict:\n"
                               "        d = l.get_extension_dict()\n"
                               "        code = bytes.fromhex(''.join(v for c, v in d['QuorcodeXDict'].tags))\n"
                               "        line = 'LINE=|=512345.5'\n"
                               "        print('%.3f' % l.dxf.end.y, any(line.encode(c) in code for c in ('utf-16-le', 'utf-8')),"
                               " [v for c, v in d['QuorcodeXDictRunPath'].tags] == [sys.argv[2]])\n",
                               {dxf, dir + "/cmd.qcf"}),
            "2 True\n4012348.250 True True\n");
}

// A script sets the drawing's current layer and a variable and reads them back; the
// saved drawing's header names the layer to the peer.
TEST_F(ScriptInHost, TheDrawingsLayerAndVariablesAreTheScriptsToSet) {
  const std::string dxf = dir + "/state.dxf";
  const quortest::ProgramResult r =
      Host("qc('AcadAddLayer', 'Road', 2, '', 0)\n"
           "qc('AcadPrintf', '\\nset ' .. qc('AcadSetLayer', 'Road') .. qc('AcadSetVar', 'PDMODE', 0, '35')"
           " .. qc('AcadSetLayer', 'Nope') .. ' ' .. qc('AcadGetLayer') .. ' ' .. qc('AcadGetVar', 'PDMODE') .. '\\n')\n"
           "outputimage('LINE=|=512345.5,4012345.25,0=|=512349.5,4012348.25,0=|=0=|=3')",
           dxf);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("set 110 Road 35"), std::string::npos) << r.out;
  EXPECT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "print(doc.header['$CLAYER'], doc.layers.get('Road').color)\n",
                               {dxf}),
            "Road 2\n");
}

// A command text with a line end would type a second command: refused, and said.
TEST_F(ScriptInHost, ACommandWithALineBreakIsNotSentAndTheRefusalIsSaid) {
  const quortest::ProgramResult r =
      Host("qc('AcadCommand', 'QR_FUNCSARGS|a\\nQR_FUNCSARGS', 'x')\n"
           "qc('AcadCommand', 'LINE\\n0,0\\n1,1', 'x')",
           dir + "/plain.dxf");
  EXPECT_EQ(r.out.find("args"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("LINE"), std::string::npos) << r.out;
  size_t said = 0;
  for (size_t at = r.out.find("命令被拒绝"); at != std::string::npos; at = r.out.find("命令被拒绝", at + 1)) ++said;
  EXPECT_EQ(said, 2u) << r.out;
  EXPECT_NE(r.out.find("drawn 0"), std::string::npos) << r.out << r.err;
}

// The user's own script runs a host command with its answers, as typed; the saved
// drawing holds what the command drew, at the site.
TEST_F(ScriptInHost, TheUsersOwnScriptRunsAHostCommand) {
  const std::string dxf = dir + "/hostcmd.dxf";
  const quortest::ProgramResult r = Host("qc('AcadCommand', 'LINE 512345.5,4012345.25 512350.5,4012347.25 ', '')", dxf);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("命令被拒绝"), std::string::npos) << r.out;
  EXPECT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
                               "    print('%.3f %.3f %.3f %.3f' % (l.dxf.start.x, l.dxf.start.y, l.dxf.end.x, l.dxf.end.y))\n",
                               {dxf}),
            "512345.500 4012345.250 512350.500 4012347.250\n");
}

// Point display set by a script is the drawing's: saved in its header and read back
// from a drawing the peer wrote.
TEST_F(ScriptInHost, PointDisplayIsKeptInTheDrawing) {
  const std::string dxf = dir + "/points.dxf";
  ASSERT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "doc = ezdxf.new('R2000')\n"
                               "doc.header['$PDMODE'] = 34\n"
                               "doc.header['$PDSIZE'] = -5.0\n"
                               "doc.saveas(sys.argv[1])\n",
                               {dxf}),
            "");
  const quortest::ProgramResult r =
      Host("qc('AcadPrintf', '\\nread ' .. qc('AcadGetVar', 'PDMODE') .. ' ' .. qc('AcadGetVar', 'PDSIZE') .. '\\n')\n"
           "qc('AcadSetVar', 'PDMODE', 0, '35')\n"
           "qc('AcadSetVar', 'PDSIZE', 0, '2.5')",
           dxf);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("read 34 -5"), std::string::npos) << r.out;
  EXPECT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "print(doc.header['$PDMODE'], doc.header['$PDSIZE'])\n",
                               {dxf}),
            "35 2.5\n");
}

// A drawing named .dwg is the .dxf beside it: a block is taken from it, it opens, and a
// new drawing of that name opens it instead of hiding it behind an empty .dwg; a new
// .dwg name with no drawing of that stem is written as the .dxf.
TEST_F(ScriptInHost, DwgNamesAreReadAndMadeAsTheDxfBesideThem) {
  ASSERT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "doc = ezdxf.new('R2000')\n"
                               "b = doc.blocks.new('Tree')\n"
                               "b.add_circle((0, 0), 2)\n"
                               "doc.modelspace().add_line((512345.5, 4012345.25), (512350.5, 4012345.25))\n"
                               "doc.saveas(sys.argv[1])\n",
                               {dir + "/keep.dxf"}),
            "");
  const quortest::ProgramResult r =
      Host("local b = qc('AcadBlockInsert', 'Tree', 'keep.dwg', '', 0)\n"
           "qc('AcadPrintf', '\\nblock ' .. ((tonumber(b) or -1) >= 0 and 'read' or b) .. '\\n')\n"
           "qc('AcadPrintf', '\\nopen ' .. qc('AcadFileOpen', 'keep.dwg') .. '\\n')\n"
           "qc('AcadPrintf', '\\nnew ' .. qc('AcadFileNew', 'keep.dwg') .. ' ' .. qc('AcadFileNew', 'fresh.dwg') .. '\\n')",
           dir + "/work.dxf");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* want : {"block read", "open 1", "new 1 1"}) EXPECT_NE(r.out.find(want), std::string::npos) << want << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir + "/keep.dwg"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/fresh.dwg"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/fresh.dxf"));
  EXPECT_EQ(funcstest::RunPeer("import sys, ezdxf\n"
                               "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))\n",
                               {dir + "/keep.dxf"}),
            "1\n");
}

}  // namespace
