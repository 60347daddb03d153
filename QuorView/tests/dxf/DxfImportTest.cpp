// The DXF reader, on files written by ezdxf and on small hand-made files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "DxfTestSupport.h"
#include "QuorLocaleTest.h"
#include "QuorStd/JLayer.h"
#include "QuorTestUtil.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorViewTestGeom.h"
#include "UiRecorder.h"
#include "platform/DrawDevice.h"
#include "platform/NumText.h"

namespace {

using quortest::viewgeom::kPi;

const char* kMakePeerFile = R"PY(
import sys, ezdxf
from ezdxf.enums import TextEntityAlignment
doc = ezdxf.new("R2010")
lay = doc.layers.add("L5")
lay.dxf.flags = 5
lay.dxf.color = -3
doc.layers.add("TC", true_color=0xFF0000)
doc.blocks.new("B", base_point=(1, 1, 0)).add_line((0, 0), (1, 0))
msp = doc.modelspace()
msp.add_line((0, 0, 0), (1, 2, 3), dxfattribs={"true_color": 0xFF0000, "thickness": 2.5, "layer": "L5"})
msp.add_text("mid", dxfattribs={"height": 2, "rotation": 30}).set_placement((5, 6), align=TextEntityAlignment.MIDDLE_CENTER)
msp.add_text("left", dxfattribs={"height": 1}).set_placement((1, 1))
msp.add_mtext("A" * 260 + "B" * 260 + "C", dxfattribs={"char_height": 3, "rotation": 30, "attachment_point": 5, "insert": (2, 2, 0)})
msp.add_polyline3d([(0, 0, 1), (1, 0, 2), (1, 1, 3)])
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
msp.add_3dface([(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)])
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"layer": "TC"})
msp.add_blockref("B", (10, 0), dxfattribs={"rotation": 30, "xscale": 2})
doc.saveas(sys.argv[1])
)PY";

void MakePeerFile(const std::string& path) {
  std::string out;
  const int rc = quortest::RunPython(kMakePeerFile, {path}, out);
  ASSERT_EQ(rc, 0) << "ezdxf (python3-ezdxf, installed by scripts/setup) failed:\n" << out;
}

template <class T>
std::vector<T*> EntitiesOfType(JDatabase& db, const std::string& type) {
  std::vector<T*> v;
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i)
    if (JImage* e = db.OpenId(i); e && e->IsA() == type) v.push_back(static_cast<T*>(e));
  return v;
}

std::string WriteScratch(const std::string& name, const std::string& text) {
  const std::string path = dxftest::Scratch(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A database that a failed read must leave alone.
void Seed(JDatabase& db) {
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 1), "keep"));
  db.m_LayerArray.push_back(JLayer("keep", "keep", 1));
}

}  // namespace

TEST(DxfImport, PeerFileReadsEveryKind) {
  const std::string path = dxftest::Scratch("peer.dxf");
  MakePeerFile(path);
  JDatabase db;
  Seed(db);
  ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
  EXPECT_EQ(db.m_LayerArray.FindStyleByName("keep"), -1);  // the old content is gone

  // Layer flags are bits: 5 is frozen and locked; colour −3 is off with colour 3.
  const JLayer l5 = db.m_LayerArray.GetStyleByName("L5");
  EXPECT_EQ(l5.bFrozen, 1);
  EXPECT_EQ(l5.bLocked, 1);
  EXPECT_EQ(l5.bOff, 1);
  EXPECT_EQ(l5.Color, 3);
  // 0xFF0000 (red) comes in with red in the model's lowest byte.
  EXPECT_EQ(db.m_LayerArray.GetStyleByName("TC").Color, 0x0000FF + 257);

  auto lines = EntitiesOfType<JLine>(db, "LINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->m_nColor, 0x0000FF + 257);
  EXPECT_DOUBLE_EQ(lines[0]->m_dWidth, 2.5);
  EXPECT_EQ(lines[0]->m_sLayer, "L5");
  EXPECT_FALSE(lines[0]->m_sHandle.empty());

  auto texts = EntitiesOfType<JText>(db, "TEXT");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->m_sText, "mid");
  EXPECT_NEAR(texts[0]->m_InsertPoint.x, 5, 1e-9);
  EXPECT_NEAR(texts[0]->m_InsertPoint.y, 6, 1e-9);
  EXPECT_EQ(texts[0]->m_nHorzAlign, 1);
  EXPECT_EQ(texts[0]->m_nVertAlign, 1);  // group 73 = 2 (middle)
  EXPECT_NEAR(texts[0]->m_dAngle, kPi / 6, 1e-9);
  EXPECT_EQ(texts[1]->m_nVertAlign, 3);  // baseline
  EXPECT_NEAR(texts[1]->m_InsertPoint.x, 1, 1e-9);
  // Long MTEXT: every 250-character piece joined in order, height and rotation read,
  // the normal left as the extrusion.
  EXPECT_EQ(texts[2]->m_sText, std::string(260, 'A') + std::string(260, 'B') + "C");
  EXPECT_DOUBLE_EQ(texts[2]->m_dHeight, 3);
  EXPECT_NEAR(texts[2]->m_dAngle, kPi / 6, 1e-9);
  EXPECT_DOUBLE_EQ(texts[2]->m_Normal.z, 1);

  auto polys = EntitiesOfType<JPolyLine>(db, "POLYLINE");
  ASSERT_EQ(polys.size(), 1u);
  ASSERT_EQ(polys[0]->m_Points.GetSize(), 3);
  EXPECT_DOUBLE_EQ(polys[0]->m_Points[2].z, 3);

  // Two 3DFACEs with the same attributes make one solid; the SOLID (corners 1 2 4 3)
  // another, as a square.
  auto solids = EntitiesOfType<JSolid>(db, "SOLID");
  ASSERT_EQ(solids.size(), 2u);
  EXPECT_EQ(solids[0]->m_Faces.GetSize(), 2);
  EXPECT_EQ(solids[0]->m_Faces[0].m_aVertex.GetSize(), 4);
  ASSERT_EQ(solids[1]->m_Faces.GetSize(), 1);
  const JVertexArray& sq = solids[1]->m_Faces[0].m_aVertex;
  ASSERT_EQ(sq.GetSize(), 4);
  EXPECT_DOUBLE_EQ(sq[2].m_ptPos.x, 1);
  EXPECT_DOUBLE_EQ(sq[2].m_ptPos.y, 1);

  auto refs = EntitiesOfType<JBlock>(db, "BLOCK");
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0]->m_sBlockName, "B");
  EXPECT_NEAR(refs[0]->m_dAngle, 2 * kPi - kPi / 6, 1e-9);  // the model turns clockwise
  EXPECT_DOUBLE_EQ(refs[0]->m_ptScale.x, 2);
  const int def = db.FindBlockTable("B");
  ASSERT_GE(def, 0);
  auto* table = static_cast<JBlockTable*>(db.OpenId(def));
  EXPECT_EQ(table->m_images.GetSize(), 1);
  EXPECT_DOUBLE_EQ(table->m_ptBase.x, 1);
  EXPECT_EQ(table->m_images.GetAt(0)->GetDatabase(), &db);
}

