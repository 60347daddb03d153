/*
 * Checks reading and writing of DXF files by round trips, by comparison with the Python library
 * ezdxf and by feeding in damaged or unusual files. Most tests build the site drawing, save it
 * into the test's own directory, read it into a second database and look objects up there by
 * handle. Whole files are compared through stableGroups and difference, which leave out renumbered
 * handles and allow rounding of reals. The refusal tests also check that a failed read leaves the
 * open drawing alone and that a refused save leaves the existing file alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include "DxfFixture.h"
#include "QuorPython.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbExtents.h"

namespace dxftest {

namespace {
// The file's groups without what each save numbers afresh (the handles of block
// begin/end and sequence end markers, and the seed past them).
std::vector<std::string> stableGroups(const std::string& text) {
  // A DXF file is pairs of lines, a group code and then its value. Each pair becomes one string,
  // so the value CIRCLE under code 0 gives "0=CIRCLE". An odd last line is dropped, and a code
  // that is no number makes stoi throw.
  std::vector<std::string> lines, out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::string type, var;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    int code = std::stoi(lines[i]);
    const std::string& v = lines[i + 1];
    if (code == 0) type = v;
    if (code == 9) var = v;
    // The seed is matched by the last variable name seen, while type is still the SECTION that
    // opened the header. Both kinds of fresh handle become "5=#", so that the group still counts
    // but its value does not.
    bool fresh = (code == 5 && (type == "BLOCK" || type == "ENDBLK" || type == "SEQEND")) ||
                 (type == "SECTION" && var == "$HANDSEED" && code == 5);
    out.push_back(std::to_string(code) + "=" + (fresh ? std::string("#") : v));
  }
  return out;
}

// Reals in plane coordinates go through the plane's matrix and back: equal to the
// last bits of their size.
bool sameNumber(const std::string& x, const std::string& y) {
  // Only values of the same group code qualify, and x must contain a point. Integers, handles and
  // plain words therefore have to match exactly.
  size_t ex = x.find('='), ey = y.find('=');
  if (ex == std::string::npos || x.substr(0, ex) != y.substr(0, ey) || x.find('.') == std::string::npos) return false;
  char *endX = nullptr, *endY = nullptr;
  // Parsing starts just behind the '=' and must use up the whole value, so a text such as "1.5 m"
  // is not taken for a number.
  double a = std::strtod(x.c_str() + ex + 1, &endX), b = std::strtod(y.c_str() + ey + 1, &endY);
  if (*endX || *endY) return false;
  // The tolerance grows with the value: about 4e-8 for 4012345.75, and 1e-14 for anything of size
  // 1 or less.
  return std::fabs(a - b) <= 1e-14 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Empty when equal, else the first place the group lists differ.
std::string difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Runs to the longer length, so a list that is only a prefix of the other differs at its
  // "(end)".
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::string x = i < a.size() ? a[i] : "(end)", y = i < b.size() ? b[i] : "(end)";
    if (x != y && !sameNumber(x, y)) {
      std::string around;
      // Shows up to six groups before the difference. a[k] stays in range: if a is the shorter
      // list, the loop returns at i == a.size() at the latest, and k is below i.
      for (size_t k = i >= 6 ? i - 6 : 0; k < i; ++k) around += a[k] + " ";
      return "group " + std::to_string(i) + " after [" + around + "]: " + x + " vs " + y;
    }
  }
  return "";
}

// Registers the peg class before each test, since one test removes it, and gives the test a
// directory of its own.
class DxfFile : public ::testing::Test {
 protected:
  void SetUp() override {
    registerPeg();
    dir = quortest::FreshDir("dxf");
  }
  std::string dir;
};

// Gives null after a failed open, so callers assert on the result before using it. The caller
// closes the object.
template <class T>
T* openRead(AcDbObjectId id) {
  T* obj = nullptr;
  EXPECT_EQ(acdbOpenObject(obj, id, AcDb::kForRead), Acad::eOk);
  return obj;
}

// The false asks for no new id, so a handle the drawing does not have gives a null id instead of
// an empty entry.
AcDbObjectId byHandle(AcDbDatabase& db, AcDbHandle h) {
  AcDbObjectId id;
  db.getAcDbObjectId(id, false, h);
  return id;
}
}  // namespace

namespace {

// Saves the site, reads it into a second database and compares it object by object, then as a
// whole file by saving again.
TEST_F(DxfFile, SavedDrawingReadsBackWhole) {
  AcDbDatabase db;
  Site site = buildSite(db);
  std::string first = savedText(db, dir, "site.dxf");

  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/site.dxf").c_str()), Acad::eOk) << back.lastFileError();
  // Covers handles, types, layers and their order in one go; the checks below look at the
  // contents.
  EXPECT_EQ(modelSpace(back), modelSpace(db));

  auto* line = openRead<AcDbLine>(byHandle(back, site.line.handle()));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->startPoint(), kSite);
  EXPECT_EQ(line->endPoint(), kSite + AcGeVector3d(120.5, -33.25, 4.0));
  EXPECT_EQ(line->layer(), "ROADS");
  // xData hands out a chain that the caller frees, here with acutRelRb once the values are
  // checked.
  resbuf* xd = line->xData("QUOR_SURVEY");
  ASSERT_NE(xd, nullptr);
  std::vector<int> codes;
  for (resbuf* p = xd; p; p = p->rbnext) codes.push_back(p->restype);
  EXPECT_EQ(codes, (std::vector<int>{1001, 1000, 1002, 1040, 1070, 1071, 1010, 1002, 1005}));
  EXPECT_STREQ(xd->rbnext->resval.rstring, "chainage 0+120");
  // The chain starts at the application name (1001), so three steps lead to the real (1040), five
  // to the long (1071) and six to the point (1010).
  EXPECT_EQ(xd->rbnext->rbnext->rbnext->resval.rreal, 0.125);
  EXPECT_EQ(xd->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rlong, 123456789);
  EXPECT_EQ(xd->rbnext->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rpoint[1], kSite.y + 2);
  acutRelRb(xd);
  // The id is taken while the line is open, and the dictionary is then opened through it.
  AcDbObjectId dict = line->extensionDictionary();
  line->close();

  // The extension dictionary and its Xrecord.
  auto* d = openRead<AcDbDictionary>(dict);
  ASSERT_NE(d, nullptr);
  AcDbObjectId xrId;
  EXPECT_EQ(d->getAt("QUOR_NOTES", xrId), Acad::eOk);
  d->close();
  EXPECT_EQ(xrId.handle(), site.xrecord.handle());
  auto* xr = openRead<AcDbXrecord>(xrId);
  ASSERT_NE(xr, nullptr);
  resbuf* chain = nullptr;
  xr->rbChain(&chain);
  xr->close();
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->restype, 1);
  EXPECT_STREQ(chain->resval.rstring, "surveyed");
  EXPECT_EQ(chain->rbnext->resval.rreal, 2.75);
  EXPECT_EQ(chain->rbnext->rbnext->resval.rint, 3);
  EXPECT_EQ(chain->rbnext->rbnext->rbnext->resval.rpoint[0], kSite.x + 1);
  // Nothing may follow the four groups that were put in.
  EXPECT_EQ(chain->rbnext->rbnext->rbnext->rbnext, nullptr);
  acutRelRb(chain);

  // A tilted circle keeps its plane; texts keep characters beyond ASCII.
  auto* c = openRead<AcDbCircle>(byHandle(back, site.circle.handle()));
  ASSERT_NE(c, nullptr);
  AcGeVector3d n = AcGeVector3d(0.3, -0.4, 0.866).normal();
  // The normal and centre are compared with a tolerance because the centre passes through the
  // circle's plane and back. At these coordinates 1e-9 of the distance from the origin is about
  // 0.004.
  EXPECT_NEAR((c->normal() - n).length(), 0, 1e-12);
  EXPECT_NEAR(c->center().distanceTo(kSite + AcGeVector3d(10, 20, 0)), 0, 1e-9 * kSite.asVector().length());
  EXPECT_EQ(c->layer(), "Bäume");
  EXPECT_EQ(c->colorIndex(), 5);
  c->close();
  auto* t = openRead<AcDbText>(byHandle(back, site.text.handle()));
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->textStringConst(), "Straße 12 – Nord");
  t->close();

  // The reference finds its block and keeps its attribute.
  auto* ref = openRead<AcDbBlockReference>(byHandle(back, site.reference.handle()));
  ASSERT_NE(ref, nullptr);
  EXPECT_DOUBLE_EQ(ref->rotation(), 0.75);
  AcDbObjectId blockId = ref->blockTableRecord();
  // ASSERT, because the next line takes element 0.
  ASSERT_EQ(ref->attributeIds().size(), 1u);
  auto* att = openRead<AcDbAttribute>(ref->attributeIds()[0]);
  ref->close();
  ASSERT_NE(att, nullptr);
  EXPECT_STREQ(att->textStringConst(), "MH-17");
  EXPECT_STREQ(att->tagConst(), "ID");
  att->close();
  auto* block = openRead<AcDbBlockTableRecord>(blockId);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->name(), "MANHOLE");
  // The rim circle and the attribute definition; the inserted attribute belongs to the reference
  // and is not counted here.
  EXPECT_EQ(block->numEntities(), 2);
  EXPECT_TRUE(block->hasAttributeDefinitions());
  block->close();

  // Saving what was read writes the same file.
  std::string second = savedText(back, dir, "again.dxf");
  EXPECT_EQ(difference(stableGroups(second), stableGroups(first)), "");
  // New objects never take a handle the file used.
  AcDbObjectId fresh = append(back, new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)));
  for (const std::string& entry : modelSpace(db))
    EXPECT_NE(entry.substr(0, entry.find(' ')), fresh.handle().asString());
}

// Reads the peg's file three times: with its class registered, without it, and with it again from
// the file that the proxy wrote.
TEST_F(DxfFile, PluginEntityKeepsItsBinaryDataAndStaysWholeAsProxy) {
  AcDbDatabase db;
  Site site = buildSite(db);
  savedText(db, dir, "peg.dxf");
  {
    AcDbDatabase back(false);
    ASSERT_EQ(back.readDxfFile((dir + "/peg.dxf").c_str()), Acad::eOk) << back.lastFileError();
    auto* peg = openRead<SurveyPeg>(byHandle(back, site.peg.handle()));
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(peg->position, kSite + AcGeVector3d(3, 4, 5));
    EXPECT_EQ(peg->label, "P-7 ß");
    EXPECT_EQ(peg->readings, (std::vector<double>{1.5, -2.25, 1e-9, 4012345.125}));
    EXPECT_EQ(peg->target.handle(), site.line.handle());
    // The handle alone would also match in the source drawing; this shows that the pointer was
    // resolved within the drawing just read.
    EXPECT_EQ(peg->target.database(), &back);
    ASSERT_EQ(peg->blob.size(), 300u);
    // 299 * 7 is 2093, which the cast reduces to 45.
    EXPECT_EQ(peg->blob[299], static_cast<unsigned char>(299 * 7));
    EXPECT_EQ(peg->layer(), "ROADS");
    peg->close();
  }

  // Without the plug-in the peg is a proxy that writes back what it read.
  deleteAcRxClass(SurveyPeg::desc());
  std::string viaProxy;
  {
    AcDbDatabase back(false);
    Acad::ErrorStatus es = back.readDxfFile((dir + "/peg.dxf").c_str());
    // Registered again after the read, so that the peg has already become a proxy, and before the
    // ASSERT, which would leave the test without the class.
    registerPeg();
    ASSERT_EQ(es, Acad::eOk) << back.lastFileError();
    auto* proxy = openRead<AcDbProxyEntity>(byHandle(back, site.peg.handle()));
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->originalDxfName(), "QUORSURVEYPEG");
    EXPECT_STREQ(proxy->originalClassName(), "SurveyPeg");
    EXPECT_EQ(proxy->layer(), "ROADS");
    AcDbExtents ext;
    EXPECT_EQ(proxy->getGeomExtents(ext), Acad::eOk);
    // The proxy's extents start at the peg's position, although the class that knows the position
    // was missing during the read.
    EXPECT_EQ(ext.minPoint(), kSite + AcGeVector3d(3, 4, 5));
    proxy->close();
    viaProxy = savedText(back, dir, "proxy.dxf");
  }
  // The proxy's file must match the original group for group, including the binary data that it
  // could not interpret.
  EXPECT_EQ(difference(stableGroups(viaProxy), stableGroups(quortest::ReadFile(dir + "/peg.dxf"))), "");
  // With the plug-in back, the proxy's file gives the peg again.
  AcDbDatabase again(false);
  ASSERT_EQ(again.readDxfFile((dir + "/proxy.dxf").c_str()), Acad::eOk) << again.lastFileError();
  auto* peg = openRead<SurveyPeg>(byHandle(again, site.peg.handle()));
  ASSERT_NE(peg, nullptr);
  EXPECT_EQ(peg->label, "P-7 ß");
  EXPECT_EQ(peg->readings.size(), 4u);
  peg->close();
}

// Lets an independent reader judge the saved file, so that a mistake made alike in writing and
// reading cannot cancel out.
TEST_F(DxfFile, EzdxfReadsTheSavedDrawing) {
  AcDbDatabase db;
  Site site = buildSite(db);
  savedText(db, dir, "site.dxf");
  std::string out;
  // The script prints one line per fact and the checks below search for those lines. An entity
  // without a layer attribute prints "-" instead of ending the script.
  int rc = quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in doc.modelspace():
    try:
        layer = e.dxf.layer
    except AttributeError:
        layer = "-"
    print("entity", e.dxf.handle, e.dxftype(), layer)
    if e.has_xdata("QUOR_SURVEY"):
        print("xdata", e.dxf.handle, [(t.code, t.value) for t in e.get_xdata("QUOR_SURVEY")])
    if e.dxftype() == "TEXT":
        print("text", e.dxf.text)
    if e.dxftype() == "CIRCLE":
        print("circle", round(e.dxf.radius, 9), [round(v, 3) for v in e.dxf.extrusion])
    if e.dxftype() == "INSERT":
        print("insert", e.dxf.name, [(a.dxf.tag, a.dxf.text) for a in e.attribs])
for l in doc.layers:
    print("layer", l.dxf.name, l.dxf.color)
)",
                               {dir + "/site.dxf"}, out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  for (const std::string& entry : modelSpace(db)) {
    std::string handle = entry.substr(0, entry.find(' '));
    // The space after the handle keeps 2F from matching the entity 2F0.
    EXPECT_NE(out.find("entity " + handle + " "), std::string::npos) << entry << "\n" << out;
  }
  EXPECT_NE(out.find("entity " + site.line.handle().asString() + " LINE ROADS"), std::string::npos) << out;
  // The peg's layer is left out of the check, because ezdxf may have no layer attribute for a type
  // it does not know.
  EXPECT_NE(out.find("entity " + site.peg.handle().asString() + " QUORSURVEYPEG "), std::string::npos) << out;
  // The text stops before the 1010 point, so the check does not depend on how ezdxf prints points.
  // The handle behind it is checked separately below.
  EXPECT_NE(out.find("xdata " + site.line.handle().asString() +
                     " [(1000, 'chainage 0+120'), (1002, '{'), (1040, 0.125), (1070, 17), (1071, 123456789)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("(1005, '" + site.circle.handle().asString() + "')"), std::string::npos) << out;
  EXPECT_NE(out.find("text Straße 12 – Nord"), std::string::npos) << out;
  EXPECT_NE(out.find("circle 7.5 [0.3, -0.4, 0.866]"), std::string::npos) << out;
  EXPECT_NE(out.find("insert MANHOLE [('ID', 'MH-17')]"), std::string::npos) << out;
  EXPECT_NE(out.find("layer ROADS 1"), std::string::npos) << out;
  EXPECT_NE(out.find("layer Bäume 3"), std::string::npos) << out;
}

// ---- files written by another program ----

namespace {
// Takes the output path and the DXF version, and prints the handle and type of each model space
// entity in drawing order. The test relies on that order: line, circle, text, PEG reference, PEGS
// reference, then two polylines. R12 has no LWPOLYLINE, so that version gets a 2D polyline.
const char* kEzdxfSite = R"(
import sys, ezdxf
path, version = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
doc.layers.add("KERB", color=2)
doc.layers.add("Flurstück", color=140)
doc.appids.add("QUOR_SURVEY")
msp = doc.modelspace()
x0, y0 = 512345.25, 4012345.75
line = msp.add_line((x0, y0, 12.5), (x0 + 250.125, y0 - 75.5, 13.0), dxfattribs={"layer": "KERB"})
line.set_xdata("QUOR_SURVEY", [(1000, "kerb line"), (1040, 2.5), (1070, 9), (1010, (x0, y0, 1.0))])
circle = msp.add_circle((x0 + 5, y0 + 5), 3.25, dxfattribs={"layer": "Flurstück", "color": 4})
text = msp.add_text("Grenzstein Nr. 5 – Süd", dxfattribs={"height": 1.8, "insert": (x0, y0 + 10)})
blk = doc.blocks.new("PEG")
blk.add_circle((0, 0), 0.25)
blk.add_attdef("NO", (0.3, 0), dxfattribs={"height": 0.2})
ref = msp.add_blockref("PEG", (x0 + 20, y0 + 30), dxfattribs={"rotation": 30})
ref.add_attrib("NO", "17", (x0 + 20.3, y0 + 30))
nested = doc.blocks.new("PEGS")
nested.add_blockref("PEG", (1, 1))
msp.add_blockref("PEGS", (x0 + 40, y0 + 40))
if version == "R12":
    msp.add_polyline2d([(x0, y0), (x0 + 10, y0), (x0 + 10, y0 + 10)], dxfattribs={"layer": "KERB"})
else:
    msp.add_lwpolyline([(x0, y0), (x0 + 10, y0), (x0 + 10, y0 + 10)], dxfattribs={"layer": "KERB"})
msp.add_polyline3d([(x0, y0, 1), (x0 + 1, y0, 2), (x0 + 1, y0 + 1, 3)])
doc.saveas(path)
for e in msp:
    print(e.dxf.handle, e.dxftype())
)";

struct Version {
  const char* ezdxf;
  const char* acadver;
};
// Test names show the version, not the bytes of the pointers.
void PrintTo(const Version& v, std::ostream* os) { *os << v.ezdxf; }
}  // namespace

// Adds the version parameter to the same setup, so each version runs with a fresh directory.
class EzdxfFile : public DxfFile, public ::testing::WithParamInterface<Version> {};

// Goes the other way round: ezdxf writes, the host reads and saves, and ezdxf reads the result.
TEST_P(EzdxfFile, ReadsAndWritesBackWhatEzdxfReads) {
  std::string path = dir + "/ezdxf.dxf", out;
  ASSERT_EQ(quortest::RunPython(kEzdxfSite, {path, GetParam().ezdxf}, out), 0) << out;
  std::vector<std::pair<std::string, std::string>> written;  // handle, type
  std::istringstream lines(out);
  for (std::string h, t; lines >> h >> t;) written.push_back({h, t});
  // Seven entities are added to model space. The fixed indices used below depend on this count and
  // order.
  ASSERT_EQ(written.size(), 7u) << out;

  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  std::vector<std::string> ms = modelSpace(db);
  ASSERT_EQ(ms.size(), written.size());
  // Handles must be kept as the file gives them, and in the file's order, for the lookups by
  // handle below to find the right objects.
  for (size_t i = 0; i < ms.size(); ++i) {
    std::string handle = ms[i].substr(0, ms[i].find(' '));
    EXPECT_EQ(handle, written[i].first) << ms[i];
  }
  EXPECT_NE(ms[0].find(" LINE KERB"), std::string::npos) << ms[0];

  // ezdxf prints handles as hexadecimal text, which AcDbHandle takes as it is.
  auto* line = openRead<AcDbLine>(byHandle(db, AcDbHandle(written[0].first.c_str())));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->startPoint(), AcGePoint3d(512345.25, 4012345.75, 12.5));
  EXPECT_EQ(line->endPoint(), AcGePoint3d(512345.25 + 250.125, 4012345.75 - 75.5, 13.0));
  resbuf* xd = line->xData("QUOR_SURVEY");
  ASSERT_NE(xd, nullptr);
  EXPECT_STREQ(xd->rbnext->resval.rstring, "kerb line");
  EXPECT_EQ(xd->rbnext->rbnext->resval.rreal, 2.5);
  EXPECT_EQ(xd->rbnext->rbnext->rbnext->resval.rint, 9);
  EXPECT_EQ(xd->rbnext->rbnext->rbnext->rbnext->resval.rpoint[1], 4012345.75);
  acutRelRb(xd);
  line->close();

  auto* circle = openRead<AcDbCircle>(byHandle(db, AcDbHandle(written[1].first.c_str())));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->layer(), "Flurstück");
  EXPECT_EQ(circle->colorIndex(), 4);
  EXPECT_EQ(circle->radius(), 3.25);
  circle->close();
  auto* text = openRead<AcDbText>(byHandle(db, AcDbHandle(written[2].first.c_str())));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->textStringConst(), "Grenzstein Nr. 5 – Süd");
  text->close();
  auto* ref = openRead<AcDbBlockReference>(byHandle(db, AcDbHandle(written[3].first.c_str())));
  ASSERT_NE(ref, nullptr);
  // The script gives 30 degrees, which the host holds in radians: pi / 6, about 0.5236.
  EXPECT_NEAR(ref->rotation(), M_PI / 6, 1e-12);
  ASSERT_EQ(ref->attributeIds().size(), 1u);
  auto* att = openRead<AcDbAttribute>(ref->attributeIds()[0]);
  ASSERT_NE(att, nullptr);
  EXPECT_STREQ(att->textStringConst(), "17");
  att->close();
  // The block is opened before the reference is closed, as its id comes from the reference.
  auto* peg = openRead<AcDbBlockTableRecord>(ref->blockTableRecord());
  ref->close();
  ASSERT_NE(peg, nullptr);
  EXPECT_EQ(peg->name(), "PEG");
  peg->close();
  // A block inserted inside a block defined before it.
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db.getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  AcDbObjectId pegs;
  EXPECT_EQ(bt->getAt("PEGS", pegs), Acad::eOk);
  bt->close();
  auto* pegsRec = openRead<AcDbBlockTableRecord>(pegs);
  ASSERT_NE(pegsRec, nullptr);
  ASSERT_EQ(pegsRec->entityIds().size(), 1u);
  auto* inner = openRead<AcDbBlockReference>(pegsRec->entityIds()[0]);
  pegsRec->close();
  ASSERT_NE(inner, nullptr);
  // The inner reference must have found its block although it lies inside another block and not in
  // model space.
  EXPECT_FALSE(inner->blockTableRecord().isNull());
  inner->close();

  // Saved by the host, ezdxf finds every entity under its handle with its layer.
  ASSERT_EQ(db.saveAs((dir + "/back.dxf").c_str()), Acad::eOk) << db.lastFileError();
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    print(e.dxf.handle, e.dxftype(), e.dxf.layer)
)",
                                {dir + "/back.dxf"}, out),
            0)
      << out;
  // The type has to survive as well as the handle, so a 2D polyline may not come back as another
  // kind of entity. The trailing space ends the type name.
  for (const auto& [handle, type] : written)
    EXPECT_NE(out.find(handle + " " + type + " "), std::string::npos) << handle << " " << type << "\n" << out;
  EXPECT_NE(out.find(written[1].first + " CIRCLE Flurstück"), std::string::npos) << out;
}

// One run per version. The lambda makes the version the last part of the test name, as in
// Versions/EzdxfFile.ReadsAndWritesBackWhatEzdxfReads/R12.
INSTANTIATE_TEST_SUITE_P(Versions, EzdxfFile,
                         ::testing::Values(Version{"R12", "AC1009"}, Version{"R2000", "AC1015"},
                                           Version{"R2004", "AC1018"}, Version{"R2007", "AC1021"},
                                           Version{"R2010", "AC1024"}, Version{"R2013", "AC1027"},
                                           Version{"R2018", "AC1032"}),
                         [](const auto& info) { return std::string(info.param.ezdxf); });

// ---- damaged files ----

TEST_F(DxfFile, DamagedFilesAreRefusedAndTheDrawingStays) {
  // The damaged texts are made from a file this host saved itself, so each differs from a readable
  // one by the damage alone. The few written by hand are the exceptions.
  AcDbDatabase source;
  Site site = buildSite(source);
  std::string good = savedText(source, dir, "good.dxf");
  // Keeps the text up to the first occurrence of the marker plus extra characters: cut("AcDbLine",
  // 3) ends in "AcD".
  auto cut = [&](const std::string& marker, int extra) {
    size_t at = good.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return good.substr(0, at + extra);
  };
  // Changes the first occurrence only, in a copy, so the cases do not affect each other.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  // Blocks each holding a reference to the next, and one reference to the first in
  // model space at survey coordinates.
  auto blocks = [](std::vector<std::pair<std::string, std::string>> holds) {
    std::string t = "0\nSECTION\n2\nBLOCKS\n";
    for (const auto& [name, inner] : holds)
      t += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n0\nINSERT\n8\n0\n2\n" + inner +
           "\n10\n1\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n";
    return t + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\n" + holds.front().first +
           "\n10\n500000.5\n20\n4000000.25\n30\n0\n0\nENDSEC\n0\nEOF\n";
  };
  // The peg's stream with its count of readings made larger than the data holds: the
  // hexadecimal digits of its 310 chunks joined, changed and cut up again.
  auto tooManyReadings = [&] {
    std::string t = good, joined;
    // Where each chunk's digits start and how many there are, for putting them back later.
    std::vector<std::pair<size_t, size_t>> chunks;
    // The pattern is five characters long, so the digits start at at + 5 and run to the end of the
    // line.
    for (size_t at = t.find("\n310\n"); at != std::string::npos; at = t.find("\n310\n", at + 1)) {
      const size_t from = at + 5, to = t.find('\n', from);
      chunks.push_back({from, to - from});
      joined += t.substr(from, to - from);
    }
    // The label "P-7 Ã" (its length first), then the count 4.
    const size_t at = joined.find("06000000502D3720C39F04000000");
    EXPECT_NE(at, std::string::npos);
    // The label's length takes 8 digits and its six bytes 12, so the count starts 20 digits in.
    // Its low byte comes first: 04000000 is 4 and FFFFFF0F is 268435455. Eight digits replace
    // eight, so the joined length stays the same.
    if (at != std::string::npos) joined.replace(at + 20, 8, "FFFFFF0F");
    size_t used = 0;
    // Each chunk gets back as many digits as it had, so the positions noted for the later ones
    // still hold.
    for (const auto& [from, length] : chunks) {
      t.replace(from, length, joined.substr(used, length));
      used += length;
    }
    return t;
  };
  std::string lineHandle = site.line.handle().asString(), circleHandle = site.circle.handle().asString();
  // The reason is a part of the message that lastFileError must contain, so each case shows that
  // the file was refused for the damage meant and not for something else.
  struct Case {
    const char* name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"truncated inside the entities", cut("AcDbLine", 3), "ends"},
      {"truncated before EOF", good.substr(0, good.rfind("  0\nEOF")), "EOF"},
      {"cut in the middle of a group", good.substr(0, good.size() / 2 + 1), ""},
      {"a number that is none", replace("\n 40\n7.5\n", "\n 40\nseven\n"), "needs a number"},
      {"a code that is none", replace("\n 40\n7.5\n", "\nforty\n7.5\n"), "group code"},
      {"a handle used twice", replace("\n  5\n" + circleHandle + "\n", "\n  5\n" + lineHandle + "\n"),
       "used by two objects"},
      {"odd binary digits", replace("\n310\n", "\n310\nA"), "binary"},
      {"binary stream cut short", replace("AcDbQuorHostFiler\n 90\n", "AcDbQuorHostFiler\n 90\n1"), "binary data"},
      {"a plug-in's reader refusing its data", tooManyReadings(),
       "QUORSURVEYPEG " + site.peg.handle().asString() + ": its readings run past the end of its data"},
      {"an attribute without its reference", replace("\n  0\nINSERT\n", "\n  0\nATTRIB\n"), ""},
      {"a binary file", std::string("AutoCAD Binary DXF\r\n\x1a") + std::string(40, '\0'), "binary DXF"},
      {"a block holding itself", blocks({{"LOOP", "LOOP"}}), "LOOP contains a reference to itself"},
      {"blocks holding each other", blocks({{"A", "B"}, {"B", "C"}, {"C", "A"}}), "contains a reference to itself"},
      {"empty", "", "EOF"},
  };
  // A drawing with contents and a file name of its own, so that any trace of a refused read would
  // show.
  AcDbDatabase db;
  Site mine = buildSite(db, false);
  ASSERT_EQ(db.saveAs((dir + "/mine.dxf").c_str()), Acad::eOk);
  std::vector<std::string> before = modelSpace(db);
  for (const Case& c : cases) {
    std::string path = dir + "/damaged.dxf";
    quortest::WriteFile(path, c.text);
    // The same database takes every damaged file in turn, so state left behind by one refusal
    // would upset a later case.
    EXPECT_EQ(db.readDxfFile(path.c_str()), Acad::eDxfReadAborted) << c.name;
    EXPECT_NE(db.lastFileError().find(c.reason), std::string::npos) << c.name << ": " << db.lastFileError();
    EXPECT_NE(db.lastFileError().find("damaged.dxf"), std::string::npos) << c.name;
    EXPECT_EQ(modelSpace(db), before) << c.name;
    // The drawing must keep its own file name and not take that of the file it refused.
    EXPECT_EQ(std::string(db.filename()), dir + "/mine.dxf") << c.name;
  }
  // The id was handed out before the refused reads and must still open the same line.
  auto* line = openRead<AcDbLine>(mine.line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->startPoint(), kSite);
  line->close();
  // A file that is not there has a status of its own, apart from that of a damaged one.
  EXPECT_EQ(db.readDxfFile((dir + "/missing.dxf").c_str()), Acad::eFileNotFound);
}

TEST_F(DxfFile, ReadingReplacesTheDrawingAndItsUndoHistory) {
  AcDbDatabase db;
  // Leaves one group in the undo history, which the read has to discard.
  db.beginUndoGroup();
  append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 1, 0)));
  db.endUndoGroup();
  AcDbDatabase other;
  Site site = buildSite(other, false);
  ASSERT_EQ(other.saveAs((dir + "/other.dxf").c_str()), Acad::eOk);
  ASSERT_EQ(db.readDxfFile((dir + "/other.dxf").c_str()), Acad::eOk) << db.lastFileError();
  EXPECT_EQ(modelSpace(db), modelSpace(other));
  // The undo group of the drawing before belongs to no object of this one.
  EXPECT_FALSE(db.undoGroup());
  EXPECT_EQ(modelSpace(db), modelSpace(other));
  EXPECT_FALSE(byHandle(db, site.line.handle()).isNull());
}

TEST_F(DxfFile, EveryTruncationIsRefusedCleanly) {
  AcDbDatabase source;
  buildSite(source);
  std::string good = savedText(source, dir, "good.dxf");
  AcDbDatabase db;
  Site mine = buildSite(db, false);
  std::vector<std::string> before = modelSpace(db);
  std::string path = dir + "/cut.dxf";
  // Cuts all through the file, a few hundred of them: none may crash, read or change
  // the drawing.
  size_t step = std::max<size_t>(1, good.size() / 400);
  int refused = 0;
  // The last cut still drops at least nine characters. The closing "  0\nEOF\n" has eight, so no
  // cut leaves a file that is complete but for its final newline.
  for (size_t at = 1; at + 8 < good.size(); at += step) {
    quortest::WriteFile(path, good.substr(0, at));
    Acad::ErrorStatus es = db.readDxfFile(path.c_str());
    // ASSERT stops at the first cut that behaves differently and names its position.
    ASSERT_EQ(es, Acad::eDxfReadAborted) << "cut at " << at;
    ASSERT_FALSE(db.lastFileError().empty());
    ++refused;
  }
  // Shows that the loop really made its few hundred cuts.
  EXPECT_GT(refused, 300);
  EXPECT_EQ(modelSpace(db), before);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, mine.line, AcDb::kForRead), Acad::eOk);
  line->close();
}

// Groups of an unknown entity kept as read: a y or z coordinate or an integer of a
// code the classes do not use, given alone, is written back with its value, so the
// saved drawing opens again.
TEST_F(DxfFile, GroupsKeptAsReadAreWrittenWithTheirValues) {
  // The first 20 and 30 belong to the point begun by 10; the second pair stands alone. Codes 85
  // and 125 and the extended data group 1065 are the other groups to be kept.
  const std::string text =
      "0\nSECTION\n2\nENTITIES\n0\nQUORMARKER\n5\n2A\n8\n0\n10\n500000.5\n20\n4000000.25\n30\n12.5\n"
      "20\n4000001.75\n30\n13.25\n85\n7\n125\n2.5\n1001\nQUOR_SURVEY\n1065\n3\n0\nENDSEC\n0\nEOF\n";
  quortest::WriteFile(dir + "/marker.dxf", text);
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile((dir + "/marker.dxf").c_str()), Acad::eOk) << db.lastFileError();
  savedText(db, dir, "marker-saved.dxf");
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/marker-saved.dxf").c_str()), Acad::eOk) << back.lastFileError();
  auto* proxy = openRead<AcDbProxyEntity>(byHandle(back, AcDbHandle(0x2A)));
  // No class is registered for QUORMARKER, so it has to come back as a proxy under its handle 2A.
  ASSERT_NE(proxy, nullptr);
  std::vector<std::string> got;
  for (const AcDbDxfGroup& g : proxy->cadhostGroups()) {
    // to_string writes six decimals, so 125 gives "125=2.500000". The y and z of the full point
    // are held with its group 10, so 20 and 30 appear once each in the result.
    if (g.code == 20 || g.code == 30 || g.code == 125) got.push_back(std::to_string(g.code) + "=" + std::to_string(g.real));
    if (g.code == 85) got.push_back("85=" + std::to_string(g.integer));
  }
  bool xdataKept = false;
  // Extended data is kept in a list apart from the entity's own groups, so it is searched
  // separately.
  for (const AcDbDxfGroup& g : proxy->cadhostXData()) xdataKept = xdataKept || (g.code == 1065 && g.integer == 3);
  proxy->close();
  EXPECT_EQ(got, (std::vector<std::string>{"20=4000001.750000", "30=13.250000", "85=7", "125=2.500000"}));
  EXPECT_TRUE(xdataKept);
}

// Saving over a drawing keeps what the file system knows of it: a link stays a link
// and the drawing it points to is the one saved, the permissions stay, and a drawing
// the user may not write is not replaced.
TEST_F(DxfFile, SavingKeepsLinksAndPermissions) {
  AcDbDatabase db;
  buildSite(db, false);
  const std::string real = dir + "/real.dxf", link = dir + "/link.dxf";
  // An existing file with other content, so the read at the end can only succeed if the save
  // reached it through the link.
  quortest::WriteFile(real, "old");
  ::chmod(real.c_str(), 0640);
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(db.dxfOut(link.c_str()), Acad::eOk) << db.lastFileError();
  struct stat st {};
  // lstat looks at the link itself and stat at the file behind it. A save that replaced the link
  // by a new file would fail the first check.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  AcDbDatabase back(false);
  EXPECT_EQ(back.readDxfFile(real.c_str()), Acad::eOk) << back.lastFileError();
  if (::geteuid() != 0) {  // the superuser may write any file
    const std::string locked = dir + "/locked.dxf";
    quortest::WriteFile(locked, "kept");
    ::chmod(locked.c_str(), 0444);
    EXPECT_EQ(db.dxfOut(locked.c_str()), Acad::eFileAccessErr);
    EXPECT_NE(db.lastFileError().find("read-only"), std::string::npos) << db.lastFileError();
    // The refusal must come before the old contents are touched.
    EXPECT_EQ(quortest::ReadFile(locked), "kept");
  }
}

// The temporary file of a save is made new beside the drawing: a link planted under a
// name a save could take (the drawing's name with a suffix and this process's number)
// is never written through, and no temporary file stays.
TEST_F(DxfFile, ASaveWritesNothingThroughALinkPlantedBesideTheDrawing) {
  AcDbDatabase db;
  buildSite(db, false);
  const std::string drawing = dir + "/site.dxf", victims = quortest::FreshDir("dxf-victims");
  const std::string pid = std::to_string(::getpid());
  // Three names built from the drawing's name, with and without the process number and a leading
  // dot.
  const std::vector<std::string> names = {"site.dxf.tmp" + pid, "site.dxf.tmp", ".site.dxf.tmp" + pid};
  for (const std::string& name : names) {
    // Each link leads to a file in another directory whose contents would show a write through it.
    quortest::WriteFile(victims + "/" + name, "precious");
    ASSERT_EQ(::symlink((victims + "/" + name).c_str(), (dir + "/" + name).c_str()), 0);
  }
  // The first save creates the drawing and the second replaces it, and both have to leave the
  // links alone.
  for (int save = 0; save < 2; ++save) ASSERT_EQ(db.dxfOut(drawing.c_str()), Acad::eOk) << db.lastFileError();
  for (const std::string& name : names) {
    EXPECT_EQ(quortest::ReadFile(victims + "/" + name), "precious") << name;
    struct stat st {};
    EXPECT_EQ(::lstat((dir + "/" + name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
  }
  size_t entries = 0;
  // Counts everything in the directory except the drawing. It was fresh, so a temporary file left
  // behind would raise the number above that of the links.
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() == "site.dxf" ? 0 : 1;
  EXPECT_EQ(entries, names.size()) << "the planted links, and nothing more";
  AcDbDatabase back(false);
  EXPECT_EQ(back.readDxfFile(drawing.c_str()), Acad::eOk) << back.lastFileError();
}

// A text ends at a NUL byte: a block named "*Paper_Space" followed by NULs (in a file
// without a block record table, as R12 files are) is the paper space, and the drawing
// saved again reads as it was.
TEST_F(DxfFile, ATextEndsAtANulByte) {
  // The NULs come from std::string(8, '\0') because a NUL inside the literal would end it. The
  // text "tail" behind them must not become part of the name.
  const std::string text = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\n*Paper_Space" + std::string(8, '\0') +
                           "tail  \n 70\n0\n 10\n0\n 20\n0\n 30\n0\n  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"
                           "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n500000\n 20\n4000000\n 30\n0\n"
                           " 11\n500010\n 21\n4000000\n 31\n0\n  0\nENDSEC\n  0\nEOF\n";
  const std::string path = dir + "/nul.dxf";
  quortest::WriteFile(path, text);
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile(path.c_str()), Acad::eOk) << db.lastFileError();
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  // Had the name kept its tail, the block would have been a third record beside the paper space.
  EXPECT_EQ(table->recordIds().size(), 2u) << "model space and paper space, no block more";
  table->close();
  const std::string again = dir + "/again.dxf";
  // The second file is written by the host and must open as well, which shows that nothing behind
  // the NUL got into it.
  ASSERT_EQ(db.dxfOut(again.c_str()), Acad::eOk) << db.lastFileError();
  AcDbDatabase back(false);
  EXPECT_EQ(back.readDxfFile(again.c_str()), Acad::eOk) << back.lastFileError();
}

// A proxy read from a file's binary stream (a plug-in's kept data) must be one the
// drawing file can hold again: a record type and groups of the file's codes.
TEST_F(DxfFile, AProxyStreamTheFileCannotHoldDoesNotRead) {
  AcDbDatabase db;
  // Writes a proxy with the given type and groups into memory and returns the bytes, which gives
  // streams with contents that a file would not have. The reading side then has to decide.
  auto stream = [&](const std::string& type, std::vector<AcDbDxfGroup> groups) {
    AcDbProxyEntity p;
    p.cadhostSetOriginal(type, "QuorMarker", 0, std::move(groups));
    AcDbMemoryDwgFiler out(&db, AcDb::kFileFiler);
    p.dwgOutFields(&out);
    return out.takeData();
  };
  auto group = [](int code, const std::string& text) {
    AcDbDxfGroup g;
    g.code = code, g.text = text;
    return g;
  };
  AcDbDxfGroup at;
  at.code = 10, at.point = kSite;
  // The first case is the valid one. It shows that a following record is allowed as such, so the
  // refusal of ENDSEC further down is due to its name.
  struct Case {
    const char* what;
    std::vector<unsigned char> data;
    bool reads;
  } cases[] = {
      {"a marker with a following record", stream("QUORMARKER", {at, group(0, "SEQEND")}), true},
      {"no type", stream("", {at}), false},
      {"a type with a space", stream("QUOR MARKER", {at}), false},
      {"the end of the file as type", stream("EOF", {at}), false},
      {"an application name among the groups", stream("QUORMARKER", {at, group(1001, "QUOR")}), false},
      {"a following record ending a section", stream("QUORMARKER", {at, group(0, "ENDSEC")}), false},
      {"a comment", stream("QUORMARKER", {group(999, "note")}), false},
  };
  for (const Case& c : cases) {
    AcDbProxyEntity back;
    AcDbMemoryDwgFiler in(&db, AcDb::kFileFiler, c.data);
    // Compares the outcome with the expectation in both directions, so a reader that refused
    // everything would fail on the first case.
    EXPECT_EQ(back.dwgInFields(&in) == Acad::eOk, c.reads) << c.what;
  }
}

// A dimension whose record gives its kind twice is of the first kind given.
TEST_F(DxfFile, ADimensionOfTwoKindsTakesTheFirst) {
  // Group 70 comes first with 1, an aligned dimension, and then with 0, a rotated one.
  const std::string text =
      "0\nSECTION\n2\nENTITIES\n0\nDIMENSION\n5\n2B\n8\n0\n70\n1\n70\n0\n10\n500000.5\n20\n4000000.25\n30\n0\n"
      "13\n500000.5\n23\n4000002.25\n33\n0\n14\n500030.5\n24\n4000002.25\n34\n0\n0\nENDSEC\n0\nEOF\n";
  quortest::WriteFile(dir + "/dims.dxf", text);
  AcDbDatabase db(false);
  ASSERT_EQ(db.readDxfFile((dir + "/dims.dxf").c_str()), Acad::eOk) << db.lastFileError();
  AcDbEntity* e = openRead<AcDbEntity>(byHandle(db, AcDbHandle(0x2B)));
  ASSERT_NE(e, nullptr);
  // A rotated dimension would make the cast null; the message then names the class that was made.
  EXPECT_NE(AcDbAlignedDimension::cast(e), nullptr) << e->isA()->name();
  e->close();
}

// Handles read at the top of the handle space leave none for what the file adds: the
// save is refused with the reason instead of writing handles twice.
TEST_F(DxfFile, ADrawingWithoutHandlesLeftIsNotSaved) {
  AcDbDatabase db;
  buildSite(db, false);
  AcDbObjectId far;
  // The true makes the drawing take the handle into use without an object behind it. It is one
  // below the largest 64-bit value, so at most one handle is left above it, fewer than a save
  // needs for its block begin and end markers.
  ASSERT_EQ(db.getAcDbObjectId(far, true, AcDbHandle(0xFFFFFFFFFFFFFFFEull)), Acad::eOk);
  const std::string path = dir + "/full.dxf";
  quortest::WriteFile(path, "kept");
  EXPECT_EQ(db.dxfOut(path.c_str()), Acad::eFileAccessErr);
  EXPECT_NE(db.lastFileError().find("no handles left"), std::string::npos) << db.lastFileError();
  // The refusal has to come before the existing file is replaced.
  EXPECT_EQ(quortest::ReadFile(path), "kept");
}

}  // namespace

}  // namespace dxftest
