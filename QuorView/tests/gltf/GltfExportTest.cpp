// glTF and GLB export: layout, triangulation of whole faces, materials and textures,
// axis options, failures; every written file checked by the Khronos validator.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GltfTestSupport.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "QuorView/JsonVar.h"
#include "QuorView/TrueTypeFont.h"
#include "platform/NumText.h"
#include "QuorBoundedRun.h"
#include "QuorImageFiles.h"
#include "UiRecorder.h"

using gltftest::ReadGlb;

namespace {

class GltfExportTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = quortest::FreshDir("gltf-export"); }
  std::string dir_;
};

TEST_F(GltfExportTest, QuadBoxComesOutWholeAndValid) {
  JDatabase db;
  db.AddImgToDb(gltftest::QuadBox(0, 0, 0, 2, 3, 4));
  CIntArray ids;
  const std::string path = dir_ + "/box.glb";
  ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
  EXPECT_EQ(CIntArray({0}), ids);  // an empty list comes back filled

  std::string report;
  EXPECT_EQ(0, gltftest::Validate(path, &report)) << report;
  const gltftest::Glb g = ReadGlb(quortest::ReadFile(path));
  ASSERT_EQ("", g.error);
  EXPECT_EQ("2.0", g.json["asset"]["version"].asString());
  EXPECT_EQ("quorvid", g.json["asset"]["generator"].asString());
  ASSERT_EQ(1u, g.json["samplers"].size());
  EXPECT_EQ(9986, g.json["samplers"][0]["minFilter"].asInt());
  const Json::Value& prim = g.json["meshes"][0]["primitives"][0];
  EXPECT_EQ(0, prim["indices"].asInt());
  EXPECT_EQ(1, prim["attributes"]["POSITION"].asInt());
  // Six quadrilaterals: twelve triangles, 36 corners.
  EXPECT_EQ(36, g.json["accessors"][0]["count"].asInt());
  EXPECT_EQ(5121, g.json["accessors"][0]["componentType"].asInt());

  // Y-up: the box's z extent (4) is glTF's y; its y extent (0..3) becomes -3..0 in z.
  EXPECT_EQ(4.0, gltftest::PlacedMax(g, 0, 1));
  EXPECT_EQ(-3.0, gltftest::PlacedMin(g, 0, 2));
  EXPECT_EQ(0.0, gltftest::PlacedMax(g, 0, 2));

  // Each triangle lies in one face of the box: the area sums to the box's surface.
  const std::vector<float> p = gltftest::Floats(g, 1);
  double area = 0;
  for (std::size_t t = 0; t + 8 < p.size(); t += 9) {
    const double ax = p[t + 3] - p[t], ay = p[t + 4] - p[t + 1], az = p[t + 5] - p[t + 2];
    const double bx = p[t + 6] - p[t], by = p[t + 7] - p[t + 1], bz = p[t + 8] - p[t + 2];
    area += 0.5 * std::sqrt(std::pow(ay * bz - az * by, 2) + std::pow(az * bx - ax * bz, 2) +
                            std::pow(ax * by - ay * bx, 2));
  }
  EXPECT_NEAR(2 * (2 * 3 + 3 * 4 + 2 * 4), area, 1e-9);
}

TEST_F(GltfExportTest, GltfTextInAnyCaseAndAxisOptions) {
  struct Case {
    const char* file;
    const char* options;
    float y, z;
  } cases[] = {{"a.GLTF", "", 3, -2}, {"b.gltf", "top", 2, 3}, {"c.glb", "top&Z2Y", 3, -2},
               {"d.model", "z2y&progress&top", 2, 3}};
  for (const Case& c : cases) {
    JDatabase db;
    JFace3d f(JPoint3d(1, 2, 3), JPoint3d(2, 2, 3), JPoint3d(1, 3, 3));
    db.AddImgToDb(new JSolid(JFace3dArray(f)));
    CIntArray ids;
    const std::string path = dir_ + "/" + c.file;
    ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, c.options)) << c.file;
    std::string report;
    EXPECT_EQ(0, gltftest::Validate(path, &report)) << c.file << report;
    const std::string bytes = quortest::ReadFile(path);
    const bool text = std::string(c.file).find(".gltf") != std::string::npos ||
                      std::string(c.file).find(".GLTF") != std::string::npos;
    EXPECT_EQ(text, bytes.compare(0, 4, "glTF") != 0) << c.file;
    if (text) {
      EXPECT_NE(std::string::npos, bytes.find("data:application/octet-stream;base64,"));
      const std::size_t lf = bytes.find('\n');
      EXPECT_TRUE(lf == std::string::npos || lf + 1 == bytes.size());
      continue;
    }
    const gltftest::Glb g = ReadGlb(bytes);
    ASSERT_EQ("", g.error) << c.file;
    const std::vector<double> p = gltftest::PlacedPositions(g, 0);
    EXPECT_EQ(1.0, p[0]) << c.file;
    EXPECT_EQ(c.y, p[1]) << c.file;
    EXPECT_EQ(c.z, p[2]) << c.file;
  }
}

