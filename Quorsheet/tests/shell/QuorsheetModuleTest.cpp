// The plug-in loaded into the host: its commands and function, what unloading takes
// down, and refreshing a drawn table from its workbook.
#include <gtest/gtest.h>

#include "../SheetTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorProgramRun.h"
#include "QuorStd/CJSysVar.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorsheet/CDrawCADTable.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/CSheetEditor.h"
#include "UiRecorder.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedhost.h"

namespace {

std::string Module() { return (quortest::StageDir() / "bin" / "Quorsheet.arx").string(); }

// A window of the registry that only notes that it was destroyed.
class FakeWindow : public CSheetEditor {
 public:
  bool HasWindow() const override { return alive; }
  void DestroyWindow() override { alive = false; }
  void InitDialog() override {}
  void ShowNormal() override {}
  void Minimize() override {}
  void Hide() override {}
  CTableParam TableFromView() override { return m_TableParam; }
  void UpdateCellPreviewImage(const sCellText& picture) override { pictures.push_back(picture); }
  std::vector<sCellText> SelectedCells() override { return selected; }
  bool alive = true;
  std::vector<sCellText> pictures, selected;
};

// A registry window that is no editor.
class OtherWindow : public CRegWnd {
 public:
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
};

class QuorsheetModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    host.Input().Clear();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(Module().c_str(), false));
  }
  void TearDown() override {
    acrxDynamicLinker->unloadModule(Module().c_str());
    acedSetCurrentUCS(AcGeMatrix3d::kIdentity);
    host.Input().Clear();
    CJSysVar::SetVar("SYS_QS_DRAW_GROUP", 0);
  }
  void Pick(const AcGePoint3d& p) { host.Input().Pick(p.x, p.y, p.z); }

  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
    for (int i = 0; i < ids.length(); ++i) {
      AcDbText* t = nullptr;
      if (acdbOpenObject(t, ids[i], AcDb::kForRead) != Acad::eOk || !t) continue;
      out.push_back(t->textStringConst());
      t->close();
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  cadhost::Host& host = cadhost::Host::Current();
  AcDbDatabase* db = nullptr;
};

TEST_F(QuorsheetModuleTest, UnloadTakesDownEveryWindowOfThePlugIn) {
  for (const char* name : {"QS_OPEN", "QS_TABLE", "QS_EDIT", "QS_EXCEL", "QS_TABLE_DRAW", "QS_TABLE_EDIT",
                           "QS_EXCEL_EXPORT", "QS_EXCEL_IMPORT", "QS_IMAGE_SELECT", "QS_IMAGE_DRAW", "QS_LINK",
                           "QS_EXCEL_IMPORTING"}) {
    AcEdCommand* c = acedRegCmds->lookupGlobalCmd(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_STREQ(c->groupName(), "QR_QUORSHEET");
    EXPECT_EQ(c->commandFlags(), 3);
  }
  EXPECT_TRUE(STDGlobeInfo()->HasFunction("QS_OpenOKTABLEDlg"));
  auto* forCaller = new FakeWindow;
  auto* importer = new FakeWindow;
  STDGlobeInfo()->WndSetAt("TableDialog", "caller", forCaller);
  STDGlobeInfo()->WndSetAt("DlgExcelImport", "", importer);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(Module().c_str()));
  EXPECT_FALSE(forCaller->alive);
  EXPECT_FALSE(importer->alive);
  EXPECT_FALSE(STDGlobeInfo()->HasFunction("QS_OpenOKTABLEDlg"));
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("QS_LINK"), nullptr);
  STDGlobeInfo()->WndRemoveKey("TableDialog", "caller");
  STDGlobeInfo()->WndRemoveKey("DlgExcelImport", "");
  delete forCaller;
  delete importer;
  ASSERT_TRUE(acrxDynamicLinker->loadModule(Module().c_str(), false));
}

// Without an editor the commands that need one say so and draw nothing.
TEST_F(QuorsheetModuleTest, CommandsWithoutAnEditorDrawNothing) {
  for (const char* name : {"QS_TABLE_DRAW", "QS_TABLE_EDIT", "QS_EXCEL_EXPORT", "QS_IMAGE_SELECT", "QS_IMAGE_DRAW"}) {
    EXPECT_TRUE(host.RunCommand(name)) << name;
    EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), 0) << name;
  }
}

