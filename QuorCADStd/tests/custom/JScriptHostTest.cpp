// A script entity as a user works with it in QuorHost: placed from a script file, saved,
// reopened, its variable changed and the script re-run, saved again; every version read
// by ezdxf, and what it shows equal to what the same script draws run headless by
// QuorScript. A drawing received from elsewhere does not run its script, and a drawing
// opened without the plug-in keeps the entity and writes it back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CustomTestUtil.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"

namespace {

namespace fs = std::filesystem;
using quortest::ProgramResult;

std::string Staged(const std::string& name) {
  return (quortest::StageDir() / "bin" / name).string();
}
std::string Commands() { return std::string(CADSTD_TEST_MODULE_DIR) + "/JScriptCommands.arx"; }

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Lines of the drawing, moved by (dx, dy), sorted; the same text for the same geometry
// to a millimetre.
const char* const kLines = R"(
import sys, ezdxf
dx, dy = float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.readfile(sys.argv[1])
rows = sorted('%.3f %.3f %.3f %.3f' % (l.dxf.start.x + dx, l.dxf.start.y + dy, l.dxf.end.x + dx, l.dxf.end.y + dy)
              for l in doc.modelspace().query('LINE'))
print(len(rows)); print('\n'.join(rows))
)";

// Reads the drawing; prints its audit errors and the count of script entities.
const char* const kAudit = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('errors', len(doc.audit().errors))
print('custom', sum(1 for e in doc.modelspace() if e.dxftype().upper() == 'QUORVIDQUORCODE'))
)";

class ScriptEntityInHost : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("jscripthost");
    config = dir + "/config";
    fs::create_directories(config + "/cadhost");
    qcf = dir + "/row.qcf";
    JScript s = customtest::RowOfLines(3);
    s.m_sFilePath = qcf;
    ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  }
  // QuorHost with the drawing's folder trusted or not, the modules loaded before the
  // drawing is read.
  ProgramResult Host(const std::string& commands, const std::string& drawing,
                     const std::string& trusted, bool plugin = true) {
    const std::string scr = dir + "/run" + std::to_string(++runs) + ".scr";
    quortest::WriteFile(scr, commands);
    quortest::WriteFile(config + "/cadhost/session.ini", "TRUSTEDPATHS=" + trusted + "\n");
    std::vector<std::string> argv = {"/usr/bin/env", "QUORVID_CONFIG_DIR=" + config,
                                     Staged("QuorHost")};
    if (plugin) argv.insert(argv.end(), {"--load", Staged("QuorCADStd.arx"), "--load", Commands()});
    argv.insert(argv.end(), {"--script", scr, drawing});
    return quortest::RunArgv(argv, dir);
  }
  std::string Python(const char* code, const std::vector<std::string>& args) {
    std::string out;
    EXPECT_EQ(quortest::RunPython(code, args, out), 0) << out;
    return out;
  }
  // A drawing with one script entity at survey coordinates, placed by a user.
  std::string Placed() {
    const std::string v1 = dir + "/v1.dxf";
    ProgramResult r = Host("JSPLACE\n\"" + qcf + "\"\n500000,4000000,0\n", v1, "");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("placed: 3 kept"), std::string::npos) << r.out;
    return v1;
  }
  std::string dir, config, qcf;
  int runs = 0;
};

