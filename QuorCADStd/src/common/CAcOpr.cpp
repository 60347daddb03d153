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
  if (!table->has(name.c_str()) && table->upgradeOpen() == Acad::eOk) {
    auto* rec = new AcDbRegAppTableRecord;
    rec->setName(name.c_str());
    if (table->add(rec) == Acad::eOk) rec->close();
    else delete rec;
  }
  table->close();
}
}  // namespace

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
  if (db && !db->tilemode() && db->currentSpaceId() == db->paperSpaceId()) return "*Paper_Space";
  return "*Model_Space";
}

int CAcOpr::CopyXData(AcDbObject* source, AcDbObject* target) {
  if (!source || !target) return 0;
  resbuf* rb = source->xData();
  if (!rb) return 1;
  AcDbDatabase* to = target->database();
  if (to && source->database() != to) {
    for (const std::string& app : source->xDataApplications()) RegisterApp(to, app);
  }
  target->setXData(rb);
  acutRelRb(rb);
  return 1;
}

int CAcOpr::ReadFileDwg(AcDbDatabase*& db, int& fromDocument, std::string file, int activate) {
  fromDocument = 0;
  db = nullptr;
  // A .dwg name is the .dxf beside it when only that is there, also for open documents.
  const std::string real = cadhostDrawingFileToRead(file);
  if (AcApDocManager* docs = acDocManager) {
    std::unique_ptr<AcApDocumentIterator> it(docs->newAcApDocumentIterator());
    for (; it && !it->done(); it->step()) {
      AcApDocument* doc = it->document();
      if (!doc || (!plat::EqualsNoCase(doc->fileName(), file) && !plat::EqualsNoCase(doc->fileName(), real)))
        continue;
      db = doc->database();
      fromDocument = 1;
      if (activate && docs->curDocument() != doc) docs->activateDocument(doc);
      return 1;
    }
  }
  auto* side = new AcDbDatabase(false, true);
  if (side->readDwgFile(file.c_str(), DbOpenMode(0x40)) != Acad::eOk) {
    delete side;
    return 0;
  }
  db = side;
  return 1;
}
