/*
 * Checks that asking CAcOpr for a .dwg name reaches the .dxf of the same name, first as a separate
 * reading that the caller owns and then as the drawing of an open document. The host and the
 * message recorder are set up before any file is touched.
 */
#include <gtest/gtest.h>

#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingFileNames.h"

namespace {

// Counts the entities in model space, or gives -1 if it cannot be opened, so that a failure
// differs from an empty drawing.
int ReadEntities(AcDbDatabase* db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  const int n = ms->numEntities();
  ms->close();
  return n;
}

// The .dwg names the operations use find the .dxf beside them, read as a side drawing or
// as the open document of that file.
TEST(CAcOprReadFile, ADwgNameFindsTheDxfBesideItReadOrOpen) {
  cadhost::Host host;
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  // This flag outlives the test, so its value is kept here and put back at the end.
  const bool said = cadhostDrawingSubstitutionSaid();
  const std::string dir = quortest::FreshDir("readfiledwg");
  {
    // The scope ends the source drawing before the file is read back, so the single line counted
    // later comes from the file.
    AcDbDatabase db(true, true);
    cadstdtest::Append(db.modelSpaceId(), new AcDbLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500003, 4000004, 0)));
    ASSERT_EQ(db.saveAs((dir + "/Road.dxf").c_str()), Acad::eOk);
  }
  AcDbDatabase* db = nullptr;
  int fromDocument = -1;
  ASSERT_EQ(CAcOpr::ReadFileDwg(db, fromDocument, dir + "/Road.dwg", 0), 1);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(fromDocument, 0);
  EXPECT_EQ(ReadEntities(db), 1);
  // With fromDocument 0 the drawing was read for the caller, who must delete it. With 1 it belongs
  // to the open document and must not be deleted.
  delete db;

  ASSERT_EQ(acDocManager->appContextOpenDocument((dir + "/Road.dxf").c_str()), Acad::eOk);
  AcDbDatabase* open = acDocManager->curDocument()->database();
  // Road is no longer current after this, so finding it as the working database later is the
  // effect of ReadFileDwg.
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);  // another one current
  ASSERT_EQ(CAcOpr::ReadFileDwg(db, fromDocument, dir + "/Road.DWG", 1), 1);
  EXPECT_EQ(fromDocument, 1);
  EXPECT_EQ(db, open) << "the open document's drawing, not a second reading";
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), open) << "and made current";

  EXPECT_EQ(CAcOpr::ReadFileDwg(db, fromDocument, dir + "/None.dwg", 0), 0);
  // db still pointed at the open drawing, so the failed call has to reset it.
  EXPECT_EQ(db, nullptr);
  cadhostSetDrawingSubstitutionSaid(said);
}

}  // namespace
