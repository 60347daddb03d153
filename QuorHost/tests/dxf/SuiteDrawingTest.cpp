// Drawings passed between the suite's drawing model and the host's: each writes its
// texts in its own code page, the other reads them back as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DxfFixture.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JText.h"

namespace dxftest {
namespace {

// Code page 936 holds the Chinese here but not ß, so the list tests more than one page's plain
// bytes. The static vector keeps the returned reference valid for the whole run.
const std::vector<std::string>& SuiteTexts() {
  static const std::vector<std::string> texts = {"道路中线 K0+120", "Straße ∑1 Ωé", "第2。3 €", "plain"};
  return texts;
}

// Each text sits 10 units further along x, so the third is at kSite.x + 20 and a text that comes
// back with another's position shows up.
TEST(SuiteDrawing, TheHostReadsTheSuitesTextsInItsCodePage) {
  const std::string path = quortest::FreshDir("suite") + "/suite.dxf";
  JDatabase suite;
  for (std::size_t i = 0; i < SuiteTexts().size(); ++i)
    suite.AddImgToDb(new JText(JPoint3d(kSite.x + 10.0 * i, kSite.y, 0), SuiteTexts()[i], 0, 3, "", 2.0, 1.0));
  ASSERT_EQ(JDatabaseDxf::SaveDxf(suite, path, CIntArray()), 1);

  AcDbDatabase host(false, true);
  ASSERT_EQ(host.readDxfFile(path.c_str()), Acad::eOk) << host.lastFileError();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, host.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  std::vector<std::string> read;
  std::vector<double> xs;
  for (AcDbObjectId id : ms->entityIds()) {
    AcDbText* t = nullptr;
    // Opening as AcDbText fails for an entity of another kind, which is passed over; a missing
    // text still fails the comparison below.
    if (acdbOpenObject(t, id, AcDb::kForRead) != Acad::eOk) continue;
    read.push_back(t->textStringConst());
    xs.push_back(t->position().x);
    t->close();
  }
  ms->close();
  EXPECT_EQ(read, SuiteTexts());
  // Stops here on a wrong count, before positions are compared one by one.
  ASSERT_EQ(xs.size(), SuiteTexts().size());
  // The tolerance scales with the coordinate: about 0.0005 at x = 512345.25, far below the spacing
  // of 10.
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], kSite.x + 10.0 * i, 1e-9 * kSite.x);
}

// The opposite direction, with the texts spaced along y instead of x.
TEST(SuiteDrawing, TheSuiteReadsTheHostsTextsInItsCodePage) {
  const std::string path = quortest::FreshDir("suite") + "/host.dxf";
  {
    AcDbDatabase host(true, true);
    for (std::size_t i = 0; i < SuiteTexts().size(); ++i)
      append(host, new AcDbText(AcGePoint3d(kSite.x, kSite.y + 10.0 * i, 0), SuiteTexts()[i].c_str()));
    ASSERT_EQ(host.saveAs(path.c_str()), Acad::eOk) << host.lastFileError();
  }
  JDatabase suite;
  ASSERT_EQ(JDatabaseDxf::ReadDxf(suite, path), 1);
  std::vector<std::string> read;
  std::vector<double> ys;
  // Walks the suite's array by index and keeps only the JText objects, in array order, which must
  // match the order the host appended them in.
  for (int i = 0; i < suite.m_ImageArray.GetSize(); ++i)
    if (auto* t = dynamic_cast<JText*>(suite.OpenId(i))) {
      read.push_back(t->m_sText);
      ys.push_back(t->m_InsertPoint.y);
    }
  EXPECT_EQ(read, SuiteTexts());
  ASSERT_EQ(ys.size(), SuiteTexts().size());
  // At y = 4012345.75 the same relative tolerance allows about 0.004.
  for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], kSite.y + 10.0 * i, 1e-9 * kSite.y);
}

}  // namespace
}  // namespace dxftest