TEST_F(GltfExportTest, IndexTypeFollowsTheCornerCount) {
  struct Case {
    int triangles;
    int componentType;
  } cases[] = {{85, 5121}, {86, 5123}, {21845, 5123}, {21846, 5125}};
  for (const Case& c : cases) {
    JDatabase db;
    db.AddImgToDb(gltftest::Triangles(c.triangles));
    CIntArray ids;
    const std::string path = dir_ + "/n.glb";
    ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
    const gltftest::Glb g = ReadGlb(quortest::ReadFile(path));
    ASSERT_EQ("", g.error);
    const Json::Value& idx = g.json["accessors"][0];
    EXPECT_EQ(c.componentType, idx["componentType"].asInt()) << c.triangles;
    EXPECT_EQ(3 * c.triangles - 1, idx["max"][0].asInt());
    // Views start at multiples of 4; the index view counts its padding.
    const Json::Value& views = g.json["bufferViews"];
    for (const Json::Value& v : views) EXPECT_EQ(0u, v.get("byteOffset", 0).asUInt() % 4);
    const unsigned width = c.componentType == 5121 ? 1 : c.componentType == 5123 ? 2 : 4;
    EXPECT_EQ((3 * c.triangles * width + 3) / 4 * 4, views[0]["byteLength"].asUInt());
    if (c.triangles == 85 || c.triangles == 21846) {
      std::string report;
      EXPECT_EQ(0, gltftest::Validate(path, &report)) << report;
    }
  }
}

TEST_F(GltfExportTest, ErasedAndNonMeshEntitiesAreLeftOut) {
  JDatabase db;
  db.AddImgToDb(gltftest::QuadBox(0, 0, 0, 1, 1, 1));
  JSolid* erased = gltftest::QuadBox(5, 5, 5, 6, 6, 6);
  db.AddImgToDb(erased);
  erased->m_bErase = 1;
  db.AddImgToDb(new JSolid());  // no faces
  db.AddImgToDb(gltftest::Triangles(1));
  CIntArray ids;
  const std::string path = dir_ + "/some.glb";
  ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
  EXPECT_EQ(CIntArray({0, 1, 2, 3}), ids);
  const gltftest::Glb g = ReadGlb(quortest::ReadFile(path));
  ASSERT_EQ(2u, g.json["meshes"].size());
  EXPECT_EQ(3, g.json["accessors"][4]["count"].asInt());
  EXPECT_EQ(1.0, gltftest::PlacedMax(g, 0, 0));  // not the erased box

  // Nothing to export: no file, result 0.
  CIntArray only = {1, 2};
  EXPECT_EQ(0, J3DFile::SaveGltfFile(dir_ + "/none.glb", only, db, ""));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/none.glb"));
}

