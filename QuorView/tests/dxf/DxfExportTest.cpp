// The DXF writer, read back by ezdxf (an independent reader) and by our own reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "DxfTestSupport.h"
#include "QuorFullDisk.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JLayer.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JLine.h"
#include "QuorView/JLineType.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/JVertexArray.h"
#include "QuorViewTestGeom.h"
#include "UiRecorder.h"
#include "platform/NumText.h"

namespace {

using quortest::viewgeom::kPi;
// Values from 0 to 256 are colour indexes, so a true colour is stored as its 24-bit value plus
// 257; red becomes 255 + 257 = 512.
constexpr int kModelRed = 0x0000FF + 257;  // the model keeps red in the lowest byte

JSolid* Cube() {
  JFace3dArray faces;
  const JPoint3d p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Each row walks round one face by corner number, {4, 5, 6, 7} being the top at z = 1. The
  // corners run so that every face's normal points out of the cube; keep that direction when
  // changing a row.
  const int q[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                       {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : q) faces.Add(JFace3d(JVertexArray(p[f[0]], p[f[1]], p[f[2]], p[f[3]])));
  return new JSolid(faces);
}

JPolyLine* DxfPoly(std::initializer_list<JPoint3d> pts, int closed) {
  auto* p = new JPolyLine();
  // Every vertex goes in with a bulge of 0, so the outline is made of straight segments. A caller
  // that wants an arc sets an entry of m_Bulges afterwards, which works because the vertices
  // already exist then.
  for (const JPoint3d& v : pts) p->addVertexAt(v, 0.0);
  p->m_bClosed = closed;
  return p;
}

// A drawing with one entity of each kind the writer handles.
void FillDrawing(JDatabase& db) {
  JLayer walls("W", "walls", 0xFF0000 + 257);  // blue: the model keeps red in the low byte
  walls.Setflags(5);
  db.m_LayerArray.push_back(walls);
  // The writer needs a layer "0" in any case, so this one with colour 3 tests that the two become
  // a single record that keeps the drawing's colour.
  db.m_LayerArray.push_back(JLayer("0", "0", 3));
  // The lower-case name matches the writer's own "Standard" style except for case, and the test on
  // styles expects one record for both.
  db.m_FontArray.push_back(JFont("standard", "standard", "txt.shx", "", 2.5, 1.0));
  db.m_FontArray.push_back(JFont("HZ", "hanzi", "simsun.ttf", "", 3.0, 0.8));

  auto* line = new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), "walls");
  line->m_nColor = kModelRed;
  line->m_dWidth = 2.5;  // thickness
  line->m_sLineType = "DASHED";
  line->m_dLineTypeScale = 3.0;
  // The numbers at the ends of these lines are the ids the entities get from the order of adding.
  // Another test opens the solid as id 6, so a new entity belongs at the end of the list.
  db.AddImgToDb(line);                                                         // 0
  auto* arc = new JArc(JPoint3d(1, 2, 0), 5, kPi / 2, 0, 1, "0");              // clockwise
  db.AddImgToDb(arc);                                                          // 1
  auto* circle = new JCircle(JPoint3d(3, 4, 5), 2, "0");
  circle->m_ptCircleNormal = JPoint3d(0, 0, -1);
  db.AddImgToDb(circle);                                                       // 2
  db.AddImgToDb(DxfPoly({{0, 0, 1}, {5, 0, 2}, {5, 5, 3.5}}, 0));                 // 3: 3-D
  JPolyLine* flat = DxfPoly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 1);
  // The bulge belongs to the segment that starts at vertex 1, the one from (4, 0) to (4, 4).
  flat->m_Bulges[1] = 0.5;
  db.AddImgToDb(flat);                                                         // 4
  auto* text = new JText(JPoint3d(7, 8, 0), "中文 text", 1, 1, "HZ", 2.0, 0.8);
  db.AddImgToDb(text);                                                         // 5
  JSolid* cube = Cube();
  JPoint3dArray pent;
  // The pentagon has radius 1 round (5, 0), well clear of the origin. A corner that the writer
  // failed to fill in would sit at zero and stand out.
  for (int i = 0; i < 5; ++i)
    pent.Add(JPoint3d(std::cos(2 * kPi * i / 5) + 5, std::sin(2 * kPi * i / 5), 0));
  cube->m_Faces.Add(JFace3d(JVertexArray(pent)));
  db.AddImgToDb(cube);                                                         // 6
  auto* def = new JBlockTable();
  def->m_sBlockName = "door";
  def->m_ptBase = JPoint3d(1, 1, 0);
  // The definition's line is on layer "0" and belongs to the block, so it has to appear under the
  // block and must not be counted as a model-space line.
  def->m_images.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  db.AddImgToDb(def);                                                          // 7
  db.AddImgToDb(new JBlock(JPoint3d(20, 0, 0), "door", JPoint3d(2, 2, 1), 0));  // 8
  auto* gone = new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 1), "0");
  // The entity stays in the database and keeps its id 9, but is marked as erased, so an export has
  // to pass over it.
  gone->m_bErase = 1;
  db.AddImgToDb(gone);                                                         // 9
}

// Each printed line starts with a key, followed by a space and the values. RunPeer() splits at
// that first space and the tests compare the rest as text, so a change to a key or to the order of
// the values here must be matched in the expectations.
const char* kPeerScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("audit_errors", len(auditor.errors))
for e in auditor.errors:
    print("audit_error", e.message)
