#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbIdMapping.h"

void CAcEntOpr::CloneEntity(AcDbObjectId source, AcDbObjectId owner, AcDbObjectId& clone) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return;
  AcDbObjectIdArray ids;
  ids.append(source);
  AcDbIdMapping map;
  if (db->deepCloneObjects(ids, owner, map, false) != Acad::eOk) return;
  AcDbIdMappingIter it(map);
  for (it.start(); !it.done(); it.next()) {
    AcDbIdPair pair;
    if (it.getMap(pair) && pair.key() == source) {
      clone = pair.value();
      return;
    }
  }
}