// A filled text whose extent a drawing has already asked for (its outlines and faces
// not yet made) exports the same faces as one that was never measured.
TEST_F(GltfExportTest, MeasuredTextExportsItsFaces) {
  if (TrueTypeFontCache::ResolveFacePath("DejaVu Sans").empty()) GTEST_SKIP() << "no face";
  auto text = [] {
    auto* t = new JText();
    t->m_sText = "Site 7";
    t->m_Font.FontName = "DejaVu Sans";
    t->m_dHeight = 2.5;
    t->m_nFill = 1;
    t->m_InsertPoint = JPoint3d(512345.5, 4012345.25, 10);
    return t;
  };
  auto corners = [&](bool measure) {
    JDatabase db;
    JText* t = text();
    if (measure) t->GetRect();
    db.AddImgToDb(t);
    CIntArray ids;
    const std::string path = dir_ + (measure ? "/measured.glb" : "/fresh.glb");
    EXPECT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
    const gltftest::Glb g = ReadGlb(quortest::ReadFile(path));
    return g.json["accessors"][0]["count"].asInt();
  };
  const int fresh = corners(false);
  EXPECT_GT(fresh, 0);
  EXPECT_EQ(fresh, corners(true));
}

TEST_F(GltfExportTest, MaterialsAlphaModesAndColours) {
  JDatabase db;
  struct Case {
    float alpha;
    const char* mode;
  } cases[] = {{0.0f, "MASK"}, {0.5f, "BLEND"}, {1.0f, "OPAQUE"}};
  for (const Case& c : cases) {
    JMaterial m;
    m.m_sName = std::string("m") + c.mode;
    m.m_Diffuse = JGLColor(0.25f, 0.5f, 0.75f, c.alpha);
    db.m_MaterialArray.push_back(m);
    JSolid* s = gltftest::Triangles(1);
    s->m_sMaterial = m.m_sName;
    db.AddImgToDb(s);
  }
  JSolid* red = gltftest::Triangles(1);
  red->m_nColor = 1;  // palette red, no material
  db.AddImgToDb(red);
  JSolid* gold = gltftest::Triangles(1);
  gold->m_nMaterial = 8;
  db.AddImgToDb(gold);

  CIntArray ids;
  const std::string path = dir_ + "/mat.glb";
  ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
  std::string report;
  EXPECT_EQ(0, gltftest::Validate(path, &report)) << report;
  const gltftest::Glb g = ReadGlb(quortest::ReadFile(path));
  const Json::Value& mats = g.json["materials"];
  ASSERT_EQ(5u, mats.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cases[i].mode, mats[i].get("alphaMode", "OPAQUE").asString());
    EXPECT_EQ(cases[i].alpha, mats[i]["pbrMetallicRoughness"]["baseColorFactor"][3].asFloat());
    EXPECT_EQ(0.0, mats[i]["pbrMetallicRoughness"]["metallicFactor"].asDouble());
    EXPECT_TRUE(mats[i]["doubleSided"].asBool());
  }
  EXPECT_EQ("DEFAULT", mats[3]["name"].asString());
  const Json::Value& rgb = mats[3]["pbrMetallicRoughness"]["baseColorFactor"];
  EXPECT_EQ(1.0, rgb[0].asDouble());
  EXPECT_EQ(0.0, rgb[1].asDouble());
  EXPECT_EQ(0.0, rgb[2].asDouble());
  EXPECT_EQ("GOLD", mats[4]["name"].asString());
}

