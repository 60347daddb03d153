// The run-time class registry as plug-ins reach it, protocol extensions and the
// host's buffers.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "../dxf/DxfFixture.h"
#include "cadhost/AcDbDoubleClickEdit.h"

namespace {
// Each call goes through the system registry by name, the way a plug-in does, and casts both
// results, so an entry that is not a class comes back as null. The tests rely on null for an
// unknown name as well.
AcRxClass* classByName(const char* name) {
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
  return classes ? AcRxClass::cast(classes->at(name)) : nullptr;
}

// Keeps both callbacks in one list, so a test compares the calls, their order and their number in
// a single step.
struct DoubleClickRecorder : AcDbDoubleClickEdit {
  std::vector<std::string> calls;
  void startEdit(AcDbEntity* e, AcGePoint3d p) override {
    // The cast cuts x to a whole number, which leaves a text without decimals to compare: "start
    // AcDbLine 512345".
    calls.push_back(std::string("start ") + e->isA()->name() + " " + std::to_string(static_cast<long long>(p.x)));
  }
  void finishEdit() override { calls.push_back("finish"); }
};
}  // namespace

TEST(ClassRegistry, ClassesAreFoundByNameInTheSystemRegistry) {
  ASSERT_NE(acrxSysRegistry()->at("ClassDictionary"), nullptr);
  EXPECT_EQ(acrxSysRegistry()->at("NoSuchEntry"), nullptr);
  // The registry is no class; the class dictionary is no class either.
  EXPECT_EQ(AcRxClass::cast(acrxSysRegistry()->at("ClassDictionary")), nullptr);
  struct Case {
    const char* name;
    const char* base;
    bool derived;
  };
  // The rows with false pair two classes that both exist but do not descend from one another; a
  // missing class would stop the test earlier, at the assertions.
  const Case cases[] = {{"AcDbLine", "AcDbCurve", true},          {"AcDbText", "AcDbEntity", true},
                        {"AcDbBlockReference", "AcDbCurve", false}, {"AcDbRasterImage", "AcDbEntity", true},
                        {"AcDbSortentsTable", "AcDbObject", true},  {"AcDbMaterial", "AcDbEntity", false},
                        {"AcDbSpatialFilter", "AcDbFilter", true},  {"AcDbDoubleClickEdit", "AcRxObject", true}};
  for (const Case& c : cases) {
    AcRxClass* cls = classByName(c.name);
    AcRxClass* base = classByName(c.base);
    ASSERT_NE(cls, nullptr) << c.name;
    ASSERT_NE(base, nullptr) << c.base;
    EXPECT_STREQ(cls->name(), c.name);
    EXPECT_EQ(cls->isDerivedFrom(base), c.derived) << c.name << " from " << c.base;
  }
  EXPECT_STREQ(classByName("AcDbRasterImage")->dxfName(), "IMAGE");
  EXPECT_EQ(classByName("AcDbNoSuchThing"), nullptr);
  EXPECT_EQ(acrxSysRegistry()->at("ClassDictionary"), acrxClassDictionary);
}

TEST(ClassRegistry, DoubleClickEditIsFoundThroughTheClassTree) {
  AcDbDatabase db;
  AcDbObjectId line = dxftest::append(db, new AcDbLine(dxftest::kSite, dxftest::kSite + AcGeVector3d(5, 0, 0)));
  AcRxClass* editClass = classByName("AcDbDoubleClickEdit");
  ASSERT_EQ(editClass, AcDbDoubleClickEdit::desc());
  // With nothing attached the call reports false, which makes the true further down meaningful.
  EXPECT_FALSE(cadhostDoubleClickEdit(line, dxftest::kSite));
  // Attached to a base class, it serves the classes below it until taken off.
  DoubleClickRecorder edit;
  AcRxClass* curve = classByName("AcDbCurve");
  EXPECT_EQ(curve->addX(editClass, &edit), nullptr);
  // getX asks the line class alone, while queryX climbs to its bases and finds what hangs on the
  // curve class.
  EXPECT_EQ(AcDbLine::desc()->getX(editClass), nullptr);
  EXPECT_EQ(AcDbLine::desc()->queryX(editClass), &edit);
  EXPECT_TRUE(cadhostDoubleClickEdit(line, dxftest::kSite));
  EXPECT_EQ(edit.calls, (std::vector<std::string>{"start AcDbLine 512345", "finish"}));
  // The entity was closed again.
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  l->close();
  // The recorder lives on this test's stack and the class outlives it, so it has to come off
  // before the test ends. delX hands back the pointer it took off.
  EXPECT_EQ(curve->delX(editClass), &edit);
  EXPECT_FALSE(cadhostDoubleClickEdit(line, dxftest::kSite));
}

TEST(ClassRegistry, BuffersTheHostHandsOutAreFreedByIt) {
  AcDbAttribute att;
  att.setTag("MH_ID");
  ACHAR* tag = att.tag();
  ASSERT_NE(tag, nullptr);
  EXPECT_STREQ(tag, "MH_ID");
  // Takes the caller's pointer by reference: it frees the buffer and sets the pointer to null.
  acutDelBuffer(tag);
  EXPECT_EQ(tag, nullptr);
  acutDelBuffer(tag);  // a null buffer is left alone
}
