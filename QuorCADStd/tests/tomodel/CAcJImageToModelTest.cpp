// One drawing entity as model entities, the registered conversion of carried host
// entities and the wrapping of a host entity into a model entity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "../CadStdTestUtil.h"
#include "../custom/CustomTestUtil.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorFrame/JScript.h"
#include "QuorPython.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBody.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

// Converts an entity appended to model space; the model entities made.
std::vector<JImage*> Convert(JDatabase& target, AcDbDatabase* db, AcDbEntity* e) {
  const AcDbObjectId id = Append(db->modelSpaceId(), e);
  AcDbEntity* open = nullptr;
  EXPECT_EQ(acdbOpenObject(open, id, AcDb::kForRead), Acad::eOk);
  const CIntArray ids = CAcJImage::AcDbEntityToJImage(&target, open, 0);
  open->close();
  std::vector<JImage*> out;
  for (int i : ids) out.push_back(target.OpenId(i));
  return out;
}

TEST(CAcJImageToModel, EachClassGivesItsModelEntity) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    cadstdtest::AddLayer(d.db(), "Green", 3);
    JDatabase target;
    const AcGePoint3d o = AcGePoint3d::kOrigin + site;

    auto* byLayer = new AcDbLine(o, o + AcGeVector3d(3, 4, 0));
    byLayer->setLayer("Green");
    auto got = Convert(target, d.db(), byLayer);
    ASSERT_EQ(got.size(), 1u);
    auto* line = dynamic_cast<JLine*>(got[0]);
    ASSERT_TRUE(line);
    cadstdtest::ExpectNear(AcGePoint3d(line->m_EndPoint.x, line->m_EndPoint.y, 0), o + AcGeVector3d(3, 4, 0), "end");
    EXPECT_EQ(line->m_nColor, 3) << "by layer takes the layer's colour";
    EXPECT_EQ(line->m_sLayer, "") << "no layer is carried over";
    auto* byBlock = new AcDbLine(o, o + AcGeVector3d(1, 0, 0));
    byBlock->setColorIndex(0);
    EXPECT_EQ(Convert(target, d.db(), byBlock)[0]->m_nColor, 0);

    // Curves without a model class are sampled: 65 points, a closed one the first again.
    got = Convert(target, d.db(), new AcDbEllipse(o, AcGeVector3d::kZAxis, AcGeVector3d(4, 1, 0), 0.5));
    ASSERT_EQ(got.size(), 1u);
    auto* ell = dynamic_cast<JPolyLine*>(got[0]);
    ASSERT_TRUE(ell);
    ASSERT_EQ(ell->m_Points.GetSize(), 66);
    EXPECT_EQ(ell->m_Points[0], ell->m_Points[65]);
    AcGePoint3dArray ctrl;
    for (int i = 0; i < 4; ++i) ctrl.append(o + AcGeVector3d(i * 2.0, (i % 2) * 3.0, 0));
    AcGeDoubleArray knots, weights;
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) knots.append(k);
    got = Convert(target, d.db(), new AcDbSpline(3, false, false, false, ctrl, knots, weights));
    ASSERT_EQ(got.size(), 1u);
    auto* spl = dynamic_cast<JPolyLine*>(got[0]);
    ASSERT_TRUE(spl);
    EXPECT_EQ(spl->m_Points.GetSize(), 65);
    cadstdtest::ExpectNear(AcGePoint3d(spl->m_Points[64].x, spl->m_Points[64].y, 0), ctrl[3], "spline end");

    // A closed light polyline keeps its bulges and widths and does not repeat a point.
    auto* pl = new AcDbPolyline;
    pl->addVertexAt(0, AcGePoint2d(o.x, o.y), 0.5, 0.1, 0.2);
    pl->addVertexAt(1, AcGePoint2d(o.x + 4, o.y), 0, 0.3, 0.4);
    pl->addVertexAt(2, AcGePoint2d(o.x + 4, o.y + 3), -1, 0, 0);
    pl->setClosed(true);
    got = Convert(target, d.db(), pl);
    auto* jp = dynamic_cast<JPolyLine*>(got.at(0));
    ASSERT_TRUE(jp);
    ASSERT_EQ(jp->m_Points.GetSize(), 3);
    EXPECT_EQ(jp->m_bClosed, 1);
    EXPECT_EQ(std::vector<double>(jp->m_Bulges.begin(), jp->m_Bulges.end()), (std::vector<double>{0.5, 0, -1}));
    ASSERT_EQ(jp->m_StartWidths.size(), 3u);
    EXPECT_DOUBLE_EQ(jp->m_StartWidths[1], 0.3);
    EXPECT_DOUBLE_EQ(jp->m_EndWidths[0], 0.2);

    // A 2-D solid runs round its corners A, B, D, C and is filled.
    const AcGePoint3d A = o, B = o + AcGeVector3d(2, 0, 0), C = o + AcGeVector3d(0, 1, 0), D = o + AcGeVector3d(2, 1, 0);
    got = Convert(target, d.db(), new AcDbSolid(A, B, C, D));
    auto* sd = dynamic_cast<JPolyLine*>(got.at(0));
    ASSERT_TRUE(sd);
    EXPECT_EQ(sd->m_bFill, 1);
    ASSERT_EQ(sd->m_Points.GetSize(), 4);
    cadstdtest::ExpectNear(AcGePoint3d(sd->m_Points[2].x, sd->m_Points[2].y, 0), D, "third corner is D");
    cadstdtest::ExpectNear(AcGePoint3d(sd->m_Points[3].x, sd->m_Points[3].y, 0), C, "fourth corner is C");

    // A face whose fourth corner is its third is a triangle.
    got = Convert(target, d.db(), new AcDbFace(A, B, D, D + AcGeVector3d(0, 1e-6, 0)));
    auto* face = dynamic_cast<JSolid*>(got.at(0));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->GetFaceCount(), 1);
    EXPECT_EQ(face->m_nColor, 256) << "faces take no colour";

    // Texts: middle becomes centre / middle at the alignment point; an attribute
    // definition is a text.
    auto* mid = new AcDbText(o, "Mid", AcDbObjectId::kNull, 2.5, kPi / 2);
    mid->setHorizontalMode(AcDb::kTextMid);
    mid->setAlignmentPoint(o + AcGeVector3d(7, 8, 0));
    got = Convert(target, d.db(), mid);
    auto* jt = dynamic_cast<JText*>(got.at(0));
    ASSERT_TRUE(jt);
    EXPECT_EQ(jt->m_nHorzAlign, 1);
    EXPECT_EQ(jt->m_nVertAlign, 1);
    cadstdtest::ExpectNear(AcGePoint3d(jt->m_InsertPoint.x, jt->m_InsertPoint.y, 0), o + AcGeVector3d(7, 8, 0), "middle");
    EXPECT_DOUBLE_EQ(jt->m_dHeight, 2.5);
    EXPECT_DOUBLE_EQ(jt->m_dAngle, kPi / 2);
    got = Convert(target, d.db(), new AcDbAttributeDefinition(o, "v", "TAG", "?", AcDbObjectId::kNull));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->IsA(), "TEXT");

    // Kinds without a row give nothing and leave the target as it was.
    const int before = target.m_ImageArray.GetSize();
    auto* hatch = new AcDbHatch;
    hatch->setPattern(AcDbHatch::kPreDefined, "SOLID");
    auto* mtext = new AcDbMText;
    mtext->setContents("two\\Plines");
    auto* ref = new AcDbBlockReference(o, AddBlock(d.db(), "Empty"));
    for (AcDbEntity* e : std::vector<AcDbEntity*>{new AcDbPoint(o), hatch, mtext, ref})
      EXPECT_TRUE(Convert(target, d.db(), e).empty()) << e->isA()->name();
    EXPECT_EQ(target.m_ImageArray.GetSize(), before);
  }
}

