// The host calls the block, entity-creation and entity-operation code of the CAD
// library makes, written as that code writes them (argument types included), so that a
// call the host lacks fails the build. Each group runs its calls on a side drawing at
// survey coordinates and checks what they answer.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcBrBrep.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcDbLayout.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbMaterial.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbRasterImage.h"
#include "cadhost/AcDbSortentsTable.h"
#include "cadhost/AcDbSpatialFilter.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiTextStyle.h"
#include "cadhost/CadHost.h"
#include "platform/Modules.h"
#include "cadhost/AcDmUtil.h"
#include "cadhost/AcEdJig.h"
#include "cadhost/AcGeCircArc2d.h"
#include "cadhost/AcGeCircArc3d.h"
#include "cadhost/AcGeCompositeCurve3d.h"
#include "cadhost/AcGeEllipArc3d.h"
#include "cadhost/AcGeKnotVector.h"
#include "cadhost/AcGeLineSeg2d.h"
#include "cadhost/AcGeLineSeg3d.h"
#include "cadhost/AcGeNurbCurve3d.h"
#include "cadhost/AcGePlane.h"
#include "cadhost/AcGeTol.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace blockcalls {
namespace {

// Runs the host's database, entity, geometry and editor calls on a new drawing for each test and
// checks the answers near one site with large coordinates. The fixture makes that drawing the
// working one, and its append helpers hand entities over and close them, so the tests carry ids
// and reopen what they need. Objects opened from the drawing are closed, while iterators, clones,
// split or exploded pieces and curves kept out of the drawing are deleted by the test. The drag
// and selection functions that need input are compiled here but not called.
const AcGePoint3d kSite(512345.5, 4012345.25, 0);

// Site sizes: a tolerance relative to the coordinates measured.
double Tol(const AcGePoint3d& p) { return 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)}); }