TEST(DxfImport, HandlesKeepAllTheirDigits) {
  const std::string path = WriteScratch("handles.dxf",
                                 "0\nSECTION\n2\nENTITIES\n"
                                 "0\nLINE\n5\n1A3\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                                 "0\nLINE\n5\nA3\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                                 "0\nENDSEC\n0\nEOF\n");
  JDatabase db;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
  ASSERT_EQ(db.m_ImageArray.GetSize(), 2);
  EXPECT_EQ(db.OpenId(0)->m_sHandle, "1A3");
  EXPECT_EQ(db.OpenId(1)->m_sHandle, "A3");
}

TEST(DxfImport, FailuresLeaveTheDatabaseAsItWas) {
  struct Case {
    const char* name;
    std::string text;  // empty: the file does not exist
  };
  const Case cases[] = {
      {"missing.dxf", ""},
      {"binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "junk"},
      {"words.dxf", "this is not\na drawing\n"},
      {"hostile-count.dxf",
       "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2000000000\n70\n0\n10\n0\n20\n0\n"
       "0\nENDSEC\n0\nEOF\n"},
      {"negative-count.dxf",
       "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n72\n-5\n0\nENDSEC\n0\nEOF\n"},
      {"long-line.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n" + std::string(5000, 'x') +
                            "\n0\nENDSEC\n0\nEOF\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    const std::string path =
        c.text.empty() ? dxftest::Scratch(std::string("no/") + c.name) : WriteScratch(c.name, c.text);
    JDatabase db;
    Seed(db);
    EXPECT_EQ(JDatabaseDxf::ReadDxf(db, path), 0);
    ASSERT_EQ(db.m_ImageArray.GetSize(), 1);
    EXPECT_EQ(db.OpenId(0)->m_sLayer, "keep");
    EXPECT_EQ(db.m_LayerArray.size(), 1u);
    ASSERT_EQ(ui.diagnostics.size(), 1u);
    EXPECT_NE(ui.diagnostics[0].find(path), std::string::npos) << ui.diagnostics[0];
  }
}

TEST(DxfImport, VersionTableAndTextDecoding) {
  EXPECT_EQ(JDatabaseDxf::DxfVersionNumber("AC1015"), 14);
  EXPECT_EQ(JDatabaseDxf::DxfVersionNumber("AC1009"), 11);
  EXPECT_EQ(JDatabaseDxf::DxfVersionNumber("AC1032"), 19);
  EXPECT_EQ(JDatabaseDxf::DxfVersionNumber("AC9999"), 0);
  // GBK bytes in an AC1015 file, a \U+ escape, and UTF-8 in an AC1021 file.
  const std::string gbk = "\xD6\xD0\xCE\xC4";  // 中文 in code page 936
  auto file = [](const std::string& ver, const std::string& text) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + ver +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" +
           text + "\n0\nENDSEC\n0\nEOF\n";
  };
  JDatabase db;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("gbk.dxf", file("AC1015", gbk + "\\U+00B0"))), 1);
  EXPECT_EQ(static_cast<JText*>(db.OpenId(0))->m_sText, "中文°");
  ASSERT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("utf8.dxf", file("AC1021", "中文"))), 1);
  EXPECT_EQ(static_cast<JText*>(db.OpenId(0))->m_sText, "中文");
}

TEST(DxfImport, ExportAndImportRoundTripIsStable) {
  JDatabase db;
  auto* centred = new JText(JPoint3d(10, 5, 0), "c", 1, 1, "", 2.0, 1.0);
  db.AddImgToDb(centred);
  auto* left = new JText(JPoint3d(3, 4, 0), "l", 0, 3, "", 2.0, 1.0);
  db.AddImgToDb(left);
  auto* top = new JText(JPoint3d(1, 2, 0), "t", 2, 0, "", 2.0, 1.0);
  top->m_dAngle = 0.5;
  db.AddImgToDb(top);
  auto* p3 = new JPolyLine();
  p3->addVertexAt(JPoint3d(0, 0, 0), 0);
  p3->addVertexAt(JPoint3d(10, 0, 1.25), 0);
  p3->addVertexAt(JPoint3d(20, 5, 2.5), 0);
  db.AddImgToDb(p3);
  JFace3dArray faces;
  faces.Add(JFace3d(JVertexArray(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(1, 1, 0),
                                 JPoint3d(0, 1, 0))));
  faces.Add(JFace3d(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 0, 1)));
  auto* solid = new JSolid(faces);
  solid->m_nColor = 0x123456 + 257;
  db.AddImgToDb(solid);

  JDatabase cur = db;
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    const std::string path = dxftest::Scratch("cycle.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(cur, path, CIntArray()), 1);
    JDatabase next;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(next, path), 1);
    auto texts = EntitiesOfType<JText>(next, "TEXT");
    ASSERT_EQ(texts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      auto* want = static_cast<JText*>(db.OpenId(i));
      EXPECT_NEAR(texts[i]->m_InsertPoint.x, want->m_InsertPoint.x, 1e-12);
      EXPECT_NEAR(texts[i]->m_InsertPoint.y, want->m_InsertPoint.y, 1e-12);
      EXPECT_EQ(texts[i]->m_nHorzAlign, want->m_nHorzAlign);
      EXPECT_EQ(texts[i]->m_nVertAlign, want->m_nVertAlign);
      EXPECT_NEAR(texts[i]->m_dAngle, want->m_dAngle, 1e-12);
    }
    auto polys = EntitiesOfType<JPolyLine>(next, "POLYLINE");
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0]->m_Points.GetSize(), 3);
    EXPECT_DOUBLE_EQ(polys[0]->m_Points[1].z, 1.25);
    auto solids = EntitiesOfType<JSolid>(next, "SOLID");
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(solids[0]->m_Faces.GetSize(), 2);
    EXPECT_EQ(solids[0]->m_nColor, 0x123456 + 257);
    cur = next;
  }
}