// The frame library hands a model database over by name: the host entities its
// entities carry become model geometry in their place; ids from a script that lie
// outside the list are passed over.
TEST(CAcJImageToModel, RegisteredConversionReplacesCarriedEntities) {
  WorkingDrawing d;
  const std::string name = "ACADENTITY_TO_JIMAGE";
  STDGlobeInfo()->AddFunction(name, &CAcJImage::AcDbEntity2JImage);
  JDatabase db;
  auto* holder = new JImage;
  holder->m_sLayer = "Road";
  holder->m_nColor = 5;
  auto* carried = new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3);
  carried->setColorIndex(2);
  holder->m_sPlatform = "AcDb";
  holder->m_pPlatform = carried;
  db.AddImgToDb(holder);
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), ""));  // carries nothing
  ASSERT_EQ(STDGlobeInfo()->RunFunction(name, {"0:1:7:-3:100000"}, &db, 0), 1);
  STDGlobeInfo()->DelFunction(name);
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), "2");
  ASSERT_EQ(db.m_ImageArray.GetSize(), 3);
  auto* circle = dynamic_cast<JCircle*>(db.OpenId(2));
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->m_nId, 2);
  EXPECT_EQ(circle->m_sLayer, "Road") << "the holder's base fields";
  EXPECT_EQ(circle->m_nColor, 2) << "its own colour, not the holder's";
  EXPECT_DOUBLE_EQ(circle->m_dRadius, 3);
  EXPECT_EQ(db.OpenId(0)->m_pPlatform, nullptr) << "the carried entity is released";
  EXPECT_EQ(circle->m_pPlatform, nullptr);
}