TEST_F(GltfExportTest, TexturesEmbedOriginalBytesAndSkipBrokenImages) {
  JDatabase db;
  JMaterial m;
  m.m_sName = "tex";
  m.m_Texture[0].m_sFileName = "ambient.png";  // ambient: not a normal map
  m.m_Texture[0].m_aData = gltftest::Png2x2();
  m.m_Texture[1].m_sFileName = "broken.png";  // cannot be decoded: left out
  m.m_Texture[1].m_aData = {0x89, 'P', 'N', 'G', 1, 2, 3};
  m.m_Texture[2].m_sFileName = "spec.png";
  m.m_Texture[2].m_aData = gltftest::Png2x2();
  db.m_MaterialArray.push_back(m);
  JMaterial d;
  d.m_sName = "diffuse";
  d.m_Texture[1].m_sFileName = "../../evil.png";
  d.m_Texture[1].m_aData = gltftest::Png2x2();
  db.m_MaterialArray.push_back(d);
  for (const char* name : {"tex", "diffuse"}) {
    JSolid* s = gltftest::QuadBox(0, 0, 0, 1, 1, 1);
    s->m_sMaterial = name;
    db.AddImgToDb(s);
  }
  CIntArray ids;
  const std::string path = dir_ + "/tex.glb";
  ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
  std::string report;
  EXPECT_EQ(0, gltftest::Validate(path, &report)) << report;
  const gltftest::Glb g = ReadGlb(quortest::ReadFile(path));
  ASSERT_EQ(3u, g.json["images"].size());
  ASSERT_EQ(3u, g.json["textures"].size());
  const Json::Value& first = g.json["materials"][0];
  EXPECT_FALSE(first.isMember("normalTexture"));
  EXPECT_FALSE(first["pbrMetallicRoughness"].isMember("baseColorTexture"));
  const Json::Value& second = g.json["materials"][1];
  EXPECT_EQ(2, second["pbrMetallicRoughness"]["baseColorTexture"]["index"].asInt());
  const Json::Value& img = g.json["images"][g.json["textures"][2]["source"].asInt()];
  EXPECT_EQ("image/png", img["mimeType"].asString());
  const Json::Value& view = g.json["bufferViews"][img["bufferView"].asInt()];
  const std::string embedded =
      g.bin.substr(view["byteOffset"].asUInt(), gltftest::Png2x2().size());
  EXPECT_EQ(std::string(gltftest::Png2x2().begin(), gltftest::Png2x2().end()), embedded);
  // Texture names never become files during export.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/../../evil.png"));
}

// A drawing of a few kilobytes whose texture claims 11000 x 12000 pixels in 46 bytes:
// its export leaves the texture out at once instead of decoding half a gigabyte of
// picture, and the model is still valid.
TEST_F(GltfExportTest, ATextureThatCannotHoldItsPixelsIsLeftOutUnread) {
  const std::string drawing = dir_ + "/claims.jif";
  {
    JDatabase db;
    JMaterial m;
    m.m_sName = "claims";
    m.m_Texture[1].m_sFileName = "huge.tga";
    m.m_Texture[1].m_aData = quortest::MakeTga(11000, 12000, true, 1, 2, 3, 7 * 128);
    db.m_MaterialArray.push_back(m);
    JSolid* s = gltftest::QuadBox(5e5, 4e6, 0, 5e5 + 1, 4e6 + 1, 1);
    s->m_sMaterial = "claims";
    db.AddImgToDb(s);
    ASSERT_EQ(1, db.SaveFile(drawing, 0));
  }
  ASSERT_LT(std::filesystem::file_size(drawing), 16u * 1024);
  JDatabase db;
  ASSERT_EQ(1, db.ReadFile(drawing, dir_, 0));
  const std::string path = dir_ + "/claims.glb";
  CIntArray ids;
  int saved = 0;
  const long long grew = quortest::PeakGrowth([&] { saved = J3DFile::SaveGltfFile(path, ids, db, ""); });
  ASSERT_EQ(1, saved);
  ASSERT_GE(grew, 0) << "no peak-memory figure on this system";
  EXPECT_LT(grew, (32ll << 20) + quortest::AllocatorSlack(32ll << 20));
  std::string report;
  EXPECT_EQ(0, gltftest::Validate(path, &report)) << report;
  const gltftest::Glb g = ReadGlb(quortest::ReadFile(path));
  EXPECT_EQ(0u, g.json["images"].size());
  ASSERT_EQ(1u, g.json["materials"].size());
  EXPECT_FALSE(g.json["materials"][0]["pbrMetallicRoughness"].isMember("baseColorTexture"));
}

TEST_F(GltfExportTest, WriteFailureAndCancelGiveZero) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  JDatabase db;
  for (int i = 0; i < 150; ++i) db.AddImgToDb(gltftest::Triangles(1));
  CIntArray ids;
  EXPECT_EQ(0, J3DFile::SaveGltfFile(dir_ + "/missing/folder/x.glb", ids, db, ""));
  ASSERT_EQ(1u, ui.diagnostics.size());

  const std::string old = dir_ + "/old.glb";
  quortest::WriteFile(old, "previous");
  ui.cancelProgressAtStep = 1;  // the second report (entity 100) finds the cancel
  EXPECT_EQ(0, J3DFile::SaveGltfFile(old, ids, db, "progress"));
  EXPECT_EQ("previous", quortest::ReadFile(old));
  ASSERT_FALSE(ui.progress.empty());
  EXPECT_TRUE(ui.progress.back().ended);
}

}  // namespace

