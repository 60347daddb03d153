// Where things land across the DXF boundary: block references (turn, mirror, nesting),
// elevations, model and paper space, widths. ezdxf places the same file on its own and
// gives the expected points; every case runs at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "platform/NumText.h"

namespace {

// A shift added to the coordinates a case draws, so the same geometry is checked near zero and far
// from it.
struct PlacementOrigin {
  double x, y;
};
// At 4000000 a float can only step by 0.25, while a double still steps by about 5e-10. A
// coordinate narrowed to float anywhere on the way therefore passes at the first origin but fails
// the micrometre tolerance at the second.
const PlacementOrigin kPlacementOrigins[] = {{0, 0}, {500000, 4000000}};

// One line in plan, with heights left out. Start and end are kept apart, so a line that comes back
// reversed counts as different.
struct PlacedSeg {
  int ref;  // index of the top-level reference it came from
  double x1, y1, x2, y2;
};

using dxftest::Peer;

// Seventeen significant digits bring a double back unchanged, so the Python script and the C++
// test compute from the same origin. The longest such text is about 24 characters, well inside the
// buffer.
std::string NumText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Reads five numbers per line and stops at the first token that doesn't fit, dropping the
// incomplete line. Unexpected script output thus shows up as a shorter list, which ExpectSameSegs
// catches by its size.
std::vector<PlacedSeg> ParseSegs(const std::string& text) {
  std::vector<PlacedSeg> v;
  std::istringstream in(text);
  PlacedSeg s{};
  while (in >> s.ref >> s.x1 >> s.y1 >> s.x2 >> s.y2) v.push_back(s);
  return v;
}

// The lines a reference places, nested references followed.
void Flatten(JImage* e, int ref, std::vector<PlacedSeg>& out, int depth = 0) {
  // Stops a block that contains itself from recursing without end. The assertion returns only from
  // this call, so the callers carry on with the failure recorded. The drawings here go two levels
  // deep: reference, nested reference, line.
  ASSERT_LT(depth, 8);
  if (e->IsA() == "BLOCK") {
    // The parts are used as explode() returns them, with no further transform, so a nested
    // reference has to come out already carrying its parent's placement.
    JImageArray parts = static_cast<JBlock*>(e)->explode();
    for (int i = 0; i < parts.GetSize(); ++i)
      if (JImage* p = parts.GetAt(i)) Flatten(p, ref, out, depth + 1);
  } else if (e->IsA() == "LINE") {
    // The IsA() test is what makes the cast valid. Parts of other kinds are passed over, as the
    // peer's flat() does.
    const auto* l = static_cast<JLine*>(e);
    out.push_back({ref, l->m_StartPoint.x, l->m_StartPoint.y, l->m_EndPoint.x, l->m_EndPoint.y});
  }
}

// Gives the segments in drawing order, then block order, with nested references expanded where
// they stand. This is the order in which placed() prints them, and the comparison depends on it.
std::vector<PlacedSeg> PlacedLines(JDatabase& db) {
  std::vector<PlacedSeg> out;
  int ref = 0;
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    JImage* e = db.OpenId(i);
    // Entities of other kinds take no number, so ref counts like Python's enumerate over the
    // INSERT query.
    if (!e || e->IsA() != "BLOCK") continue;
    // The number moves on even when a reference yields no line, which keeps the later ones in step
    // with the peer.
    Flatten(e, ref++, out);
  }
  return out;
}

// Compares by position, not as a set. A failed ASSERT leaves only this helper and not the test
// that called it, which is why the tests check for an empty list again before they read want[0].
void ExpectSameSegs(const std::vector<PlacedSeg>& got, const std::vector<PlacedSeg>& want) {
  ASSERT_EQ(got.size(), want.size());
  // Two empty lists would otherwise agree and the test would pass having compared nothing.
  ASSERT_FALSE(want.empty());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i) + " of reference " + std::to_string(want[i].ref));
    EXPECT_EQ(got[i].ref, want[i].ref);
    // The parts measure metres: a micrometre, wherever they lie.
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-6);
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-6);
    EXPECT_NEAR(got[i].x2, want[i].x2, 1e-6);
    EXPECT_NEAR(got[i].y2, want[i].y2, 1e-6);
  }
}

// Lines of every model-space INSERT as ezdxf places them, nested ones through the
// product of their matrices (its virtual entities carry a nested INSERT under an
// uneven stretch as another INSERT, which cannot hold the shear).
const char* kPeerPlacedLines = R"PY(
def flat(doc, ins, m):
    for e in doc.blocks[ins.dxf.name]:
        if e.dxftype() == "INSERT":
            yield from flat(doc, e, e.matrix44() @ m)
        elif e.dxftype() == "LINE":
            yield m.transform(e.dxf.start), m.transform(e.dxf.end)
def placed(doc):
    for i, ins in enumerate(doc.modelspace().query("INSERT")):
        for s, t in flat(doc, ins, ins.matrix44()):
            print(i, "%.10f %.10f %.10f %.10f" % (s.x, s.y, t.x, t.y))
)PY";

