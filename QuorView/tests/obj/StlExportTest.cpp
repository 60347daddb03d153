/*
 * Checks the text and triangle counts that J3DFile::StlSaveFile produces, from a face array and
 * from a whole database. Small outputs are compared as text, while larger ones are read back by
 * assimp through AssimpInfo, so that an independent reader must agree on the count. The database
 * test uses its first output again at the end, as the file that a cancelled save must leave alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ObjPeer.h"
#include "QuorLocaleTest.h"
#include "QuorTestUtil.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JSolid.h"
#include "UiRecorder.h"

namespace {

// The normal points along z, up by default; a negative nz marks a corner so that the output shows
// which corner a facet took its normal from.
JVertex StlVertex(double x, double y, double z, double nz = 1) { return JVertex(JPoint3d(x, y, z), JPoint3d(0, 0, nz)); }

JFace3d StlFace(std::initializer_list<JVertex> vs) {
  JVertexArray a;
  for (const JVertex& v : vs) a.Add(v);
  return JFace3d(a);
}

}  // namespace

TEST(StlExport, FacesBecomeTrianglesWithTheirFirstCornersNormal) {
  const std::string dir = quortest::FreshDir("stlfaces");
  JFace3dArray faces;
  faces.Add(StlFace({StlVertex(0, 0, 0), StlVertex(1, 0, 0), StlVertex(1, 2.5, 0)}));
  ASSERT_EQ(J3DFile::StlSaveFile(dir + "/one.stl", faces, 0), 1);
  EXPECT_EQ(quortest::ReadFile(dir + "/one.stl"),
            "solid\r\nfacet normal 0 0 1\r\nouter loop\r\nvertex 0 0 0\r\nvertex 1 0 0\r\n"
            "vertex 1 2.5 0\r\nendloop\r\nendfacet\r\nendsolid\r\n");

  // Six corners of two triangles sharing an edge: the two triangles, each with the
  // normal of its own first corner. A quad is cut in two as well, and a face of fewer
  // than three corners gives nothing.
  faces.RemoveAll();
  // Only the fourth corner has normal -1. Corners four to six form the second triangle, so its
  // facet must read 0 0 -1; taking the normal from the face's first corner would give 0 0 1.
  faces.Add(StlFace({StlVertex(0, 0, 0, 1), StlVertex(1, 0, 0), StlVertex(0, 1, 0), StlVertex(1, 0, 0, -1),
                     StlVertex(1, 1, 0), StlVertex(0, 1, 0)}));
  faces.Add(StlFace({StlVertex(0, 0, 1), StlVertex(1, 0, 1), StlVertex(1, 1, 1), StlVertex(0, 1, 1)}));
  faces.Add(StlFace({StlVertex(0, 0, 0), StlVertex(1, 1, 1)}));
  ASSERT_EQ(J3DFile::StlSaveFile(dir + "/two.stl", faces, 0), 1);
  const std::string text = quortest::ReadFile(dir + "/two.stl");
  EXPECT_NE(text.find("facet normal 0 0 -1\r\nouter loop\r\nvertex 1 0 0\r\nvertex 1 1 0\r\n"), std::string::npos);
  const objtest::PeerInfo peer = objtest::AssimpInfo(dir + "/two.stl");
  EXPECT_TRUE(peer.ok) << peer.text;
  // Two triangles from the six corners, two from the quad, none from the two-corner face: 2 + 2 +
  // 0 = 4.
  EXPECT_EQ(peer.faces, 4) << peer.text;
}

TEST(StlExport, DatabaseFormWritesLiveSolidsOnlyAndPassesFailuresThrough) {
  const std::string dir = quortest::FreshDir("stldb");
  JDatabase empty;
  ASSERT_EQ(J3DFile::StlSaveFile(dir + "/empty.stl", empty), 1);
  EXPECT_EQ(quortest::ReadFile(dir + "/empty.stl"), "solid\r\nendsolid\r\n");

  JDatabase db;
  const JPoint3d p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  JFace3dArray box;
  for (const auto& s : sides) box.Add(JFace3d(JVertexArray(p[s[0]], p[s[1]], p[s[2]], p[s[3]])));
  db.AddImgToDb(new JSolid(box));
  auto* erased = new JSolid(box);
  erased->m_bErase = 1;
  db.AddImgToDb(erased);
  ASSERT_EQ(J3DFile::StlSaveFile(dir + "/box.stl", db), 1);
  const objtest::PeerInfo peer = objtest::AssimpInfo(dir + "/box.stl");
  EXPECT_TRUE(peer.ok) << peer.text;
  // Six quads cut in two give 12 triangles; 24 would mean that the erased solid was written as
  // well.
  EXPECT_EQ(peer.faces, 12) << peer.text;

  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  EXPECT_EQ(J3DFile::StlSaveFile(dir + "/none/x.stl", db), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Could not open file " + dir + "/none/x.stl.\n");

  // A cancel writes nothing and keeps the old file.
  ui.cancelProgressAtStep = 0;
  // The target still holds the empty database's text, so a single facet in it would betray a
  // write.
  EXPECT_EQ(J3DFile::StlSaveFile(dir + "/empty.stl", db), 0);
  EXPECT_EQ(quortest::ReadFile(dir + "/empty.stl"), "solid\r\nendsolid\r\n");
  EXPECT_EQ(ui.progress.back().title, "输出 STL 文件");
}

using StlCommaLocale = quortest::CommaLocaleTest;

TEST_F(StlCommaLocale, NumbersKeepTheirDecimalPoint) {
  const std::string dir = quortest::FreshDir("stllocale");
  JFace3dArray faces;
  faces.Add(StlFace({StlVertex(0.5, 0, 0), StlVertex(1.25, 0, 0), StlVertex(0, 2.5, 0)}));
  ASSERT_EQ(J3DFile::StlSaveFile(dir + "/l.stl", faces, 1), 1);
  // With the locale's decimal comma this corner would read 1,25 and the search would fail.
  EXPECT_NE(quortest::ReadFile(dir + "/l.stl").find("vertex 1.25 0 0\r\n"), std::string::npos);
}
