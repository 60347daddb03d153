// The host calls the script bridge and the other half of the CAD library make (layers,
// documents and side databases, commands and variables, coordinate systems, extended
// data and dictionaries, handles, filing, text styles, the custom entities, solids and
// meshes), written as they write them, so a call the host lacks fails the build. Each
// group runs on a side drawing at survey coordinates and checks what the calls answer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbHandle.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMaterial.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSubDMesh.h"
#include "cadhost/AcDbSurface.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbXrecord.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbBody.h"
#include "cadhost/AcDbLoftOptions.h"
#include "cadhost/AcDbSubentId.h"
#include "cadhost/AcHeap.h"
#include "cadhost/AcDbDoubleClickEdit.h"
#include "cadhost/AcEditorReactor.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcGeLineSeg3d.h"
#include "cadhost/AcGiTextStyle.h"
#include "cadhost/AcGiWorldDraw.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostMainWindow.h"
#include "cadhost/HostDocumentViews.h"
#include "cadhost/AcadSelectionSets.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace bridgecalls {
namespace {

// The three values are exact in binary (halves and quarters), and so are sums with small whole
// offsets, so checks such as p == kSite can compare without a tolerance. At a y of about four
// million a double still resolves roughly 5e-10.
const AcGePoint3d kSite(512345.5, 4012345.25, 81.5);

// A relative tolerance with a floor: Tol(512010) is about 0.0005, while sizes below 1, zero
// included, get 1e-9.
double Tol(double size) { return 1e-9 * std::max(1.0, std::fabs(size)); }

// Puts an entity into the current space of the given drawing, which need not be the working one,
// and closes both space and entity. The drawing owns the entity from then on, so a caller reopens
// it by the returned id instead of using its old pointer. The checks are EXPECT because gtest's
// ASSERT returns without a value and cannot stand in a function that returns one.
AcDbObjectId Append(AcDbDatabase* db, AcDbEntity* e) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, e), Acad::eOk);
  space->close();
  e->close();
  return id;
}

// A host with one drawing, the working one.
class BridgeDrawing : public ::testing::Test {
 protected:
  // A fresh document becomes the working one, and db is borrowed from it: no test deletes db, its
  // document does the owning. An ASSERT that fails here keeps the test body from running.
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
  }
  // Constructed before SetUp and destroyed after the test body, so each test gets a host of its
  // own and no layers, commands or variables carry over between tests.
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
};

using LayerAndDocumentCalls = BridgeDrawing;

TEST_F(LayerAndDocumentCalls, LayersAreMadeLookedUpSwitchedAndRenamed) {
  AcDbLayerTable* pTable = nullptr;
  ASSERT_EQ(db->getSymbolTable(pTable, AcDb::kForWrite), Acad::eOk);
  // The table takes the record over in add below, so from there the record is closed, not deleted.
  AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord;
  pLayer->setName("KERBS");
  AcCmColor colour;
  colour.setColorIndex(3);
  pLayer->setColor(colour);
  AcDbLinetypeTable* pTypes = nullptr;
  // The linetype table is open just long enough to turn a name into an id; the layer stores the
  // id, not the pointer.
  ASSERT_EQ(db->getSymbolTable(pTypes, AcDb::kForRead), Acad::eOk);
  AcDbObjectId continuous;
  pTypes->getAt("Continuous", continuous);
  pTypes->close();
  pLayer->setLinetypeObjectId(continuous);
  AcDbObjectId layerId;
  // The id handed out here is what the later opens and the layerId check rely on; it stays the
  // same through the rename.
  ASSERT_EQ(pTable->add(layerId, pLayer), Acad::eOk);
  pLayer->close();
  pTable->close();

  ASSERT_EQ(acdbOpenObject(pLayer, layerId, AcDb::kForWrite), Acad::eOk);
  pLayer->setIsOff(true);
  pLayer->setIsFrozen(true);
  pLayer->setIsLocked(true);
  EXPECT_TRUE(pLayer->isOff() && pLayer->isFrozen() && pLayer->isLocked());
  // Thawed, but still off and locked. The line put on this layer further down shows that neither
  // state stops an entity from being assigned to it.
  pLayer->setIsFrozen(false);
  pLayer->setName("KERB_LINES");
  // Red sits in the lowest byte and green in the next, so pure green is 0x00FF00: masking with
  // 0xFF gives 0, and shifting down by 8 first gives 255.
  const int32_t rgb = acedGetRGB(pLayer->color().colorIndex());
  EXPECT_EQ(rgb & 0xFF, 0) << "index 3 is green";
  EXPECT_EQ((rgb >> 8) & 0xFF, 255);
  pLayer->close();

  // The entities of a layer, and an entity moved onto it by name and by id.
  AcDbLine* pLine = new AcDbLine(kSite, kSite + AcGeVector3d(5, 5, 0));
  const AcDbObjectId lineId = Append(db, pLine);
  ASSERT_EQ(acdbOpenObject(pLine, lineId, AcDb::kForWrite), Acad::eOk);
  // The layer is found by its new name and yields the old id, which shows that renaming changed
  // the record in place.
  EXPECT_EQ(pLine->setLayer("KERB_LINES", true, false), Acad::eOk);
  EXPECT_EQ(pLine->layerId(), layerId);
  EXPECT_EQ(pLine->layer(), "KERB_LINES");
  EXPECT_EQ(pLine->setLayer(layerId, true, false), Acad::eOk);
  pLine->setLinetypeScale(0.5, true);
  pLine->close();
  ASSERT_EQ(db->getSymbolTable(pTable, AcDb::kForRead), Acad::eOk);
  // The table was closed and reopened since the rename, and the old name no longer finds anything.
  EXPECT_FALSE(pTable->has("KERBS"));
  AcDbLayerTableIterator* pIt = nullptr;
  // The iterator is allocated for the caller, who deletes it before closing the table it walks.
  pTable->newIterator(pIt);
  int layers = 0;
  for (pIt->start(); !pIt->done(); pIt->step()) ++layers;
  delete pIt;
  pTable->close();
  // The layer a new drawing starts with and KERB_LINES. A rename that left a second record behind
  // would make this three.
  EXPECT_EQ(layers, 2);
}