// Turned, scaled, mirrored (by a negative factor and by the extrusion) and nested
// references of a small drawing.
const char* kMakeInserts = R"PY(
import ezdxf
ox, oy = float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.new("R2010")
doc.blocks.new("L").add_line((0, 0), (1, 0))
a = doc.blocks.new("A", base_point=(2, 1, 0))
a.add_line((2, 1), (4, 1))
a.add_line((2, 1), (2, 2))
n = doc.blocks.new("N")
n.add_line((0, 0), (0, 3))
n.add_blockref("L", (1, 1), dxfattribs={"rotation": 45, "xscale": 2})
n.add_blockref("A", (0, 2), dxfattribs={"rotation": -20, "extrusion": (0, 0, -1)})
msp = doc.modelspace()
msp.add_blockref("L", (ox, oy), dxfattribs={"rotation": 90})
msp.add_blockref("A", (ox + 10, oy), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 0.5})
msp.add_blockref("N", (ox + 20, oy), dxfattribs={"rotation": -60})
msp.add_blockref("N", (ox + 30, oy), dxfattribs={"rotation": 120, "xscale": -1})
msp.add_blockref("L", (-(ox + 40), oy, 0), dxfattribs={"rotation": 30, "extrusion": (0, 0, -1)})
msp.add_blockref("N", (-(ox + 50), oy, 0), dxfattribs={"rotation": 200, "xscale": 1.5, "extrusion": (0, 0, -1)})
doc.saveas(sys.argv[1])
placed(doc)
)PY";

// Works only when appended to kPeerPlacedLines, which defines placed(). It prints the same rows as
// kMakeInserts, but from a file the suite wrote.
const char* kReadInserts = R"PY(
import ezdxf
placed(ezdxf.readfile(sys.argv[1]))
)PY";

}  // namespace

// One script run both writes the drawing and prints the expected lines, so the two can't drift
// apart. The suite then reads the file and explodes its references.
TEST(DxfPlacement, ImportedReferencesLandWhereThePeerPlacesThem) {
  for (const PlacementOrigin& o : kPlacementOrigins) {
    SCOPED_TRACE("origin " + NumText(o.x) + "," + NumText(o.y));
    const std::string path = dxftest::Scratch("inserts.dxf");
    // The helper functions have to come first in the joined script, because kMakeInserts calls
    // placed() on its last line.
    const std::vector<PlacedSeg> want =
        ParseSegs(Peer(std::string(kPeerPlacedLines) + kMakeInserts, {path, NumText(o.x), NumText(o.y)}));
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    // The two references extruded along -Z carry a negated x in the file, such as -(ox + 40),
    // because their own x axis points along world -X. They match only if the reader turns that
    // back to ox + 40.
    ExpectSameSegs(PlacedLines(db), want);
    // A quarter turn: (0,0)→(1,0) turned 90° runs up.
    ASSERT_FALSE(want.empty());
    // Checks the sense of rotation against a known value, apart from the comparison. The first
    // reference runs from (ox, oy) to (ox, oy + 1), so the difference is 1, and a clockwise
    // reading would give -1.
    EXPECT_NEAR(want[0].y2 - want[0].y1, 1, 1e-9);
  }
}

// The reverse direction: the suite's own explode() supplies the expected lines, and ezdxf reads
// the exported file to say where they landed.
TEST(DxfPlacement, ExportedReferencesLandWhereTheModelPlacesThem) {
  for (const PlacementOrigin& o : kPlacementOrigins) {
    SCOPED_TRACE("origin " + NumText(o.x) + "," + NumText(o.y));
    JDatabase db;
    auto* l = new JBlockTable();
    l->m_sBlockName = "L";
    l->m_images.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
    db.AddImgToDb(l);
    auto* a = new JBlockTable();
    a->m_sBlockName = "A";
    // The base point is not zero and both lines start at it, so both should start exactly at the
    // insertion point. A base point lost on export would shift them by (2, 1) before scaling and
    // turning.
    a->m_ptBase = JPoint3d(2, 1, 0);
    a->m_images.Add(new JLine(JPoint3d(2, 1, 0), JPoint3d(4, 1, 0), "0"));
    a->m_images.Add(new JLine(JPoint3d(2, 1, 0), JPoint3d(2, 2, 0), "0"));
    db.AddImgToDb(a);
    auto* n = new JBlockTable();
    n->m_sBlockName = "N";
    n->m_images.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(0, 3, 0), "0"));
    // Angles are in radians here: 0.8 is about 45.8 degrees and the 5.9 below about 338. The
    // uneven scale on a turned part gives shear once N itself is stretched.
    n->m_images.Add(new JBlock(JPoint3d(1, 1, 0), "L", JPoint3d(2, 1, 1), 0.8));
    n->m_images.Add(new JBlock(JPoint3d(0, 2, 0), "A", JPoint3d(-1, 1, 1), 5.9));
    db.AddImgToDb(n);
    // The parts were put straight into m_images, so each is given its database here. The nested
    // references know their blocks only by the names "L" and "A", which have to be looked up
    // somewhere.
    for (JImage* e : {static_cast<JImage*>(l), static_cast<JImage*>(a), static_cast<JImage*>(n)})
      for (int i = 0; i < static_cast<JBlockTable*>(e)->m_images.GetSize(); ++i)
        static_cast<JBlockTable*>(e)->m_images.GetAt(i)->SetDatabase(&db);
    const double kPi = 3.141592653589793;
    // The model counts angles clockwise and DXF counter-clockwise, so this quarter turn has to
    // reach the file as -90 degrees or its equal, 270.
    db.AddImgToDb(new JBlock(JPoint3d(o.x, o.y, 0), "L", JPoint3d(1, 1, 1), kPi / 2));
    db.AddImgToDb(new JBlock(JPoint3d(o.x + 10, o.y, 0), "A", JPoint3d(2, 0.5, 1), 0.5));
    db.AddImgToDb(new JBlock(JPoint3d(o.x + 20, o.y, 0), "N", JPoint3d(1, 1, 1), 1.0));
    db.AddImgToDb(new JBlock(JPoint3d(o.x + 30, o.y, 0), "N", JPoint3d(1, -1, 1), 4.0));
    // The hardest case: mirrored in x, stretched, with a negative z factor and nested parts that
    // are turned themselves. The peer has to multiply matrices here, since a single INSERT can't
    // hold the resulting shear.
    db.AddImgToDb(new JBlock(JPoint3d(o.x + 40, o.y, 0), "N", JPoint3d(-1.5, 1, -1), 2.5));
    // Taken before the save, so nothing the writer might do to the drawing can leak into the
    // expected values.
    const std::vector<PlacedSeg> want = PlacedLines(db);

    const std::string path = dxftest::Scratch("inserts-out.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
    ExpectSameSegs(ParseSegs(Peer(std::string(kPeerPlacedLines) + kReadInserts, {path})), want);
    // The model turns clockwise: a quarter turn sends (1,0) down.
    ASSERT_FALSE(want.empty());
    EXPECT_NEAR(want[0].y2 - want[0].y1, -1, 1e-9);
  }
}