// A preview converts a copy of the run's output: each model entity carries a host
// entity of its own, so converting either one, in either order, leaves the other's as
// it was, and each frees its own.
TEST(CAcJImageToModel, ConvertingACopyLeavesTheOriginalsCarriedEntityAlone) {
  WorkingDrawing d;
  const std::string name = "ACADENTITY_TO_JIMAGE";
  STDGlobeInfo()->AddFunction(name, &CAcJImage::AcDbEntity2JImage);
  struct Unregister {
    std::string name;
    ~Unregister() { STDGlobeInfo()->DelFunction(name); }
  } unregister{name};
  for (const AcGePoint3d at : {AcGePoint3d::kOrigin, AcGePoint3d(512345.25, 4012345.75, 131.5)}) {
    const AcGePoint3d a = at + AcGeVector3d(1, 2, 0), b = at + AcGeVector3d(31, -18, 4);
    const double tol = 1e-9 * (1 + at.asVector().length());
    const AcDbObjectId id = Append(d.db()->modelSpaceId(), new AcDbLine(a, b));
    for (const bool copyFirst : {true, false}) {
      SCOPED_TRACE(copyFirst ? "the copy converted first" : "the original converted first");
      JDatabase run;
      JImage* holder = nullptr;
      ASSERT_EQ(CAcJImage::AddAcDb2JImage(id, holder), 1);
      run.AddImgToDb(holder);
      auto preview = std::make_unique<JDatabase>(run);
      ASSERT_NE(preview->m_ImageArray[0]->m_pPlatform, nullptr);
      EXPECT_NE(preview->m_ImageArray[0]->m_pPlatform, run.m_ImageArray[0]->m_pPlatform);
      JDatabase* order[] = {preview.get(), &run};
      if (!copyFirst) std::swap(order[0], order[1]);
      for (JDatabase* db : order) {
        // The other one's carried line is still whole when this one is converted.
        JDatabase* other = db == &run ? preview.get() : &run;
        if (void* carried = other->m_ImageArray[0]->m_pPlatform) {
          auto* kept = AcDbLine::cast(static_cast<AcDbEntity*>(carried));
          ASSERT_TRUE(kept);
          cadstdtest::ExpectNear(kept->startPoint(), a, "kept start");
          cadstdtest::ExpectNear(kept->endPoint(), b, "kept end");
        }
        ASSERT_EQ(STDGlobeInfo()->RunFunction(name, std::vector<std::string>{"0"}, db, 1), 1);
        EXPECT_EQ(STDGlobeInfo()->GetResult(0), "1");
        auto* line = dynamic_cast<JLine*>(db->OpenId(1));
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->m_StartPoint.x, a.x, tol);
        EXPECT_NEAR(line->m_StartPoint.y, a.y, tol);
        EXPECT_NEAR(line->m_EndPoint.x, b.x, tol);
        EXPECT_NEAR(line->m_EndPoint.z, b.z, tol);
        EXPECT_EQ(db->m_ImageArray[0]->m_pPlatform, nullptr) << "converted, the carried entity goes";
      }
      // The preview goes before the run's output, as a preview window's copy does.
      preview.reset();
    }
  }
}

// A picked reference carries a copy of itself and, as drawing bytes, its own block's
// definition: not the space it stands in with everything else of the drawing.
TEST(CAcJImageToModel, WrapsAHostEntityAndCarriesTheReferencedBlock) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  const AcDbObjectId door = AddBlock(d.db(), "Door");
  Append(door, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.9, 0, 0)));
  Append(door, new AcDbArc(AcGePoint3d(0, 0, 0), 0.9, 0, kPi / 2));
  for (int i = 0; i < 20; ++i) Append(ms, new AcDbLine(AcGePoint3d(i, 5, 0), AcGePoint3d(i, 6, 0)));
  auto* ref = new AcDbBlockReference(AcGePoint3d(512345.25, 4012345.75, 0), door);
  ref->setLayer("0");
  ref->setColorIndex(256);
  const AcDbObjectId id = Append(ms, ref);

  JImage* wrapped = nullptr;
  ASSERT_EQ(CAcJImage::AddAcDb2JImage(id, wrapped), 1);
  std::unique_ptr<JImage> own(wrapped);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped->IsA(), "IMAGE");
  EXPECT_EQ(wrapped->m_sPlatform, "AcDb");
  EXPECT_EQ(wrapped->m_nColor, 256) << "the entity's own colour, not resolved";
  EXPECT_EQ(wrapped->m_sPlatformData, "AcDbBlockReference");
  auto* copy = static_cast<AcDbEntity*>(wrapped->m_pPlatform);
  ASSERT_TRUE(copy && AcDbBlockReference::cast(copy));
  EXPECT_TRUE(copy->objectId().isNull()) << "a copy in no drawing";
  char handle[33];
  ASSERT_TRUE(id.handle().getIntoAsciiBuffer(handle, sizeof handle));
  EXPECT_EQ(wrapped->m_sPlatformHandle, handle);

  ASSERT_FALSE(wrapped->m_PlatformBytes.empty());
  const std::string file = quortest::FreshDir("wrapped") + "/door.dxf";
  quortest::WriteFile(file, std::string(wrapped->m_PlatformBytes.begin(), wrapped->m_PlatformBytes.end()));
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print(sorted(e.dxftype() for e in doc.modelspace()))
)",
                                {file}, out),
            0)
      << out;
  EXPECT_EQ(out, "['ARC', 'LINE']\n");

  // A filled entity keeps its kind; one that cannot be opened is refused.
  JImage* line = new JLine;
  std::unique_ptr<JImage> ownLine(line);
  ASSERT_EQ(CAcJImage::AddAcDb2JImage(id, line), 1);
  EXPECT_EQ(line->IsA(), "LINE");
  JImage* none = nullptr;
  EXPECT_EQ(CAcJImage::AddAcDb2JImage(AcDbObjectId::kNull, none), 0);
  EXPECT_EQ(none, nullptr);
}

}  // namespace