handles = set()
def walk(entities, where):
    for e in entities:
        h = e.dxf.handle
        print("entity", where, e.dxftype(), h)
        if e.dxftype() == "LINE":
            print("line_color", e.dxf.color, hex(e.dxf.true_color) if e.dxf.hasattr("true_color") else "none")
            print("line_thickness", e.dxf.thickness, e.dxf.linetype, e.dxf.ltscale, e.dxf.lineweight)
        if e.dxftype() == "ARC":
            print("arc", e.dxf.start_angle, e.dxf.end_angle)
        if e.dxftype() == "CIRCLE":
            print("circle_extrusion", tuple(e.dxf.extrusion), tuple(e.dxf.center))
        if e.dxftype() == "POLYLINE":
            print("poly3d", e.is_3d_polyline, ";".join("%g,%g,%g" % tuple(v.dxf.location) for v in e.vertices))
        if e.dxftype() == "LWPOLYLINE":
            print("lwpoly", e.closed, ";".join("%g,%g,%g" % (p[0], p[1], p[4]) for p in e.get_points()))
        if e.dxftype() == "TEXT":
            print("text", e.dxf.text, e.dxf.halign, e.dxf.valign, tuple(e.get_placement()[1])[:2], e.dxf.style)
        if e.dxftype() == "3DFACE":
            print("face", len(set(tuple(v) for v in e.wcs_vertices())))
        if e.dxftype() == "INSERT":
            print("insert", e.dxf.name, tuple(e.dxf.insert), e.dxf.xscale)
        if e.dxftype() == "DIMENSION":
            print("dim", e.dxf.geometry, e.dxf.dimstyle)
walk(doc.modelspace(), "model")
for b in doc.blocks:
    if not b.name.lower().startswith("*model") and not b.name.lower().startswith("*paper"):
        walk(b, "block:" + b.name)
for layer in doc.layers:
    print("layer", layer.dxf.name, layer.dxf.flags, layer.dxf.color, hex(layer.dxf.true_color) if layer.dxf.hasattr("true_color") else "none")
for s in doc.styles:
    print("style", s.dxf.name, s.dxf.handle)
)PY";

std::multimap<std::string, std::string> RunPeer(const std::string& path, std::string& raw) {
  const int rc = quortest::RunPython(kPeerScript, {path}, raw);
  // This is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
  // After a failure the map holds whatever was printed, and the caller's checks then fail too.
  EXPECT_EQ(rc, 0) << "ezdxf (python3-ezdxf, installed by scripts/setup) failed:\n" << raw;
  std::multimap<std::string, std::string> out;
  std::istringstream in(raw);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t sp = line.find(' ');
    // A line without a space becomes a key with an empty value. A multimap keeps entries of the
    // same key in the order they were inserted, so All() returns them in the order the script
    // printed them; the test on faces relies on that.
    out.emplace(line.substr(0, sp), sp == std::string::npos ? "" : line.substr(sp + 1));
  }
  return out;
}

std::vector<std::string> All(const std::multimap<std::string, std::string>& m,
                             const std::string& key) {
  std::vector<std::string> v;
  for (auto [a, b] = m.equal_range(key); a != b; ++a) v.push_back(a->second);
  return v;
}

std::string One(const std::multimap<std::string, std::string>& m, const std::string& key) {
  const auto v = All(m, key);
  return v.empty() ? std::string("<none>") : v.front();
}

}  // namespace

