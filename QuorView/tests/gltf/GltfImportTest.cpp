// glTF import: the suite's own files read back, a peer's indexed files (assimp),
// node transforms, and hostile files that must fail without touching the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "GltfTestSupport.h"
#include "QuorView/J3DFile.h"
#include "UiRecorder.h"

namespace {

// Sums half the length of the cross product of two edges leaving corner 0. It reads corners 0 to 2
// only, so each face must be a triangle: a quadrilateral would count in part, and a face with
// fewer than three corners would be read out of range.
double Area(const JSolid& s) {
  double area = 0;
  for (int f = 0; f < s.m_Faces.GetSize(); ++f) {
    const JVertexArray& v = s.m_Faces[f].m_aVertex;
    const JPoint3d a = v[1].m_ptPos - v[0].m_ptPos, b = v[2].m_ptPos - v[0].m_ptPos;
    area += 0.5 * std::sqrt(std::pow(a.y * b.z - a.z * b.y, 2) + std::pow(a.z * b.x - a.x * b.z, 2) +
                            std::pow(a.x * b.y - a.y * b.x, 2));
  }
  return area;
}

// The cast is unchecked, so the id must belong to a solid. The tests pass ids returned by
// LoadGltfFile, after asserting that the list holds exactly one.
JSolid* SolidAt(JDatabase& db, int id) { return static_cast<JSolid*>(db.OpenId(id)); }

class GltfImportTest : public ::testing::Test {
 protected:
  // Runs before each test, so the paths built from dir_ are usable from a test's first line.
  void SetUp() override { dir_ = quortest::FreshDir("gltf-import"); }
  std::string dir_;
};

// Round trip through the suite's own writer and reader. Only the export option varies; the import
// always gets an empty option string, which is why the two passes expect different coordinates but
// the same area, texture and material.
TEST_F(GltfImportTest, OwnExportReadsBackWithTexture) {
  for (const char* options : {"", "top"}) {
    JDatabase db;
    JMaterial m;
    m.m_sName = "wood";
    m.m_Diffuse = JGLColor(0.5f, 0.25f, 1.0f, 1.0f);
    m.m_Texture[1].m_sFileName = "wood.png";
    m.m_Texture[1].m_aData = gltftest::Png2x2();
    db.m_MaterialArray.push_back(m);
    JSolid* box = gltftest::QuadBox(1, 2, 3, 4, 6, 8);
    box->m_sMaterial = "wood";
    db.AddImgToDb(box);
    // Left empty on purpose: with no ids listed, the export still writes the box held by the
    // database.
    CIntArray ids;
    const std::string path = dir_ + "/own.glb";
    ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, options));