namespace {

// A script entity is read as one script instance: with its kept plan geometry as its
// members, or kept whole without them.
class ScriptEntityToModel : public customtest::Registered {};

TEST_F(ScriptEntityToModel, BecomesAScriptInstance) {
  cadstdtest::WorkingDrawing d;
  JScript script;
  JAction act;
  act.m_asCode = {"-- nothing"};
  script.m_actions.SetAtGrow(0, act);
  script.m_nCurAction = 0;
  auto entity = std::make_unique<AcDbJScript3D>();
  entity->SetScript(script);
  const AcGePoint3d centre(512345.25, 4012345.75, 0);
  entity->SetCenter(centre);
  entity->SetAlign(AcGePoint3d(1, 2, 0));
  AcArray<void*> plan, none;
  plan.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
  auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2);
  circle->setColorIndex(2);
  plan.append(circle);
  entity->SetKeptEntities(plan, none);
  entity->setColorIndex(6);

  for (const int keepWhole : {0, 1}) {
    JDatabase target;
    const CIntArray ids = CAcJImage::AcDbEntityToJImage(&target, entity.get(), keepWhole);
    ASSERT_EQ(ids.size(), 1u) << keepWhole;
    auto* group = dynamic_cast<JQcGroup*>(target.OpenId(ids[0]));
    ASSERT_TRUE(group) << keepWhole;
    EXPECT_EQ(group->m_nColor, 6);
    EXPECT_EQ(group->m_nAction, 0);
    EXPECT_EQ(group->m_script.m_actions.GetSize(), 1);
    cadstdtest::ExpectNear(AcGePoint3d(group->m_ptCenter.x, group->m_ptCenter.y, 0), centre, "centre");
    if (keepWhole) {
      EXPECT_EQ(group->m_aChildren.GetSize(), 0);
      continue;
    }
    ASSERT_EQ(group->m_aChildren.GetSize(), 2);
    EXPECT_EQ(group->m_aChildren[0]->IsA(), "LINE");
    auto* c = dynamic_cast<JCircle*>(group->m_aChildren[1]);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_nColor, 2);
    EXPECT_DOUBLE_EQ(c->m_dRadius, 2);
    EXPECT_EQ(target.m_ImageArray.GetSize(), 1) << "the members are the group's, not the target's";
  }
}

}  // namespace

namespace {

// A body is read part by part as the host hands out its faces by selection marker.
TEST(CAcJImageToModel, BodyGivesOneEntityPerFace) {
  cadstdtest::WorkingDrawing d;
  const AcGeVector3d site(512345.25, 4012345.75, 12);
  auto* body = new AcDbBody;
  const AcGePoint3d o = AcGePoint3d::kOrigin + site;
  body->cadhostSetMesh({o, o + AcGeVector3d(6, 0, 0), o + AcGeVector3d(0, 6, 0), o + AcGeVector3d(0, 0, 6)},
                       {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
  body->setColorIndex(4);
  const AcDbObjectId id = Append(d.db()->modelSpaceId(), body);
  AcDbEntity* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForRead), Acad::eOk);
  JDatabase target;
  const CIntArray ids = CAcJImage::AcDbEntityToJImage(&target, open, 0);
  open->close();
  ASSERT_EQ(ids.size(), 4u);
  for (int i : ids) {
    auto* s = dynamic_cast<JSolid*>(target.OpenId(i));
    ASSERT_TRUE(s) << i;
    EXPECT_EQ(s->m_nColor, 4);
    EXPECT_EQ(s->GetFaceCount(), 1) << "one triangle a face";
  }
}

}  // namespace