namespace {

// Binary mode keeps each "\n" as one byte on every platform. The temporary stream closes at the
// end of its statement, so the file is complete before the path is handed out.
std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = dxftest::Scratch(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A contour at 105.5 m, as an R12 POLYLINE (elevation in the polyline's own group 30,
// vertices without a height) and as an LWPOLYLINE (group 38).
std::string ContourFile(bool lightweight, const PlacementOrigin& o) {
  const std::string x0 = NumText(o.x), x1 = NumText(o.x + 10), y0 = NumText(o.y), y1 = NumText(o.y + 5);
  // DXF text alternates a group code line with a value line. Only an ENTITIES section is written,
  // so layer C is named by the entities without being defined in a table.
  std::string s = "0\nSECTION\n2\nENTITIES\n";
  if (lightweight) {
    // Group 90 gives the vertex count and has to agree with the two 10/20 pairs that follow. Group
    // 38 holds the one height for both.
    s += "0\nLWPOLYLINE\n8\nC\n90\n2\n70\n0\n38\n105.5\n10\n" + x0 + "\n20\n" + y0 + "\n10\n" + x1 +
         "\n20\n" + y1 + "\n";
  } else {
    // Group 66 announces the VERTEX records and SEQEND ends them. The 10 and 20 of the header are
    // placeholders, and only its 30 carries meaning, so a reader that takes heights from the
    // vertices alone would get 0.
    s += "0\nPOLYLINE\n8\nC\n66\n1\n10\n0\n20\n0\n30\n105.5\n70\n0\n"
         "0\nVERTEX\n8\nC\n10\n" +
         x0 + "\n20\n" + y0 +
         "\n"
         "0\nVERTEX\n8\nC\n10\n" +
         x1 + "\n20\n" + y1 + "\n0\nSEQEND\n8\nC\n";
  }
  return s + "0\nENDSEC\n0\nEOF\n";
}

}  // namespace

TEST(DxfPlacement, PolylineElevationSurvivesImportAndExport) {
  for (const PlacementOrigin& o : kPlacementOrigins) {
    for (bool lw : {false, true}) {
      SCOPED_TRACE(std::string(lw ? "LWPOLYLINE" : "POLYLINE") + " at " + NumText(o.x));
      JDatabase db;
      ASSERT_EQ(JDatabaseDxf::ReadDxf(db, WriteFile("contour.dxf", ContourFile(lw, o))), 1);
      // The VERTEX and SEQEND records of the older form must be folded into one polyline and not
      // counted as entities.
      ASSERT_EQ(db.m_ImageArray.GetSize(), 1);
      ASSERT_EQ(db.OpenId(0)->IsA(), "POLYLINE");
      auto* p = static_cast<JPolyLine*>(db.OpenId(0));
      ASSERT_EQ(p->m_Points.GetSize(), 2);
      // The suite keeps the elevation in each point's z. 105.5 is exact in binary, so it can be
      // compared without a wider tolerance.
      for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(p->m_Points[i].z, 105.5);
      EXPECT_DOUBLE_EQ(p->m_Points[1].x, o.x + 10);

      const std::string out = dxftest::Scratch("contour-out.dxf");
      ASSERT_EQ(JDatabaseDxf::SaveDxf(db, out, CIntArray()), 1);
      const std::string seen = Peer(R"PY(
import ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    print(e.dxftype(), "%.6f" % e.dxf.elevation, " ".join("%.6f,%.6f" % (p[0], p[1]) for p in e.get_points()))
)PY",
                                    {out});
      // Both input forms leave as LWPOLYLINE. At the first origin the row reads "LWPOLYLINE
      // 105.500000 0.000000,0.000000 10.000000,5.000000".
      EXPECT_EQ(seen, "LWPOLYLINE 105.500000 " +
                          plat::CFormat("%.6f,%.6f %.6f,%.6f", o.x, o.y, o.x + 10, o.y + 5) + "\n");
    }
  }
}

namespace {

// Entities in model space, on the active layout and on a second layout.
const char* kMakeSpaces = R"PY(
import ezdxf
ox, oy = float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.new("R2010")
doc.modelspace().add_line((ox, oy), (ox + 1, oy))
psp = doc.layout("Layout1")
psp.add_line((ox, oy + 1), (ox + 420, oy + 1))
psp.add_text("TITLE", dxfattribs={"insert": (ox + 10, oy + 10), "height": 5})
doc.layouts.new("Second").add_circle((ox + 5, oy + 5), 2)
doc.saveas(sys.argv[1])
)PY";

// Space and kind of every entity, with the x of its first point.
const char* kListSpaces = R"PY(
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()  # a second audit would find the first one's repairs made
rows = ["audit errors %d fixes %d" % (len(audit.errors), len(audit.fixes))]
for e in doc.modelspace():
    rows.append("model %s %.3f" % (e.dxftype(), (e.dxf.start if e.dxftype() == "LINE" else e.dxf.insert).x))
for name in doc.layout_names_in_taborder():
    if name == "Model":
        continue
    for e in doc.layout(name):
        if e.dxftype() == "VIEWPORT":
            continue
        p = e.dxf.start if e.dxftype() == "LINE" else (e.dxf.center if e.dxftype() == "CIRCLE" else e.dxf.insert)
        rows.append("paper %s %.3f" % (e.dxftype(), p.x))
print("\n".join(sorted(rows)))
)PY";

}  // namespace