    JDatabase in;
    const CIntArray got = J3DFile::LoadGltfFile(path, in, "");
    ASSERT_EQ(1u, got.size());
    JSolid* s = SolidAt(in, got[0]);
    // The box goes in as six quadrilaterals and comes back as triangles, two for each face.
    ASSERT_EQ(12, s->m_Faces.GetSize());
    // The source box spans x 1..4, y 2..6 and z 3..8. Under the second mapping below, z 3..8
    // becomes y -8..-3 and y 2..6 becomes z 2..6.
    const JBoundingBox b = s->m_Faces.GetBox();
    if (std::string(options).empty()) {
      // Y-up written, Z-up read: the suite's own coordinates come back.
      EXPECT_NEAR(1, b.ptMin.x, 1e-6);
      EXPECT_NEAR(2, b.ptMin.y, 1e-6);
      EXPECT_NEAR(3, b.ptMin.z, 1e-6);
      EXPECT_NEAR(8, b.ptMax.z, 1e-6);
    } else {
      // Written Z-up, read as Y-up: (x, y, z) becomes (x, -z, y).
      EXPECT_NEAR(-8, b.ptMin.y, 1e-6);
      EXPECT_NEAR(6, b.ptMax.z, 1e-6);
    }
    // The sides are 3, 4 and 5, so the surface is 2 * (12 + 20 + 15) = 94. Turning the axes does
    // not change it, so one check serves both options.
    EXPECT_NEAR(2 * (3 * 4 + 4 * 5 + 3 * 5), Area(*s), 1e-9);
    // Texture coordinates and image come back as they were.
    EXPECT_NEAR(box->m_Faces[0].m_aVertex[2].m_ptTexture.y, 1.0, 0);
    // No particular order of faces or corners is assumed after the import; one corner whose v is
    // exactly 1 is enough.
    bool sawTop = false;
    for (int f = 0; f < s->m_Faces.GetSize(); ++f)
      for (int k = 0; k < 3; ++k) sawTop |= s->m_Faces[f].m_aVertex[k].m_ptTexture.y == 1.0;
    EXPECT_TRUE(sawTop);
    ASSERT_EQ("wood", s->m_sMaterial);
    // FindByName's result is checked for being non-negative before it is cast to an unsigned
    // index; a negative one would turn into a huge position.
    const int at = in.m_MaterialArray.FindByName("wood");
    ASSERT_GE(at, 0);
    const JMaterial& back = in.m_MaterialArray[static_cast<std::size_t>(at)];
    // 0.25 is exact in binary floating point, so plain equality holds after the trip through the
    // file's number text.
    EXPECT_EQ(0.25f, back.m_Diffuse.m_fGreen);
    EXPECT_EQ(gltftest::Png2x2(), back.m_Texture[1].m_aData);
    // The image bytes survive but the file name does not: \"wood.png\" comes back as a name made
    // from the material's name and the texture's role.
    EXPECT_EQ("wood_Kd.png", back.m_Texture[1].m_sFileName);
  }
}

// A cube of shared, indexed vertices written by assimp from an OBJ of quadrilaterals.
TEST_F(GltfImportTest, PeerFilesAreReadByTheirIndices) {
  // OBJ counts vertices from 1. The sides differ (1 in x, 2 in y, 3 in z), so an exchanged axis
  // shows up in the coordinate checks below.
  quortest::WriteFile(dir_ + "/cube.obj",
                      "v 0 0 0\nv 1 0 0\nv 1 2 0\nv 0 2 0\nv 0 0 3\nv 1 0 3\nv 1 2 3\nv 0 2 3\n"
                      "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  for (const char* fmt : {"glb2", "gltf2"}) {
    const std::string out = dir_ + "/cube." + (std::string(fmt) == "glb2" ? "glb" : "gltf");
    // The command changes into the folder first, so cube.obj can be named without a path. Paths
    // stand in single quotes, so dir_ must not contain one. All output is discarded, and only the
    // exit status tells of a failure.
    const std::string cmd = "cd '" + dir_ + "' && assimp export cube.obj '" + out + "' -f" + fmt + " >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(cmd.c_str())) << "assimp (assimp-utils, installed by scripts/setup) failed: " << cmd;
    JDatabase db;
    const CIntArray ids = J3DFile::LoadGltfFile(out, db, "");
    ASSERT_EQ(1u, ids.size()) << fmt;
    const JSolid* s = SolidAt(db, ids[0]);
    EXPECT_EQ(12, s->m_Faces.GetSize()) << fmt;
    // 2 * (2 + 6 + 3) = 22. With the count of 12 this shows that the indices picked the right
    // corners: wrong ones could still lie on the cube but would seldom cover its exact surface.
    EXPECT_NEAR(2 * (1 * 2 + 2 * 3 + 1 * 3), Area(*s), 1e-9) << fmt;
    for (int f = 0; f < s->m_Faces.GetSize(); ++f)
      for (int k = 0; k < 3; ++k) {
        // Every corner is a cube corner; assimp writes Y-up from the OBJ's own axes,
        // so the import turns y into -z... (OBJ y 0..2 lands on z 0..2).
        const JPoint3d& p = s->m_Faces[f].m_aVertex[k].m_ptPos;
        EXPECT_TRUE(p.x == 0 || p.x == 1) << fmt;
        EXPECT_TRUE(p.z == 0 || p.z == 2) << fmt;
        // The OBJ's z of 0 or 3 is negated on the way in. A resulting -0.0 still compares equal to
        // 0.
        EXPECT_TRUE(p.y == 0 || p.y == -3) << fmt;
      }
  }
}

