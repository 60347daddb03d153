// The shape entity: defaults, registration, copies, its record and its display list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QuorArchiveTest.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JShape.h"
#include "platform/Archive.h"

namespace {

JShape FilledShape() {
  JShape s;
  s.m_images.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(4, 3, 0), "L"));
  s.m_pt1 = JPoint3d(1, 2, 3);
  s.m_pt3 = JPoint3d(7, 8, 9);
  s.m_sName = "kerb";
  s.m_nData = 5;
  s.m_sLayer = "Shapes";
  return s;
}

}  // namespace

TEST(JShape, DefaultsRegistrationAndCopies) {
  std::unique_ptr<JImage> made(JImage::CreateByA("SHAPE"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->IsA(), "SHAPE");
  ASSERT_TRUE(made->IsKindOf(PLAT_RUNTIME_CLASS(JShape)));
  auto* shape = static_cast<JShape*>(made.get());
  EXPECT_EQ(shape->m_images.GetSize(), 0);
  EXPECT_EQ(shape->m_pt2, JPoint3d(0, 0, 0));
  EXPECT_EQ(shape->m_sName, "");
  EXPECT_EQ(shape->m_nData, 0);
  EXPECT_EQ(shape->GetDataToString(), "");
  EXPECT_EQ(shape->SetDataByString(""), 0);
  EXPECT_EQ(shape->SetDataByString("SHAPE=|=x"), 1);

  const JShape src = FilledShape();
  std::unique_ptr<JImage> copy(src.clone());
  auto* c = static_cast<JShape*>(copy.get());
  ASSERT_EQ(c->m_images.GetSize(), 1);
  EXPECT_NE(c->m_images[0], src.m_images[0]);  // members are cloned, not shared
  EXPECT_EQ(c->m_pt3, JPoint3d(7, 8, 9));
  EXPECT_EQ(c->m_sName, "kerb");
  EXPECT_EQ(c->m_nData, 5);
  EXPECT_EQ(c->m_sLayer, "Shapes");
  // The box is the members' box.
  const JBoundingBox box = c->GetBox();
  EXPECT_EQ(box.ptMax, JPoint3d(4, 3, 0));
  EXPECT_EQ(box.ptMin, JPoint3d(0, 0, 0));
}

TEST(JShape, RecordKeepsEveryMember) {
  JShape src = FilledShape();
  auto* inner = new JShape;
  inner->m_sName = "inner";
  inner->m_images.Add(new JLine(JPoint3d(1, 1, 1), JPoint3d(2, 2, 2), "M"));
  src.m_images.Add(inner);
  const std::string bytes = quortest::StoreRecord(src);

  // The entity record comes first, then the shape's version word.
  JImage base;
  base = src;
  const std::string entity = quortest::StoreRecord(base);
  ASSERT_GT(bytes.size(), entity.size() + 4);
  EXPECT_EQ(bytes.substr(0, entity.size()), entity);
  EXPECT_EQ(bytes.substr(entity.size(), 4), quortest::Le32(1));

  JShape back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_EQ(back.m_sLayer, "Shapes");
  EXPECT_EQ(back.m_pt1, JPoint3d(1, 2, 3));
  EXPECT_EQ(back.m_pt3, JPoint3d(7, 8, 9));
  EXPECT_EQ(back.m_sName, "kerb");
  EXPECT_EQ(back.m_nData, 5);
  ASSERT_EQ(back.m_images.GetSize(), 2);
  EXPECT_EQ(back.m_images[0]->IsA(), "LINE");
  auto* innerBack = dynamic_cast<JShape*>(back.m_images[1]);
  ASSERT_NE(innerBack, nullptr);
  EXPECT_EQ(innerBack->m_sName, "inner");
  ASSERT_EQ(innerBack->m_images.GetSize(), 1);
  // The members are the stored ones, not copies made on the way.
  EXPECT_EQ(back.m_images[0]->m_sGUID, src.m_images[0]->m_sGUID);
  EXPECT_EQ(innerBack->m_sGUID, inner->m_sGUID);
  EXPECT_EQ(innerBack->m_images[0]->GetBox().ptMax, JPoint3d(2, 2, 2));
}

TEST(JShape, BadRecordsLeaveTheShapeAsItWas) {
  JShape src = FilledShape();
  const std::string bytes = quortest::StoreRecord(src);
  JImage base;
  base = src;
  const std::size_t entity = quortest::StoreRecord(base).size();

  // A newer shape version, a version 0 (the entity record alone is no shape record),
  // and every cut of the record: refused, the shape untouched.
  std::string newer = bytes;
  newer.replace(entity, 4, quortest::Le32(2));
  std::string zero = bytes;
  zero.replace(entity, 4, quortest::Le32(0));
  std::vector<std::string> bad{newer, zero};
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) bad.push_back(bytes.substr(0, cut));
  for (const std::string& b : bad) {
    JShape target;
    target.m_sName = "mine";
    target.m_images.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "x"));
    int answer = -1;
    try {
      answer = quortest::LoadRecord(target, b);
    } catch (const plat::CArchiveException&) {
      answer = 0;
    }
    EXPECT_EQ(answer, 0) << b.size();
    EXPECT_EQ(target.m_sName, "mine");
    EXPECT_EQ(target.m_images.GetSize(), 1);
  }
}