TEST_F(ScriptEntityInHost, PlacedSavedReopenedChangedAndSavedAgain) {
  const std::string v1 = Placed();
  EXPECT_EQ(Python(kAudit, {v1}), "errors 0\ncustom 1\n");

  // Reopened from a trusted folder: n = 5 re-runs the script; the result is saved.
  const std::string v2 = dir + "/v2.dxf";
  fs::copy_file(v1, v2);
  ProgramResult r = Host("JSSET\nn\n5\nJSSHOW\n\"" + dir + "/shown.dxf\"\n", v2, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("re-run: 5 kept"), std::string::npos) << r.out;
  EXPECT_EQ(Python(kAudit, {v2}), "errors 0\ncustom 1\n");

  // The same script headless, with n = 5, drawn where the entity's origin is.
  const std::string code = dir + "/code.lua", headless = dir + "/headless.dxf";
  std::string lua = std::string(quortest::kQcPrelude) + "\nn = 5\n";
  for (const std::string& line : customtest::kRowOfLines) lua += line + "\n";
  lua += "if qc('EntSaveFile', '" + headless + "', '') ~= '1' then error('not saved') end\n";
  quortest::WriteFile(code, lua);
  ProgramResult q = quortest::RunArgv({Staged("QuorScript"), "/pt", qcf, code}, dir);
  ASSERT_EQ(q.status, 0) << q.out << q.err;
  const std::string want = Python(kLines, {headless, "500000", "4000000"});
  EXPECT_EQ(want.substr(0, 2), "5\n");
  EXPECT_EQ(Python(kLines, {dir + "/shown.dxf", "0", "0"}), want);

  // Opened again, the entity keeps n = 5 and its five lines without running anything.
  r = Host("JSCOUNT\n", v2, "");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("script entities 1 proxies 0 n=5/5"), std::string::npos) << r.out;
  EXPECT_EQ(Python(kAudit, {v2}), "errors 0\ncustom 1\n");
}

// A script entity's script runs restricted even when the user placed it: no programs,
// no writes outside the run's temporary folder. The same code run by QuorScript (the
// suite's own full state) does both.
TEST_F(ScriptEntityInHost, ItsScriptStartsNoProgramAndWritesNoFileOutsideItsTemporaryFolder) {
  const std::string written = dir + "/written.txt", executed = dir + "/executed.txt";
  std::vector<std::string> code = {
      "local f = io.open('" + written + "', 'w')", "if f then f:write('x') f:close() end",
      "pcall(os.execute, 'touch " + executed + "')", "local g = assert(io.open(os.tmpname(), 'w'))",
      "g:write('scratch') g:close()"};
  code.insert(code.end(), customtest::kRowOfLines.begin(), customtest::kRowOfLines.end());
  JScript s = customtest::RowOfLines(3, code);
  s.m_sFilePath = qcf;
  ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  const std::string v1 = Placed();
  EXPECT_FALSE(fs::exists(written));
  EXPECT_FALSE(fs::exists(executed));
  EXPECT_EQ(Python(kAudit, {v1}), "errors 0\ncustom 1\n");

  std::string lua = std::string(quortest::kQcPrelude) + "\nn = 3\n";
  for (const std::string& line : code) lua += line + "\n";
  quortest::WriteFile(dir + "/code.lua", lua);
  ProgramResult q = quortest::RunArgv({Staged("QuorScript"), "/pt", qcf, dir + "/code.lua"}, dir);
  ASSERT_EQ(q.status, 0) << q.out << q.err;
  EXPECT_TRUE(fs::exists(written));
  EXPECT_TRUE(fs::exists(executed));
}

// The suite's own file functions obey the same rule when a drawing's kept script calls
// them: reopened from a trusted folder and re-run, the script's writes outside its
// temporary folder are refused and said, and nothing appears. QuorScript's full run of
// the same code writes them all.
TEST_F(ScriptEntityInHost, ItsScriptsCallsOfTheSuitesFileFunctionsWriteNothingOutside) {
  const std::string json = dir + "/out/kept.json", dxf = dir + "/out/kept.dxf",
                    folder = dir + "/out/made";
  std::vector<std::string> code = {
      quortest::kQcPrelude,
      "readTable({1, 2, 3}, 'seq')",
      "qc('mkdir', '" + folder + "')",
      "qc('table2json', 'seq', '" + json + "')",
      "qc('EntSaveFile', '" + dxf + "', '')",
  };
  code.insert(code.end(), customtest::kRowOfLines.begin(), customtest::kRowOfLines.end());
  JScript s = customtest::RowOfLines(3, code);
  s.m_sFilePath = qcf;
  ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  fs::create_directories(dir + "/out");
  const std::string v1 = Placed();

  // The drawing as received: its folder trusted, a variable changed, the kept script re-run.
  const std::string v2 = dir + "/v2.dxf";
  fs::copy_file(v1, v2);
  ProgramResult r = Host("JSSET\nn\n4\nJSSHOW\n\"" + dir + "/shown.dxf\"\n", v2, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("re-run: 4 kept"), std::string::npos) << r.out;
  const std::string said = r.out + r.err;
  for (const std::string& target : {folder, json, dxf}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_NE(said.find(target + ": writing outside the run's temporary folder is not allowed"),
              std::string::npos)
        << said;
  }
  EXPECT_EQ(Python(kLines, {dir + "/shown.dxf", "0", "0"}).substr(0, 2), "4\n");

  // The same lines in the suite's full state write every file.
  std::string lua = std::string("n = 3\n");
  for (const std::string& line : code) lua += line + "\n";
  quortest::WriteFile(dir + "/code.lua", lua);
  ProgramResult q = quortest::RunArgv({Staged("QuorScript"), "/pt", qcf, dir + "/code.lua"}, dir);
  ASSERT_EQ(q.status, 0) << q.out << q.err;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(quortest::ReadFile(json), "[1,2,3]\n");
  EXPECT_TRUE(fs::exists(dxf));
}