// A hand-written model: one indexed triangle, placed through a parent matrix and a
// child's translation/rotation/scale, with its buffer in a file beside it.
std::string TransformModel(const std::string& uri, int count = 3, const std::string& extra = "") {
  // Node 0 carries the matrix and node 1 the mesh, so the position depends on both. The matrix is
  // listed by columns, which puts the shift of 10 in x in its last four numbers. The count
  // argument changes the POSITION accessor only, while the views keep their sizes: 3 corners of 12
  // bytes fill 36, and 3 indices of 2 bytes fill 6. The extra text lands inside node 1 and must
  // start with a comma.
  return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
         "\"nodes\":[{\"matrix\":[1,0,0,0,0,1,0,0,0,0,1,0,10,0,0,1],\"children\":[1]},"
         "{\"mesh\":0,\"translation\":[0,5,0],\"rotation\":[0,0,0.7071067811865476,0.7071067811865476],"
         "\"scale\":[2,2,2]" + extra + "}],"
         "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1,\"material\":-1}]}],"
         "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":" + std::to_string(count) +
         ",\"type\":\"VEC3\"},{\"bufferView\":1,\"componentType\":5123,\"count\":3,\"type\":\"SCALAR\"}],"
         "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36},{\"buffer\":0,\"byteOffset\":36,\"byteLength\":6}],"
         "\"buffers\":[{\"uri\":\"" + uri + "\",\"byteLength\":42}]}";
}

// Lays out the 42 bytes that TransformModel describes: positions at 0, indices at 36. The values
// are copied in the machine's byte order, and glTF wants little-endian, so the fixture relies on a
// little-endian host.
std::string TriangleBin() {
  const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint16_t idx[3] = {2, 0, 1};
  std::string b(reinterpret_cast<const char*>(p), sizeof p);
  b.append(reinterpret_cast<const char*>(idx), sizeof idx);
  return b;
}

TEST_F(GltfImportTest, NodeTransformsAndIndicesAreApplied) {
  quortest::WriteFile(dir_ + "/tri.bin", TriangleBin());
  quortest::WriteFile(dir_ + "/tri.gltf", TransformModel("tri.bin"));
  JDatabase db;
  const CIntArray ids = J3DFile::LoadGltfFile(dir_ + "/tri.gltf", db, "");
  ASSERT_EQ(1u, ids.size());
  const JSolid* s = SolidAt(db, ids[0]);
  ASSERT_EQ(1, s->m_Faces.GetSize());
  // Indices 2, 0, 1; scale 2, a quarter turn about y-up's z, +5 in y, then +10 in x;
  // glTF (x, y, z) is stored as (x, -z, y).
  const JPoint3d expected[3] = {{10 - 2, 0, 5}, {10, 0, 5}, {10, 0, 7}};
  // Corner 0 is the file's index 2, (0, 1, 0): scaled to (0, 2, 0), turned to (-2, 0, 0), moved to
  // (-2, 5, 0), then by the parent to (8, 5, 0), and stored as (8, 0, 5). Corner order is checked
  // as well, since this transform does not mirror.
  for (int k = 0; k < 3; ++k) {
    const JPoint3d& p = s->m_Faces[0].m_aVertex[k].m_ptPos;
    EXPECT_NEAR(expected[k].x, p.x, 1e-9) << k;
    EXPECT_NEAR(expected[k].y, p.y, 1e-9) << k;
    EXPECT_NEAR(expected[k].z, p.z, 1e-9) << k;
  }
  EXPECT_EQ("", s->m_sMaterial);  // material -1: none
}

