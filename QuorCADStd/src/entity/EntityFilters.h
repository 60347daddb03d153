#pragma once
// Shared by the look-up and selection operations: classes by name and the suite's
// extended-data texts.
#include <string>
#include <vector>

#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcRxClass.h"
#include "cadhost/adsdef.h"

namespace cadstd_entity {

// The run-time class of that name from the host's class dictionary; null when none.
inline AcRxClass* ClassByName(const std::string& name) {
  AcRxDictionary* registry = acrxSysRegistry();
  if (!registry) return nullptr;
  AcRxDictionary* classes = AcRxDictionary::cast(registry->at("ClassDictionary"));
  if (!classes) return nullptr;
  return AcRxClass::cast(classes->at(name.c_str()));
}

inline bool Derives(const AcRxObject* object, const AcRxClass* cls) {
  const AcRxClass* own = object ? object->isA() : nullptr;
  return own && cls && own->isDerivedFrom(cls);
}

// The text items (1000) the object holds under the application; false when it holds no
// data of that application.
inline bool XdataTexts(const AcDbObject* object, const std::string& app,
                       std::vector<std::string>& texts) {
  texts.clear();
  if (!object || app.empty()) return false;
  resbuf* chain = object->xData(app.c_str());
  if (!chain) return false;
  // The chain holds that application's part only (its name as the host spells it).
  bool found = false;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    if (rb->restype == 1001) {
      found = true;
    } else if (found && rb->restype == 1000 && rb->resval.rstring) {
      texts.emplace_back(rb->resval.rstring);
    }
  }
  acutRelRb(chain);
  return found;
}

inline std::string FirstXdataText(const AcDbObject* object, const std::string& app) {
  std::vector<std::string> texts;
  return XdataTexts(object, app, texts) && !texts.empty() ? texts.front() : std::string();
}

// Entities on a locked layer are not to be changed: the operations that change an
// entity in place pass them over.
inline bool OnLockedLayer(const AcDbEntity* e) {
  if (!e) return false;
  AcDbLayerTableRecord* layer = nullptr;
  if (acdbOpenObject(layer, e->layerId(), AcDb::kForRead) != Acad::eOk || !layer) return false;
  const bool locked = layer->isLocked();
  layer->close();
  return locked;
}

}  // namespace cadstd_entity
