// The mesh solid: plane outlines, extents, drawing, rendering and its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QuorArchiveTest.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JImage.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JSolid.h"
#include "QuorViewTestGeom.h"
#include "platform/DrawDevice.h"

namespace {

using quortest::viewgeom::P;

std::unique_ptr<JPolyLine> Outline(std::vector<JPoint3d> pts) {
  auto pl = std::make_unique<JPolyLine>();
  for (const auto& p : pts) pl->m_Points.Add(p);
  pl->m_bClosed = 1;
  return pl;
}

TEST(Solid, CreatePlaneFillsTheOutlineAndBoxesIt) {
  auto outline = Outline({P(0, 0, 2), P(10, 0, 2), P(10, 4, 2), P(0, 4, 2)});
  JSolid solid;
  EXPECT_EQ(solid.CreatePlane(outline.get(), 24.0, 1.0), 1);
  EXPECT_EQ(solid.GetFaceCount(), 2);
  EXPECT_EQ(solid.m_nKind, 0);
  const JBoundingBox box = solid.GetBox();
  const JRect r = solid.GetRect();
  EXPECT_NEAR(r.left, 0, 1e-9);
  EXPECT_NEAR(r.right, 10, 1e-9);
  EXPECT_NEAR(r.bottom, 0, 1e-9);
  EXPECT_NEAR(r.top, 4, 1e-9);
  EXPECT_TRUE(solid.m_Rect == r);
  EXPECT_TRUE(box.isValid(0));

  // A vertical wall, as the walls of 3-D text are made.
  auto wall = Outline({P(0, 0, 0), P(0, 0, -3), P(5, 0, -3), P(5, 0, 0)});
  JSolid w;
  EXPECT_EQ(w.CreatePlane(wall.get(), 24.0, 1.0), 1);
  EXPECT_EQ(w.GetFaceCount(), 2);

  JSolid none;
  EXPECT_EQ(none.CreatePlane(nullptr, 24.0, 1.0), 0);
  auto flat = Outline({P(0, 0), P(1, 1), P(2, 2)});
  EXPECT_EQ(none.CreatePlane(flat.get(), 24.0, 1.0), 0);
  EXPECT_EQ(none.GetFaceCount(), 0);
}

TEST(Solid, DrawFillsEveryFaceInTheEntityColour) {
  JSolid solid(P(1, 1), P(3, 1), P(1, 3.9));
  solid.m_nColor = 1;
  solid.m_dWidth = 3;
  plat::CRecordDC dc;
  const plat::DrawPen before = dc.GetPen();
  EXPECT_EQ(solid.Draw(&dc, P(1, 1), 0.5, 0), 1);
  const auto polys = dc.OfKind(plat::DrawOp::Polygon);
  ASSERT_EQ(polys.size(), 1u);
  ASSERT_EQ(polys[0]->pts.size(), 3u);
  // Device units truncated: (0,0), (1,0), (0,1.45 -> 1).
  EXPECT_DOUBLE_EQ(polys[0]->pts[1].x, 1);
  EXPECT_DOUBLE_EQ(polys[0]->pts[2].y, 1);
  EXPECT_DOUBLE_EQ(polys[0]->pen.width, 1);  // trunc(3 * 0.5)
  EXPECT_FALSE(polys[0]->brush.hollow);
  EXPECT_EQ(polys[0]->brush.color, polys[0]->pen.color);
  EXPECT_EQ(dc.GetPen(), before);  // the previous pen is back
  EXPECT_EQ(solid.Draw(nullptr, P(0, 0), 1, 0), 0);
}

int CountBegins(const std::vector<JRecordRenderer::Call>& calls, double primitive) {
  int n = 0;
  for (const auto& c : calls)
    if (c.kind == JRecordRenderer::Call::Begin && c.v.at(0) == primitive) ++n;
  return n;
}

// The culling switches of a call list, in order (true: on).
std::vector<bool> CountCull(const std::vector<JRecordRenderer::Call>& calls) {
  std::vector<bool> out;
  for (const auto& c : calls)
    if ((c.kind == JRecordRenderer::Call::Enable || c.kind == JRecordRenderer::Call::Disable) &&
        c.v.at(0) == static_cast<double>(JRenderer::CullFace))
      out.push_back(c.kind == JRecordRenderer::Call::Enable);
  return out;
}

TEST(Solid, RunsOfTrianglesGoOutAsOnePrimitiveAndOtherFacesAlone) {
  JRecordRenderer renderer;
  JRendererScope scope(&renderer);
  JBoundingBox box;
  JSolid solid;
  solid.AddFace(P(0, 0), P(1, 0), P(0, 1));
  solid.AddFace(P(1, 0), P(1, 1), P(0, 1));
  JFace3d quad;
  for (const JPoint3d& p : {P(2, 0), P(3, 0), P(3, 1), P(2, 1)}) quad.m_aVertex.Add(JVertex(p));
  solid.AddFace(quad);
  solid.AddFace(P(4, 0), P(5, 0), P(4, 1));
  solid.Render(P(0, 0), box, 0, 0);
  const auto* list = renderer.ListCalls(solid.m_nDisplayList);
  ASSERT_NE(list, nullptr);
  std::vector<std::pair<double, int>> prims;  // primitive, vertices
  for (const auto& c : *list) {
    if (c.kind == JRecordRenderer::Call::Begin) prims.push_back({c.v.at(0), 0});
    if (c.kind == JRecordRenderer::Call::Vertex && !prims.empty()) ++prims.back().second;
  }
  const std::vector<std::pair<double, int>> expected = {
      {JRenderer::Triangles, 6}, {JRenderer::Polygon, 4}, {JRenderer::Triangles, 3}};
  EXPECT_EQ(prims, expected);
}

TEST(Solid, RenderCompilesItsFacesIntoItsOwnList) {
  JRecordRenderer renderer;
  JRendererScope scope(&renderer);
  JSolid solid(P(0, 0), P(1, 0), P(0, 1));
  solid.m_EdgePoints.Add(P(0, 0));
  solid.m_EdgePoints.Add(P(1, 1));
  solid.m_EdgePoints.Add(P(5, 5));  // an odd last point draws nothing
  JBoundingBox box;

  solid.Render(P(0, 0), box, 0, 0);
  const int first = solid.m_nDisplayList;
  ASSERT_GE(first, 0);
  const auto* list = renderer.ListCalls(first);
  ASSERT_NE(list, nullptr);
  // Opaque: each face once, seen from both sides with culling off.
  EXPECT_EQ(CountBegins(*list, JRenderer::Triangles), 1);
  EXPECT_EQ(CountBegins(*list, JRenderer::Polygon), 0);
  EXPECT_EQ(CountCull(*list), (std::vector<bool>{false}));
  EXPECT_EQ(CountBegins(*list, JRenderer::LineStrip), 0);

  // Edge lines on request; a transparent solid shows each face once.
  solid.m_dAlpha = 0.5;
  solid.Render(P(0, 0), box, 0x100, 0);
  const int second = solid.m_nDisplayList;
  list = renderer.ListCalls(second);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(CountBegins(*list, JRenderer::Triangles), 1);
  EXPECT_EQ(CountCull(*list), (std::vector<bool>{true, false}));  // backs culled, then off
  EXPECT_EQ(CountBegins(*list, JRenderer::LineStrip), 1);
  EXPECT_EQ(renderer.ListCalls(first), nullptr);  // the old list was freed

  // Vertices go out in thousandths, relative to the origin.
  solid.Render(P(0, 2), box, 0, 0);
  int moved = 0;
  for (const auto& c : *renderer.ListCalls(solid.m_nDisplayList))
    if (c.kind == JRecordRenderer::Call::Vertex && c.v.at(0) == 1000 && c.v.at(1) == -2000)
      ++moved;
  EXPECT_EQ(moved, 1);  // vertex (1,0), once: the solid is still transparent

  // Transforming hands the list back.
  JMatrix move;
  move.Translation(1.0, 0.0, 0.0);
  solid.transformBy(move);
  EXPECT_EQ(solid.m_nDisplayList, -1);
  EXPECT_DOUBLE_EQ(solid.m_Faces[0].m_aVertex[0].m_ptPos.x, 1);
  EXPECT_NEAR(solid.GetRect().left, 1, 1e-9);

  // −100: drawn straight into the owner's list.
  JSolid inner(P(0, 0), P(1, 0), P(0, 1));
  inner.m_nDisplayList = -100;
  const std::size_t before = renderer.calls.size();
  inner.Render(P(0, 0), box, 0, 0);
  EXPECT_EQ(inner.m_nDisplayList, -100);
  EXPECT_EQ(CountBegins(renderer.calls, JRenderer::Triangles), 1);
  EXPECT_GT(renderer.calls.size(), before);
}

TEST(Solid, SelectedSolidsAreOutlinedOnTop) {
  JRecordRenderer renderer;
  JRendererScope scope(&renderer);
  JSolid solid(P(0, 0), P(1, 0), P(0, 1));
  JBoundingBox box;
  solid.RenderSelect(P(0, 0), box, 0);
  EXPECT_TRUE(renderer.calls.empty());

  solid.SetSelect(1);
  solid.m_nSelectColor = 1;
  solid.RenderSelect(P(0, 0), box, 0);
  const auto vertices = renderer.OfKind(JRecordRenderer::Call::Vertex);
  ASSERT_EQ(vertices.size(), 4u);  // the triangle, closed
  EXPECT_EQ(vertices[3]->v, vertices[0]->v);
  EXPECT_EQ(CountBegins(renderer.calls, JRenderer::LineStrip), 1);
  const auto colours = renderer.OfKind(JRecordRenderer::Call::Color);
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_DOUBLE_EQ(colours[0]->v.at(0), 1.0);  // colour index 1 is red
  EXPECT_DOUBLE_EQ(colours[0]->v.at(1), 0.0);
}

TEST(Solid, RecordRoundTripsAndRefusesUnknownVersions) {
  JSolid a(P(0, 0, 1), P(2, 0, 1), P(0, 2, 1));
  a.m_ptPosition = P(1, 2, 3);
  a.m_sName = "墙 wall";
  a.m_EdgePoints.Add(P(0, 0));
  a.m_EdgePoints.Add(P(1, 1));
  a.m_TexRect = JRect(0, 2, 3, 0);
  a.m_dTexAngle = 0.25;
  a.m_nKind = 4;
  a.m_Params = CDoubleArray{2.5, 4};
  a.m_IntArray.push_back(7);
  a.m_vStore1 = JVector(1, 2, 3, 0);
  a.m_nColor = 3;
  const std::string bytes = quortest::StoreRecord(a);

  JSolid b;
  EXPECT_EQ(quortest::LoadRecord(b, bytes), 1);
  EXPECT_TRUE(b.m_ptPosition == a.m_ptPosition);
  EXPECT_EQ(b.m_sName, a.m_sName);
  EXPECT_TRUE(b.m_Faces == a.m_Faces);
  EXPECT_TRUE(b.m_EdgePoints == a.m_EdgePoints);
  EXPECT_TRUE(b.m_TexRect == a.m_TexRect);
  EXPECT_DOUBLE_EQ(b.m_dTexAngle, 0.25);
  EXPECT_EQ(b.m_nKind, 4);
  EXPECT_EQ(b.m_Params, a.m_Params);
  EXPECT_EQ(b.m_IntArray, a.m_IntArray);
  EXPECT_DOUBLE_EQ(b.m_vStore1.y, 2);
  EXPECT_EQ(b.m_nColor, 3);

  // The version word follows the base record and the first position.
  JSolid probe;
  const std::string head = quortest::StoreRecord(probe);
  JImage base;
  const std::size_t baseSize = quortest::StoreRecord(base).size();
  JPoint3d origin;
  const std::size_t versionAt = baseSize + quortest::StoreRecord(origin).size();
  ASSERT_EQ(head.substr(versionAt, 4), quortest::Le32(4));
  for (int bad : {5, -1}) {
    std::string patched = bytes;
    patched.replace(versionAt, 4, quortest::Le32(bad));
    JSolid c;
    EXPECT_EQ(quortest::LoadRecord(c, patched), 0) << bad;
  }
}

// The record spelled out piece by piece: sub-records of the kernel types from their own
// writers, the solid's own words by hand.
struct SolidFixture {
  std::string base, point, matrix, faces;
  SolidFixture() {
    JImage img;
    base = quortest::StoreRecord(img);
    JPoint3d at(7, 8, 9);
    point = quortest::StoreRecord(at);
    JMatrix m;
    matrix = quortest::StoreRecord(m);
    JFace3dArray f;
    f.Add(JFace3d(P(0, 0), P(1, 0), P(0, 1)));
    faces = quortest::StoreRecord(f);
  }
  // Wide archive string "ab".
  static std::string Name() { return quortest::Bytes({0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b', 0}); }
  std::string Head(int version) const {
    return base + point + quortest::Le32(version) + point + matrix + Name() + faces;
  }
};

TEST(Solid, ReadsAHandBuiltVersionOneRecord) {
  const SolidFixture fx;
  BillRecord bill;
  const std::string record = fx.Head(1) + quortest::Le32(6) +          // kind
                             quortest::Le32(0) + quortest::Le32(2) +  // integer list
                             quortest::Le32(3) + quortest::Le32(4) +
                             quortest::Le32(0) + quortest::Le32(1) +  // parameters
                             quortest::F64Bits(0x4004000000000000ull) +  // 2.5
                             quortest::StoreRecord(bill);
  JSolid s;
  s.m_TexRect = JRect(0, 5, 5, 0);  // fields a version 1 record lacks stay
  ASSERT_EQ(quortest::LoadRecord(s, record), 1);
  EXPECT_EQ(s.m_sName, "ab");
  EXPECT_EQ(s.GetFaceCount(), 1);
  EXPECT_EQ(s.m_nKind, 6);
  EXPECT_EQ(s.m_IntArray, (CIntArray{3, 4}));
  ASSERT_EQ(s.m_Params.size(), 1u);
  EXPECT_DOUBLE_EQ(s.m_Params[0], 2.5);
  EXPECT_TRUE(s.m_ptPosition == P(0, 0, 0));  // a version 1 position is never applied
  EXPECT_TRUE(s.m_TexRect == JRect(0, 5, 5, 0));

  // Version 0 stops after the faces and keeps the position it read.
  JSolid z;
  z.m_nKind = 3;
  ASSERT_EQ(quortest::LoadRecord(z, fx.Head(0)), 1);
  EXPECT_EQ(z.m_nKind, 3);
  EXPECT_TRUE(z.m_ptPosition == P(7, 8, 9));

  // The writer lays out a version 4 record the same way.
  JSolid w;
  w.m_ptPosition = P(7, 8, 9);
  w.m_sName = "ab";
  w.m_Faces.Add(JFace3d(P(0, 0), P(1, 0), P(0, 1)));
  const std::string written = quortest::StoreRecord(w);
  const std::string head = fx.Head(4).substr(fx.base.size());  // the base carries its own GUID
  EXPECT_EQ(written.substr(fx.base.size(), head.size()), head);
}

TEST(Solid, HugeCountsInARecordFailCleanly) {
  const SolidFixture fx;
  // A face list claiming two billion faces, and an integer list claiming as many.
  const std::string faces = fx.base + fx.point + quortest::Le32(4) + fx.point + fx.matrix +
                            SolidFixture::Name() + quortest::Le32(0) + quortest::Le32(0x7FFFFFFF);
  const std::string ints = fx.Head(4) + quortest::Le32(1) + quortest::Le32(0) +
                           quortest::Le32(0x7FFFFFFF) + quortest::Le32(1);
  for (const std::string& bytes : {faces, ints}) {
    JSolid s;
    int result = -1;
    try {
      result = quortest::LoadRecord(s, bytes);
    } catch (const std::exception&) {
      result = 0;  // the archive's own error, as a file boundary catches it
    } catch (...) {
      result = 0;
    }
    EXPECT_EQ(result, 0);
  }
}

TEST(Solid, FarSolidsCompileAboutTheirOwnCentre) {
  JRecordRenderer renderer;
  JRendererScope scope(&renderer);
  // Survey coordinates: a 1 m triangle 10^6 m from the origin.
  JSolid far(P(1e6, 2e6, 5), P(1e6 + 1, 2e6, 5), P(1e6, 2e6 + 1, 5));
  JBoundingBox box;
  far.Render(P(0, 0), box, 0, 0);
  const auto* list = renderer.ListCalls(far.m_nDisplayList);
  ASSERT_NE(list, nullptr);
  double tx = 0, ty = 0, maxVertex = 0;
  std::vector<std::vector<double>> vertices;
  for (const auto& c : *list) {
    if (c.kind == JRecordRenderer::Call::Translate) tx = c.v.at(0), ty = c.v.at(1);
    if (c.kind == JRecordRenderer::Call::Vertex) {
      vertices.push_back(c.v);
      maxVertex = std::max({maxVertex, std::fabs(c.v[0]), std::fabs(c.v[1])});
    }
  }
  EXPECT_LT(maxVertex, 1000.0);  // small numbers survive the float list
  ASSERT_FALSE(vertices.empty());
  // Translation plus vertex gives the true position in thousandths, exactly as floats.
  const float x = static_cast<float>(vertices[1][0]);
  EXPECT_NEAR(tx + x, (1e6 + 1) * 1000.0, 1e-3);
  EXPECT_NEAR(ty + static_cast<float>(vertices[1][1]), 2e6 * 1000.0, 1e-3);
}

bool Enables(const std::vector<JRecordRenderer::Call>& calls, JRenderer::Capability cap) {
  for (const auto& c : calls)
    if (c.kind == JRecordRenderer::Call::Enable && c.v.at(0) == static_cast<double>(cap)) return true;
  return false;
}

// Which material a solid takes, what the database remembers of it, and what that does
// to the compiled list (the material itself goes to the OpenGL context; the window
// tests look at it).
TEST(Solid, MaterialsChooseTheDrawingModeAndAreRemembered) {
  JRecordRenderer renderer;
  JRendererScope scope(&renderer);
  JBoundingBox box;
  JDatabase db;
  JMaterial glass;
  glass.m_sName = "glass";
  glass.SetDiffuse(JGLColor(0.2f, 0.4f, 0.9f, 0.5f));
  db.m_MaterialArray.push_back(glass);

  // Plain colour: the entity colour through colour material.
  JSolid plain(P(0, 0), P(1, 0), P(0, 1));
  plain.SetDatabase(&db);
  plain.m_nColor = 1;  // red
  plain.Render(P(0, 0), box, 0, 0);
  const auto* list = renderer.ListCalls(plain.m_nDisplayList);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Enables(*list, JRenderer::ColorMaterial));
  bool red = false;
  for (const auto& c : *list)
    if (c.kind == JRecordRenderer::Call::Color) red = c.v == std::vector<double>{1, 0, 0, 1};
  EXPECT_TRUE(red);
  EXPECT_EQ(db.m_nCurDrawMode, 0);
  EXPECT_EQ(db.m_nCurMaterial, 0);

  // A preset: the material shades it, so no colour and no colour material.
  JSolid gold(P(0, 0), P(1, 0), P(0, 1));
  gold.SetDatabase(&db);
  gold.m_nMaterial = JMaterial::GOLD;
  gold.Render(P(0, 0), box, 0, 0);
  list = renderer.ListCalls(gold.m_nDisplayList);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(Enables(*list, JRenderer::ColorMaterial));
  EXPECT_TRUE(std::none_of(list->begin(), list->end(), [](const JRecordRenderer::Call& c) {
    return c.kind == JRecordRenderer::Call::Color;
  }));
  EXPECT_EQ(db.m_nCurMaterial, JMaterial::GOLD);
  EXPECT_EQ(db.m_nCurDrawMode, -1);

  // A named material replaces the remembered preset; its alpha below 1 makes the solid
  // see-through (each face once), also for a second solid that finds it remembered.
  for (int round = 0; round < 2; ++round) {
    JSolid s(P(0, 0), P(1, 0), P(0, 1));
    s.SetDatabase(&db);
    s.m_sMaterial = "glass";
    s.Render(P(0, 0), box, 0, 0);
    list = renderer.ListCalls(s.m_nDisplayList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CountBegins(*list, JRenderer::Triangles), 1) << "round " << round;
    EXPECT_EQ(CountCull(*list).front(), true) << "round " << round;
    EXPECT_EQ(db.m_sCurMaterial, "glass");
    EXPECT_EQ(db.m_nCurMaterial, -1);
    s.SetDatabase(nullptr);
  }
  // A name the database does not know draws in plain colour.
  JSolid unknown(P(0, 0), P(1, 0), P(0, 1));
  unknown.SetDatabase(&db);
  unknown.m_sMaterial = "nothing";
  unknown.m_nColor = 2;
  unknown.Render(P(0, 0), box, 0, 0);
  EXPECT_EQ(db.m_nCurDrawMode, 0);
  EXPECT_TRUE(db.m_sCurMaterial.empty());
  EXPECT_EQ(CountBegins(*renderer.ListCalls(unknown.m_nDisplayList), JRenderer::Triangles), 1);
  EXPECT_EQ(CountCull(*renderer.ListCalls(unknown.m_nDisplayList)), (std::vector<bool>{false}));
  for (JSolid* s : {&plain, &gold, &unknown}) s->SetDatabase(nullptr);
}

TEST(Solid, RegistersAndClones) {
  JSolid::RxInit();
  std::unique_ptr<JImage> made(JImage::CreateByA("SOLID"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->IsA(), "SOLID");
  JSolid a(P(0, 0), P(1, 0), P(0, 1));
  a.m_sMaterial = "stone";
  std::unique_ptr<JImage> copy(a.clone());
  auto* s = dynamic_cast<JSolid*>(copy.get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_sMaterial, "stone");
  EXPECT_EQ(s->GetFaceCount(), 1);
  EXPECT_EQ(s->m_nDisplayList, -1);
}

}  // namespace