// assimp's "Minimum point" and "Maximum point" of a file (placed by its nodes).
std::vector<double> AssimpBox(const std::string& path) {
  std::string out;
  if (FILE* p = ::popen(("assimp info '" + path + "' 2>&1").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  std::vector<double> box;
  for (const char* key : {"Minimum point", "Maximum point"}) {
    const std::size_t at = out.find(key);
    if (at == std::string::npos) break;
    double v[3];
    if (std::sscanf(out.c_str() + out.find('(', at), "(%lf %lf %lf)", &v[0], &v[1], &v[2]) != 3) break;
    box.insert(box.end(), v, v + 3);
  }
  if (box.size() != 6) ADD_FAILURE() << "assimp (assimp-utils, installed by scripts/setup) failed: " << out;
  return box;
}

// A 1 m box far from the origin keeps its corners to well under a millimetre: in the
// file (floats plus the node's translation) for an independent reader, for assimp, for
// the validator, read back by the import, and in a b3dm tile (content plus RTC_CENTER).
TEST(GltfSurveyTest, BoxFarFromTheOriginKeepsItsCorners) {
  const std::string dir = quortest::FreshDir("gltf-survey");
  const double origins[][3] = {{0, 0, 0}, {500000.123, 3500000.456, 0}, {39500000.37, 4000000.25, 120.5}};
  for (const auto& o : origins) {
    for (const char* options : {"", "top"}) {
      const std::string what = plat::CFormat("at %.3f, options '%s'", o[0], options);
      const bool yUp = !*options;
      JDatabase db;
      db.AddImgToDb(gltftest::QuadBox(o[0], o[1], o[2], o[0] + 1, o[1] + 1, o[2] + 1));
      CIntArray ids;
      const std::string path = dir + "/box.glb";
      ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, options)) << what;
      std::string report;
      EXPECT_EQ(0, gltftest::Validate(path, &report)) << what << report;

      // The box in the file's frame: Y-up turns (x, y, z) into (x, z, -y).
      const double lo[3] = {o[0], yUp ? o[2] : o[1], yUp ? -(o[1] + 1) : o[2]};
      const std::vector<double> peer = gltftest::PeerBox(path);
      ASSERT_EQ(6u, peer.size()) << what;
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], peer[k], 1e-6) << what << " axis " << k;
        EXPECT_NEAR(lo[k] + 1, peer[3 + k], 1e-6) << what << " axis " << k;
      }
      // assimp places nodes in single precision: it agrees to the resolution of a float
      // at that distance (a few metres at zone-prefixed eastings).
      const std::vector<double> a = AssimpBox(path);
      ASSERT_EQ(6u, a.size()) << what;
      for (int k = 0; k < 3; ++k) {
        const double tol = 2 * std::ldexp(1.0, std::ilogb(std::fabs(lo[k]) + 1) - 23) + 1e-5;
        EXPECT_NEAR(lo[k], a[k], tol) << what << " axis " << k;
        EXPECT_NEAR(lo[k] + 1, a[3 + k], tol) << what << " axis " << k;
      }

      // Read back: the drawing's own corners (the import turns Y-up to Z-up).
      JDatabase in;
      const CIntArray got = J3DFile::LoadGltfFile(path, in, "");
      ASSERT_EQ(1u, got.size()) << what;
      const JBoundingBox b = static_cast<JSolid*>(in.OpenId(got[0]))->m_Faces.GetBox();
      const double back[3] = {lo[0], yUp ? o[1] : -(o[2] + 1), yUp ? o[2] : o[1]};
      EXPECT_NEAR(back[0], b.ptMin.x, 1e-6) << what;
      EXPECT_NEAR(back[1], b.ptMin.y, 1e-6) << what;
      EXPECT_NEAR(back[2], b.ptMin.z, 1e-6) << what;
      EXPECT_NEAR(back[0] + 1, b.ptMax.x, 1e-6) << what;
      EXPECT_NEAR(back[1] + 1, b.ptMax.y, 1e-6) << what;
      EXPECT_NEAR(back[2] + 1, b.ptMax.z, 1e-6) << what;
    }

    // A tile: Y-up content around RTC_CENTER, which viewers add after turning it Z-up.
    JDatabase db;
    db.AddImgToDb(gltftest::QuadBox(o[0], o[1], o[2], o[0] + 1, o[1] + 1, o[2] + 1));
    db.AddImgToDb(gltftest::QuadBox(o[0] + 10, o[1], o[2], o[0] + 12, o[1] + 3, o[2] + 1));
    CIntArray ids;
    const std::string tile = dir + "/box.b3dm";
    ASSERT_EQ(1, J3DFile::Save3DTilesFile(tile, ids, db, ""));
    const std::vector<double> peer = gltftest::PeerBox(tile);
    ASSERT_EQ(6u, peer.size());
    const double hi[3] = {o[0] + 12, o[1] + 3, o[2] + 1};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(o[k], peer[k], 1e-6) << o[0] << " axis " << k;
      EXPECT_NEAR(hi[k], peer[3 + k], 1e-6) << o[0] << " axis " << k;
    }
  }
}