CSheetEditor* MakeFake() { return new FakeWindow; }

// The first import after the plug-in loaded shows no message (there is no window to
// take down yet); a second one takes the first window down and registers its own.
TEST_F(QuorsheetModuleTest, ImportsOpenOneWindowWithoutMessages) {
  static std::vector<FakeWindow*> made;
  made.clear();
  CSheetEditor::s_importFactory = [] () -> CSheetEditor* {
    made.push_back(new FakeWindow);
    return made.back();
  };
  ASSERT_EQ(STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kImportWindow, ""), nullptr);
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  for (const char* name : {"QS_EXCEL_IMPORT", "QS_EXCEL"}) EXPECT_TRUE(host.RunCommand(name));
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  ASSERT_EQ(made.size(), 2u);
  EXPECT_FALSE(made[0]->alive);
  EXPECT_TRUE(made[1]->alive);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CQSGlobeInfo::kImportWindow, ""), made[1]);
  STDGlobeInfo()->WndRemoveKey(CQSGlobeInfo::kImportWindow, "");
  CSheetEditor::s_importFactory = nullptr;
  for (FakeWindow* w : made) delete w;
}

// The editor's table put back in place of the table it was picked from, also after
// another table was picked meanwhile; Esc at the placement keeps the old table; without a
// pick the table is drawn anew, and Esc leaves nothing behind.
TEST_F(QuorsheetModuleTest, TableEditReplacesThePickedTableOrKeepsIt) {
  CSheetEditor::s_factory = &MakeFake;
  const AcGePoint3d base(512345.5, 4012345.25, 0), other = base + AcGeVector3d(0, -100, 0);
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(db);
  CTableParam t = sheettest::MakeTable(2, 2, 10, 20);
  drawer.DrawTable(base, t, db, 0, 0);
  CTableParam u = sheettest::MakeTable(1, 1, 10, 20);
  u.GetItemPtr(0, 0)->m_sText = "other";
  drawer.DrawTable(other, u, db, 0, 0);
  const int count = CAcEntOpr::GetAllEntId(db).length();
  auto window = [&](const AcGePoint3d& at, double w, double h) {
    Pick(at + AcGeVector3d(-1, 1, 0));
    Pick(at + AcGeVector3d(w + 1, -h - 1, 0));
  };
  window(base, 40, 20);
  EXPECT_TRUE(host.RunCommand("QS_EDIT"));
  CSheetEditor* e = QSGlobeInfo()->m_pEditor;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_nOpenMode, 2);
  EXPECT_EQ(e->m_TableParam.GetAt(1).GetAt(1).m_sText, "1,1");
  e->m_TableParam.GetAt(0).GetAt(0).m_sText = "edited";
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  window(other, 20, 10);
  EXPECT_TRUE(host.RunCommand("QS_LINK"));  // the shared picker now holds the other table

  host.Input().Type("\x1b");
  EXPECT_TRUE(host.RunCommand("QS_TABLE_EDIT"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"0,0", "0,1", "1,0", "1,1", "other"}));
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), count);
  host.Input().Type("\n");
  EXPECT_TRUE(host.RunCommand("QS_TABLE_EDIT"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"0,1", "1,0", "1,1", "edited", "other"}));
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), count);
  CPickCADTable probe;
  CTableParam back;
  AcArray<AcDbObjectId> sel;
  CAcEntOpr::GetSelIdArray(sel, base + AcGeVector3d(-1, 1, 0), base + AcGeVector3d(41, -21, 0), "", 0, 0, nullptr);
  ASSERT_EQ(probe.PickTable(back, sel, db), 1);
  EXPECT_NEAR(probe.m_ptBase.x, base.x, 1e-6);
  EXPECT_NEAR(probe.m_ptBase.y, base.y, 1e-6);

  // An editor whose table was not picked.
  e->m_aPickLines.removeAll();
  host.Input().Type("\x1b");
  EXPECT_TRUE(host.RunCommand("QS_TABLE_EDIT"));
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), count);
  CSheetEditor::s_factory = nullptr;
  QSGlobeInfo()->m_pEditor = nullptr;
  delete e;
}