TEST(JShape, RendersItsMembersIntoOneListAndReusesIt) {
  JRecordRenderer r;
  JRendererScope scope(&r);
  JShape s = FilledShape();
  auto* inner = new JShape;
  inner->m_images.Add(new JLine(JPoint3d(5, 5, 5), JPoint3d(6, 6, 6), "M"));
  s.m_images.Add(inner);
  JBoundingBox box;
  s.Render(JPoint3d(100, 100, 100), box, 0, 0);
  const int first = s.m_nDisplayList;
  ASSERT_GT(first, 0);
  EXPECT_EQ(r.LiveLists().size(), 1u);
  // Members draw into the shape's list, the nested shape's members too.
  EXPECT_EQ(s.m_images[0]->m_nDisplayList, -100);
  EXPECT_EQ(inner->m_nDisplayList, -100);
  const std::vector<JRecordRenderer::Call>* calls = r.ListCalls(first);
  ASSERT_NE(calls, nullptr);
  int vertices = 0;
  for (const auto& c : *calls) vertices += c.kind == JRecordRenderer::Call::Vertex;
  EXPECT_GE(vertices, 4);

  // Rendering again replaces the list instead of leaking one per call.
  s.Render(JPoint3d(0, 0, 0), box, 0, 0);
  s.Render(JPoint3d(0, 0, 0), box, 0, 0);
  EXPECT_EQ(r.LiveLists().size(), 1u);
  EXPECT_EQ(r.deleted.size(), 2u);
  EXPECT_EQ(r.deleted.front(), first);

  // No list to be had: no drawing, display list -1.
  JRecordRenderer full;
  full.maxLists = 1;
  JRendererScope fullScope(&full);
  JShape a = FilledShape(), b = FilledShape();
  a.Render(JPoint3d(0, 0, 0), box, 0, 0);
  b.Render(JPoint3d(0, 0, 0), box, 0, 0);
  EXPECT_GT(a.m_nDisplayList, 0);
  EXPECT_EQ(b.m_nDisplayList, -1);
}

TEST(JShape, BaseEntityDefaults) {
  // An entity class that names itself only: the other names follow it.
  struct Named : JImage {
    std::string IsA() const override { return "NAMED"; }
  } e;
  EXPECT_EQ(e.IsB(), "NAMED");
  EXPECT_EQ(e.IsC(), "NAMED");
  EXPECT_EQ(e.LoadFile(), 0);
  e.SetSelect(1);
  EXPECT_EQ(e.IsSelect(), 1);
  JDatabase db;
  e.SetDatabase(&db);
  EXPECT_EQ(e.GetDatabase(), &db);
  JBoundingBox box;
  JRecordRenderer r;
  JRendererScope scope(&r);
  e.RenderSelect(JPoint3d(0, 0, 0), box, 0);
  EXPECT_TRUE(r.calls.empty());
  JShape made(JPoint3d(1, 2, 3), "x", JPoint3d(4, 5, 6), 2.5);
  EXPECT_EQ(made.m_pt1, JPoint3d(0, 0, 0));
  EXPECT_EQ(made.m_sName, "");
}
