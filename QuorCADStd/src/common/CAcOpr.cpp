/*
 * Helpers around drawings as a whole: opening a DWG file, naming the current space, finding a
 * common owner and copying extended data between objects. ReadFileDwg prefers a drawing that is
 * already open and otherwise loads the file into a database of its own. CopyXData first registers
 * the application names when the two objects belong to different databases.
 */
#include "QuorCADStd/CAcOpr.h"

#include <memory>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbObject.h"
#include "platform/Encoding.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/DrawingFileNames.h"
#include "cadhost/adsdef.h"

CAcOpr::~CAcOpr() = default;

namespace {
// The application's record in the drawing's table of registered applications.
void RegisterApp(AcDbDatabase* db, const std::string& name) {
  AcDbRegAppTable* table = nullptr;
  if (db->getRegAppTable(table, AcDb::kForRead) != Acad::eOk || !table) return;
  // The table is raised to write access only when the name is missing.
  if (!table->has(name.c_str()) && table->upgradeOpen() == Acad::eOk) {
    auto* rec = new AcDbRegAppTableRecord;
    rec->setName(name.c_str());
    if (table->add(rec) == Acad::eOk) rec->close();
    else delete rec;
  }
  table->close();
}
}  // namespace

// Gives the owner shared by all the ids. Null comes back for an empty list, for an object that
// cannot be opened and for differing owners.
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

std::string CAcOpr::GetCurSpace(AcDbDatabase* db) {
  // With a layout active but a viewport's model space entered, tilemode is off while the current
  // space is still model space, so both are tested.
  if (db && !db->tilemode() && db->currentSpaceId() == db->paperSpaceId()) return "*Paper_Space";
  return "*Model_Space";
}

int CAcOpr::CopyXData(AcDbObject* source, AcDbObject* target) {
  if (!source || !target) return 0;
  resbuf* rb = source->xData();
  // A source without extended data counts as success and leaves the target's own data alone.
  if (!rb) return 1;
  AcDbDatabase* to = target->database();
  if (to && source->database() != to) {
    // Extended data is accepted only under application names registered in the target's database.
    for (const std::string& app : source->xDataApplications()) RegisterApp(to, app);
  }
  // Data the target cannot hold (with what it has already) is refused, not dropped silently.
  const Acad::ErrorStatus es = target->setXData(rb);
  acutRelRb(rb);
  return es == Acad::eOk ? 1 : 0;
}

// When fromDocument is 1 the database belongs to the open document and must not be deleted. When
// it is 0 and the call succeeds, the caller owns the database.
int CAcOpr::ReadFileDwg(AcDbDatabase*& db, int& fromDocument, std::string file, int activate) {
  fromDocument = 0;
  db = nullptr;
  // An open drawing of that file (canonical paths, with case) is the document's own.
  AcDbDatabase* open = nullptr;
  if (IsOpenFile(open, file, activate)) {
    db = open;
    fromDocument = 1;
    return 1;
  }
  // Built without default contents, as readDwgFile requires, and tied to no document.
  auto* side = new AcDbDatabase(false, true);
  if (side->readDwgFile(file.c_str(), DbOpenMode(0x40)) != Acad::eOk) {
    delete side;
    return 0;
  }
  db = side;
  return 1;
}