// A picture placed under a turned user system: its lower-left corner at the typed user
// point, the picture turned with the system.
TEST_F(QuorsheetModuleTest, APicturePlacedAtAUserPointTurnsWithTheUserSystem) {
  FakeWindow editor;
  editor.m_sRegSecond = "picture-ucs-test";
  STDGlobeInfo()->WndSetAt(editor.m_sRegFirst, editor.m_sRegSecond, &editor);
  STDGlobeInfo()->SetParameter(editor.RegistryKey(), 0);
  const AcGePoint3d site(512345.5, 4012345.25, 0);
  CAcEntAdd::AddLine(site, site + AcGeVector3d(10, 0, 0), AcDbObjectId::kNull, nullptr, db, 1.0);
  CAcEntAdd::AddLine(site, site + AcGeVector3d(0, 5, 0), AcDbObjectId::kNull, nullptr, db, 1.0);
  host.Input().Type("W\n");
  Pick(site + AcGeVector3d(-1, 6, 0));
  Pick(site + AcGeVector3d(11, -1, 0));
  host.Input().Type("\n");
  EXPECT_TRUE(host.RunCommand("QS_IMAGE_SELECT"));
  ASSERT_EQ(editor.pictures.size(), 1u);
  editor.selected = {editor.pictures[0]};
  const int before = CAcEntOpr::GetAllEntId(db).length();

  const double angle = 2.5, c = std::cos(angle), s = std::sin(angle);
  const AcGePoint3d o = site + AcGeVector3d(300, -200, 0);
  AcGeMatrix3d turned;
  turned.setCoordSystem(o, AcGeVector3d(c, s, 0), AcGeVector3d(-s, c, 0), AcGeVector3d::kZAxis);
  ASSERT_EQ(acedSetCurrentUCS(turned), Acad::eOk);
  host.Input().Type("30,40\n\x1b");
  EXPECT_TRUE(host.RunCommand("QS_IMAGE_DRAW"));
  acedSetCurrentUCS(AcGeMatrix3d::kIdentity);
  AcArray<AcDbObjectId> all = CAcEntOpr::GetAllEntId(db);
  ASSERT_EQ(all.length(), before + 1) << "one picture; the copy for the cancelled placement is gone";
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, all[before], AcDb::kForRead), Acad::eOk);
  const AcGePoint3d at = ref->position();
  const double rotation = ref->rotation();
  ref->close();
  const double tol = 1e-9 * (site.x + site.y);
  EXPECT_NEAR(at.x, o.x + 30 * c - 40 * s, tol);
  EXPECT_NEAR(at.y, o.y + 30 * s + 40 * c, tol);
  EXPECT_NEAR(rotation, angle, 1e-12);
  STDGlobeInfo()->WndRemoveKey(editor.m_sRegFirst, editor.m_sRegSecond);
}

