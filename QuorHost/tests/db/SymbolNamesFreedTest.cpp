#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/SymbolNamesFreed.h"

namespace {

AcDbObjectId AddLayer(AcDbDatabase& db, const char* name) {
  AcDbLayerTable* t = nullptr;
  EXPECT_EQ(db.getLayerTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(t->add(id, rec), Acad::eOk);
  rec->close();
  t->close();
  return id;
}

template <class F>
void WithRecord(AcDbObjectId id, F f) {
  AcDbSymbolTableRecord* rec = nullptr;
  ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForWrite, true), Acad::eOk);
  f(rec);
  rec->close();
}

}  // namespace

// The count moves whenever a table name may have become free, and only then: a search
// for a free name that resumes while it stands finds what a search from the start would.
TEST(SymbolNamesFreed, CountsEveryWayANameCanGoAndNothingElse) {
  AcDbDatabase db;
  const AcDbObjectId pegs = AddLayer(db, "PEGS");
  AcDbObjectId line;
  {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* l = new AcDbLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500001, 4000000, 0));
    ASSERT_EQ(ms->appendAcDbEntity(line, l), Acad::eOk);
    l->close();
    ms->close();
  }
  AcDbTransactionManager* tm = db.transactionManager();
  const struct {
    const char* what;
    std::function<void()> act;
    bool frees;
  } kCases[] = {
      {"adding a record", [&] { AddLayer(db, "KERB"); }, false},
      {"erasing an entity", [&] {
         AcDbObject* o = nullptr;
         ASSERT_EQ(acdbOpenObject(o, line, AcDb::kForWrite), Acad::eOk);
         EXPECT_EQ(o->erase(), Acad::eOk);
         o->close();
       }, false},
      {"erasing a record", [&] { WithRecord(pegs, [](AcDbSymbolTableRecord* r) { EXPECT_EQ(r->erase(), Acad::eOk); }); }, true},
      {"unerasing it", [&] { WithRecord(pegs, [](AcDbSymbolTableRecord* r) { EXPECT_EQ(r->erase(false), Acad::eOk); }); }, false},
      {"renaming it", [&] { WithRecord(pegs, [](AcDbSymbolTableRecord* r) { EXPECT_EQ(r->setName("STAKES"), Acad::eOk); }); }, true},
      {"aborting a transaction that added one", [&] {
         ASSERT_NE(tm->startTransaction(), nullptr);
         AddLayer(db, "TEMPORARY");
         EXPECT_EQ(tm->abortTransaction(), Acad::eOk);
       }, true},
      {"committing one that added one", [&] {
         ASSERT_NE(tm->startTransaction(), nullptr);
         AddLayer(db, "LASTING");
         EXPECT_EQ(tm->endTransaction(), Acad::eOk);
       }, false},
  };
  for (const auto& c : kCases) {
    const uint64_t before = cadhostSymbolNamesFreed();
    c.act();
    if (c.frees)
      EXPECT_GT(cadhostSymbolNamesFreed(), before) << c.what;
    else
      EXPECT_EQ(cadhostSymbolNamesFreed(), before) << c.what;
  }
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(db.getLayerTable(t, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(t->has("TEMPORARY"));
  EXPECT_TRUE(t->has("LASTING"));
  EXPECT_TRUE(t->has("STAKES"));
  t->close();
}
