// The model's output into the drawing: the Create family (entities of no database) and
// the Draw family (appended to the current space), both through one conversion.
#include <string>
#include <vector>

#include "QuorCADStd/CAcDimOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "ToCadParts.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcRxClass.h"

namespace {

// The carried host entity belongs to the model entity: released once it has been drawn.
void TcReleaseCarried(JImage* e) {
  if (!e || !e->m_pPlatform) return;
  delete static_cast<AcDbEntity*>(e->m_pPlatform);
  e->m_pPlatform = nullptr;
}

void TcReleaseCarried(const JImageArray& list) {
  for (int i = 0; i < list.GetSize(); ++i)
    if (list.GetAt(i) && list.GetAt(i)->IsA() == "IMAGE") TcReleaseCarried(list.GetAt(i));
}

std::vector<tocad::Made> TcConvertList(const JImageArray& list, AcDbDatabase* db) {
  std::vector<tocad::Made> made;
  for (int i = 0; i < list.GetSize(); ++i) {
    JImage* e = list.GetAt(i);
    if (e && !e->m_bErase) tocad::Convert(e, db, made, 1);
  }
  return made;
}

// Layers the model's entities use, made or brought to the model's colour.
void TcPutLayers(const JLayerArray& layers, AcDbDatabase* db) {
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk || !table) return;
  for (const JLayer& layer : layers) {
    if (layer.Name.empty()) continue;
    AcCmColor colour;
    colour.setColorIndex(static_cast<int16_t>(layer.Color));
    AcDbLayerTableRecord* rec = nullptr;
    if (table->getAt(layer.Name.c_str(), rec, AcDb::kForWrite) == Acad::eOk && rec) {
      rec->setColor(colour);
      rec->close();
      continue;
    }
    rec = new AcDbLayerTableRecord;
    rec->setName(layer.Name.c_str());
    rec->setColor(colour);
    const AcDbObjectId linetype = CAcEntAdd::AddLineType(db, layer.LineType.c_str());
    if (!linetype.isNull()) rec->setLinetypeObjectId(linetype);
    if (table->add(rec) == Acad::eOk)
      rec->close();
    else
      delete rec;
  }
  table->close();
}

// Text styles the model's entities use, made when the drawing lacks them.
void TcPutTextStyles(const JFontArray& fonts, AcDbDatabase* db) {
  AcDbTextStyleTable* table = nullptr;
  if (db->getTextStyleTable(table, AcDb::kForWrite) != Acad::eOk || !table) return;
  for (const JFont& font : fonts) {
    if (font.StyleName.empty() || table->has(font.StyleName.c_str())) continue;
    auto* rec = new AcDbTextStyleTableRecord;
    rec->setName(font.StyleName.c_str());
    rec->setFileName(font.FontName.c_str());
    rec->setBigFontFileName(font.BigFontName.c_str());
    rec->setXScale(font.WidthFactor > 0 ? font.WidthFactor : 1.0);
    if (table->add(rec) == Acad::eOk)
      rec->close();
    else
      delete rec;
  }
  table->close();
}

// Script entities drawn earlier whose instance was erased are asked to draw again.
void TcRedrawScriptEntity(JImage* e) {
  if (e->IsA() != "QcGroup" || e->m_sPlatformHandle.empty()) return;
  AcDbObjectId id;
  if (!CAcOpr::HandleStrToObjectId(e->m_sPlatformHandle, id, nullptr) || id.isNull()) return;
  AcDbEntity* ent = nullptr;
  if (acdbOpenObject(ent, id, AcDb::kForWrite) != Acad::eOk) return;
  if (std::string(ent->isA()->name()) == "AcDbJScript3D") ent->recordGraphicsModified(true);
  ent->close();
}
}  // namespace

AcArray<void*> CAcJImage::CreateJImage2AcDb(JImageArray& entities, AcDbDatabase* db) {
  AcArray<void*> out;
  for (tocad::Made& m : TcConvertList(entities, db)) out.append(m.entity);
  return out;
}

AcArray<void*> CAcJImage::CreateJImage2AcDb(JDatabase& model, AcDbDatabase* db) {
  model.ViewForDatabase(model.m_ImageArray, 0);
  return CreateJImage2AcDb(model.m_ImageArray, db);
}

void CAcJImage::CreateImageByImageArray(AcArray<void*>& out, const JImageArray& entities, const JDimScaleArray&,
                                        AcDbDatabase* db) {
  CAcEntOpr::DeleteEntity(out);
  out.setLogicalLength(0);
  for (tocad::Made& m : TcConvertList(entities, db)) out.append(m.entity);
  // Carried entities are deleted, never parked in a drawing as erased objects.
  TcReleaseCarried(entities);
}

void CAcJImage::CreateImageByImageArray(AcArray<void*>& out, JImageArray& entities, JDimScaleArray& scales,
                                        AcDbDatabase* db) {
  CreateImageByImageArray(out, static_cast<const JImageArray&>(entities), static_cast<const JDimScaleArray&>(scales),
                          db);
}