TEST(DxfExport, PeerReadsEveryKindWithColoursHandlesAndGeometry) {
  JDatabase db;
  FillDrawing(db);
  const std::string path = dxftest::Scratch("kinds.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  std::string raw;
  const auto peer = RunPeer(path, raw);
  SCOPED_TRACE(raw);
  EXPECT_EQ(One(peer, "audit_errors"), "0");

  // Red stays red: 0xFF0000 in group 420.
  EXPECT_EQ(One(peer, "line_color"), "1 0xff0000");
  // The four values are thickness, line type, line-type scale and line weight; -1 means that the
  // weight is taken from the layer.
  EXPECT_EQ(One(peer, "line_thickness"), "2.5 DASHED 3.0 -1");
  // The clockwise arc 90 → 0 goes out as the counter-clockwise pair 0 → 90.
  EXPECT_EQ(One(peer, "arc"), "0.0 90.0");
  // Centre in the object coordinate system of the normal (0, 0, -1): x turns round.
  EXPECT_EQ(One(peer, "circle_extrusion"), "(0.0, 0.0, -1.0) (-3.0, 4.0, -5.0)");
  EXPECT_EQ(One(peer, "poly3d"), "True 0,0,1;5,0,2;5,5,3.5");
  // The third number of each vertex is the bulge, and 0.5 is still on the second vertex. This
  // outline lies in one plane and goes out as the light polyline, while the one above with
  // changing heights needs the 3-D kind.
  EXPECT_EQ(One(peer, "lwpoly"), "True 0,0,0;4,0,0.5;4,4,0");
  // The entity refers to its font as "HZ", but the file names the style by the font's second name,
  // "hanzi". The numbers 1 and 2 are the horizontal centre and vertical middle alignment, and the
  // position is the alignment point.
  EXPECT_EQ(One(peer, "text"), "中文 text 1 2 (7.0, 8.0) hanzi");
  // Six quads and a pentagon cut into three triangles; no corner left at the origin.
  const auto faces = All(peer, "face");
  // The script prints the number of distinct corners of each face. A triangle fills the four
  // places of a 3DFACE by repeating a corner, so it counts 3, and the cube's six quads count 4 and
  // come first.
  ASSERT_EQ(faces.size(), 9u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(faces[i], "4");
  for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(faces[i], "3");
  EXPECT_EQ(One(peer, "insert"), "door (20.0, 0.0, 0.0) 2.0");
  // The block definition travels with its reference.
  bool blockLine = false;
  // Calling rfind with position 0 tests whether the text starts with the pattern. The block's line
  // and the model's line differ only in that prefix.
  for (const std::string& e : All(peer, "entity")) blockLine |= e.rfind("block:door LINE", 0) == 0;
  EXPECT_TRUE(blockLine);
  // The erased line is not written: one model-space LINE only.
  int lines = 0;
  for (const std::string& e : All(peer, "entity")) lines += e.rfind("model LINE", 0) == 0;
  EXPECT_EQ(lines, 1);

  // Layer "0" once, merged with the database's; flags are bits; true colours swapped.
  std::set<std::string> layers;
  for (const std::string& l : All(peer, "layer")) {
    // The name is the text up to the first space; inserting it a second time returns false, which
    // is how a duplicated layer shows.
    EXPECT_TRUE(layers.insert(l.substr(0, l.find(' '))).second) << "layer twice: " << l;
  }
  EXPECT_EQ(layers.count("0"), 1u);
  for (const std::string& l : All(peer, "layer")) {
    if (l.rfind("0 ", 0) == 0) {
      EXPECT_EQ(l, "0 0 3 none");
    }
    if (l.rfind("walls ", 0) == 0) {
      // The model's blue, 0xFF0000, comes out as 0x0000FF because the file keeps red in the
      // highest byte. The first 5 is the flags as set, the second the nearest colour index.
      EXPECT_EQ(l, "walls 5 5 0xff");
    }
  }
  // One "Standard" style at handle 11, never a second "standard".
  int standard = 0;
  for (const std::string& s : All(peer, "style")) standard += (s.rfind("Standard ", 0) == 0);
  EXPECT_EQ(standard, 1);
  EXPECT_EQ(One(peer, "style").rfind("Standard 11", 0), 0u);
}

TEST(DxfExport, HandlesAreUniqueAndReferencesResolve) {
  JDatabase db;
  FillDrawing(db);
  const std::string path = dxftest::Scratch("handles.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  const dxftest::Groups g = dxftest::ReadGroups(path);
  std::set<std::string> handles;
  std::string type;
  for (const auto& [code, value] : g) {
    if (code == 0) type = value;
    // No new group 0 comes between the SECTION marker and the header's variables, so the group 5
    // of $HANDSEED would be taken for a handle if that type were not left out.
    if (code == 5 && type != "DIMSTYLE" && type != "SECTION") {
      EXPECT_TRUE(handles.insert(value).second) << "handle " << value << " twice";
    }
  }
  // Every pointer of a dimension style names a record of the file.
  int pointers = 0;
  // The pointers need a second pass over the file, since a dimension style may point at a record
  // that comes after it and the set must be complete first.
  for (const auto& [code, value] : g) {
    if (code == 0) type = value;
    if (code >= 340 && code <= 344 && type == "DIMSTYLE") {
      ++pointers;
      EXPECT_TRUE(handles.count(value)) << value;
    }
  }
  // FillDrawing() adds no scales, so only the default dimension style is written, with one pointer
  // for each group from 340 to 344.
  EXPECT_EQ(pointers, 5);
  std::string seed;
  for (std::size_t i = 0; i + 1 < g.size(); ++i)
    if (g[i].second == "$HANDSEED") seed = g[i + 1].second;
  unsigned long top = 0;
  for (const std::string& h : handles) top = std::max(top, std::stoul(h, nullptr, 16));
  // Handles are hexadecimal. The seed is the next one a program may hand out, so it has to lie
  // above every handle in use or a later entity would repeat one.
  EXPECT_GT(std::stoul(seed, nullptr, 16), top);
}

TEST(DxfExport, LeavesTheDatabaseAsItWas) {
  JDatabase db;
  FillDrawing(db);
  db.m_DimStyle.m_font = JFont("DIMT", "dimtext", "txt.shx", "", 2.5, 0.7);
  db.m_FontArray.push_back(db.m_DimStyle.m_font);
  // The empty font is there to show that an export does not tidy the drawing's font list: the list
  // is compared as a whole afterwards.
  db.m_FontArray.push_back(JFont("", "", "", "", 1, 1));  // invalid: not cleared away
  auto* dim = new JDimLinear();
  dim->m_pt1 = JPoint3d(0, 0, 0);
  dim->m_pt2 = JPoint3d(10, 0, 0);
  dim->m_ptDim = JPoint3d(5, 3, 0);
  db.AddImgToDb(dim);
  std::vector<std::string> before;
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    JImage* e = db.OpenId(i);
    // The data text, the handle and the reference id are joined, so a writer that numbers the
    // entities in place, or changes their geometry, makes this string differ after the save.
    before.push_back(e->GetDataToString() + "|" + e->m_sHandle + "|" + std::to_string(e->m_nRefId));
  }
  const JFontArray fonts = db.m_FontArray;
  const JLayerArray layers = db.m_LayerArray;
  // The writer reads a solid's faces in place; the solid keeps them, and its layer.
  auto* cube = dynamic_cast<JSolid*>(db.OpenId(6));
  ASSERT_NE(cube, nullptr);
  const JFace3dArray cubeFaces = cube->m_Faces;
  // The seven faces are the cube's six and the pentagon, which is still one face here; cutting it
  // into triangles must happen only in the output.
  ASSERT_EQ(cubeFaces.GetSize(), 7);
  const std::string cubeLayer = cube->m_sLayer;
  const std::string path = dxftest::Scratch("unchanged.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    JImage* e = db.OpenId(i);
    EXPECT_EQ(e->GetDataToString() + "|" + e->m_sHandle + "|" + std::to_string(e->m_nRefId),
              before[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(cube->m_Faces == cubeFaces);
  EXPECT_EQ(cube->m_sLayer, cubeLayer);
  EXPECT_TRUE(db.m_FontArray == fonts);
  EXPECT_TRUE(db.m_LayerArray == layers);
  // The dimension style's font height must stay as set, even though the writer scales the lengths
  // of the style records it produces.
  EXPECT_DOUBLE_EQ(db.m_DimStyle.m_font.Height, 2.5);

  // The dimension names its block (group 2), and the peer finds it.
  std::string raw;
  const auto peer = RunPeer(path, raw);
  EXPECT_EQ(One(peer, "audit_errors"), "0") << raw;
  // The script prints the block's name first and the dimension style after it, so the space in the
  // pattern makes the name exactly "*DA".
  EXPECT_EQ(One(peer, "dim").rfind("*DA ", 0), 0u) << raw;
  // The second export still finds every face of the solid.
  EXPECT_EQ(All(peer, "face").size(), 9u) << raw;
}

TEST(DxfExport, SelectedIdsInTheirOrderOnly) {
  JDatabase db;
  for (int i = 0; i < 6; ++i)
    db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
  const std::string path = dxftest::Scratch("ids.dxf");
  // An empty list, as the other tests pass it, exports the whole drawing. A filled list selects
  // the entities and also sets the order in which they are written.
  CIntArray ids;
  ids.push_back(5);
  ids.push_back(2);
  ids.push_back(77);  // no such entity: skipped
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, ids), 1);
  JDatabase back;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(back, path), 1);
  std::vector<double> xs;
  // Each line starts at an x equal to its id, so the values read back tell which entities were
  // written and in which order; 5 before 2 shows that the list was not sorted.
  for (int i = 0; i < back.m_ImageArray.GetSize(); ++i)
    if (back.OpenId(i)->IsA() == "LINE") xs.push_back(static_cast<JLine*>(back.OpenId(i))->m_StartPoint.x);
  EXPECT_EQ(xs, (std::vector<double>{5, 2}));
}

TEST(DxfExport, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  plat::UiRecorder ui;
  // Messages go to the recorder while this object lives, so the test can read what the user would
  // have been shown.
  plat::ScopedUiHost host(&ui);
  JDatabase db;
  FillDrawing(db);
  const std::string path = "/nonexistent_quor_dir/x.dxf";
  EXPECT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 0);
  // The failure has to be reported exactly once, with the path in the text.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "无法打开 " + path + " 文件，请检查文件是否被其它应用占用！");
}

TEST(DxfExport, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
  JDatabase db;
  for (int i = 0; i < 2000; ++i)
    db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
  const std::string path = dxftest::Scratch("full.dxf");
  {
    std::ofstream(path) << "old";
  }
  // Two thousand lines do not fit into 64 KiB, so writing fails part of the way through. The
  // lambda folds its checks into one number, 0 when the save returned 0 and left exactly one
  // diagnostic, because only that number comes back to the test.
  const int code = quortest::RunWithFileSizeLimit(64 * 1024, [&] {
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    const int r = JDatabaseDxf::SaveDxf(db, path, CIntArray());
    return r == 0 && ui.diagnostics.size() == 1 ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  // The old content survives only if the new file is completed elsewhere before it takes the place
  // of the old one; writing straight into the target would have lost it.
  EXPECT_EQ(quortest::ReadFile(path), "old");
}

namespace {

using dxftest::Peer;
constexpr auto& Lines = dxftest::PeerLines;

// Measures ten units along x, with the dimension line three units above the two points. The origin
// can be moved so that the same dimension is tried at survey coordinates.
JDimLinear* Dim(double ox, double oy) {
  auto* d = new JDimLinear();
  d->m_pt1 = JPoint3d(ox, oy, 0);
  d->m_pt2 = JPoint3d(ox + 10, oy, 0);
  d->m_ptDim = JPoint3d(ox + 5, oy + 3, 0);
  return d;
}

}  // namespace

// The arrow block is written once: by the export when the drawing lacks it, as the
// drawing's own when it holds one under any case (table names ignore case), also
// after the drawing went out and came back in.
TEST(DxfExport, TheArrowBlockIsWrittenOnce) {
  // The script uses sys without importing it and depends on Peer() to provide it; kPeerScript,
  // which does not go through Peer(), imports it itself.
  const char* script = R"PY(
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("audit", len(doc.audit().errors))
for r in doc.block_records:
    if r.dxf.name.lower() == "_archtick":
        print("record", r.dxf.name, r.dxf.handle)
)PY";
  JDatabase own;
  auto* def = new JBlockTable();
  def->m_sBlockName = "_ARCHTICK";
  def->m_images.Add(new JLine(JPoint3d(-1, -1, 0), JPoint3d(1, 1, 0), "0"));
  own.AddImgToDb(def);
  own.AddImgToDb(Dim(500000, 4000000));
  JDatabase plain;
  plain.AddImgToDb(Dim(0, 0));
  const std::string first = dxftest::Scratch("arrow-plain.dxf");
  // This first export is input for the third case: the drawing read back from it already holds the
  // arrow block that the writer added, and exporting it again must not add another.
  ASSERT_EQ(JDatabaseDxf::SaveDxf(plain, first, CIntArray()), 1);
  JDatabase back;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(back, first), 1);
  ASSERT_GE(back.FindBlockTable("_ArchTick"), 0);

  const std::pair<const char*, JDatabase*> cases[] = {
      {"lacks it", &plain}, {"holds it in upper case", &own}, {"read back", &back}};
  for (const auto& [name, db] : cases) {
    SCOPED_TRACE(name);
    const std::string path = dxftest::Scratch("arrow.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(*db, path, CIntArray()), 1);
    const std::string out = Peer(script, {path});
    const auto records = Lines(out, "record");
    ASSERT_EQ(records.size(), 1u) << out;
    EXPECT_EQ(Lines(out, "audit"), std::vector<std::string>{"0"});
    // Every arrow of every dimension style points at that one record.
    const std::string handle = records[0].substr(records[0].find(' ') + 1);
    int arrows = 0;
    std::string type;
    for (const auto& [code, value] : dxftest::ReadGroups(path)) {
      // The type is carried over from the last group 0, so each pair is judged by the record it
      // stands in.
      if (code == 0) type = value;
      if (type == "DIMSTYLE" && code >= 341 && code <= 344) {
        ++arrows;
        EXPECT_EQ(value, handle);
      }
    }
    // One style record has four arrow pointers, groups 341 to 344. The lower bound keeps the loop
    // above from passing because it found none.
    EXPECT_GE(arrows, 4);
    if (db == &own) {
      // The drawing's own definition keeps its upper-case spelling, which shows that it was used
      // and not replaced by the writer's.
      EXPECT_EQ(records[0].substr(0, records[0].find(' ')), "_ARCHTICK");
    }
  }
}

// A point marker of a list of positions writes every position; a marker of one
// position writes that one.
TEST(DxfExport, PointMarkersWriteEveryPosition) {
  const char* script = R"PY(
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for p in doc.modelspace().query("POINT"):
    print("point", "%.17g %.17g %.17g" % tuple(p.dxf.location))
)PY";
  for (const double ox : {0.0, 500000.0}) {
    SCOPED_TRACE(ox);
    // With the large offset this gives y = 4000000, so small fractions are tested next to big
    // coordinates, where a loss of digits would show.
    const double oy = ox * 8;
    JDatabase db;
    auto* many = new JPoint();
    many->m_ptList.Add(JPoint3d(ox + 1.5, oy + 2, 3));
    many->m_ptList.Add(JPoint3d(ox - 4, oy + 0.25, 0));
    many->m_ptList.Add(JPoint3d(ox + 7, oy - 8, -1));
    db.AddImgToDb(many);
    auto* one = new JPoint();
    one->m_ptPosition = JPoint3d(ox + 9, oy + 9, 9);
    db.AddImgToDb(one);
    const std::string path = dxftest::Scratch("points.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
    // Formats with the same 17 digits as the script, enough to tell any two doubles apart, so
    // comparing the texts compares the values exactly.
    auto text = [](double x, double y, double z) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g", x, y, z);
      return std::string(buf);
    };
    EXPECT_EQ(Lines(Peer(script, {path}), "point"),
              (std::vector<std::string>{text(ox + 1.5, oy + 2, 3), text(ox - 4, oy + 0.25, 0),
                                        text(ox + 7, oy - 8, -1), text(ox + 9, oy + 9, 9)}));
  }
}

// Reals are spelled as printf's "%.15g" when that reads back to the same double and
// "%.17g" otherwise, with ".0" after a whole number: checked against printf itself on
// values at the edges of that rule (the switch to exponents, digits past fifteen,
// subnormals, negative zero) and on survey coordinates.
TEST(DxfExport, RealsAreSpelledAsPrintfsShortestOfFifteenAndSeventeenDigits) {
  const double values[] = {0.0,     -0.0,         1.0,        -2.5,        0.1,
                           1.0 / 3, 2.0 / 3 * 1e-7, 1e-4,     1.5e-5,      123456789012345.0,
                           1e15,    999999999999999.0, 1234567890123456.0, 1e21, 5e-324,
                           -1.2345e-310, 500000.125, 4000000.1, 39000000.01, 3.9e7 + 1.0 / 7,
                           100.0 / 7, 1.7976931348623157e308};
  auto printfForm = [](double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    // 0.1 reads back from fifteen digits and stays "0.1"; a third does not and needs seventeen.
    if (std::strtod(buf, nullptr) != v) std::snprintf(buf, sizeof buf, "%.17g", v);
    std::string t = buf;
    // A whole number such as 7 becomes "7.0", and negative zero "-0.0". A text with an exponent,
    // such as "1e+21", already reads as a real and is left alone.
    if (t.find_first_of(".e") == std::string::npos) t += ".0";
    return t;
  };
  JDatabase db;
  const size_t n = sizeof values / sizeof values[0];
  // Each value is used twice, as the start's x and the end's z, so both the first and the last
  // coordinate written for a line are checked.
  for (size_t i = 0; i < n; ++i)
    db.AddImgToDb(new JLine(JPoint3d(values[i], 7, 0), JPoint3d(7, 7, values[i]), "L"));
  const std::string path = dxftest::Scratch("reals.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  std::vector<std::string> starts, ends;
  std::string entity;
  for (const auto& [code, value] : dxftest::ReadGroups(path)) {
    if (code == 0) entity = value;
    // Groups 10 and 31 also occur in other records, so only those inside a LINE may be collected.
    if (entity != "LINE") continue;
    if (code == 10) starts.push_back(value);
    if (code == 31) ends.push_back(value);
  }
  ASSERT_EQ(starts.size(), n);
  ASSERT_EQ(ends.size(), n);
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(starts[i], printfForm(values[i]));
    EXPECT_EQ(ends[i], printfForm(values[i]));
  }
}

// Texts the file's code page cannot hold go out as escapes of their code points (five
// digits above the basic plane, never surrogate halves); the euro sign too, which has
// no single byte in GB18030. The peer finds exactly these escapes, the file decodes as
// strict GB18030, and our reader gives the texts back.
TEST(DxfExport, TextsOutsideTheCodePageGoOutAsCodePoints) {
  struct Case {
    const char* text;
    const char* written;
  };
  // The fourth row guards against a misreading: escapes may have four or five digits, so "\U+20AC"
  // followed by a plain 5 could be taken for the single code point 20AC5. Escaping the 5 as well
  // ends the first escape clearly.
  const Case cases[] = {
      {"smile 😀!", "smile \\U+1F600!"},
      {"𠀀 ext B", "\\U+20000 ext B"},
      {"€ 5", "\\U+20AC 5"},
      // A hex digit right after a four-digit escape is escaped too.
      {"€5", "\\U+20AC\\U+0035"},
      {"中文", "中文"},  // compared after decoding from code page 936 below
  };
  JDatabase db;
  for (const Case& c : cases)
    db.AddImgToDb(new JText(JPoint3d(500000, 4000000, 0), c.text, 0, 3, "", 2.0, 1.0));
  const std::string path = dxftest::Scratch("codepoints.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  // The texts are printed as the hex digits of their UTF-8 bytes, so neither spaces nor the
  // console's encoding can change them on the way to the test.
  const char* script = R"PY(
import ezdxf
raw = open(sys.argv[1], "rb").read()
raw.decode("gb18030")  # strict: raises on a byte GB18030 does not know
doc = ezdxf.readfile(sys.argv[1])
for t in doc.modelspace().query("TEXT"):
    print("text", t.dxf.text.encode("utf-8").hex())
)PY";
  const std::string out = Peer(script, {path});
  const auto texts = Lines(out, "text");
  ASSERT_EQ(texts.size(), std::size(cases)) << out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string got;
    // Two hex digits make one byte; the bound on k + 1 keeps an odd last digit from being read as
    // a pair.
    for (std::size_t k = 0; k + 1 < texts[i].size(); k += 2)
      got += static_cast<char>(std::stoi(texts[i].substr(k, 2), nullptr, 16));
    EXPECT_EQ(got, cases[i].written);
  }
  JDatabase back;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(back, path), 1);
  std::vector<std::string> read;
  for (int i = 0; i < back.m_ImageArray.GetSize(); ++i)
    if (back.OpenId(i)->IsA() == "TEXT")
      read.push_back(static_cast<JText*>(back.OpenId(i))->m_sText);
  ASSERT_EQ(read.size(), std::size(cases));
  // The reader has to undo the escapes, including the one for the plain digit, so "€5" comes back
  // as two characters.
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], cases[i].text);
}

