#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;
using Names = std::vector<std::string>;

struct LayerState {
  int colour;
  std::string lineType;
  bool off, frozen;
};

LayerState StateOf(AcDbDatabase* db, const char* name) {
  JLayer l;
  CAcLayerOpr::GetLayer(l, CAcLayerOpr::GetLayerId(name, db), db);
  return {l.Color, l.LineType, CAcLayerOpr::IsOn(name, db) == 0,
          CAcLayerOpr::IsFrozen(name, db) == 1};
}

AcDbObjectId LineOn(AcDbObjectId space, const char* layer, AcGePoint3d from) {
  auto* line = new AcDbLine(from, from + AcGeVector3d(5, 5, 0));
  line->setLayer(layer);
  return Append(space, line);
}

TEST(CAcLayerOpr, AddingFindsResettingChanges) {
  WorkingDrawing d;
  int created = -1;
  const AcDbObjectId id = CAcLayerOpr::AddLayer("Road", 1, "DASHED", d.db(), 0, &created);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(created, 1);
  EXPECT_EQ(StateOf(d.db(), "Road").colour, 1);
  EXPECT_EQ(StateOf(d.db(), "Road").lineType, "DASHED");

  JLayer record("road", "Road", 5, "CENTER");
  EXPECT_EQ(CAcLayerOpr::AddLayer(record, d.db(), &created), id);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(StateOf(d.db(), "Road").colour, 1);
  EXPECT_EQ(StateOf(d.db(), "Road").lineType, "DASHED");
  EXPECT_EQ(CAcLayerOpr::SetLayer(record, d.db(), &created), id);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(StateOf(d.db(), "Road").colour, 5);
  EXPECT_EQ(StateOf(d.db(), "Road").lineType, "CENTER");

  JLayer back;
  back.LineType = "kept";
  CAcLayerOpr::GetLayer(back, id, d.db());
  EXPECT_EQ(back.LayerTag, "Road");
  EXPECT_EQ(back.Name, "Road");
  EXPECT_EQ(back.Color, 5);
  EXPECT_EQ(back.LineType, "CENTER");

  JLayerArray list;
  list.push_back(record);
  list.push_back(JLayer("zero", "0", 7));
  EXPECT_EQ(CAcLayerOpr::AddLayer(list, d.db(), 1).length(), 0);
  EXPECT_EQ(CAcLayerOpr::AddLayer(list, d.db(), 0).length(), 2);
  list.push_back(JLayer("new", "Kerb", 3));
  const AcArray<AcDbObjectId> fresh = CAcLayerOpr::SetLayer(list, d.db(), 1);
  ASSERT_EQ(fresh.length(), 1);
  EXPECT_EQ(CAcLayerOpr::GetLayerName(fresh[0]), "Kerb");
  // A name the table refuses gives a null id, kept in place in the full list.
  list.push_back(JLayer("bad", "a|b", 3));
  const AcArray<AcDbObjectId> all = CAcLayerOpr::AddLayer(list, d.db(), 0);
  ASSERT_EQ(all.length(), 4);
  EXPECT_TRUE(all[3].isNull());

  // The peer reads the layers as the drawing holds them.
  const std::string file = quortest::FreshDir("layers") + "/layers.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name in ('Road', 'Kerb'):
    l = doc.layers.get(name)
    print(name, l.dxf.color, l.dxf.linetype)
)",
                                {file}, out),
            0)
      << out;
  EXPECT_EQ(out, "Road 5 CENTER\nKerb 3 Continuous\n");
}