class DxfCommaLocale : public quortest::CommaLocaleTest {};

TEST_F(DxfCommaLocale, NumbersSurviveADecimalCommaLocale) {
  ASSERT_EQ(quortest::ProcessDecimalPoint(), ",");
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0.5, 1.25, 2.125), JPoint3d(-3.5, 4.75, 0.1), "0"));
  const std::string path = dxftest::Scratch("comma.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  EXPECT_EQ(quortest::ReadFile(path).find("0,5"), std::string::npos);
  JDatabase back;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(back, path), 1);
  auto lines = EntitiesOfType<JLine>(back, "LINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0]->m_StartPoint.y, 1.25);
  EXPECT_DOUBLE_EQ(lines[0]->m_EndPoint.z, 0.1);
}

namespace {

using dxftest::PeerLines;
using dxftest::RunPeerScript;

std::string Unhex(const std::string& hex) {
  std::string s;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    s += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return s;
}

}  // namespace

// The MTEXT rotation is read from group 50 itself (degrees), whatever state the parser
// keeps; format codes go, paragraph breaks become line breaks, escaped backslashes and
// braces stay as characters. The expected text is the peer's own plain text.
TEST(DxfImport, MTextRotationAndFormatCodes) {
  const char* script = R"PY(
import ezdxf
doc = ezdxf.new("R2018")
msp = doc.modelspace()
raw = ("First \\fArial|b1|i0;line\\Psecond {\\H2.5x;big} \\C1;red\\~x "
       "back\\\\slash \\{brace\\} \\S1/2; \\LUnder\\l\\P" + "W" * 300 + "\\Pend")
m = msp.add_mtext(raw, dxfattribs={"char_height": 2, "rotation": 30, "insert": (500000.5, 4000000.25, 0)})
doc.saveas(sys.argv[1])
print("plain", m.plain_text(fast=False).encode("utf-8").hex())
)PY";
  const std::string path = dxftest::Scratch("mtext.dxf");
  const std::string out = RunPeerScript(script, {path});
  const auto plain = PeerLines(out, "plain");
  ASSERT_EQ(plain.size(), 1u) << out;
  const std::string want = Unhex(plain[0]);
  ASSERT_NE(want.find('\n'), std::string::npos);

  // The same file as the parser reads it after a comment naming an old and a new
  // version of itself: the answer may not depend on that.
  const std::string bytes = quortest::ReadFile(path);
  for (const char* comment : {"", "999\ndxflib 2.0.0.0\n", "999\ndxflib 3.26.4.0\n"}) {
    SCOPED_TRACE(comment);
    const std::string variant = WriteScratch("mtext-variant.dxf", comment + bytes);
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, variant), 1);
    auto texts = EntitiesOfType<JText>(db, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]->m_dAngle, kPi / 6, 1e-12);
    EXPECT_EQ(texts[0]->m_sText, want);
    EXPECT_DOUBLE_EQ(texts[0]->m_InsertPoint.x, 500000.5);
  }
}

namespace {

const char* kCurvesScript = R"PY(
import ezdxf, math
version, ox, oy = sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
doc = ezdxf.new(version)
msp = doc.modelspace()
def dense(name, size, pts):
    print(name, size, ";".join("%.17g,%.17g,%.17g" % (p[0] - ox, p[1] - oy, p[2]) for p in pts))
if version != "R12":
    full = msp.add_ellipse((ox + 10, oy + 5, 0), major_axis=(8, 6, 0), ratio=0.4)
    part = msp.add_ellipse((ox, oy, 0), major_axis=(0, 20, 0), ratio=0.25, start_param=0.3, end_param=4.0)
    cp = [(ox, oy, 0), (ox + 10, oy + 20, 0), (ox + 30, oy - 10, 0), (ox + 40, oy + 15, 0), (ox + 55, oy, 2)]
    spline = msp.add_open_spline(cp, degree=3)
    r = 7.0
    arc = msp.add_rational_spline([(ox + r, oy, 0), (ox + r, oy + r, 0), (ox, oy + r, 0)], [1, math.sqrt(0.5), 1], degree=2)
    for e in (full, part):
        dense("ellipse", 10 if e is full else 20, e.construction_tool().vertices(
            [e.dxf.start_param + (e.dxf.end_param - e.dxf.start_param) * i / 4000 for i in range(4001)]))
    xs = [p[0] for p in cp]; ys = [p[1] for p in cp]; zs = [p[2] for p in cp]
    dense("spline", 0.5 * math.dist((min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs))),
          spline.construction_tool().approximate(4000))
    print("circle", r)
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(ox, oy), (ox + 1, oy), (ox + 1, oy + 1)])
blk = doc.blocks.new("TAG")
blk.add_line((0, 0), (1, 0))
ref = msp.add_blockref("TAG", (ox, oy))
ref.add_attrib("SECRET", "hidden", (ox, oy)).dxf.flags = 1
ref.add_attrib("SHOWN", "visible", (ox, oy + 2))
dim = msp.add_linear_dim(base=(ox, oy + 5), p1=(ox, oy), p2=(ox + 10, oy))
dim.render()
print("dimblock", dim.dimension.dxf.geometry)
doc.saveas(sys.argv[1])
)PY";