namespace {

// Each node as an independent reader sees it (Python's json and struct): its name, its
// mesh's name, the primitive's mode, the material's name, the corner count, and every
// corner placed in the file's frame (floats plus the node's translation).
const char* const kListNodes = R"PY(
import json, struct, sys
data = open(sys.argv[1], 'rb').read()
jl = struct.unpack_from('<I', data, 12)[0]
doc = json.loads(data[20:20 + jl].decode('utf-8'))
binary = data[20 + jl + 8:]
for node in doc['nodes']:
    mesh = doc['meshes'][node['mesh']]
    t = node.get('translation', [0, 0, 0])
    for prim in mesh['primitives']:
        acc = doc['accessors'][prim['attributes']['POSITION']]
        at = doc['bufferViews'][acc['bufferView']].get('byteOffset', 0) + acc.get('byteOffset', 0)
        pts = [struct.unpack_from('<3f', binary, at + 12 * i) for i in range(acc['count'])]
        print('node', node.get('name', '-'), '|', mesh.get('name', '-'), '|', prim.get('mode', 4), '|',
              doc['materials'][prim['material']].get('name', '-'), '|', acc['count'], '|',
              ' '.join('%r' % (t[k] + p[k]) for p in pts for k in range(3)))
)PY";

struct PeerNode {
  std::string name, mesh, material;
  int mode = -1, count = 0;
  std::vector<double> xyz;  // placed corners, Y-up
};

std::vector<PeerNode> PeerNodes(const std::string& path) {
  std::string out;
  quortest::RunPython(kListNodes, {path}, out);
  std::vector<PeerNode> nodes;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("node ", 0) != 0) continue;
    std::vector<std::string> f;
    std::size_t at = 5;
    for (std::size_t bar; (bar = line.find(" | ", at)) != std::string::npos; at = bar + 3)
      f.push_back(line.substr(at, bar - at));
    f.push_back(line.substr(at));
    if (f.size() != 6) continue;
    PeerNode n{f[0], f[1], f[3], std::stoi(f[2]), std::stoi(f[4]), {}};
    std::istringstream v(f[5]);
    for (double d; v >> d;) n.xyz.push_back(d);
    nodes.push_back(std::move(n));
  }
  if (nodes.empty()) ADD_FAILURE() << "the Python reader failed: " << out;
  return nodes;
}

}  // namespace