// A grip dragged while a turned or a tilted UCS is current: the host hands the drag over
// as a world offset, and the point moves by it as the variable's projection says. ezdxf's
// UCS gives the world offset of the two picked points.
TEST_F(ScriptEntityInHost, AGripDraggedInATurnedOrTiltedUcsMovesItsPointAsItsProjectionSays) {
  const char* const kExpected = R"(
import sys, math, ezdxf
from ezdxf.math import UCS, Vec3
shown, proj = sys.argv[1], sys.argv[2]
o, x, y = (Vec3([float(v) for v in a.split(',')]) for a in sys.argv[3:6])
ucs = UCS(origin=o, ux=(x - o).normalize(), uy=(y - o).normalize())
d = ucs.to_wcs(Vec3(3, 4, 0)) - ucs.to_wcs(Vec3(0, 0, 0))
if proj.startswith('L'):  # the vertical line: plan drags lift the point by their length
    r = math.hypot(d.x, d.y)
    d = Vec3(0, 0, d.z if abs(d.z) >= 1e-5 else (r if d.x + d.y >= 0 else -r))
want = Vec3(500000, 4000000, 0) + Vec3(3, 4, 1) + d
end = [l.dxf.end for l in ezdxf.readfile(shown).modelspace().query('LINE')][0]
print('ok' if end.isclose(want, abs_tol=1e-6) else 'got %s want %s' % (end, want))
)";
  struct Case {
    const char* what;
    const char* projection;
    const char* origin;
    const char* xAxis;
    const char* yAxis;
  } cases[] = {
      {"turned a quarter, free point", "", "500010,4000020,0", "500010,4000021,0",
       "500009,4000020,0"},
      {"front elevation, free point", "", "500000,4000000,0", "500001,4000000,0",
       "500000,4000000,1"},
      {"turned, point on a vertical line", "L0,0,1,0,0,0", "500010,4000020,0", "500010,4000021,0",
       "500009,4000020,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JScript s = quortest::MakeScript(
        qcf, {{"outputimage('LINE=|=0,0,0=|=' .. p.x .. ',' .. p.y .. ',' .. p.z .. '=|=0=|=3')"}});
    JVariable p(1, "3,4,1", "p", "");
    p.m_nStat = 1;
    p.m_sUnit = c.projection;
    s.m_variables.Add(p);
    ASSERT_EQ(s.SaveFile(qcf, 0), 1);
    const std::string drawing = dir + "/grip" + std::to_string(runs) + ".dxf";
    const std::string shown = dir + "/grip-shown" + std::to_string(runs) + ".dxf";
    ProgramResult r =
        Host("JSPLACE\n\"" + qcf + "\"\n500000,4000000,0\nJSUCS\n" + c.origin + "\n" + c.xAxis +
                 "\n" + c.yAxis + "\nJSGRIP\n0\n0,0,0\n3,4,0\nJSSHOW\n\"" + shown + "\"\n",
             drawing, "");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("dragged: p="), std::string::npos) << r.out;
    EXPECT_EQ(Python(kExpected, {shown, c.projection, c.origin, c.xAxis, c.yAxis}), "ok\n")
        << r.out;
    EXPECT_EQ(Python(kAudit, {drawing}), "errors 0\ncustom 1\n");
  }
}