std::vector<JPoint3d> ParsePoints(const std::string& text) {
  std::vector<JPoint3d> pts;
  std::istringstream in(text);
  std::string one;
  while (std::getline(in, one, ';')) {
    JPoint3d p;
    std::sscanf(one.c_str(), "%lf,%lf,%lf", &p.x, &p.y, &p.z);
    pts.push_back(p);
  }
  return pts;
}

double DistanceToPolyline(const JPoint3d& p, const std::vector<JPoint3d>& line) {
  double best = 1e300;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const JPoint3d& a = line[i];
    const JPoint3d& b = line[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double len2 = dx * dx + dy * dy + dz * dz;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y, ez = a.z + t * dz - p.z;
    best = std::min(best, std::sqrt(ex * ex + ey * ey + ez * ez));
  }
  return best;
}

}  // namespace

// Ellipses and splines come in as polylines within the smoothing tolerance (the gap a
// 24-piece circle of the curve's size leaves), dimensions as references to their
// blocks; invisible attributes are reported, never shown or lost silently.
// The same drawing at the origin and at survey coordinates gives the same polylines.
TEST(DxfImport, CurvesDimensionsAndWhatCannotComeIn) {
  for (const char* version : {"R2018", "R12"}) {
    std::vector<std::vector<JPoint3d>> first;  // the polylines read at the origin
    for (const auto& [ox, oy] : {std::pair{0.0, 0.0}, std::pair{500000.0, 4000000.0}}) {
      SCOPED_TRACE(std::string(version) + " at " + std::to_string(ox));
      const std::string path = dxftest::Scratch(std::string("curves-") + version + ".dxf");
      const std::string out =
          RunPeerScript(kCurvesScript, {path, version, std::to_string(ox), std::to_string(oy)});
      plat::UiRecorder ui;
      plat::ScopedUiHost host(&ui);
      JDatabase db;
      ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);

      // What the file holds and cannot come in is named once, by kind.
      quortest::DropFontNotices(ui.diagnostics);
      ASSERT_EQ(ui.diagnostics.size(), 1u);
      const std::string& note = ui.diagnostics[0];
      EXPECT_NE(note.find("1 ATTRIB (invisible)"), std::string::npos) << note;
      EXPECT_EQ(note.find("HATCH"), std::string::npos) << note;
      std::vector<std::string> texts;
      for (JText* t : EntitiesOfType<JText>(db, "TEXT")) texts.push_back(t->m_sText);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), "visible"), 1);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), "hidden"), 0);

      // The dimension shows through its own block.
      const std::string dimBlock = PeerLines(out, "dimblock").at(0);
      int dims = 0;
      for (JBlock* b : EntitiesOfType<JBlock>(db, "BLOCK")) {
        if (b->m_sBlockName != dimBlock) continue;
        ++dims;
        const int def = db.FindBlockTable(dimBlock);
        ASSERT_GE(def, 0);
        EXPECT_GT(static_cast<JBlockTable*>(db.OpenId(def))->m_images.GetSize(), 2);
      }
      EXPECT_EQ(dims, 1);

      if (std::string(version) == "R12") continue;
      auto polys = EntitiesOfType<JPolyLine>(db, "POLYLINE");
      ASSERT_EQ(polys.size(), 5u);
      // The hatch comes in as its filled outline.
      const JPolyLine* hatch = polys.back();
      EXPECT_EQ(hatch->m_bFill, 1);
      EXPECT_EQ(hatch->m_nColor, 2);
      EXPECT_EQ(hatch->m_Points.GetSize(), 3);
      polys.pop_back();
      std::vector<std::vector<JPoint3d>> mine;
      for (JPolyLine* p : polys) {
        std::vector<JPoint3d> v;
        for (int i = 0; i < p->m_Points.GetSize(); ++i)
          v.push_back(JPoint3d(p->m_Points[i].x - ox, p->m_Points[i].y - oy, p->m_Points[i].z));
        if (p->m_bClosed) v.push_back(v.front());
        mine.push_back(v);
      }
      EXPECT_EQ(polys[0]->m_bClosed, 1);
      EXPECT_EQ(polys[1]->m_bClosed, 0);
      std::vector<std::string> curves = PeerLines(out, "ellipse");
      const std::vector<std::string> splines = PeerLines(out, "spline");
      curves.insert(curves.end(), splines.begin(), splines.end());
      ASSERT_EQ(curves.size(), 3u);
      for (std::size_t c = 0; c < curves.size(); ++c) {
        SCOPED_TRACE(curves[c].substr(0, 20));
        const double size = std::stod(curves[c]);
        const std::vector<JPoint3d> peer = ParsePoints(curves[c].substr(curves[c].find(' ') + 1));
        const double gap = size * (1 - std::cos(kPi / 24));
        // Both ends where the peer has them, every vertex on the curve, and no part of
        // the curve farther from the polyline than the tolerance.
        for (const auto& [a, b] : {std::pair{mine[c].front(), peer.front()},
                                   std::pair{mine[c].back(), peer.back()}})
          EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 1e-9 * size);
        double onCurve = 0, apart = 0;
        for (const JPoint3d& p : mine[c]) onCurve = std::max(onCurve, DistanceToPolyline(p, peer));
        for (const JPoint3d& p : peer) apart = std::max(apart, DistanceToPolyline(p, mine[c]));
        EXPECT_LT(onCurve, 1e-4 * gap);
        EXPECT_LT(apart, gap);
        EXPECT_GT(apart, 0);
      }
      // The rational quadratic spline is an exact quarter circle.
      const double r = std::stod(PeerLines(out, "circle").at(0));
      EXPECT_GT(mine[3].size(), 3u);
      for (const JPoint3d& p : mine[3]) EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-9 * r);
      if (first.empty()) {
        first = mine;
      } else {
        ASSERT_EQ(first.size(), mine.size());
        for (std::size_t c = 0; c < mine.size(); ++c) {
          ASSERT_EQ(first[c].size(), mine[c].size());
          for (std::size_t i = 0; i < mine[c].size(); ++i) {
            EXPECT_NEAR(first[c][i].x, mine[c][i].x, 1e-6);
            EXPECT_NEAR(first[c][i].y, mine[c][i].y, 1e-6);
          }
        }
      }
    }
  }
}