// Under a user system the placement point is a user point: a replaced table lands at the
// picked point carried by the system's origin, and a table drawn anew also takes the
// system's direction (its texts turned with it).
TEST_F(QuorsheetModuleTest, TableEditPlacesAtUserPointsAndTurnsWithTheUserSystem) {
  CSheetEditor::s_factory = &MakeFake;
  const AcGePoint3d base(512345.5, 4012345.25, 0);
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(db);
  CTableParam t = sheettest::MakeTable(2, 2, 10, 20);
  drawer.DrawTable(base, t, db, 0, 0);
  Pick(base + AcGeVector3d(-1, 1, 0));
  Pick(base + AcGeVector3d(41, -21, 0));
  EXPECT_TRUE(host.RunCommand("QS_EDIT"));
  CSheetEditor* e = QSGlobeInfo()->m_pEditor;
  ASSERT_NE(e, nullptr);
  e->m_TableParam.GetAt(0).GetAt(0).m_sText = "edited";
  auto textAt = [&](const std::string& want, AcGePoint3d& at, double& angle) {
    int found = 0;
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
    for (int i = 0; i < ids.length(); ++i) {
      AcDbText* x = nullptr;
      if (acdbOpenObject(x, ids[i], AcDb::kForRead) != Acad::eOk || !x) continue;
      if (x->textStringConst() == want) {
        at = x->alignmentPoint();
        angle = x->rotation();
        ++found;
      }
      x->close();
    }
    return found;
  };
  const double tol = 1e-9 * (base.x + base.y);
  const AcGeVector3d q(-250.5, 120.25, 0);  // the typed user point

  // Moved: the picked table replaced, its cell (0, 0) centred 10 right of and 5 below q.
  const AcGePoint3d o = base + AcGeVector3d(-800, 300, 0);
  AcGeMatrix3d moved;
  moved.setCoordSystem(o, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
  ASSERT_EQ(acedSetCurrentUCS(moved), Acad::eOk);
  host.Input().Type("-250.5,120.25\n");
  EXPECT_TRUE(host.RunCommand("QS_TABLE_EDIT"));
  AcGePoint3d at;
  double angle = 1;
  ASSERT_EQ(textAt("edited", at, angle), 1);
  EXPECT_NEAR(at.x, o.x + q.x + 10, tol);
  EXPECT_NEAR(at.y, o.y + q.y - 5, tol);
  EXPECT_NEAR(angle, 0, 1e-12);

  // Turned by 120 degrees: the table drawn anew lies along the user system's axes.
  const double c = std::cos(2 * M_PI / 3), s = std::sin(2 * M_PI / 3);
  AcGeMatrix3d turned;
  turned.setCoordSystem(o, AcGeVector3d(c, s, 0), AcGeVector3d(-s, c, 0), AcGeVector3d::kZAxis);
  ASSERT_EQ(acedSetCurrentUCS(turned), Acad::eOk);
  e->m_aPickLines.removeAll();
  e->m_TableParam.GetAt(0).GetAt(0).m_sText = "anew";
  host.Input().Type("-250.5,120.25\n");
  EXPECT_TRUE(host.RunCommand("QS_TABLE_EDIT"));
  ASSERT_EQ(textAt("anew", at, angle), 1);
  const double u = q.x + 10, v = q.y - 5;
  EXPECT_NEAR(at.x, o.x + c * u - s * v, tol);
  EXPECT_NEAR(at.y, o.y + s * u + c * v, tol);
  EXPECT_NEAR(angle, 2 * M_PI / 3, 1e-12);
  const AcGePoint3d anew = at;
  // Cancelled, nothing more is drawn.
  const int count = CAcEntOpr::GetAllEntId(db).length();
  host.Input().Type("\x1b");
  EXPECT_TRUE(host.RunCommand("QS_TABLE_EDIT"));
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), count);

  // The turned table, picked by a window on the screen round it, is read in the user
  // system as the 2 x 2 table it is, and put back in its place by Enter.
  {
    const AcGeVector3d ax(c, s, 0), ay(-s, c, 0);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const double du : {0.0, 40.0})
      for (const double dv : {0.0, -20.0}) {
        const AcGePoint3d w = o + (q.x + du) * ax + (q.y + dv) * ay;
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
      }
    Pick(AcGePoint3d(x0 - 1, y1 + 1, 0));
    Pick(AcGePoint3d(x1 + 1, y0 - 1, 0));
  }
  EXPECT_TRUE(host.RunCommand("QS_EDIT"));
  ASSERT_EQ(QSGlobeInfo()->m_pEditor, e);
  ASSERT_EQ(e->m_TableParam.m_nRow, 2);
  ASSERT_EQ(e->m_TableParam.m_nCol, 2);
  EXPECT_EQ(e->m_TableParam.GetAt(0).GetAt(0).m_sText, "anew");
  EXPECT_EQ(e->m_TableParam.GetAt(1).GetAt(1).m_sText, "1,1");
  e->m_TableParam.GetAt(0).GetAt(0).m_sText = "again";
  host.Input().Type("\n");
  EXPECT_TRUE(host.RunCommand("QS_TABLE_EDIT"));
  EXPECT_EQ(textAt("anew", at, angle), 0);
  ASSERT_EQ(textAt("again", at, angle), 1);
  EXPECT_NEAR(at.x, anew.x, tol);
  EXPECT_NEAR(at.y, anew.y, tol);
  EXPECT_NEAR(angle, 2 * M_PI / 3, 1e-12);
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), count);

  acedSetCurrentUCS(AcGeMatrix3d::kIdentity);
  CSheetEditor::s_factory = nullptr;
  QSGlobeInfo()->m_pEditor = nullptr;
  delete e;
}

