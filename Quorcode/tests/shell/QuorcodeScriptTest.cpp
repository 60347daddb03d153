// The plug-in as a user drives it without a window: command scripts of the host program
// load the modules, run scripts with their answers and save the drawing, which the peer
// reader reads back at survey coordinates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../QcTestUtil.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

using qctest::kSite;

struct HeadlessRun {
  std::string dir, dxf;
  quortest::ProgramResult result;
};

std::string At(const AcGeVector3d& d) {
  char buf[96];
  snprintf(buf, sizeof buf, "%.4f,%.4f", kSite.x + d.x, kSite.y + d.y);
  return buf;
}

// Saves the script, writes an empty drawing (readied by prepare, when given) and runs
// the commands (after loading the modules) on it.
HeadlessRun RunHeadless(const std::string& name, JScript script, const std::string& commands,
                        bool siteUcs = false,
                        const std::function<void(AcDbDatabase&)>& prepare = nullptr) {
  HeadlessRun r;
  r.dir = quortest::FreshDir(name);
  r.dxf = r.dir + "/site.dxf";
  EXPECT_TRUE(script.SaveFile(r.dir + "/row.qcf", 0));
  {
    AcDbDatabase empty(true, true);
    // A UCS at the site, turned a quarter: its x axis is the world's y.
    if (siteUcs) empty.setUcs(kSite, AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0));
    if (prepare) prepare(empty);
    EXPECT_EQ(empty.saveAs(r.dxf.c_str()), Acad::eOk);
  }
  const std::string scr = r.dir + "/run.scr";
  quortest::WriteFile(scr, "ARX\nLoad\n\"" + qctest::Module("QuorCADStd.arx") +
                               "\"\nARX\nLoad\n\"" + qctest::Module("Quorcode.arx") + "\"\n" +
                               commands + "ARX\nUnload\nQuorcode.arx\n");
  r.result = quortest::RunArgv(
      {(quortest::StageDir() / "bin" / "QuorHost").string(), "--script", scr, r.dxf}, r.dir);
  return r;
}

TEST(QuorcodeScript, QcRunPlacesTheRowAtTheTypedSurveyPoint) {
  HeadlessRun r =
      RunHeadless("qcrun", qctest::RowScript(3), "QC_RUN\n\"row.qcf\"\n\n" + At({0, 0, 0}) + "\n");
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y),
            "LINE 0.000 0.000 0.000 5.000\n"
            "LINE 2.000 0.000 2.000 5.000\n"
            "LINE 4.000 0.000 4.000 5.000\n");
}

// A host command the user's script sends starts once QC_RUN has ended: the placement
// takes the typed point, the command draws, and the script's next command runs.
TEST(QuorcodeScript, AHostCommandTheScriptSendsRunsAfterThePlacement) {
  JScript s = quortest::MakeScript(
      "/scripts/row.qcf",
      {{std::string(quortest::kQcPrelude), "qc('AcadCommand', 'LINE " + At({100, 0, 0}) + " " + At({110, 0, 0}) + " ')",
        "outputimage('LINE=|=0,0,0=|=0,5,0=|=0=|=3')"}});
  HeadlessRun r = RunHeadless("qcsends", s,
                              "QC_RUN\n\"row.qcf\"\n\n" + At({0, 0, 0}) + "\nCIRCLE\n" + At({50, 0, 0}) + "\n2\n");
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_EQ(r.result.err.find("Unknown command"), std::string::npos) << r.result.err;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y),
            "CIRCLE\n"
            "LINE 0.000 0.000 0.000 5.000\n"
            "LINE 100.000 0.000 110.000 0.000\n");
  std::string out;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\n"
                                "for c in ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE'):\n"
                                "    print('%.3f %.3f %.1f' % (c.dxf.center.x - 512345.25, c.dxf.center.y - 4012345.5, c.dxf.radius))\n",
                                {r.dxf}, out),
            0)
      << out;
  EXPECT_EQ(out, "50.000 0.000 2.0\n");
}

TEST(QuorcodeScript, ContinuousPlacementKeepsThePlacedCopiesOnly) {
  JScript s = qctest::RowScript(1);
  s.m_pt1 = JPoint3d(100, 200, 0);
  HeadlessRun r = RunHeadless(
      "qccont", s, "QC_RUN\n\"row.qcf\"\n\nC\n" + At({10, 0, 0}) + "\n" + At({30, -5, 0}) + "\n\n");
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y),
            "LINE 10.000 0.000 10.000 5.000\n"
            "LINE 30.000 -5.000 30.000 0.000\n");
  // Each placed copy is a group of its own carrying the script; the copy left waiting
  // when Enter ended leaves no group and no dictionary behind.
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(sorted(len(g) for _, g in doc.groups))
marked = [e for e in doc.modelspace() if e.has_extension_dict and 'QuorcodeXDict' in e.get_extension_dict()]
print(len(marked))
a = doc.audit()
print(len(a.errors), len(a.fixes), [str(f.message) for f in a.fixes][:2])
)",
                                {r.dxf}, out),
            0)
      << out;
  EXPECT_EQ(out, "[1, 1]\n2\n0 0 []\n");
}