// The suite's own dimensions survive its own export and import: each comes back as a
// reference to the block the file draws it with, the block the peer names for it.
TEST(DxfImport, OwnDimensionsComeBackThroughTheirBlocks) {
  for (const double ox : {0.0, 500000.0}) {
    SCOPED_TRACE(ox);
    const double oy = ox * 8;
    JDatabase db;
    db.AddImgToDb(new JLine(JPoint3d(ox, oy, 0), JPoint3d(ox + 1, oy, 0), "0"));
    for (int kind : {JDimLinear::Aligned, JDimLinear::Rotated, JDimLinear::Aligned}) {
      auto* d = new JDimLinear();
      d->m_nKind = kind;
      d->m_pt1 = JPoint3d(ox, oy, 0);
      d->m_pt2 = JPoint3d(ox + 10 * kind + 10, oy + 4, 0);
      d->m_ptDim = JPoint3d(ox + 5, oy + 8, 0);
      db.AddImgToDb(d);
    }
    const std::string path = dxftest::Scratch("dims.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
    const char* script = R"PY(
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for d in doc.modelspace().query("DIMENSION"):
    print("dim", d.dxf.geometry, len(doc.blocks.get(d.dxf.geometry)))
)PY";
    const std::string out = RunPeerScript(script, {path});
    const auto peer = PeerLines(out, "dim");
    ASSERT_EQ(peer.size(), 3u) << out;

    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    JDatabase back;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(back, path), 1);
    EXPECT_TRUE(ui.diagnostics.empty()) << ui.diagnostics.front();
    auto refs = EntitiesOfType<JBlock>(back, "BLOCK");
    ASSERT_EQ(refs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const int def = back.FindBlockTable(refs[i]->m_sBlockName);
      ASSERT_GE(def, 0);
      EXPECT_EQ(refs[i]->m_sBlockName + " " +
                    std::to_string(static_cast<JBlockTable*>(back.OpenId(def))->m_images.GetSize()),
                peer[i]);
      EXPECT_EQ(refs[i]->m_ptInsert.x, 0.0);
    }
    // Another round keeps them, each with its block.
    ASSERT_EQ(JDatabaseDxf::SaveDxf(back, path, CIntArray()), 1);
    JDatabase again;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(again, path), 1);
    auto kept = EntitiesOfType<JBlock>(again, "BLOCK");
    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const int def = again.FindBlockTable(kept[i]->m_sBlockName);
      ASSERT_GE(def, 0);
      EXPECT_EQ(std::to_string(static_cast<JBlockTable*>(again.OpenId(def))->m_images.GetSize()),
                peer[i].substr(peer[i].find(' ') + 1));
    }
  }
}

// A file cut short is refused, whatever the point of the cut: the caller's drawing is
// not replaced by the part before it.
TEST(DxfImport, ACutFileFailsAndLeavesTheDrawing) {
  const std::string whole = dxftest::Scratch("whole.dxf");
  MakePeerFile(whole);
  const std::string bytes = quortest::ReadFile(whole);
  const std::size_t eof = bytes.rfind("EOF");
  const std::size_t endsec = bytes.rfind("ENDSEC");
  ASSERT_NE(eof, std::string::npos);
  ASSERT_NE(endsec, std::string::npos);
  // The file up to the code line of the group whose value starts at `at`.
  auto before = [&](std::size_t at) {
    return bytes.substr(0, bytes.rfind('\n', bytes.rfind('\n', at - 1) - 1) + 1);
  };
  const std::pair<const char*, std::string> cuts[] = {
      {"quarter", bytes.substr(0, bytes.size() / 4)},
      {"half", bytes.substr(0, bytes.size() / 2)},
      {"no EOF", before(eof)},
      {"no ENDSEC", before(endsec)},
  };
  for (const auto& [name, text] : cuts) {
    SCOPED_TRACE(name);
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    JDatabase db;
    Seed(db);
    EXPECT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("cut.dxf", text)), 0);
    ASSERT_EQ(db.m_ImageArray.GetSize(), 1);
    EXPECT_EQ(db.OpenId(0)->m_sLayer, "keep");
    EXPECT_EQ(db.m_LayerArray.size(), 1u);
    EXPECT_EQ(ui.diagnostics.size(), 1u);
  }
  // The whole file still reads, and so does one with something after its end.
  JDatabase db;
  EXPECT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("tail.dxf", bytes + "junk after the end\n")), 1);
  EXPECT_EQ(EntitiesOfType<JLine>(db, "LINE").size(), 1u);
}

// \U+ escapes come back as the characters: four digits, five above the basic plane,
// eight as the peer writes them, surrogate pairs as older writers left them. Texts
// the peer writes into an R12 file in a Western code page and into a UTF-8 R2018 file
// read as the peer wrote them.
TEST(DxfImport, UnicodeEscapesAndPeerTexts) {
  const std::string texts[] = {"€1 prix", "中文A", "smile 😀", "𠀀 ext B", "Äpfel"};
  std::string list;  // the texts as a Python list, through hex so that no quoting matters
  for (const std::string& t : texts) {
    list += "bytes.fromhex('";
    for (unsigned char c : t) {
      char buf[3];
      std::snprintf(buf, sizeof buf, "%02x", c);
      list += buf;
    }
    list += "').decode('utf-8'),";
  }
  const std::string script = "import ezdxf\ntexts = [" + list + R"PY(]
doc = ezdxf.new(sys.argv[2])
if sys.argv[2] == "R12":
    doc.header["$DWGCODEPAGE"] = "ANSI_1252"
for i, t in enumerate(texts):
    doc.modelspace().add_text(t, dxfattribs={"insert": (500000, 4000000 + i)})
doc.saveas(sys.argv[1])
)PY";
  for (const char* version : {"R12", "R2018"}) {
    SCOPED_TRACE(version);
    const std::string path = dxftest::Scratch(std::string("peer-texts-") + version + ".dxf");
    RunPeerScript(script, {path, version});
    if (std::string(version) == "R12") {
      // The peer had to escape what code page 1252 lacks.
      EXPECT_NE(quortest::ReadFile(path).find("\\U+"), std::string::npos);
    }
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    auto read = EntitiesOfType<JText>(db, "TEXT");
    ASSERT_EQ(read.size(), std::size(texts));
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i]->m_sText, texts[i]);
  }

  const std::pair<const char*, const char*> escapes[] = {
      {"\\U+00B0C", "°C"},                  // four digits, then a letter
      {"\\U+1F600", "😀"},                  // five digits
      {"\\U+20000", "𠀀"},                  // five digits
      {"\\u+0001f600!", "😀!"},             // eight digits, lower case
      {"\\U+D83D\\U+DE00", "😀"},           // a surrogate pair
      {"\\U+D83D alone", "\\U+D83D alone"},  // half a pair is text
      {"\\U+12G", "\\U+12G"},
  };
  for (const auto& [raw, want] : escapes) {
    SCOPED_TRACE(raw);
    JDatabase db;
    const std::string text = std::string("0\nSECTION\n2\nENTITIES\n") +
                             "0\nTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n" + raw +
                             "\n0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("escape.dxf", text)), 1);
    EXPECT_EQ(static_cast<JText*>(db.OpenId(0))->m_sText, want);
  }
}