// A script that keeps its parameter in range: the value it left is the entity's, saved
// with the drawing and found there when it is opened again.
TEST_F(ScriptEntityInHost, AValueTheScriptLeftInItsVariableIsSavedWithTheEntity) {
  std::vector<std::string> code = {"n = math.min(n, 4)"};
  code.insert(code.end(), customtest::kRowOfLines.begin(), customtest::kRowOfLines.end());
  JScript s = customtest::RowOfLines(3, code);
  s.m_sFilePath = qcf;
  ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  const std::string v1 = Placed();
  ProgramResult r = Host("JSSET\nn\n9\n", v1, dir);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("re-run: 4 kept"), std::string::npos) << r.out;
  r = Host("JSCOUNT\n", v1, "");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("script entities 1 proxies 0 n=4/4"), std::string::npos) << r.out;
  EXPECT_EQ(Python(kAudit, {v1}), "errors 0\ncustom 1\n");
}

TEST_F(ScriptEntityInHost, AReceivedDrawingDoesNotRunItsScriptAndSaysSoOnce) {
  const std::string v1 = Placed();
  const std::string received = dir + "/mail/site.dxf";
  fs::create_directories(dir + "/mail");
  fs::copy_file(v1, received);
  // The folder of the drawing that made it is trusted, not the one it was received in.
  ProgramResult r = Host("JSCOUNT\nJSSET\nn\n7\nJSCOUNT\n", received, dir);
  EXPECT_NE(r.status, 0) << "a refused script ends the run as failed: " << r.out << r.err;
  EXPECT_NE(r.out.find("script entities 1 proxies 0 n=3/3"), std::string::npos) << r.out;
  EXPECT_EQ(Count(r.out, "not run: 3 kept"), 1u) << r.out;
  EXPECT_EQ(Count(r.err + r.out, "was not run"), 1u) << r.err;
  EXPECT_EQ(quortest::ReadFile(received), quortest::ReadFile(v1))
      << "the refused run saved nothing";
}

TEST_F(ScriptEntityInHost, WithoutThePluginTheEntityIsKeptAndWrittenBackAsItWas) {
  const std::string v1 = Placed();
  const std::string plain = dir + "/plain.dxf";
  fs::copy_file(v1, plain);
  ProgramResult r = Host("REGEN\n", plain, "", false);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The entity's record, its binary data included, is the same text in both files.
  auto record = [](const std::string& text) {
    const size_t at = text.find("\nQuorvidQuorcode\n");
    const size_t end = text.find("\n  0\n", at + 1);
    return at == std::string::npos ? std::string() : text.substr(at, end - at);
  };
  const std::string before = record(quortest::ReadFile(v1));
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(record(quortest::ReadFile(plain)), before);

  // ezdxf keeps it too: its copy reads back as the script entity with its lines.
  const std::string viaEzdxf = dir + "/ezdxf.dxf";
  Python("import sys, ezdxf\nezdxf.readfile(sys.argv[1]).saveas(sys.argv[2])\n", {v1, viaEzdxf});
  EXPECT_EQ(Python("import sys, ezdxf\n"
                   "def data(p):\n"
                   "    e = [e for e in ezdxf.readfile(p).modelspace() if e.dxftype().upper() == "
                   "'QUORVIDQUORCODE'][0]\n"
                   "    return b''.join(t.value for t in e.xtags.subclasses[-1] if t.code == 310)\n"
                   "print(data(sys.argv[1]) == data(sys.argv[2]), len(data(sys.argv[1])) > 0)\n",
                   {v1, viaEzdxf}),
            "True True\n");
  r = Host("JSCOUNT\n", viaEzdxf, "");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("script entities 1 proxies 0 n=3/3"), std::string::npos) << r.out;
}

}  // namespace