void CAcJImage::CreateImageByImageArray(AcArray<void*>& out, JImageArray& entities, AcDbDatabase* db) {
  JDimScaleArray none;
  CreateImageByImageArray(out, entities, none, db);
}

void CAcJImage::CreateScriptOut(JDatabase& model, AcDbDatabase*) { model.JImageForDatabase(1); }

void CAcJImage::CreateScriptOut(AcArray<void*>& out, JDatabase& model, AcDbDatabase* db) {
  CreateScriptOut(model, db);
  CreateImageByImageArray(out, model.m_ImageArray, model.m_DimScaleArray, db);
}

AcArray<AcDbObjectId> CAcJImage::DrawJImage2AcDb(JImageArray& entities, AcDbDatabase* db) {
  AcArray<void*> made = CreateJImage2AcDb(entities, db);
  return CAcEntAdd::AddEntity(made, db, 1);
}

AcArray<AcDbObjectId> CAcJImage::DrawJImage2AcDb(JDatabase& model, AcDbDatabase* db) {
  model.ViewForDatabase(model.m_ImageArray, 0);
  return DrawJImage2AcDb(model.m_ImageArray, db);
}

AcArray<AcDbObjectId> CAcJImage::DrawJImage2AcDb(CIntArray ids, JDatabase& model, AcDbDatabase* db) {
  JImageArray copies;
  model.m_ImageArray.CloneById(copies, ids);
  // A copy shares its original's carried entity: it draws a copy of its own.
  for (int i = 0; i < copies.GetSize(); ++i) {
    JImage* e = copies.GetAt(i);
    if (e && e->m_pPlatform) e->m_pPlatform = static_cast<AcDbEntity*>(e->m_pPlatform)->clone();
  }
  model.ViewForDatabase(copies, 0);
  AcArray<AcDbObjectId> out = DrawJImage2AcDb(copies, db);
  for (int i = 0; i < copies.GetSize(); ++i) TcReleaseCarried(copies.GetAt(i));
  return out;
}

void CAcJImage::DrawScriptOut(JDatabase& model, AcDbDatabase* db) {
  db = tocad::OrWorking(db);
  if (!db) return;
  TcPutLayers(model.GetIsUseLayer(), db);
  TcPutTextStyles(model.GetIsUseFont(), db);
  // Dimension styles named by the model's scale records, with the model's style settings.
  CAcTextStyle dimText;
  for (int i = 0; i < model.m_DimScaleArray.GetSize(); ++i) {
    JDimScale copy = model.m_DimScaleArray[i];
    const std::string name = copy.m_sStyleName;
    copy = model.m_DimStyle;
    copy.m_sStyleName = name;
    CAcDimOpr::addDimStyle(copy, dimText, db, nullptr);
  }
  for (JMaterial& material : model.m_MaterialArray) CAcEntAdd::AddMaterial(material, db);
  model.JImageForDatabase(1);
}

void CAcJImage::DrawScriptOut(AcArray<AcDbObjectId>& ids, JDatabase& model, AcDbDatabase* db, int unused) {
  DrawScriptOut(model, db);
  DrawImageByImageArray(ids, model.m_ImageArray, model.m_DimScaleArray, db, unused);
}

void CAcJImage::DrawScriptOut(AcArray<void*>& out, JDatabase& model, AcDbDatabase* db) {
  DrawScriptOut(model, db);
  CreateImageByImageArray(out, model.m_ImageArray, model.m_DimScaleArray, db);
}

void CAcJImage::DrawImageByImageArray(AcArray<AcDbObjectId>& ids, JImageArray& entities, JDimScaleArray&,
                                      AcDbDatabase* db, int) {
  db = tocad::OrWorking(db);
  for (int i = 0; i < entities.GetSize(); ++i) {
    JImage* e = entities.GetAt(i);
    if (!e) continue;
    if (e->m_bErase) {
      TcRedrawScriptEntity(e);
      continue;
    }
    const std::string type = e->IsA();
    std::vector<tocad::Made> made;
    tocad::Convert(e, db, made, 1);
    AcArray<AcDbObjectId> mine;
    bool pieces = false;
    for (tocad::Made& m : made) {
      pieces = pieces || m.piece;
      if (type == "SOLID" && !e->m_sMaterial.empty()) m.entity->setMaterial(e->m_sMaterial.c_str(), true);
      const AcDbObjectId id = CAcEntAdd::AddEntity(m.entity, db, 1);
      if (id.isNull()) {
        delete m.entity;
        continue;
      }
      mine.append(id);
    }
    // A solid's faces, and the parts of a block kept as a drawing, stay together.
    if ((type == "SOLID" || (type == "IMAGE" && pieces)) && mine.length() > 0) CAcEntOpr::CreateGroup(mine, "");
    ids.append(mine);
  }
  for (int i = 0; i < entities.GetSize(); ++i) TcReleaseCarried(entities.GetAt(i));
}