// A moved and rotated UCS: the typed point is one of that system, the drawing lands at
// its world place.
TEST(QuorcodeScript, UnderAMovedAndRotatedUcsTheRowLandsAtTheWorldPoint) {
  HeadlessRun r =
      RunHeadless("qcucs", qctest::RowScript(1), "QC_RUN\n\"row.qcf\"\n\n10,20,0\n", true);
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  // UCS x is world y: (10, 20) of it is 20 west and 10 north of the site; the row keeps
  // the world's axes.
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y), "LINE -20.000 10.000 -20.000 15.000\n");
}

TEST(QuorcodeScript, ACancelledPlacementSavesTheDrawingUnchanged) {
  HeadlessRun r = RunHeadless("qccancel", qctest::RowScript(2), "QC_RUN\n\"row.qcf\"\n\n\x1b\n");
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y), "");
}

// A drawing that keeps a script: without a window nobody confirms it, so QC_EDIT
// refuses and says why; the run counts as failed and the drawing file stays as it was.
TEST(QuorcodeScript, HeadlessQcEditRefusesTheDrawingsScriptAndSaysSo) {
  const std::string place = "QC_RUN\n\"row.qcf\"\n\n" + At({0, 0, 0}) + "\n";
  HeadlessRun r =
      RunHeadless("qcedit", qctest::RowScript(2),
                  place + "QC_EDIT\nW\n" + At({-1, -1, 0}) + "\n" + At({5, 6, 0}) + "\n\n");
  EXPECT_NE(r.result.status, 0);
  EXPECT_NE(r.result.err.find("TRUSTEDPATHS"), std::string::npos) << r.result.out << r.result.err;
  EXPECT_NE(r.result.out.find("请在图中选择"), std::string::npos)
      << "the pick was asked: " << r.result.out;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y), "");
}

// Without a window the opening commands say so and change nothing: the row placed first
// is all the saved drawing holds, and the remembered file is the typed one.
TEST(QuorcodeScript, HeadlessOpeningCommandsSayThereIsNoWindow) {
  const std::string place = "QC_RUN\n\"row.qcf\"\n\n" + At({0, 0, 0}) + "\n";
  HeadlessRun r = RunHeadless("qcnowin", qctest::RowScript(1),
                              place + "QC_MODIFY\n\"row.qcf\"\nQC_CODE\nW\n" + At({-1, -1, 0}) + "\n" +
                                  At({1, 6, 0}) + "\n\n" + At({0, 0, 0}) + "\nQC_DRAW\nQC_SCRIPT\n");
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  size_t said = 0;
  for (size_t at = r.result.out.find("没有窗口"); at != std::string::npos; at = r.result.out.find("没有窗口", at + 1))
    ++said;
  EXPECT_EQ(said, 4u) << r.result.out;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y), "LINE 0.000 0.000 0.000 5.000\n");
}

// Under a moved and turned UCS the input functions that pick an entity find it at the
// typed point of that system, and every point they answer is a world one.
TEST(QuorcodeScript, PicksUnderAMovedAndTurnedUcsFindTheEntityAndAnswerWorldPoints) {
  JScript s = quortest::MakeScript(
      "/scripts/ask.qcf",
      {{"local function ask(name, params)",
        "  JCallFunction(name, params, '')",
        "  local r = {}",
        "  for i = 0, JGetResult(-1) - 1 do r[#r + 1] = JGetResult(i) end",
        "  if name == 'AcadSelectSingle' then table.remove(r, 2) end",
        "  JCallFunction('AcadPrintf', '\\n' .. name .. ' ' .. table.concat(r, '|') .. '\\n', '')",
        "end",
        "ask('AcadText', '')", "ask('AcadSelText', '')", "ask('AcadSelectSingle', 'pick=|==|=0')"}});
  // The text lies 20 west and 10 north of the site: (10, 20) of the UCS; the picks are
  // typed at (11, 18) of it, 18 west and 11 north of the site, inside the text.
  HeadlessRun r = RunHeadless("qcucspick", s, "QC_RUN\n\"row.qcf\"\n\n11,18\n11,18\n11,18\n\x1b\n", true,
                              [](AcDbDatabase& db) {
                                AcDbBlockTableRecord* ms = nullptr;
                                ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
                                auto* t = new AcDbText(kSite + AcGeVector3d(-20, 10, 0), "hello",
                                                       AcDbObjectId::kNull, 2.5);
                                t->setDatabaseDefaults(&db);
                                ASSERT_EQ(ms->appendAcDbEntity(t), Acad::eOk);
                                t->close();
                                ms->close();
                              });
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  for (const char* want : {"AcadText 1|hello\n", "AcadSelText 1|512325.25,4012355.5,0\n",
                           "AcadSelectSingle 1|512327.25,4012356.5,0\n"})
    EXPECT_NE(r.result.out.find(want), std::string::npos) << want << r.result.out;
}