TEST(DxfPlacement, PaperSpaceEntitiesStayOnPaperBothWays) {
  for (const PlacementOrigin& o : kPlacementOrigins) {
    SCOPED_TRACE("origin " + NumText(o.x));
    const std::string path = dxftest::Scratch("spaces.dxf");
    Peer(kMakeSpaces, {path, NumText(o.x), NumText(o.y)});
    const std::string want = Peer(kListSpaces, {path});
    // The source file is checked first, so that a later difference can only come from the import
    // or the export. The script sorts its rows, hence the alphabetical order: audit, model, then
    // paper by kind.
    ASSERT_EQ(want, plat::CFormat("audit errors 0 fixes 0\nmodel LINE %.3f\npaper CIRCLE %.3f\n"
                                  "paper LINE %.3f\npaper TEXT %.3f\n",
                                  o.x, o.x + 5, o.x, o.x + 10));

    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    int model = 0, paper = 0;
    for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
      const JImage* e = db.OpenId(i);
      const bool onPaper = e->m_nSpaceFlag == JDatabaseDxf::kPaperSpace;
      // Works out the expected space from geometry alone. The circle and the text are on paper,
      // and of the two lines only the model-space one starts at y equal to o.y, the paper one
      // starting a unit higher.
      EXPECT_EQ(onPaper, e->IsA() != "LINE" || static_cast<const JLine*>(e)->m_StartPoint.y != o.y)
          << e->IsA();
      (onPaper ? paper : model)++;
    }
    EXPECT_EQ(model, 1);
    // The line and text of Layout1 and the circle of the second layout all count as paper. The
    // flag tells only the space, not which layout.
    EXPECT_EQ(paper, 3);

    // Every layout comes back on the one paper space the writer has.
    const std::string out = dxftest::Scratch("spaces-out.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, out, CIntArray()), 1);
    // The listing names the space but not the layout, so it stays the same although the circle has
    // moved to another layout. VIEWPORT entities are left out for the same reason.
    EXPECT_EQ(Peer(kListSpaces, {out}), want);
  }
}

namespace {

// Each entity of the ENTITIES section with the name of the block record its owner
// handle (group 330) names, as ezdxf's own tag reader sees the file: before loading,
// which would put every entity under the layout it lies in whatever it says.
const char* kListOwners = R"PY(
from ezdxf.lldxf.tagger import ascii_tags_loader
with open(sys.argv[1], encoding="cp1252", errors="replace") as f:
    tags = list(ascii_tags_loader(f))
# Structures: each "0" tag starts one, the tags up to the next belong to it.
items, section = [], None
for t in tags:
    if t.code == 0:
        items.append({"kind": t.value, "section": section, "tags": []})
    elif items:
        items[-1]["tags"].append(t)
        if items[-1]["kind"] == "SECTION" and t.code == 2:
            section = t.value
def first(item, code, default=None):
    return next((t.value for t in item["tags"] if t.code == code), default)
records = {first(i, 5): first(i, 2) for i in items if i["kind"] == "BLOCK_RECORD"}
for i in items:
    if i["section"] == "ENTITIES" and i["kind"] not in ("SECTION", "ENDSEC"):
        owner = first(i, 330)
        print("owner %s %s %s" % (i["kind"], first(i, 67, "0"), records.get(owner, "?" + str(owner))))
)PY";

}  // namespace

