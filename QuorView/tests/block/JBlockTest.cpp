#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EntityRecordBytes.h"
#include "QuorArchiveTest.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorViewTestGeom.h"
#include "UiRecorder.h"
#include "platform/DrawDevice.h"
#include "platform/UiHooks.h"

namespace {

using quortest::viewgeom::kPi;

using quortest::viewgeom::ExpectPoint;

// A definition holding one line from a to b.
JBlockTable* LineBlock(const std::string& name, JPoint3d a, JPoint3d b, JPoint3d base = {}) {
  auto* def = new JBlockTable;
  def->m_sBlockName = name;
  def->m_ptBase = base;
  def->m_images.Add(new JLine(a, b, "0"));
  return def;
}

JLine* OnlyLine(JImageArray& parts) {
  EXPECT_EQ(parts.GetSize(), 1);
  if (parts.GetSize() != 1) return nullptr;
  EXPECT_EQ(parts[0]->IsA(), "LINE");
  return static_cast<JLine*>(parts[0]);
}

// A reference living in the database (the database owns it).
JBlock* AddRef(JDatabase& db, const std::string& name, JPoint3d insert = {},
               JPoint3d scale = {1, 1, 1}, double angle = 0) {
  auto* ref = new JBlock(insert, name, scale, angle);
  db.AddImgToDb(ref);
  return ref;
}

// A reference to the one-line block "A", rendered once through a recording renderer
// that stays current for the fixture's life.
struct RenderedRef {
  JDatabase db;
  JBlock* ref = nullptr;
  JRecordRenderer rr;
  JRendererScope scope{&rr};
  JBoundingBox box;
  RenderedRef() {
    db.AddImgToDb(LineBlock("A", {0, 0, 0}, {1, 0, 0}));
    ref = AddRef(db, "A");
    ref->Render(JPoint3d(), box, 0, 0);
  }
};
}  // namespace

// ---- placement ----

struct PlacementCase {
  JPoint3d base, insert, scale;
  double angle;
  JPoint3d part, expected;
};

TEST(JBlockPlacement, BaseLandsOnInsertAndPartsTurnClockwiseAfterScaling) {
  const PlacementCase cases[] = {
      // The base point lands on the insertion point for every angle and scale (it used
      // to land at (100, -20, 0) for pi/2).
      {{5, 0, 0}, {100, 0, 0}, {2, 2, 2}, 0, {5, 0, 0}, {100, 0, 0}},
      {{5, 0, 0}, {100, 0, 0}, {2, 2, 2}, kPi / 2, {5, 0, 0}, {100, 0, 0}},
      {{5, 0, 0}, {100, 0, 0}, {2, 2, 2}, kPi, {5, 0, 0}, {100, 0, 0}},
      {{3, -4, 1}, {7, 8, 9}, {0.5, 3, 2}, 1.234, {3, -4, 1}, {7, 8, 9}},
      // A positive angle turns clockwise in plan.
      {{0, 0, 0}, {100, 0, 0}, {1, 1, 1}, kPi / 2, {1, 0, 0}, {100, -1, 0}},
      {{0, 0, 0}, {100, 0, 0}, {1, 1, 1}, kPi / 2, {0, 1, 0}, {101, 0, 0}},
      // Scaling comes before the turn.
      {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}, kPi / 2, {1, 0, 0}, {0, -2, 0}},
      // Around a base point: one unit right of the base, doubled, turned to -y.
      {{5, 0, 0}, {100, 0, 0}, {2, 2, 2}, kPi / 2, {6, 0, 0}, {100, -2, 0}},
      // Zero factors act as 1 (a default-constructed reference is unscaled).
      {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, 0, {1, 2, 3}, {11, 2, 3}},
  };
  for (const auto& c : cases) {
    JBlock ref(c.insert, "A", c.scale, c.angle);
    ref.m_ptBase = c.base;
    JPoint3d p = c.part;
    ref.GetPlacement().Transform(p);
    SCOPED_TRACE(testing::Message()
                 << "angle " << c.angle << " part " << c.part.x << "," << c.part.y);
    ExpectPoint(p, c.expected.x, c.expected.y, c.expected.z);
  }
}