TEST_F(GltfImportTest, HostileFilesFailAndChangeNothing) {
  // The recorder has to be installed before the first load, because the diagnostics are counted
  // below. It is declared before the host that points to it, so it outlives that host.
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string outside = quortest::FreshDir("gltf-outside");
  // The outside file holds the same valid triangle, so its content gives no reason for a refusal.
  quortest::WriteFile(outside + "/secret.bin", TriangleBin());
  const std::string sub = dir_ + "/model";
  quortest::WriteFile(sub + "/tri.bin", TriangleBin());
  std::filesystem::create_symlink(outside + "/secret.bin", sub + "/link.bin");
  // The geometry cases differ from the readable model in one respect each. A count of 4 asks for
  // 48 bytes from a view of 36. The cyclic case makes node 1 list its own parent as a child, so a
  // walk without a check would not end.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"count beyond the buffer", TransformModel("tri.bin", 4)},
      {"huge count", TransformModel("tri.bin", 2000000000)},
      {"parent folder", TransformModel("../" + outside.substr(outside.rfind('/') + 1) + "/secret.bin")},
      {"absolute path", TransformModel(outside + "/secret.bin")},
      {"link leading out", TransformModel("link.bin")},
      {"cyclic nodes", TransformModel("tri.bin", 3, ",\"children\":[0]")},
      {"not JSON", "{\"asset\":"},
  };
  for (const Case& c : cases) {
    quortest::WriteFile(sub + "/bad.gltf", c.text);
    JDatabase db;
    // One solid is there before the load, so the count of 1 afterwards shows both that nothing was
    // added and that nothing was cleared.
    db.AddImgToDb(gltftest::Triangles(1));
    EXPECT_TRUE(J3DFile::LoadGltfFile(sub + "/bad.gltf", db, "").empty()) << c.what;
    EXPECT_EQ(1, db.m_ImageArray.GetSize()) << c.what;
    EXPECT_TRUE(db.m_MaterialArray.empty()) << c.what;
  }
  // Each failed load reports exactly once, neither silently nor repeatedly.
  EXPECT_EQ(std::size(cases), ui.diagnostics.size());

  // Positions of another component type are refused, not read as floats.
  std::string shorts = TransformModel("tri.bin");
  // Replaces the first match, which is the POSITION accessor's type; the index accessor uses 5123
  // and stays as it is. Three corners of shorts need only 18 bytes, so they fit the view and the
  // type alone is at fault.
  shorts.replace(shorts.find("5126"), 4, "5122");
  quortest::WriteFile(sub + "/short.gltf", shorts);
  // Starts empty and is shared by the loads that follow, so the single count at the end covers all
  // of them.
  JDatabase db;
  EXPECT_TRUE(J3DFile::LoadGltfFile(sub + "/short.gltf", db, "").empty());

  // Truncated and damaged GLB containers of a valid export.
  JDatabase src;
  src.AddImgToDb(gltftest::QuadBox(0, 0, 0, 1, 1, 1));
  CIntArray ids;
  ASSERT_EQ(1, J3DFile::SaveGltfFile(dir_ + "/ok.glb", ids, src, ""));
  const std::string glb = quortest::ReadFile(dir_ + "/ok.glb");
  // A GLB has a 12-byte header and an 8-byte chunk header before its JSON. The cuts leave nothing,
  // the header alone, a piece of the JSON, half the file, and all but the last four bytes. The
  // header still states the full length each time.
  for (std::size_t cut : {std::size_t(0), std::size_t(12), std::size_t(40), glb.size() / 2, glb.size() - 4}) {
    quortest::WriteFile(dir_ + "/cut.glb", glb.substr(0, cut));
    EXPECT_TRUE(J3DFile::LoadGltfFile(dir_ + "/cut.glb", db, "").empty()) << cut;
  }
  EXPECT_EQ(0, db.m_ImageArray.GetSize());
}

