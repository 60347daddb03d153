// The tileset's bounding box holds the content in all three directions, at the origin
// and at survey coordinates: centre and half-lengths of a box of distinct sides.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <string>

#include "GltfTestSupport.h"
#include "QuorView/J3DFile.h"

TEST(TilesBox, BoxHoldsTheContentInEveryDirection) {
  for (const char* options : {"", "top"}) {
    for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000.25, 4000000.5, 100),
                               JPoint3d(39500000.37, 3500000.46, 1200)}) {
      SCOPED_TRACE(std::string(options) + (at.x == 0 ? " origin" : " survey"));
      const std::string dir = quortest::FreshDir("tiles-box");
      JDatabase db;
      // Sides 30 (x), 12 (y), 5 (z) over two solids.
      db.AddImgToDb(gltftest::QuadBox(at.x, at.y, at.z, at.x + 10, at.y + 12, at.z + 5));
      db.AddImgToDb(gltftest::QuadBox(at.x + 20, at.y + 2, at.z + 1, at.x + 30, at.y + 4, at.z + 2));
      CIntArray ids;
      ASSERT_EQ(1, J3DFile::Save3DTilesFile(dir + "/site.b3dm", ids, db, options));
      const std::string text = quortest::ReadFile(dir + "/tileset.json");
      Json::Value tileset;
      Json::CharReaderBuilder b;
      std::unique_ptr<Json::CharReader> r(b.newCharReader());
      std::string err;
      ASSERT_TRUE(r->parse(text.data(), text.data() + text.size(), &tileset, &err)) << err;
      const Json::Value& box = tileset["root"]["boundingVolume"]["box"];
      ASSERT_EQ(12u, box.size());
      const double expected[12] = {at.x + 15, at.y + 6, at.z + 2.5, 15, 0, 0, 0, 6, 0, 0, 0, 2.5};
      for (int k = 0; k < 12; ++k) {
        // Centres to a millimetre's fraction however far out; half-lengths exactly.
        const double tol = k < 3 ? 1e-6 : 1e-9;
        EXPECT_NEAR(box[k].asDouble(), expected[k], tol) << "box[" << k << "]";
      }
    }
  }
}