// A picture taken from selected entities into the editor's cell, then drawn: each
// placement leaves one copy, the copy made for the placement that did not come is gone.
// The editor is named by its registry key; a key of another window is refused.
TEST_F(QuorsheetModuleTest, PicturesAreTakenAndDrawnThroughTheEditorsKey) {
  FakeWindow editor;
  editor.m_sRegSecond = "picture-test";
  STDGlobeInfo()->WndSetAt(editor.m_sRegFirst, editor.m_sRegSecond, &editor);
  OtherWindow other;
  STDGlobeInfo()->WndSetAt("Other", "", &other);
  const AcGePoint3d site(512345.5, 4012345.25, 0);
  CAcEntAdd::AddCircle(site + AcGeVector3d(5, 5, 0), 5.0, AcDbObjectId::kNull, nullptr, db);
  CAcEntAdd::AddLine(site, site + AcGeVector3d(10, 0, 0), AcDbObjectId::kNull, nullptr, db, 1.0);
  const int before = CAcEntOpr::GetAllEntId(db).length();

  STDGlobeInfo()->SetParameter("Other=|=", 0);
  EXPECT_TRUE(host.RunCommand("QS_IMAGE_SELECT"));
  EXPECT_TRUE(editor.pictures.empty());

  STDGlobeInfo()->SetParameter(editor.RegistryKey(), 0);
  host.Input().Type("W\n");
  Pick(site + AcGeVector3d(-1, 11, 0));
  Pick(site + AcGeVector3d(11, -1, 0));
  host.Input().Type("\n");
  EXPECT_TRUE(host.RunCommand("QS_IMAGE_SELECT"));
  ASSERT_EQ(editor.pictures.size(), 1u);
  EXPECT_EQ(editor.pictures[0].m_nType, 1);
  const std::string dxf(editor.pictures[0].m_arFile.begin(), editor.pictures[0].m_arFile.end());
  EXPECT_NE(dxf.find("CIRCLE"), std::string::npos);
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), before) << "the selection stays as it was";

  sCellText note;
  note.m_sText = "note";
  note.m_nType = 0;
  editor.selected = {editor.pictures[0], note};
  const AcGePoint3d p1 = site + AcGeVector3d(100, 0, 0), p2 = site + AcGeVector3d(200, 0, 0);
  Pick(p1);
  host.Input().Type("\x1b");
  Pick(p2);
  host.Input().Type("\x1b");
  EXPECT_TRUE(host.RunCommand("QS_IMAGE_DRAW"));
  AcArray<AcDbObjectId> all = CAcEntOpr::GetAllEntId(db);
  ASSERT_EQ(all.length(), before + 2) << "one picture and one text";
  AcDbExtents ext;
  AcDbEntity* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, all[before], AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(ref->getGeomExtents(ext), Acad::eOk);
  ref->close();
  EXPECT_NEAR(ext.minPoint().x, p1.x, 1e-6);
  EXPECT_NEAR(ext.minPoint().y, p1.y, 1e-6);
  EXPECT_NEAR(ext.maxPoint().x, p1.x + 10, 1e-6) << "the line and the circle: 10 wide";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"note"}));
  STDGlobeInfo()->WndRemoveKey(editor.m_sRegFirst, editor.m_sRegSecond);
  STDGlobeInfo()->WndRemoveKey("Other", "");
}