// Damaged curves and a dimension without its block neither hang nor crash the reader:
// they are named in the note.
TEST(DxfImport, DamagedEntitiesAreReported) {
  auto spline = [](const std::string& knots, const std::string& points) {
    return "0\nSPLINE\n8\n0\n70\n8\n71\n2\n72\n6\n73\n3\n74\n0\n" + knots + points;
  };
  const std::string threePoints =
      "10\n0\n20\n0\n30\n0\n10\n1\n20\n1\n30\n0\n10\n2\n20\n0\n30\n0\n";
  const std::pair<const char*, std::string> cases[] = {
      // five knots of six, knots going back, a knot that is no number
      {"SPLINE (damaged)", spline("40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n", threePoints)},
      {"SPLINE (damaged)", spline("40\n0\n40\n0\n40\n1\n40\n0\n40\n1\n40\n1\n", threePoints)},
      {"SPLINE (damaged)", spline("40\n0\n40\n0\n40\n0\n40\nnan\n40\n1\n40\n1\n", threePoints)},
      // degree 0
      {"SPLINE (damaged)",
       "0\nSPLINE\n8\n0\n70\n8\n71\n0\n72\n3\n73\n3\n74\n0\n40\n0\n40\n0\n40\n1\n" +
           threePoints},
      // no major axis
      {"ELLIPSE (degenerate)",
       "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n"
       "40\n0.5\n41\n0\n42\n1\n"},
      {"DIMENSION (without its block)",
       "0\nDIMENSION\n8\n0\n2\n*D9\n10\n0\n20\n0\n30\n0\n70\n1\n"
       "13\n0\n23\n0\n33\n0\n14\n1\n24\n0\n34\n0\n"},
  };
  const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
  for (const auto& [kind, entity] : cases) {
    SCOPED_TRACE(entity);
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    JDatabase db;
    const std::string text = "0\nSECTION\n2\nENTITIES\n" + line + entity + "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("damaged.dxf", text)), 1);
    EXPECT_EQ(db.m_ImageArray.GetSize(), 1);
    ASSERT_EQ(ui.diagnostics.size(), 1u);
    EXPECT_NE(ui.diagnostics[0].find(std::string("1 ") + kind), std::string::npos)
        << ui.diagnostics[0];
  }
  // Parameters far beyond one turn and a spline far from the origin still come in.
  const std::string ellipse =
      "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n40\n0.5\n";
  const std::string text =
      "0\nSECTION\n2\nENTITIES\n" + ellipse + "41\n1e300\n42\n-1e300\n" +
      ellipse + "41\n1\n42\n7.2831853071795862\n" +  // a whole turn from parameter 1
      spline("40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n",
             "10\n39000000\n20\n4000000\n30\n0\n10\n39000001\n20\n4000001\n30\n0\n"
             "10\n39000002\n20\n4000000\n30\n0\n") +
      "0\nENDSEC\n0\nEOF\n";
  JDatabase db;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("huge.dxf", text)), 1);
  auto polys = EntitiesOfType<JPolyLine>(db, "POLYLINE");
  ASSERT_EQ(polys.size(), 3u);
  EXPECT_GT(polys[0]->m_Points.GetSize(), 2);
  EXPECT_EQ(polys[1]->m_bClosed, 1);
  EXPECT_GE(polys[1]->m_Points.GetSize(), 24);
  EXPECT_NEAR(polys[2]->m_Points[polys[2]->m_Points.GetSize() - 1].x, 39000002, 1e-6);
}

