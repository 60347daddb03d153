// 3D Tiles export: b3dm framing, batch table and _BATCHID, Y-up content checked by the
// glTF validator, and the tileset.json that points at the tile.
#include <gtest/gtest.h>

#include <filesystem>

#include "GltfTestSupport.h"
#include "QuorView/J3DFile.h"

namespace {

struct B3dm {
  std::string feature, batch, glb;
};

B3dm Split(const std::string& f) {
  B3dm t;
  EXPECT_EQ("b3dm", f.substr(0, 4));
  EXPECT_EQ(1u, gltftest::U32(f, 4));
  EXPECT_EQ(f.size(), gltftest::U32(f, 8));
  const std::uint32_t F = gltftest::U32(f, 12), T = gltftest::U32(f, 20);
  EXPECT_EQ(0u, gltftest::U32(f, 16));
  EXPECT_EQ(0u, gltftest::U32(f, 24));
  EXPECT_EQ(0u, F % 4);
  EXPECT_EQ(0u, T % 4);
  EXPECT_EQ(0u, (28 + F) % 8);
  EXPECT_EQ(0u, (28 + F + T) % 8);
  t.feature = f.substr(28, F);
  t.batch = f.substr(28 + F, T);
  t.glb = f.substr(28 + F + T);
  return t;
}

TEST(TilesExportTest, TileWithBatchIdsAndTileset) {
  const std::string dir = quortest::FreshDir("tiles");
  JDatabase db;
  for (int i = 0; i < 3; ++i) {
    JSolid* s = gltftest::QuadBox(i * 2, 0, 0, i * 2 + 1, 1, 5);
    s->m_sGUID = "GUID-" + std::to_string(i);
    db.AddImgToDb(s);
  }
  JSolid* erased = gltftest::QuadBox(0, 0, 0, 1, 1, 1);
  db.AddImgToDb(erased);
  erased->m_bErase = 1;
  CIntArray ids;
  const std::string path = dir + "/site.b3dm";
  ASSERT_EQ(1, J3DFile::Save3DTilesFile(path, ids, db, ""));
  const B3dm t = Split(quortest::ReadFile(path));
  // The content lies around the centre of the boxes (x 0..5, y 0..1, z 0..5); the
  // header's length runs to an 8-byte boundary (28 + 45 + 7 = 80).
  EXPECT_EQ("{\"BATCH_LENGTH\":3,\"RTC_CENTER\":[2.5,0.5,2.5]}       ", t.feature);
  EXPECT_EQ("{\"batchId\":[0,1,2],\"name\":[\"" + db.OpenId(0)->m_sGUID + "\",\"" +
                db.OpenId(1)->m_sGUID + "\",\"" + db.OpenId(2)->m_sGUID + "\"]}\n",
            t.batch.substr(0, t.batch.find_last_not_of(' ') + 1));

  quortest::WriteFile(dir + "/content.glb", t.glb);
  std::string report;
  EXPECT_EQ(0, gltftest::Validate(dir + "/content.glb", &report)) << report;
  const gltftest::Glb g = gltftest::ReadGlb(t.glb);
  ASSERT_EQ("", g.error);
  ASSERT_EQ(3u, g.json["meshes"].size());
  for (int m = 0; m < 3; ++m) {
    const Json::Value& attrs = g.json["meshes"][m]["primitives"][0]["attributes"];
    ASSERT_TRUE(attrs.isMember("_BATCHID"));
    for (float id : gltftest::Floats(g, attrs["_BATCHID"].asInt())) ASSERT_EQ(m, id);
    // Y-up by default: the box height (z 0..5, centre 2.5) is the content's y.
    EXPECT_EQ(2.5, gltftest::PlacedMax(g, m, 1));
    EXPECT_EQ(-2.5, gltftest::PlacedMin(g, m, 1));
  }

  Json::Value tileset;
  std::string err;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  const std::string ts = quortest::ReadFile(dir + "/tileset.json");
  ASSERT_TRUE(r->parse(ts.data(), ts.data() + ts.size(), &tileset, &err)) << err;
  EXPECT_EQ("1.0", tileset["asset"]["version"].asString());
  EXPECT_EQ("site.b3dm", tileset["root"]["content"]["uri"].asString());
  const Json::Value& box = tileset["root"]["boundingVolume"]["box"];
  ASSERT_EQ(12u, box.size());
  EXPECT_DOUBLE_EQ(2.5, box[0].asDouble());   // x centre of 0..5
  EXPECT_DOUBLE_EQ(2.5, box[2].asDouble());   // z centre of 0..5, back in Z-up
  EXPECT_DOUBLE_EQ(2.5, box[11].asDouble());  // half height
}

TEST(TilesExportTest, TopKeepsZUpAndNothingToExportWritesNothing) {
  const std::string dir = quortest::FreshDir("tiles-top");
  JDatabase db;
  db.AddImgToDb(gltftest::QuadBox(0, 0, 0, 1, 1, 5));
  CIntArray ids;
  ASSERT_EQ(1, J3DFile::Save3DTilesFile(dir + "/a.b3dm", ids, db, "top"));
  const B3dm t = Split(quortest::ReadFile(dir + "/a.b3dm"));
  const gltftest::Glb g = gltftest::ReadGlb(t.glb);
  EXPECT_EQ("{\"BATCH_LENGTH\":1,\"RTC_CENTER\":[0.5,0.5,2.5]}       ", t.feature);
  EXPECT_EQ(2.5, gltftest::PlacedMax(g, 0, 2));

  JDatabase empty;
  CIntArray none;
  EXPECT_EQ(0, J3DFile::Save3DTilesFile(dir + "/b.b3dm", none, empty, ""));
  EXPECT_FALSE(std::filesystem::exists(dir + "/b.b3dm"));
}

}  // namespace