namespace {

// A text's mirror flags and the drawing's line-type scale go out and come back, read the
// same by ezdxf; a drawing without the header keeps the scale of 1.
TEST(DxfExport, MirrorFlagsAndTheDrawingsLineTypeScaleRoundTrip) {
  JDatabase db;
  db.m_dLineTypeScale = 0.25;
  // The flags combine two bits, 2 for text mirrored left to right and 4 for text upside down, so
  // these four values cover every combination.
  const int flags[] = {0, 2, 4, 6};
  for (int f : flags) {
    // The text spells out its own flag, so the peer's line "F6 6" shows that the flag stayed with
    // the right entity.
    auto* t = new JText(JPoint3d(500000 + 10 * f, 4000000, 0), "F" + std::to_string(f), 0, 3, "", 2.0, 1.0);
    t->m_nMirror = f;
    db.AddImgToDb(t);
  }
  const std::string path = dxftest::Scratch("mirror.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  const char* script = R"PY(
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("ltscale", doc.header.get("$LTSCALE", 1.0))
for t in doc.modelspace().query("TEXT"):
    print("flags", t.dxf.text, t.dxf.get("text_generation_flag", 0))
)PY";
  const std::string out = Peer(script, {path});
  const auto scale = Lines(out, "ltscale");
  ASSERT_EQ(scale.size(), 1u) << out;
  EXPECT_DOUBLE_EQ(std::stod(scale[0]), 0.25);
  const auto seen = Lines(out, "flags");
  ASSERT_EQ(seen.size(), std::size(flags)) << out;
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], "F" + std::to_string(flags[i]) + " " + std::to_string(flags[i]));