TEST(JBlockPlacement, ExplodePlacesCopiesAndLeavesTheDefinitionAlone) {
  JDatabase db;
  db.AddImgToDb(LineBlock("door", {5, 0, 0}, {6, 0, 0}, {5, 0, 0}));
  JBlock* ref = AddRef(db, "door", {100, 0, 0}, {2, 2, 2}, kPi / 2);
  JImageArray parts = ref->explode();
  JLine* line = OnlyLine(parts);
  ASSERT_NE(line, nullptr);
  ExpectPoint(line->m_StartPoint, 100, 0, 0);
  ExpectPoint(line->m_EndPoint, 100, -2, 0);
  ExpectPoint(ref->m_ptBase, 5, 0, 0);
  // The stored extent follows the placed parts.
  EXPECT_NEAR(ref->m_Rect.left, 100, 1e-4);
  EXPECT_NEAR(ref->m_Rect.bottom, -2, 1e-4);
  auto* def = static_cast<JBlockTable*>(db.OpenId(0));
  ExpectPoint(static_cast<JLine*>(def->m_images[0])->m_StartPoint, 5, 0, 0);
}

// ---- finding the definition ----

TEST(JBlockLookup, DrawBlockTakesTheLastDefinitionOfTheNameUnlessItDefers) {
  for (int laterCurrent : {1, 0}) {
    JImageArray list;
    list.Add(LineBlock("A", {0, 0, 0}, {1, 0, 0}));  // earlier
    list.Add(LineBlock("A", {0, 0, 0}, {0, 7, 0}));  // later
    static_cast<JBlockTable*>(list[1])->m_nCurrent = laterCurrent;
    JBlock ref({0, 0, 0}, "A", {1, 1, 1}, 0);
    plat::CRecordDC dc;
    ASSERT_EQ(ref.DrawBlock(&dc, JPoint3d(), &list, 1.0, 0), 1);
    // The stored extent is the one of the definition drawn.
    if (laterCurrent == 1)
      EXPECT_NEAR(ref.m_Rect.top, 7, 1e-4);
    else
      EXPECT_NEAR(ref.m_Rect.right, 1, 1e-4);
    EXPECT_FALSE(dc.ops.empty());
  }
}

TEST(JBlockLookup, NamesDecideAndAnIdIsOnlyACache) {
  JDatabase db;
  db.AddImgToDb(LineBlock("A", {0, 0, 0}, {1, 0, 0}));  // id 0
  db.AddImgToDb(LineBlock("B", {0, 0, 0}, {0, 1, 0}));  // id 1
  // A reference named A whose id points at B: both drawing and exploding take A.
  JBlock* ref = AddRef(db, "A");
  ref->m_nRefId = 1;
  JImageArray parts = ref->explode();
  JLine* line = OnlyLine(parts);
  ASSERT_NE(line, nullptr);
  ExpectPoint(line->m_EndPoint, 1, 0, 0);
  EXPECT_EQ(ref->m_nRefId, 0);  // the cache now names A
  plat::CRecordDC dc;
  ASSERT_EQ(ref->DrawBlock(&dc, JPoint3d(), &db.m_ImageArray, 1.0, 0), 1);
  EXPECT_NEAR(ref->m_Rect.right, 1, 1e-4);

  // A name that matches nothing finds nothing, whatever the id says.
  JBlock* lost = AddRef(db, "C");
  lost->m_nRefId = 1;
  EXPECT_EQ(lost->explode().GetSize(), 0);
  EXPECT_EQ(lost->DrawBlock(&dc, JPoint3d(), &db.m_ImageArray, 1.0, 0), 0);
  EXPECT_EQ(lost->m_nRefId, -1);
}

