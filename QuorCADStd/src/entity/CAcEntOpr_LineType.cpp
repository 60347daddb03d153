#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbSymbolTable.h"

AcDbObjectId CAcEntOpr::GetLineId(AcDbDatabase* db, const char* name) {
  AcDbObjectId id;
  AcDbLinetypeTable* table = nullptr;
  if (!db || db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk || !table) return id;
  AcDbObjectId found;
  if (table->getAt(name, found, false) == Acad::eOk) id = found;
  table->close();
  return id;
}
