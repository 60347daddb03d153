// glTF import of what a mirroring node and the image's top-row origin do: a triangle
// under a negative-determinant node keeps facing the way the file means, and texture
// coordinates turn from glTF's top-down v to the suite's bottom-up v.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GltfTestSupport.h"
#include "QuorView/J3DFile.h"

namespace {

// One triangle (0,0,0) (1,0,0) (0,1,0), counter-clockwise seen from glTF's +z, with
// texture coordinates and the given node scale; buffer embedded as a data URI-free
// file beside the model.
std::string ScaledModel(const char* scale) {
  return std::string("{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
                     "\"nodes\":[{\"mesh\":0,\"scale\":") + scale + "}],"
         "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0,\"TEXCOORD_0\":1}}]}],"
         "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
         "\"min\":[0,0,0],\"max\":[1,1,0]},"
         "{\"bufferView\":1,\"componentType\":5126,\"count\":3,\"type\":\"VEC2\"}],"
         "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36},{\"buffer\":0,\"byteOffset\":36,\"byteLength\":24}],"
         "\"buffers\":[{\"uri\":\"tri.bin\",\"byteLength\":60}]}";
}

std::string Buffer() {
  const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float uv[6] = {0.25f, 0.125f, 0.75f, 0.125f, 0.25f, 0.625f};
  std::string b(reinterpret_cast<const char*>(p), sizeof p);
  b.append(reinterpret_cast<const char*>(uv), sizeof uv);
  return b;
}

}  // namespace

TEST(GltfMirror, MirroringNodesKeepTheFacingAndTextureVTurnsOver) {
  const std::string dir = quortest::FreshDir("gltf-mirror");
  quortest::WriteFile(dir + "/tri.bin", Buffer());
  const struct {
    const char* scale;
    double x1;  // where the file's second corner lands in x
    double sz;  // the sign of the node's z scale
  } cases[] = {{"[1,1,1]", 1, 1}, {"[-1,1,1]", -1, 1}, {"[1,1,-1]", 1, -1}, {"[-1,-1,-1]", -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    quortest::WriteFile(dir + "/tri.gltf", ScaledModel(c.scale));
    JDatabase db;
    const CIntArray ids = J3DFile::LoadGltfFile(dir + "/tri.gltf", db, "");
    ASSERT_EQ(1u, ids.size());
    const JSolid* s = static_cast<JSolid*>(db.OpenId(ids[0]));
    ASSERT_EQ(1, s->m_Faces.GetSize());
    const JVertexArray& v = s->m_Faces[0].m_aVertex;
    ASSERT_EQ(3, v.GetSize());
    // The front face is the file's +z carried through the node as a normal is (a node
    // with a negative determinant makes clockwise triangles the front ones): +z times
    // the sign of the z scale. glTF (x, y, z) is the suite's (x, -z, y), so glTF +z is
    // the suite's -y.
    const JPoint3d a = v[1].m_ptPos - v[0].m_ptPos, b = v[2].m_ptPos - v[0].m_ptPos;
    const double ny = a.z * b.x - a.x * b.z;
    EXPECT_LT(ny * c.sz, 0) << "winding normal y " << ny;
    // The stored normals agree with the winding.
    for (int k = 0; k < 3; ++k) EXPECT_GT(v[k].m_ptNormal.y * ny, 0) << k;
    // Corner order may turn over; find each file corner by its position.
    int seen = 0;
    for (int k = 0; k < 3; ++k) {
      const JPoint3d& p = v[k].m_ptPos;
      const JPoint3d& t = v[k].m_ptTexture;
      if (p.x == 0 && p.z == 0) {
        EXPECT_DOUBLE_EQ(t.x, 0.25);
        EXPECT_DOUBLE_EQ(t.y, 0.875);
        ++seen;
      } else if (p.x == c.x1 && p.z == 0) {
        EXPECT_DOUBLE_EQ(t.x, 0.75);
        EXPECT_DOUBLE_EQ(t.y, 0.875);
        ++seen;
      } else if (p.x == 0) {
        EXPECT_DOUBLE_EQ(t.x, 0.25);
        EXPECT_DOUBLE_EQ(t.y, 0.375);
        ++seen;
      }
    }
    EXPECT_EQ(seen, 3);
  }
}
