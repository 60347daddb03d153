#include "QuorCADStd/CAcOpr.h"

#include "cadhost/AcDbObject.h"

CAcOpr::~CAcOpr() = default;

AcDbObjectId CAcOpr::GetObjectOwnerId(AcArray<AcDbObjectId> ids) {
  AcDbObjectId owner;
  for (int i = 0; i < ids.length(); ++i) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, ids[i], AcDb::kForRead) != Acad::eOk || !obj) return AcDbObjectId::kNull;
    const AcDbObjectId mine = obj->ownerId();
    obj->close();
    if (i == 0) owner = mine;
    else if (mine != owner) return AcDbObjectId::kNull;
  }
  return owner;
}

AcDbDatabase::OpenMode CAcOpr::DbOpenMode(int share) {
  switch (share) {
    case 0x10: return AcDbDatabase::kForReadAndWriteNoShare;
    case 0x40: return AcDbDatabase::kForReadAndAllShare;
    default: return AcDbDatabase::kForReadAndReadShare;
  }
}