  JDatabase back;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(back, path), 1);
  EXPECT_DOUBLE_EQ(back.m_dLineTypeScale, 0.25);
  std::vector<int> read;
  for (int i = 0; i < back.m_ImageArray.GetSize(); ++i)
    if (back.OpenId(i)->IsA() == "TEXT") read.push_back(static_cast<JText*>(back.OpenId(i))->m_nMirror);
  EXPECT_EQ(read, std::vector<int>(std::begin(flags), std::end(flags)));

  // Written by a program that leaves the variable out (or gives one that is no scale).
  for (const char* header : {"", "  9\n$LTSCALE\n 40\n-2.0\n"}) {
    const std::string bare = dxftest::Scratch("bare.dxf");
    std::FILE* f = std::fopen(bare.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file is a minimal one: a header section that is empty or holds just the given variable,
    // and one line, so that the reader has an entity to read.
    std::fprintf(f, "  0\nSECTION\n  2\nHEADER\n%s  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                    "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n  0\nENDSEC\n  0\nEOF\n",
                 header);
    std::fclose(f);
    JDatabase plain;
    // The drawing starts with a scale of 3, so finding 1 afterwards shows that the reader sets the
    // value itself and does not leave an old one in place. The header with -2.0 must end the same
    // way, since a scale cannot be negative.
    plain.m_dLineTypeScale = 3;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(plain, bare), 1);
    EXPECT_DOUBLE_EQ(plain.m_dLineTypeScale, 1.0);
  }
}

