// Groups of the DXF filer: points the format keeps in two dimensions go without a z
// group (checked with ezdxf's tag reader) and are read back from files that have none;
// the subclass-marker test consumes the marker it finds and nothing else.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include "DxfFixture.h"
#include "QuorPython.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbPolyline.h"

namespace dxffilergroups {

using dxftest::append;
using dxftest::kSite;

// A line break at the end of the text adds no empty line, but blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The whole line has to match, blanks included. That makes the group counts strict: "z HATCH 30=1
// 31=1" does not satisfy a search for "z HATCH 30=1", where a search for a part of the text would.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A light polyline, a hatch and a named view at survey coordinates; the drawing's
// active viewport comes with it.
void BuildTwoDDrawing(AcDbDatabase& db) {
  auto* pl = new AcDbPolyline;
  // Offsets from the site of a 25.5 by 12.25 rectangle, shared by the polyline and the hatch. The
  // fourth corner does not repeat the first; closing is left to the flag on the polyline and to
  // the loop on the hatch.
  const double xy[4][2] = {{0, 0}, {25.5, 0}, {25.5, 12.25}, {0, 12.25}};
  // Only vertex 1 has a bulge, so the right-hand side is an arc and a bulge that slipped to a
  // neighbouring vertex would show.
  for (unsigned i = 0; i < 4; ++i)
    pl->addVertexAt(i, AcGePoint2d(kSite.x + xy[i][0], kSite.y + xy[i][1]), i == 1 ? 0.5 : 0);
  pl->setClosed(true);
  pl->setElevation(kSite.z);
  append(db, pl);

  auto* hatch = new AcDbHatch;
  hatch->setElevation(kSite.z);
  AcGePoint2dArray square;
  for (const auto& p : xy) square.append(AcGePoint2d(kSite.x + p[0], kSite.y + p[1]));
  // Left empty, as the sides of the loop are straight.
  AcGeDoubleArray bulges;
  EXPECT_EQ(hatch->appendLoop(AcDbHatch::kExternal, square, bulges), Acad::eOk);
  hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  append(db, hatch);

  AcDbViewTable* views = nullptr;
  ASSERT_EQ(db.getViewTable(views, AcDb::kForWrite), Acad::eOk);
  auto* view = new AcDbViewTableRecord;
  view->setName("NORTH");
  // The centre is a 2-D point while the target below is a 3-D one, so one record shows both kinds
  // side by side.
  view->setCenterPoint(AcGePoint2d(120.5, -33.25));
  view->setHeight(80);
  view->setWidth(120);
  view->setTarget(kSite);
  EXPECT_EQ(views->add(view), Acad::eOk);
  view->close();
  views->close();
}

TEST(DxfFilerGroups, TwoDPointsAreWrittenWithoutAZGroup) {
  AcDbDatabase db;
  BuildTwoDDrawing(db);
  const std::string path = quortest::FreshDir("twod-out") + "/twod.dxf";
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
  std::string out;
  // The first half counts raw tags, since a loaded document would no longer tell whether a z group
  // stood in the file. Each record becomes a line of code=count pairs for codes 30 to 37, in
  // rising order; the second half then loads the file and prints the points relative to the site.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
from collections import Counter
from ezdxf.lldxf.tagger import ascii_tags_loader
# The z groups (30-37) of each record, as the tags stand in the file.
with open(sys.argv[1], encoding="cp1252") as f:
    tags = list(ascii_tags_loader(f))
records, kind = [], None
for t in tags:
    if t.code == 0:
        kind = t.value
        records.append((kind, Counter()))
    elif kind:
        records[-1][1][t.code] += 1
for kind, counts in records:
    if kind in ("LWPOLYLINE", "HATCH", "VPORT", "VIEW"):
        print("z", kind, " ".join("%d=%d" % (c, n) for c, n in sorted(counts.items()) if 30 <= c <= 37))
# ezdxf finds the points where they were.
doc = ezdxf.readfile(sys.argv[1])
x0, y0 = 512345.25, 4012345.75
print("errors", len(doc.audit().errors))
pl = doc.modelspace().query("LWPOLYLINE")[0]
print("lwpolyline", pl.dxf.elevation, [(round(x - x0, 6), round(y - y0, 6), b) for x, y, b in pl.get_points("xyb")])
h = doc.modelspace().query("HATCH")[0]
print("hatch", h.dxf.elevation.z, [[(round(v[0] - x0, 6), round(v[1] - y0, 6)) for v in p.vertices] for p in h.paths])
print("view", tuple(doc.views.get("NORTH").dxf.center)[:2])
)",
                                {path}, out),
            0)
      << out;
  const std::vector<std::string> lines = Lines(out);
  // The blank at the end belongs to the expected text: print puts it between the name and an empty
  // list of counts. The polyline's elevation is group 38, outside the counted range.
  EXPECT_TRUE(Has(lines, "z LWPOLYLINE ")) << out;
  EXPECT_TRUE(Has(lines, "z HATCH 30=1")) << "only the elevation point has a z\n" << out;
  // A z on one of the viewport's 2-D points would show as a further code between 30 and 35 and
  // break the match.
  EXPECT_TRUE(Has(lines, "z VPORT 36=1 37=1")) << "the view direction and target are the 3-D ones\n" << out;
  // 31 belongs to the view direction and 32 to the target; the centre would have shown as 30.
  EXPECT_TRUE(Has(lines, "z VIEW 31=1 32=1")) << out;
  EXPECT_TRUE(Has(lines, "errors 0")) << out;
  // Elevation first, then x, y and bulge of each vertex; the 0.5 is still on the second one.
  EXPECT_TRUE(Has(lines, "lwpolyline 131.5 [(0.0, 0.0, 0.0), (25.5, 0.0, 0.5), (25.5, 12.25, 0.0), (0.0, 12.25, 0.0)]"))
      << out;
  EXPECT_TRUE(Has(lines, "hatch 131.5 [[(0.0, 0.0), (25.5, 0.0), (25.5, 12.25), (0.0, 12.25)]]")) << out;
  EXPECT_TRUE(Has(lines, "view (120.5, -33.25)")) << out;
}

