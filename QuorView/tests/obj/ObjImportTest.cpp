/*
 * Loads OBJ files, most of them written by the test itself, into a JDatabase and checks the solids
 * and materials that arrive. An import cuts polygons into triangles and returns the ids of the new
 * solids, one for each triangle and in file order; SolidOf and Corners turn such an id back into a
 * solid or its points. When an import fails or is cancelled, the ids are empty and the database
 * stays as it was, which the tests check through m_ImageArray and m_MaterialArray. A UiRecorder
 * takes the place of the user interface where messages, progress or cancelling matter.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>

#include "ObjPeer.h"
#include "QuorLocaleTest.h"
#include "QuorTestUtil.h"
#include "QuorView/CObjFileReader.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JSolid.h"
#include "UiRecorder.h"

namespace {

// Gives null for an id that isn't found as well as for an entity of another kind; the cast relies
// on IsA having confirmed a solid.
JSolid* SolidOf(JDatabase& db, int id) {
  JImage* e = db.OpenId(id);
  return e && e->IsA() == "SOLID" ? static_cast<JSolid*>(e) : nullptr;
}

// The corner positions of a one-face solid.
std::vector<JPoint3d> Corners(JDatabase& db, int id) {
  std::vector<JPoint3d> out;
  JSolid* s = SolidOf(db, id);
  // Anything but a single face gives an empty list, so a comparison with expected points fails
  // with a readable message instead of crashing.
  if (!s || s->m_Faces.GetSize() != 1) return out;
  for (const JVertex& v : s->m_Faces[0].m_aVertex) out.push_back(v.m_ptPos);
  return out;
}

// Gives a braced list its type. The parentheses of the call also keep the preprocessor from
// splitting the list at its commas inside EXPECT_EQ.
std::vector<JPoint3d> Pts(std::initializer_list<JPoint3d> l) { return l; }

}  // namespace

TEST(ObjImport, GroupsQuadsNegativeIndicesAndMaterials) {
  JDatabase db;
  const CIntArray ids = J3DFile::ObjLoadFile(objtest::Path("rooms.obj"), db, JMatrix());
  ASSERT_EQ(ids.size(), 5u);
  // The checks below pick solids by their position, so the order of the ids matters as much as
  // their number.
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);

  // The quad is a fan around its first corner: (1,2,3) and (1,3,4).
  EXPECT_EQ(Corners(db, ids[0]), Pts({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
  EXPECT_EQ(Corners(db, ids[1]), Pts({{0, 0, 0}, {2, 1, 0}, {0, 1, 0}}));
  EXPECT_EQ(Corners(db, ids[2]), Pts({{0, 0, 0}, {2, 0, 0}, {0, 0, 1}}));
  EXPECT_EQ(Corners(db, ids[4]), Pts({{0, 1, 0}, {0, 0, 1}, {2, 0, 1}}));
  // The last wall solid has Glass and the two before it Brick: name and material are tracked
  // apart, and one name can span several materials.
  const char* names[] = {"floor", "floor", "wall", "wall", "wall"};
  const char* materials[] = {"Tile", "Tile", "Brick", "Brick", "Glass"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    JSolid* s = SolidOf(db, ids[i]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_sName, names[i]) << i;
    EXPECT_EQ(s->m_sMaterial, materials[i]) << i;
  }
  // Texture coordinates are kept; normals become the face's own.
  const JVertexArray& v = SolidOf(db, ids[0])->m_Faces[0].m_aVertex;
  EXPECT_EQ(v[2].m_ptTexture, JPoint3d(1, 1, 0));
  const JVertexArray& w = SolidOf(db, ids[2])->m_Faces[0].m_aVertex;
  // The corners (0, 0, 0), (2, 0, 0), (0, 0, 1) give (2, 0, 0) × (0, 0, 1) = (0, -2, 0), so the
  // unit normal points to -y. The texture position is still that of a new JVertex.
  EXPECT_NEAR(w[0].m_ptNormal.y, -1.0, 1e-9);
  EXPECT_EQ(w[0].m_ptTexture, JVertex().m_ptTexture);

  ASSERT_EQ(db.m_MaterialArray.size(), 3u);
  const JMaterial tile = db.m_MaterialArray.FindMate("Tile");
  // The opacity 0.75 is also stored as the alpha of the ambient and diffuse colours, while
  // emission and transmission keep an alpha of 1.
  EXPECT_EQ(tile.m_Ambient, JGLColor(0.1f, 0.2f, 0.3f, 0.75f));
  EXPECT_EQ(tile.m_Diffuse, JGLColor(0.5f, 0.25f, 0.125f, 0.75f));
  EXPECT_EQ(tile.m_Emission, JGLColor(0.5f, 0, 0, 1));
  EXPECT_EQ(tile.m_Transmission, JGLColor(0.2f, 0.4f, 0.6f, 1));
  EXPECT_FLOAT_EQ(tile.m_fDiffuseCoeff, 0.75f);
  EXPECT_FLOAT_EQ(tile.m_fShininess, 32);
  EXPECT_FLOAT_EQ(tile.m_fRefraction, 1.5f);
  EXPECT_FLOAT_EQ(tile.m_fOpacity, 0.75f);
  EXPECT_EQ(tile.m_nIllum, 2);
  EXPECT_EQ(tile.m_Texture[1].m_sFileName, "tiles.png");
  EXPECT_EQ(tile.m_Texture[1].m_aData.size(), 15u);
  const JMaterial brick = db.m_MaterialArray.FindMate("Brick");
  EXPECT_FLOAT_EQ(brick.m_fOpacity, 0.75f);  // 1 - Tr
  EXPECT_FALSE(brick.m_Texture[0].haveImgFile());
  EXPECT_FALSE(brick.m_Texture[4].haveImgFile());  // an absolute path is not followed

  // A second import replaces the materials and adds the solids again.
  db.m_MaterialArray[0].m_fShininess = 1;
  const CIntArray again = J3DFile::ObjLoadFile(objtest::Path("rooms.obj"), db, JMatrix());
  EXPECT_EQ(again.size(), 5u);
  EXPECT_GT(again[0], ids[4]);
  EXPECT_EQ(db.m_MaterialArray.size(), 3u);
  EXPECT_FLOAT_EQ(db.m_MaterialArray.FindMate("Tile").m_fShininess, 32);
}

TEST(ObjImport, PlacementMovesThePointsAndNormalsFollowTheFace) {
  const std::string dir = quortest::FreshDir("objplace");
  // The file claims the normal (1, 0, 0), but the triangle lies in the x-y plane and turns
  // counterclockwise about +z, so (0, 0, 1) is expected. The placement adds (10, 20, 30) to the
  // points; a translation leaves the normal alone.
  quortest::WriteFile(dir + "/t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 1 0 0\nf 1//1 2//1 3//1\n");
  JMatrix m;
  m.Identity();
  m.Translation(10, 20, 30);
  JDatabase db;
  const CIntArray ids = CObjFileReader::LoadObj(dir + "/t.obj", db, m);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(Corners(db, ids[0]), Pts({{10, 20, 30}, {11, 20, 30}, {10, 21, 30}}));
  EXPECT_EQ(SolidOf(db, ids[0])->m_Faces[0].m_aVertex[0].m_ptNormal, JPoint3d(0, 0, 1));
}

// A material stays in force across groups and objects until the next "usemtl".
TEST(ObjImport, MaterialRunsOnAcrossGroupsAndObjects) {
  const std::string dir = quortest::FreshDir("objmat");
  quortest::WriteFile(dir + "/m.mtl", "newmtl Red\nKd 1 0 0\n");
  // Unknown isn't defined in m.mtl, so its face gets an empty material rather than the Red before
  // it. The object "third" has no usemtl and takes over Red from "second". That makes 3 + 2 + 1
  // faces, one solid each.
  quortest::WriteFile(dir + "/m.obj",
                      "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                      "o first\nusemtl Red\nf 1 2 3\nf 2 4 3\nusemtl Unknown\nf 1 2 4\n"
                      "o second\nusemtl Red\nf 1 2 3\nf 2 4 3\n"
                      "o third\nf 1 2 3\n");
  JDatabase db;
  const CIntArray ids = J3DFile::ObjLoadFile(dir + "/m.obj", db, JMatrix());
  ASSERT_EQ(ids.size(), 6u);
  std::vector<std::string> got;
  for (int id : ids) got.push_back(SolidOf(db, id)->m_sName + ":" + SolidOf(db, id)->m_sMaterial);
  EXPECT_EQ(got, (std::vector<std::string>{"first:Red", "first:Red", "first:", "second:Red",
                                           "second:Red", "third:Red"}));
}

// A face corner that names nothing, or an index of 0, fails the whole import with the
// line that holds it; nothing (no solid, no material) is added.
TEST(ObjImport, BadIndicesFailNamingTheirLine) {
  const std::string dir = quortest::FreshDir("objbad");
  quortest::WriteFile(dir + "/m.mtl", "newmtl Red\nKd 1 0 0\n");
  const std::string head = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\r\nv 0 1 0\nvt 0 0\nvn 0 0 1\nusemtl Red\n";
  struct Case {
    std::string faces;
    const char* message;
  } cases[] = {
      {"f 1 2 3\n\n  f 1 2 9\n", "line 10: the face corner \"9\" names a vertex"},
      {"f 1 2 3\no other\nf 1 2 3 1\nf -4 1 2\n", "line 11: the face corner \"-4\" names a vertex"},
      {"f 1/1 2/1 3/2\n", "line 8: the face corner \"3/2\" names a texture coordinate"},
      {"f 1//1 2//1 3//2\n", "line 8: the face corner \"3//2\" names a normal"},
      {"f 1 2 3\nf 0 1 2\n", "line 9: an index is 0 or not a number"},
      {"f 1 2 x\n", "line 8: an index is 0 or not a number"},
  };
  for (const Case& c : cases) {
    quortest::WriteFile(dir + "/m.obj", head + c.faces);
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    JDatabase db;
    EXPECT_TRUE(J3DFile::ObjLoadFile(dir + "/m.obj", db, JMatrix()).empty()) << c.faces;
    EXPECT_EQ(0, db.m_ImageArray.GetSize()) << c.faces;
    EXPECT_TRUE(db.m_MaterialArray.empty()) << c.faces;
    ASSERT_EQ(1u, ui.diagnostics.size()) << c.faces;
    EXPECT_NE(std::string::npos, ui.diagnostics[0].find(c.message)) << ui.diagnostics[0];
  }
}

// Concave faces are cut into triangles that cover the face once, each facing the
// face's own side: an L of area 3 (a fan from its first corner would cover 4), flat or
// upright, either way round, at the origin and at survey coordinates.
TEST(ObjImport, ConcaveFacesAreCutIntoTheirOwnArea) {
  const std::string dir = quortest::FreshDir("objconcave");
  // The L's outline starting next to its inner corner, so no fan from the first corner fits.
  const double l[6][2] = {{2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}};
  struct Case {
    const char* what;
    double ox, oy, oz;
    bool upright, reversed;
  } cases[] = {{"flat", 0, 0, 0, false, false},
               {"flat at survey points", 500000.123, 4000000.456, 100, false, false},
               {"reversed", 0, 0, 0, false, true},
               {"upright at survey points", 39500000.37, 4000000.25, 120.5, true, false}};
  for (const Case& c : cases) {
    std::string text;
    for (int i = 0; i < 6; ++i) {
      // Reversed takes the corners from 5 down to 0, which turns the face's side round. Upright
      // puts the outline's second coordinate into z and keeps y fixed.
      const auto& q = l[c.reversed ? 5 - i : i];
      text += c.upright ? plat::CFormat("v %.3f %.3f %.3f\n", c.ox + q[0], c.oy, c.oz + q[1])
                        : plat::CFormat("v %.3f %.3f %.3f\n", c.ox + q[0], c.oy + q[1], c.oz);
    }
    text += "f 1 2 3 4 5 6\n";
    quortest::WriteFile(dir + "/l.obj", text);
    JDatabase db;
    const CIntArray ids = J3DFile::ObjLoadFile(dir + "/l.obj", db, JMatrix());
    // A polygon of n corners is cut into n - 2 triangles, so six corners give four.
    ASSERT_EQ(4u, ids.size()) << c.what;
    // The face's side: +z flat (-z reversed); upright in x-z, the outline turns about -y.
    const JPoint3d side = c.upright ? JPoint3d(0, -1, 0) : JPoint3d(0, 0, c.reversed ? -1 : 1);
    double area = 0;
    for (int id : ids) {
      const std::vector<JPoint3d> p = Corners(db, id);
      ASSERT_EQ(3u, p.size());
      for (const JPoint3d& q : p) {  // each corner one of the L's, to the millimetre and better
        bool found = false;
        for (const auto& k : l) {
          const JPoint3d want = c.upright ? JPoint3d(c.ox + k[0], c.oy, c.oz + k[1])
                                          : JPoint3d(c.ox + k[0], c.oy + k[1], c.oz);
          // This needs double precision all the way through: near 39500000 neighbouring float
          // values are 4 apart, more than the whole L measures.
          found |= (q - want).length() < 1e-6;
        }
        EXPECT_TRUE(found) << c.what << ": " << q.x << " " << q.y << " " << q.z;
      }
      const JPoint3d a = p[1] - p[0], b = p[2] - p[0];
      const JPoint3d n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
      // The length of n is twice the triangle's area, so half its part along the expected side is
      // the signed area. The L's corners are whole units apart, so a triangle that isn't
      // degenerate has at least 0.5, well above the limit of 0.1.
      const double along = (n.x * side.x + n.y * side.y + n.z * side.z) / 2;
      EXPECT_GT(along, 0.1) << c.what;  // no triangle faces the other way or is empty
      area += along;
      const JPoint3d& normal = SolidOf(db, id)->m_Faces[0].m_aVertex[0].m_ptNormal;
      EXPECT_NEAR(1.0, normal.x * side.x + normal.y * side.y + normal.z * side.z, 1e-9) << c.what;
    }
    // A missing piece would lower the sum, and an overlapping extra one would raise it.
    EXPECT_NEAR(3.0, area, 1e-6) << c.what;
  }
}

TEST(ObjImport, FilesNamedByTheModelAreReadOnlyFromItsFolder) {
  const std::string dir = quortest::FreshDir("objhostile");
  quortest::WriteFile(dir + "/secret.png", "SECRET");
  quortest::WriteFile(dir + "/secret.mtl", "newmtl Leak\nKd 1 1 1\n");
  // The first three paths lead to the same secret.png one level up: by a leading "..", by an
  // absolute path, and through maps and out again. The third shows why looking at the start of a
  // path isn't enough; map_d stays inside the folder.
  quortest::WriteFile(dir + "/model/in.mtl",
                      "newmtl Stone\nmap_Kd ../secret.png\nmap_Ka " + dir + "/secret.png\n"
                      "map_Ks maps/../../secret.png\nmap_d maps/ok.png\n");
  quortest::WriteFile(dir + "/model/maps/ok.png", "OK");
  quortest::WriteFile(dir + "/model/a.obj", "mtllib ../secret.mtl\nmtllib in.mtl\n"
                                            "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Stone\nf 1 2 3\n");
  JDatabase db;
  ASSERT_EQ(J3DFile::ObjLoadFile(dir + "/model/a.obj", db, JMatrix()).size(), 1u);
  // The library above the folder is passed over, yet the next mtllib line is still read, as Stone
  // shows.
  EXPECT_EQ(db.m_MaterialArray.Find("Leak"), -1);
  const JMaterial stone = db.m_MaterialArray.FindMate("Stone");
  ASSERT_EQ(stone.m_sName, "Stone");
  for (int slot : {0, 1, 2}) EXPECT_FALSE(stone.m_Texture[slot].haveImgFile()) << slot;
  // Subfolders of the model are allowed. The image's bytes are loaded, and its stored name loses
  // the folder: maps/ok.png becomes ok.png.
  EXPECT_EQ(std::string(stone.m_Texture[6].m_aData.begin(), stone.m_Texture[6].m_aData.end()), "OK");
  EXPECT_EQ(stone.m_Texture[6].m_sFileName, "ok.png");
}

TEST(ObjImport, LongLinesAndLargePolygonsAreRead) {
  const std::string dir = quortest::FreshDir("objlong");
  std::string text = "# " + std::string(10000, 'x') + "\n";
  const int n = 300;  // more corners than the parser's per-face count can hold
  for (int i = 0; i < n; ++i)
    text += plat::CFormat("v %.6f %.6f 0\n", std::cos(6.283185307179586 * i / n),
                          std::sin(6.283185307179586 * i / n));
  text += "o ring\nf";
  for (int i = 1; i <= n; ++i) text += " " + std::to_string(i);
  text += "\no tri\nf 1 2 3\n";
  quortest::WriteFile(dir + "/long.obj", text);
  JDatabase db;
  const CIntArray ids = J3DFile::ObjLoadFile(dir + "/long.obj", db, JMatrix());
  // The ring of 300 corners gives 298 triangles and the last face one more, 299 in all. The name
  // of the last solid shows that reading went on correctly after the large face.
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(n - 2 + 1));
  EXPECT_EQ(SolidOf(db, ids.back())->m_sName, "tri");
}

TEST(ObjImport, MissingOrEmptyFilesAddNothing) {
  JDatabase db;
  // Put in beforehand so that the final check can tell an untouched material list from one that
  // was cleared.
  db.m_MaterialArray.push_back(JMaterial(JMaterial::GOLD));
  EXPECT_TRUE(J3DFile::ObjLoadFile("/nonexistent/x.obj", db, JMatrix()).empty());
  const std::string dir = quortest::FreshDir("objempty");
  EXPECT_TRUE(J3DFile::ObjLoadFile(dir, db, JMatrix()).empty());  // a folder
  quortest::WriteFile(dir + "/e.obj", "");
  EXPECT_TRUE(J3DFile::ObjLoadFile(dir + "/e.obj", db, JMatrix()).empty());
  // The length is passed because the text starts with a zero byte, where a plain C string would
  // end. Its faces use the index 0 and vertices that the file doesn't have.
  quortest::WriteFile(dir + "/bin.obj", std::string("\0\xff\x01v 1 2\nf 0 0 0\nf 5 6 7\n", 24));
  EXPECT_TRUE(J3DFile::ObjLoadFile(dir + "/bin.obj", db, JMatrix()).empty());
  EXPECT_EQ(db.m_ImageArray.GetSize(), 0);
  EXPECT_EQ(db.m_MaterialArray.size(), 1u);
}

TEST(ObjImport, ProgressEveryFiftyThousandLinesAndCancelAddsNothing) {
  const std::string dir = quortest::FreshDir("objprogress");
  std::string text = "mtllib m.mtl\n";
  quortest::WriteFile(dir + "/m.mtl", "newmtl A\nKd 1 0 0\n");
  text += "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl A\n";
  // Five lines come before the faces, so the file has exactly 120000 lines, enough for three
  // reports.
  for (int i = 0; i < 120000 - 5; ++i) text += "f 1 2 3\n";
  quortest::WriteFile(dir + "/big.obj", text);

  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JDatabase db;
  const CIntArray ids = J3DFile::ObjLoadFile(dir + "/big.obj", db, JMatrix());
  EXPECT_EQ(ids.size(), 120000u - 5);
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "读取文件...");
  EXPECT_EQ(ui.progress[0].total, static_cast<int64_t>(text.size()));
  // Lines 0, 50000 and 100000; the position is the text before them without line feeds.
  ASSERT_EQ(ui.progress[0].steps.size(), 3u);
  EXPECT_EQ(ui.progress[0].steps[0], 0);
  EXPECT_EQ(ui.progress[0].steps[1], static_cast<int64_t>(12 + 3 * 7 + 8 + (50000 - 5) * 7));
  EXPECT_TRUE(ui.progress[0].ended);

  plat::UiRecorder cancel;
  // By then 99995 faces have been read, and neither they nor material A may reach the database.
  // The report that cancels is itself recorded, so steps still has three entries.
  cancel.cancelProgressAtStep = 2;  // the third report
  plat::ScopedUiHost host2(&cancel);
  JDatabase db2;
  EXPECT_TRUE(J3DFile::ObjLoadFile(dir + "/big.obj", db2, JMatrix()).empty());
  EXPECT_EQ(db2.m_ImageArray.GetSize(), 0);
  EXPECT_TRUE(db2.m_MaterialArray.empty());
  ASSERT_EQ(cancel.progress.size(), 1u);
  EXPECT_EQ(cancel.progress[0].steps.size(), 3u);
  EXPECT_TRUE(cancel.progress[0].ended);
}

using ObjImportCommaLocale = quortest::CommaLocaleTest;

TEST_F(ObjImportCommaLocale, NumbersReadWithAPointAndTheLocaleStays) {
  const std::string dir = quortest::FreshDir("objlocale");
  quortest::WriteFile(dir + "/l.mtl", "newmtl A\nKd 0.5 0.25 0.125\nNs 12.5\n");
  quortest::WriteFile(dir + "/l.obj", "mtllib l.mtl\nv 1.5 0 0\nv 0 2.25 0\nv 0 0 3.125\nusemtl A\nf 1 2 3\n");
  JDatabase db;
  // A reader that followed the locale would stop at the point and take 1.5 as 1.
  const CIntArray ids = J3DFile::ObjLoadFile(dir + "/l.obj", db, JMatrix());
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(Corners(db, ids[0]), Pts({{1.5, 0, 0}, {0, 2.25, 0}, {0, 0, 3.125}}));
  EXPECT_FLOAT_EQ(db.m_MaterialArray.FindMate("A").m_fShininess, 12.5f);
  // The import must not switch the process to another locale and leave it there.
  EXPECT_EQ(quortest::ProcessDecimalPoint(), ",");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), quortest::kCommaLocale);
}

TEST(ObjImport, PeerWrittenObjMatchesThePeerStl) {
  // A missing tool fails the test instead of skipping it, so the comparison can't drop out
  // unnoticed.
  ASSERT_TRUE(objtest::HaveAssimp()) << "assimp (assimp-utils) is missing; scripts/setup installs it";
  const std::string dir = quortest::FreshDir("objpeer");
  // A unit cube's six sides as twelve triangles.
  quortest::WriteFile(dir + "/cube.stl", R"(solid cube
facet normal 0 0 -1
outer loop
vertex 0 0 0
vertex 0 1 0
vertex 1 1 0
endloop
endfacet
facet normal 0 0 -1
outer loop
vertex 0 0 0
vertex 1 1 0
vertex 1 0 0
endloop
endfacet
facet normal 0 0 1
outer loop
vertex 0 0 1
vertex 1 0 1
vertex 1 1 1
endloop
endfacet
facet normal 0 0 1
outer loop
vertex 0 0 1
vertex 1 1 1
vertex 0 1 1
endloop
endfacet
endsolid cube
)");
  objtest::Run("assimp export '" + dir + "/cube.stl' '" + dir + "/cube.obj' 2>&1");
  ASSERT_TRUE(std::filesystem::exists(dir + "/cube.obj"));
  JDatabase db;
  const CIntArray ids = J3DFile::ObjLoadFile(dir + "/cube.obj", db, JMatrix());
  // The STL's four facets, two at z = 0 and two at z = 1, arrive as four solids in their original
  // order. The second and fourth are compared corner by corner, so a changed order or winding
  // shows.
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(Corners(db, ids[1]), Pts({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(Corners(db, ids[3]), Pts({{0, 0, 1}, {1, 1, 1}, {0, 1, 1}}));
}
