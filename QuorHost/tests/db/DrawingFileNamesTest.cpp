#include <gtest/gtest.h>

#include <string>

#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingFileNames.h"

namespace {

// A drawing of one line at survey coordinates saved as DXF.
void SaveLineDrawing(const std::string& path) {
  AcDbDatabase db;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500010, 4000005, 0));
  ASSERT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
  line->close();
  ms->close();
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
}

int Lines(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  int n = 0;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbLine::cast(e)) ++n;
    e->close();
  }
  delete it;
  ms->close();
  return n;
}

// The once-a-process notice starts unsaid for the test and is put back after it.
class DrawingFileNames : public ::testing::Test {
 protected:
  void SetUp() override {
    saidBefore_ = cadhostDrawingSubstitutionSaid();
    cadhostSetDrawingSubstitutionSaid(false);
  }
  void TearDown() override { cadhostSetDrawingSubstitutionSaid(saidBefore_); }
  plat::UiRecorder ui_;
  plat::ScopedUiHost scope_{&ui_};
  bool saidBefore_ = false;
};

TEST_F(DrawingFileNames, AMissingDwgIsReadFromTheDxfBesideItAndSaidOnce) {
  const std::string dir = quortest::FreshDir("dwgname");
  SaveLineDrawing(dir + "/Door-90.dxf");
  // Any case of the extension; the stem as written.
  for (const std::string name : {"/Door-90.dwg", "/Door-90.DWG", "/Door-90.Dwg"}) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile((dir + name).c_str()), Acad::eOk) << name;
    EXPECT_EQ(Lines(db), 1) << name;
    const ACHAR* file = nullptr;
    ASSERT_EQ(db.getFilename(file), Acad::eOk);
    EXPECT_EQ(std::string(file), dir + "/Door-90.dxf") << "saved back to the file read";
  }
  ASSERT_EQ(ui_.diagnostics.size(), 1u);
  EXPECT_NE(ui_.diagnostics[0].find(dir + "/Door-90.dwg"), std::string::npos) << ui_.diagnostics[0];
  EXPECT_NE(ui_.diagnostics[0].find(dir + "/Door-90.dxf"), std::string::npos) << ui_.diagnostics[0];
  EXPECT_TRUE(cadhostDrawingSubstitutionSaid());

  // The other way round there is no substitution: a missing .dxf is not looked for as .dwg.
  SaveLineDrawing(dir + "/Only.dxf");
  quortest::WriteFile(dir + "/Plan.dwg", std::string("AC1032\0\0\0\0binary", 16));
  AcDbDatabase db(false, true);
  EXPECT_EQ(db.readDxfFile((dir + "/Plan.dxf").c_str()), Acad::eFileNotFound);
  // A .dxf name that is there reads as itself and says nothing.
  cadhostSetDrawingSubstitutionSaid(false);
  EXPECT_EQ(db.readDwgFile((dir + "/Only.dxf").c_str()), Acad::eOk);
  EXPECT_EQ(ui_.diagnostics.size(), 1u);
}

TEST_F(DrawingFileNames, MissingDrawingsAndRealDwgFilesAreRefusedAndTheDatabaseKept) {
  const std::string dir = quortest::FreshDir("dwgrefused");
  AcDbDatabase db(false, true);
  SaveLineDrawing(dir + "/kept.dxf");
  ASSERT_EQ(db.readDxfFile((dir + "/kept.dxf").c_str()), Acad::eOk);

  // Neither the .dwg nor its .dxf: not found, nothing said.
  EXPECT_EQ(db.readDwgFile((dir + "/none.dwg").c_str()), Acad::eFileNotFound);
  EXPECT_TRUE(ui_.diagnostics.empty());

  // A real DWG file is there: it is refused as no DXF, even with a .dxf beside it.
  const std::string dwg = dir + "/site.dwg";
  quortest::WriteFile(dwg, std::string("AC1032\0\0\0\0\0\x01\x03\x1f", 14));
  SaveLineDrawing(dir + "/site.dxf");
  EXPECT_EQ(db.readDwgFile(dwg.c_str()), Acad::eInvalidDwgVersion);
  EXPECT_NE(db.lastFileError().find("DWG"), std::string::npos) << db.lastFileError();
  EXPECT_NE(db.lastFileError().find("DXF"), std::string::npos) << db.lastFileError();
  EXPECT_NE(db.lastFileError().find(dwg), std::string::npos) << db.lastFileError();
  EXPECT_TRUE(ui_.diagnostics.empty());

  // The database still holds the drawing read first.
  EXPECT_EQ(Lines(db), 1);
  const ACHAR* file = nullptr;
  ASSERT_EQ(db.getFilename(file), Acad::eOk);
  EXPECT_EQ(std::string(file), dir + "/kept.dxf");
}

TEST_F(DrawingFileNames, OpeningAMissingDwgOpensTheDxfUnderItsOwnName) {
  cadhost::Host host;
  const std::string dir = quortest::FreshDir("dwgopen");
  SaveLineDrawing(dir + "/Road.dxf");
  ASSERT_EQ(acDocManager->appContextOpenDocument((dir + "/Road.dwg").c_str()), Acad::eOk);
  AcApDocument* doc = acDocManager->curDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(std::string(doc->fileName()), dir + "/Road.dxf");
  EXPECT_EQ(Lines(*doc->database()), 1);
  // Asked again by either name, the open document is the one.
  const int before = acDocManager->documentCount();
  EXPECT_EQ(acDocManager->appContextOpenDocument((dir + "/Road.dwg").c_str()), Acad::eOk);
  EXPECT_EQ(acDocManager->documentCount(), before);
  EXPECT_EQ(ui_.diagnostics.size(), 1u);
  // Neither there: no document.
  EXPECT_NE(acDocManager->appContextOpenDocument((dir + "/Gone.dwg").c_str()), Acad::eOk);
  EXPECT_EQ(acDocManager->documentCount(), before);
}

}  // namespace
