// The model's output into the drawing: the Create family (entities of no database) and
// the Draw family (appended to the current space), both through one conversion.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "QuorCADStd/CAcDimOpr.h"
#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "QuorFrame/CJDwgSet.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPlatformOwner.h"
#include "ToCadParts.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcRxClass.h"

namespace {

// The carried host entity belongs to the model entity: released once it has been drawn.
void TcReleaseCarried(JImage* e) {
  if (e) quorview::DropPlatformObject(*e);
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

// What the drawing's tables need of the model's entities, found in one walk: the layer
// and text-style symbols in the order entities first name them (the layers also in the
// order live entities first name them) and the live dimensions. The texts are the
// entities' own, so the list must stay as it is while they are used.
struct TcNamed {
  std::vector<const std::string*> layers, liveLayers, styles;
  std::vector<const JDimLinear*> dims;
};

TcNamed TcNamesOf(const JImageArray& list) {
  TcNamed out;
  // A layer symbol, and whether a live entity has named it yet.
  std::unordered_map<std::string_view, bool> layers;
  std::unordered_set<std::string_view> styles;
  for (JImage* e : list) {
    if (!e) continue;
    const bool live = !e->m_bErase;
    const auto [at, first] = layers.emplace(e->m_sLayer, false);
    if (first) out.layers.push_back(&e->m_sLayer);
    if (live && !at->second && !e->m_sLayer.empty()) {
      at->second = true;
      out.liveLayers.push_back(&e->m_sLayer);
    }
    if (const std::string* style = e->TextStyleSymbol())
      if (styles.insert(*style).second) out.styles.push_back(style);
    if (live && e->IsA() == "DIM") out.dims.push_back(static_cast<const JDimLinear*>(e));
  }
  return out;
}

void TcAddNamedLayers(JDatabase& model, const TcNamed& named, const JLayerArray& defined,
                      AcDbDatabase* db) {
  std::unordered_set<std::string> done;
  for (const JLayer& l : defined) done.insert(l.Name);
  for (const std::string* name : named.liveLayers) {
    if (!done.insert(*name).second) continue;
    if (model.m_LayerArray.FindStyleBySymbol(*name, 0) >= 0) continue;
    CAcLayerOpr::AddLayer(name->c_str(), 7, "Continuous", db, 0, nullptr);
  }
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
// An instance that keeps an option set learns the handle of the entity it became, and
// the drawing's current options name it.
void TcNoteInstanceHandle(JQcGroup* group, AcDbObjectId id, AcDbDatabase* db) {
  if (group->m_Bill.FindByName("CURRENT_OPTION") < 0) return;
  std::string handle;
  CAcOpr::ObjectIdToHandleStr(id, handle);
  group->m_script.m_variables.SetValue("handle", handle, 0);
  group->ReadVarInfo();
  BillRecord options;
  CAcDwgSet::GetCurrentOptions(options, db);
  options.SetValueByName(group->m_sName, handle, 0);
  CAcDwgSet::SetCurrentOptions(options, db);
  CADSTDGlobeInfo()->RefreshTabPanel();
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

void CAcJImage::CreateImageByImageArray(AcArray<void*>& out, const JImageArray& entities,
                                        const JDimScaleArray&, AcDbDatabase* db) {
  CAcEntOpr::DeleteEntity(out);
  out.setLogicalLength(0);
  for (tocad::Made& m : TcConvertList(entities, db)) out.append(m.entity);
  // Carried entities are deleted, never parked in a drawing as erased objects.
  TcReleaseCarried(entities);
}

void CAcJImage::CreateImageByImageArray(AcArray<void*>& out, JImageArray& entities,
                                        JDimScaleArray& scales, AcDbDatabase* db) {
  CreateImageByImageArray(out, static_cast<const JImageArray&>(entities),
                          static_cast<const JDimScaleArray&>(scales), db);
}

void CAcJImage::CreateImageByImageArray(AcArray<void*>& out, JImageArray& entities,
                                        AcDbDatabase* db) {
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

AcArray<AcDbObjectId> CAcJImage::DrawJImage2AcDb(CIntArray ids, JDatabase& model,
                                                 AcDbDatabase* db) {
  JImageArray copies;
  // Each copy carries a copy of its original's host entity, which goes with it.
  model.m_ImageArray.CloneById(copies, ids);
  model.ViewForDatabase(copies, 0);
  return DrawJImage2AcDb(copies, db);
}

void CAcJImage::DrawScriptOut(JDatabase& model, AcDbDatabase* db) {
  if (!DrawScriptTables(model, db)) return;
  model.JImageForDatabase(1);
}

bool CAcJImage::DrawScriptTables(JDatabase& model, AcDbDatabase* db) {
  db = tocad::OrWorking(db);
  if (!db) return false;
  // One walk over the entities serves every table (a walk over a large model costs a
  // visit to each entity's memory, whatever it looks at).
  const TcNamed named = TcNamesOf(model.m_ImageArray);
  JLayerArray layers = model.UsedLayers(named.layers);
  CAcLayerOpr::SetLayer(layers, db, 0);
  // A layer that entities name and the model's table lacks is made as the headless
  // writer makes it (white, continuous); one the drawing has already stays as it is.
  TcAddNamedLayers(model, named, layers, db);
  JFontArray fonts = model.UsedFonts(named.styles);
  CAcTextOpr::SetTextStyle(fonts, db, 0);
  // Dimensions take the drawing settings' dimension text and default style, under the
  // names the model's scale records give.
  JFont dimFont = CJDwgSet::GetTextParam("尺寸标注");
  CAcTextStyle dimText;
  static_cast<JFont&>(dimText) = dimFont;
  dimText.StyleId = CAcTextOpr::AddTextStyle(dimFont, db);
  const JDimStyle defaults = CJDwgSet::GetDimStyleParam("");
  for (int i = 0; i < model.m_DimScaleArray.GetSize(); ++i) {
    JDimScale copy = model.m_DimScaleArray[i];
    const std::string name = copy.m_sStyleName;
    copy = defaults;
    copy.m_sStyleName = name;
    CAcDimOpr::addDimStyle(copy, dimText, db, nullptr);
  }
  // A dimension whose style no scale record names gets its own style, from its own
  // settings and scale, under the name it looks its style up by.
  for (const JDimLinear* d : named.dims) {
    JDimScale own = d->m_scale;
    own = d->m_style;
    CAcDimOpr::addDimStyle(own, dimText, db, nullptr);
  }
  for (JMaterial& material : model.m_MaterialArray) CAcEntAdd::AddMaterial(material, db);
  return true;
}

void CAcJImage::DrawScriptOut(AcArray<AcDbObjectId>& ids, JDatabase& model, AcDbDatabase* db,
                              int unused) {
  DrawScriptOut(model, db);
  DrawImageByImageArray(ids, model.m_ImageArray, model.m_DimScaleArray, db, unused);
}

void CAcJImage::DrawScriptOut(AcArray<void*>& out, JDatabase& model, AcDbDatabase* db) {
  DrawScriptOut(model, db);
  CreateImageByImageArray(out, model.m_ImageArray, model.m_DimScaleArray, db);
}

namespace {
// Kinds whose conversion opens nothing of the drawing's spaces: a run of them goes into
// the current space opened once, as a list is added.
bool PlainKind(std::string_view type) {
  return type == "LINE" || type == "POLYLINE" || type == "CIRCLE" || type == "ARC" || type == "TEXT" ||
         type == "POINT";
}

// The current space held open for write over a run of plain entities.
class HeldSpace {
 public:
  explicit HeldSpace(AcDbDatabase* db) : m_db(db) {}
  ~HeldSpace() { Release(); }
  HeldSpace(const HeldSpace&) = delete;
  HeldSpace& operator=(const HeldSpace&) = delete;
  // Appends and closes the entity as CAcEntAdd::AddEntity does; null when it did not go in.
  AcDbObjectId Add(AcDbEntity* entity) {
    if (!m_rec) {
      AcDbBlockTable* table = nullptr;
      if (m_db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk || !table) {
        acutPrintf("\nBlocktable open wrong!");
        return AcDbObjectId::kNull;
      }
      if (table->getAt(CAcOpr::GetCurSpace(m_db).c_str(), m_rec, AcDb::kForWrite, false) != Acad::eOk)
        m_rec = nullptr;
      table->close();
      if (!m_rec) {
        acutPrintf("\nBlocktable record open wrong!");
        return AcDbObjectId::kNull;
      }
    }
    AcDbObjectId id;
    m_rec->appendAcDbEntity(id, entity);
    if (!id.isNull()) entity->close();
    return id;
  }
  void Release() {
    if (m_rec) m_rec->close();
    m_rec = nullptr;
  }

 private:
  AcDbDatabase* m_db;
  AcDbBlockTableRecord* m_rec = nullptr;
};

// The list's entities into the current space, in order. With release, each model entity
// goes as soon as it is drawn and its slot is left empty.
void TcDrawList(AcArray<AcDbObjectId>& ids, JImageArray& entities, AcDbDatabase* db, bool release,
                const std::function<bool(JImage*)>& take) {
  db = tocad::OrWorking(db);
  const tocad::LayerIdMemo memo;
  HeldSpace space(db);
  std::vector<tocad::Made> made;
  // The entity's carried host entity goes with it.
  const auto done = [&](int i) {
    if (!release) return;
    delete entities.GetAt(i);
    entities.SetAt(i, nullptr);
  };
  for (int i = 0; i < entities.GetSize(); ++i) {
    JImage* e = entities.GetAt(i);
    if (!e) continue;
    if (take && !take(e)) {
      entities.SetAt(i, nullptr);
      continue;
    }
    if (e->m_bErase) {
      space.Release();
      TcRedrawScriptEntity(e);
      done(i);
      continue;
    }
    const std::string type = e->IsA();
    const bool plain = PlainKind(type);
    if (!plain) space.Release();
    made.clear();
    tocad::Convert(e, type, db, made, 1);
    if (plain) {
      for (tocad::Made& m : made) {
        const AcDbObjectId id = space.Add(m.entity);
        if (id.isNull()) delete m.entity;
        else ids.append(id);
      }
      done(i);
      continue;
    }
    AcArray<AcDbObjectId> mine;
    bool pieces = false;
    for (tocad::Made& m : made) {
      pieces = pieces || m.piece;
      // The material is looked up in the drawing the solid joins, so it goes in first.
      const bool material = type == "SOLID" && !e->m_sMaterial.empty();
      const AcDbObjectId id = CAcEntAdd::AddEntity(m.entity, db, material ? 0 : 1);
      if (id.isNull()) {
        delete m.entity;
        continue;
      }
      if (material) {
        m.entity->setMaterial(e->m_sMaterial.c_str(), true);
        tocad::FitDiffuseMap(m.entity);
        m.entity->close();
      }
      mine.append(id);
    }
    if (type == "QcGroup" && mine.length() == 1)
      TcNoteInstanceHandle(static_cast<JQcGroup*>(e), mine[0], db);
    // A solid's faces, and the parts of a block kept as a drawing, stay together.
    if ((type == "SOLID" || (type == "IMAGE" && pieces)) && mine.length() > 0)
      CAcEntOpr::CreateGroup(mine, "");
    ids.append(mine);
    done(i);
  }
  space.Release();
  for (int i = 0; i < entities.GetSize(); ++i) TcReleaseCarried(entities.GetAt(i));
}
}  // namespace

void CAcJImage::DrawImageByImageArray(AcArray<AcDbObjectId>& ids, JImageArray& entities,
                                      JDimScaleArray&, AcDbDatabase* db, int) {
  TcDrawList(ids, entities, db, false, nullptr);
}

void CAcJImage::DrawReleasingImageArray(AcArray<AcDbObjectId>& ids, JImageArray& entities,
                                        AcDbDatabase* db, const std::function<bool(JImage*)>& take) {
  TcDrawList(ids, entities, db, true, take);
}