// The line types go out with their dashes: the drawing's own (read from a file) and the
// suite's, so another program and the suite's own reader draw the file as the drawing.
TEST(DxfExport, LineTypesCarryTheirDashes) {
  const std::string lin = dxftest::Scratch("suite.lin");
  std::ofstream(lin) << "*QV_SUITE,suite's\nA,3,-1.5\n";
  // The suite's line types are shared by the whole process, so the table is emptied before loading
  // to keep other tests' entries out.
  JLineTypes::Clear();
  ASSERT_EQ(JLineTypes::LoadFile(lin), 1);
  JDatabase db;
  // Positive numbers are dashes, negative ones gaps and zero a dot: a dash of 2, a gap of 1, a dot
  // and another gap of 1.
  db.m_LineTypes.Set("QV_OWN", JLinePattern{{2, -1, 0, -1}});
  db.m_LayerArray.push_back(JLayer("L", "L", 1, "QV_OWN"));
  auto* a = new JLine(JPoint3d(500000, 4000000, 0), JPoint3d(500040, 4000000, 0), "L");
  // The first line gets its type through layer "L" and this one names its own, so both ways of
  // using a line type must bring the pattern into the file.
  auto* b = new JLine(JPoint3d(500000, 4000010, 0), JPoint3d(500040, 4000010, 0), "L");
  b->m_sLineType = "QV_SUITE";
  db.AddImgToDb(a);
  db.AddImgToDb(b);
  const std::string path = dxftest::Scratch("linetypes.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  // With the shared table emptied again, the pattern of "QV_SUITE" found below can only have come
  // from the file.
  JLineTypes::Clear();
  const std::string out = Peer(R"PY(
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name in ("QV_OWN", "QV_SUITE", "CONTINUOUS"):
    lt = doc.linetypes.get(name)
    print("pattern", name, ",".join("%g" % t.value for t in lt.pattern_tags.tags if t.code == 49) if lt else "missing")
)PY", {path});
  const auto seen = Lines(out, "pattern");
  // CONTINUOUS has no dashes, so its line ends right after the space; a type that is not in the
  // file would print "missing".
  EXPECT_EQ(seen, (std::vector<std::string>{"QV_OWN 2,-1,0,-1", "QV_SUITE 3,-1.5", "CONTINUOUS "})) << out;

  JDatabase back;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(back, path), 1);
  bool defined = false;
  // The name was stored in upper case, so this also checks that the lookup ignores case.
  const JLinePattern* own = back.m_LineTypes.Find("qv_own", defined);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->elements, (std::vector<double>{2, -1, 0, -1}));
  const JLinePattern* suite = back.m_LineTypes.Find("QV_SUITE", defined);
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(suite->elements, (std::vector<double>{3, -1.5}));
}

}  // namespace