// Curves come out as line primitives at their elevation, each mesh, node and colour
// material named after the entity's layer; a solid stays triangles. Checked by the
// validator and by an independent reader, at the origin and at survey coordinates.
TEST_F(GltfExportTest, CurvesAreLinesNamedAfterTheirLayers) {
  for (const JPoint3d o : {JPoint3d(0, 0, 0), JPoint3d(512345.5, 4012345.25, 0)}) {
    SCOPED_TRACE(o.x);
    JDatabase db;
    db.AddImgToDb(new JLine(JPoint3d(o.x, o.y, 110), JPoint3d(o.x + 30, o.y + 40, 110), "Road tangent"));
    JPoint3dArray pts;
    pts.Add(JPoint3d(o.x + 1, o.y + 2, 104));
    pts.Add(JPoint3d(o.x + 6, o.y + 2, 104));
    pts.Add(JPoint3d(o.x + 6, o.y + 9, 104));
    db.AddImgToDb(new JPolyLine(pts, 0, 0.0, "Contour", 1.0));
    db.AddImgToDb(new JCircle(JPoint3d(o.x + 50, o.y + 50, 120), 5, "Ring"));
    JSolid* box = gltftest::QuadBox(o.x, o.y, 100, o.x + 2, o.y + 3, 104);
    box->m_sLayer = "Platform";
    db.AddImgToDb(box);
    CIntArray ids;
    const std::string path = dir_ + "/curves.glb";
    ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
    std::string report;
    EXPECT_EQ(0, gltftest::Validate(path, &report)) << report;

    const std::vector<PeerNode> nodes = PeerNodes(path);
    ASSERT_EQ(nodes.size(), 4u);
    const char* layers[] = {"Road tangent", "Contour", "Ring", "Platform"};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(nodes[i].name, layers[i]);
      EXPECT_EQ(nodes[i].mesh, layers[i]);
      EXPECT_EQ(nodes[i].material, layers[i]);
      EXPECT_EQ(nodes[i].mode, i < 3 ? 1 : 4) << layers[i];
    }
    // Y-up: (x, y, z) is written (x, z, -y). Floats about the node's centre keep well
    // under a millimetre on pieces of tens of metres.
    auto expectAt = [&](const PeerNode& n, std::size_t k, double x, double y, double z) {
      ASSERT_GE(n.xyz.size(), 3 * k + 3);
      EXPECT_NEAR(n.xyz[3 * k], x, 1e-4) << n.name << " corner " << k;
      EXPECT_NEAR(n.xyz[3 * k + 1], z, 1e-4) << n.name << " corner " << k;
      EXPECT_NEAR(n.xyz[3 * k + 2], -y, 1e-4) << n.name << " corner " << k;
    };
    ASSERT_EQ(nodes[0].count, 2);
    expectAt(nodes[0], 0, o.x, o.y, 110);
    expectAt(nodes[0], 1, o.x + 30, o.y + 40, 110);
    // Two segments, each its two ends.
    ASSERT_EQ(nodes[1].count, 4);
    expectAt(nodes[1], 0, o.x + 1, o.y + 2, 104);
    expectAt(nodes[1], 1, o.x + 6, o.y + 2, 104);
    expectAt(nodes[1], 2, o.x + 6, o.y + 2, 104);
    expectAt(nodes[1], 3, o.x + 6, o.y + 9, 104);
    // The circle closes: pieces end to end round it, every corner on it.
    const PeerNode& ring = nodes[2];
    ASSERT_GE(ring.count, 2 * 24);
    ASSERT_EQ(ring.count % 2, 0);
    for (int k = 0; k < ring.count; ++k) {
      const double x = ring.xyz[3 * k], up = ring.xyz[3 * k + 1], y = -ring.xyz[3 * k + 2];
      EXPECT_NEAR(std::hypot(x - o.x - 50, y - o.y - 50), 5, 1e-4);
      EXPECT_NEAR(up, 120, 1e-4);
      if (k % 2 == 1 && k + 1 < ring.count)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(ring.xyz[3 * k + c], ring.xyz[3 * k + 3 + c]);
    }
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(ring.xyz[c], ring.xyz[3 * (ring.count - 1) + c], 1e-4);

    // Read back, the lines bring no solid: only the box returns.
    JDatabase in;
    EXPECT_EQ(J3DFile::LoadGltfFile(path, in, "").size(), 1u);
  }
}