TEST(JBlockLookup, ExplodeLooksTheNameUpAndCachesTheId) {
  JDatabase db;
  db.AddImgToDb(new JLine({0, 0, 0}, {1, 1, 0}, "0"));
  db.AddImgToDb(LineBlock("A", {0, 0, 0}, {3, 0, 0}));
  JBlock* ref = AddRef(db, "A");
  ref->m_nRefId = -1;
  EXPECT_EQ(ref->explode().GetSize(), 1);
  EXPECT_EQ(ref->m_nRefId, 1);
}

TEST(JBlockLookup, NothingIsFoundWithoutANameDatabaseOrParts) {
  JImageArray list;
  list.Add(LineBlock("", {0, 0, 0}, {1, 0, 0}));
  list.Add(new JBlockTable);  // empty definition named E
  static_cast<JBlockTable*>(list[1])->m_sBlockName = "E";
  plat::CRecordDC dc;
  JBlock unnamed;
  EXPECT_EQ(unnamed.DrawBlock(&dc, JPoint3d(), &list, 1.0, 0), 0);  // empty names never match
  JBlock empty({0, 0, 0}, "E", {1, 1, 1}, 0);
  EXPECT_EQ(empty.DrawBlock(&dc, JPoint3d(), &list, 1.0, 0), 0);
  EXPECT_TRUE(dc.ops.empty());
  JBlock noDb({0, 0, 0}, "E", {1, 1, 1}, 0);
  EXPECT_EQ(noDb.explode().GetSize(), 0);
}

// ---- nesting and cycles ----

TEST(JBlockNesting, NestedReferencesAreFollowedThroughTheDatabase) {
  JDatabase db;
  db.AddImgToDb(LineBlock("inner", {0, 0, 0}, {1, 0, 0}));
  auto* outer = new JBlockTable;
  outer->m_sBlockName = "outer";
  auto* nested = new JBlock({10, 0, 0}, "inner", {1, 1, 1}, 0);
  nested->SetDatabase(&db);
  outer->m_images.Add(nested);
  db.AddImgToDb(outer);
  JBlock* ref = AddRef(db, "outer", {0, 5, 0});
  // The extent of the outer reference includes the inner line, placed twice.
  const JRect r = ref->GetRect();
  EXPECT_NEAR(r.left, 10, 1e-4);
  EXPECT_NEAR(r.right, 11, 1e-4);
  EXPECT_NEAR(r.top, 5, 1e-4);
  plat::CRecordDC dc;
  EXPECT_EQ(ref->DrawBlock(&dc, JPoint3d(), &db.m_ImageArray, 1.0, 0), 1);
  EXPECT_FALSE(dc.ops.empty());
}

TEST(JBlockNesting, CyclesAreRefusedWithADiagnosticInEveryPath) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JDatabase db;
  // A contains a line and a reference to B; B contains a reference to A.
  auto* a = LineBlock("A", {0, 0, 0}, {1, 0, 0});
  auto* toB = new JBlock({5, 0, 0}, "B", {1, 1, 1}, 0);
  toB->SetDatabase(&db);
  a->m_images.Add(toB);
  auto* b = new JBlockTable;
  b->m_sBlockName = "B";
  auto* toA = new JBlock({0, 5, 0}, "A", {1, 1, 1}, 0);
  toA->SetDatabase(&db);
  b->m_images.Add(toA);
  db.AddImgToDb(a);
  db.AddImgToDb(b);
  JBlock* ref = AddRef(db, "A");

  const JRect r = ref->GetRect();
  EXPECT_TRUE(r.isValid(0));
  plat::CRecordDC dc;
  EXPECT_EQ(ref->DrawBlock(&dc, JPoint3d(), &db.m_ImageArray, 1.0, 0), 1);
  JRecordRenderer rr;
  JRendererScope scope(&rr);
  JBoundingBox box;
  ref->Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(rr.LiveLists().size(), 1u);
  ASSERT_FALSE(ui.diagnostics.empty());
  EXPECT_NE(ui.diagnostics[0].find("\"A\""), std::string::npos);
}