TEST_F(LayerAndDocumentCalls, DocumentsSideDatabasesAndSavesInAFormat) {
  AcApDocument* pDoc = acDocManager->curDocument();
  ASSERT_NE(pDoc, nullptr);
  EXPECT_EQ(pDoc->database(), acdbHostApplicationServices()->workingDatabase());
  EXPECT_EQ(acDocManager->document(db), pDoc);
  EXPECT_EQ(acDocManager->mdiActiveDocument(), pDoc);
  // A precondition for the rest: the test body itself runs in the application context, not inside
  // a command.
  EXPECT_TRUE(acDocManager->isApplicationContext());
  AcApDocumentIterator* pIter = acDocManager->newAcApDocumentIterator();
  int docs = 0;
  // The comparison adds 1 for an entry that has a document and 0 for an empty one, so the total
  // counts real documents.
  for (; !pIter->done(); pIter->step()) docs += pIter->document() != nullptr;
  delete pIter;
  EXPECT_EQ(docs, 1);
  {
    // The lock lives in a block of its own so that it is released before the side databases and
    // the opening of another document below.
    AcAxDocLock lock(db);
    Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 2, 0)));
  }

  // A side database written in the 2000 format and in the current one, then read again.
  const std::string dir = quortest::FreshDir("callshape-docs"), path = dir + "/side.dxf";
  // The first argument asks for a default drawing, which Append needs because it opens the current
  // space. The database read from the file further down passes false, since its content comes from
  // readDwgFile.
  AcDbDatabase* pSide = new AcDbDatabase(true, false);
  Append(pSide, new AcDbLine(kSite, kSite + AcGeVector3d(10, 0, 0)));
  // The second argument asks for a backup of the file being replaced. This save has to come first:
  // it leaves the file that the next save, with the flag set, turns into side.bak.
  EXPECT_EQ(pSide->saveAs(path.c_str(), false, static_cast<AcDb::AcDbDwgVersion>(23)), Acad::eOk);
  EXPECT_FALSE(std::ifstream(dir + "/side.bak").good()) << "no backup asked";
  EXPECT_EQ(pSide->saveAs(path.c_str(), true, static_cast<AcDb::AcDbDwgVersion>(31), nullptr), Acad::eOk);
  EXPECT_TRUE(std::ifstream(dir + "/side.bak").good());
  // A format the host does not write is refused with its own status. The file from the save before
  // is still there for the read below.
  EXPECT_EQ(pSide->saveAs(path.c_str(), false, static_cast<AcDb::AcDbDwgVersion>(21)), Acad::eInvalidDwgVersion);
  // No document holds this database, so the test deletes it, and the line appended to it goes with
  // it.
  delete pSide;
  AcDbDatabase* pRead = new AcDbDatabase(false, true);
  ASSERT_EQ(pRead->readDwgFile(path.c_str(), AcDbDatabase::OpenMode(0x40), false, nullptr), Acad::eOk);
  AcDbBlockTableRecord* pMs = nullptr;
  ASSERT_EQ(acdbOpenObject(pMs, pRead->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // One line was appended and saved twice, so one entity shows that saving again replaced the
  // content and did not add to it.
  EXPECT_EQ(pMs->numEntities(), 1);
  pMs->close();
  delete pRead;

  // Opening it as a document from the application context, then closing it.
  struct Ctx {
    // The context carries the path in and the status out through a single void pointer, because a
    // lambda passed as a plain function pointer can capture nothing. The status starts as a
    // failure, so a callback that did not run fails the check.
    std::string path;
    Acad::ErrorStatus es = Acad::eNotApplicable;
  } ctx{path};
  // The callback has finished when this returns: ctx is a local and its status is read on the next
  // line.
  acDocManager->executeInApplicationContext(
      [](void* data) {
        auto* c = static_cast<Ctx*>(data);
        c->es = acDocManager->appContextOpenDocument(c->path.c_str());
      },
      &ctx);
  ASSERT_EQ(ctx.es, Acad::eOk);
  AcApDocument* pOpened = acDocManager->documentOfFile(path);
  ASSERT_NE(pOpened, nullptr);
  EXPECT_EQ(acDocManager->curDocument(), pOpened);
  // pOpened is not used after this, as the document it points to is closed.
  EXPECT_EQ(acDocManager->appContextCloseDocument(pOpened), Acad::eOk);
  ACHAR found[512];
  EXPECT_EQ(acedFindFile("acadiso.lin", found, 512), RTNORM);
  ACHAR value[512];
  // A setting that does not exist is reported by the return code, so value is not read here.
  EXPECT_EQ(acedGetEnv("QuorcodeNoSuchSetting", value, 512), RTERROR);
}

// The QCLOSE command takes no arguments and its lambda captures nothing, so the drawing to close
// and the result pass through these two globals.
IAcadDocument* g_closing = nullptr;
// Starts as success on purpose of the check that follows the command: FAILED(g_closed) holds only
// if the command ran and its Close was refused.
plat::HRESULT g_closed = plat::S_OK;

TEST_F(LayerAndDocumentCalls, DocumentsOpenedSavedAndClosedThroughTheAutomationModel) {
  const std::string dir = quortest::FreshDir("callshape-automation"), path = dir + "/plan.dxf";
  // Passing true adds a reference, and the interface query below adds another, which is why both
  // pDisp and pApp are released at the end.
  plat::IDispatch* pDisp = acedGetAcadWinApp()->GetIDispatch(true);
  IAcadApplication* pApp = nullptr;
  ASSERT_EQ(plat::QueryInterfaceAs(pDisp, &pApp), plat::S_OK);
  IAcadDocuments* pDocs = pApp->Documents();
  EXPECT_EQ(pDocs->Count(), 1);
  // The new drawing, saved under a name, then saved again in place.
  IAcadDocument* pNew = nullptr;
  ASSERT_EQ(pDocs->Add("", &pNew), plat::S_OK);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pApp->ActiveDocument(), pNew);
  EXPECT_EQ(pDocs->Count(), 2);
  // Save needs a file name from an earlier SaveAs. The same call succeeds a few lines down, once
  // SaveAs has given the drawing its path.
  EXPECT_TRUE(plat::FAILED(pNew->Save())) << "never saved: no file to save to";
  Append(pNew->Document()->database(), new AcDbLine(kSite, kSite + AcGeVector3d(7, 0, 0)));
  ASSERT_EQ(pNew->SaveAs(path), plat::S_OK);
  EXPECT_EQ(pNew->FullName(), path);
  EXPECT_EQ(pNew->Save(), plat::S_OK);
  // The first drawing made current again, then the saved one opened by its path.
  ASSERT_EQ(pDocs->Item(0)->Activate(), plat::S_OK);
  IAcadDocument* pOpened = nullptr;
  ASSERT_EQ(pDocs->Open(path, false, "", &pOpened), plat::S_OK);
  EXPECT_EQ(pOpened, pNew) << "an open drawing is made current, not opened twice";
  EXPECT_TRUE(plat::FAILED(pDocs->Open(path, true, "", &pOpened))) << "read-only is not offered";
  EXPECT_TRUE(plat::FAILED(pDocs->Open(dir + "/missing.dxf", false, "", &pOpened)));
  // pOpened still held pNew from the successful Open, so a null here shows that a failing Open
  // clears the caller's pointer instead of leaving the old one in place.
  EXPECT_EQ(pOpened, nullptr);
  // Closing is refused while a command runs, done from the application context.
  g_closing = pNew;
  // The command group exists for this test and is removed again right after its one run.
  ASSERT_EQ(acedRegCmds->addCommand("QUOR_AUTOTEST", "QCLOSE", "QCLOSE", 0, [] { g_closed = g_closing->Close(false); }),
            Acad::eOk);
  host.Input().AddScriptLines({"QCLOSE"});
  // The typed line is taken from the queue and run here, so g_closed has its answer only after
  // this call.
  host.RunUntilIdle();
  acedRegCmds->removeGroup("QUOR_AUTOTEST");
  EXPECT_TRUE(plat::FAILED(g_closed));
  // The refused Close left the drawing open, so it is still there for the second attempt from the
  // application context.
  EXPECT_EQ(pDocs->Count(), 2);
  struct Ctx {
    IAcadDocument* doc;
    // Begins as a failure, so the success expected below can only come from the callback's Close.
    plat::HRESULT hr = kAcadCallFailed;
  } ctx{pNew};
  acDocManager->executeInApplicationContext(
      [](void* data) {
        auto* c = static_cast<Ctx*>(data);
        c->hr = c->doc->Close(false);
      },
      &ctx);
  EXPECT_EQ(ctx.hr, plat::S_OK);
  EXPECT_EQ(pDocs->Count(), 1);
  // The automation object outlives its drawing: its calls can still be made, and they answer with
  // null, an empty name or a failure code.
  EXPECT_EQ(pNew->Document(), nullptr);
  EXPECT_EQ(pNew->Name(), "");
  EXPECT_TRUE(plat::FAILED(pNew->Activate())) << "a closed drawing's calls fail";
  pApp->Release();
  pDisp->Release();
}

