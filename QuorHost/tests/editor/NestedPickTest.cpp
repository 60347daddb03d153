// Nested picks: the entity under the pick inside block references, the transform of
// the block it lies in and the references around it, at survey coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../CadHostTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using cadhost::Host;

// So far from the origin, a transform that lost the site's offset would miss by a wide margin.
const AcGePoint3d kPickSite(512000, 4012000, 0);

using cadhosttest::Db;

// The owner may be a block or model space. The entity is closed on return, so a caller that needs
// something from it must read it before this call.
AcDbObjectId Append(AcDbObjectId owner, AcDbEntity* e) {
  e->setDatabaseDefaults(Db());
  AcDbBlockTableRecord* rec = nullptr;
  EXPECT_EQ(acdbOpenObject(rec, owner, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(rec->appendAcDbEntity(id, e), Acad::eOk);
  rec->close();
  e->close();
  return id;
}

// The new record is empty and closed; Append opens it again by id for each entity.
AcDbObjectId NewBlock(const char* name) {
  AcDbBlockTable* t = nullptr;
  EXPECT_EQ(Db()->getBlockTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(t->add(id, rec), Acad::eOk);
  rec->close();
  t->close();
  return id;
}

AcDbObjectId IdOf(const ads_name n) {
  AcDbObjectId id;
  acdbGetObjectId(id, n);
  return id;
}

// Keeps the order of the list, innermost reference first, and gives an empty vector for a null
// list. It does not free the list, so the caller still has to.
std::vector<AcDbObjectId> Refs(resbuf* rb) {
  std::vector<AcDbObjectId> out;
  for (resbuf* r = rb; r; r = r->rbnext) {
    EXPECT_EQ(r->restype, RTENAME);
    out.push_back(IdOf(r->resval.rlname));
  }
  return out;
}

// A peg block (a short post and a nested mark) placed turned a quarter and doubled, with
// an attribute, and a loose line beside it.
struct Site {
  AcDbObjectId markLine, postLine, markRef, pegRef, attribute, loose;
  AcGeMatrix3d pegXform, markXform;

  // Works on the current drawing, so a document must be open. MARK is made before PEG, which holds
  // a reference to it.
  Site() {
    const AcDbObjectId mark = NewBlock("MARK");
    markLine = Append(mark, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    const AcDbObjectId peg = NewBlock("PEG");
    postLine = Append(peg, new AcDbLine(AcGePoint3d(0, -5, 0), AcGePoint3d(0, 5, 0)));
    auto* m = new AcDbBlockReference(AcGePoint3d(20, 0, 0), mark);
    // Read while the reference is still at hand, since Append closes it.
    markXform = m->blockTransform();
    markRef = Append(peg, m);

    // Turned a quarter and doubled, a peg point (x, y) lands at the site plus (-2y, 2x). The post
    // from (0, -5) to (0, 5) therefore lies along world x from 10 to -10.
    auto* ref = new AcDbBlockReference(kPickSite, peg);
    ref->setRotation(M_PI / 2);
    ref->setScaleFactors(AcGeScale3d(2, 2, 2));
    pegXform = ref->blockTransform();
    auto* att = new AcDbAttribute;
    att->setTag("NO");
    att->setTextString("P1");
    // An attribute is placed in the coordinates of the drawing, not of the block, so the peg's
    // turn and scale do not apply to it.
    att->setPosition(kPickSite + AcGeVector3d(-5, 20, 0));
    att->setHeight(2);
    ref->appendAttribute(att);
    pegRef = Append(Db()->modelSpaceId(), ref);
    // The attribute was appended before the reference was in the drawing, so its id is read back
    // from the placed reference.
    AcDbBlockReference* placed = nullptr;
    EXPECT_EQ(acdbOpenObject(placed, pegRef, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(placed->attributeIds().size(), 1u);
    if (!placed->attributeIds().empty()) attribute = placed->attributeIds()[0];
    placed->close();
    loose = Append(Db()->modelSpaceId(),
                   new AcDbLine(kPickSite + AcGeVector3d(100, 100, 0), kPickSite + AcGeVector3d(200, 100, 0)));
  }
};

// The tolerance grows with the entry: about 0.0005 for the site's x of 512000, and 1e-9 for the
// small turn and scale entries.
void ExpectMatrix(const ads_matrix got, const AcGeMatrix3d& want) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(got[i][j], want(i, j), 1e-9 * std::max(1.0, std::abs(want(i, j)))) << i << "," << j;
}

TEST(NestedPickTest, PicksReachTheInnermostEntityWithItsTransformAndReferences) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  Site s;
  struct Case {
    const char* what;
    AcGeVector3d at;  // from the site
    // Pointers to members let the table name the fields of Site, which are looked up in s as each
    // case runs.
    AcDbObjectId Site::*entity;
    std::vector<AcDbObjectId Site::*> refs;  // innermost first
    int xform;                              // 0 identity, 1 the peg, 2 the peg and the mark
  } cases[] = {
      // The mark's line runs from (20, 0) to (30, 0) in the peg, so north of the site.
      {"a line of a block in a block", {0, 50, 0}, &Site::markLine, {&Site::markRef, &Site::pegRef}, 2},
      {"a line of the block", {-6, 0, 0}, &Site::postLine, {&Site::pegRef}, 1},
      {"an attribute, as a plain pick gives it", {-4, 21, 0}, &Site::attribute, {}, 0},
      {"inside the reference but on none of its pieces", {5, 30, 0}, &Site::pegRef, {}, 0},
      {"an entity in no block", {150, 100, 0}, &Site::loose, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ads_name ent = {0, 0};
    ads_point pt = {kPickSite.x + c.at.x, kPickSite.y + c.at.y, 0};
    ads_matrix xf;
    // Starts as a non-null value that is no list, so the check for null below proves that the call
    // itself clears it when there are no references.
    resbuf* stack = reinterpret_cast<resbuf*>(1);
    // The 1 tells the call to use the point given in pt and not to ask for one.
    ASSERT_EQ(acedNEntSelP(nullptr, ent, pt, 1, xf, &stack), RTNORM);
    EXPECT_EQ(IdOf(ent), s.*(c.entity));
    std::vector<AcDbObjectId> want;
    for (auto r : c.refs) want.push_back(s.*r);
    EXPECT_EQ(Refs(stack), want);
    if (c.refs.empty()) { EXPECT_EQ(stack, nullptr); }
    // The list belongs to the caller; null is passed here for picks outside any block.
    acutRelRb(stack);
    // The mark's transform applies first and the peg's after it, so the peg stands on the left of
    // the product.
    ExpectMatrix(xf, c.xform == 0 ? AcGeMatrix3d::kIdentity : c.xform == 1 ? s.pegXform : s.pegXform * s.markXform);
  }
  // The transform takes the picked entity's block coordinates to the pick: the mark's
  // line point (5, 0) is where it was picked.
  ads_name ent;
  ads_point pt = {kPickSite.x, kPickSite.y + 50, 0};
  ads_matrix xf;
  ASSERT_EQ(acedNEntSelP(nullptr, ent, pt, 1, xf, nullptr), RTNORM);
  // The x axis of the product is (0, 2) and its origin lies 40 north of the site, so (5, 0) goes
  // to 2 * 5 + 40 = 50 north.
  EXPECT_NEAR(xf[0][0] * 5 + xf[0][3], kPickSite.x, 1e-6);
  EXPECT_NEAR(xf[1][0] * 5 + xf[1][3], kPickSite.y + 50, 1e-6);

  ads_point nowhere = {kPickSite.x + 500, kPickSite.y - 500, 0};
  resbuf* stack = nullptr;
  // A miss is an error, and the list stays null, so there is nothing to release.
  EXPECT_EQ(acedNEntSelP(nullptr, ent, nowhere, 1, xf, &stack), RTERROR);
  EXPECT_EQ(stack, nullptr);
}

TEST(NestedPickTest, TheAskingFormTakesThePickFromTheInputWithTheAxesAsRows) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  Site s;
  // The pick is queued before the call, which reads it and returns the point in pt.
  host.Input().Pick(kPickSite.x, kPickSite.y + 50, 0);
  ads_name ent;
  ads_point pt;
  ads_point xf[4];
  resbuf* stack = nullptr;
  ASSERT_EQ(acedNEntSel("\nPick: ", ent, pt, xf, &stack), RTNORM);
  EXPECT_EQ(IdOf(ent), s.markLine);
  EXPECT_DOUBLE_EQ(pt[1], kPickSite.y + 50);
  const AcGeMatrix3d m = s.pegXform * s.markXform;
  // This form has four rows of three: the x, y and z axes, then the origin. Row i is thus column i
  // of the matrix, and the indices are swapped.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(xf[i][j], m(j, i), 1e-9 * std::max(1.0, std::abs(m(j, i))));
  EXPECT_EQ(Refs(stack), (std::vector<AcDbObjectId>{s.markRef, s.pegRef}));
  acutRelRb(stack);
  // Nothing queued: the pick is cancelled.
  EXPECT_EQ(acedNEntSel("\nPick: ", ent, pt, xf, &stack), RTCAN);
}

}  // namespace
