#include <gtest/gtest.h>
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbXrecord.h"

// A key that is not there leaves the caller's id as it was (callers start from a
// default and go on with it); a found key, an erased entry asked for, and the opening
// form behave as before.
TEST(DictionaryLookUp, AMissingKeyLeavesTheIdAlone) {
  AcDbDatabase db;
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId keptId, goneId;
  auto* kept = new AcDbXrecord;
  ASSERT_EQ(nod->setAt("KEPT", kept, keptId), Acad::eOk);
  kept->close();
  auto* gone = new AcDbXrecord;
  ASSERT_EQ(nod->setAt("GONE", gone, goneId), Acad::eOk);
  ASSERT_EQ(gone->erase(), Acad::eOk);
  gone->close();

  const AcDbObjectId start = db.namedObjectsDictionaryId();
  const struct {
    const char* key;
    Acad::ErrorStatus es;
    AcDbObjectId id;
  } kCases[] = {
      {"kept", Acad::eOk, keptId},  // found without regard to case
      {"NO-SUCH", Acad::eKeyNotFound, start},
      {"GONE", Acad::eKeyNotFound, start},  // its object was erased
      {nullptr, Acad::eInvalidKey, start},
  };
  for (const auto& c : kCases) {
    AcDbObjectId id = start;
    EXPECT_EQ(nod->getAt(c.key, id), c.es) << (c.key ? c.key : "null");
    EXPECT_EQ(id, c.id) << (c.key ? c.key : "null");
  }
  // A null id stays null; the opening form still clears its pointer.
  AcDbObjectId none;
  EXPECT_EQ(nod->getAt("NO-SUCH", none), Acad::eKeyNotFound);
  EXPECT_TRUE(none.isNull());
  AcDbObject* obj = nod;
  EXPECT_EQ(nod->getAt("NO-SUCH", obj, AcDb::kForRead), Acad::eKeyNotFound);
  EXPECT_EQ(obj, nullptr);
  nod->close();
}