TEST_F(GltfImportTest, TextureNamesStayPlainFileNames) {
  // An embedded image named to escape the folder, on a material without a name.
  JDatabase src;
  JMaterial m;
  m.m_sName = "t";
  m.m_Texture[1].m_aData = gltftest::Png2x2();
  src.m_MaterialArray.push_back(m);
  JSolid* s = gltftest::Triangles(1);
  s->m_sMaterial = "t";
  src.AddImgToDb(s);
  CIntArray ids;
  const std::string path = dir_ + "/named.gltf";
  ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, src, ""));
  std::string text = quortest::ReadFile(path);
  // The export is a .gltf, so its JSON is plain text and can be edited without correcting any
  // chunk lengths. The first \"mimeType\" marks a spot inside the image object, where a name can
  // be inserted ahead of it.
  const std::size_t at = text.find("\"mimeType\"");
  ASSERT_NE(std::string::npos, at);
  text.insert(at, "\"name\":\"../../evil/x.png\",");
  quortest::WriteFile(path, text);
  JDatabase db;
  ASSERT_EQ(1u, J3DFile::LoadGltfFile(path, db, "").size());
  ASSERT_EQ(1u, db.m_MaterialArray.size());
  // Only the last component of the name is kept, so a later save cannot be led to another folder
  // by it.
  EXPECT_EQ("x.png", db.m_MaterialArray[0].m_Texture[1].m_sFileName);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/../../evil"));
}

}  // namespace