// A spline given by fit points only passes through every one of them; with its end
// tangents stored it is the cubic the peer constructs for it, within the tolerance.
TEST(DxfImport, FitPointSplinesPassThroughTheirPoints) {
  const char* script = R"PY(
import ezdxf, math
from ezdxf.math import fit_points_to_cad_cv
ox, oy = float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.new("R2018")
msp = doc.modelspace()
fit = [(ox, oy, 0), (ox + 10, oy + 8, 0), (ox + 18, oy + 3, 1), (ox + 30, oy + 12, 0), (ox + 33, oy, 0)]
tangents = [(1, 2, 0), (0, -1, 0)]
with_t = msp.add_spline(fit)
with_t.dxf.start_tangent = tangents[0]
with_t.dxf.end_tangent = tangents[1]
plain = msp.add_spline(fit)
doc.saveas(sys.argv[1])
curve = fit_points_to_cad_cv(fit, tangents=tangents)
xs = [p[0] for p in curve.control_points]; ys = [p[1] for p in curve.control_points]; zs = [p[2] for p in curve.control_points]
print("size", 0.5 * math.dist((min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs))))
print("dense", ";".join("%.17g,%.17g,%.17g" % (p[0] - ox, p[1] - oy, p[2]) for p in curve.approximate(4000)))
print("fit", ";".join("%.17g,%.17g,%.17g" % (p[0] - ox, p[1] - oy, p[2]) for p in fit))
)PY";
  for (const double ox : {0.0, 500000.0}) {
    SCOPED_TRACE(ox);
    const double oy = ox * 8;
    const std::string path = dxftest::Scratch("fit.dxf");
    const std::string out = RunPeerScript(script, {path, std::to_string(ox), std::to_string(oy)});
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    auto polys = EntitiesOfType<JPolyLine>(db, "POLYLINE");
    ASSERT_EQ(polys.size(), 2u);
    std::vector<std::vector<JPoint3d>> mine;
    for (JPolyLine* p : polys) {
      std::vector<JPoint3d> v;
      for (int i = 0; i < p->m_Points.GetSize(); ++i)
        v.push_back(JPoint3d(p->m_Points[i].x - ox, p->m_Points[i].y - oy, p->m_Points[i].z));
      mine.push_back(v);
    }
    for (const auto& v : mine) {
      for (const JPoint3d& f : ParsePoints(PeerLines(out, "fit").at(0))) {
        double nearest = 1e300;
        for (const JPoint3d& p : v)
          nearest = std::min(nearest, std::hypot(p.x - f.x, p.y - f.y, p.z - f.z));
        EXPECT_LT(nearest, 1e-6) << f.x << "," << f.y;
      }
    }
    const double gap = std::stod(PeerLines(out, "size").at(0)) * (1 - std::cos(kPi / 24));
    const std::vector<JPoint3d> peer = ParsePoints(PeerLines(out, "dense").at(0));
    double onCurve = 0, apart = 0;
    for (const JPoint3d& p : mine[0]) onCurve = std::max(onCurve, DistanceToPolyline(p, peer));
    for (const JPoint3d& p : peer) apart = std::max(apart, DistanceToPolyline(p, mine[0]));
    EXPECT_LT(onCurve, 1e-3 * gap);
    EXPECT_LT(apart, gap);
  }
}

// A dimension inside a block definition may name a block that is defined after it.
TEST(DxfImport, ADimensionInABlockFindsItsLaterBlock) {
  auto file = [](const std::string& dimBlock) {
    return "0\nSECTION\n2\nBLOCKS\n"
           "0\nBLOCK\n8\n0\n2\nPLAN\n70\n0\n10\n0\n20\n0\n30\n0\n"
           "0\nDIMENSION\n8\n0\n2\n" +
           dimBlock +
           "\n10\n0\n20\n0\n30\n0\n70\n1\n13\n0\n23\n0\n33\n0\n14\n1\n24\n0\n34\n0\n"
           "0\nENDBLK\n8\n0\n"
           "0\nBLOCK\n8\n0\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n"
           "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
           "0\nENDBLK\n8\n0\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n"
           "0\nINSERT\n8\n0\n2\nPLAN\n10\n0\n20\n0\n30\n0\n"
           "0\nENDSEC\n0\nEOF\n";
  };
  for (const std::string& name : {std::string("*D1"), std::string("*D2")}) {
    SCOPED_TRACE(name);
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("later.dxf", file(name))), 1);
    const int plan = db.FindBlockTable("PLAN");
    ASSERT_GE(plan, 0);
    const JImageArray& parts = static_cast<JBlockTable*>(db.OpenId(plan))->m_images;
    ASSERT_EQ(parts.GetSize(), 1);
    EXPECT_EQ(static_cast<JBlock*>(parts.GetAt(0))->m_sBlockName, name);
    // The block that never came is named; the one that came later is not.
    EXPECT_EQ(ui.diagnostics.size(), name == "*D1" ? 0u : 1u);
  }
}

// The drawing's extent after a read covers the polylines' widths and bends, worked out
// by hand: a wide line (half width 1), a half circle of radius 5 below its chord and a
// heavy polyline that widens to 4. The same drawing far from the origin gives the same
// extent about its own corner.
TEST(DxfImport, DrawingExtentCoversWidthsAndBends) {
  for (const JPoint3d& o : {JPoint3d(0, 0, 0), JPoint3d(512000, 4231000, 112)}) {
    SCOPED_TRACE(o.x > 0 ? "survey coordinates" : "origin");
    auto num = [](double v) { return plat::CFormat("%.6f", v); };
    auto lw = [&](const std::string& extra, std::initializer_list<std::pair<double, double>> pts,
                  const std::string& vertexExtra) {
      std::string s = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(pts.size()) + "\n70\n0\n38\n" +
                      num(o.z) + "\n" + extra;
      for (const auto& [x, y] : pts)
        s += "10\n" + num(o.x + x) + "\n20\n" + num(o.y + y) + "\n" + vertexExtra;
      return s;
    };
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    text += lw("43\n2.0\n", {{0, 0}, {10, 0}}, "");
    text += lw("", {{20, 0}, {30, 0}}, "42\n1.0\n");
    text += "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n" + num(o.z) + "\n70\n0\n";
    for (const auto& [x, w0, w1] : {std::tuple{40.0, 0.0, 4.0}, std::tuple{50.0, 4.0, 4.0}})
      text += "0\nVERTEX\n8\n0\n10\n" + num(o.x + x) + "\n20\n" + num(o.y) + "\n30\n" + num(o.z) +
              "\n40\n" + num(w0) + "\n41\n" + num(w1) + "\n";
    text += "0\nSEQEND\n8\n0\n0\nENDSEC\n0\nEOF\n";
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, WriteScratch("extent.dxf", text)), 1);
    ASSERT_EQ(EntitiesOfType<JPolyLine>(db, "POLYLINE").size(), 3u);
    const JBoundingBox& box = db.m_ImageArray.m_Box;
    const double tol = 1e-9 * 50;
    EXPECT_NEAR(box.ptMin.x - o.x, 0, tol);
    EXPECT_NEAR(box.ptMax.x - o.x, 50, tol);
    EXPECT_NEAR(box.ptMin.y - o.y, -5, tol);
    EXPECT_NEAR(box.ptMax.y - o.y, 2, tol);
    EXPECT_NEAR(box.ptMin.z - o.z, 0, tol);
    EXPECT_NEAR(box.ptMax.z - o.z, 0, tol);
  }
}

