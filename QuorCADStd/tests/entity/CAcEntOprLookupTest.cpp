/*
 * Finds entities by class, DXF name or extended data, in a list of ids, a list of pointers or a
 * drawing. The fixture builds a new drawing for each test, so a test may erase entities or change
 * the current space without touching the next. The same five model-space entities are kept in
 * drawing order twice, as a vector for expectations and as the host's array for calls, and V turns
 * results into vectors so that order is compared too. The paper-space circle and the block's line
 * are in neither list, which shows how far each search reaches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"

namespace entlookup_test {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// A drawing with two lines, an arc, a polyline and a text in model space, a circle in
// paper space and a line inside a block definition; some carry the suite's data.
class LookupDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    AcDbDatabase* db = d.db();
    // The names are registered before any entity is tagged, because setXData refuses data of an
    // application the drawing does not know.
    ASSERT_EQ(db->registerApplication("QUOR"), Acad::eOk);
    ASSERT_EQ(db->registerApplication("OTHER"), Acad::eOk);
    const AcDbObjectId ms = db->modelSpaceId();
    line1 =
        Tagged(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), "QUOR", {"pipe", "DN100"});
    // The capital letter sets this value apart from line1's and so tests exact case.
    arc = Tagged(new AcDbArc(AcGePoint3d(5, 5, 0), 2, 0, 1), "QUOR", {"Pipe"});
    auto* pl = new AcDbPolyline;
    pl->addVertexAt(0, AcGePoint2d(0, 0));
    pl->addVertexAt(1, AcGePoint2d(3, 4));
    poly = Tagged(pl, "OTHER", {"pipe"});
    // This one has data whose only text is empty, while line2 has no data at all; the filters
    // below treat the two cases differently.
    text = Tagged(new AcDbText(AcGePoint3d(0, 0, 0), "T", AcDbObjectId::kNull, 1, 0), "QUOR", {""});
    line2 = Append(ms, new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
    paperCircle =
        Append(db->paperSpaceId(), new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 1));
    blockLine =
        Append(AddBlock(db, "Peg"), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
    all = {line1, arc, poly, text, line2};
    for (auto id : all) ids.append(id);
  }
  // The entity in model space with extended data of the application.
  AcDbObjectId Tagged(AcDbEntity* e, const char* app, std::vector<std::string> texts) {
    const AcDbObjectId id = Append(d.db()->modelSpaceId(), e);
    resbuf* head = acutBuildList(1001, app, RTNONE);
    resbuf* tail = head;
    // Each text becomes a buffer linked behind the last one, and tail moves on to it. For line1
    // the chain is 1001 QUOR, 1000 pipe, 1000 DN100.
    for (const std::string& t : texts) tail = tail->rbnext = acutBuildList(1000, t.c_str(), RTNONE);
    AcDbEntity* open = nullptr;
    EXPECT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(open->setXData(head), Acad::eOk);
    // Closed at once, since an entity left open for write would be passed over or fail to open in
    // the searches.
    open->close();
    // setXData keeps its own copy, so the chain is still ours, and releasing it from the head
    // frees every buffer.
    acutRelRb(head);
    return id;
  }
  static std::vector<AcDbObjectId> V(const AcArray<AcDbObjectId>& a) {
    std::vector<AcDbObjectId> v;
    for (int i = 0; i < a.length(); ++i) v.push_back(a[i]);
    return v;
  }

  WorkingDrawing d;
  AcDbObjectId line1, arc, poly, text, line2, paperCircle, blockLine;
  std::vector<AcDbObjectId> all;
  AcArray<AcDbObjectId> ids;
};

TEST_F(LookupDrawing, ModelSpaceIdsAndClassFiltersKeepDrawingOrderAndCountDerivation) {
  EXPECT_EQ(V(CAcEntOpr::GetAllEntId(nullptr)), all) << "null: the working drawing";
  ASSERT_EQ(CAcEntOpr::ClearEntity(line2), Acad::eOk);
  EXPECT_EQ(V(CAcEntOpr::GetAllEntId(d.db())), (std::vector<AcDbObjectId>{line1, arc, poly, text}));

  EXPECT_EQ(V(CAcEntOpr::GetEntByClass(ids, "AcDbCurve")),
            (std::vector<AcDbObjectId>{line1, arc, poly}))
      << "erased line2 does not open";
  EXPECT_EQ(V(CAcEntOpr::GetEntByClass(ids, AcDbText::desc())), (std::vector<AcDbObjectId>{text}));
  EXPECT_TRUE(CAcEntOpr::GetEntByClass(ids, "NoSuchClass").isEmpty());
  AcArray<AcDbObjectId> none;
  EXPECT_TRUE(CAcEntOpr::GetEntByClass(none, "AcDbEntity").isEmpty());
  EXPECT_EQ(ids.length(), 5) << "the input list is not changed";

  // An arc counts as a curve: derived classes match here as they do in GetEntByClass.
  EXPECT_EQ(CAcEntOpr::IsType(arc, AcDbCurve::desc()), 1);
  EXPECT_EQ(CAcEntOpr::IsType(text, AcDbCurve::desc()), 0);
  EXPECT_EQ(CAcEntOpr::IsType(line2, AcDbLine::desc()), 0) << "erased";
  EXPECT_EQ(CAcEntOpr::IsType(AcDbObjectId::kNull, AcDbLine::desc()), 0);
}

TEST_F(LookupDrawing, DatabaseWideClassSearchFindsDefinitionsAndBothSpaces) {
  // Three lines, because the search also enters block definitions. Only membership is checked, not
  // the order across blocks.
  const auto lines = V(CAcEntOpr::GetEntByClass("AcDbLine", d.db()));
  EXPECT_EQ(lines.size(), 3u);
  for (auto id : {line1, line2, blockLine})
    EXPECT_NE(std::find(lines.begin(), lines.end(), id), lines.end());
  const auto curves = V(CAcEntOpr::GetEntByClass("AcDbCurve", nullptr));
  EXPECT_EQ(curves.size(), 6u) << "lines, arc, polyline and the paper-space circle";
  EXPECT_NE(std::find(curves.begin(), curves.end(), paperCircle), curves.end());
  ASSERT_EQ(CAcEntOpr::ClearEntity(blockLine), Acad::eOk);
  EXPECT_EQ(CAcEntOpr::GetEntByClass("AcDbLine", d.db()).length(), 2)
      << "erased entities are left out";
  // In this search an empty class name finds nothing, whereas in GetEntIds and LoadAllEntity it
  // means no class test.
  EXPECT_TRUE(CAcEntOpr::GetEntByClass("", d.db()).isEmpty());
}

TEST_F(LookupDrawing, DxfNamesIgnoreCaseAndFallBackToClassNames) {
  struct Case {
    const char* names;
    std::vector<AcDbObjectId> want;
  };
  // Names are separated by commas and may mix DXF and class names. Results follow the input list
  // and not the names: LINE,ARC gives line1, arc, line2. An empty string lets everything through,
  // and CIRCLE finds nothing because the only circle is not in ids.
  const std::vector<Case> cases = {
      {"line", {line1, line2}},
      {"AcDbLine", {line1, line2}},
      {"acdbarc", {arc}},
      {"LINE,ARC", {line1, arc, line2}},
      {"lwpolyline,acdbtext", {poly, text}},
      {"", all},
      {"CIRCLE", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(V(CAcEntOpr::GetEntByDxfName(ids, c.names)), c.want) << c.names;
  AcArray<AcDbObjectId> none;
  EXPECT_TRUE(CAcEntOpr::GetEntByDxfName(none, "").isEmpty());
}

TEST_F(LookupDrawing, FirstXdataTextFiltersAndTheRemoveFlagSplitsTheList) {
  // Worked on as a copy, because flag 1 takes the matches out of the list it is given.
  AcArray<AcDbObjectId> list = ids;
  list.insertAt(1, AcDbObjectId::kNull);
  EXPECT_EQ(V(CAcEntOpr::GetEntByXData(list, "QUOR", "pipe", 0)),
            (std::vector<AcDbObjectId>{line1}))
      << "exact case; only the first text counts";
  EXPECT_TRUE(CAcEntOpr::GetEntByXData(list, "QUOR", "DN100", 0).isEmpty());
  // The star stands for any text that is not empty. Of the six entries line1 and arc move to the
  // result, and the null id stays behind with the other three.
  EXPECT_EQ(V(CAcEntOpr::GetEntByXData(list, "QUOR", "*", 1)),
            (std::vector<AcDbObjectId>{line1, arc}))
      << "the text's empty first text is no match for *";
  EXPECT_EQ(V(list), (std::vector<AcDbObjectId>{AcDbObjectId::kNull, poly, text, line2}));
  // Run on what is left: poly has data of OTHER only, text has an empty string and line2 has
  // nothing, and all three match. The null id is skipped.
  EXPECT_EQ(V(CAcEntOpr::GetEntByXData(list, "QUOR", "", 0)),
            (std::vector<AcDbObjectId>{poly, text, line2}))
      << "an empty value matches an empty or missing text";

  // The same on entities in memory.
  auto* a = static_cast<AcDbEntity*>(nullptr);
  AcDbLine plain(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0));
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, line1, AcDb::kForRead), Acad::eOk);
  // The clone carries the extended data with it, so it can match outside the drawing. It belongs
  // to the test.
  AcDbEntity* copy = static_cast<AcDbEntity*>(e->clone());
  e->close();
  AcArray<void*> ptrs;
  ptrs.append(a);
  ptrs.append(&plain);
  ptrs.append(copy);
  // Only the clone has a text for QUOR. It leaves ptrs for the result, while the null and the
  // plain line stay.
  AcArray<void*> got = CAcEntOpr::GetEntByXData(ptrs, "QUOR", "*", 1);
  ASSERT_EQ(got.length(), 1);
  EXPECT_EQ(got[0], copy);
  EXPECT_EQ(ptrs.length(), 2);
  EXPECT_EQ(ptrs[1], &plain);
  // The result holds the same pointer and not a new entity, so one delete is enough; plain is on
  // the stack and must not be freed.
  delete copy;
}

TEST_F(LookupDrawing, CombinedFilterPairsAndClasses) {
  using S = std::vector<std::string>;
  struct Case {
    const char* what;
    S apps, values, classes;
    std::vector<AcDbObjectId> want;
  };
  // Application i goes with value i and every pair must hold, while one matching class is enough.
  // An empty value asks for data of the application to exist, so line2 is missing from the first
  // case, although GetEntByXData accepted it with an empty value. A value may be any of the texts:
  // DN100 is the second one on line1.
  const std::vector<Case> cases = {
      {"any data of the application", {"QUOR"}, {""}, {}, {line1, arc, text}},
      {"a value among the texts", {"QUOR"}, {"DN100"}, {}, {line1}},
      {"case matters", {"QUOR"}, {"PIPE"}, {}, {}},
      {"every pair must hold", {"QUOR", "OTHER"}, {"", ""}, {}, {}},
      {"an empty application tests nothing", {"", "OTHER"}, {"whatever", "pipe"}, {}, {poly}},
      {"derived classes count", {""}, {""}, {"AcDbCurve"}, {line1, arc, poly, line2}},
      {"one of the classes", {"QUOR"}, {""}, {"AcDbText", "AcDbArc"}, {arc, text}},
      {"an unknown class matches nothing", {""}, {""}, {"Nope"}, {}},
      {"lists of different lengths", {"QUOR", "OTHER"}, {""}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(V(CAcEntOpr::GetEntIds(ids, c.apps, c.values, c.classes)), c.want) << c.what;
    // The drawing form must give the same lists as the id form. It therefore leaves out the
    // block's line and the paper-space circle, which would otherwise appear in the AcDbCurve case.
    EXPECT_EQ(V(CAcEntOpr::GetEntIds(c.apps, c.values, c.classes, d.db())), c.want)
        << c.what << " (drawing)";
  }
  EXPECT_EQ(V(CAcEntOpr::GetEntIds(ids, "QUOR", "Pipe", "AcDbCurve")),
            (std::vector<AcDbObjectId>{arc}));
  EXPECT_EQ(V(CAcEntOpr::GetEntIds("QUOR", "", "", d.db())),
            (std::vector<AcDbObjectId>{line1, arc, text}))
      << "no class name: no class test";
  EXPECT_EQ(V(CAcEntOpr::GetEntIds(S{"QUOR"}, S{""}, "AcDbLine", d.db())),
            (std::vector<AcDbObjectId>{line1}));
  // Here null does not stand for the working drawing, as it does in GetAllEntId and GetEntByClass.
  EXPECT_TRUE(CAcEntOpr::GetEntIds("QUOR", "", "", nullptr).isEmpty())
      << "the drawing must be named";
  EXPECT_EQ(ids.length(), 5);
}

TEST_F(LookupDrawing, CurrentSpaceCollectionTakesExactClassNames) {
  AcArray<AcDbObjectId> got;
  // A stale entry, so that the comparison below can show whether the list is emptied.
  got.append(paperCircle);
  EXPECT_EQ(CAcEntOpr::LoadAllEntity(&got, "AcDbCurve", nullptr), 0) << "no derivation";
  EXPECT_EQ(CAcEntOpr::LoadAllEntity(&got, "AcDbLine", d.db()), 2);
  EXPECT_EQ(V(got), (std::vector<AcDbObjectId>{line1, line2})) << "the list was emptied first";
  // An entity open for write elsewhere is passed over.
  AcDbEntity* busy = nullptr;
  ASSERT_EQ(acdbOpenObject(busy, line2, AcDb::kForWrite), Acad::eOk);
  // Four of five: the entity held for write is missing from the count and nothing else reports it.
  EXPECT_EQ(CAcEntOpr::LoadAllEntity(&got, "", d.db()), 4);
  busy->close();
  EXPECT_EQ(CAcEntOpr::LoadAllEntity(&got, "", d.db()), 5);
  // With tilemode off, paper space becomes the current space, so the same call now sees only the
  // circle.
  ASSERT_EQ(d.db()->setTilemode(false), Acad::eOk);
  EXPECT_EQ(CAcEntOpr::LoadAllEntity(&got, "", d.db()), 1) << "paper space is current";
  EXPECT_EQ(got[0], paperCircle);
  EXPECT_EQ(CAcEntOpr::LoadAllEntity(nullptr, "", d.db()), 0);
}

}  // namespace entlookup_test
