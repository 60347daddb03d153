#pragma once
// The name of the symbol table record (layer, linetype, block, ...) an id refers to.
#include <string>
#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace cadhostdb {
// Empty when the id holds no open record.
inline std::string recordName(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  auto* r = s && s->object ? AcDbSymbolTableRecord::cast(s->object) : nullptr;
  return r ? r->name() : std::string();
}
}  // namespace cadhostdb
