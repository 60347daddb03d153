#pragma once
// What the operation tests share: a drawing of their own as the working database, and
// appending entities to a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "CadWorkingDrawing.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace cadstdtest {

inline constexpr double kPi = 3.14159265358979323846;

using quortest::WorkingDrawing;

// A new layer of that name, of that colour index when one is given; its id.
inline AcDbObjectId AddLayer(AcDbDatabase* db, const char* name, int colour = -1) {
  AcDbLayerTable* table = nullptr;
  EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  if (colour >= 0) {
    AcCmColor c;
    c.setColorIndex(static_cast<int16_t>(colour));
    rec->setColor(c);
  }
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
  return id;
}

// A new block record of that name; its id.
inline AcDbObjectId AddBlock(AcDbDatabase* db, const char* name, AcGePoint3d origin = AcGePoint3d::kOrigin) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbBlockTableRecord;
  rec->setName(name);
  rec->setOrigin(origin);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk) << name;
  rec->close();
  table->close();
  return id;
}

inline AcDbObjectId Append(AcDbObjectId record, AcDbEntity* e) {
  AcDbBlockTableRecord* rec = nullptr;
  EXPECT_EQ(acdbOpenObject(rec, record, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(rec->appendAcDbEntity(id, e), Acad::eOk);
  e->close();
  rec->close();
  return id;
}

// Site coordinates are large: the tolerance follows the size of the value.
inline void ExpectNear(const AcGePoint3d& got, const AcGePoint3d& want, const char* what) {
  const double tol = 1e-9 * std::max({1.0, std::abs(want.x), std::abs(want.y), std::abs(want.z)});
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace cadstdtest
