/*
 * Finds the file name of a database's document and turns a selection set into object ids.
 */
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/acedads.h"

std::string CAcOpr::GetDocFilename(AcDbDatabase* db) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  // The database's own document: the working one may be another drawing.
  AcApDocument* doc = db && acDocManager ? acDocManager->document(db) : nullptr;
  return doc && doc->fileName() ? std::string(doc->fileName()) : std::string();
}

// The array is emptied first. Members whose name or id cannot be had are skipped, and 1 means that
// at least one id was found.
int CAcOpr::GetIdArray(ads_name set, AcArray<AcDbObjectId>& ids) {
  ids.setLogicalLength(0);
  int32_t length = 0;
  if (acedSSLength(set, &length) != RTNORM) return 0;
  for (int32_t i = 0; i < length; ++i) {
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(set, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk)
      ids.append(id);
  }
  return ids.isEmpty() ? 0 : 1;
}