// A file without z groups: what follows each point (widths, bulges, the next vertex) is
// not taken for its z.
TEST(DxfFilerGroups, TwoDPointsAreReadFromFilesWithoutAZGroup) {
  const std::string path = quortest::FreshDir("twod-in") + "/twod.dxf";
  std::string out;
  // The format "xyseb" gives x, y, start width, end width and bulge. The first vertex has all
  // three extras set, so a reader that took the group after a point for its z would lose a width
  // there.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.new("R2000")
x0, y0 = 512345.25, 4012345.75
pl = doc.modelspace().add_lwpolyline(
    [(x0, y0, 0.5, 0.75, 0.25), (x0 + 30, y0, 0, 0, 0), (x0 + 30, y0 + 20, 0, 0, -1)],
    format="xyseb", dxfattribs={"elevation": 131.5})
v = doc.views.new("NORTH")
v.dxf.center = (120.5, -33.25)
v.dxf.height = 80
v.dxf.width = 120
doc.saveas(sys.argv[1])
)",
                                {path}, out),
            0)
      << out;
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // The ids are copied, so the model space can be closed before the entity is opened.
  const std::vector<AcDbObjectId> ids = ms->entityIds();
  ms->close();
  // The view is a record of the view table, so the polyline is the only entity.
  ASSERT_EQ(ids.size(), 1u);
  AcDbPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, ids[0], AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(pl->numVerts(), 3u);
  EXPECT_DOUBLE_EQ(pl->elevation(), 131.5);
  // Columns as in the script: x and y from the site, start width, end width, bulge. The last
  // bulge, -1, is a half circle turning clockwise, which checks that the sign is kept.
  const double want[3][5] = {{0, 0, 0.5, 0.75, 0.25}, {30, 0, 0, 0, 0}, {30, 20, 0, 0, -1}};
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    AcGePoint2d p;
    double bulge = 0, start = 0, end = 0;
    ASSERT_EQ(pl->getPointAt(i, p), Acad::eOk);
    pl->getBulgeAt(i, bulge);
    pl->getWidthsAt(i, start, end);
    // At this northing 1e-9 is about two steps between neighbouring doubles; the widths and bulges
    // have no large offset and are compared more tightly.
    EXPECT_NEAR(p.x, kSite.x + want[i][0], 1e-9);
    EXPECT_NEAR(p.y, kSite.y + want[i][1], 1e-9);
    EXPECT_DOUBLE_EQ(start, want[i][2]);
    EXPECT_DOUBLE_EQ(end, want[i][3]);
    EXPECT_DOUBLE_EQ(bulge, want[i][4]);
  }
  pl->close();
  AcDbViewTable* views = nullptr;
  ASSERT_EQ(db.getViewTable(views, AcDb::kForRead), Acad::eOk);
  AcDbViewTableRecord* view = nullptr;
  ASSERT_EQ(views->getAt("NORTH", view, AcDb::kForRead), Acad::eOk);
  // The record was opened by getAt on its own account, so it stays usable after the table is
  // closed and needs its own close.
  views->close();
  EXPECT_EQ(view->centerPoint(), AcGePoint2d(120.5, -33.25));
  EXPECT_DOUBLE_EQ(view->height(), 80);
  EXPECT_DOUBLE_EQ(view->width(), 120);
  view->close();
}