// A grouped table linked to a workbook range, refreshed after the workbook changed:
// Enter puts the new table where the old one was; Esc at the placement brings the old
// table back; a table without a link picked after a linked one is refused.
TEST_F(QuorsheetModuleTest, LinkRefreshesFromTheWorkbookAndACancelKeepsTheOldTable) {
  const std::string dir = quortest::FreshDir("sheetlink");
  const std::string book = dir + "/link.xlsx";
  auto write = [&](const char* a) {
    std::string out;
    ASSERT_EQ(quortest::RunPython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                                  "ws['A1'] = sys.argv[2]\nws['B1'] = 'b1'\nws['A2'] = 'a2'\nws['B2'] = 'b2'\n"
                                  "wb.save(sys.argv[1])\n",
                                  {book, a}, out),
              0)
        << out;
  };
  write("first");
  const AcGePoint3d base(512345.5, 4012345.25, 0);
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  CTableParam t;
  CLinkExcelInfo link;
  link.m_sPath = book;
  link.m_nSheet = 1;
  {
    CLinkExcelInfo copy;
    copy.m_sPath = book;
    copy.m_nSheet = 1;
    CTableParam read;
    ASSERT_EQ(CPickCADTable::ReadExcelFile(read, book, 0), 1);
    t = read;
  }
  CJSysVar::SetVar("SYS_QS_DRAW_GROUP", 1);
  CDrawCADTable drawer;
  drawer.m_link = link;
  drawer.InitLayerAndScale(db);
  drawer.DrawTable(base, t, db, 0, 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a2", "b1", "b2", "first"}));
  const double w = t.GetTotalWidth(), h = t.GetTotalHeight();
  auto window = [&] {
    Pick(base + AcGeVector3d(-1, 1, 0));
    Pick(base + AcGeVector3d(w + 1, -h - 1, 0));
  };

  write("second");
  window();
  host.Input().Type("\n");  // Enter: the old place
  ui.messageAnswers = {plat::IDYES};  // the drawing names the workbook: the user agrees
  EXPECT_TRUE(host.RunCommand("QS_LINK"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a2", "b1", "b2", "second"}));
  // Where the old table was.
  CPickCADTable probe;
  CTableParam again;
  AcArray<AcDbObjectId> all = CAcEntOpr::GetAllEntId(db);
  ASSERT_EQ(probe.PickTable(again, all, db), 1);
  EXPECT_NEAR(probe.m_ptBase.x, base.x, 1e-6);
  EXPECT_NEAR(probe.m_ptBase.y, base.y, 1e-6);

  write("third");
  window();
  host.Input().Type("\x1b");
  ui.messageAnswers = {plat::IDYES};
  EXPECT_TRUE(host.RunCommand("QS_LINK"));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a2", "b1", "b2", "second"})) << "the old table is back";
  EXPECT_EQ(CAcEntOpr::GetAllEntId(db).length(), all.length());
  EXPECT_TRUE(host.Input().Empty()) << "the placement took the Esc";

  // An unlinked table beside it.
  const AcGePoint3d other = base + AcGeVector3d(0, -200, 0);
  CTableParam plain = sheettest::MakeTable(1, 1, 10, 20);
  CDrawCADTable().DrawTable(other, plain, db, 0, 0);
  Pick(other + AcGeVector3d(-1, 1, 0));
  Pick(other + AcGeVector3d(21, -11, 0));
  ui.messages.clear();
  EXPECT_TRUE(host.RunCommand("QS_LINK"));
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "找不到邦定的Excel文件！请导入绘制带组特性的表格！");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"0,0", "a2", "b1", "b2", "second"}));
}