TEST(CAcLayerOpr, CreateLayerChecksItsArguments) {
  WorkingDrawing d;
  EXPECT_TRUE(CAcLayerOpr::CreateLayer("Pipe", 256, "CONTINUOUS", d.db()).isNull());
  EXPECT_TRUE(CAcLayerOpr::CreateLayer("", 2, "CONTINUOUS", d.db()).isNull());
  EXPECT_TRUE(CAcLayerOpr::CreateLayer("Pipe", 2, "", d.db()).isNull());
  EXPECT_TRUE(CAcLayerOpr::CreateLayer("Pipe", 2, "CONTINUOUS", nullptr).isNull());
  EXPECT_TRUE(CAcLayerOpr::CreateLayer("Pipe", 2, "NO_SUCH_LINE", d.db()).isNull());
  EXPECT_TRUE(CAcLayerOpr::CreateLayer("Pi|pe", 2, "CONTINUOUS", d.db()).isNull());
  EXPECT_TRUE(CAcLayerOpr::GetLayerId("Pipe", d.db()).isNull());
  const AcDbObjectId id = CAcLayerOpr::CreateLayer("Pipe", 2, "CONTINUOUS", d.db());
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(CAcLayerOpr::CreateLayer("Pipe", 9, "DASHED", d.db()), id);
  EXPECT_EQ(StateOf(d.db(), "Pipe").colour, 2);
}

TEST(CAcLayerOpr, NamesAndColours) {
  WorkingDrawing d;
  const AcDbObjectId red = CAcLayerOpr::AddLayer("Red", 1, "CONTINUOUS", d.db(), 0);
  const AcDbObjectId orange = CAcLayerOpr::AddLayer("Orange", 7, "CONTINUOUS", d.db(), 0);
  {
    AcDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, orange, AcDb::kForWrite), Acad::eOk);
    AcCmColor c;
    c.setRGB(255, 128, 0);
    rec->setColor(c);
    rec->close();
  }
  EXPECT_EQ(CAcLayerOpr::GetLayerRGB(orange), 0x0080FFul);
  EXPECT_EQ(CAcLayerOpr::GetLayerRGB(red), 0x0000FFul);
  EXPECT_EQ(CAcLayerOpr::GetLayerRGB(AcDbObjectId::kNull), 0xFFFFFFul);

  EXPECT_EQ(CAcLayerOpr::GetLayerName(AcDbObjectId::kNull), "");
  Names names{"earlier"};
  AcArray<AcDbObjectId> ids;
  ids.append(red);
  ids.append(AcDbObjectId::kNull);
  EXPECT_EQ(CAcLayerOpr::GetLayerName(names, ids), 3);
  EXPECT_EQ(names, (Names{"earlier", "Red", ""}));

  EXPECT_EQ(CAcLayerOpr::SetName("Red", "Rot", d.db()), 1);
  EXPECT_EQ(CAcLayerOpr::GetLayerName(red), "Rot");
  EXPECT_EQ(CAcLayerOpr::SetName("Missing", "X", d.db()), 0);

  Names all;
  CAcLayerOpr::GetAllLayer(all, nullptr);
  EXPECT_TRUE(all.empty());
  CAcLayerOpr::GetAllLayer(all, d.db());
  EXPECT_EQ(all, (Names{"0", "Rot", "Orange"}));
  EXPECT_EQ(CAcLayerOpr::GetAllLayerId(nullptr).length(), 0);
  JLayerArray records;
  EXPECT_EQ(CAcLayerOpr::GetLayer(records, d.db()).length(), 3);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].Name, "Rot");
  EXPECT_EQ(records[1].Color, 1);

  const std::pair<const char*, int> cases[] = {
      {"a.b", 1}, {"a,b", 1}, {"x>", 1}, {"<", 1}, {"\\", 1},     {"/", 1}, {"\"", 1},
      {"?", 1},   {"*", 1},   {"|", 1},  {"=", 1}, {"Road12", 0}, {"", 0},  {"道路", 0}};
  for (const auto& [name, flagged] : cases)
    EXPECT_EQ(CAcLayerOpr::NameIsValid(name), flagged) << name;
}

TEST(CAcLayerOpr, StatesOfOneLayer) {
  WorkingDrawing d;
  const AcDbObjectId id = CAcLayerOpr::AddLayer("Road", 1, "CONTINUOUS", d.db(), 0);
  EXPECT_EQ(CAcLayerOpr::IsOn(id), 1);
  EXPECT_EQ(CAcLayerOpr::SetOFF(id, true), 1);
  EXPECT_EQ(CAcLayerOpr::IsOn(id), 0);
  EXPECT_EQ(CAcLayerOpr::SetFreeze("Road", true, d.db()), 1);
  EXPECT_EQ(CAcLayerOpr::IsFrozen("Road", d.db()), 1);
  EXPECT_EQ(CAcLayerOpr::SetLock(id, true), 1);
  EXPECT_EQ(CAcLayerOpr::IsLock(id), 1);
  EXPECT_EQ(CAcLayerOpr::SetOFF(AcDbObjectId::kNull, true), 0);
  EXPECT_EQ(CAcLayerOpr::SetLock("Missing", true, d.db()), 0);
  EXPECT_EQ(CAcLayerOpr::IsOn("Missing", d.db()), 0);
  Names both{"Road", "0"};
  CAcLayerOpr::SetOFF(both, true, d.db());
  EXPECT_EQ(CAcLayerOpr::IsOn("0", d.db()), 0);
}