// Paper-space entities belong to the *Paper_Space block record (its layout points at
// that record, not the other way round); model-space ones to *Model_Space.
TEST(DxfPlacement, EveryEntityNamesTheBlockRecordOfItsSpace) {
  for (const PlacementOrigin& o : kPlacementOrigins) {
    SCOPED_TRACE("origin " + NumText(o.x));
    JDatabase db;
    // Left with the flag its constructor gives it, so this line stands for model space beside the
    // three entities marked as paper.
    db.AddImgToDb(new JLine(JPoint3d(o.x, o.y, 0), JPoint3d(o.x + 1, o.y, 0), "0"));
    auto* line = new JLine(JPoint3d(o.x, o.y + 1, 0), JPoint3d(o.x + 420, o.y + 1, 0), "0");
    line->m_nSpaceFlag = JDatabaseDxf::kPaperSpace;
    db.AddImgToDb(line);
    auto* text = new JText();
    text->m_sText = "TITLE";
    text->m_InsertPoint = JPoint3d(o.x + 10, o.y + 10, 0);
    text->m_nSpaceFlag = JDatabaseDxf::kPaperSpace;
    db.AddImgToDb(text);
    auto* ring = new JCircle(JPoint3d(o.x + 5, o.y + 5, 0), 2, "0");
    ring->m_nSpaceFlag = JDatabaseDxf::kPaperSpace;
    db.AddImgToDb(ring);
    const std::string out = dxftest::Scratch("owners.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, out, CIntArray()), 1);

    // The raw pairs: block records by handle, then each entity's owner and space.
    const dxftest::Groups g = dxftest::ReadGroups(out);
    // Handle to block name, filled in a first pass over the whole file so that the second pass can
    // resolve any owner.
    std::map<std::string, std::string> recordName;
    for (std::size_t i = 0; i + 1 < g.size(); ++i) {
      // The group code has to be tested too: the table holding the records is itself called
      // BLOCK_RECORD, but under group 2.
      if (g[i].first != 0 || g[i].second != "BLOCK_RECORD") continue;
      std::string handle;
      // Collects up to the next group 0, where the next structure begins. The handle (5) has to
      // come before the name (2), because it is the key the name is stored under.
      for (std::size_t k = i + 1; k < g.size() && g[k].first != 0; ++k) {
        if (g[k].first == 5) handle = g[k].second;
        if (g[k].first == 2) recordName[handle] = g[k].second;
      }
    }
    std::vector<std::string> raw;
    bool inEntities = false;
    for (std::size_t i = 0; i + 1 < g.size(); ++i) {
      // The flag changes only at a section's name. After the ENTITIES section ends it is still set
      // while "0 ENDSEC" and "0 SECTION" go by, so the next line skips those two by value; the
      // following section's name then clears it.
      if (g[i].first == 2 && i > 0 && g[i - 1].second == "SECTION") inEntities = g[i].second == "ENTITIES";
      if (!inEntities || g[i].first != 0 || g[i].second == "ENDSEC" || g[i].second == "SECTION") continue;
      // "?" means no owner seen yet, and only the first group 330 is taken, as in the peer's
      // script. A handle with no block record is kept as "?" plus the handle, so the failure
      // message shows which one it was.
      std::string owner = "?";
      // An entity without group 67 lies in model space, so 0 is the default on both sides.
      int paper = 0;
      for (std::size_t k = i + 1; k < g.size() && g[k].first != 0; ++k) {
        if (g[k].first == 330 && owner == "?") owner = recordName.count(g[k].second) ? recordName[g[k].second] : "?" + g[k].second;
        if (g[k].first == 67) paper = std::stoi(g[k].second);
      }
      raw.push_back(g[i].second + " " + std::to_string(paper) + " " + owner);
    }
    // Sorted so that the order in which the writer emits entities doesn't matter. The expected
    // rows below are therefore in sorted order too.
    std::sort(raw.begin(), raw.end());
    EXPECT_EQ(raw, (std::vector<std::string>{"CIRCLE 1 *Paper_Space", "LINE 0 *Model_Space",
                                             "LINE 1 *Paper_Space", "TEXT 1 *Paper_Space"}));

    // ezdxf's tag reader on the same file agrees.
    std::vector<std::string> peer = dxftest::PeerLines(Peer(kListOwners, {out}), "owner");
    std::sort(peer.begin(), peer.end());
    EXPECT_EQ(peer, raw);
  }
}

namespace {

// A drawing whose active layout is argv[2], with a circle on it; argv[3], when given,
// is a second layout made active instead.
const char* kMakeNamedLayout = R"PY(
import ezdxf
doc = ezdxf.new("R2000")
doc.layouts.rename("Layout1", sys.argv[2])
doc.layout(sys.argv[2]).add_circle((5, 5), 2)
if len(sys.argv) > 3:
    doc.layouts.new(sys.argv[3]).add_line((0, 0), (1, 1))
    doc.layouts.set_active_layout(sys.argv[3])
doc.saveas(sys.argv[1])
)PY";

// The audit's findings, then each paper layout in tab order with what it holds.
const char* kListLayouts = R"PY(
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print("audit errors %d fixes %d" % (len(audit.errors), len(audit.fixes)))
for name in doc.layout_names_in_taborder():
    if name != "Model":
        kinds = sorted(e.dxftype() for e in doc.layout(name) if e.dxftype() != "VIEWPORT")
        print("layout %s %s" % (name, ",".join(kinds)))
)PY";

}  // namespace