namespace {

// Callers name T outright, because the bare literals would otherwise be deduced as int and written
// with the wrong width. Values are packed without padding, so the byte offsets noted at the calls
// must be kept in step by hand.
template <class T>
void Append(std::string& b, std::initializer_list<T> values) {
  for (T v : values) b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// A one-primitive model over a buffer file; accessor 0 is POSITION.
std::string OneMesh(const std::string& accessors, const std::string& views, std::size_t bytes,
                    const std::string& primitive, const std::string& top = "") {
  // The pieces are spliced in as text: primitive and top must each be empty or begin with a comma,
  // while accessors and views are lists without their brackets. The buffer name is fixed, so
  // callers write m.bin beside the model.
  return "{\"asset\":{\"version\":\"2.0\"}" + top + ",\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
         "\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}" +
         primitive + "}]}],\"accessors\":[" + accessors + "],\"bufferViews\":[" + views +
         "],\"buffers\":[{\"uri\":\"m.bin\",\"byteLength\":" + std::to_string(bytes) + "}]}";
}

// Derives the normal from the corner order, not from stored normals, so it tells which way the
// triangle is wound. A triangle without area would divide by zero.
JPoint3d FaceNormal(const JFace3d& f) {
  const JPoint3d a = f.m_aVertex[1].m_ptPos - f.m_aVertex[0].m_ptPos;
  const JPoint3d b = f.m_aVertex[2].m_ptPos - f.m_aVertex[0].m_ptPos;
  JPoint3d n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  return n * (1.0 / n.length());
}

// Sparse accessors replace elements of their view, or of zeros when they have none.
// The validator checks each fixture, including that POSITION's min/max (0..2) hold
// with the substitutions applied.
TEST_F(GltfImportTest, SparseAccessorsAreApplied) {
  std::string bin;
  Append<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // 0: three corners
  Append<std::uint16_t>(bin, {1, 2});               // 36: sparse indices
  Append<float>(bin, {2, 0, 0, 0, 2, 0});           // 40: sparse values
  Append<std::uint16_t>(bin, {1, 5});               // 64: an index beyond the three
  quortest::WriteFile(dir_ + "/m.bin", bin);
  const std::string views =
      "{\"buffer\":0,\"byteLength\":36},{\"buffer\":0,\"byteOffset\":36,\"byteLength\":4},"
      "{\"buffer\":0,\"byteOffset\":40,\"byteLength\":24},{\"buffer\":0,\"byteOffset\":64,\"byteLength\":4}";
  // The view text is either empty or a complete bufferView member with its trailing comma. The
  // count is passed as text and goes into the accessor alone; the sparse count stays at 2.
  auto accessor = [](const std::string& view, int indexView, const char* count = "3") {
    return "{" + view + "\"componentType\":5126,\"count\":" + count + ",\"type\":\"VEC3\",\"min\":[0,0,0],"
           "\"max\":[2,2,0],\"sparse\":{\"count\":2,\"indices\":{\"bufferView\":" +
           std::to_string(indexView) + ",\"componentType\":5123},\"values\":{\"bufferView\":2}}}";
  };
  // Both valid cases give the same corners: element 0 is (0, 0, 0) in the view and among the zeros
  // alike, and elements 1 and 2 are replaced by (2, 0, 0) and (0, 2, 0). In the last case no view
  // limits the count, and its zeros would take 24,000,000,000 bytes.
  struct Case {
    const char* what;
    std::string accessor;
    bool valid;
  } cases[] = {{"over a view", accessor("\"bufferView\":0,", 1), true},
               {"over zeros", accessor("", 1), true},
               {"index beyond the elements", accessor("\"bufferView\":0,", 3), false},
               {"made-up count without a view", accessor("", 1, "2000000000"), false}};
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  for (const Case& c : cases) {
    const std::string path = dir_ + "/sparse.gltf";
    quortest::WriteFile(path, OneMesh(c.accessor, views, bin.size(), ""));
    JDatabase db;
    const CIntArray ids = J3DFile::LoadGltfFile(path, db, "");
    if (!c.valid) {
      EXPECT_TRUE(ids.empty()) << c.what;
      // Stops the test here if nothing was reported, since back() on an empty list is undefined.
      ASSERT_FALSE(ui.diagnostics.empty()) << c.what;
      EXPECT_NE(std::string::npos, ui.diagnostics.back().find("accessor 0")) << ui.diagnostics.back();
      EXPECT_EQ(0, db.m_ImageArray.GetSize()) << c.what;
      continue;
    }
    std::string report;
    EXPECT_EQ(0, gltftest::Validate(path, &report)) << c.what << report;
    ASSERT_EQ(1u, ids.size()) << c.what;
    const JSolid* s = SolidAt(db, ids[0]);
    ASSERT_EQ(1, s->m_Faces.GetSize()) << c.what;
    // glTF (x, y, z) is the drawing's (x, -z, y).
    const JPoint3d expected[3] = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
    for (int k = 0; k < 3; ++k) {
      const JPoint3d& p = s->m_Faces[0].m_aVertex[k].m_ptPos;
      EXPECT_EQ(expected[k].x, p.x) << c.what << " " << k;
      EXPECT_EQ(expected[k].y, p.y) << c.what << " " << k;
      EXPECT_EQ(expected[k].z, p.z) << c.what << " " << k;
    }
  }
}

// Strips and fans become triangles turned as glTF defines them (all facing glTF's +y
// here, the drawing's +z); the repeated corners that join two strips give no triangle.
TEST_F(GltfImportTest, TriangleStripsAndFansAreRead) {
  std::string bin;
  Append<float>(bin, {0, 0, 0, 1, 0, 0, 0, 0, -1, 1, 0, -1});  // 0: strip square
  Append<float>(bin, {3, 0, 0, 4, 0, 0, 3, 0, -1, 4, 0, -1});  // 48: a second strip square
  Append<float>(bin, {0, 0, 0, 1, 0, 0, 1, 0, -1, 0, 0, -1});  // 96: fan square
  Append<std::uint8_t>(bin, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7});  // 144: two strips joined
  // Pads the buffer from 154 to 156 bytes, a multiple of four. The index view is 10 bytes long, so
  // these zeros are not part of it.
  Append<std::uint8_t>(bin, {0, 0});
  quortest::WriteFile(dir_ + "/m.bin", bin);
  // View 2 overlaps view 0: it spans both strip squares, so the joined strip can index corners 0
  // to 7.
  const std::string views =
      "{\"buffer\":0,\"byteLength\":48},{\"buffer\":0,\"byteOffset\":96,\"byteLength\":48},"
      "{\"buffer\":0,\"byteLength\":96},{\"buffer\":0,\"byteOffset\":144,\"byteLength\":10}";
  auto positions = [](int view, int count, const char* max) {
    return "{\"bufferView\":" + std::to_string(view) + ",\"componentType\":5126,\"count\":" +
           std::to_string(count) + ",\"type\":\"VEC3\",\"min\":[0,0,-1],\"max\":[" + max + ",0,0]}";
  };
  const std::string indices = ",{\"bufferView\":3,\"componentType\":5121,\"count\":10,\"type\":\"SCALAR\"}";
  // Four corners give two triangles as a strip or a fan. The ten joined indices give eight windows
  // of three, of which 2 3 3, 3 3 4, 3 4 4 and 4 4 5 repeat a corner and drop out, leaving four.
  // The second strip starts at an even window, so its turning is not reversed.
  struct Case {
    const char* what;
    std::string accessors, primitive;
    int triangles;
    double area;
  } cases[] = {
      {"strip", positions(0, 4, "1"), ",\"mode\":5", 2, 1.0},
      {"fan", positions(1, 4, "1"), ",\"mode\":6", 2, 1.0},
      {"joined strips", positions(2, 8, "4") + indices, ",\"mode\":5,\"indices\":1", 4, 2.0},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/strip.gltf";
    quortest::WriteFile(path, OneMesh(c.accessors, views, bin.size(), c.primitive));
    std::string report;
    EXPECT_EQ(0, gltftest::Validate(path, &report)) << c.what << report;
    JDatabase db;
    const CIntArray ids = J3DFile::LoadGltfFile(path, db, "");
    ASSERT_EQ(1u, ids.size()) << c.what;
    const JSolid* s = SolidAt(db, ids[0]);
    ASSERT_EQ(c.triangles, s->m_Faces.GetSize()) << c.what;
    EXPECT_NEAR(c.area, Area(*s), 1e-12) << c.what;
    // Every second triangle of a strip has to swap two corners: 1 2 3 as listed would face down, 1
    // 3 2 faces up. A leftover triangle without area would give NaN here and fail too.
    for (int f = 0; f < s->m_Faces.GetSize(); ++f) {
      const JPoint3d n = FaceNormal(s->m_Faces[f]);
      EXPECT_NEAR(1.0, n.z, 1e-12) << c.what << " triangle " << f;
    }
  }
}

// An extension the file requires is refused by name; one it only uses is not needed
// to read the rest.
TEST_F(GltfImportTest, RequiredExtensionsAreRefusedByName) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  quortest::WriteFile(dir_ + "/tri.bin", TriangleBin());
  std::string used = TransformModel("tri.bin");
  // Position 1 is just after the opening brace, so the inserted member needs its trailing comma
  // before \"asset\".
  used.insert(1, "\"extensionsUsed\":[\"KHR_materials_emissive_strength\"],");
  quortest::WriteFile(dir_ + "/used.gltf", used);
  JDatabase db;
  EXPECT_EQ(1u, J3DFile::LoadGltfFile(dir_ + "/used.gltf", db, "").size());
  // Must be empty at this point, so that the single diagnostic counted further down belongs to the
  // refused file.
  EXPECT_TRUE(ui.diagnostics.empty());

  std::string required = TransformModel("tri.bin");
  // The triangle itself stays uncompressed and readable; the refusal rests on the required list
  // alone.
  required.insert(1, "\"extensionsUsed\":[\"KHR_draco_mesh_compression\",\"EXT_meshopt_compression\"],"
                     "\"extensionsRequired\":[\"KHR_draco_mesh_compression\",\"EXT_meshopt_compression\"],");
  quortest::WriteFile(dir_ + "/required.gltf", required);
  EXPECT_TRUE(J3DFile::LoadGltfFile(dir_ + "/required.gltf", db, "").empty());
  // The same database still holds the solid from the first load, and the refused file adds none.
  EXPECT_EQ(1, db.m_ImageArray.GetSize());
  ASSERT_EQ(1u, ui.diagnostics.size());
  // All required names appear in one message, in the file's order and separated by a comma and a
  // space.
  EXPECT_NE(std::string::npos, ui.diagnostics[0].find("KHR_draco_mesh_compression, EXT_meshopt_compression"))
      << ui.diagnostics[0];
}

}  // namespace