// Protection marks are the layers' "QR_LOCK" data: written, saved, read by the host
// and the peer; a layer never marked counts as protected while it is off.
TEST(CAcLayerOpr, ProtectionMarksLiveInTheDrawing) {
  WorkingDrawing d;
  CAcLayerOpr::AddLayer("Hidden", 1, "CONTINUOUS", d.db(), 0);
  CAcLayerOpr::AddLayer("Shown", 2, "CONTINUOUS", d.db(), 0);
  CAcLayerOpr::SetOFF("Hidden", true, d.db());
  Names names;
  CIntArray marks;
  CAcLayerOpr::GetAllLayerName(names, marks, d.db());
  EXPECT_EQ(names, (Names{"0", "Hidden", "Shown"}));
  EXPECT_EQ(marks, (CIntArray{0, 1, 0}));

  Names which{"Hidden", "Shown", "NotThere"};
  CIntArray set{0, 1, 1};
  CAcLayerOpr::SetAllLockLayer(which, set, d.db());
  names.clear();
  marks.clear();
  CAcLayerOpr::GetAllLayerName(names, marks, d.db());
  EXPECT_EQ(marks, (CIntArray{0, 0, 1}));

  const std::string file = quortest::FreshDir("layers") + "/marks.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDwgFile(file.c_str()), Acad::eOk);
  names.clear();
  marks.clear();
  CAcLayerOpr::GetAllLayerName(names, marks, &back);
  EXPECT_EQ(marks, (CIntArray{0, 0, 1}));
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for l in doc.layers:
    if l.has_xdata('QR_LOCK'):
        print(l.dxf.name, [v for c, v in l.get_xdata('QR_LOCK')])
)",
                                {file}, out),
            0)
      << out;
  EXPECT_EQ(out, "Hidden ['0']\nShown ['1']\n");

  // Protected layers are spared by bulk hiding.
  Names listed{"0"};
  CAcLayerOpr::SetAllShowLayer(names, marks, listed, true, &back);
  EXPECT_EQ(CAcLayerOpr::IsOn("0", &back), 1);
  EXPECT_EQ(CAcLayerOpr::IsOn("Hidden", &back), 0);
  EXPECT_EQ(CAcLayerOpr::IsOn("Shown", &back), 1);
}