// A side drawing made the working one for the test, the earlier one put back.
class SideDrawing : public ::testing::Test {
 protected:
  // The drawing already exists when this runs, since the member initialiser makes it. The earlier
  // working database is saved before it is replaced.
  void SetUp() override {
    saved_ = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  void TearDown() override {
    // The earlier database goes back first, so the host services do not point at a deleted
    // drawing.
    acdbHostApplicationServices()->setWorkingDatabase(saved_);
    delete db;
  }

  // The library's append path: the current space's record by name, opened for write.
  AcDbObjectId AddEntity(AcDbEntity* entity, AcDbDatabase* database = nullptr) {
    // A null database means the working one, which the fixture has set to the side drawing.
    if (!database) database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* pTable = nullptr;
    if (database->getSymbolTable(pTable, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbBlockTableRecord* pRecord = nullptr;
    const Acad::ErrorStatus es = pTable->getAt(ACDB_MODEL_SPACE, pRecord, AcDb::kForWrite, false);
    // The table is closed as soon as the record is open. The record stays open by itself, and the
    // table is free for others during the append.
    pTable->close();
    if (es != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectId id;
    if (pRecord->appendAcDbEntity(id, entity) != Acad::eOk) id = AcDbObjectId::kNull;
    pRecord->close();
    // A successful append hands the entity to the drawing, so from here the caller must use the id
    // and reopen it. After a failed append the null id tells the caller that the drawing did not
    // take the entity.
    if (!id.isNull()) entity->close();
    return id;
  }

  // Makes a named block and gives it the entities, which then belong to the drawing and are
  // closed. The record is added to the table before anything is appended, so that the entities
  // join a record that is already in the database. An empty list is allowed and makes an empty
  // block.
  AcDbObjectId AddBlock(const ACHAR* name, std::vector<AcDbEntity*> entities) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId recordId;
    EXPECT_EQ(table->add(recordId, record), Acad::eOk);
    table->close();
    for (AcDbEntity* e : entities) {
      AcDbObjectId id;
      EXPECT_EQ(record->appendAcDbEntity(id, e), Acad::eOk);
      e->close();
    }
    record->close();
    return recordId;
  }

  // The first argument asks for the default contents, such as model space, layer 0 and the
  // standard styles, which the helpers and tests look up. The second keeps the drawing apart from
  // any document.
  AcDbDatabase* db = new AcDbDatabase(true, true);

 private:
  // Not owned by the fixture; it is held just to be put back in TearDown.
  AcDbDatabase* saved_ = nullptr;
};

using BlockCalls = SideDrawing;

TEST_F(BlockCalls, BlockTableLookUpsRecordsAndIterators) {
  const AcDbObjectId recordId = AddBlock("MARK", {new AcDbLine(AcGePoint3d::kOrigin, AcGePoint3d(1, 0, 0))});
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getSymbolTable(pTable, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(pTable->has("MARK"));
  AcDbObjectId id;
  ASSERT_EQ(pTable->getAt("MARK", id), Acad::eOk);
  EXPECT_EQ(id, recordId);
  // The table hands out a new iterator that the caller must delete, unlike the records it opens,
  // which are closed.
  AcDbBlockTableIterator* pIt = nullptr;
  ASSERT_EQ(pTable->newIterator(pIt), Acad::eOk);
  int records = 0;
  for (pIt->start(); !pIt->done(); pIt->step()) {
    AcDbBlockTableRecord* pRec = nullptr;
    ASSERT_EQ(pIt->getRecord(pRec, AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    pRec->getName(name);
    // A plain block such as MARK has no layout to open, so the layout calls are kept to the
    // records that report one.
    if (pRec->isLayout()) {
      AcDbLayout* pLayout = nullptr;
      ASSERT_EQ(acdbOpenObject(pLayout, pRec->getLayoutId(), AcDb::kForRead), Acad::eOk);
      const ACHAR* layoutName = nullptr;
      EXPECT_EQ(pLayout->getLayoutName(layoutName), Acad::eOk);
      EXPECT_NE(layoutName, nullptr);
      pLayout->close();
    }
    // Model and paper space have names that start with an asterisk, yet they are not anonymous
    // blocks; the test expects that answer for them as well as for MARK.
    EXPECT_FALSE(pRec->isAnonymous()) << name;
    pRec->close();
    ++records;
  }
  delete pIt;
  pTable->close();
  // Model space, at least one paper space and MARK make three.
  EXPECT_GE(records, 3);

  AcDbBlockTableRecord* pRec = nullptr;
  ASSERT_EQ(acdbOpenObject(pRec, recordId, AcDb::kForWrite), Acad::eOk);
  const ACHAR* comments = nullptr;
  EXPECT_EQ(pRec->comments(comments), Acad::eOk);
  EXPECT_EQ(pRec->setOrigin(kSite), Acad::eOk);
  EXPECT_EQ(pRec->origin(), kSite);
  AcGeMatrix3d move;
  move.setToTranslation(AcGeVector3d(2, 3, 0));
  AcDbBlockTableRecordIterator* pEntIt = nullptr;
  ASSERT_EQ(pRec->newIterator(pEntIt), Acad::eOk);
  for (; !pEntIt->done(); pEntIt->step()) {
    AcDbObjectId entId;
    ASSERT_EQ(pEntIt->getEntityId(entId), Acad::eOk);
    AcDbEntity* pEnt = nullptr;
    // Opened for write because transformBy changes the entity. The line from (0, 0) to (1, 0) ends
    // up from (2, 3) to (3, 3).
    ASSERT_EQ(pEntIt->getEntity(pEnt, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(pEnt->transformBy(move), Acad::eOk);
    pEnt->close();
  }
  delete pEntIt;
  pRec->close();
}

TEST_F(BlockCalls, BlockDefinitionsByCloningWblockAndInsert) {
  const AcDbObjectId line = AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(5, 0, 0)));
  const AcDbObjectId recordId = AddBlock("COPIES", {});
  AcArray<AcDbObjectId> list;
  list.append(line);
  AcDbIdMapping mapping;
  // The record id names the new owner, so the copy of the line lands in COPIES while the line
  // itself stays in model space.
  ASSERT_EQ(db->deepCloneObjects(list, recordId, mapping, false), Acad::eOk);
  AcDbIdMappingIter iter(mapping);
  int primaries = 0;
  for (iter.start(); !iter.done(); iter.next()) {
    AcDbIdPair pair;
    iter.getMap(pair);
    // A primary pair stands for an object that was asked for by id, as against one copied because
    // something else owns it. One line was listed, hence one primary pair.
    if (pair.isPrimary()) ++primaries;
  }
  EXPECT_EQ(primaries, 1);

  // Made and deleted at once: the call of interest is the constructor without default contents and
  // without the document flag.
  AcDbDatabase* target = new AcDbDatabase(false, false);
  delete target;
  AcDbDatabase other(true, true);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(other.getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbBlockTableRecord;
  record->setName("FROM_SIDE");
  AcDbObjectId otherRecord;
  ASSERT_EQ(table->add(otherRecord, record), Acad::eOk);
  record->close();
  table->close();
  AcDbIdMapping across;
  // Cloning into another database needs this call and not deepCloneObjects, which works within one
  // drawing. Ignoring duplicates keeps the target's own records where names meet, such as layer 0.
  EXPECT_EQ(db->wblockCloneObjects(list, otherRecord, across, AcDb::kDrcIgnore, false), Acad::eOk);

  // wblock a record out, insert it under a new name, source kept.
  AcDbDatabase* written = nullptr;
  // The call creates the database and hands it to the caller, who deletes it after the insert
  // below.
  ASSERT_EQ(db->wblock(written, recordId), Acad::eOk);
  AcDbObjectId inserted;
  const ACHAR* newName = "COPIES_AGAIN";
  // The last argument preserves the source database, so its contents are copied and it can still
  // be deleted normally afterwards.
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->insert(inserted, newName, written, true), Acad::eOk);
  delete written;
  AcDbBlockTableRecord* pRec = nullptr;
  ASSERT_EQ(acdbOpenObject(pRec, inserted, AcDb::kForRead), Acad::eOk);
  // The block holds the one line cloned into COPIES, which shows that the contents came through
  // both the wblock and the insert.
  EXPECT_EQ(pRec->numEntities(), 1);
  pRec->close();

  // wblock entities with a base point; save in a named format with a backup; read back.
  AcDbDatabase* out = nullptr;
  ASSERT_EQ(db->wblock(out, list, kSite), Acad::eOk);
  const std::string dir = quortest::FreshDir("callshape-blocks"), file = dir + "/piece.dxf";
  const AcDb::AcDbDwgVersion version = static_cast<AcDb::AcDbDwgVersion>(31);
  EXPECT_EQ(out->saveAs(file.c_str(), true, version, nullptr), Acad::eOk);
  // The same save is made twice on purpose. The first has no earlier file to keep; the second
  // finds piece.dxf and keeps it as piece.bak, which the next check looks for.
  EXPECT_EQ(out->saveAs(file.c_str(), true, version, nullptr), Acad::eOk);
  EXPECT_TRUE(std::ifstream(dir + "/piece.bak").good()) << "the first save kept as the backup";
  delete out;
  // A database that is to be filled from a file is made without default contents, so that what it
  // holds comes from the file.
  AcDbDatabase* reread = new AcDbDatabase(false, true);
  EXPECT_EQ(reread->readDwgFile(file.c_str(), AcDbDatabase::OpenMode(0x40), false, nullptr), Acad::eOk);
  const ACHAR* fileName = nullptr;
  EXPECT_EQ(reread->getFilename(fileName), Acad::eOk);
  delete reread;
}

TEST_F(BlockCalls, ReferencesAttributesAndTheirWalk) {
  auto* def = new AcDbAttributeDefinition(AcGePoint3d(1, 0, 0), "MH-1", "ID", "Manhole");
  auto* constant = new AcDbAttributeDefinition(AcGePoint3d(1, 1, 0), "C", "KIND", "Kind");
  // A constant attribute keeps its text in the block definition, so the placing loop must pass
  // over it.
  constant->setConstant(true);
  const AcDbObjectId recordId =
      AddBlock("MANHOLE", {new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 0.6), def, constant});
  // Placing: a reference with the definition's attributes, mirrored, scaled and turned.
  AcDbBlockReference* pRef = new AcDbBlockReference(kSite, recordId);
  pRef->setDatabaseDefaults();
  // The negative x factor mirrors the block, and the size is doubled on all axes. The attribute
  // placed below therefore goes through a transform that is more than a shift and a turn.
  pRef->setScaleFactors(AcGeScale3d(-2.0, 2.0, 2.0));
  pRef->setRotation(0.5);
  pRef->setNormal(AcGeVector3d::kZAxis);
  const AcDbObjectId refId = AddEntity(pRef);
  // AddEntity closed the reference, so the old pointer may not be used until the object is opened
  // again by its id.
  ASSERT_EQ(acdbOpenObject(pRef, refId, AcDb::kForWrite, false, AcDbBlockReference::desc()), Acad::eOk);
  AcDbBlockTableRecord* pRec = nullptr;
  ASSERT_EQ(acdbOpenObject(pRec, pRef->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* pIt = nullptr;
  pRec->newIterator(pIt);
  for (; !pIt->done(); pIt->step()) {
    AcDbEntity* pEnt = nullptr;
    if (pIt->getEntity(pEnt, AcDb::kForRead) != Acad::eOk) continue;
    AcDbAttributeDefinition* pDef = AcDbAttributeDefinition::cast(pEnt);
    // The cast gives null for the circle, so it and the constant definition are both skipped and
    // just the ID attribute is made.
    if (pDef && !pDef->isConstant()) {
      AcDbAttribute* pAtt = new AcDbAttribute;
      pAtt->setPropertiesFrom(pDef);
      // The definition is placed in block coordinates; the reference's transform carries it to the
      // drawing. With the mirroring, scale and turn, the attribute lands where the block's own
      // text would appear.
      pAtt->setAttributeFromBlock(pDef, pRef->blockTransform());
      pAtt->setTag(pDef->tagConst());
      pAtt->setTextString(pDef->textStringConst());
      // The attribute is in no drawing yet, so the database whose text styles it is to use is
      // passed in.
      pAtt->adjustAlignment(db);
      EXPECT_FALSE(pDef->isPreset());
      AcDbObjectId attId;
      // The reference takes ownership of the attribute, so afterwards it is closed and not
      // deleted.
      EXPECT_EQ(pRef->appendAttribute(attId, pAtt), Acad::eOk);
      pAtt->close();
    }
    pEnt->close();
  }
  delete pIt;
  pRec->close();
  EXPECT_DOUBLE_EQ(pRef->rotation(), 0.5);
  EXPECT_NEAR(pRef->position().x, kSite.x, Tol(kSite));
  AcGeMatrix3d xform = pRef->blockTransform();
  // Setting the transform just read must be accepted, even with its mirroring; this is a round
  // trip and moves nothing.
  EXPECT_EQ(pRef->setBlockTransform(xform), Acad::eOk);
  pRef->close();

  // The walk of the attributes a reference in the drawing owns.
  ASSERT_EQ(acdbOpenObject(pRef, refId, AcDb::kForWrite), Acad::eOk);
  const bool inDatabase = !pRef->objectId().isNull();
  ASSERT_TRUE(inDatabase);
  AcDbObjectIterator* pAttIt = pRef->attributeIterator();
  int walked = 0;
  // The arguments say forwards and skipping erased attributes.
  for (pAttIt->start(); !pAttIt->done(); pAttIt->step(false, true)) {
    AcDbAttribute* pAttribute = nullptr;
    if (pRef->openAttribute(pAttribute, pAttIt->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    // tag() returns a buffer that the caller must free, while tagConst(), used above, lends the
    // attribute's own string.
    ACHAR* tag = pAttribute->tag();
    EXPECT_STREQ(tag, "ID");
    acutDelBuffer(tag);
    // The attribute was opened for read, so it has to be upgraded before its text and visibility
    // can be set. Constant attributes are left as they are.
    if (!pAttribute->isConstant() && pAttribute->upgradeOpen() == Acad::eOk) {
      EXPECT_EQ(pAttribute->setTextString("MH-17"), Acad::eOk);
      EXPECT_EQ(pAttribute->setInvisible(true), Acad::eOk);
    }
    pAttribute->close();
    ++walked;
  }
  delete pAttIt;
  pRef->close();
  EXPECT_EQ(walked, 1) << "the constant definition gives no attribute";

  ASSERT_EQ(acdbOpenObject(pRef, refId, AcDb::kForRead), Acad::eOk);
  AcDbObjectIterator* pReadIt = pRef->attributeIterator();
  pReadIt->start();
  AcDbAttribute* pAttribute = nullptr;
  ASSERT_EQ(pRef->openAttribute(pAttribute, pReadIt->objectId(), AcDb::kForRead), Acad::eOk);
  ACHAR* text = pAttribute->textString();
  // The attribute was closed after the write and opened again, so this reads the value the drawing
  // holds and not one left in an open pointer.
  EXPECT_STREQ(text, "MH-17");
  acutDelBuffer(text);
  EXPECT_TRUE(pAttribute->isInvisible());
  pAttribute->close();
  delete pReadIt;
  // Exploding the reference: its pieces in no database, owned by the caller.
  AcArray<void*> pieces;
  EXPECT_EQ(pRef->explode(pieces), Acad::eOk);
  EXPECT_GE(pieces.length(), 1);
  // explode hands over new entities as untyped pointers. They are cast to the entity base before
  // the delete, since deleting a void pointer would run no destructor.
  for (void* piece : pieces) delete static_cast<AcDbEntity*>(piece);
  pRef->close();
}

TEST_F(BlockCalls, DimensionStylesAndArrowBlocks) {
  AcDbDimStyleTable* pTable = nullptr;
  ASSERT_EQ(db->getSymbolTable(pTable, AcDb::kForWrite), Acad::eOk);
  AcDbDimStyleTableRecord* pStyle = new AcDbDimStyleTableRecord;
  pStyle->setName("SITE-100");
  // Sizes are written as plotted size times 100, so an arrow of 2.5 on a 1:100 sheet becomes 250
  // in the drawing. The text height becomes 350 and the two 0.625 gaps 62.5.
  pStyle->setDimasz(2.5 * 100);
  pStyle->setDimtxt(3.5 * 100);
  // A tick size of zero leaves the arrow blocks in use; any larger value would draw ticks in their
  // place and make the arrow block set below idle.
  pStyle->setDimtsz(0.0);
  pStyle->setDimdle(0.0);
  pStyle->setDimexe(1.25 * 100);
  pStyle->setDimtvp(0.0);
  pStyle->setDimexo(0.625 * 100);
  pStyle->setDimgap(0.625 * 100);
  pStyle->setDimtofl(true);
  pStyle->setDimsoxd(false);
  pStyle->setDimtih(false);
  pStyle->setDimtoh(false);
  pStyle->setDimtix(true);
  pStyle->setDimjust(0);
  pStyle->setDimfit(3);
  pStyle->setDimatfit(3);
  pStyle->setDimtmove(0);
  pStyle->setDimzin(8);
  pStyle->setDimtad(1);
  pStyle->setDimdec(2);
  pStyle->setDimadec(0);
  pStyle->setDimlfac(1.0);
  pStyle->setDimtxsty(db->textstyle());
  pStyle->setDimtfac(0.8);
  pStyle->setDimclrt(AcCmColor());
  AcDbObjectId arrowId;
  // The style stores an object id for its arrow and not a name, so the named arrow has to be
  // resolved in this same drawing first.
  ASSERT_EQ(AcDmUtil::getArrowId("_Oblique", arrowId, db), Acad::eOk);
  pStyle->setDimblk(arrowId);
  AcDbObjectId styleId;
  ASSERT_EQ(pTable->add(styleId, pStyle), Acad::eOk);
  pTable->close();
  // The style is still open though its table is closed, as each is opened and closed by itself.
  // Dividing by the scale gives back the plotted size.
  EXPECT_DOUBLE_EQ(pStyle->dimasz() / 100, 2.5);
  const ACHAR* name = nullptr;
  pStyle->getName(name);
  EXPECT_STREQ(name, "SITE-100");
  EXPECT_EQ(pStyle->dimclrt().colorIndex(), AcCmColor().colorIndex());
  EXPECT_FALSE(pStyle->getDimblk().empty());
  pStyle->close();
  ASSERT_EQ(db->getSymbolTable(pTable, AcDb::kForRead), Acad::eOk);
  AcDbObjectId found;
  EXPECT_EQ(pTable->getAt("SITE-100", found), Acad::eOk);
  // The look-up by name must lead to the very id that the add returned.
  EXPECT_EQ(found, styleId);
  pTable->close();
}

// A jig as the drag and rectangle operations write one; compiled against the host's
// jig, run where the editor has input queued.
class RectJig : public AcEdJig {
 public:
  // The jig owns the polyline for its whole life: it is made here, lent out by entity() and
  // deleted in the destructor. Code that wants to keep the entity must clone it or the destructor
  // would delete it under its new owner.
  RectJig() { m_pEnt = new AcDbPolyline(4); }
  ~RectJig() override { delete m_pEnt; }
  AcEdJig::DragStatus sampler() override {
    setUserInputControls(0x82);
    setSpecialCursorType(m_bSecond ? 8 : 1);
    setKeywordList("Base");
    AcGePoint3d p;
    const AcEdJig::DragStatus st = acquirePoint(p);
    // An unmoved cursor reports no change, so the drag need not update and redraw for it. Other
    // statuses, such as a cancel, pass through unchanged even at the same point.
    if (st == AcEdJig::kNormal && p.isEqualTo(m_ptSecond)) return AcEdJig::kNoChange;
    m_ptSecond = p;
    return st;
  }
  // The polyline is left alone and success is reported, which lets the drag go on.
  bool update() override { return true; }
  AcDbEntity* entity() const override { return m_pEnt; }
  // Both dimension calls pass straight to the base class; they are overridden to check that the
  // signatures match the host's virtual functions.
  AcDbDimDataPtrArray* dimData(double dimScale) override { return AcEdJig::dimData(dimScale); }
  Acad::ErrorStatus setDimValue(const AcDbDimData* data, double value) override {
    return AcEdJig::setDimValue(data, value);
  }
  AcDbPolyline* m_pEnt;
  AcGePoint3d m_ptSecond;
  // Selects between the two cursor codes in sampler, 1 while false and 8 while true.
  bool m_bSecond = false;
};

// The drag callback as the library declares it: the offset it shows the set at.
double g_dragOffset[3] = {0, 0, 0};
// Fills a matrix that moves the dragged set to the cursor. The rotation part is the identity and
// the fourth column is the cursor less the stored offset: with an offset of (2, 0, 0) and the
// cursor at (5, 6, 0), the set shows shifted by (3, 6, 0). RTNORM tells the drag to use the
// matrix.
int dragmove(double* pt, double (*mt)[4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) mt[r][c] = r == c ? 1.0 : 0.0;
  for (int i = 0; i < 3; ++i) mt[i][3] = pt[i] - g_dragOffset[i];
  return RTNORM;
}

// Moves a set of entities by a drag and then runs the jig. The entities are gathered into a
// selection set, and the move applied is the picked point less the given one. It returns 1 when
// both the drag and the jig end normally, and 0 otherwise.
[[maybe_unused]] int DragShapes(const AcArray<AcDbObjectId>& ids, AcGePoint3d& result) {
  ads_name set;
  // Null for both the entity and the set creates an empty set, which the loop then fills. It has
  // to be freed at the end.
  acedSSAdd(nullptr, nullptr, set);
  for (AcDbObjectId id : ids) {
    ads_name name;
    if (acdbGetAdsName(name, id) != Acad::eOk) continue;
    // Mode 2 blanks the entity on the screen, so that its old image does not stand beside the one
    // being dragged.
    acedRedraw(name, 2);
    // The set is given as both source and result, so the entity is added in place and no further
    // set has to be freed.
    acedSSAdd(name, set, set);
  }
  int32_t n = 0;
  acedSSLength(set, &n);
  ads_point picked;
  const int st = acedDragGen(set, "\nPlace:", 0, dragmove, picked);
  AcGeMatrix3d matrix;
  matrix.setToTranslation(AcGePoint3d(picked[0], picked[1], picked[2]) - result);
  // The matrix type's entry array is passed as the plain 4 by 4 array that this call takes.
  acedXformSS(set, matrix.entry);
  acedSSFree(set);
  RectJig jig;
  jig.setDispPrompt("\nCorner:");
  AcEdJig::DragStatus status = jig.drag();
  return st == RTNORM && status == AcEdJig::kNormal ? 1 : 0;
}

using CreationCalls = SideDrawing;

TEST_F(CreationCalls, CurvesTextsAndLineTypesThroughTheAppendPath) {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  // Extended data is stored under a registered application name, so the registration has to come
  // before the first setXData.
  ASSERT_EQ(pDb->registerApplication("QUORCODE"), Acad::eOk);
  // Group 1001 opens the data with the application name, 1000 carries a string, and the closing 0
  // ends the argument list. The same list serves the line and the text, so it is freed after both
  // have it.
  resbuf* xdata = acutBuildList(1001, "QUORCODE", 1000, "kerb", 0);
  AcDbLayerTable* pLayers = nullptr;
  ASSERT_EQ(pDb->getSymbolTable(pLayers, AcDb::kForRead), Acad::eOk);
  AcDbObjectId layerId;
  ASSERT_EQ(pLayers->getAt("0", layerId), Acad::eOk);
  pLayers->close();

  AcDbLine* pLine = new AcDbLine(kSite, kSite + AcGeVector3d(30, 40, 0));
  pLine->setLayer(layerId, true, false);
  pLine->setLinetypeScale(2.0, true);
  pLine->setXData(xdata);
  // isA names the exact class, while isKindOf also accepts base classes; the line must answer to
  // both.
  EXPECT_TRUE(pLine->isA() == AcDbLine::desc());
  EXPECT_TRUE(pLine->isKindOf(AcDbEntity::desc()));
  const AcDbObjectId lineId = AddEntity(pLine, pDb);
  EXPECT_FALSE(lineId.isNull());

  AcDbCircle* pCircle = new AcDbCircle(kSite, AcGeVector3d(0, 0, 1), 12.5);
  const AcDbObjectId circleId = AddEntity(pCircle);
  AcDbArc* pArc = new AcDbArc;
  pArc->setCenter(kSite);
  pArc->setRadius(8);
  pArc->setStartAngle(0.25);
  pArc->setEndAngle(2.0);
  AddEntity(pArc);
  AddEntity(new AcDbPoint(kSite));

  // A line type the drawing lacks comes from the line-type file the host ships.
  AcDbLinetypeTable* pTypes = nullptr;
  ASSERT_EQ(pDb->getSymbolTable(pTypes, AcDb::kForRead), Acad::eOk);
  const bool had = pTypes->has("DASHED");
  // Closed before the load, which has to write the new record into this same table.
  pTypes->close();
  EXPECT_FALSE(had);
  pDb->loadLineTypeFile("DASHED", "acadiso.lin");
  ASSERT_EQ(pDb->getSymbolTable(pTypes, AcDb::kForRead), Acad::eOk);
  AcDbObjectId dashed;
  EXPECT_EQ(pTypes->getAt("DASHED", dashed), Acad::eOk);
  pTypes->close();

  AcDbText* pText = new AcDbText;
  pText->setTextString("K1+250");
  pText->setPosition(kSite);
  pText->setTextStyle(pDb->textstyle());
  pText->setHeight(3.5);
  pText->setWidthFactor(0.8);
  // With any justification other than left on the baseline, the alignment point fixes the text and
  // the position is worked out from it. The point is therefore set after the two modes and
  // adjusted once the style, height and width are known.
  pText->setHorizontalMode(AcDb::kTextCenter);
  pText->setVerticalMode(AcDb::kTextVertMid);
  pText->setAlignmentPoint(kSite);
  pText->setRotation(0.3);
  pText->setLayer(layerId, true, false);
  pText->setXData(xdata);
  pText->setDatabaseDefaults(pDb);
  pText->adjustAlignment(pDb);
  const AcDbObjectId textId = AddEntity(pText);
  AcDbMText* pMText = new AcDbMText;
  pMText->setLocation(kSite);
  pMText->setAttachment(AcDbMText::kMiddleCenter);
  // The doubled backslash is C++ escaping; the text itself holds the paragraph code of multiline
  // text and so shows two lines.
  pMText->setContents("two\\Plines");
  pMText->setTextHeight(2.5);
  pMText->setTextStyle(pDb->textstyle());
  AddEntity(pMText);
  acutRelRb(xdata);

  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(acdbOpenObject(pEnt, lineId, AcDb::kForWrite), Acad::eOk);
  // The offset (30, 40) gives a length of 50, and the whole numbers and quarter fractions of the
  // site let it be compared closely at these coordinates.
  EXPECT_DOUBLE_EQ(AcDbLine::cast(pEnt)->endPoint().distanceTo(kSite), 50.0);
  EXPECT_EQ(pEnt->setLinetype(dashed), Acad::eOk);
  resbuf* back = pEnt->xData("QUORCODE");
  ASSERT_NE(back, nullptr);
  // The first node of the list is the application name, so the string is in the node after it.
  EXPECT_STREQ(back->rbnext->resval.rstring, "kerb");
  // xData returns a list of its own that the caller frees, apart from the one given to setXData.
  acutRelRb(back);
  pEnt->close();
  AcDbText* pBack = nullptr;
  ASSERT_EQ(acdbOpenObject(pBack, textId, AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(pBack->alignmentPoint().x, kSite.x, Tol(kSite));
  pBack->close();
  EXPECT_FALSE(circleId.isNull());
}

TEST_F(CreationCalls, PolylinesRingsHatchesAndDimensions) {
  AcDbPolyline* pPline = new AcDbPolyline(4);
  const AcGePoint3d pts[] = {kSite, kSite + AcGeVector3d(10, 0, 0), kSite + AcGeVector3d(10, 10, 0)};
  for (int i = 0; i < 3; ++i) pPline->addVertexAt(i, AcGePoint2d(pts[i].x, pts[i].y), 0.0, 0.5, 0.5, 0);
  pPline->setClosed(true);
  AddEntity(pPline);
  // A ring: two half circles of bulge 1.
  AcDbPolyline* pRing = new AcDbPolyline(2);
  pRing->addVertexAt(0, AcGePoint2d(kSite.x - 2, kSite.y), 1.0, 0.4, 0.4, 0);
  pRing->addVertexAt(1, AcGePoint2d(kSite.x + 2, kSite.y), 1.0, 0.4, 0.4, 0);
  pRing->setClosed(true);
  double ringLength = 0, endParam = 0;
  // The end parameter of a polyline counts its segments, so it is 2 for this closed ring, and the
  // distance there is the full length. The vertices are 4 apart, which gives a radius of 2 and a
  // length of about 12.566.
  pRing->getEndParam(endParam);
  pRing->getDistAtParam(endParam, ringLength);
  EXPECT_NEAR(ringLength, 2 * M_PI * 2, 1e-9 * ringLength);
  AddEntity(pRing);

  AcDbHatch* pHatch = new AcDbHatch;
  pHatch->setNormal(AcGeVector3d(0, 0, 1));
  pHatch->setElevation(0);
  pHatch->setAssociative(true);
  pHatch->setPatternScale(1.0);
  pHatch->setPatternSpace(1.0);
  pHatch->setPatternAngle(0.0);
  pHatch->setPattern(AcDbHatch::kPreDefined, "ANSI31");
  AcGePoint2dArray vertices;
  AcGeDoubleArray bulges;
  // The loop takes one bulge for each vertex, so both arrays grow together; zero bulges make
  // straight sides.
  for (const AcGePoint3d& p : pts) vertices.append(AcGePoint2d(p.x, p.y)), bulges.append(0.0);
  ASSERT_EQ(pHatch->appendLoop(AcDbHatch::kDefault, vertices, bulges), Acad::eOk);
  // The pattern lines are computed from the pattern, scale and loop, so the evaluation has to
  // follow them all; the count after it shows that lines came out.
  ASSERT_EQ(pHatch->evaluateHatch(false), Acad::eOk);
  EXPECT_GT(pHatch->numHatchLines(), 0);
  AddEntity(pHatch);

  AcDbDimStyleTableRecord* pStyle = nullptr;
  ASSERT_EQ(acdbOpenObject(pStyle, db->dimstyle(), AcDb::kForRead), Acad::eOk);
  const AcDbObjectId styleId = pStyle->objectId();
  pStyle->close();
  AcDbRotatedDimension* pDim =
      new AcDbRotatedDimension(0.0, pts[0], pts[1], pts[0] + AcGeVector3d(0, -5, 0), nullptr, styleId);
  pDim->setDatabaseDefaults(db);
  EXPECT_EQ(pDim->setDimstyleData(styleId), Acad::eOk);
  // The mark stands for the measured value, so the text follows the geometry and is not fixed.
  pDim->setDimensionText("<>");
  pDim->setDimensionStyle(styleId);
  double measured = 0;
  EXPECT_EQ(pDim->measurement(measured), Acad::eOk);
  // At angle 0 the dimension measures along x, from the first point to one 10 further on. The
  // tolerance follows the coordinates: about 0.0005 at this x.
  EXPECT_NEAR(measured, 10.0, 1e-9 * kSite.x);
  AddEntity(pDim);
  // An aligned dimension measures along its own two points, here the diagonal of 10 by 10. The
  // three setters below give it the same points again.
  AcDbAlignedDimension* pAligned = new AcDbAlignedDimension(pts[0], pts[2], pts[1], nullptr, styleId);
  pAligned->setXLine1Point(pts[0]);
  pAligned->setXLine2Point(pts[2]);
  pAligned->setDimLinePoint(pts[1]);
  AddEntity(pAligned);
  // The chord point lies at (3, 4) from the centre, so the radius is 5. The diametric dimension
  // below takes the opposite points (3, 4) and (-3, -4), a diameter of 10.
  AddEntity(new AcDbRadialDimension(kSite, kSite + AcGeVector3d(3, 4, 0), 2.0, nullptr, styleId));
  AddEntity(new AcDbDiametricDimension(kSite + AcGeVector3d(3, 4, 0), kSite - AcGeVector3d(3, 4, 0), 2.0, nullptr,
                                       styleId));
  // The first point is the vertex, and the arms run to (10, 0) and (10, 10), an angle of 45
  // degrees. The two-line form below describes the same angle by two lines that share their start.
  AddEntity(new AcDb3PointAngularDimension(pts[0], pts[1], pts[2], pts[0] + AcGeVector3d(2, 2, 0), nullptr, styleId));
  AddEntity(new AcDb2LineAngularDimension(pts[0], pts[1], pts[0], pts[2], pts[0] + AcGeVector3d(4, 1, 0), nullptr,
                                          styleId));
}

TEST_F(CreationCalls, ImagesClipBoundariesGroupsAnonymousBlocksAndMaterials) {
  AcDbObjectId dictId = AcDbRasterImageDef::imageDictionary(db);
  // The drawing may have no image dictionary yet; it is created when the look-up gives a null id.
  if (dictId.isNull()) ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(db, dictId), Acad::eOk);
  AcDbDictionary* pDict = nullptr;
  ASSERT_EQ(acdbOpenObject(pDict, dictId, AcDb::kForWrite), Acad::eOk);
  AcDbRasterImageDef* pDef = new AcDbRasterImageDef;
  pDef->setSourceFileName("survey.png");
  pDef->load();
  AcDbObjectId defId;
  // The definition must be in the drawing before the image is tied to it, because the image refers
  // to it by the id given out here.
  ASSERT_EQ(pDict->setAt("SURVEY", pDef, defId), Acad::eOk);
  pDict->close();
  pDef->close();
  AcDbRasterImage* pImage = new AcDbRasterImage;
  pImage->setDatabaseDefaults(db);
  ASSERT_EQ(pImage->setImageDefId(defId), Acad::eOk);
  ASSERT_EQ(pImage->setOrientation(kSite, AcGeVector3d(100, 0, 0), AcGeVector3d(0, 50, 0)), Acad::eOk);
  AcGePoint3dArray corners;
  pImage->getVertices(corners);
  ASSERT_GE(corners.length(), 4);
  // The two vectors are the full width and height of the image, so the corner opposite the origin
  // lies at 100 in x and 50 in y from the site.
  EXPECT_NEAR(corners[2].x, kSite.x + 100, Tol(kSite));
  AddEntity(pImage);

  // A clip boundary on a reference, in the reference's block coordinates.
  const AcDbObjectId recordId = AddBlock("PLOT", {new AcDbLine(AcGePoint3d::kOrigin, AcGePoint3d(50, 0, 0))});
  const AcDbObjectId refId = AddEntity(new AcDbBlockReference(kSite, recordId));
  AcDbBlockReference* pRef = nullptr;
  ASSERT_EQ(acdbOpenObject(pRef, refId, AcDb::kForWrite, false, AcDbBlockReference::desc()), Acad::eOk);
  AcGePoint2dArray boundary;
  boundary.append(AcGePoint2d(0, -1)), boundary.append(AcGePoint2d(20, -1)), boundary.append(AcGePoint2d(20, 1));
  AcDbSpatialFilter* pFilter = new AcDbSpatialFilter;
  // The distances of 1e300 in front and behind stand for no depth limit, so the reference is
  // clipped by the outline alone. The last argument switches the clipping on.
  ASSERT_EQ(pFilter->setDefinition(boundary, AcGeVector3d::kZAxis, db->elevation(), 1e300, -1e300, true), Acad::eOk);
  // The filter is stored with the reference, so the reference must be open for write. The drawing
  // then owns the filter, which is closed and not deleted.
  EXPECT_EQ(AcDbIndexFilterManager::addFilter(pRef, pFilter), Acad::eOk);
  pFilter->close();
  EXPECT_EQ(db->pucsxdir(), AcGeVector3d::kXAxis);
  EXPECT_EQ(db->ucsydir(), AcGeVector3d::kYAxis);
  EXPECT_DOUBLE_EQ(db->pelevation(), 0);
  pRef->close();

  // A named group of two entities.
  AcArray<AcDbObjectId> ids;
  ids.append(AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0))));
  ids.append(refId);
  AcDbDictionary* pGroups = nullptr;
  ASSERT_EQ(db->getGroupDictionary(pGroups, AcDb::kForWrite), Acad::eOk);
  AcDbGroup* pGroup = new AcDbGroup();
  AcDbObjectId groupId;
  ASSERT_EQ(pGroups->setAt("KERBS", pGroup, groupId), Acad::eOk);
  pGroups->close();
  // The group joins its dictionary before it takes members, because each member records the group
  // by its object id and the group has none until then.
  ASSERT_EQ(pGroup->append(ids), Acad::eOk);
  EXPECT_EQ(pGroup->numEntities(), 2u);
  pGroup->close();

  // An anonymous block of copies and a reduced reference to it.
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(db->getSymbolTable(pTable, AcDb::kForWrite), Acad::eOk);
  AcDbBlockTableRecord* pAnon = new AcDbBlockTableRecord;
  // The name *U asks the table for a generated anonymous name, so the record must be found by its
  // id and not by this string.
  pAnon->setName("*U");
  AcDbObjectId anonId;
  ASSERT_EQ(pTable->add(anonId, pAnon), Acad::eOk);
  pTable->close();
  EXPECT_TRUE(pAnon->isAnonymous());
  pAnon->close();
  // The range runs from 0 to the number of ids, here 2, and the loop sets positions 0 and 1. The
  // status bar has to be restored afterwards or the meter would stay.
  acedSetStatusBarProgressMeter("blocks", 0, ids.length());
  for (int i = 0; i < ids.length(); ++i) acedSetStatusBarProgressMeterPos(i);
  acedRestoreStatusBar();
  AcDbBlockReference* pReduced = new AcDbBlockReference(kSite, anonId);
  pReduced->setScaleFactors(AcGeScale3d(0.5, 0.5, 0.5));
  EXPECT_DOUBLE_EQ(pReduced->scaleFactors().sx, 0.5);
  AddEntity(pReduced);

  AcDbMaterial* pMaterial = new AcDbMaterial;
  pMaterial->setName("Concrete");
  AcCmEntityColor colour;
  colour.setRGB(180, 180, 170);
  AcGiMaterialColor diffuse(colour);
  // Override makes the material use its own colour in place of the colour of the entity that
  // carries it.
  diffuse.setMethod(AcGiMaterialColor::kOverride);
  AcGiMaterialMap map;
  map.setSource(AcGiMaterialMap::kFile);
  map.setSourceFileName("concrete.png");
  pMaterial->setDiffuse(diffuse, map);
  AcDbDictionary* pMaterials = nullptr;
  ASSERT_EQ(db->getMaterialDictionary(pMaterials, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId materialId;
  // As with the image definition and the group, the dictionary takes ownership and gives the id;
  // the material stays open until its own close.
  ASSERT_EQ(pMaterials->setAt("Concrete", pMaterial, materialId), Acad::eOk);
  pMaterials->close();
  pMaterial->close();
  EXPECT_FALSE(materialId.isNull());
}

using OperationCalls = SideDrawing;

// The conversion of drawing curves to geometry curves, as the library writes it.
AcGeCurve3d* ToGeCurve(AcDbCurve* pCurve) {
  // Each branch tests the class and returns a new geometry curve that the caller must delete. A
  // curve of another class, or a spline without data, gives null, so callers have to check.
  if (pCurve->isKindOf(AcDbLine::desc())) {
    AcDbLine* l = AcDbLine::cast(pCurve);
    return new AcGeLineSeg3d(l->startPoint(), l->endPoint());
  }
  if (pCurve->isKindOf(AcDbArc::desc())) {
    AcDbArc* a = AcDbArc::cast(pCurve);
    // The perpendicular vector is the zero direction from which the start and end angles are
    // measured, so it must match the axis that the drawing's arc uses.
    return new AcGeCircArc3d(a->center(), a->normal(), a->normal().perpVector(), a->radius(), a->startAngle(),
                             a->endAngle());
  }
  if (pCurve->isKindOf(AcDbCircle::desc())) {
    AcDbCircle* c = AcDbCircle::cast(pCurve);
    return new AcGeCircArc3d(c->center(), c->normal(), c->radius());
  }
  if (pCurve->isKindOf(AcDbEllipse::desc())) {
    AcDbEllipse* e = AcDbEllipse::cast(pCurve);
    // The geometry arc takes unit directions and radii separately, so each axis vector is split
    // into its direction and its length.
    return new AcGeEllipArc3d(e->center(), e->majorAxis().normal(), e->minorAxis().normal(), e->majorAxis().length(),
                              e->minorAxis().length(), e->startAngle(), e->endAngle());
  }
  if (pCurve->isKindOf(AcDbSpline::desc())) {
    AcDbSpline* sp = AcDbSpline::cast(pCurve);
    if (sp->isNull()) return nullptr;
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knots, weights;
    double controlTol = 0, knotTol = 0;
    sp->getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlTol, knotTol);
    AcGeKnotVector knotVector(knots.length(), knots.asArrayPtr(), AcGeKnotVector::globalKnotTolerance);
    AcGeNurbCurve3d* nurb = new AcGeNurbCurve3d(degree, knotVector, controlPoints, periodic);
    if (closed) nurb->makeClosed();
    // Fit data, where the spline has it, takes over from the control points the curve was built
    // with. The fit tolerance becomes the point tolerance, and end tangents are passed on just
    // when the spline has them.
    if (sp->hasFitData()) {
      AcGePoint3dArray fitPoints;
      double fitTol = 0;
      bool tangents = false;
      AcGeVector3d startTangent, endTangent;
      sp->getFitData(fitPoints, degree, fitTol, tangents, startTangent, endTangent);
      AcGeTol tol;
      tol.setEqualPoint(fitTol);
      if (tangents) nurb->setFitData(fitPoints, startTangent, endTangent, tol);
      else nurb->setFitData(degree, fitPoints, tol);
    }
    return nurb;
  }
  if (pCurve->isKindOf(AcDbPolyline::desc())) {
    AcDbPolyline* pl = AcDbPolyline::cast(pCurve);
    AcGeVoidPointerArray pieces;
    // A closed polyline has one segment more, from the last vertex back to the first: four
    // vertices give 4 segments closed and 3 open.
    const unsigned int n = pl->isClosed() ? pl->numVerts() : pl->numVerts() - 1;
    for (unsigned int i = 0; i < n; ++i) {
      // Segments that are neither line nor arc, such as those between coincident vertices, add no
      // piece.
      if (pl->segType(i) == AcDbPolyline::kLine) {
        AcGeLineSeg3d seg;
        pl->getLineSegAt(i, seg);
        pieces.append(new AcGeLineSeg3d(seg));
      } else if (pl->segType(i) == AcDbPolyline::kArc) {
        AcGeCircArc3d arc;
        pl->getArcSegAt(i, arc);
        pieces.append(new AcGeCircArc3d(arc));
      }
    }
    auto* composite = new AcGeCompositeCurve3d(pieces);
    for (int i = 0; i < pieces.length(); ++i) delete static_cast<AcGeCurve3d*>(pieces[i]);  // it took copies
    return composite;
  }
  return nullptr;
}

TEST_F(OperationCalls, DrawingCurvesBecomeGeometryCurvesOfTheSameLength) {
  std::vector<AcDbCurve*> curves{
      new AcDbLine(kSite, kSite + AcGeVector3d(3, 4, 0)),
      new AcDbArc(kSite, 10, 0, M_PI / 2),
      new AcDbCircle(kSite, AcGeVector3d::kZAxis, 2),
      new AcDbEllipse(kSite, AcGeVector3d::kZAxis, AcGeVector3d(4, 0, 0), 0.5),
  };
  AcDbPolyline* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(kSite.x, kSite.y), 0, -1.0, -1.0, 0);
  // Bulge 1 on the middle vertex makes the second segment a half circle of radius 5, so the whole
  // length is 10 + 5 pi, about 25.708.
  pl->addVertexAt(1, AcGePoint2d(kSite.x + 10, kSite.y), 1.0, -1.0, -1.0, 0);
  pl->addVertexAt(2, AcGePoint2d(kSite.x + 20, kSite.y), 0, -1.0, -1.0, 0);
  curves.push_back(pl);
  AcGePoint3dArray fit;
  fit.append(kSite), fit.append(kSite + AcGeVector3d(5, 3, 0)), fit.append(kSite + AcGeVector3d(10, 0, 0));
  AcDbSpline* sp = new AcDbSpline;
  // Zero vectors as end tangents mean that none are prescribed, and the fit chooses its own end
  // directions.
  sp->setFitData(fit, 3, 0.0, AcGeVector3d::kIdentity, AcGeVector3d::kIdentity);
  curves.push_back(sp);
  // A full ellipse runs from 0 to 2 pi in angle as in parameter.
  EXPECT_NEAR(AcDbEllipse::cast(curves[3])->endAngle(), 2 * M_PI, 1e-12);
  for (AcDbCurve* c : curves) {
    // Adds the class name to any failure in the loop, since the checks themselves are the same for
    // each curve.
    SCOPED_TRACE(c->isA()->name());
    AcGeCurve3d* ge = ToGeCurve(c);
    ASSERT_NE(ge, nullptr);
    double start = 0, end = 0, length = 0;
    c->getStartParam(start);
    c->getEndParam(end);
    c->getDistAtParam(end, length);
    AcGeInterval range;
    ge->getInterval(range);
    // The two lengths come by separate ways: the drawing's curve by distance at its end parameter,
    // the geometry curve over its own interval. Their parameters need not agree, but the lengths
    // must, within one part in a million.
    EXPECT_NEAR(ge->length(range.lowerBound(), range.upperBound()), length, 1e-6 * std::max(1.0, length));
    delete ge;
    // These curves were never appended to the drawing, so the test owns them and deletes them.
    delete c;
  }
}

TEST_F(OperationCalls, PolylineConversionJoiningSplittingAndVertexWidths) {
  // A 2-D polyline in the drawing read vertex by vertex and given widths.
  AcGePoint3dArray corners;
  corners.append(kSite), corners.append(kSite + AcGeVector3d(10, 0, 0)), corners.append(kSite + AcGeVector3d(10, 5, 0));
  // The polyline starts with widths of 0.2, which lets the reads below be told from the 0.5
  // written to it later.
  AcDb2dPolyline* p2 = new AcDb2dPolyline(AcDb::k2dSimplePoly, corners, 0.0, false, 0.2, 0.2, nullptr, nullptr);
  const AcDbObjectId p2Id = AddEntity(p2);
  AcDb2dPolyline* pline = nullptr;
  ASSERT_EQ(acdbOpenObject(pline, p2Id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(pline->polyType(), AcDb::k2dSimplePoly);
  AcDbObjectIterator* pIt = pline->vertexIterator();
  AcDbPolyline* light = new AcDbPolyline;
  int k = 0;
  for (pIt->start(); !pIt->done(); pIt->step()) {
    AcDb2dVertex* vertex = nullptr;
    if (pline->openVertex(vertex, pIt->objectId(), AcDb::kForWrite, false) != Acad::eOk) continue;
    // The position is asked of the polyline and not read from the vertex, since the polyline knows
    // the coordinate system its vertices are kept in.
    const AcGePoint3d p = pline->vertexPosition(*vertex);
    // The widths are read before the two setters below change them, so the light copy gets 0.2 and
    // the original ends with 0.5.
    light->addVertexAt(k++, AcGePoint2d(p.x, p.y), vertex->bulge(), vertex->startWidth(), vertex->endWidth(), 0);
    EXPECT_EQ(vertex->vertexType(), AcDb::k2dVertex);
    vertex->setStartWidth(0.5);
    vertex->setEndWidth(0.5);
    vertex->close();
  }
  delete pIt;
  light->setPropertiesFrom(pline, true);
  light->setElevation(pline->elevation());
  // This read too has to come before the default widths are raised to 0.5.
  light->setConstantWidth(pline->defaultStartWidth());
  pline->setDefaultStartWidth(0.5);
  pline->setDefaultEndWidth(0.5);
  pline->setLineWeight(AcDb::kLnWt050, true);
  pline->close();
  ASSERT_EQ(light->numVerts(), 3u);

  // Join end to end: reverse the light one, move points and bulges.
  AcGePoint3d start, end;
  light->getStartPoint(start);
  light->getEndPoint(end);
  EXPECT_NEAR(end.distanceTo(corners[2]), 0, Tol(kSite));
  AcGePoint2d v;
  double bulge = 0;
  light->getPointAt(0, v);
  light->getBulgeAt(0, bulge);
  light->setPointAt(0, v);
  light->setBulgeAt(light->numVerts() - 1, bulge);
  // A vertex is added at the end and removed again, and the point written back above is unchanged,
  // so the three corners that the later checks rely on still stand.
  light->addVertexAt(light->numVerts(), AcGePoint2d(kSite.x, kSite.y + 5), 0.0, -1.0, -1.0, 0);
  light->removeVertexAt(light->numVerts() - 1);

  // Split at a point, then break into pieces with their widths and elevation.
  double param = 0;
  const AcGePoint3d mid = kSite + AcGeVector3d(5, 0, 0);
  ASSERT_EQ(light->getParamAtPoint(mid, param), Acad::eOk);
  // The parameter counts segments and runs evenly within a straight one, so 5 along the first leg
  // of 10 is 0.5.
  EXPECT_NEAR(param, 0.5, 1e-9);
  AcGePoint3dArray at;
  at.append(mid);
  AcArray<void*> pieces;
  ASSERT_EQ(light->getSplitCurves(at, pieces), Acad::eOk);
  // One inner point of an open polyline gives two pieces, which belong to the caller and are
  // deleted in the loop.
  EXPECT_EQ(pieces.length(), 2);
  for (void* piece : pieces) {
    // The pointers are untyped, so they are first cast back to the entity base and then checked
    // for the actual class.
    AcDbPolyline* pp = AcDbPolyline::cast(static_cast<AcDbEntity*>(piece));
    ASSERT_NE(pp, nullptr);
    double width = 0;
    pp->getConstantWidth(width);
    pp->setConstantWidth(width);
    pp->setElevation(light->elevation());
    pp->setThickness(light->thickness());
    delete pp;
  }
  // Converting through a copy, the source kept.
  AcDbEntity* source = AcDbEntity::cast(light->clone());
  AcDbPolyline* converted = new AcDbPolyline;
  AcDb2dPolyline* from = new AcDb2dPolyline(AcDb::k2dSimplePoly, corners, 0.0, true, 0.0, 0.0, nullptr, nullptr);
  AcDbEntity* fromEnt = from;
  // The second argument says not to take over the source's identity in a drawing. Neither polyline
  // is in one, so both are still the test's to delete.
  EXPECT_EQ(converted->convertFrom(fromEnt, false), Acad::eOk);
  EXPECT_EQ(converted->numVerts(), 3u);
  EXPECT_TRUE(converted->isClosed());
  delete converted;
  delete fromEnt;
  delete source;
  AcGePoint3d nearest;
  EXPECT_EQ(light->getClosestPointTo(kSite + AcGeVector3d(4, -3, 0), nearest, false), Acad::eOk);
  // The point lies beside the first leg, so the nearest one is straight across at 4 along it and
  // not at a vertex.
  EXPECT_NEAR(nearest.distanceTo(kSite + AcGeVector3d(4, 0, 0)), 0, Tol(kSite));
  double length = 0, endParam = 0;
  light->getEndParam(endParam);
  light->getDistAtParam(endParam, length);
  AcGePoint3d along;
  // The legs are 10 and 5 long, so half of 15 is 7.5 and falls on the first leg.
  light->getPointAtDist(length / 2, along);
  EXPECT_NEAR(along.x, kSite.x + 7.5, Tol(kSite)) << "10 along the first leg, 5 up the second";
  delete light;
}

TEST_F(OperationCalls, NamedGroupsThroughTheReactorsOfTheirMembers) {
  const AcDbObjectId a = AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(1, 0, 0)));
  const AcDbObjectId b = AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(0, 1, 0)));
  AcDbDictionary* pGroups = nullptr;
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(pGroups, AcDb::kForWrite), Acad::eOk);
  AcDbGroup* pGroup = new AcDbGroup;
  AcDbObjectId groupId;
  // The name * asks the dictionary for a generated one, which starts with *A as checked below.
  ASSERT_EQ(pGroups->setAt("*", pGroup, groupId), Acad::eOk);
  pGroup->setAnonymous();
  // Appending also puts the group on the entity as a persistent reactor; the search from the
  // entity back to its groups depends on that link.
  pGroup->append(a);
  pGroup->append(b);
  pGroup->close();
  EXPECT_FALSE(pGroups->has("KERB"));
  pGroups->close();

  // From an entity to its groups: the persistent reactors that are groups.
  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(acdbOpenObject(pEnt, a, AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> groups;
  // The list pointer is null for an entity without reactors. Its entries may also be transient
  // reactors, which have no object id, so each is tested before its id is taken.
  if (const AcArray<void*>* reactors = pEnt->reactors())
    for (int i = 0; i < reactors->length(); ++i)
      if (acdbIsPersistentReactor(reactors->at(i))) groups.push_back(acdbPersistentReactorObjectId(reactors->at(i)));
  ASSERT_EQ(groups, std::vector<AcDbObjectId>{groupId});
  // Leaving the group: the reactor off the entity, the entity off the group.
  ASSERT_EQ(pEnt->upgradeOpen(), Acad::eOk);
  // The link has two ends: the reactor on the entity and the entry in the group. Both are taken
  // off, or one side would still name the other.
  ASSERT_EQ(pEnt->removePersistentReactor(groupId), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(pGroup, groupId, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(pGroup->remove(a), Acad::eOk);
  AcArray<AcDbObjectId> members;
  pGroup->allEntityIds(members);
  // The second line remains, since just the first was taken out.
  EXPECT_EQ(members.length(), 1);
  EXPECT_EQ(pGroup->name().substr(0, 2), "*A");
  pGroup->close();
  pEnt->close();
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(pGroups, AcDb::kForWrite), Acad::eOk);
  AcDbObject* pObj = nullptr;
  // The group's name while its dictionary is open for write.
  AcDbGroup* pNamed = nullptr;
  ASSERT_EQ(acdbOpenObject(pNamed, groupId, AcDb::kForRead), Acad::eOk);
  // The name is copied into a string of its own, so it stays valid after the group is closed and
  // can serve the look-up below.
  const std::string groupName = pNamed->name();
  pNamed->close();
  EXPECT_EQ(groupName.substr(0, 2), "*A");
  // The dictionary opens the object itself and returns it through the base pointer; it is open for
  // write because erase changes it.
  ASSERT_EQ(pGroups->getAt(groupName.c_str(), pObj, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(pObj->erase(true), Acad::eOk);
  pObj->close();
  pGroups->close();
}

TEST_F(OperationCalls, LookUpByClassAndDxfNameSelectionEraseCopyAndDrawOrder) {
  const AcDbObjectId line = AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(10, 0, 0)));
  const AcDbObjectId circle = AddEntity(new AcDbCircle(kSite, AcGeVector3d::kZAxis, 3));
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
  ASSERT_NE(classes, nullptr);
  AcRxClass* wanted = AcRxClass::cast(classes->at("AcDbCurve"));
  ASSERT_NE(wanted, nullptr);
  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(acdbOpenObject(pEnt, circle, AcDb::kForRead), Acad::eOk);
  // The class is found by name at run time and not by its C++ type, and the circle must count as
  // derived from it.
  EXPECT_TRUE(pEnt->isA()->isDerivedFrom(wanted));
  EXPECT_STREQ(pEnt->isA()->dxfName(), "CIRCLE");
  EXPECT_STREQ(pEnt->isA()->name(), "AcDbCircle");
  EXPECT_EQ(pEnt->objectId(), circle);
  pEnt->close();

  // The selection functions on the drawing: everything, then by filter.
  ads_name set;
  resbuf* filter = acutBuildList(RTDXF0, "CIRCLE", 0);
  // Mode X searches the whole drawing without any picking. The line is there too, so a count of
  // one shows that the filter was applied; the filter list can be freed once the call returns.
  const int st = acedSSGet("X", nullptr, nullptr, filter, set);
  acutRelRb(filter);
  ASSERT_EQ(st, RTNORM);
  int32_t n = 0;
  acedSSLength(set, &n);
  ASSERT_EQ(n, 1);
  ads_name ent;
  ASSERT_EQ(acedSSName(set, 0, ent), RTNORM);
  AcDbObjectId picked;
  // A selection set holds names of its own kind, so the entry has to be turned into an object id
  // before it can be compared.
  ASSERT_EQ(acdbGetObjectId(picked, ent), Acad::eOk);
  EXPECT_EQ(picked, circle);
  acedSSFree(set);
  ads_point from = {kSite.x, kSite.y, 0}, to;
  acutPolar(from, M_PI / 2, 2.0, to);
  EXPECT_NEAR(to[1], kSite.y + 2, Tol(kSite));

  // Erase and restore, a copy mirrored, rotated, scaled and moved.
  AcDbObject* pObj = nullptr;
  ASSERT_EQ(acdbOpenObject(pObj, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(pObj->erase(true), Acad::eOk);
  EXPECT_TRUE(pObj->isErased());
  // Erasing just marks the object, so passing false while it is open brings it back, and it can
  // then be cloned.
  ASSERT_EQ(pObj->erase(false), Acad::eOk);
  AcDbEntity* pCopy = AcDbEntity::cast(pObj->clone());
  pObj->close();
  ASSERT_NE(pCopy, nullptr);
  AcGeMatrix3d m;
  m.setToMirroring(AcGePlane(kSite, AcGeVector3d::kXAxis));
  pCopy->transformBy(m);
  m.setToRotation(M_PI / 2, AcGeVector3d::kZAxis, kSite);
  pCopy->transformBy(m);
  m.setToScaling(2.0, kSite);
  pCopy->transformBy(m);
  // The matrix still holds the scaling, and setTranslation replaces just the translation part, so
  // it is cleared first.
  m.setToIdentity();
  m.setTranslation(AcGeVector3d(0, 1, 0));
  pCopy->transformBy(m);
  // Traced from the site, the end (10, 0) is mirrored to (-10, 0), turned to (0, -10), scaled to
  // (0, -20) and moved to (0, -19).
  EXPECT_NEAR(AcDbLine::cast(pCopy)->endPoint().y, kSite.y - 20 + 1, Tol(kSite));
  const AcDbObjectId copyId = AddEntity(pCopy);

  // Draw order through the space's sort table in its extension dictionary.
  AcDbBlockTableRecord* pSpace = nullptr;
  ASSERT_EQ(acdbOpenObject(pSpace, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  // A space need not have an extension dictionary, so it is made before the sort table is looked
  // up in it.
  if (pSpace->extensionDictionary().isNull()) pSpace->createExtensionDictionary();
  AcDbDictionary* pXDict = nullptr;
  ASSERT_EQ(acdbOpenObject(pXDict, pSpace->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  AcDbSortentsTable* pSort = nullptr;
  // The look-up fills a base class pointer, hence the cast. When there is no sort table yet, one
  // is made, stored under the key and told which block it sorts.
  if (pXDict->getAt("ACAD_SORTENTS", (AcDbObject*&)pSort, AcDb::kForWrite) != Acad::eOk) {
    pSort = new AcDbSortentsTable;
    AcDbObjectId sortId;
    ASSERT_EQ(pXDict->setAt("ACAD_SORTENTS", pSort, sortId), Acad::eOk);
    pSort->setBlockId(pSpace->objectId());
  }
  AcArray<AcDbObjectId> top;
  top.append(line);
  EXPECT_EQ(pSort->moveToTop(top), Acad::eOk);
  AcArray<AcDbObjectId> bottom;
  bottom.append(copyId);
  EXPECT_EQ(pSort->moveToBottom(bottom), Acad::eOk);
  bool before = false;
  pSort->firstEntityIsDrawnBeforeSecond(copyId, line, before);
  // Drawing goes from bottom to top, so the copy sent to the bottom comes before the line brought
  // to the top.
  EXPECT_TRUE(before);
  pSort->close();
  pXDict->close();
  pSpace->close();
}

TEST_F(OperationCalls, ColoursExtentsIntersectionsContainmentAndLineTypes) {
  AcDbCircle* pCircle = new AcDbCircle(kSite, AcGeVector3d::kZAxis, 5);
  AcCmColor colour;
  colour.setColorIndex(1);
  pCircle->setColor(colour, true);
  colour.setRGB(10, 200, 30);
  pCircle->setColor(colour, true);
  EXPECT_EQ(pCircle->color().red(), 10);
  // Index 256 means by layer, so it replaces the true colour set just before, and the colour seen
  // is that of the layer.
  pCircle->setColorIndex(256, true);
  EXPECT_EQ(pCircle->colorIndex(), 256);
  const AcDbObjectId circleId = AddEntity(pCircle);
  AcDbLayerTableRecord* pLayer = nullptr;
  ASSERT_EQ(acdbOpenObject(pCircle, circleId, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(pLayer, pCircle->layerId(), AcDb::kForRead), Acad::eOk);
  // The circle lies on the default layer 0, whose colour index is 7.
  EXPECT_EQ(pLayer->color().colorIndex(), 7);
  pLayer->close();

  // Extents: the entity's own box, a reference's best fit, the boxes added up.
  AcDbExtents box, all;
  ASSERT_EQ(pCircle->getGeomExtents(box), Acad::eOk);
  EXPECT_NEAR(box.minPoint().x, kSite.x - 5, Tol(kSite));
  all.addExt(box);
  const AcDbObjectId recordId = AddBlock("PEG", {new AcDbLine(AcGePoint3d::kOrigin, AcGePoint3d(2, 0, 0))});
  AcDbBlockReference* pRef = new AcDbBlockReference(kSite + AcGeVector3d(20, 0, 0), recordId);
  AcDbExtents fit;
  // The reference is measured without being in a drawing, through the block it names, so the test
  // still owns it and deletes it.
  ASSERT_EQ(pRef->geomExtentsBestFit(fit, AcGeMatrix3d::kIdentity), Acad::eOk);
  EXPECT_NEAR(fit.maxPoint().x, kSite.x + 22, Tol(kSite));
  all.addExt(fit);
  // The circle starts at -5 and the block's line ends at 20 + 2, both from the site, so the joined
  // box is 27 wide.
  EXPECT_NEAR(all.maxPoint().x - all.minPoint().x, 27, Tol(kSite));
  delete pRef;

  // Intersections of two entities and of 2-D geometry.
  AcDbLine* pLine = new AcDbLine(kSite - AcGeVector3d(10, 0, 0), kSite + AcGeVector3d(10, 0, 0));
  AcArray<AcGePoint3d> list;
  ASSERT_EQ(pCircle->intersectWith(pLine, AcDb::kOnBothOperands, list), Acad::eOk);
  // The line runs from -10 to 10 through the centre of a circle of radius 5, so it crosses at -5
  // and at 5, both within the line.
  EXPECT_EQ(list.length(), 2);
  AcDbCurve* projection = nullptr;
  ASSERT_EQ(pLine->getProjectedCurve(AcGePlane::kXYPlane, AcGeVector3d::kZAxis, projection), Acad::eOk);
  // The projection is a new curve that the caller owns.
  delete projection;
  AcGeTol tol;
  tol.setEqualPoint(1e-6);
  AcGeLineSeg2d a(AcGePoint2d(0, 0), AcGePoint2d(2, 2)), b(AcGePoint2d(0, 2), AcGePoint2d(2, 0));
  AcGePoint2d cross;
  EXPECT_TRUE(a.intersectWith(b, cross, tol));
  AcGeCircArc2d arc(AcGePoint2d(1, 1), 1.0);
  int count = 0;
  AcGePoint2d p1, p2;
  // The segment runs through the centre (1, 1) and reaches about 1.41 either way, past the radius
  // of 1, so both crossings lie on it.
  EXPECT_TRUE(arc.intersectWith(a, count, p1, p2, tol));
  EXPECT_EQ(count, 2);

  // Containment: a region from the circle, its boundary representation asked.
  AcArray<void*> curves, regions;
  curves.append(pCircle);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  ASSERT_EQ(regions.length(), 1);
  AcBrBrep brep;
  ASSERT_EQ(brep.set(*static_cast<AcDbRegion*>(regions[0])), AcBr::eOk);
  AcBr::Relation inside = AcBr::kUnknown, outside = AcBr::kUnknown;
  // The point (1, 1) is about 1.41 from the centre and the next one 9, against a radius of 5, so
  // the two answers are clear of the edge.
  brep.getPointRelationToBrep(kSite + AcGeVector3d(1, 1, 0), inside);
  brep.getPointRelationToBrep(kSite + AcGeVector3d(9, 0, 0), outside);
  EXPECT_EQ(inside, AcBr::kInside);
  EXPECT_EQ(outside, AcBr::kOutside);
  for (void* r : regions) delete static_cast<AcDbEntity*>(r);
  AcGePoint3d nearest;
  ASSERT_EQ(pCircle->getClosestPointTo(kSite + AcGeVector3d(0, 9, 0), nearest, false), Acad::eOk);
  // The given point lies 9 above the centre, and the nearest one on the circle is straight below
  // it at 5.
  EXPECT_NEAR(nearest.y, kSite.y + 5, Tol(kSite));
  pCircle->close();
  delete pLine;

  // Line type look-up by name.
  AcDbLinetypeTable* pTypes = nullptr;
  ASSERT_EQ(db->getSymbolTable(pTypes, AcDb::kForRead), Acad::eOk);
  AcDbObjectId continuous;
  EXPECT_EQ(pTypes->getAt("CONTINUOUS", continuous), Acad::eOk);
  pTypes->close();
  EXPECT_FALSE(continuous.isNull());
}

// The copy of text and attribute properties, in the order the library copies them.
void CopyTextProps(AcDbText* target, const AcDbText* source) {
  target->setMirroredInX(source->isMirroredInX());
  target->setMirroredInY(source->isMirroredInY());
  target->setAlignmentPoint(source->alignmentPoint());
  target->setHeight(source->height());
  target->setNormal(source->normal());
  target->setOblique(source->oblique());
  target->setPosition(source->position());
  target->setRotation(source->rotation());
  target->setTextString(source->textStringConst());
  target->setTextStyle(source->textStyle());
  target->setThickness(source->thickness());
  target->setWidthFactor(source->widthFactor());
  target->setHorizontalMode(source->horizontalMode());
  target->setVerticalMode(source->verticalMode());
  // Any justification but left on the baseline is held by the alignment point, so it is set again
  // now that the modes are in place and the position has been written. For left baseline text the
  // position rules and this is skipped.
  if (source->horizontalMode() != AcDb::kTextLeft || source->verticalMode() != AcDb::kTextBase)
    target->setAlignmentPoint(source->alignmentPoint());
  AcDbDatabase* pDb = target->database();
  // The adjustment needs a drawing for its text styles, and one that both texts share. For texts
  // outside any drawing, as in the test below, the step is left out.
  if (pDb && pDb == source->database()) target->adjustAlignment(pDb);
}

TEST_F(OperationCalls, TextAndAttributePropertiesAreCopiedMirroringIncluded) {
  AcDbAttribute* source = new AcDbAttribute;
  source->setTextString("KERB");
  source->setTag("CODE");
  source->setFieldLength(12);
  source->setInvisible(true);
  source->setHeight(2.5);
  source->setPosition(kSite);
  source->setHorizontalMode(AcDb::kTextCenter);
  source->setAlignmentPoint(kSite);
  // The mirroring is set on an attribute and must come through a copy made by way of the text base
  // class.
  source->setMirroredInX(true);
  AcDbText* text = new AcDbText;
  CopyTextProps(text, source);
  EXPECT_TRUE(text->isMirroredInX());
  EXPECT_FALSE(text->isMirroredInY());
  EXPECT_EQ(text->horizontalMode(), AcDb::kTextCenter);
  AcDbAttribute* target = new AcDbAttribute;
  target->setFieldLength(source->fieldLength());
  target->setInvisible(source->isInvisible());
  // An attribute's tag, field length and visibility are not text properties, so CopyTextProps does
  // not carry them and they are copied one by one.
  target->setTag(source->tagConst());
  EXPECT_EQ(target->fieldLength(), 12);
  EXPECT_TRUE(target->isInvisible());
  // A backwards text's ink lies on the other side of its alignment point.
  AcDbText plain;
  CopyTextProps(&plain, source);
  // The same text without mirroring serves as the measure for the mirrored one.
  plain.setMirroredInX(false);
  AcDbExtents mirrored, straight;
  ASSERT_EQ(text->getGeomExtents(mirrored), Acad::eOk);
  ASSERT_EQ(plain.getGeomExtents(straight), Acad::eOk);
  // Mirroring swaps the sides about the alignment point: if the straight text ran from -4 to 6
  // around it, the mirrored one would run from -6 to 4, so its least x is the other's greatest
  // with the sign changed.
  EXPECT_NEAR(mirrored.minPoint().x - kSite.x, kSite.x - straight.maxPoint().x, 1e-6);
  // The text box of the library's fallback: a style made for the measurement.
  AcGiTextStyle style;
  style.setFileName("txt.shx");
  style.setTextSize(text->height());
  style.setXScale(text->widthFactor());
  style.setObliquingAngle(0);
  style.setTrackingPercent(0);
  style.setBackward(false);
  style.setUpsideDown(false);
  style.setVertical(false);
  style.setUnderlined(false);
  style.setOverlined(false);
  style.setStrikethrough(false);
  // The record is loaded after all settings are made, so that the measurement uses them.
  style.loadStyleRec();
  // The length -1 means the whole string up to its end.
  const AcGePoint2d size = style.extents(text->textStringConst(), true, -1, false, nullptr);
  EXPECT_GE(size.x, 0);
  delete source;
  delete text;
  delete target;
}

TEST_F(OperationCalls, DrawingFilesAsBlocksThePreviewModuleAndTheSupportPath) {
  cadhost::Host host;
  AcDbBlockTableRecord* pRec = nullptr;
  const AcDbObjectId recordId = AddBlock("XREF_SITE", {});
  ASSERT_EQ(acdbOpenObject(pRec, recordId, AcDb::kForWrite), Acad::eOk);
  pRec->setPathName("survey/site.dxf");
  const ACHAR* path = nullptr;
  pRec->pathName(path);
  EXPECT_STREQ(path, "survey/site.dxf");
  pRec->close();
  // The preview maker of the host's block module, loaded on demand and found by name.
  ASSERT_TRUE(acrxLoadModule("AcBlock.arx", false, false));
  using MakePreview = Acad::ErrorStatus (*)(AcDbDatabase*, const ACHAR*);
  auto make = reinterpret_cast<MakePreview>(plat::GetProcAddress(plat::GetModuleHandle("AcBlock.arx"),
                                                                 "acdbMakeDrawingPreview"));
  // The function is found by its exported name and cast to the expected signature, so a null
  // result has to stop the test before the call.
  ASSERT_NE(make, nullptr);
  // Gives the preview something to show; the block made above is empty.
  AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(40, 30, 0)));
  EXPECT_EQ(make(db, nullptr), Acad::eOk);
  EXPECT_FALSE(db->thumbnailDib().empty());
  // The support path through the application's dispatch interface.
  plat::IDispatch* pDisp = acedGetAcadWinApp()->GetIDispatch(true);
  IAcadApplication* pApp = nullptr;
  ASSERT_EQ(plat::QueryInterfaceAs(pDisp, &pApp), plat::S_OK);
  const std::string before = pApp->Preferences()->Files()->SupportPath();
  pApp->Preferences()->Files()->SetSupportPath(before + ";/srv/quorcode/support");
  EXPECT_NE(pApp->Preferences()->Files()->SupportPath().find("/srv/quorcode/support"), std::string::npos);
  // The support path belongs to the application and not to the side drawing, so the fixture would
  // not restore it; it is put back here from the saved copy.
  pApp->Preferences()->Files()->SetSupportPath(before);
  pApp->Release();
  pDisp->Release();
}

// Calls that need a person at the editor: compiled here, run by the editor's own tests.
[[maybe_unused]] int InteractiveShapes(const AcArray<AcGePoint3d>& polygon) {
  ads_name picked;
  ads_point where;
  int n = acedEntSel("\nPick:", picked, where);
  resbuf* points = nullptr;
  resbuf* tail = nullptr;
  // Builds a linked list of points. The first node becomes the head and each later one is hung on
  // the tail, so the order of the polygon is kept; an empty polygon leaves the list null.
  for (const AcGePoint3d& p : polygon) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    rb->resval.rpoint[0] = p.x, rb->resval.rpoint[1] = p.y, rb->resval.rpoint[2] = p.z;
    (points ? tail->rbnext : points) = rb;
    tail = rb;
  }
  ads_name set;
  resbuf* filter = acutBuildList(RTDXF0, "INSERT", 0);
  n += acedSSGet("CP", points, nullptr, nullptr, set);
  // CP takes what the polygon encloses or crosses, WP just what lies wholly inside; this second
  // call also limits the choice to block references.
  n += acedSSGet("WP", points, nullptr, filter, set);
  acutRelRb(points);
  acutRelRb(filter);
  acedSSFree(set);
  // The list plays the command's prompts in order: the command, the picked entity, an empty answer
  // that ends the selection, and the option that brings it to the front.
  resbuf* cmd = acutBuildList(RTSTR, "_.DRAWORDER", RTENAME, picked, RTSTR, "", RTSTR, "_F", 0);
  n += acedCmdS(cmd);
  acutRelRb(cmd);
  return n;
}

}  // namespace
}  // namespace blockcalls