TEST(JBlockNesting, DeepChainsStopAtTheLimit) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JDatabase db;
  // b0 holds a line; bi holds a reference to b(i-1): a chain longer than the limit.
  db.AddImgToDb(LineBlock("b0", {0, 0, 0}, {1, 0, 0}));
  const int depth = JBlock::kMaxNesting + 5;
  for (int i = 1; i <= depth; ++i) {
    auto* def = new JBlockTable;
    def->m_sBlockName = "b" + std::to_string(i);
    auto* inner = new JBlock({0, 0, 0}, "b" + std::to_string(i - 1), {1, 1, 1}, 0);
    inner->SetDatabase(&db);
    def->m_images.Add(inner);
    db.AddImgToDb(def);
  }
  JBlock* ref = AddRef(db, "b" + std::to_string(depth));
  ref->GetRect();
  EXPECT_FALSE(ui.diagnostics.empty());
  // A chain within the limit is followed to the end without a note.
  ui.diagnostics.clear();
  JBlock* shallow = AddRef(db, "b3");
  EXPECT_NEAR(shallow->GetRect().right, 1, 1e-4);
  EXPECT_TRUE(ui.diagnostics.empty());
}

// ---- moving ----

TEST(JBlockEdit, TransformByCarriesThePlacedPartsLikeTheirOwnTransform) {
  JMatrix move, turn, scale, mirror;
  move.Translation(3, -2, 1);
  turn.Rotating(JPoint3d(4, 4, 0), 0.7);
  scale.Scaling(JPoint3d(1, 2, 0), 2.5, 2.5, 2.5);
  mirror.Mirroring(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0));
  for (const JMatrix* m : {&move, &turn, &scale, &mirror}) {
    JDatabase db;
    auto* def = LineBlock("A", {2, 0, 0}, {3, 1, 0}, {2, 0, 0});
    def->m_images.Add(new JLine({2, 0, 0}, {2, 2, 0}, "0"));
    db.AddImgToDb(def);
    JBlock* ref = AddRef(db, "A", {10, 20, 0}, {1.5, 0.5, 1}, 0.4);
    JImageArray expected = ref->explode();
    expected.transformBy(*m);
    EXPECT_EQ(ref->transformBy(*m), 0);
    JImageArray got = ref->explode();
    ASSERT_EQ(got.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
      auto* g = static_cast<JLine*>(got[i]);
      auto* e = static_cast<JLine*>(expected[i]);
      ExpectPoint(g->m_StartPoint, e->m_StartPoint.x, e->m_StartPoint.y, e->m_StartPoint.z, 1e-9);
      ExpectPoint(g->m_EndPoint, e->m_EndPoint.x, e->m_EndPoint.y, e->m_EndPoint.z, 1e-9);
    }
  }
}

TEST(JBlockEdit, TransformByReleasesTheDisplayList) {
  RenderedRef f;
  JBlock* ref = f.ref;
  JRecordRenderer& rr = f.rr;
  const int list = ref->m_nDisplayList;
  ASSERT_GE(list, 0);
  JMatrix m;
  m.Translation(1, 0, 0);
  ref->transformBy(m);
  EXPECT_EQ(ref->m_nDisplayList, -1);
  rr.FlushReleased();
  EXPECT_EQ(rr.deleted, std::vector<int>{list});
}

TEST(JBlockEdit, MoveToAndGripsMoveOrStretchTheReference) {
  JDatabase db;
  db.AddImgToDb(LineBlock("A", {0, 0, 0}, {2, 1, 0}));
  JBlock* ref = AddRef(db, "A", {10, 10, 0});
  // MoveTo carries a displacement from the minimum to the maximum corner.
  ref->MoveTo(JRect(1, 3, 4, 1));  // (1,1) -> (4,3)
  ExpectPoint(ref->m_ptInsert, 13, 12, 0);
  // Grip 0 drags the middle of the extent.
  const JPoint3d mid = ref->GetHandle(0);
  ref->MoveHandleTo(0, JPoint3d(mid.x + 1, mid.y - 1, 0));
  ExpectPoint(ref->m_ptInsert, 14, 11, 0);
  // Grip 5 (right, bottom) stretches the extent; the left-top corner stays.
  JRect before = ref->GetRect();
  ref->MoveHandleTo(5, JPoint3d(before.right + 2, before.bottom - 1, 0));
  const JRect after = ref->GetRect();
  EXPECT_NEAR(after.left, before.left, 1e-6);
  EXPECT_NEAR(after.top, before.top, 1e-6);
  EXPECT_NEAR(after.right, before.right + 2, 1e-6);
  EXPECT_NEAR(after.bottom, before.bottom - 1, 1e-6);
  EXPECT_NEAR(ref->m_ptScale.x, 2, 1e-9);
  EXPECT_NEAR(ref->m_ptScale.y, 2, 1e-9);
}