namespace {

// The area is summed by cutting each face into triangles from its first corner, using x and y
// only. A repeated corner adds nothing, so the sum is the same however the writer divides a large
// face.
const char* kFillScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("audit_errors", len(doc.audit().errors))
order = [e.dxftype() for e in doc.modelspace()]
print("order", " ".join(order))
for e in doc.modelspace().query("HATCH"):
    print("hatch", e.dxf.pattern_name, e.dxf.solid_fill, "%.6f" % e.dxf.pattern_angle, "%.6f" % e.dxf.pattern_scale,
          e.dxf.layer, e.dxf.color, "%.3f" % e.dxf.elevation.z)
    for p in e.paths:
        print("path", p.is_closed, ";".join("%.4f,%.4f,%.4f" % (v[0], v[1], v[2]) for v in p.vertices))
area = 0.0
for f in doc.modelspace().query("3DFACE"):
    v = f.wcs_vertices()
    def tri(p, q, r): return abs((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])) / 2
    area += sum(tri(v[0], v[k], v[k + 1]) for k in range(1, len(v) - 1))
print("face_area", "%.6f" % area)
)PY";

}  // namespace

// A filled polyline goes out with its fill: a HATCH before its outline whose boundary is
// the outline with its arcs (solid, or its pattern with angle and scale), at survey
// coordinates; a polyline without fill has none. A face of six corners goes out whole.
TEST(DxfExport, FilledPolylinesKeepTheirFillAndFacesOfSixCornersAreWhole) {
  const JPoint3d at(5e5, 4e6, 12.5);
  JDatabase db;
  db.m_LayerArray.push_back(JLayer("Fill", "Fill", 3));
  // Builds a closed 10 by 6 rectangle shifted by dx, with the right-hand side bent into an arc by
  // the bulge on its second vertex.
  auto filled = [&](double dx, const std::string& hatch) {
    JPolyLine* p = DxfPoly({at + JPoint3d(dx, 0, 0), at + JPoint3d(dx + 10, 0, 0), at + JPoint3d(dx + 10, 6, 0),
                            at + JPoint3d(dx, 6, 0)},
                           1);
    p->m_Bulges[1] = 0.5;
    p->m_bFill = 1;
    p->m_sHatch = hatch;
    p->m_sLayer = "Fill";
    p->m_nColor = 5;
    return p;
  };
  db.AddImgToDb(filled(0, "Solid"));
  JPolyLine* patterned = filled(20, "ANSI31");
  // For a pattern fill the first start width holds the angle in radians and the first end width
  // the scale: pi / 4 has to come out as 45 degrees and 2.5 as it is.
  patterned->m_StartWidths = CDoubleArray{kPi / 4, 0, 0, 0};
  patterned->m_EndWidths = CDoubleArray{2.5, 0, 0, 0};
  db.AddImgToDb(patterned);
  db.AddImgToDb(DxfPoly({at + JPoint3d(40, 0, 0), at + JPoint3d(50, 0, 0), at + JPoint3d(50, 6, 0)}, 1));
  JPoint3dArray hex;
  for (int i = 0; i < 6; ++i) hex.Add(at + JPoint3d(70 + 4 * std::cos(kPi / 3 * i), 4 * std::sin(kPi / 3 * i), 0));
  JFace3dArray faces;
  faces.Add(JFace3d(JVertexArray(hex)));
  db.AddImgToDb(new JSolid(faces));
  const std::string path = quortest::FreshDir("dxf-fill") + "/fill.dxf";
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
  std::string raw;
  const int rc = quortest::RunPython(kFillScript, {path}, raw);
  ASSERT_EQ(rc, 0) << raw;
  EXPECT_NE(raw.find("audit_errors 0\n"), std::string::npos) << raw;
  // Each fill comes directly before its own outline, and the third polyline has none. The space at
  // the end means that further entities, the solid's faces, follow.
  EXPECT_NE(raw.find("order HATCH LWPOLYLINE HATCH LWPOLYLINE LWPOLYLINE "), std::string::npos) << raw;
  // The boundary: the corners with the arc's bulge, closed; the pattern in degrees.
  auto boundary = [&](double dx) {
    return plat::CFormat("path 1 %.4f,%.4f,0.0000;%.4f,%.4f,0.5000;%.4f,%.4f,0.0000;%.4f,%.4f,0.0000\n", at.x + dx,
                         at.y, at.x + dx + 10, at.y, at.x + dx + 10, at.y + 6, at.x + dx, at.y + 6);
  };
  // The two lines are searched for as one text, so the boundary must directly follow its own hatch
  // and be the only path up to there. The height 12.5 is the elevation and does not appear in the
  // vertices.
  EXPECT_NE(raw.find("hatch SOLID 1 0.000000 1.000000 Fill 5 12.500\n" + boundary(0)), std::string::npos) << raw;
  EXPECT_NE(raw.find("hatch ANSI31 0 45.000000 2.500000 Fill 5 12.500\n" + boundary(20)), std::string::npos) << raw;
  std::size_t hatches = 0;
  for (std::size_t p = raw.find("hatch "); p != std::string::npos; p = raw.find("hatch ", p + 1)) ++hatches;
  EXPECT_EQ(hatches, 2u) << raw;
  // A regular hexagon of side 4 has the area 1.5 * sqrt(3) * 16, about 41.57. If a corner were
  // dropped or a triangle left out, the sum from the file would be smaller.
  const double hexArea = 1.5 * std::sqrt(3.0) * 16;
  const std::size_t fa = raw.find("face_area ");
  ASSERT_NE(fa, std::string::npos) << raw;
  // The offset of 10 skips the key and its space. The tolerance is relative, about 0.00004 here,
  // which leaves room for the six decimals printed and for rounding at large coordinates.
  EXPECT_NEAR(std::atof(raw.c_str() + fa + 10), hexArea, 1e-6 * hexArea) << raw;
}