// A linked sheet whose totals are formulas saved without results, as openpyxl writes
// them: a refresh draws the totals as they come out of the changed inputs, and names the
// total the formula engine cannot compute.
TEST_F(QuorsheetModuleTest, LinkRefreshDrawsTotalsTheWorkbookHoldsNoResultsFor) {
  const std::string dir = quortest::FreshDir("sheetlinktotals");
  const std::string book = dir + "/totals.xlsx";
  auto write = [&](const char* first) {
    std::string out;
    ASSERT_EQ(quortest::RunPython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws.title = '挖方'\n"
                                  "ws.append(['桩号', '面积', '合计'])\n"
                                  "ws.append(['K0', float(sys.argv[2]), '=B2*20'])\n"
                                  "ws.append(['K1', 2.5, '=B3*20'])\n"
                                  "ws.append(['总计', '=SUM(B2:B3)', '=SUM(C2:C3)'])\n"
                                  "ws.append(['取整', '=ROUND(B4,0)', '=C4/2'])\n"
                                  "wb.save(sys.argv[1])\n",
                                  {book, first}, out),
              0)
        << out;
  };
  write("1.25");
  const AcGePoint3d base(512345.5, 4012345.25, 0);
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  CTableParam t;
  ASSERT_EQ(CPickCADTable::ReadExcelFile(t, book, 0), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "以下公式单元格的结果无法计算，读到的是工作簿中保存的值（可能已过期或为空）：\n挖方!B5（函数 ROUND）");
  CJSysVar::SetVar("SYS_QS_DRAW_GROUP", 1);
  CDrawCADTable drawer;
  drawer.m_link.m_sPath = book;
  drawer.m_link.m_nSheet = 1;
  drawer.InitLayerAndScale(db);
  drawer.DrawTable(base, t, db, 0, 0);
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(Texts(), sorted({"桩号", "面积", "合计", "K0", "1.25", "25", "K1", "2.5", "50", "总计", "3.75", "75", "取整",
                             "37.5"}));

  write("4");
  ui.messages.clear();
  Pick(base + AcGeVector3d(-1, 1, 0));
  Pick(base + AcGeVector3d(t.GetTotalWidth() + 1, -t.GetTotalHeight() - 1, 0));
  host.Input().Type("\n");
  ui.messageAnswers = {plat::IDYES};  // the drawing names the workbook: the user agrees
  EXPECT_TRUE(host.RunCommand("QS_LINK"));
  EXPECT_EQ(Texts(), sorted({"桩号", "面积", "合计", "K0", "4", "80", "K1", "2.5", "50", "总计", "6.5", "130", "取整",
                             "65"}));
  bool named = false;
  for (const auto& m : ui.messages) named = named || m.text.find("挖方!B5（函数 ROUND）") != std::string::npos;
  EXPECT_TRUE(named);
}

// Without a window, the host refuses to open the workbook a drawing names: the drawing
// is saved unchanged.
TEST(QuorsheetScript, AHeadlessRunOpensNoWorkbookTheDrawingNames) {
  const std::string dir = quortest::FreshDir("sheetscript");
  const std::string book = dir + "/named.xlsx";
  std::string out;
  ASSERT_EQ(quortest::RunPython("import sys, openpyxl\nwb = openpyxl.Workbook()\nwb.active['A1'] = 'new'\n"
                                "wb.save(sys.argv[1])\n",
                                {book}, out),
            0)
      << out;
  const std::string dxf = dir + "/table.dxf";
  {
    sheettest::WorkingDrawing d;
    CJSysVar::SetVar("SYS_QS_DRAW_GROUP", 1);
    CDrawCADTable drawer;
    drawer.m_link.m_sPath = book;
    drawer.m_link.m_nSheet = 1;
    drawer.InitLayerAndScale(d.db());
    CTableParam t = sheettest::MakeTable(1, 1, 10, 20);
    t.GetItemPtr(0, 0)->m_sText = "old";
    drawer.DrawTable(AcGePoint3d(0, 0, 0), t, d.db(), 0, 0);
    CJSysVar::SetVar("SYS_QS_DRAW_GROUP", 0);
    ASSERT_EQ(d.db()->saveAs(dxf.c_str()), Acad::eOk);
  }
  const std::string scr = dir + "/link.scr";
  quortest::WriteFile(scr, "ARX\nLoad\n\"" + Module() + "\"\nQS_TABLE_DRAW\nQS_LINK\n-1,1\n21,-11\n\nARX\nUnload\nQuorsheet.arx\n");
  quortest::ProgramResult r =
      quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--script", scr, dxf}, dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("表格编辑器没有打开"), std::string::npos) << r.out;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\nprint([e.dxf.text for e in ezdxf.readfile(sys.argv[1]).modelspace()"
                                " if e.dxftype() == 'TEXT'])\n",
                                {dxf}, out),
            0)
      << out;
  EXPECT_EQ(out, "['old']\n");
}

}  // namespace