// ---- rendering ----

TEST(JBlockRender, CompilesItsOwnListOrDrawsIntoTheOwnersList) {
  RenderedRef f;
  JBlock* ref = f.ref;
  JRecordRenderer& rr = f.rr;
  JBoundingBox& box = f.box;
  const int first = ref->m_nDisplayList;
  ASSERT_GE(first, 0);
  ASSERT_NE(rr.ListCalls(first), nullptr);
  EXPECT_FALSE(rr.ListCalls(first)->empty());
  // Rendering again replaces the list, never leaks it.
  ref->Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(rr.LiveLists().size(), 1u);
  // -100: drawn inside the owner's list, no list of its own.
  JBlock* inner = AddRef(f.db, "A");
  inner->m_nDisplayList = -100;
  ref->m_nDisplayList = -1;
  rr.Clear();
  inner->Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(inner->m_nDisplayList, -100);
  EXPECT_EQ(rr.LiveLists().size(), 1u);
  EXPECT_FALSE(rr.calls.empty());
}

// ---- text forms and records ----

TEST(JBlockText, TextFormsRoundTrip) {
  JBlock ref({10, 5, 0}, "door", {1, 1, 1}, 0);
  ref.m_nRefId = 3;
  ref.m_sLayer = "0";
  EXPECT_EQ(ref.GetDataToString(), "BLOCK=|=3=|=door=|=10,5,0=|=0=|=1,1,1=|=0=|=256=|=0");

  JBlock back;
  ref.m_dAngle = 1.0 / 3;  // six decimals
  ref.m_nExtra = 7;
  EXPECT_EQ(ref.GetDataToString(), "BLOCK=|=3=|=door=|=10,5,0=|=0.333333=|=1,1,1=|=0=|=256=|=7");
  ASSERT_EQ(back.SetDataByString(ref.GetDataToString()), 1);
  EXPECT_EQ(back.m_nRefId, 3);
  EXPECT_EQ(back.m_sBlockName, "door");
  ExpectPoint(back.m_ptInsert, 10, 5, 0);
  EXPECT_EQ(back.m_dAngle, 0.333333);
  EXPECT_EQ(back.m_nExtra, 7);
  EXPECT_EQ(back.SetDataByString(""), 0);
  // A short text sets only its leading fields.
  ASSERT_EQ(back.SetDataByString("BLOCK=|=9"), 1);
  EXPECT_EQ(back.m_nRefId, 9);
  EXPECT_EQ(back.m_sBlockName, "door");

  JBlockTable def;
  def.m_images.Add(new JLine({0, 0, 0}, {1, 0, 0}, "0"));
  ASSERT_EQ(def.SetDataByString("DEFBLOCK=|=1,2,3=|=win=|=4"), 1);
  EXPECT_EQ(def.GetDataToString(), "DEFBLOCK=|=1,2,3=|=win=|=4");
  EXPECT_EQ(def.m_images.GetSize(), 1);  // the text form leaves the entities alone
}

