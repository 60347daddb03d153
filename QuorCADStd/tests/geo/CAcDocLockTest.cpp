/*
 * Checks that a scoped guard write-locks the current document and gives the lock back, and that
 * entity names are sorted into kinds and counted per record. The lock test works on a document it
 * opens and closes itself, then makes the earlier one current again. The entity test needs a
 * working drawing, because kinds are read through host names of real entities.
 */
#include <gtest/gtest.h>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcEntRad.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbPolyline.h"

namespace {

TEST(CAcDocLock, LocksTheCurrentDocumentForItsLifetime) {
  AcApDocument* before = acDocManager->curDocument();
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcApDocument* doc = acDocManager->curDocument();
  ASSERT_NE(doc, nullptr);
  // The mode is read before locking instead of assumed, so the last comparison is with what this
  // document really had.
  const AcAp::DocLockMode idle = doc->lockMode();
  {
    CAcDocLock lock;
    EXPECT_EQ(lock.Document(), doc);
    EXPECT_EQ(doc->lockMode(), AcAp::kWrite);
    {
      CAcDocLock again;  // re-entrant: the inner guard unlocks only its own lock
      EXPECT_EQ(again.Document(), doc);
    }
    EXPECT_EQ(doc->lockMode(), AcAp::kWrite);
  }
  EXPECT_EQ(doc->lockMode(), idle);
  ASSERT_EQ(acDocManager->closeDocument(doc), Acad::eOk);
  if (before) acDocManager->setCurDocument(before);
  // A guard without a document can be tried only when none is left current, so this part is
  // skipped if one was open before.
  if (!acDocManager->curDocument()) {
    CAcDocLock none;
    EXPECT_EQ(none.Document(), nullptr);
  }
}

TEST(CAcEntRadInfo, StartsAsOneRequestWithNothingChanged) {
  CAcEntRadInfo info;
  // These fields get values that differ from the reset ones, so the checks show that Init itself
  // writes them.
  info.m_nRef = 5, info.m_nOldColor = 3, info.m_sLineType = "DASHED",
  info.m_nType = CAcEntRadInfo::kBlockRef;
  info.m_name[0] = 7;
  info.Init();
  EXPECT_EQ(info.m_nRef, 1);
  EXPECT_EQ(info.m_name[0], 0);
  EXPECT_EQ(info.m_nOldColor, 0);
  EXPECT_TRUE(info.m_sLineType.empty());
  EXPECT_EQ(info.m_dOldWidth, 0);
  EXPECT_EQ(info.m_nType, CAcEntRadInfo::kOther);
}

TEST(CAcEntRad, TellsEntityKindsAndCountsRequestsPerEntity) {
  cadstdtest::WorkingDrawing d;
  const AcDbObjectId block = cadstdtest::AddBlock(d.db(), "Peg");
  auto* pline = new AcDbPolyline(2);
  pline->addVertexAt(0, AcGePoint2d(0, 0));
  pline->addVertexAt(1, AcGePoint2d(1, 0));
  const AcDbObjectId ids[] = {
      cadstdtest::Append(d.db()->modelSpaceId(),
                         new AcDbBlockReference(AcGePoint3d(1, 1, 0), block)),
      cadstdtest::Append(d.db()->modelSpaceId(), pline),
      cadstdtest::Append(d.db()->modelSpaceId(),
                         new AcDbCircle(AcGePoint3d(), AcGeVector3d::kZAxis, 1)),
  };
  const CAcEntRadInfo::EntType want[] = {CAcEntRadInfo::kBlockRef, CAcEntRadInfo::kPolyline,
                                         CAcEntRadInfo::kOther};
  ads_name names[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(acdbGetAdsName(names[i], ids[i]), Acad::eOk);
    EXPECT_EQ(CAcEntRad::GetEntType(names[i]), want[i]) << i;
  }
  // A name of two zeros stands for no entity and must fall into kOther.
  ads_name gone = {0, 0};
  EXPECT_EQ(CAcEntRad::GetEntType(gone), CAcEntRadInfo::kOther);

  CAcEntRad rad;
  int index = -1;
  // Without a matching record the answer is 1 and index keeps its -1. No record is added either:
  // the two pushed below land at 0 and 1.
  EXPECT_EQ(rad.AddEntRef(names[1], index), 1) << "no record yet";
  EXPECT_EQ(index, -1);
  CAcEntRadInfo info;
  info.m_name[0] = names[1][0], info.m_name[1] = names[1][1];
  // The blank record in front puts the match at index 1, so a search that stops at the first
  // record fails.
  rad.m_infos.push_back(CAcEntRadInfo());
  rad.m_infos.push_back(info);
  EXPECT_EQ(rad.AddEntRef(names[1], index), 2);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(rad.AddEntRef(names[1], index), 3);
}

}  // namespace