TEST(DxfPlacement, PaperLayoutKeepsItsNameBothWays) {
  // Import then export: the active layout's name, whichever place it has in the tabs.
  struct Case {
    // The first name replaces that of "Layout1" and gets the circle. A second name, when present,
    // is a new layout with a line on it, made active.
    std::vector<std::string> layouts;
    std::string active;
  };
  // The second case has an active layout that isn't first in the tabs, so taking the first paper
  // layout would give "Sheet1". The third has characters outside ASCII in an R2000 file, a version
  // from before DXF text was UTF-8.
  for (const Case& c : {Case{{"Sheet1"}, "Sheet1"}, Case{{"Sheet1", "Cover"}, "Cover"},
                        Case{{"平面图 1"}, "平面图 1"}}) {
    SCOPED_TRACE(c.active);
    const std::string path = dxftest::Scratch("layout.dxf");
    std::vector<std::string> args{path};
    args.insert(args.end(), c.layouts.begin(), c.layouts.end());
    Peer(kMakeNamedLayout, args);
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    EXPECT_EQ(db.m_sPaperLayout, c.active);
    const std::string out = dxftest::Scratch("layout-out.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, out, CIntArray()), 1);
    const std::string peer = Peer(kListLayouts, {out});
    // PeerLines returns the rows that start with the given word, without that word: "audit errors
    // 0 fixes 0" comes back as "errors 0 fixes 0".
    EXPECT_EQ(dxftest::PeerLines(peer, "audit"), std::vector<std::string>{"errors 0 fixes 0"});
    const std::vector<std::string> layouts = dxftest::PeerLines(peer, "layout");
    ASSERT_FALSE(layouts.empty()) << peer;
    // Everything on paper comes back on the one paper space, under the active name.
    EXPECT_EQ(layouts.front(), c.active + (c.layouts.size() > 1 ? " CIRCLE,LINE" : " CIRCLE"))
        << peer;
  }

  // Export of a drawing made in the suite: its name, or the usual one when it has none;
  // a name the spare layout would take moves the spare one aside.
  for (const std::string& name : {std::string("Sheet1"), std::string("Layout2"), std::string()}) {
    SCOPED_TRACE("made with " + name);
    JDatabase db;
    db.m_sPaperLayout = name;
    auto* text = new JText();
    text->m_sText = "TITLE";
    text->m_nSpaceFlag = JDatabaseDxf::kPaperSpace;
    db.AddImgToDb(text);
    const std::string out = dxftest::Scratch("layout-made.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, out, CIntArray()), 1);
    const std::string peer = Peer(kListLayouts, {out});
    EXPECT_EQ(dxftest::PeerLines(peer, "audit"), std::vector<std::string>{"errors 0 fixes 0"});
    const std::vector<std::string> layouts = dxftest::PeerLines(peer, "layout");
    // The named layout and the spare one. The spare has to be written under a different name,
    // which the case "Layout2" puts to the test.
    ASSERT_EQ(layouts.size(), 2u) << peer;
    EXPECT_EQ(layouts[0], (name.empty() ? "Layout1" : name) + " TEXT");
    // Cuts the row at its first space to get the layout name, and takes the whole row when there
    // is no space. This holds because none of the names in this loop contains one.
    EXPECT_NE(layouts[1].substr(0, layouts[1].find(' ')), name.empty() ? "Layout1" : name);
    JDatabase back;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(back, out), 1);
    // An empty name doesn't come back empty: the file needs a layout name, so the default
    // "Layout1" is what gets read.
    EXPECT_EQ(back.m_sPaperLayout, name.empty() ? "Layout1" : name);
  }
}

TEST(DxfPlacement, EntitiesMadeInTheSuiteAreWrittenToModelSpace) {
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(500000, 4000000, 0), JPoint3d(500001, 4000000, 0), "0"));
  // Makes sure of the starting point: an entity nobody assigned to a space carries 0, which the
  // writer must treat as model space.
  ASSERT_EQ(db.OpenId(0)->m_nSpaceFlag, 0);
  const std::string out = dxftest::Scratch("made-here.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, out, CIntArray()), 1);
  // The full output is compared, so a stray paper entity or an audit repair would fail the test as
  // well.
  EXPECT_EQ(Peer(kListSpaces, {out}), "audit errors 0 fixes 0\nmodel LINE 500000.000\n");
}

namespace {

// A tapering LWPOLYLINE, one of constant width and a 2-D POLYLINE whose vertices
// carry their own widths over the polyline's defaults.
const char* kMakeWidths = R"PY(
import ezdxf
ox, oy = float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_lwpolyline([(ox, oy, 0.5, 1.5), (ox + 10, oy, 1.5, 0), (ox + 10, oy + 5, 0, 0)], format="xyse")
msp.add_lwpolyline([(ox, oy + 20), (ox + 10, oy + 20)], dxfattribs={"const_width": 0.75})
p = msp.add_polyline2d([(ox, oy + 40), (ox + 10, oy + 40), (ox + 20, oy + 45)],
                       dxfattribs={"default_start_width": 2, "default_end_width": 2})
p.vertices[1].dxf.start_width = 3
p.vertices[1].dxf.end_width = 0.25
doc.saveas(sys.argv[1])
)PY";

// Widths of every polyline's vertices as start/end pairs, and the constant width.
const char* kListWidths = R"PY(
import ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "LWPOLYLINE":
        pts = list(e.get_points("xyse"))
        print("%.4f" % e.dxf.const_width, " ".join("%.4f,%.4f" % (p[2], p[3]) for p in pts))
    elif e.dxftype() == "POLYLINE":
        print("%.4f" % 0, " ".join("%.4f,%.4f" % (v.dxf.start_width, v.dxf.end_width) for v in e.vertices))
)PY";

}  // namespace