namespace {

// 3-D faces over a text, a SOLID, a solid hatch with a round hole and a patterned one.
// For each test point ezdxf says, from the hatch's own boundary paths, whether the solid
// hatch covers it (even-odd, as the file's normal style fills).
const char* kFacesAndHatches = R"PY(
import ezdxf
from ezdxf import path as ezpath
from ezdxf.math import is_point_in_polygon_2d, Vec2
ox, oy = float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_3dface([(ox, oy, 5), (ox + 30, oy, 6), (ox + 30, oy + 30, 7)], dxfattribs={"layer": "T"})
msp.add_3dface([(ox, oy, 5), (ox + 30, oy + 30, 7), (ox, oy + 30, 6)], dxfattribs={"layer": "T"})
msp.add_text("UNDER THE FACES", dxfattribs={"height": 2, "insert": (ox + 5, oy + 14)})
msp.add_solid([(ox + 40, oy), (ox + 50, oy), (ox + 40, oy + 10), (ox + 50, oy + 10)], dxfattribs={"color": 4})
solid = msp.add_hatch(color=1)
solid.paths.add_polyline_path([(ox + 60, oy), (ox + 80, oy), (ox + 80, oy + 20), (ox + 60, oy + 20)], flags=1)
hole = solid.paths.add_edge_path(flags=0)
hole.add_arc((ox + 70, oy + 10), 4, 0, 360)
pattern = msp.add_hatch()
pattern.set_pattern_fill("ANSI31", color=3, scale=2, angle=45)
edges = pattern.paths.add_edge_path(flags=1)
for a, b in [((90, 0), (100, 0)), ((100, 0), (100, 10)), ((100, 10), (90, 10)), ((90, 10), (90, 0))]:
    edges.add_line((ox + a[0], oy + a[1]), (ox + b[0], oy + b[1]))
doc.saveas(sys.argv[1])
rings = [[Vec2(v) for v in p.flattening(0.001)] for p in ezpath.from_hatch(solid)]
for x, y in [(62, 2), (70, 10), (70, 15), (73, 10), (75, 10), (79, 19), (85, 10)]:
    q = Vec2(ox + x, oy + y)
    inside = sum(1 for r in rings if is_point_in_polygon_2d(q, r) > 0) % 2
    print("covers %g %g %d" % (x, y, inside))
)PY";

// Even-odd fill of a polygon, as the preview's device fills a filled polyline.
bool FillCovers(const std::vector<JPoint3d>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const JPoint3d& a = poly[i];
    const JPoint3d& b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

// A drawing's 3-D faces show as their edges in a plan, so the labels under them stay
// visible, while a SOLID stays filled; hatches come in as filled outlines, a solid one
// covering what its boundary covers (holes open) and a patterned one keeping its
// pattern, angle and scale.
TEST(DxfImport, FacesAsEdgesAndHatchesAsFills) {
  for (const JPoint3d o : {JPoint3d(0, 0, 0), JPoint3d(500000.0, 4000000.0, 0)}) {
    SCOPED_TRACE(o.x);
    const std::string path = dxftest::Scratch("faces-hatches.dxf");
    const std::string out = RunPeerScript(kFacesAndHatches, {path, std::to_string(o.x), std::to_string(o.y)});
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    for (const std::string& d : ui.diagnostics) EXPECT_EQ(d.find("HATCH"), std::string::npos) << d;

    auto solids = EntitiesOfType<JSolid>(db, "SOLID");
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_EQ(solids[0]->m_Faces.GetSize(), 2);
    EXPECT_EQ(solids[0]->m_nDisplayMode, JSolid::kMeshOnly);
    EXPECT_NE(solids[1]->m_nDisplayMode, JSolid::kMeshOnly);

    // Drawn: the faces as lines only, the SOLID filled, the text on top of nothing.
    plat::CRecordDC faces, flat;
    solids[0]->Draw(&faces, o, 10.0, 0);
    solids[1]->Draw(&flat, o, 10.0, 0);
    EXPECT_TRUE(faces.OfKind(plat::DrawOp::Polygon).empty());
    const auto edges = faces.OfKind(plat::DrawOp::Line);
    EXPECT_EQ(edges.size(), 6u);
    for (const auto* op : edges)
      for (const auto& p : op->pts) EXPECT_TRUE((p.x == 0 || p.x == 300) || (p.y == 0 || p.y == 300)) << p.x << "," << p.y;
    EXPECT_EQ(flat.OfKind(plat::DrawOp::Polygon).size(), 1u);

    auto polys = EntitiesOfType<JPolyLine>(db, "POLYLINE");
    ASSERT_EQ(polys.size(), 2u);
    JPolyLine* filled = polys[0];
    JPolyLine* hatched = polys[1];
    EXPECT_EQ(filled->m_bFill, 1);
    EXPECT_EQ(plat::AsciiLower(filled->m_sHatch), "solid");
    EXPECT_EQ(filled->m_nColor, 1);
    std::vector<JPoint3d> outline;
    for (int i = 0; i < filled->m_Points.GetSize(); ++i)
      outline.push_back(JPoint3d(filled->m_Points[i].x - o.x, filled->m_Points[i].y - o.y, 0));
    const std::vector<std::string> covers = PeerLines(out, "covers");
    ASSERT_EQ(covers.size(), 7u);
    int holes = 0;
    for (const std::string& c : covers) {
      double x = 0, y = 0;
      int in = 0;
      ASSERT_EQ(std::sscanf(c.c_str(), "%lf %lf %d", &x, &y, &in), 3);
      EXPECT_EQ(FillCovers(outline, x, y), in == 1) << c;
      holes += in == 0;
    }
    EXPECT_GE(holes, 2);
    // The device draws that one polygon.
    plat::CRecordDC fill;
    filled->Draw(&fill, o, 1.0, 0);
    EXPECT_EQ(fill.OfKind(plat::DrawOp::Polygon).size(), 1u);

    EXPECT_EQ(hatched->m_bFill, 1);
    EXPECT_EQ(hatched->m_sHatch, "ANSI31");
    EXPECT_EQ(hatched->m_nColor, 3);
    EXPECT_NEAR(hatched->GetPatternAngle(), kPi / 4, 1e-12);
    EXPECT_NEAR(hatched->GetPatternScale(), 2.0, 1e-12);
    EXPECT_EQ(hatched->m_Points.GetSize(), 4);
  }
}