TEST(CAcLayerOpr, BulkShowingAndHiding) {
  struct Case {
    const char* what;
    Names spared, listed;
    bool showListed;
    std::vector<bool> on;  // A, B, C after the call, from A off, B on, C off
  };
  const Case cases[] = {
      {"empty list shows all but the spared", {"C"}, {}, false, {true, true, false}},
      {"empty list, show flag set", {}, {}, true, {true, true, true}},
      {"show only the listed", {}, {"A"}, true, {true, false, false}},
      {"hide the listed", {}, {"B"}, false, {false, false, false}},
      {"spared stay as they were", {"B"}, {"A"}, true, {true, true, false}},
  };
  for (const Case& c : cases) {
    WorkingDrawing d;
    for (const char* n : {"A", "B", "C"}) CAcLayerOpr::AddLayer(n, 1, "CONTINUOUS", d.db(), 0);
    CAcLayerOpr::SetOFF("A", true, d.db());
    CAcLayerOpr::SetOFF("C", true, d.db());
    CAcLayerOpr::SetFreeze("C", true, d.db());
    Names spared = c.spared, listed = c.listed;
    CAcLayerOpr::SetAllShowLayer(spared, listed, c.showListed, d.db());
    EXPECT_EQ(CAcLayerOpr::IsOn("A", d.db()) == 1, c.on[0]) << c.what;
    EXPECT_EQ(CAcLayerOpr::IsOn("B", d.db()) == 1, c.on[1]) << c.what;
    EXPECT_EQ(CAcLayerOpr::IsOn("C", d.db()) == 1, c.on[2]) << c.what;
    EXPECT_EQ(CAcLayerOpr::IsFrozen("C", d.db()), 1) << c.what;
  }

  WorkingDrawing d;
  const AcDbObjectId a = CAcLayerOpr::AddLayer("A", 1, "CONTINUOUS", d.db(), 0);
  const AcDbObjectId b = CAcLayerOpr::AddLayer("B", 1, "CONTINUOUS", d.db(), 0);
  AcArray<AcDbObjectId> ids;
  ids.append(a);
  CAcLayerOpr::ShowLayer(ids, 0, d.db());
  EXPECT_EQ(CAcLayerOpr::IsFrozen(a), 1);
  EXPECT_EQ(CAcLayerOpr::IsOn(a), 0);
  EXPECT_EQ(CAcLayerOpr::IsOn(b), 1);
  CAcLayerOpr::SetFreeze(b, true);
  AcArray<AcDbObjectId> none;
  CAcLayerOpr::ShowLayer(none, 0, d.db());
  EXPECT_EQ(CAcLayerOpr::IsFrozen(a) + CAcLayerOpr::IsFrozen(b), 0);
  EXPECT_EQ(CAcLayerOpr::IsOn(a) + CAcLayerOpr::IsOn(b), 2);
}

TEST(CAcLayerOpr, EntitiesByLayerAndType) {
  const AcGePoint3d bases[] = {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.5, 0)};
  for (const AcGePoint3d& base : bases) {
    WorkingDrawing d;
    const AcDbObjectId road = CAcLayerOpr::AddLayer("Road", 1, "CONTINUOUS", d.db(), 0);
    const AcDbObjectId ms = d.db()->modelSpaceId();
    const AcDbObjectId l1 = LineOn(ms, "Road", base);
    auto* circle = new AcDbCircle(base, AcGeVector3d::kZAxis, 2);
    circle->setLayer("Road");
    const AcDbObjectId c1 = Append(ms, circle);
    const AcDbObjectId l2 = LineOn(ms, "0", base + AcGeVector3d(10, 0, 0));

    auto same = [](const AcArray<AcDbObjectId>& got, std::vector<AcDbObjectId> want) {
      if (got.length() != static_cast<int>(want.size())) return false;
      for (std::size_t i = 0; i < want.size(); ++i)
        if (got[static_cast<int>(i)] != want[i]) return false;
      return true;
    };
    EXPECT_TRUE(same(CAcLayerOpr::GetEntByDxfName("", "line", d.db()), {l1, l2}));
    EXPECT_TRUE(same(CAcLayerOpr::GetEntByDxfName("ROAD", "", d.db()), {l1, c1}));
    EXPECT_TRUE(
        same(CAcLayerOpr::GetEntByDxfName("road,0", "AcDbCircle,LINE", d.db()), {l1, c1, l2}));
    EXPECT_TRUE(same(CAcLayerOpr::GetEntByDxfName("Road", "ARC", d.db()), {}));
    EXPECT_TRUE(same(CAcLayerOpr::GetEnt(road), {l1, c1}));
    EXPECT_TRUE(same(CAcLayerOpr::GetEnt("0", d.db()), {l2}));
    EXPECT_TRUE(same(CAcLayerOpr::GetEnt(AcDbObjectId::kNull), {}));

    AcArray<AcDbObjectId> given;
    EXPECT_TRUE(same(CAcLayerOpr::GetEnt(given, std::string("Road")), {}));
    given.append(l2);
    given.append(c1);
    given.append(AcDbObjectId::kNull);
    EXPECT_TRUE(same(CAcLayerOpr::GetEnt(given, std::string("Road")), {c1}));
    EXPECT_TRUE(
        same(CAcLayerOpr::GetEntLayerid(given), {CAcLayerOpr::GetLayerId("0", d.db()), road}));
    Names layers{"stale"};
    CAcLayerOpr::GetEntLayer(layers, given);
    EXPECT_EQ(layers, (Names{"0", "Road"}));
    EXPECT_EQ(CAcLayerOpr::GetEntLayer(l1), "Road");
    EXPECT_EQ(CAcLayerOpr::GetEntLayer(AcDbObjectId::kNull), "");

    EXPECT_EQ(CAcLayerOpr::SetEntLayer(l2, "Road"), 1);
    EXPECT_EQ(CAcLayerOpr::GetEntLayer(l2), "Road");
    EXPECT_EQ(CAcLayerOpr::SetEntLayer(l2, "Missing"), 0);
    AcDbDatabase other(true, true);
    const AcDbObjectId foreign = CAcLayerOpr::AddLayer("Road", 3, "CONTINUOUS", &other, 0);
    EXPECT_EQ(CAcLayerOpr::SetEntLayer(l2, foreign), 0);
    EXPECT_EQ(CAcLayerOpr::GetEntLayerid(l2), road);
  }
}

