/*
 * Exercises the base entity: its binary record, copies, colour lookup, grips, selection, display
 * modes, platform calls and display lists. Record cases store an entity or build older bytes by
 * hand with OldImageRecord, then load them into a new entity and compare members. Platform cases
 * register functions in the shared STDGlobeInfo() and read what these left in g_calls. An entity
 * hands its display list back when it is destroyed, so cases that invent a handle set it to -1
 * before they end.
 */
#include "QuorView/JImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "QuorArchiveTest.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JRecordRenderer.h"
#include "platform/DrawDevice.h"

using quortest::Bytes;
using quortest::Le32;

namespace {

// One length byte and then the text, so this form is for short texts: "steel" becomes 5 and five
// letters.
std::string Narrow(const std::string& s) {
  return Bytes({static_cast<int>(s.size())}) + s;
}
// Copies the bytes as they lie in memory, so the result has the byte order of the machine that
// runs it.
std::string DoubleBytes(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}

// An entity record of an older version, field by field as the table gives them.
std::string OldImageRecord(int version, int displayMode) {
  JRect rect(0, 10, 20, 0);
  JBoundingBox box(JPoint3d(0, 0, 0), JPoint3d(1, 2, 3));
  BillRecord bill;
  std::string r = Le32(version) + Narrow("L1") + Le32(3) + DoubleBytes(0.5) + Narrow("X") + Narrow("H");
  // Each version keeps the fields of the ones below it and appends its own, and the record has no
  // field names, so this order is the format. Version 5 adds no field; it changes how the display
  // mode is read.
  if (version >= 1)
    r += Narrow("DASH") + DoubleBytes(2.0) + Le32(1) + Le32(7) + Le32(4) + quortest::StoreRecord(rect);
  if (version >= 2)
    r += Narrow("") + Le32(displayMode) + Le32(2) + quortest::StoreRecord(box) +
         quortest::StoreRecord(bill);
  if (version >= 3) r += Narrow("steel");
  if (version >= 4) r += Narrow("GUID-OLD") + DoubleBytes(0.25);
  if (version >= 6) r += Le32(9);
  if (version >= 7) r += Le32(2) + Narrow("a") + Narrow("b");
  if (version >= 8) r += DoubleBytes(36) + DoubleBytes(0.5);
  return r;
}

TEST(JImageRecord, EveryStoredMemberSurvivesAndUnstoredOnesDoNot) {
  // The stored values differ from the defaults, so a member forgotten in storing or loading shows
  // up as a mismatch.
  JImage a;
  a.m_sLayer = "墙体";
  a.m_nColor = 5;
  a.m_dWidth = 0.35;
  a.m_sXData = "tag";
  a.m_sHandle = "1F";
  a.m_sLineType = "DASHED";
  a.m_dLineTypeScale = 2.5;
  a.m_bErase = 1;
  a.m_nId = 12;
  a.m_nRefId = 3;
  a.m_Rect = JRect(1, 4, 3, 2);
  a.m_sReserve = "r";
  a.m_nDisplayMode = 16;
  a.m_nMaterial = 9;
  a.m_Box = JBoundingBox(JPoint3d(1, 2, 3), JPoint3d(4, 5, 6));
  a.m_Bill.Add(BillItem("name", "value", "info"));
  a.m_sMaterial = "mat";
  a.m_dAlpha = 0.4;
  a.m_nSpaceFlag = 2;
  a.m_saReserve = {"a", "b"};
  a.m_dSmooth = 36;
  a.m_dSmoothLen = 0.25;
  a.m_nSelectColor = 4;
  a.m_nDisplayList = 77;
  a.m_sPlatform = "AcDb";

  const std::string bytes = quortest::StoreRecord(a);
  // Whatever was loaded before, storing writes version 8, the newest one.
  EXPECT_EQ(bytes.substr(0, 4), Le32(8));
  // Texts go in the wide form: FF FE FF, then the length in UTF-16 units.
  EXPECT_EQ(bytes.substr(4, 4), Bytes({0xFF, 0xFE, 0xFF, 2}));

  JImage b;
  ASSERT_EQ(quortest::LoadRecord(b, bytes), 1);
  EXPECT_EQ(b.m_sLayer, "墙体");
  EXPECT_EQ(b.m_nColor, 5);
  EXPECT_EQ(b.m_dWidth, 0.35);
  EXPECT_EQ(b.m_sXData, "tag");
  EXPECT_EQ(b.m_sHandle, "1F");
  EXPECT_EQ(b.m_sLineType, "DASHED");
  EXPECT_EQ(b.m_dLineTypeScale, 2.5);
  EXPECT_EQ(b.m_bErase, 1);
  EXPECT_EQ(b.m_nId, 12);
  EXPECT_EQ(b.m_nRefId, 3);
  EXPECT_TRUE(b.m_Rect == a.m_Rect);
  EXPECT_EQ(b.m_sReserve, "r");
  EXPECT_EQ(b.m_nDisplayMode, 16);
  EXPECT_EQ(b.m_nMaterial, 9);
  EXPECT_TRUE(b.m_Box.ptMax == a.m_Box.ptMax && b.m_Box.ptMin == a.m_Box.ptMin);
  ASSERT_EQ(b.m_Bill.size(), 1u);
  EXPECT_EQ(b.m_Bill[0].m_sValue, "value");
  EXPECT_EQ(b.m_sMaterial, "mat");
  EXPECT_EQ(b.m_sGUID, a.m_sGUID);
  EXPECT_EQ(b.m_dAlpha, 0.4);
  EXPECT_EQ(b.m_nSpaceFlag, 2);
  EXPECT_EQ(b.m_saReserve, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(b.m_dSmooth, 36);
  EXPECT_EQ(b.m_dSmoothLen, 0.25);
  // Not part of the record.
  EXPECT_EQ(b.m_nSelectColor, -1);
  EXPECT_EQ(b.m_nDisplayList, -1);
  EXPECT_EQ(b.m_sPlatform, "");
  // No renderer gave out 77. Left in place, it would be handed back as a real list when a is
  // destroyed.
  a.m_nDisplayList = -1;
}

TEST(JImageRecord, OlderVersionsKeepTheDefaultsOfFieldsTheyLack) {
  JImage v3;
  // The GUID is noted before loading because version 3 has none in its record, and the one from
  // construction has to survive.
  const std::string guid = v3.m_sGUID;
  ASSERT_EQ(quortest::LoadRecord(v3, OldImageRecord(3, 16)), 1);
  EXPECT_EQ(v3.m_sLayer, "L1");
  EXPECT_EQ(v3.m_sLineType, "DASH");
  EXPECT_EQ(v3.m_nId, 7);
  EXPECT_EQ(v3.m_sMaterial, "steel");
  EXPECT_EQ(v3.m_nDisplayMode, 272);  // the old word means something else
  EXPECT_EQ(v3.m_sGUID, guid);
  EXPECT_EQ(v3.m_dAlpha, 1.0);
  EXPECT_EQ(v3.m_dSmooth, 24.0);

  JImage v5;
  ASSERT_EQ(quortest::LoadRecord(v5, OldImageRecord(5, 16)), 1);
  EXPECT_EQ(v5.m_nDisplayMode, 16);
  EXPECT_EQ(v5.m_sGUID, "GUID-OLD");
  EXPECT_EQ(v5.m_dAlpha, 0.25);
}

TEST(JImageRecord, EveryVersionReadsItsOwnFieldsAndKeepsTheRest) {
  for (int version = 0; version <= 8; ++version) {
    SCOPED_TRACE(version);
    JImage e;
    const std::string guid = e.m_sGUID;
    const std::string record = OldImageRecord(version, 16);
    plat::CMemFile file(record.data(), record.size());
    plat::CArchive ar(&file, plat::CArchive::load);
    ASSERT_EQ(e.ESerialize(ar), 1);
    // Nothing may be left over: reading one field too few or too many would shift everything that
    // follows the entity in a larger archive.
    EXPECT_EQ(ar.BytesLeft(), 0u);
    EXPECT_EQ(e.m_sLayer, "L1");
    EXPECT_EQ(e.m_nColor, 3);
    EXPECT_EQ(e.m_dWidth, 0.5);
    EXPECT_EQ(e.m_sXData, "X");
    EXPECT_EQ(e.m_sHandle, "H");
    EXPECT_EQ(e.m_sLineType, version >= 1 ? "DASH" : "");
    EXPECT_EQ(e.m_dLineTypeScale, version >= 1 ? 2.0 : 1.0);
    EXPECT_EQ(e.m_bErase, version >= 1 ? 1 : 0);
    EXPECT_EQ(e.m_nId, version >= 1 ? 7 : -1);
    EXPECT_EQ(e.m_nRefId, version >= 1 ? 4 : -1);
    EXPECT_EQ(e.m_Rect.top, version >= 1 ? 10 : 0);
    // There are three outcomes. Versions 0 and 1 lack the word and keep the default 257, versions
    // 2 to 4 have it but get 272 in its place, and from 5 on the stored 16 is used.
    EXPECT_EQ(e.m_nDisplayMode, version >= 5 ? 16 : version >= 2 ? 272 : 257);
    EXPECT_EQ(e.m_nMaterial, version >= 2 ? 2 : 0);
    EXPECT_EQ(e.m_Box.ptMax.z, version >= 2 ? 3 : 0);
    EXPECT_EQ(e.m_sMaterial, version >= 3 ? "steel" : "");
    EXPECT_EQ(e.m_sGUID, version >= 4 ? "GUID-OLD" : guid);
    EXPECT_EQ(e.m_dAlpha, version >= 4 ? 0.25 : 1.0);
    EXPECT_EQ(e.m_nSpaceFlag, version >= 6 ? 9 : 0);
    const std::vector<std::string> reserve =
        version >= 7 ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{};
    EXPECT_EQ(e.m_saReserve, reserve);
    EXPECT_EQ(e.m_dSmooth, version >= 8 ? 36.0 : 24.0);
    EXPECT_EQ(e.m_dSmoothLen, version >= 8 ? 0.5 : 1.0);
  }
}

TEST(JImageRecord, UnknownVersionsFailAfterTheVersionWord) {
  // One version above the newest and one below zero; both must be refused.
  for (int version : {9, -1}) {
    JImage e;
    e.m_sLayer = "kept";
    // The version word, then bytes that would be a layer if anything more were read.
    plat::CMemFile file((Le32(version) + Narrow("gone")).data(), 9);
    plat::CArchive ar(&file, plat::CArchive::load);
    EXPECT_EQ(e.ESerialize(ar), 0) << version;
    // Nine bytes were given and the version word took four. The five left are the length byte and
    // "gone".
    EXPECT_EQ(ar.BytesLeft(), 5u) << version;
    EXPECT_EQ(e.m_sLayer, "kept");
  }
}

TEST(JImageCopy, CloneKeepsIdentityAndTheExpansionFlagButNotOtherWorkingState) {
  JDatabase db;
  JImage a;
  a.m_nId = 4;
  a.m_sLayer = "L";
  a.m_nColor = 2;
  a.m_nDisplayList = -100;
  a.m_nWork1 = 9;
  a.m_nWork2 = 0;
  a.m_bSelect = 1;
  a.m_dHandleSize = 5;
  a.SetDatabase(&db);
  a.m_pPlatform = &db;
  a.m_sPlatform = "P";
  std::unique_ptr<JImage> c(a.clone());
  EXPECT_EQ(c->IsA(), "IMAGE");
  EXPECT_EQ(c->m_sGUID, a.m_sGUID);
  EXPECT_EQ(c->m_nId, 4);
  EXPECT_EQ(c->m_sLayer, "L");
  EXPECT_EQ(c->m_nColor, 2);
  EXPECT_EQ(c->GetDatabase(), &db);
  EXPECT_EQ(c->m_pPlatform, &db);
  // The copy starts without a list. With a shared handle, both entities would give the same list
  // back.
  EXPECT_EQ(c->m_nDisplayList, -1);
  EXPECT_EQ(c->m_nWork1, 1);
  EXPECT_EQ(c->m_nWork2, 0) << "a selection's keep-whole mark goes with the copy";
  EXPECT_EQ(c->m_bSelect, 0);
  EXPECT_EQ(c->m_dHandleSize, 1.0);

  JImage target;
  // cloneData copies m_nWork1 as it is; putting it back to 1 is a step that clone takes on top.
  a.cloneData(&target);
  EXPECT_EQ(target.m_nWork1, 9);

  // A base entity has no parts, so the result is a single clone, owned by the returned list.
  JImageArray parts = a.explode();
  ASSERT_EQ(parts.GetSize(), 1);
  EXPECT_NE(parts[0], &a);
  EXPECT_EQ(parts[0]->m_sGUID, a.m_sGUID);
  a.m_nDisplayList = -1;
}

TEST(JImageBase, NewEntitiesHaveTheirOwnGuidAndNoPlatformLink) {
  JImage a, b;
  EXPECT_FALSE(a.m_sGUID.empty());
  EXPECT_NE(a.m_sGUID, b.m_sGUID);
  JImage t("data");
  EXPECT_EQ(t.m_sPlatformData, "data");
  EXPECT_EQ(t.isPlatform(), 0);
  // A non-zero argument is stored as 1, not as 5.
  EXPECT_EQ(a.erase(5), 1);
  EXPECT_EQ(a.m_bErase, 1);
  a.erase(0);
  EXPECT_EQ(a.m_bErase, 0);
}

TEST(JImageBase, ColourByLayerResolvesThroughTheDatabase) {
  JImage e;
  // The default 256 is looked up through the layer. That needs a database and a layer of that name
  // in it; if either is missing, 256 itself comes back and the caller has to cope with it.
  EXPECT_EQ(e.GetColorIndex(), 256);
  JDatabase db;
  db.m_LayerArray.push_back(JLayer("WALL", "Wall", 3));
  e.SetDatabase(&db);
  e.m_sLayer = "WALL";
  EXPECT_EQ(e.GetColorIndex(), 3);
  e.m_sLayer = "NONE";
  EXPECT_EQ(e.GetColorIndex(), 256);
  e.m_sLayer = "WALL";
  e.m_nColor = 0;  // by block: not resolved
  EXPECT_EQ(e.GetColorIndex(), 0);
}

TEST(JImageGrips, HandlesFollowTheStoredRectangle) {
  JImage e;
  e.m_Rect = JRect(0, 10, 20, 0);
  const struct {
    int grip;
    double x, y;
    JCursor cursor;
  } cases[] = {
      {0, 10, 5, JCursor::SizeAll},   {1, 0, 10, JCursor::SizeNWSE}, {2, 10, 10, JCursor::SizeNS},
      {3, 20, 10, JCursor::SizeNESW}, {4, 20, 5, JCursor::SizeWE},   {5, 20, 0, JCursor::SizeNWSE},
      {6, 10, 0, JCursor::SizeNS},    {7, 0, 0, JCursor::SizeNESW},  {8, 0, 5, JCursor::SizeWE},
      {9, 10, 5, JCursor::SizeAll},
  };
  // Grip 0 is the centre and 1 to 8 run clockwise from the top left corner, with top as the larger
  // y. A number past 8 falls back to the centre.
  for (const auto& c : cases) {
    const JPoint3d p = e.GetHandle(c.grip);
    EXPECT_EQ(p.x, c.x) << c.grip;
    EXPECT_EQ(p.y, c.y) << c.grip;
    EXPECT_EQ(p.z, 0) << c.grip;
    EXPECT_EQ(e.GetHandleCursor(c.grip), c.cursor) << c.grip;
  }
  EXPECT_EQ(e.HitTest(JPoint3d(1, 1, 0), 0), 0);
  EXPECT_EQ(e.HitTest(JPoint3d(30, 1, 0), 0), -1);
  // Selected: the grip squares (size 1 by default) are hit first, grip 0 at the centre.
  EXPECT_EQ(e.HitTest(JPoint3d(20.2, 0.3, 0), 1), 5);
  EXPECT_EQ(e.HitTest(JPoint3d(10, 5, 0), 1), 0);
  // Inside the rectangle but on no grip: once selected that is a miss. So 0 means the centre grip
  // here, and any inner point when not selected.
  EXPECT_EQ(e.HitTest(JPoint3d(3, 3, 0), 1), -1);
}

TEST(JImageGrips, MovingAGripChangesItsSides) {
  // Sides are assigned one at a time so that they stay as given even when they cross, as with top
  // -4 below bottom 0.
  auto rect = [](double l, double t, double r, double b) {
    JRect x;
    x.left = l, x.top = t, x.right = r, x.bottom = b;
    return x;
  };
  const struct {
    int grip;
    JRect expect;
  } cases[] = {
      {0, rect(3, -4, 20, 0)}, {1, rect(3, -4, 20, 0)},  {2, rect(0, -4, 20, 0)},
      {3, rect(0, -4, 3, 0)},  {4, rect(0, 10, 3, 0)},   {5, rect(0, 10, 3, -4)},
      {6, rect(0, 10, 20, -4)}, {7, rect(3, 10, 20, -4)}, {8, rect(3, 10, 20, 0)},
      {12, rect(3, -4, 20, 0)},
  };
  for (const auto& c : cases) {
    JImage e;
    e.m_Rect = JRect(0, 10, 20, 0);
    // A corner grip moves two sides and a middle grip one: to (3, -4), grip 5 sets right to 3 and
    // bottom to -4, while grip 4 sets right only. Grip 0 and unknown numbers act like grip 1.
    // Sides that cross are not swapped back.
    e.MoveHandleTo(c.grip, JPoint3d(3, -4, 0));
    EXPECT_TRUE(e.m_Rect == c.expect) << c.grip << ": " << e.m_Rect.GetDataToString();
  }
}

TEST(JImageSelection, WindowNeedsTheWholeEntityCrossingAnyPart) {
  JImage e;
  e.m_Rect = JRect(0, 10, 20, 0);
  // Left to right: window selection.
  EXPECT_EQ(e.Intersects(JRect(-1, 11, 21, -1)), 1);
  // The window starts at 5 and cuts the entity, which is not enough in this direction.
  EXPECT_EQ(e.Intersects(JRect(5, 11, 30, -1)), 0);
  // Right to left (corners as the person dragged them): crossing selection.
  JRect drag;
  // Left greater than right is what marks a crossing selection, so the drag must reach Intersects
  // without its sides being put in order.
  drag.left = 30, drag.top = 11, drag.right = 5, drag.bottom = -1;
  EXPECT_EQ(e.Intersects(drag), 1);
  // From 50 to 40 the drag lies wholly to the right of the entity, which ends at 20.
  drag.left = 50, drag.right = 40;
  EXPECT_EQ(e.Intersects(drag), 0);
}

TEST(JImageTracker, GripSquaresInDeviceUnits) {
  JImage e;
  e.m_Rect = JRect(0, 10, 20, 0);
  plat::CRecordDC dc;
  e.DrawTracker(&dc, JPoint3d(0, 0, 0), JImage::noTracker, 0.5, 2.0, 0);
  EXPECT_TRUE(dc.ops.empty());
  EXPECT_EQ(e.m_dHandleSize, 1.0);

  e.DrawTracker(&dc, JPoint3d(10, 0, 0), JImage::selected, 0.5, 2.0, 0);
  // Ten device units at scale 2 are 5 units in the drawing. The nine squares below belong to grips
  // 0 to 8.
  EXPECT_EQ(e.m_dHandleSize, 5.0);
  ASSERT_EQ(dc.ops.size(), 9u);
  // Grip 1 at (0, 10) less the origin, scaled by 2, a square of 10 device units.
  const plat::DrawOp& g1 = dc.ops[1];
  EXPECT_EQ(g1.kind, plat::DrawOp::Rectangle);
  // The centre is ((0 - 10) * 2, 10 * 2) = (-20, 20), and half the square is 5, which gives -25 to
  // -15 and 15 to 25. The y axis is not turned over.
  EXPECT_EQ(g1.pts[0].x, -25);
  EXPECT_EQ(g1.pts[0].y, 15);
  EXPECT_EQ(g1.pts[1].x, -15);
  EXPECT_EQ(g1.pts[1].y, 25);
}

TEST(JImageDisplayModes, NamesAndBits) {
  // The old entry has to disappear, since the list is replaced and not extended.
  std::vector<std::string> names{"stale"};
  JImage::GetDispList(names);
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[5], "贴图|网格");
  // Going from position to mode and back must be lossless for all seven names. Input outside them
  // falls back instead of failing: the unknown mode 2 gives position 0, and positions 9 and -1
  // give mode 17.
  for (int pos = 0; pos < 7; ++pos) EXPECT_EQ(JImage::GetDispPos(JImage::GetDisp(pos)), pos);
  EXPECT_EQ(JImage::GetDispPos(257), 5);
  EXPECT_EQ(JImage::GetDispPos(2), 0);
  EXPECT_EQ(JImage::GetDisp(9), 17);
  EXPECT_EQ(JImage::GetDisp(-1), 17);
  EXPECT_EQ(JImage().m_nDisplayMode, 257);
}

struct PlatformCall {
  std::string function, operation;
  std::vector<std::string> params;
  // Kept only to compare addresses; the call does not own the entity.
  void* object = nullptr;
};
std::vector<PlatformCall> g_calls;

void RecordCreate() {
  auto* g = STDGlobeInfo();
  PlatformCall c{"TstEntityCreate", "", {}, g->GetObject()};
  g->GetParameter(c.params);
  // The operation text is read during the call, because the entity lends m_sPlatformData to it and
  // the text may differ afterwards.
  if (auto* e = static_cast<JImage*>(c.object)) c.operation = e->m_sPlatformData;
  g_calls.push_back(c);
}
void RecordOperation() {
  auto* g = STDGlobeInfo();
  PlatformCall c{"TstEntityOperation", "", {}, g->GetObject()};
  g->GetParameter(c.params);
  if (auto* e = static_cast<JImage*>(c.object)) c.operation = e->m_sPlatformData;
  g_calls.push_back(c);
  g->SetResult("answer");
}

class PlatformLink : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    // The entity puts its platform name, "Tst", in front of "EntityCreate" and "EntityOperation"
    // to find these two.
    STDGlobeInfo()->AddFunction("TstEntityCreate", &RecordCreate);
    STDGlobeInfo()->AddFunction("TstEntityOperation", &RecordOperation);
  }
  void TearDown() override {
    STDGlobeInfo()->DelFunction("TstEntityCreate");
    STDGlobeInfo()->DelFunction("TstEntityOperation");
  }
};