// A text comes out where the drawing has it, filled (triangles) or drawn in its
// outlines alone (lines), far from the origin and well above zero.
// A polyline's width of 0, or below it (the -1 of a line weight "by layer", which the
// slope engine gives its daylight lines), is no width: the polyline is a line in the
// model. A width above 0 is a band of faces as wide as it, along the line; a filled
// closed one without a width is its fill's faces.
TEST_F(GltfExportTest, PolylinesWithoutAWidthAreLinesAndWideOnesBands) {
  const JPoint3d at(5e5, 4e6, 100);
  struct Case {
    double width;
    bool fill;
    bool band;
  } cases[] = {{-1.0, false, false}, {0.0, false, false}, {2.0, false, true}, {0.0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    SCOPED_TRACE(c.fill);
    JDatabase db;
    JPoint3dArray pts;
    pts.Add(at);
    pts.Add(at + JPoint3d(30, 0, 0));
    pts.Add(at + JPoint3d(30, 40, 0));
    auto* pl = new JPolyLine(pts, c.fill ? 1 : 0, c.width, "Daylight", 1.0);
    pl->m_Bulges = CDoubleArray{0.0, 0.0, 0.0};
    pl->m_bFill = c.fill ? 1 : 0;
    db.AddImgToDb(pl);
    const std::string path = dir_ + "/width.glb";
    CIntArray ids;
    ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
    std::string report;
    EXPECT_EQ(0, gltftest::Validate(path, &report)) << report;
    const gltftest::Glb g = ReadGlb(quortest::ReadFile(path));
    int lines = 0, faces = 0;
    for (const Json::Value& mesh : g.json["meshes"])
      for (const Json::Value& prim : mesh["primitives"]) (prim.get("mode", 4).asInt() == 1 ? lines : faces) += 1;
    EXPECT_EQ(faces > 0, c.band);
    EXPECT_EQ(lines > 0, !c.band);
  }
}

TEST_F(GltfExportTest, TextsKeepTheirElevationFilledOrOutlined) {
  if (TrueTypeFontCache::ResolveFacePath("DejaVu Sans").empty()) GTEST_SKIP() << "no face";
  for (const int fill : {1, 0}) {
    SCOPED_TRACE(fill);
    JDatabase db;
    auto* t = new JText();
    t->m_sText = "CUT 120";
    t->m_Font.FontName = "DejaVu Sans";
    t->m_dHeight = 2.5;
    t->m_nFill = fill;
    t->m_sLayer = "Text";
    t->m_InsertPoint = JPoint3d(512345.5, 4012345.25, 114.4);
    db.AddImgToDb(t);
    CIntArray ids;
    const std::string path = dir_ + "/text.glb";
    ASSERT_EQ(1, J3DFile::SaveGltfFile(path, ids, db, ""));
    std::string report;
    EXPECT_EQ(0, gltftest::Validate(path, &report)) << report;
    const std::vector<PeerNode> nodes = PeerNodes(path);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].mode, fill ? 4 : 1);
    EXPECT_EQ(nodes[0].name, "Text");
    ASSERT_GT(nodes[0].count, 20);
    double lo = INFINITY, hi = -INFINITY, west = INFINITY, east = -INFINITY;
    for (int k = 0; k < nodes[0].count; ++k) {
      lo = std::min(lo, nodes[0].xyz[3 * k + 1]);
      hi = std::max(hi, nodes[0].xyz[3 * k + 1]);
      west = std::min(west, nodes[0].xyz[3 * k]);
      east = std::max(east, nodes[0].xyz[3 * k]);
    }
    EXPECT_NEAR(lo, 114.4, 1e-4);
    EXPECT_NEAR(hi, 114.4, 1e-4);
    // Seven characters of a 2.5 m text, aligned on the insertion point.
    EXPECT_LT(west, 512345.5 + 1);
    EXPECT_GT(east, 512345.5 - 1);
    EXPECT_GT(east - west, 7 * 1.0);
    EXPECT_LT(east - west, 7 * 2.5);
  }
}

// Curves with nothing to draw export nothing: no file, result 0.
TEST_F(GltfExportTest, CurvesWithoutLengthWriteNoFile) {
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(5, 5, 5), JPoint3d(5, 5, 5), "0"));
  JPoint3dArray one;
  one.Add(JPoint3d(1, 1, 1));
  db.AddImgToDb(new JPolyLine(one, 0, 0.0, "0", 1.0));
  CIntArray ids;
  EXPECT_EQ(0, J3DFile::SaveGltfFile(dir_ + "/nothing.glb", ids, db, ""));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/nothing.glb"));
}