TEST(JBlockArchive, RecordsRoundTripAndRefuseUnknownVersions) {
  JBlock ref({1, 2, 3}, "door", {2, 3, 4}, 0.25);
  ref.m_ptBase = JPoint3d(5, 6, 7);
  ref.m_sExtra = "x";
  ref.m_nExtra = 11;
  const std::string bytes = quortest::StoreRecord(ref);
  JBlock back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  ExpectPoint(back.m_ptInsert, 1, 2, 3);
  ExpectPoint(back.m_ptBase, 5, 6, 7);
  ExpectPoint(back.m_ptScale, 2, 3, 4);
  EXPECT_EQ(back.m_dAngle, 0.25);
  EXPECT_EQ(back.m_sBlockName, "door");
  EXPECT_EQ(back.m_sExtra, "x");
  EXPECT_EQ(back.m_nExtra, 11);

  // The version word follows the three point records; any other value than 0 fails.
  JImage base;
  const size_t baseSize = quortest::StoreRecord(base).size();
  JPoint3d p;
  const size_t pointSize = quortest::StoreRecord(p).size();
  std::string bad = bytes;
  bad.replace(baseSize + 3 * pointSize, 4, quortest::Le32(1));
  EXPECT_EQ(quortest::LoadRecord(back, bad), 0);

  JBlockTable def;
  def.m_sBlockName = "door";
  def.m_ptBase = JPoint3d(1, 0, 0);
  def.m_nCurrent = 0;
  def.m_sExtra = "e";
  def.m_byteData = {1, 2, 3};
  def.m_images.Add(new JLine({0, 0, 0}, {1, 0, 0}, "0"));
  const std::string defBytes = quortest::StoreRecord(def);
  JBlockTable defBack;
  ASSERT_EQ(quortest::LoadRecord(defBack, defBytes), 1);
  EXPECT_EQ(defBack.m_sBlockName, "door");
  EXPECT_EQ(defBack.m_nCurrent, 0);
  EXPECT_EQ(defBack.m_sExtra, "e");
  EXPECT_EQ(defBack.m_byteData, (std::vector<std::uint8_t>{1, 2, 3}));
  ASSERT_EQ(defBack.m_images.GetSize(), 1);
  EXPECT_EQ(defBack.m_images[0]->IsA(), "LINE");
  std::string badDef = defBytes;
  badDef.replace(baseSize, 4, quortest::Le32(2));
  EXPECT_EQ(quortest::LoadRecord(defBack, badDef), 0);
}

TEST(JBlockArchive, ReferenceRecordLaidOutByHand) {
  using namespace quortest;
  // Writing: after the entity record, insertion, base and scale points, version 0, the
  // angle, the name, the extra text and the extra number, in that order.
  JBlock ref({1, 2, 3}, "door", {2, 3, 4}, 0.25);
  ref.m_ptBase = JPoint3d(5, 6, 7);
  ref.m_sExtra = "extra";
  ref.m_nExtra = 11;
  JImage base;
  base = ref;
  EXPECT_EQ(StoreRecord(ref), StoreRecord(base) + PointRecord(1, 2, 3) + PointRecord(5, 6, 7) +
                                  PointRecord(2, 3, 4) + Le32(0) + F64(0.25) + Wide("door") +
                                  Wide("extra") + Le32(11));

  // Reading: version 0 only; -1 and 1 are refused after the version word.
  const std::string head =
      BaseRecordV0("walls", 3) + PointRecord(1, 2, 3) + PointRecord(5, 6, 7) + PointRecord(2, 3, 4);
  const std::string tail = F64(0.5) + Narrow("door") + Narrow("extra") + Le32(-7);
  for (int version : {-1, 0, 1}) {
    SCOPED_TRACE(version);
    JBlock back;
    ASSERT_EQ(LoadRecord(back, head + Le32(version) + tail), version == 0 ? 1 : 0);
    if (version != 0) continue;
    EXPECT_EQ(back.m_sLayer, "walls");
    EXPECT_EQ(back.m_nColor, 3);
    ExpectPoint(back.m_ptInsert, 1, 2, 3);
    ExpectPoint(back.m_ptBase, 5, 6, 7);
    ExpectPoint(back.m_ptScale, 2, 3, 4);
    EXPECT_EQ(back.m_dAngle, 0.5);
    EXPECT_EQ(back.m_sBlockName, "door");
    EXPECT_EQ(back.m_sExtra, "extra");
    EXPECT_EQ(back.m_nExtra, -7);
  }
}