// A drawing's first view frame, closed by its close message (the way a drawing is closed
// by name), and the export of selection sets through the automation model (a picture of
// the window's active selection, and of listed entities through a named set).
TEST_F(LayerAndDocumentCalls, ViewFramesCloseMessagesAndSelectionSetExports) {
  const std::string dir = quortest::FreshDir("callshape-frames");
  AcApDocument* pDoc = acDocManager->curDocument();
  CDocument* pCDoc = pDoc->cDoc();
  ASSERT_NE(pCDoc, nullptr);
  // The position is advanced by GetNextView, so the same variable would go on to the next view if
  // the loop were continued.
  POSITION pos = pCDoc->GetFirstViewPosition();
  CView* pView = pCDoc->GetNextView(pos);
  ASSERT_NE(pView, nullptr);
  // The frame is kept from here to the end of the test, where its window handle receives the close
  // message.
  CWnd* pFrame = pView->GetParent();
  ASSERT_NE(pFrame, nullptr);
  ASSERT_NE(pFrame->GetSafeHwnd(), nullptr);

  // The line spans 30 by 20 units from the site. The second line starts 500 units further east,
  // outside the selection window used below, so a count of 1 tells the two apart.
  const AcDbObjectId line = Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(30, 20, 0)));
  Append(db, new AcDbLine(kSite + AcGeVector3d(500, 0, 0), kSite + AcGeVector3d(530, 0, 0)));
  ads_name ent, ss;
  ASSERT_EQ(acdbGetAdsName(ent, line), Acad::eOk);
  // With a null set name as the second argument a new set is made holding the entity, and its name
  // is written to ss.
  ASSERT_EQ(acedSSAdd(ent, nullptr, ss), RTNORM);
  EXPECT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  resbuf *pGrips = nullptr, *pFirst = nullptr;
  ASSERT_EQ(acedSSGetFirst(&pGrips, &pFirst), RTNORM);
  int32_t len = 0;
  EXPECT_EQ(acedSSLength(pFirst->resval.rlname, &len), RTNORM);
  EXPECT_EQ(len, 1);
  // The buffer holds the name of a selection set, which releasing the buffer does not free. The
  // set goes first, because its name is stored in the buffer.
  acedSSFree(pFirst->resval.rlname);
  acutRelRb(pFirst);
  // ss is filled again by the crossing selection below, so the set it names now must be freed
  // while the name is still at hand.
  acedSSFree(ss);

  plat::IDispatch* pDisp = acedGetAcadWinApp()->GetIDispatch(true);
  IAcadApplication* pApp = nullptr;
  ASSERT_EQ(plat::QueryInterfaceAs(pDisp, &pApp), plat::S_OK);
  IAcadDocument* pActive = pApp->ActiveDocument();
  // The window reaches one unit past the first line on each side: x from 512344.5 to 512376.5 and
  // y from 4012344.25 to 4012366.25. The second line begins at x 512845.5.
  ads_point p1 = {kSite.x - 1, kSite.y - 1, 0}, p2 = {kSite.x + 31, kSite.y + 21, 0};
  ASSERT_EQ(acedSSGet("C", p1, p2, nullptr, ss), RTNORM);
  IAcadSelectionSet* pSet = nullptr;
  // The active set is what the selection just made left behind, so that selection has to come
  // directly before this call.
  ASSERT_EQ(pActive->ActiveSelectionSet(&pSet), plat::S_OK);
  EXPECT_EQ(pSet->Count(), 1);
  // The name has no extension here, and the file looked for below is window.wmf. The second export
  // names its extension itself and gets listed.wmf, so the ending is not doubled.
  EXPECT_EQ(pActive->Export(dir + "/window", "WMF", pSet), plat::S_OK);
  pSet->Clear();
  pSet->Delete();
  acedSSFree(ss);

  IAcadSelectionSets* pSets = pActive->SelectionSets();
  IAcadSelectionSet* pNamed = nullptr;
  ASSERT_EQ(pSets->Add("WMF", &pNamed), plat::S_OK);
  IAcadObject* pObj = nullptr;
  // The automation model finds the entity by the text of its handle, which links the id from
  // Append to an object AddItems can take.
  ASSERT_EQ(pActive->HandleToObject(line.handle().asString(), &pObj), plat::S_OK);
  EXPECT_EQ(pNamed->AddItems({static_cast<IAcadEntity*>(pObj)}), plat::S_OK);
  EXPECT_EQ(pActive->Export(dir + "/listed.wmf", "WMF", pNamed), plat::S_OK);
  pNamed->Delete();
  // Deleting a named set takes it out of the collection too.
  EXPECT_EQ(pSets->Count(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "/window.wmf"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/listed.wmf"));
  pApp->Release();
  pDisp->Release();

  // A second drawing is opened so that the first is no longer current when its frame is told to
  // close; two documents then become one.
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  plat::SendMessageW(pFrame->GetSafeHwnd(), plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(acDocManager->documentCount(), 1);
  // db serves purely as a lookup key here. Its drawing has been closed, so nothing may be read
  // through it any more.
  EXPECT_EQ(acDocManager->document(db), nullptr);
}

using CommandAndViewCalls = BridgeDrawing;

TEST_F(CommandAndViewCalls, CommandTextsTypedThroughTheMainWindowRunAtTheCommandLine) {
  // The copy-data message the library sends: 16-bit characters with their zero, Esc
  // first to cancel what runs, Enter to end the input.
  const std::u16string text = u"\x1b" u"LINE 512000,4012000 512010,4012000\r\r";
  plat::COPYDATASTRUCT cds;
  cds.dwData = 1;
  // The size is in bytes and includes the closing zero: 36 characters of text give (36 + 1) * 2 =
  // 74.
  cds.cbData = static_cast<std::uint32_t>((text.size() + 1) * 2);
  // The message carries a pointer, not a copy. SendMessageW returns after the message is handled,
  // so text has to live just that long.
  cds.lpData = const_cast<char16_t*>(text.c_str());
  plat::HWND main = adsw_acadMainWnd();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(plat::SendMessageW(main, plat::WM_COPYDATA, reinterpret_cast<plat::WPARAM>(main),
                               reinterpret_cast<plat::LPARAM>(&cds)),
            1);
  // Accepting the message is checked first, and its effect after the host has run to idle.
  host.RunUntilIdle();
  AcDbBlockTableRecord* pMs = nullptr;
  ASSERT_EQ(acdbOpenObject(pMs, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  // An ASSERT, since the first entity id is read next and an empty space would have none.
  ASSERT_EQ(pMs->numEntities(), 1);
  AcDbLine* pLine = nullptr;
  ASSERT_EQ(acdbOpenObject(pLine, pMs->entityIds()[0], AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(pLine->endPoint().x, 512010, Tol(512010));
  pLine->close();
  pMs->close();
  // Another data kind, another message or another window is not taken.
  cds.dwData = 2;
  EXPECT_EQ(plat::SendMessageW(main, plat::WM_COPYDATA, 0, reinterpret_cast<plat::LPARAM>(&cds)), 0);
  cds.dwData = 1;
  EXPECT_EQ(plat::SendMessageW(main, 0x10, 0, reinterpret_cast<plat::LPARAM>(&cds)), 0);
  EXPECT_EQ(plat::SendMessageW(nullptr, plat::WM_COPYDATA, 0, reinterpret_cast<plat::LPARAM>(&cds)), 0);

  // System variables through result buffers.
  resbuf rb;
  // The call fills in both the type and the value. CMDACTIVE is 0 because the LINE sent above has
  // ended by now.
  ASSERT_EQ(acedGetVar("CMDACTIVE", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTSHORT);
  EXPECT_EQ(rb.resval.rint, 0);
  rb.restype = RTSHORT;
  rb.resval.rint = 14;
  EXPECT_EQ(acedSetVar("OSMODE", &rb), RTNORM);
  ASSERT_EQ(acedGetVar("OSMODE", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 14);
  // The list ends with 0 in acutBuildList, while acedCommandS below takes its arguments directly
  // and ends them with RTNONE. Leaving either end out would make the call read past its arguments.
  resbuf* cmd = acutBuildList(RTSTR, "_.CIRCLE", RTSTR, "512000,4012000", RTSTR, "2.5", 0);
  EXPECT_EQ(acedCmdS(cmd), RTNORM);
  // Running the command does not consume the list; it remains the caller's to release.
  acutRelRb(cmd);
  EXPECT_EQ(acedCommandS(RTSTR, "_.LINE", RTSTR, "0,0", RTSTR, "1,1", RTSTR, "", RTNONE), RTNORM);
}

// An editor reactor as the plug-in shell keeps one for view changes.
class ViewWatcher : public AcEditorReactor {
 public:
  int busy = 0, runs = 0;
  void viewChanged() override {
    // A view change raised while this handler is at work returns here, so a handler that changes
    // the view itself cannot call itself without end, and runs counts outer notices.
    if (busy) return;
    busy = 1;
    ++runs;
    busy = 0;
  }
};

TEST_F(CommandAndViewCalls, CoordinateSystemsViewsAndTheViewReactor) {
  ViewWatcher watcher;
  // The editor keeps a pointer to a local variable, so the reactor must be taken off again before
  // the test ends.
  acedEditor->addReactor(&watcher);
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(kSite.x, kSite.y));
  view.setHeight(120);
  view.setWidth(160);
  AcDbViewport* viewport = nullptr;
  EXPECT_EQ(acedSetCurrentView(&view, viewport), Acad::eOk);
  acedEditor->removeReactor(&watcher);
  // One view set gives exactly one notice; the reactor was already removed before the count is
  // read.
  EXPECT_EQ(watcher.runs, 1);

  AcGeMatrix3d ucs;
  EXPECT_TRUE(acdbUcsMatrix(ucs, db));
  resbuf from, to;
  from.restype = to.restype = RTSHORT;
  // The codes are 1 for the current user coordinate system and 0 for the world. In a new drawing
  // the two coincide, so the point comes back unchanged.
  from.resval.rint = 1;
  to.resval.rint = 0;
  ads_point in = {kSite.x, kSite.y, kSite.z}, out;
  // The 0 after the two systems says that in is a point. A displacement would leave the origin of
  // the systems out.
  ASSERT_EQ(acedTrans(in, &from, &to, 0, out), RTNORM);
  EXPECT_NEAR(out[0], kSite.x, Tol(kSite.x));
  AcGeMatrix3d toPlane;
  // A plane through the origin with its normal along Z is the world plane itself, so the transform
  // is the identity.
  toPlane.setToWorldToPlane(AcGeVector3d(0, 0, 1));
  EXPECT_TRUE(toPlane.isEqualTo(AcGeMatrix3d::kIdentity));
  EXPECT_EQ(acedMspace(), Acad::eNotApplicable) << "model space has no paper space to leave";
  EXPECT_EQ(acedPspace(), Acad::eNotApplicable);
}

using DataCalls = BridgeDrawing;

TEST_F(DataCalls, XrecordsExtensionDictionariesHandlesAndEntityLists) {
  const AcDbObjectId lineId = Append(db, new AcDbLine(kSite, kSite + AcGeVector3d(3, 4, 0)));
  AcDbObject* pObj = nullptr;
  ASSERT_EQ(acdbOpenObject(pObj, lineId, AcDb::kForWrite), Acad::eOk);
  // The extension dictionary has to be created before its id is asked for and opened on the next
  // lines.
  ASSERT_EQ(pObj->createExtensionDictionary(), Acad::eOk);
  AcDbDictionary* pXDict = nullptr;
  ASSERT_EQ(acdbOpenObject(pXDict, pObj->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  AcDbXrecord* pRec = new AcDbXrecord;
  AcDbObjectId recId;
  // The dictionary takes over the new record and returns its id, which is used to reopen the
  // record once the chain has been stored.
  ASSERT_EQ(pXDict->setAt("QuorcodeXDict", pRec, recId), Acad::eOk);
  resbuf* chain = acutBuildList(AcDb::kDxfText, "script=kerb.qcf", AcDb::kDxfReal, 2.5, 0);
  ASSERT_EQ(pRec->setFromRbChain(*chain), Acad::eOk);
  // The chain is released while the record is still open, and its values are read back later, so
  // the record keeps a copy of its own.
  acutRelRb(chain);
  pRec->close();
  pXDict->setTreatElementsAsHard(true);
  pXDict->close();
  pObj->close();
  ASSERT_EQ(acdbOpenObject(pRec, recId, AcDb::kForRead), Acad::eOk);
  resbuf* back = nullptr;
  ASSERT_EQ(pRec->rbChain(&back), Acad::eOk);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->resval.rstring, "script=kerb.qcf");
  EXPECT_DOUBLE_EQ(back->rbnext->resval.rreal, 2.5);
  // rbChain builds a new list for the caller, separate from the one stored, and the caller
  // releases it.
  acutRelRb(back);
  pRec->close();

  // Handles as text and back to ids; the entity's definition list changed through it.
  char buffer[17];
  ASSERT_TRUE(lineId.handle().getIntoAsciiBuffer(buffer));
  AcDbHandle handle(buffer);
  AcDbObjectId again;
  // The false argument asks for an existing object and not for a new id to be made when the handle
  // is unknown.
  ASSERT_EQ(db->getAcDbObjectId(again, false, handle), Acad::eOk);
  EXPECT_EQ(again, lineId);
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, lineId), Acad::eOk);
  resbuf* list = acdbEntGet(name);
  ASSERT_NE(list, nullptr);
  // Group 11 is the end point of a line. It starts 3 east of the site, and adding 10 to its x in
  // the list gives the 13 expected after acdbEntMod. The drawing is unchanged until that call.
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == 11) rb->resval.rpoint[0] += 10;
  EXPECT_EQ(acdbEntMod(list), RTNORM);
  EXPECT_EQ(acdbEntUpd(name), RTNORM);
  acutRelRb(list);
  AcDbLine* pLine = nullptr;
  ASSERT_EQ(acdbOpenObject(pLine, lineId, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(pLine->endPoint().x, kSite.x + 13, Tol(kSite.x));
  EXPECT_EQ(pLine->lineWeight(), AcDb::kLnWtByLayer);
  pLine->close();

  // What nothing refers to may be purged.
  AcDbLayerTable* pLayers = nullptr;
  ASSERT_EQ(db->getSymbolTable(pLayers, AcDb::kForWrite), Acad::eOk);
  AcDbLayerTableRecord* pUnused = new AcDbLayerTableRecord;
  pUnused->setName("UNUSED");
  AcDbObjectId unusedId;
  ASSERT_EQ(pLayers->add(unusedId, pUnused), Acad::eOk);
  pUnused->close();
  pLayers->close();
  // The list goes in with candidates and comes out with what may be purged: of UNUSED and the
  // current layer, the current one is taken out because it is in use. Nothing is erased here.
  AcArray<AcDbObjectId> candidates;
  candidates.append(unusedId);
  candidates.append(db->clayer());
  ASSERT_EQ(db->purge(candidates), Acad::eOk);
  EXPECT_EQ(candidates.length(), 1);
  EXPECT_EQ(candidates[0], unusedId);
}

TEST_F(DataCalls, FilerItemsAndTextStyles) {
  // The filer keeps values one after another without names, so the reads below must follow the
  // writes in the same order and with the same types.
  AcDbMemoryDwgFiler out(db);
  out.writeInt32(7);
  out.writeString("路缘石 kerb");
  out.writeDouble(kSite.x);
  out.writePoint3d(kSite);
  // A long text in pieces, as the library files big strings.
  const std::string big(5000, 'q');
  const int pieceLength = 2000;
  // Rounds the division up: (5000 + 1999) / 2000 is 3, for pieces of 2000, 2000 and 1000
  // characters. The count is written first so that the reader knows how many strings to take.
  out.writeInt32(static_cast<int32_t>((big.size() + pieceLength - 1) / pieceLength));
  // substr stops at the end of the text, so the last, shorter piece needs no case of its own.
  for (std::size_t i = 0; i < big.size(); i += pieceLength) out.writeString(big.substr(i, pieceLength));
  // Reading starts from the current position, so without this the first read would begin after the
  // last value written.
  out.rewind();
  int32_t n = 0;
  std::string text, joined;
  double x = 0;
  AcGePoint3d p;
  out.readInt32(&n);
  out.readString(text);
  out.readDouble(&x);
  out.readPoint3d(&p);
  int32_t pieces = 0;
  out.readInt32(&pieces);
  for (int i = 0; i < pieces; ++i) {
    std::string piece;
    out.readString(piece);
    joined += piece;
  }
  EXPECT_EQ(n, 7);
  EXPECT_EQ(text, "路缘石 kerb");
  EXPECT_DOUBLE_EQ(x, kSite.x);
  EXPECT_EQ(p, kSite);
  EXPECT_EQ(joined, big);
  EXPECT_EQ(out.filerStatus(), Acad::eOk);

  AcDbTextStyleTable* pStyles = nullptr;
  ASSERT_EQ(db->getSymbolTable(pStyles, AcDb::kForWrite), Acad::eOk);
  AcDbTextStyleTableRecord* pStyle = new AcDbTextStyleTableRecord;
  pStyle->setName("QC_TEXT");
  pStyle->setFileName("txt.shx");
  pStyle->setBigFontFileName("");
  // A height of 0 leaves the style without a fixed height, which is why the measuring style below
  // sets its own 2.5.
  pStyle->setTextSize(0.0);
  pStyle->setXScale(0.8);
  AcDbObjectId styleId;
  ASSERT_EQ(pStyles->add(styleId, pStyle), Acad::eOk);
  pStyle->close();
  pStyles->close();
  AcDbTextStyleTableRecord* pRead = nullptr;
  ASSERT_EQ(acdbOpenObject(pRead, styleId, AcDb::kForRead), Acad::eOk);
  const ACHAR* font = nullptr;
  // The font name is handed out as a pointer and not as a copy, so it is used while the record is
  // still open.
  pRead->fileName(font);
  EXPECT_STREQ(font, "txt.shx");
  EXPECT_DOUBLE_EQ(pRead->xScale(), 0.8);
  AcGiTextStyle measure;
  measure.setFileName(font);
  measure.setTextSize(2.5);
  measure.setXScale(pRead->xScale());
  pRead->close();
  // Loads the font from the settings made above, so it follows them and comes before measuring.
  measure.loadStyleRec();
  // A length of -1 measures up to the closing zero. The two widths are compared with each other,
  // not with fixed numbers, because the numbers depend on the font.
  const AcGePoint2d wide = measure.extents("WWWW", false, -1, false, nullptr);
  const AcGePoint2d narrow = measure.extents("WW", false, -1, false, nullptr);
  EXPECT_GT(wide.x, narrow.x);
}

// A custom entity of the bridge's kind: a curve with its own data, both filers, copies,
// grips, stretch, explode and extents, registered for its test only.
class PlanMark : public AcDbCurve {
 public:
  // Declares desc, isA, rxInit and the creation function, which are defined by hand below the
  // class.
  ACRX_DECLARE_MEMBERS(PlanMark)
  AcGePoint3d m_center;
  // Set directly by the test, and used after copying to tell whether the mark's own data came
  // along.
  std::string m_script;

  // The base class writes its fields first, then a version number, the centre and the script.
  // dwgInFields reads in this same order, so a field added to one must be added to the other at
  // the same place, under a new version.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
    AcDbCurve::dwgOutFields(f);
    f->writeInt32(1);
    f->writePoint3d(m_center);
    f->writeString(m_script);
    return f->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
    AcDbCurve::dwgInFields(f);
    // Starts at 0, which is not a known version, so a read that leaves it untouched ends in the
    // proxy answer as well.
    int32_t version = 0;
    f->readInt32(&version);
    // Data of another version is not read any further; the status asks the host to hold the object
    // as a proxy, so no fields are filled from a layout this code does not know.
    if (version != 1) return Acad::eMakeMeProxy;
    f->readPoint3d(&m_center);
    f->readString(m_script);
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
    AcDbCurve::dxfOutFields(f);
    // Group 100 marks where the fields of this class begin, so it comes after those of the base
    // class and before the centre in group 10.
    f->writeString(100, "QuorPlanMark");
    f->writePoint3d(10, m_center);
    return f->filerStatus();
  }
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override {
    Acad::ErrorStatus es = AcDbCurve::dxfInFields(f);
    return es;
  }
  static bool Is3dView(AcGiWorldDraw* draw) {
    return draw && (draw->regenType() == kAcGiHideOrShadeCommand || draw->regenType() == kAcGiShadedDisplay);
  }

 protected:
  bool subWorldDraw(AcGiWorldDraw* draw) override {
    // When the regeneration is being aborted nothing is drawn, and true still says that no drawing
    // per viewport is wanted.
    if (draw->regenAbort()) return true;
    // The mark is a segment one unit long from the centre along world X. The extents, the
    // explosion and the intersection build the same segment on their own, so a change of shape has
    // to be made in all four places.
    AcGePoint3d pts[2] = {m_center, m_center + AcGeVector3d(1, 0, 0)};
    draw->geometry().polyline(2, pts);
    return true;
  }
  // Only the centre is transformed, so a rotation or scaling moves the mark but leaves its segment
  // one unit long along X. The extended data is transformed too, and its status is returned.
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override {
    m_center.transformBy(m);
    return xDataTransformBy(m);
  }
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& e) const override {
    // Cleared first, so that extents left in the variable by the caller do not widen the result.
    e = AcDbExtents();
    e.addPoint(m_center);
    e.addPoint(m_center + AcGeVector3d(1, 0, 0));
    return Acad::eOk;
  }
  // There is a single grip, so index 0 is the one that moving refers to.
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const override {
    points.append(m_center);
    return Acad::eOk;
  }
  Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override {
    // With one grip the index values need not be read: a list that holds something moves the
    // centre, and an empty one leaves the mark where it is.
    if (indices.length() > 0) m_center += offset;
    return Acad::eOk;
  }
  Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override {
    // The stretch point is the same point as the grip, so both kinds of move share one method.
    return subMoveGripPointsAt(indices, offset);
  }
  Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override {
    points.append(m_center);
    return Acad::eOk;
  }
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override {
    // The new line belongs to the caller, who either adds it to a drawing or deletes it, as the
    // test does.
    entities.append(new AcDbLine(m_center, m_center + AcGeVector3d(1, 0, 0)));
    return Acad::eOk;
  }
  // The centre is offered whatever snap mode is asked for, and points already in the list are
  // kept.
  Acad::ErrorStatus subGetOsnapPoints(int, intptr_t, const AcGePoint3d&, const AcGePoint3d&, const AcGeMatrix3d&,
                                      AcGePoint3dArray& points, AcDbIntArray&) const override {
    points.append(m_center);
    return Acad::eOk;
  }
  Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points,
                                     intptr_t thisMarker, intptr_t otherMarker) const override {
    // A temporary line on the stack stands in for the mark, so finding the points is left to the
    // intersection of lines. It is in no drawing and goes away on return.
    AcDbLine line(m_center, m_center + AcGeVector3d(1, 0, 0));
    return line.intersectWith(other, type, points, thisMarker, otherMarker);
  }
  Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                 bool primary) const override {
    return AcDbCurve::subDeepClone(owner, clone, map, primary);
  }
  Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                   bool primary) const override {
    return AcDbCurve::subWblockClone(owner, clone, map, primary);
  }
  void subList() const override { acutPrintf("\nPlan mark %s", m_script.c_str()); }
};

// Looks the class up by name on each call and stores no pointer, so the answer follows registering
// and unregistering.
AcRxClass* PlanMark::desc() { return acrxFindClass("PlanMark"); }
AcRxClass* PlanMark::isA() const { return desc(); }
AcRxObject* PlanMark::cadhostCreate() { return new PlanMark; }
void PlanMark::rxInit() {
  // The creation function given here is how the host makes an empty mark that the filers can then
  // fill.
  newAcRxClass("PlanMark", "AcDbCurve", 0, 0, 0, &PlanMark::cadhostCreate, "QUORPLANMARK", "QuorcodeTest");
}

// Registers the class for as long as the variable lives. Unregistering in the destructor also
// happens when a failed ASSERT leaves the test early.
struct PlanMarkClass {
  PlanMarkClass() { PlanMark::rxInit(); }
  ~PlanMarkClass() { deleteAcRxClass(PlanMark::desc()); }
};

using EntityCalls = BridgeDrawing;

TEST_F(EntityCalls, ACustomEntityFilesCopiesMovesAndExplodes) {
  // Has to stand before the first mark is made, because desc and isA find nothing until the class
  // is registered.
  PlanMarkClass cls;
  PlanMark* pMark = new PlanMark;
  pMark->m_center = kSite;
  pMark->m_script = "kerb.qcf";
  pMark->setDatabaseDefaults(db);
  EXPECT_TRUE(pMark->isKindOf(AcDbCurve::desc()));
  EXPECT_STREQ(pMark->isA()->name(), "PlanMark");
  const AcDbObjectId id = Append(db, pMark);
  ASSERT_EQ(acdbOpenObject(pMark, id, AcDb::kForWrite), Acad::eOk);
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(2, 0, 0));
  ASSERT_EQ(pMark->transformBy(move), Acad::eOk);
  AcDbIntArray grips;
  grips.append(0);
  ASSERT_EQ(pMark->moveGripPointsAt(grips, AcGeVector3d(0, 1, 0)), Acad::eOk);
  // The transform adds 2 to x and the grip move adds 1 to y, giving 512347.5, 4012346.25, 81.5.
  // These are exact, so no tolerance is needed.
  EXPECT_EQ(pMark->m_center, kSite + AcGeVector3d(2, 1, 0));
  AcDbVoidPtrArray pieces;
  ASSERT_EQ(pMark->explode(pieces), Acad::eOk);
  ASSERT_EQ(pieces.length(), 1);
  // Exploding leaves the mark itself in place and hands over the pieces, which are in no drawing
  // and are deleted here.
  delete static_cast<AcDbEntity*>(pieces[0]);
  pMark->recordGraphicsModified(true);
  // The copy is taken while the mark is open and belongs to no drawing, so it is deleted, not
  // closed. The cast gives null for an object of another class, which the check below would catch.
  PlanMark* pCopy = PlanMark::cast(pMark->clone());
  pMark->close();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->m_script, "kerb.qcf");
  EXPECT_EQ(pCopy->m_center, kSite + AcGeVector3d(2, 1, 0));
  delete pCopy;
  AcDbObjectIdArray ids;
  ids.append(id);
  AcDbIdMapping map;
  ASSERT_EQ(db->deepCloneObjects(ids, db->modelSpaceId(), map), Acad::eOk);
  // The pair goes in with the source id alone; compute finds the source in the map and fills in
  // the id of the clone.
  AcDbIdPair pair(id, AcDbObjectId::kNull, false);
  ASSERT_TRUE(map.compute(pair));
  PlanMark* pCloned = nullptr;
  ASSERT_EQ(acdbOpenObject(pCloned, pair.value(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pCloned->m_script, "kerb.qcf");
  pCloned->close();
}

TEST_F(EntityCalls, SolidsFacesMeshesSurfacesAndMaterialsByName) {
  AcDbFace* pFace3 = new AcDbFace(kSite, kSite + AcGeVector3d(1, 0, 0), kSite + AcGeVector3d(0, 1, 0));
  AcDbFace* pFace4 = new AcDbFace(kSite, kSite + AcGeVector3d(1, 0, 0), kSite + AcGeVector3d(1, 1, 0),
                                  kSite + AcGeVector3d(0, 1, 0));
  Append(db, pFace3);
  Append(db, pFace4);
  AcGePoint3dArray corners;
  corners.append(kSite), corners.append(kSite + AcGeVector3d(4, 0, 0)), corners.append(kSite + AcGeVector3d(4, 3, 1));
  AcDb3dPolyline* p3d = new AcDb3dPolyline(AcDb::k3dSimplePoly, corners, true);
  EXPECT_TRUE(p3d->isClosed());
  delete p3d;

  // A box less a smaller one; a slab extruded from a region; a mesh made a solid.
  AcDb3dSolid* pBox = new AcDb3dSolid;
  ASSERT_EQ(pBox->createBox(10, 10, 10), Acad::eOk);
  AcDb3dSolid* pTool = new AcDb3dSolid;
  // Both boxes are centred on the origin, and the tool is 20 high against 10, so it passes right
  // through and leaves an open hole instead of a pocket.
  ASSERT_EQ(pTool->createBox(4, 4, 20), Acad::eOk);
  ASSERT_EQ(pBox->booleanOper(AcDb::kBoolSubtract, pTool), Acad::eOk);
  // The hole through the box adds its four walls and takes two 4 x 4 squares away.
  double area = 0;
  ASSERT_EQ(pBox->getArea(area), Acad::eOk);
  // 6 * 100 for the outside, plus 160 for the walls, less 32 for the openings: 728.
  EXPECT_NEAR(area, 600 + 4 * 4 * 10 - 2 * 16, 1e-6);
  AcDb3dSolid* negative = nullptr;
  // The box reaches from -5 to 5 in z, so a plane at 2 does cut it. The true argument asks for the
  // part below the plane, which is a new solid the test deletes.
  EXPECT_EQ(pBox->getSlice(AcGePlane(AcGePoint3d(0, 0, 2), AcGeVector3d::kZAxis), true, negative), Acad::eOk);
  delete negative;
  delete pTool;
  AcDbPolyline* outline = new AcDbPolyline;
  outline->addVertexAt(0, AcGePoint2d(0, 0), 0, -1.0, -1.0, 0);
  outline->addVertexAt(1, AcGePoint2d(6, 0), 0, -1.0, -1.0, 0);
  outline->addVertexAt(2, AcGePoint2d(6, 2), 0, -1.0, -1.0, 0);
  outline->setClosed(true);
  AcDbVoidPtrArray curves, regions;
  curves.append(outline);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  AcDb3dSolid* pSlab = new AcDb3dSolid;
  ASSERT_EQ(pSlab->extrude(static_cast<AcDbRegion*>(regions[0]), 0.5, 0.0), Acad::eOk);
  // The slab stays in use after its region and outline are deleted, so it holds a shape of its
  // own.
  for (void* r : regions) delete static_cast<AcDbEntity*>(r);
  delete outline;
  AcDbSubDMesh* pMesh = new AcDbSubDMesh;
  AcGePoint3dArray vertices;
  vertices.append(AcGePoint3d(0, 0, 0)), vertices.append(AcGePoint3d(1, 0, 0)), vertices.append(AcGePoint3d(0, 1, 0)),
      vertices.append(AcGePoint3d(0, 0, 1));
  AcArray<int32_t> faces;
  // Each face is a corner count followed by that many vertex indices: 3, 0, 2, 1 is the triangle
  // 0-2-1. The four faces run along each shared edge in opposite directions, so they close a
  // tetrahedron facing outwards, which a conversion to a solid needs.
  for (int f : {3, 0, 2, 1, 3, 0, 1, 3, 3, 1, 2, 3, 3, 0, 3, 2}) faces.append(f);
  ASSERT_EQ(pMesh->setSubDMesh(vertices, faces, 0), Acad::eOk);
  AcGeVector3dArray normals;
  // One normal for each of the four vertices.
  for (int i = 0; i < 4; ++i) normals.append(AcGeVector3d::kZAxis);
  pMesh->setVertexNormalArray(normals);
  pMesh->setVertexTextureArray(vertices);
  AcDb3dSolid* fromMesh = nullptr;
  ASSERT_EQ(pMesh->convertToSolid(false, false, fromMesh), Acad::eOk);
  AcDbSurface* surface = nullptr;
  EXPECT_EQ(pMesh->convertToSurface(false, false, surface), Acad::eOk);
  // Stays null if there is no surface to thicken, and deleting a null pointer does nothing.
  AcDb3dSolid* thick = nullptr;
  if (surface) EXPECT_EQ(surface->thicken(0.1, true, thick), Acad::eOk);
  delete thick;
  delete surface;
  delete fromMesh;
  delete pMesh;

  // A material given by name.
  AcDbMaterial* pMaterial = new AcDbMaterial;
  pMaterial->setName("Asphalt");
  AcDbDictionary* pMaterials = nullptr;
  ASSERT_EQ(db->getMaterialDictionary(pMaterials, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId materialId;
  // The key given here is the name setMaterial looks up below, and the id is compared with what
  // the slab then reports.
  ASSERT_EQ(pMaterials->setAt("Asphalt", pMaterial, materialId), Acad::eOk);
  pMaterial->close();
  pMaterials->close();
  pSlab->setDatabaseDefaults(db);
  // The slab is not in the drawing yet; it is given the drawing's defaults first and appended at
  // the end with its material already set.
  EXPECT_EQ(pSlab->setMaterial("Asphalt", true), Acad::eOk);
  EXPECT_EQ(pSlab->materialId(), materialId);
  EXPECT_EQ(pSlab->setMaterial("Granite", true), Acad::eKeyNotFound);
  EXPECT_EQ(pSlab->materialId(), materialId) << "a missing material leaves the one it had";
  Append(db, pSlab);
  Append(db, pBox);
}

TEST_F(EntityCalls, CurveFunctionsMirrorsAndSubEntities) {
  AcDbPolyline* pPline = new AcDbPolyline;
  pPline->addVertexAt(0, AcGePoint2d(kSite.x, kSite.y), 0, -1.0, -1.0, 0);
  pPline->addVertexAt(1, AcGePoint2d(kSite.x + 100, kSite.y), 0, -1.0, -1.0, 0);
  AcDbCurve* curve = pPline;
  AcGePoint3d closest, point;
  double value = 0, end = 0;
  // The point lies 40 along the line and 7 to the side, so the closest point is 40 from the start.
  // That point, not the original one, goes to getDistAtPoint, which expects a point on the curve.
  ASSERT_EQ(curve->getClosestPointTo(kSite + AcGeVector3d(40, 7, 0), closest, false), Acad::eOk);
  ASSERT_EQ(curve->getDistAtPoint(closest, value), Acad::eOk);
  EXPECT_NEAR(value, 40, Tol(kSite.x));
  ASSERT_EQ(curve->getParamAtPoint(closest, value), Acad::eOk);
  ASSERT_EQ(curve->getEndParam(end), Acad::eOk);
  ASSERT_EQ(curve->getDistAtParam(end, value), Acad::eOk);
  ASSERT_EQ(curve->getPointAtDist(25, point), Acad::eOk);
  // A polyline's parameter counts vertices, so 0.5 is the middle of the first segment: 50 of its
  // 100 units.
  ASSERT_EQ(curve->getPointAtParam(0.5, point), Acad::eOk);
  EXPECT_NEAR(point.x, kSite.x + 50, Tol(kSite.x));
  AcDbVoidPtrArray offsets;
  ASSERT_EQ(curve->getOffsetCurves(2.0, offsets), Acad::eOk);
  ASSERT_EQ(offsets.length(), 1);
  delete static_cast<AcDbEntity*>(offsets[0]);
  double startWidth = -1, endWidth = -1;
  EXPECT_EQ(pPline->getWidthsAt(0, startWidth, endWidth), Acad::eOk);
  AcGeMatrix3d mirror;
  // The mirror line passes through the start point along Y. The start stays where it is and the
  // end goes from 100 east to 100 west of it.
  mirror.setToMirroring(AcGeLine3d(kSite, kSite + AcGeVector3d(0, 1, 0)));
  ASSERT_EQ(pPline->transformBy(mirror), Acad::eOk);
  AcGePoint3d endPoint;
  pPline->getEndPoint(endPoint);
  EXPECT_NEAR(endPoint.x, kSite.x - 100, Tol(kSite.x));
  AcGePoint3dArray stretch;
  EXPECT_EQ(pPline->getStretchPoints(stretch), Acad::eOk);
  EXPECT_EQ(stretch.length(), 2);
  delete pPline;
  EXPECT_EQ(acedUsrBrk(), 0);
}

// The preview entity of the rectangle and point jigs, from the host's entity heap.
class JigRectEnt : public AcDbEntity {
 public:
  // The pair must stay together: memory taken from the host's heap has to go back to the same
  // heap, so neither operator can be removed alone.
  static void* operator new(std::size_t n) { return acHeapAlloc(nullptr, n); }
  static void operator delete(void* p) { acHeapFree(nullptr, p); }
  AcGePoint3d m_pt;

 protected:
  bool subWorldDraw(AcGiWorldDraw*) override { return true; }
};

TEST_F(EntityCalls, ModelEntitiesReadBackFromTheDrawing) {
  // A jig's preview entity: the object protocol it inherits.
  JigRectEnt* preview = new JigRectEnt;
  EXPECT_TRUE(preview->isEqualTo(preview));
  // Equality and order are separate answers: the entity equals itself, yet has no order even
  // against itself.
  EXPECT_EQ(preview->comparedTo(preview), AcRx::kNotOrderable);
  EXPECT_EQ(preview->queryX(AcDbDoubleClickEdit::desc()), nullptr);
  EXPECT_FALSE(preview->isAProxy());
  delete preview;

  // Hatch boundaries by their associated ids, spline control points, texts, solids.
  AcDbPolyline* boundary = new AcDbPolyline;
  boundary->addVertexAt(0, AcGePoint2d(kSite.x, kSite.y), 0, -1.0, -1.0, 0);
  boundary->addVertexAt(1, AcGePoint2d(kSite.x + 5, kSite.y), 0, -1.0, -1.0, 0);
  boundary->addVertexAt(2, AcGePoint2d(kSite.x + 5, kSite.y + 5), 0, -1.0, -1.0, 0);
  boundary->setClosed(true);
  // The boundary goes into the drawing before the hatch is made, because the hatch refers to it by
  // id.
  const AcDbObjectId boundaryId = Append(db, boundary);
  AcDbHatch* pHatch = new AcDbHatch;
  pHatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
  pHatch->setAssociative(true);
  AcDbObjectIdArray loop;
  loop.append(boundaryId);
  ASSERT_EQ(pHatch->appendLoop(AcDbHatch::kExternal, loop), Acad::eOk);
  AcDbObjectIdArray assoc;
  ASSERT_EQ(pHatch->getAssocObjIdsAt(0, assoc), Acad::eOk);
  EXPECT_EQ(assoc.length(), 1);
  EXPECT_STREQ(pHatch->patternName(), "SOLID");
  delete pHatch;
  AcGePoint3dArray ctrl;
  ctrl.append(kSite), ctrl.append(kSite + AcGeVector3d(2, 4, 0)), ctrl.append(kSite + AcGeVector3d(6, 0, 0)),
      ctrl.append(kSite + AcGeVector3d(8, 3, 0));
  AcGeDoubleArray knots, weights;
  // A spline of degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots. Repeating 0 and 1 four
  // times makes the curve start and end at its outer control points. The weights stay empty
  // because the spline is not rational.
  for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
  AcDbSpline* pSpline = new AcDbSpline(3, false, false, false, ctrl, knots, weights);
  AcGePoint3d cp;
  ASSERT_EQ(pSpline->getControlPointAt(2, cp), Acad::eOk);
  EXPECT_EQ(cp, ctrl[2]);
  delete pSpline;
  AcDbMText* pMText = new AcDbMText;
  pMText->setLocation(kSite);
  pMText->setContents("K0+000");
  EXPECT_EQ(pMText->location(), kSite);
  delete pMText;
  // The corners are given in rows and not around the edge, so the fourth one, index 3, lies
  // diagonally across from the first.
  AcDbSolid* pSolid = new AcDbSolid(kSite, kSite + AcGeVector3d(1, 0, 0), kSite + AcGeVector3d(0, 1, 0),
                                    kSite + AcGeVector3d(1, 1, 0));
  AcGePoint3d corner;
  ASSERT_EQ(pSolid->getPointAt(3, corner), Acad::eOk);
  EXPECT_EQ(corner, kSite + AcGeVector3d(1, 1, 0));
  const AcDbObjectId solidId = Append(db, pSolid);
  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(acdbOpenObject(pEnt, solidId, AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(pEnt->isReadEnabled());
  // Append used the current space, which is model space in a new drawing.
  EXPECT_EQ(pEnt->ownerId(), db->modelSpaceId());
  EXPECT_EQ(pEnt->blockId(), db->modelSpaceId());
  EXPECT_EQ(pEnt->linetypeId(), db->celtype());
  EXPECT_EQ(pEnt->setVisibility(AcDb::kInvisible), Acad::eOk);
  pEnt->close();

  // A body's faces under its selection markers, as parts of their own.
  AcDb3dSolid* pBox = new AcDb3dSolid;
  ASSERT_EQ(pBox->createBox(2, 2, 2), Acad::eOk);
  int faces = 0;
  // The test does not assume which marker numbers the host gives to faces, so it tries a range and
  // passes over those that yield no path.
  for (intptr_t marker = 0; marker <= 1000; ++marker) {
    int numPaths = 0;
    AcDbFullSubentPath* paths = nullptr;
    if (pBox->getSubentPathsAtGsMarker(AcDb::kFaceSubentType, marker, AcGePoint3d::kOrigin, AcGeMatrix3d::kIdentity,
                                       numPaths, paths) != Acad::eOk ||
        numPaths == 0)
      continue;
    for (int i = 0; i < numPaths; ++i)
      if (AcDbEntity* part = pBox->subentPtr(paths[i])) {
        ++faces;
        delete part;
      }
    // Two allocations are the caller's: the array of paths, freed here, and each part built from a
    // path, deleted in the loop.
    delete[] paths;
  }
  // A box has six faces. More would mean that a face answers to several markers, fewer that some
  // lie outside the range.
  EXPECT_EQ(faces, 6);
  AcDb3dSolid* pOther = new AcDb3dSolid;
  // The radius of 1.5 lies between the distance to a face, 1, and to a corner, about 1.73, so the
  // sphere bulges through the faces while the corners stick out of it. Neither body contains the
  // other.
  ASSERT_EQ(pOther->createSphere(1.5), Acad::eOk);
  EXPECT_EQ(pBox->booleanOper(AcDb::kBoolUnite, pOther), Acad::eOk);
  delete pOther;
  delete pBox;

  // A lofted surface through two sections, thickened into a solid.
  AcArray<AcDbEntity*> sections, guides;
  sections.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  sections.append(new AcDbLine(AcGePoint3d(0, 5, 2), AcGePoint3d(10, 5, 2)));
  AcDbLoftOptions options;
  AcDbLoftedSurface* pLoft = new AcDbLoftedSurface;
  // The loft runs through the two sections alone: the guide list is empty and the path is null.
  ASSERT_EQ(pLoft->createLoftedSurface(sections, guides, nullptr, options), Acad::eOk);
  AcDb3dSolid* pThick = nullptr;
  EXPECT_EQ(pLoft->thicken(0.3, false, pThick), Acad::eOk);
  delete pThick;
  delete pLoft;
  // Lofting does not take the sections over, so they are deleted here, after the surface made from
  // them.
  for (AcDbEntity* e : sections) delete e;

  // The pick the script functions ask for, answered from the queue.
  host.Input().AddScriptLines({"512000,4012000", "kerb"});
  ads_point picked;
  ASSERT_EQ(acedGetPoint(nullptr, "\nPoint:", picked), RTNORM);
  EXPECT_DOUBLE_EQ(picked[1], 4012000);
  // Room for 132 characters and the closing zero; the size is passed along so that the answer
  // cannot run past the buffer.
  ACHAR answer[133];
  ASSERT_EQ(acedGetString(0, "\nName:", answer, 133), RTNORM);
  EXPECT_STREQ(answer, "kerb");
  EXPECT_EQ(acDocManagerPtr(), acDocManager);
  AcDbTextStyleTableRecord* pStyle = nullptr;
  ASSERT_EQ(acdbOpenObject(pStyle, db->textstyle(), AcDb::kForRead), Acad::eOk);
  EXPECT_GE(pStyle->textSize(), 0);
  pStyle->close();
  // A new drawing's coordinate systems follow the world axes, checked once for model space and
  // once for paper space.
  EXPECT_EQ(db->ucsxdir(), AcGeVector3d::kXAxis);
  EXPECT_EQ(db->pucsydir(), AcGeVector3d::kYAxis);
}

}  // namespace
}  // namespace bridgecalls