namespace {

// The tile and the GLB inside it start and end on 8-byte boundaries, whatever the
// length of the model's JSON; the GLB's own framing stays consistent.
TEST(TilesExportTest, TileAndGlbEndOnEightByteBoundaries) {
  const std::string dir = quortest::FreshDir("tiles-pad");
  int paddedGlbs = 0;
  for (int n = 1; n <= 6; ++n) {
    JDatabase db;
    for (int i = 0; i < n; ++i) {
      JSolid* s = gltftest::Triangles(1);
      s->m_sGUID = "G";
      db.AddImgToDb(s);
    }
    CIntArray ids;
    const std::string path = dir + "/t.b3dm";
    ASSERT_EQ(1, J3DFile::Save3DTilesFile(path, ids, db, ""));
    const std::string f = quortest::ReadFile(path);
    const B3dm t = Split(f);
    EXPECT_EQ(0u, f.size() % 8) << n;
    if (n == 1) {
      // {"BATCH_LENGTH":1,"RTC_CENTER":[0.5,0.5,0]} is 43 bytes: 28 + 43 padded to 72;
      // {"batchId":[0],"name":["G"]} and a line feed are 29: 72 + 29 padded to 104.
      EXPECT_EQ(44u, gltftest::U32(f, 12));
      EXPECT_EQ(32u, gltftest::U32(f, 20));
      EXPECT_EQ("{\"BATCH_LENGTH\":1,\"RTC_CENTER\":[0.5,0.5,0]} ", t.feature);
    }
    const std::string& glb = t.glb;
    EXPECT_EQ(0u, glb.size() % 8) << n;
    ASSERT_EQ(glb.size(), gltftest::U32(glb, 8)) << n;
    // The JSON chunk as written, less its padding, padded again to 4 and then by 4 more
    // only where the container would otherwise end 4 bytes past a boundary.
    const std::uint32_t j = gltftest::U32(glb, 12);
    const std::string json = glb.substr(20, j);
    const std::size_t text = json.find_last_not_of(' ') + 1;
    const std::uint32_t bin = gltftest::U32(glb, 20 + j);
    const std::size_t unpadded = 28 + (text + 3) / 4 * 4 + bin;
    const std::size_t expected = (text + 3) / 4 * 4 + (unpadded % 8 ? 4 : 0);
    EXPECT_EQ(expected, j) << n;
    paddedGlbs += unpadded % 8 ? 1 : 0;
    EXPECT_EQ(28 + j + bin, glb.size()) << n;
    quortest::WriteFile(dir + "/t.glb", glb);
    std::string report;
    EXPECT_EQ(0, gltftest::Validate(dir + "/t.glb", &report)) << n << report;
  }
  EXPECT_GT(paddedGlbs, 0);  // the cases include containers that needed the 4 spaces
}

}  // namespace