TEST(DxfPlacement, PolylineWidthsSurviveImportAndExport) {
  for (const PlacementOrigin& o : kPlacementOrigins) {
    SCOPED_TRACE("origin " + NumText(o.x));
    const std::string path = dxftest::Scratch("widths.dxf");
    Peer(kMakeWidths, {path, NumText(o.x), NumText(o.y)});
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    ASSERT_EQ(db.m_ImageArray.GetSize(), 3);
    struct Want {
      double constant;
      // One value per vertex, or both empty when the polyline has a single constant width.
      std::vector<double> starts, ends;
    };
    // In the last row the polyline's default width of 2 is filled in for vertices 0 and 2, while
    // vertex 1 keeps its own 3 and 0.25. This gives starts 2, 3, 2 and ends 2, 0.25, 2.
    const Want want[] = {
        {0, {0.5, 1.5, 0}, {1.5, 0, 0}}, {0.75, {}, {}}, {0, {2, 3, 2}, {2, 0.25, 2}}};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      auto* p = static_cast<JPolyLine*>(db.OpenId(i));
      ASSERT_EQ(p->IsA(), "POLYLINE");
      EXPECT_DOUBLE_EQ(p->m_dWidth, want[i].constant);
      // Viewed as a plain std::vector so that it compares, and prints on failure, like the
      // expected lists.
      EXPECT_EQ(static_cast<const std::vector<double>&>(p->m_StartWidths), want[i].starts);
      EXPECT_EQ(static_cast<const std::vector<double>&>(p->m_EndWidths), want[i].ends);
    }
    // Written back, every polyline is an LWPOLYLINE with the same widths.
    const std::string out = dxftest::Scratch("widths-out.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, out, CIntArray()), 1);
    // The constant width goes out once, so the second row has 0.7500 in front and zero pairs for
    // its vertices. The other two rows are the reverse: 0.0000 in front and widths at the
    // vertices.
    EXPECT_EQ(Peer(kListWidths, {out}),
              "0.0000 0.5000,1.5000 1.5000,0.0000 0.0000,0.0000\n"
              "0.7500 0.0000,0.0000 0.0000,0.0000\n"
              "0.0000 2.0000,2.0000 3.0000,0.2500 2.0000,2.0000\n");
  }
}

namespace {

// A circle, an arc and a text in a block, placed stretched and mirrored.
const char* kMakeCurvesAndText = R"PY(
import ezdxf
from ezdxf.math import Vec3
ox, oy = float(sys.argv[2]), float(sys.argv[3])
doc = ezdxf.new("R2010")
b = doc.blocks.new("S")
b.add_circle((1, 0), 1)
b.add_arc((0, 0), 2, 0, 90)
b.add_text("AB", dxfattribs={"insert": (1, 0.5), "height": 1, "rotation": 20})
msp = doc.modelspace()
msp.add_blockref("S", (ox, oy), dxfattribs={"xscale": 3, "yscale": 1, "rotation": 30})
msp.add_blockref("S", (ox + 10, oy), dxfattribs={"xscale": -1, "rotation": 10})
msp.add_blockref("S", (-(ox + 20), oy, 0), dxfattribs={"rotation": 40, "extrusion": (0, 0, -1)})
doc.saveas(sys.argv[1])
for i, ins in enumerate(msp.query("INSERT")):
    for v in ins.virtual_entities():
        if v.dxftype() == "ELLIPSE":
            c, m = v.dxf.center, v.dxf.major_axis
            print(i, "ELLIPSE %.10f %.10f %.10f %.10f %.10f" % (c.x, c.y, m.x, m.y, v.dxf.ratio))
        elif v.dxftype() in ("CIRCLE", "ARC"):
            c = v.ocs().to_wcs(v.dxf.center)
            print(i, "%s %.10f %.10f %.10f" % (v.dxftype(), c.x, c.y, v.dxf.radius))
        elif v.dxftype() == "TEXT":
            ocs = v.ocs()
            p = ocs.to_wcs(v.dxf.insert)
            u = ocs.to_wcs(Vec3.from_deg_angle(v.dxf.rotation))
            w = ocs.to_wcs(Vec3.from_deg_angle(v.dxf.rotation + 90))
            print(i, "TEXT %.10f %.10f %.10f %.10f %.10f %.10f" % (p.x, p.y, u.x, u.y, w.x, w.y))
)PY";

// The directions a text is drawn with: its baseline and its up direction, the angle
// taken in the plane +Z is turned onto the normal.
void TextAxes(const JText& t, JVector& along, JVector& up) {
  // Directions are compared rather than angles, since an angle means nothing without the normal it
  // is measured around. With the normal along +Z and an angle of 90 degrees, along is (0, 1) and
  // up is (-1, 0).
  JMatrix toWorld;
  toWorld.Rotating(JVector(0, 0, 1, 0), JVector(t.m_Normal.x, t.m_Normal.y, t.m_Normal.z, 0));
  const double c = std::cos(t.m_dAngle), s = std::sin(t.m_dAngle);
  toWorld.Transform(JVector(c, s, 0, 0), along);
  toWorld.Transform(JVector(-s, c, 0, 0), up);
}

}  // namespace