TEST(CAcLayerOpr, LayersUsedThroughNestedBlocks) {
  WorkingDrawing d;
  for (const char* n : {"Outer", "Inner", "Deep", "Ref"})
    CAcLayerOpr::AddLayer(n, 1, "CONTINUOUS", d.db(), 0);
  const AcGePoint3d at(512345, 4012345, 0);
  const AcDbObjectId deep = AddBlock(d.db(), "DeepBlock");
  LineOn(deep, "Deep", AcGePoint3d(0, 0, 0));
  LineOn(deep, "Inner", AcGePoint3d(1, 0, 0));
  const AcDbObjectId inner = AddBlock(d.db(), "InnerBlock");
  LineOn(inner, "Inner", AcGePoint3d(0, 0, 0));
  auto* nested = new AcDbBlockReference(AcGePoint3d(0, 0, 0), deep);
  nested->setLayer("Outer");
  Append(inner, nested);
  auto* ref = new AcDbBlockReference(at, inner);
  ref->setLayer("Ref");
  const AcDbObjectId refId = Append(d.db()->modelSpaceId(), ref);

  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, refId, AcDb::kForRead), Acad::eOk);
  AcArray<AcDbObjectId> ids;
  CAcLayerOpr::GetLayerId(ids, e);
  e->close();
  Names names;
  CAcLayerOpr::GetLayerName(names, ids);
  EXPECT_EQ(names, (Names{"Ref", "Inner", "Outer", "Deep"}));
}

TEST(CAcLayerOpr, PropertiesOfOpenEntities) {
  WorkingDrawing d;
  CAcLayerOpr::AddLayer("Road", 1, "CONTINUOUS", d.db(), 0);
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(CAcLayerOpr::SetLayer(static_cast<AcDbEntity*>(nullptr), "Road", 3, 2.0), 0);
  EXPECT_EQ(CAcLayerOpr::SetLayer(&line, "Road", 3, 2.5), 1);
  EXPECT_EQ(line.layer(), "Road");
  EXPECT_EQ(line.colorIndex(), 3);
  EXPECT_EQ(line.linetypeScale(), 2.5);
  AcArray<void*> list;
  list.append(&line);
  list.append(nullptr);
  EXPECT_EQ(CAcLayerOpr::SetLayer(list, "", 4, 1.0), 1);
  EXPECT_EQ(line.layer(), "Road");
  EXPECT_EQ(line.colorIndex(), 4);
  EXPECT_EQ(CAcLayerOpr::SetPolyLine(list, 0.5), 0);
  AcDbPolyline pline;
  pline.addVertexAt(0, AcGePoint2d(512345, 4012345));
  pline.addVertexAt(1, AcGePoint2d(512355, 4012345));
  list.append(&pline);
  EXPECT_EQ(CAcLayerOpr::SetPolyLine(list, 0.5), 1);
  double width = 0;
  ASSERT_EQ(pline.getConstantWidth(width), Acad::eOk);
  EXPECT_EQ(width, 0.5);
  EXPECT_EQ(CAcLayerOpr::SetLayer(list, "Road", 2, 1.0), 2);
  EXPECT_EQ(pline.layer(), "Road");
}

}  // namespace