TEST(JBlockArchive, DefinitionRecordLaidOutByHand) {
  using namespace quortest;
  // Writing: after the entity record, version 1, the base point, the entity list, the
  // current flag, the name, the extra text and the byte data.
  JBlockTable def;
  def.m_sBlockName = "door";
  def.m_ptBase = JPoint3d(1, 0, 2);
  def.m_nCurrent = 0;
  def.m_sExtra = "extra";
  def.m_byteData = {1, 2, 3};
  JImage base;
  base = def;
  EXPECT_EQ(StoreRecord(def), StoreRecord(base) + Le32(1) + PointRecord(1, 0, 2) +
                                  EmptyListRecord() + Le32(0) + Wide("door") + Wide("extra") +
                                  Le32(3) + Bytes({1, 2, 3}));

  // Reading: versions 0 (no byte data) and 1; -1 and 2 are refused.
  const std::string body =
      PointRecord(4, 5, 6) + EmptyListRecord() + Le32(0) + Narrow("door") + Narrow("extra");
  for (int version : {-1, 0, 1, 2}) {
    SCOPED_TRACE(version);
    JBlockTable back;
    back.m_byteData = {9};
    std::string bytes = BaseRecordV0("L", 5) + Le32(version) + body;
    if (version >= 1) bytes += Le32(2) + Bytes({7, 8});
    const bool accepted = version == 0 || version == 1;
    ASSERT_EQ(LoadRecord(back, bytes), accepted ? 1 : 0);
    if (!accepted) continue;
    EXPECT_EQ(back.m_sLayer, "L");
    ExpectPoint(back.m_ptBase, 4, 5, 6);
    EXPECT_EQ(back.m_images.GetSize(), 0);
    EXPECT_EQ(back.m_nCurrent, 0);
    EXPECT_EQ(back.m_sBlockName, "door");
    EXPECT_EQ(back.m_sExtra, "extra");
    const std::vector<std::uint8_t> data =
        version == 1 ? std::vector<std::uint8_t>{7, 8} : std::vector<std::uint8_t>{9};
    EXPECT_EQ(back.m_byteData, data);
  }
}

TEST(JBlockRender, TheListDrawingDrawsReferencesThroughTheirDefinitions) {
  JDatabase db;
  db.AddImgToDb(LineBlock("A", {0, 0, 0}, {1, 0, 0}));
  AddRef(db, "A", {10, 0, 0}, {2, 2, 2}, 0);
  plat::CRecordDC dc;
  JRect view(-100, 100, 100, -100);
  db.m_ImageArray.Draw(&dc, JPoint3d(), view, 1.0, 0, nullptr);
  // The definition itself is not drawn; the placed line from (10,0) to (12,0) is.
  const auto lines = dc.OfKind(plat::DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->pts[0].x, 10, 1e-9);
  EXPECT_NEAR(lines[0]->pts[1].x, 12, 1e-9);
}

TEST(JBlockArchive, DefinitionsNestedTooDeeplyAreRefused) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  auto build = [](int depth) {
    auto* def = LineBlock("d0", {0, 0, 0}, {1, 0, 0});
    for (int i = 1; i < depth; ++i) {
      auto* outer = new JBlockTable;
      outer->m_sBlockName = "d" + std::to_string(i);
      outer->m_images.Add(def);
      def = outer;
    }
    return std::unique_ptr<JBlockTable>(def);
  };
  auto deep = build(JBlock::kMaxNesting + 8);
  JBlockTable back;
  EXPECT_EQ(quortest::LoadRecord(back, quortest::StoreRecord(*deep)), 0);
  // A modest nesting reads back whole.
  auto modest = build(4);
  ASSERT_EQ(quortest::LoadRecord(back, quortest::StoreRecord(*modest)), 1);
  const JBlockTable* level = &back;
  for (int i = 3; i > 0; --i) {
    ASSERT_EQ(level->m_images.GetSize(), 1);
    level = static_cast<const JBlockTable*>(level->m_images[0]);
  }
  EXPECT_EQ(level->m_sBlockName, "d0");
}