// A run that picks a drawing entity takes it into its output where it is in the world:
// placing the run at a picked point moves the run's own line there and leaves the
// picked one's copy on the original.
TEST(QuorcodeScript, AnEntityTheRunPickedIsNotMovedByThePlacementPoint) {
  JScript s = quortest::MakeScript(
      "/scripts/pick.qcf",
      {{"JCallFunction('AcadSelectSingle', 'pick=|==|=0', '')",
        "if JGetResult(0) ~= '1' then error('nothing picked') end",
        "outputimage('LINE=|=0,0,0=|=0,5,0=|=0=|=3')"}});
  HeadlessRun r = RunHeadless("qcpicked", s,
                              "QC_RUN\n\"row.qcf\"\n\n" + At({55, 0, 0}) + "\n" + At({100, 50, 0}) + "\n",
                              false, [](AcDbDatabase& db) {
                                AcDbBlockTableRecord* ms = nullptr;
                                ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
                                auto* l = new AcDbLine(kSite + AcGeVector3d(50, 0, 0), kSite + AcGeVector3d(60, 0, 0));
                                l->setDatabaseDefaults(&db);
                                ASSERT_EQ(ms->appendAcDbEntity(l), Acad::eOk);
                                l->close();
                                ms->close();
                              });
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_EQ(qctest::PeerLines(r.dxf, kSite.x, kSite.y),
            "LINE 100.000 50.000 100.000 55.000\n"
            "LINE 50.000 0.000 60.000 0.000\n"
            "LINE 50.000 0.000 60.000 0.000\n");
}

// Placed output keeps what the model says of its layers, text styles and dimension
// styles: a layer of the script's table with its colour and line type, a layer only
// named by an entity (made white and continuous, as the headless writer makes it), a
// layer the drawing has already (left as the user set it), the script's text style and
// the dimension's own style. The peer reads it back at the site.
TEST(QuorcodeScript, PlacedEntitiesLandOnTheirOwnLayersAndStyles) {
  JScript s = quortest::MakeScript(
      "/scripts/styled.qcf",
      {{"outputimage('LINE=|=0,0,0=|=5,0,0=|=Walls=|=256')",
        "outputimage('LINE=|=0,1,0=|=5,1,0=|=Fences=|=256')",
        "outputimage('LINE=|=0,2,0=|=5,2,0=|=Kerbs=|=3')",
        "outputimage('TEXT=|=0,4,0=|=Notes layer=|=Notes=|=2.5=|=0.8=|=0=|=0=|=0=|=256=|=note=|=0,0,1=|=')",
        "outputimage('DIM=|=1=|=0=|=0,0,0=|=5,0,0=|=0,-3,0=|=Walls=|==|==|=5=|=Standard=|==|=0=|=0,0,0=|=0,0,0=|=0=|=0,0,1')"}});
  s.m_layers.push_back(JLayer("Walls", "Walls", 30, "DASHED"));
  s.m_layers.push_back(JLayer("Notes layer", "Notes layer", 4));
  s.m_fonts.push_back(JFont("Notes", "Notes", "simplex", "", 2.5, 0.8));
  HeadlessRun r = RunHeadless("qclayers", s, "QC_RUN\n\"row.qcf\"\n\n" + At({0, 0, 0}) + "\n", false,
                              [](AcDbDatabase& db) {
                                AcDbLayerTable* t = nullptr;
                                ASSERT_EQ(db.getLayerTable(t, AcDb::kForWrite), Acad::eOk);
                                auto* rec = new AcDbLayerTableRecord;
                                rec->setName("Fences");
                                AcCmColor c;
                                c.setColorIndex(5);
                                rec->setColor(c);
                                AcDbObjectId id;
                                ASSERT_EQ(t->add(id, rec), Acad::eOk);
                                rec->close();
                                t->close();
                              });
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
bx, by = float(sys.argv[2]), float(sys.argv[3])
for e in sorted(doc.modelspace(), key=lambda e: (e.dxftype(), e.dxf.layer)):
    l = doc.layers.get(e.dxf.layer)
    row = [e.dxftype(), e.dxf.layer, str(l.dxf.color), l.dxf.linetype.upper(), str(e.dxf.color)]
    if e.dxftype() == 'LINE':
        row.append('%.3f,%.3f' % (e.dxf.start.x - bx, e.dxf.start.y - by))
    if e.dxftype() == 'TEXT':
        row += [e.dxf.style if doc.styles.has_entry(e.dxf.style) else 'missing', '%.2f' % e.dxf.width]
    if e.dxftype() == 'DIMENSION':
        row.append(e.dxf.dimstyle + (' known' if doc.dimstyles.has_entry(e.dxf.dimstyle) else ' missing'))
    print(' '.join(row))
print('audit', len(doc.audit().errors))
)",
                                {r.dxf, std::to_string(kSite.x), std::to_string(kSite.y)}, out),
            0)
      << out;
  EXPECT_EQ(out,
            "DIMENSION Walls 30 DASHED 5 _1_1_1 known\n"
            "LINE Fences 5 CONTINUOUS 256 0.000,1.000\n"
            "LINE Kerbs 7 CONTINUOUS 3 0.000,2.000\n"
            "LINE Walls 30 DASHED 256 0.000,0.000\n"
            "TEXT Notes layer 4 CONTINUOUS 256 Notes 0.80\n"
            "audit 0\n");
}

