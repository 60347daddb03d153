/*
 * Runs curve searches, chain walking, purging and attribute collection against real drawings held
 * by a test host. The curve cases draw lines through a fixture that shifts every point by the test
 * parameter, then compare the returned ids in order. The long chain is walked on a thread with a
 * small stack, and its result is read after the join. The purge and attribute cases each build a
 * working drawing, call the operation and look up what is left or what was gathered. The attribute
 * case also changes suite settings, so a guard object puts the settings file back.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorPython.h"
#include "QuorStd/CJSysVar.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;

// A host with a current drawing, which the curve searches select in.
class CurvesTest : public ::testing::TestWithParam<AcGePoint3d> {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    ms = db->modelSpaceId();
  }
  // Every point of a case goes through here, so the same figure is drawn at the origin and at
  // large site coordinates, always at z 0.
  AcGePoint3d At(double x, double y) const { return GetParam() + AcGeVector3d(x, y, 0); }
  AcDbObjectId Line(double x0, double y0, double x1, double y1, const char* layer = "0") {
    auto* l = new AcDbLine(At(x0, y0), At(x1, y1));
    l->setLayer(layer);
    return Append(ms, l);
  }
  // A vector lets the test compare ids and their order in one expression.
  static std::vector<AcDbObjectId> Ids(const AcArray<AcDbObjectId>& a) {
    std::vector<AcDbObjectId> v;
    for (int i = 0; i < a.length(); ++i) v.push_back(a[i]);
    return v;
  }

  // The host has to exist before SetUp asks the document manager for a new drawing, which is why
  // it is a member and not made there.
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  AcDbObjectId ms;
};

TEST_P(CurvesTest, EndsAtAPoint) {
  const AcDbObjectId a = Line(0, 0, 10, 0), b = Line(10, 0, 10, 10), c = Line(20, 5, 10, 0);
  AcArray<AcDbObjectId> found;
  // Line b starts at the point and c ends at it, so either end of a curve counts. Line a ends
  // there too but is the curve searched from and is left out, giving 2.
  EXPECT_EQ(CAcOpr::SearchNearEnts(At(10, 0), a, "", 0, found), 2);
  EXPECT_EQ(Ids(found), (std::vector<AcDbObjectId>{b, c}));
  // The chain stops where three meet.
  AcArray<AcDbObjectId> chain;
  // The other end of a, at (0, 0), is free, so no curve joins on either side. The result is then
  // empty: the start curve alone is not reported as a chain.
  CAcOpr::FindConCurve(chain, a);
  EXPECT_EQ(chain.length(), 0);

  // A short line inside the square crosses no side of it; a closed curve never counts;
  // ends are compared at z 0.
  const AcDbObjectId small = Line(30, 0, 30.2, 0);
  // Centre (30, 2) and radius 2 put the circle through (30, 0), the very point searched next, so
  // it is passed over for being closed and not for being far away.
  Append(ms, new AcDbCircle(At(30, 2), AcGeVector3d::kZAxis, 2));
  const AcDbObjectId d = Line(30, 0, 30, -5);
  EXPECT_EQ(CAcOpr::SearchNearEnts(At(30, 0), d, "", 0, found), 0);
  EXPECT_EQ(CAcOpr::SearchNearEnts(At(30.2, 0), d, "", 0, found), 0);
  (void)small;
  EXPECT_EQ(CAcOpr::SearchNearEnts(At(10, 0) + AcGeVector3d(0, 0, 1), a, "", 0, found), 0);
  // Lines b and c still end at this point, but the search is limited to arcs and so finds none.
  EXPECT_EQ(CAcOpr::SearchNearEnts(At(10, 0), a, "ARC", 0, found), 0);

  auto* text = new AcDbText(At(0, 0), "not a curve");
  const AcDbObjectId t = Append(ms, text);
  // A start entity that is no curve, or a null id, gives -1, which callers can tell from 0, a
  // valid search with no neighbours.
  EXPECT_EQ(CAcOpr::SearchNearEnts(At(10, 0), t, "", 0, found), -1);
  EXPECT_EQ(CAcOpr::SearchNearEnts(At(10, 0), AcDbObjectId::kNull, "", 0, found), -1);
}

TEST_P(CurvesTest, ChainsFollowEndsOnTheCurvesLayer) {
  const AcDbObjectId l1 = Line(0, 0, 10, 0), l2 = Line(10, 0, 20, 0), l3 = Line(20, 0, 30, 5);
  AcArray<AcDbObjectId> chain;
  // The walk starts in the middle, yet the result runs from one end of the chain to the other: l1,
  // l2, l3, not l2 first.
  CAcOpr::FindConCurve(chain, l2);
  EXPECT_EQ(Ids(chain), (std::vector<AcDbObjectId>{l1, l2, l3}));

  // A curve on another layer ends the chain; one drawn the other way round still joins.
  CAcLayerOpr::AddLayer("Other", 1, "CONTINUOUS", db, 0);
  // This line touches the free end of l3 at (30, 5), so only its layer keeps it out of the
  // expected chain.
  Line(30, 5, 40, 5, "Other");
  // It runs from (0, 10) to (0, 0), so its end meets the start of l1 and it comes before l1 in the
  // result.
  const AcDbObjectId back = Line(0, 10, 0, 0);
  // The array is emptied first so that the expected list describes the second walk alone.
  chain.setLogicalLength(0);
  CAcOpr::FindConCurve(chain, l1);
  EXPECT_EQ(Ids(chain), (std::vector<AcDbObjectId>{back, l1, l2, l3}));
}

// Near 4 million a double resolves only about 5e-10, so the second run shows whether ends still
// match when offsets such as 30.2 are rounded more coarsely than at the origin.
INSTANTIATE_TEST_SUITE_P(OriginAndSite, CurvesTest,
                         ::testing::Values(AcGePoint3d(0, 0, 0),
                                           AcGePoint3d(512345.5, 4012345.5, 0)));

// A chain of thousands of curves is walked on a small stack: nothing recurses per curve.
TEST(CAcOprCurves, LongChainsNeedNoDeepStack) {
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  const int n = 1500;
  std::vector<AcDbObjectId> lines;
  const AcGePoint3d base(512345, 4012345, 0);
  for (int i = 0; i < n; ++i)
    lines.push_back(
        Append(db->modelSpaceId(),
               new AcDbLine(base + AcGeVector3d(2.0 * i, (i % 2) * 1.5, 0),
                            base + AcGeVector3d(2.0 * (i + 1), ((i + 1) % 2) * 1.5, 0))));
  // Carries the start curve into the thread and the chain out of it. Starting at index 750 leaves
  // 750 lines to follow on one side and 749 on the other.
  struct Job {
    AcDbObjectId start;
    AcArray<AcDbObjectId> chain;
  } job{lines[n / 2], {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // With 131072 bytes, a call level for each of the 750 lines on one side would have to fit in
  // about 174 bytes, so a recursive walk would overflow here.
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* p) -> void* {
                  auto* j = static_cast<Job*>(p);
                  CAcOpr::FindConCurve(j->chain, j->start);
                  return nullptr;
                },
                &job),
            0);
  // The join must come before the chain is read, and before job, which lives on this stack, goes
  // out of scope.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(job.chain.length(), n);
  for (int i = 0; i < n; ++i) ASSERT_EQ(job.chain[i], lines[i]) << i;
}

// The settings file as the test found it.
class SettingsFileKept {
 public:
  // Members are initialised in declaration order, so m_file is set before m_had tests whether it
  // exists.
  SettingsFileKept() : m_file(CJSysVar::GetSettingFile()), m_had(std::filesystem::exists(m_file)) {
    if (m_had) m_saved = quortest::ReadFile(m_file);
  }
  // Runs also when a failed ASSERT leaves the test early. A file that was not there before is
  // removed, not left behind with the test's values.
  ~SettingsFileKept() {
    if (m_had)
      quortest::WriteFile(m_file, m_saved);
    else
      std::filesystem::remove(m_file);
  }

 private:
  std::string m_file, m_saved;
  bool m_had;
};

TEST(CAcOprPurge, UnreferencedRecordsGoPassAfterPass) {
  struct Case {
    int flags;
    bool blockGone, layerGone;
  };
  // With 0x10 the block goes but its layer stays. With 0x11 erasing the block also erases the line
  // that used the layer, so a later pass can take the layer. With 0x1 the block keeps that line
  // and so the layer, and 0 removes nothing.
  for (const Case& c : {Case{0x10, true, false}, Case{0x11, true, true}, Case{0x1, false, false},
                        Case{0, false, false}}) {
    cadstdtest::WorkingDrawing d;
    CAcLayerOpr::AddLayer("OnlyInBlock", 3, "CONTINUOUS", d.db(), 0);
    CAcLayerOpr::AddLayer("Used", 4, "CONTINUOUS", d.db(), 0);
    const AcDbObjectId block = AddBlock(d.db(), "Unused");
    auto* inside = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    inside->setLayer("OnlyInBlock");
    Append(block, inside);
    auto* used = new AcDbLine(AcGePoint3d(512345, 4012345, 0), AcGePoint3d(512346, 4012345, 0));
    used->setLayer("Used");
    Append(d.db()->modelSpaceId(), used);

    // The result is 1 in all four cases, also where nothing was removed, so the checks below look
    // at the records themselves.
    EXPECT_EQ(CAcOpr::Purge(d.db(), c.flags), 1);
    EXPECT_EQ(block.isErased(), c.blockGone) << c.flags;
    EXPECT_EQ(CAcLayerOpr::GetLayerId("OnlyInBlock", d.db()).isNull(), c.layerGone) << c.flags;
    EXPECT_FALSE(CAcLayerOpr::GetLayerId("Used", d.db()).isNull()) << c.flags;
    EXPECT_FALSE(CAcLayerOpr::GetLayerId("0", d.db()).isNull()) << c.flags;

    // Only this case removes both records, so the saved file is read by a second program to
    // confirm that neither was written while the layer in use was.
    if (c.flags == 0x11) {
      const std::string file = quortest::FreshDir("purge") + "/purged.dxf";
      ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
      std::string out;
      ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('Unused' in doc.blocks, doc.layers.has_entry('OnlyInBlock'), doc.layers.has_entry('Used'))
)",
                                    {file}, out),
                0)
          << out;
      EXPECT_EQ(out, "False False True\n");
    }
  }
  EXPECT_EQ(CAcOpr::Purge(nullptr, 0x11), 1);
}

TEST(CAcOprAttributes, AttributesOfReferencesIntoBills) {
  // Declared first and so destroyed last, after the settings changed below are no longer needed.
  SettingsFileKept kept;
  cadstdtest::WorkingDrawing d;
  const AcDbObjectId def = AddBlock(d.db(), "Tagged");
  // The reference below gets values for NO and SIZE only. NOTE exists just in the definition and
  // must not turn up in a bill.
  for (const char* tag : {"NO", "SIZE", "NOTE"})
    Append(def, new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), "", tag,
                                            (std::string("Prompt ") + tag).c_str()));
  auto* ref = new AcDbBlockReference(AcGePoint3d(512345, 4012345, 0), def);
  const AcDbObjectId refId = Append(d.db()->modelSpaceId(), ref);
  {
    // The inner scope opens the reference for writing and closes it again before GetAttBlock has
    // to read it.
    AcDbBlockReference* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, refId, AcDb::kForWrite), Acad::eOk);
    for (const auto& [tag, text] : {std::pair{"NO", "P-1"}, std::pair{"SIZE", "DN200"}}) {
      auto* att = new AcDbAttribute;
      att->setTag(tag);
      att->setTextString(text);
      ASSERT_EQ(open->appendAttribute(att), Acad::eOk);
      att->close();
    }
    open->close();
  }
  const AcDbObjectId line =
      Append(d.db()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));

  ASSERT_EQ(CJSysVar::SetVar("DWG_N_STATNORP", 0), 1);
  BillRecord bill;
  bill.Add(BillItem("kept", "1", ""));
  // A line carries no attributes, so the bill keeps the one item it had.
  CAcOpr::GetAttBlock(bill, line);
  EXPECT_EQ(bill.GetSize(), 1);
  AcArray<AcDbObjectId> ids;
  ids.append(refId);
  ids.append(line);
  ids.append(refId);
  CAcOpr::GetAttBlock(bill, ids);
  // One item kept, two from the reference, none from the line and two from the reference again
  // make 5: items are appended, and a repeated id is counted twice.
  ASSERT_EQ(bill.GetSize(), 5);
  EXPECT_EQ(bill[1], BillItem("NO", "P-1", ""));
  EXPECT_EQ(bill[2], BillItem("SIZE", "DN200", ""));
  EXPECT_EQ(bill[4], BillItem("SIZE", "DN200", ""));

  // With this setting at 1 the item is named by the prompt of the block's definition with the same
  // tag, so NO becomes "Prompt NO". The attributes themselves were given only a tag and a text.
  ASSERT_EQ(CJSysVar::SetVar("DWG_N_STATNORP", 1), 1);
  BillRecord prompts;
  CAcOpr::GetAttBlock(prompts, refId);
  ASSERT_EQ(prompts.GetSize(), 2);
  EXPECT_EQ(prompts[0], BillItem("Prompt NO", "P-1", ""));
  EXPECT_EQ(prompts[1], BillItem("Prompt SIZE", "DN200", ""));
}

}  // namespace