TEST(DxfFilerGroups, TheSubclassMarkerTestConsumesOnlyTheMarkerItFinds) {
  // Sets just the code and the text, which are what the marker test is tried on here.
  auto group = [](int code, const char* text) {
    AcDbDxfGroup g;
    g.code = code;
    g.text = text;
    return g;
  };
  AcDbDatabase db;
  // Positions 0 to 4. The name QuorSurveyPeg stands twice, as a marker (100) and as a text (1),
  // and the last group opens the extended data, so code and text are each put to the test.
  AcDbDxfFiler f(&db, {group(100, "AcDbEntity"), group(8, "ROADS"), group(100, "QuorSurveyPeg"),
                       group(1, "QuorSurveyPeg"), group(1001, "QUOR_SURVEY")});
  AcDbDxfGroup g;
  EXPECT_FALSE(f.atSubclassData("QuorSurveyPeg")) << "another class's marker";
  EXPECT_EQ(f.position(), 0u);
  // ASSERT, because every later step counts on the position reached here.
  ASSERT_TRUE(f.atSubclassData("AcDbEntity"));
  EXPECT_EQ(f.position(), 1u);
  ASSERT_EQ(f.readItem(g), Acad::eOk);
  EXPECT_EQ(g.code, 8) << "the group after the marker";
  // The filer now stands at 2, on the QuorSurveyPeg marker; the one at 0 is not searched for
  // again.
  EXPECT_FALSE(f.atSubclassData("AcDbEntity")) << "consumed already";
  ASSERT_TRUE(f.atSubclassData("QuorSurveyPeg"));
  EXPECT_FALSE(f.atSubclassData("QuorSurveyPeg")) << "a text group of the same name is no marker";
  EXPECT_EQ(f.position(), 3u);
  ASSERT_EQ(f.readItem(g), Acad::eOk);
  EXPECT_EQ(g.code, 1);
  EXPECT_TRUE(f.atExtendedData());
  // The text matches but the code is 1001, not 100, so the group is left for the readItem below.
  EXPECT_FALSE(f.atSubclassData("QUOR_SURVEY"));
  ASSERT_EQ(f.readItem(g), Acad::eOk);
  EXPECT_TRUE(f.atEOF());
  EXPECT_FALSE(f.atSubclassData("AcDbEntity")) << "past the end";
  EXPECT_EQ(f.readItem(g), Acad::eEndOfFile);
}

// Every field of a group, spelt out so that two lists of groups compare as texts.
std::string Spelt(const AcDbDxfGroup& g) {
  // 17 significant digits tell any two different finite doubles apart. The id is written as its
  // stub's address, which compares well because both filers write the same object of the same
  // database.
  char b[256];
  std::snprintf(b, sizeof b, "%d|%s|%.17g|%.17g,%.17g,%.17g|%d|%lld|%zu|%p", g.code, g.text.c_str(), g.real,
                g.point.x, g.point.y, g.point.z, g.twoD ? 1 : 0, static_cast<long long>(g.integer), g.binary.size(),
                static_cast<void*>(g.id.stub()));
  return b;
}

// A filer with a sink hands over each group as it is written: the same groups in the same
// order as a filer that keeps them, of entities and of a group's member list, and keeps
// none itself.
TEST(DxfFilerGroups, ASinkGetsTheGroupsAKeepingFilerHolds) {
  AcDbDatabase db;
  BuildTwoDDrawing(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> objects = ms->entityIds();
  ms->close();
  // The polyline and the hatch; the group made next becomes the third object.
  ASSERT_EQ(objects.size(), 2u);
  auto* g = new AcDbGroup("kerbs");
  for (const AcDbObjectId& id : objects) ASSERT_EQ(g->append(id), Acad::eOk);
  AcDbObjectId groupId;
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(groups->setAt("KERBS", g, groupId), Acad::eOk);
  // The dictionary and the group are closed before the loop, since an object still open for write
  // cannot be opened for read.
  groups->close();
  g->close();
  objects.push_back(groupId);
  for (const AcDbObjectId& id : objects) {
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
    AcDbDxfFiler keeping(&db);
    ASSERT_EQ(obj->dxfOutFields(&keeping), Acad::eOk);
    // Declared before the sinking filer, which is given its address and fills it during
    // dxfOutFields. The lambda captures nothing and reaches the list through that pointer,
    // spelling each group out at once instead of holding on to it.
    std::vector<std::string> sunk;
    AcDbDxfFiler sinking(
        &db, [](void* to, const AcDbDxfGroup& group) { static_cast<std::vector<std::string>*>(to)->push_back(Spelt(group)); },
        &sunk);
    ASSERT_EQ(obj->dxfOutFields(&sinking), Acad::eOk);
    // Copied into a string, so the name outlives the close and can label the checks below.
    const std::string kind = obj->isA()->name();
    obj->close();
    std::vector<std::string> kept;
    for (const AcDbDxfGroup& group : keeping.groups()) kept.push_back(Spelt(group));
    // Two empty lists would compare equal, so the keeping filer must first be shown to hold
    // something.
    EXPECT_GT(kept.size(), 3u) << kind;
    EXPECT_EQ(sunk, kept) << kind;
    EXPECT_TRUE(sinking.groups().empty()) << kind << ": a filer with a sink keeps nothing";
  }
}

}  // namespace dxffilergroups