TEST_F(PlatformLink, TextAndTransformGoToThePlatformWithTheEntityAsObject) {
  JImage e;
  e.m_sPlatform = "Tst";
  e.m_sPlatformData = "LINE=|=0,0,0";
  // With a platform set, the argument is not used: the create function sees the text already in
  // m_sPlatformData.
  EXPECT_EQ(e.SetDataByString("ignored"), 1);
  e.m_nDisplayList = -1;
  EXPECT_EQ(e.transformBy(JMatrix()), 0);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].function, "TstEntityCreate");
  EXPECT_EQ(g_calls[0].object, &e);
  EXPECT_EQ(g_calls[0].operation, "LINE=|=0,0,0");
  EXPECT_TRUE(g_calls[0].params.empty());
  EXPECT_EQ(g_calls[1].function, "TstEntityOperation");

  // Without a platform name nothing is called; an unregistered platform changes nothing.
  JImage plain;
  EXPECT_EQ(plain.SetDataByString("x"), 1);
  plain.m_sPlatform = "Nobody";
  // A platform without a registered function is passed over quietly, with the same result as a
  // handled call.
  EXPECT_EQ(plain.transformBy(JMatrix()), 0);
  EXPECT_EQ(g_calls.size(), 2u);

  e.ResetPlatform();
  EXPECT_EQ(e.m_sPlatform, "");
  EXPECT_EQ(e.m_sPlatformData, "");
  EXPECT_EQ(e.m_nPlatformIndex, -1);
}

TEST(JImageDisplayList, ListsGoBackToTheRendererWhenChangedOrGone) {
  JRecordRenderer r;
  // Opens and closes an empty list and gives its handle to the entity, which from then on has to
  // return it.
  auto listOf = [&r](JImage& e) {
    int h = -1;
    EXPECT_TRUE(r.BeginList(h));
    r.EndList();
    e.m_nDisplayList = h;
    return h;
  };
  JImage moved;
  const int first = listOf(moved);
  // Even an identity matrix counts as a change, so the list is dropped without comparing anything.
  moved.transformBy(JMatrix());
  EXPECT_EQ(moved.m_nDisplayList, -1);
  int second = -1;
  {
    JImage gone;
    second = listOf(gone);
  }
  // Handed-back lists are deleted at this flush, in the order they came: first from the transform,
  // second from the destructor of gone.
  r.FlushReleased();
  EXPECT_EQ(r.deleted, (std::vector<int>{first, second}));
  EXPECT_TRUE(r.LiveLists().empty());

  // −100 is a way of rendering inside the owner's list, not a list of its own.
  JImage inner;
  inner.m_nDisplayList = -100;
  inner.transformBy(JMatrix());
  EXPECT_EQ(inner.m_nDisplayList, -100);
}

}  // namespace
