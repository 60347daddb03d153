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

namespace {

const AcGePoint3d kSite(512345.5, 4012345.25, 0);

// Site sizes: a tolerance relative to the coordinates measured.
double Tol(const AcGePoint3d& p) { return 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)}); }

// A side drawing made the working one for the test, the earlier one put back.
class SideDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(db);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(saved_);
    delete db;
  }

  // The library's append path: the current space's record by name, opened for write.
  AcDbObjectId AddEntity(AcDbEntity* entity, AcDbDatabase* database = nullptr) {
    if (!database) database = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* pTable = nullptr;
    if (database->getSymbolTable(pTable, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbBlockTableRecord* pRecord = nullptr;
    const Acad::ErrorStatus es = pTable->getAt(ACDB_MODEL_SPACE, pRecord, AcDb::kForWrite, false);
    pTable->close();
    if (es != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectId id;
    if (pRecord->appendAcDbEntity(id, entity) != Acad::eOk) id = AcDbObjectId::kNull;
    pRecord->close();
    if (!id.isNull()) entity->close();
    return id;
  }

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

  AcDbDatabase* db = new AcDbDatabase(true, true);

 private:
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
  AcDbBlockTableIterator* pIt = nullptr;
  ASSERT_EQ(pTable->newIterator(pIt), Acad::eOk);
  int records = 0;
  for (pIt->start(); !pIt->done(); pIt->step()) {
    AcDbBlockTableRecord* pRec = nullptr;
    ASSERT_EQ(pIt->getRecord(pRec, AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    pRec->getName(name);
    if (pRec->isLayout()) {
      AcDbLayout* pLayout = nullptr;
      ASSERT_EQ(acdbOpenObject(pLayout, pRec->getLayoutId(), AcDb::kForRead), Acad::eOk);
      const ACHAR* layoutName = nullptr;
      EXPECT_EQ(pLayout->getLayoutName(layoutName), Acad::eOk);
      EXPECT_NE(layoutName, nullptr);
      pLayout->close();
    }
    EXPECT_FALSE(pRec->isAnonymous()) << name;
    pRec->close();
    ++records;
  }
  delete pIt;
  pTable->close();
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
  ASSERT_EQ(db->deepCloneObjects(list, recordId, mapping, false), Acad::eOk);
  AcDbIdMappingIter iter(mapping);
  int primaries = 0;
  for (iter.start(); !iter.done(); iter.next()) {
    AcDbIdPair pair;
    iter.getMap(pair);
    if (pair.isPrimary()) ++primaries;
  }
  EXPECT_EQ(primaries, 1);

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
  EXPECT_EQ(db->wblockCloneObjects(list, otherRecord, across, AcDb::kDrcIgnore, false), Acad::eOk);

  // wblock a record out, insert it under a new name, source kept.
  AcDbDatabase* written = nullptr;
  ASSERT_EQ(db->wblock(written, recordId), Acad::eOk);
  AcDbObjectId inserted;
  const ACHAR* newName = "COPIES_AGAIN";
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->insert(inserted, newName, written, true), Acad::eOk);
  delete written;
  AcDbBlockTableRecord* pRec = nullptr;
  ASSERT_EQ(acdbOpenObject(pRec, inserted, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(pRec->numEntities(), 1);
  pRec->close();

  // wblock entities with a base point; save in a named format with a backup; read back.
  AcDbDatabase* out = nullptr;
  ASSERT_EQ(db->wblock(out, list, kSite), Acad::eOk);
  const std::string dir = quortest::FreshDir("callshape-blocks"), file = dir + "/piece.dxf";
  const AcDb::AcDbDwgVersion version = static_cast<AcDb::AcDbDwgVersion>(31);
  EXPECT_EQ(out->saveAs(file.c_str(), true, version, nullptr), Acad::eOk);
  EXPECT_EQ(out->saveAs(file.c_str(), true, version, nullptr), Acad::eOk);
  EXPECT_TRUE(std::ifstream(dir + "/piece.bak").good()) << "the first save kept as the backup";
  delete out;
  AcDbDatabase* reread = new AcDbDatabase(false, true);
  EXPECT_EQ(reread->readDwgFile(file.c_str(), AcDbDatabase::OpenMode(0x40), false, nullptr), Acad::eOk);
  const ACHAR* fileName = nullptr;
  EXPECT_EQ(reread->getFilename(fileName), Acad::eOk);
  delete reread;
}

TEST_F(BlockCalls, ReferencesAttributesAndTheirWalk) {
  auto* def = new AcDbAttributeDefinition(AcGePoint3d(1, 0, 0), "MH-1", "ID", "Manhole");
  auto* constant = new AcDbAttributeDefinition(AcGePoint3d(1, 1, 0), "C", "KIND", "Kind");
  constant->setConstant(true);
  const AcDbObjectId recordId =
      AddBlock("MANHOLE", {new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 0.6), def, constant});
  // Placing: a reference with the definition's attributes, mirrored, scaled and turned.
  AcDbBlockReference* pRef = new AcDbBlockReference(kSite, recordId);
  pRef->setDatabaseDefaults();
  pRef->setScaleFactors(AcGeScale3d(-2.0, 2.0, 2.0));
  pRef->setRotation(0.5);
  pRef->setNormal(AcGeVector3d::kZAxis);
  const AcDbObjectId refId = AddEntity(pRef);
  ASSERT_EQ(acdbOpenObject(pRef, refId, AcDb::kForWrite, false, AcDbBlockReference::desc()), Acad::eOk);
  AcDbBlockTableRecord* pRec = nullptr;
  ASSERT_EQ(acdbOpenObject(pRec, pRef->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* pIt = nullptr;
  pRec->newIterator(pIt);
  for (; !pIt->done(); pIt->step()) {
    AcDbEntity* pEnt = nullptr;
    if (pIt->getEntity(pEnt, AcDb::kForRead) != Acad::eOk) continue;
    AcDbAttributeDefinition* pDef = AcDbAttributeDefinition::cast(pEnt);
    if (pDef && !pDef->isConstant()) {
      AcDbAttribute* pAtt = new AcDbAttribute;
      pAtt->setPropertiesFrom(pDef);
      pAtt->setAttributeFromBlock(pDef, pRef->blockTransform());
      pAtt->setTag(pDef->tagConst());
      pAtt->setTextString(pDef->textStringConst());
      pAtt->adjustAlignment(db);
      EXPECT_FALSE(pDef->isPreset());
      AcDbObjectId attId;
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
  EXPECT_EQ(pRef->setBlockTransform(xform), Acad::eOk);
  pRef->close();

  // The walk of the attributes a reference in the drawing owns.
  ASSERT_EQ(acdbOpenObject(pRef, refId, AcDb::kForWrite), Acad::eOk);
  const bool inDatabase = !pRef->objectId().isNull();
  ASSERT_TRUE(inDatabase);
  AcDbObjectIterator* pAttIt = pRef->attributeIterator();
  int walked = 0;
  for (pAttIt->start(); !pAttIt->done(); pAttIt->step(false, true)) {
    AcDbAttribute* pAttribute = nullptr;
    if (pRef->openAttribute(pAttribute, pAttIt->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    ACHAR* tag = pAttribute->tag();
    EXPECT_STREQ(tag, "ID");
    acutDelBuffer(tag);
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
  EXPECT_STREQ(text, "MH-17");
  acutDelBuffer(text);
  EXPECT_TRUE(pAttribute->isInvisible());
  pAttribute->close();
  delete pReadIt;
  // Exploding the reference: its pieces in no database, owned by the caller.
  AcArray<void*> pieces;
  EXPECT_EQ(pRef->explode(pieces), Acad::eOk);
  EXPECT_GE(pieces.length(), 1);
  for (void* piece : pieces) delete static_cast<AcDbEntity*>(piece);
  pRef->close();
}

TEST_F(BlockCalls, DimensionStylesAndArrowBlocks) {
  AcDbDimStyleTable* pTable = nullptr;
  ASSERT_EQ(db->getSymbolTable(pTable, AcDb::kForWrite), Acad::eOk);
  AcDbDimStyleTableRecord* pStyle = new AcDbDimStyleTableRecord;
  pStyle->setName("SITE-100");
  pStyle->setDimasz(2.5 * 100);
  pStyle->setDimtxt(3.5 * 100);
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
  ASSERT_EQ(AcDmUtil::getArrowId("_Oblique", arrowId, db), Acad::eOk);
  pStyle->setDimblk(arrowId);
  AcDbObjectId styleId;
  ASSERT_EQ(pTable->add(styleId, pStyle), Acad::eOk);
  pTable->close();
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
  EXPECT_EQ(found, styleId);
  pTable->close();
}

// A jig as the drag and rectangle operations write one; compiled against the host's
// jig, run where the editor has input queued.
class RectJig : public AcEdJig {
 public:
  RectJig() { m_pEnt = new AcDbPolyline(4); }
  ~RectJig() override { delete m_pEnt; }
  AcEdJig::DragStatus sampler() override {
    setUserInputControls(0x82);
    setSpecialCursorType(m_bSecond ? 8 : 1);
    setKeywordList("Base");
    AcGePoint3d p;
    const AcEdJig::DragStatus st = acquirePoint(p);
    if (st == AcEdJig::kNormal && p.isEqualTo(m_ptSecond)) return AcEdJig::kNoChange;
    m_ptSecond = p;
    return st;
  }
  bool update() override { return true; }
  AcDbEntity* entity() const override { return m_pEnt; }
  AcDbDimDataPtrArray* dimData(double dimScale) override { return AcEdJig::dimData(dimScale); }
  Acad::ErrorStatus setDimValue(const AcDbDimData* data, double value) override {
    return AcEdJig::setDimValue(data, value);
  }
  AcDbPolyline* m_pEnt;
  AcGePoint3d m_ptSecond;
  bool m_bSecond = false;
};

[[maybe_unused]] int DragShapes(const AcArray<AcDbObjectId>& ids, AcGePoint3d& result) {
  ads_name set;
  acedSSAdd(nullptr, nullptr, set);
  for (AcDbObjectId id : ids) {
    ads_name name;
    if (acdbGetAdsName(name, id) != Acad::eOk) continue;
    acedRedraw(name, 2);
    acedSSAdd(name, set, set);
  }
  int32_t n = 0;
  acedSSLength(set, &n);
  ads_point picked;
  const int st = acedDragGen(set, "\nPlace:", 0, nullptr, picked);
  AcGeMatrix3d matrix;
  matrix.setToTranslation(AcGePoint3d(picked[0], picked[1], picked[2]) - result);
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
  ASSERT_EQ(pDb->registerApplication("QUORCODE"), Acad::eOk);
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
  pMText->setContents("two\\Plines");
  pMText->setTextHeight(2.5);
  pMText->setTextStyle(pDb->textstyle());
  AddEntity(pMText);
  acutRelRb(xdata);

  AcDbEntity* pEnt = nullptr;
  ASSERT_EQ(acdbOpenObject(pEnt, lineId, AcDb::kForWrite), Acad::eOk);
  EXPECT_DOUBLE_EQ(AcDbLine::cast(pEnt)->endPoint().distanceTo(kSite), 50.0);
  EXPECT_EQ(pEnt->setLinetype(dashed), Acad::eOk);
  resbuf* back = pEnt->xData("QUORCODE");
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->rbnext->resval.rstring, "kerb");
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
  for (const AcGePoint3d& p : pts) vertices.append(AcGePoint2d(p.x, p.y)), bulges.append(0.0);
  ASSERT_EQ(pHatch->appendLoop(AcDbHatch::kDefault, vertices, bulges), Acad::eOk);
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
  pDim->setDimensionText("<>");
  pDim->setDimensionStyle(styleId);
  double measured = 0;
  EXPECT_EQ(pDim->measurement(measured), Acad::eOk);
  EXPECT_NEAR(measured, 10.0, 1e-9 * kSite.x);
  AddEntity(pDim);
  AcDbAlignedDimension* pAligned = new AcDbAlignedDimension(pts[0], pts[2], pts[1], nullptr, styleId);
  pAligned->setXLine1Point(pts[0]);
  pAligned->setXLine2Point(pts[2]);
  pAligned->setDimLinePoint(pts[1]);
  AddEntity(pAligned);
  AddEntity(new AcDbRadialDimension(kSite, kSite + AcGeVector3d(3, 4, 0), 2.0, nullptr, styleId));
  AddEntity(new AcDbDiametricDimension(kSite + AcGeVector3d(3, 4, 0), kSite - AcGeVector3d(3, 4, 0), 2.0, nullptr,
                                       styleId));
  AddEntity(new AcDb3PointAngularDimension(pts[0], pts[1], pts[2], pts[0] + AcGeVector3d(2, 2, 0), nullptr, styleId));
  AddEntity(new AcDb2LineAngularDimension(pts[0], pts[1], pts[0], pts[2], pts[0] + AcGeVector3d(4, 1, 0), nullptr,
                                          styleId));
}

TEST_F(CreationCalls, ImagesClipBoundariesGroupsAnonymousBlocksAndMaterials) {
  AcDbObjectId dictId = AcDbRasterImageDef::imageDictionary(db);
  if (dictId.isNull()) ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(db, dictId), Acad::eOk);
  AcDbDictionary* pDict = nullptr;
  ASSERT_EQ(acdbOpenObject(pDict, dictId, AcDb::kForWrite), Acad::eOk);
  AcDbRasterImageDef* pDef = new AcDbRasterImageDef;
  pDef->setSourceFileName("survey.png");
  pDef->load();
  AcDbObjectId defId;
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
  ASSERT_EQ(pFilter->setDefinition(boundary, AcGeVector3d::kZAxis, db->elevation(), 1e300, -1e300, true), Acad::eOk);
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
  ASSERT_EQ(pGroup->append(ids), Acad::eOk);
  EXPECT_EQ(pGroup->numEntities(), 2u);
  pGroup->close();

  // An anonymous block of copies and a reduced reference to it.
  AcDbBlockTable* pTable = nullptr;
  ASSERT_EQ(db->getSymbolTable(pTable, AcDb::kForWrite), Acad::eOk);
  AcDbBlockTableRecord* pAnon = new AcDbBlockTableRecord;
  pAnon->setName("*U");
  AcDbObjectId anonId;
  ASSERT_EQ(pTable->add(anonId, pAnon), Acad::eOk);
  pTable->close();
  EXPECT_TRUE(pAnon->isAnonymous());
  pAnon->close();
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
  diffuse.setMethod(AcGiMaterialColor::kOverride);
  AcGiMaterialMap map;
  map.setSource(AcGiMaterialMap::kFile);
  map.setSourceFileName("concrete.png");
  pMaterial->setDiffuse(diffuse, map);
  AcDbDictionary* pMaterials = nullptr;
  ASSERT_EQ(db->getMaterialDictionary(pMaterials, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId materialId;
  ASSERT_EQ(pMaterials->setAt("Concrete", pMaterial, materialId), Acad::eOk);
  pMaterials->close();
  pMaterial->close();
  EXPECT_FALSE(materialId.isNull());
}

}  // namespace