// The sample placed with QC_RUN lands on the layers the headless run writes, each with
// the colour and line type that run gives it, its dimensions on the style that run names.
TEST(QuorcodeScript, TheSamplePlacedKeepsTheLayersOfItsHeadlessRun) {
  namespace fs = std::filesystem;
  const std::string dir = quortest::FreshDir("qcsample");
  const fs::path sample = quortest::StageDir() / "samples" / "site";
  for (const char* f : {"site.qcf", "site.lua", "hill.xyz"}) fs::copy_file(sample / f, fs::path(dir) / f);
  fs::create_directories(dir + "/headless");
  fs::create_directories(dir + "/placed");
  setenv("QUOR_SITE_DATA", dir.c_str(), 1);
  setenv("QUOR_SITE_OUT", (dir + "/headless").c_str(), 1);
  const quortest::ProgramResult headless = quortest::RunArgv(
      {(quortest::StageDir() / "bin" / "QuorScript").string(), "/pt", dir + "/site.qcf", dir + "/site.lua"}, dir);
  ASSERT_EQ(headless.status, 0) << headless.out << headless.err;
  setenv("QUOR_SITE_OUT", (dir + "/placed").c_str(), 1);
  const std::string dxf = dir + "/drawing.dxf";
  {
    AcDbDatabase empty(true, true);
    ASSERT_EQ(empty.saveAs(dxf.c_str()), Acad::eOk);
  }
  const std::string scr = dir + "/run.scr";
  quortest::WriteFile(scr, "ARX\nLoad\n\"" + qctest::Module("QuorCADStd.arx") + "\"\nARX\nLoad\n\"" +
                               qctest::Module("Quorcode.arx") + "\"\nQC_RUN\n\"site.qcf\"\n\"\"\n\n");
  const quortest::ProgramResult placed =
      quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--script", scr, dxf}, dir);
  unsetenv("QUOR_SITE_DATA");
  unsetenv("QUOR_SITE_OUT");
  ASSERT_EQ(placed.status, 0) << placed.out << placed.err;
  std::string out;
  // Read through the recovering reader: the plain one cannot read back a 3-D polyline on
  // a layer with a Chinese name from an R2000 file (its own ones too).
  ASSERT_EQ(quortest::RunPython(R"(
import sys, collections
from ezdxf import recover
want, _ = recover.readfile(sys.argv[1])
got, _ = recover.readfile(sys.argv[2])
kinds = ('LINE', 'LWPOLYLINE', 'POLYLINE', 'TEXT', 'DIMENSION')
def use(doc):
    return collections.Counter((e.dxftype(), e.dxf.layer) for e in doc.modelspace() if e.dxftype() in kinds)
w, g = use(want), use(got)
print('layers used', len({l for _, l in w}), 'same' if w == g else 'differ: %s %s' % (w - g, g - w))
for name in sorted({l for _, l in w}):
    a, b = want.layers.get(name), got.layers.get(name)
    if (a.dxf.color, a.dxf.linetype.upper()) != (b.dxf.color, b.dxf.linetype.upper()):
        print(name, a.dxf.color, a.dxf.linetype, b.dxf.color, b.dxf.linetype)
print(sorted(d.dxf.dimstyle for d in got.modelspace().query('DIMENSION')) ==
      sorted(d.dxf.dimstyle for d in want.modelspace().query('DIMENSION')))
print('audit', len(got.audit().errors))
)",
                                {dir + "/headless/site.dxf", dxf}, out),
            0)
      << out;
  EXPECT_EQ(out, "layers used 14 same\nTrue\naudit 0\n");
}

}  // namespace