TEST(DxfPlacement, StretchedCirclesAndMirroredTextsLandAsThePeerPlacesThem) {
  for (const PlacementOrigin& o : kPlacementOrigins) {
    SCOPED_TRACE("origin " + NumText(o.x));
    const std::string path = dxftest::Scratch("curves.dxf");
    // Read token by token, so each branch below has to take exactly the numbers its kind prints:
    // five for ELLIPSE, three for CIRCLE and ARC, six for TEXT. One too few and the next row would
    // be misread.
    std::istringstream peer(Peer(kMakeCurvesAndText, {path, NumText(o.x), NumText(o.y)}));
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    // Indexed by the peer's reference number, so only block references go in, in drawing order.
    std::vector<JImageArray> placed;
    for (int i = 0; i < db.m_ImageArray.GetSize(); ++i)
      if (JImage* e = db.OpenId(i); e && e->IsA() == "BLOCK") placed.push_back(e->explode());
    ASSERT_EQ(placed.size(), 3u);

    int ref = 0;
    std::string kind;
    int lines = 0, ellipses = 0, mirroredTexts = 0;
    while (peer >> ref >> kind) {
      ++lines;
      ASSERT_LT(ref, 3);
      // The parts are expected in the order the block was built: circle at 0, arc at 1, text at 2.
      JImageArray& parts = placed[static_cast<std::size_t>(ref)];
      SCOPED_TRACE("reference " + std::to_string(ref) + " " + kind);
      if (kind == "ELLIPSE") {
        // The stretched circle or arc: a polyline whose every vertex lies on the
        // peer's ellipse.
        ++ellipses;
        double cx, cy, mx, my, ratio;
        peer >> cx >> cy >> mx >> my >> ratio;
        // Half axes from the major axis vector and the ratio. The circle of radius 1 stretched by
        // 3 gives a = 3 and b = 1, the arc of radius 2 gives a = 6 and b = 2.
        const double a = std::hypot(mx, my), b = a * ratio;
        // Only the first reference is stretched unevenly, so there are two ELLIPSE rows: the
        // circle first, then the arc. The counter has already been raised for the current row.
        JImage* e = parts.GetAt(ellipses == 1 ? 0 : 1);
        ASSERT_EQ(e->IsA(), "POLYLINE");
        const auto* p = static_cast<JPolyLine*>(e);
        EXPECT_GE(p->m_Points.GetSize(), 6);  // a quarter turn is six pieces
        EXPECT_EQ(p->m_bClosed, ellipses == 1 ? 1 : 0);
        for (int k = 0; k < p->m_Points.GetSize(); ++k) {
          const double dx = p->m_Points[k].x - cx, dy = p->m_Points[k].y - cy;
          // Coordinates in the ellipse's own axes, by dot and cross product with the unit major
          // axis. The tip of the major axis gives along = a and across = 0, which makes the sum
          // below exactly 1.
          const double along = (dx * mx + dy * my) / a, across = (-dx * my + dy * mx) / a;
          EXPECT_NEAR(along * along / (a * a) + across * across / (b * b), 1, 1e-9) << k;
        }
      } else if (kind == "CIRCLE" || kind == "ARC") {
        double cx, cy, r;
        // The radius is read to bring the stream to the next row. The checks below are on the
        // centre: in reference 1 at the first origin, (1, 0) mirrors to (-1, 0), turns by 10
        // degrees and lands near (9.0152, -0.1736).
        peer >> cx >> cy >> r;
        JImage* e = parts.GetAt(kind == "CIRCLE" ? 0 : 1);
        ASSERT_EQ(e->IsA(), kind);
        const JPoint3d c = kind == "CIRCLE" ? static_cast<JCircle*>(e)->m_ptCenter
                                            : static_cast<JArc*>(e)->m_ptCenter;
        EXPECT_NEAR(c.x, cx, 1e-6);
        EXPECT_NEAR(c.y, cy, 1e-6);
      } else {
        ASSERT_EQ(kind, "TEXT");
        double px, py, ux, uy, wx, wy;
        peer >> px >> py >> ux >> uy >> wx >> wy;
        JImage* e = parts.GetAt(2);
        ASSERT_EQ(e->IsA(), "TEXT");
        const auto* t = static_cast<JText*>(e);
        EXPECT_NEAR(t->m_InsertPoint.x, px, 1e-6);
        EXPECT_NEAR(t->m_InsertPoint.y, py, 1e-6);
        JVector along, up;
        TextAxes(*t, along, up);
        // Both directions are needed to see a mirror. In reference 1 the baseline at 20 degrees
        // mirrors to 160 and turns to 170, while up goes from 110 to 70 to 80. Up then lies
        // clockwise of the baseline, which no turn within the plan can produce.
        EXPECT_NEAR(along.x, ux, 1e-9);
        EXPECT_NEAR(along.y, uy, 1e-9);
        EXPECT_NEAR(up.x, wx, 1e-9);
        EXPECT_NEAR(up.y, wy, 1e-9);
        // Reference 1 is mirrored by its negative x scale and reference 2 by its extrusion along
        // -Z.
        if (ref > 0) ++mirroredTexts;
      }
    }
    // Three references with three parts each. The loop ends quietly when the output stops or can't
    // be parsed, so these counts prove that every row and every kind of case was reached.
    EXPECT_EQ(lines, 9);
    EXPECT_EQ(ellipses, 2);
    EXPECT_EQ(mirroredTexts, 2);
  }
}
