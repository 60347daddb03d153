// Entities of a drawing as one 3D Tiles batched-model tile (b3dm) and a minimal
// tileset.json that makes the tile loadable by itself.
#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "GltfModelParts.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JsonWriter.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

void AppendU32(std::string& out, std::uint32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);
  out.append(b, 4);
}

// The shortest decimal text that reads back as the same double.
std::string Number(double v) {
  v += 0.0;  // no "-0"
  for (int digits = 15; digits < 17; ++digits) {
    const std::string text = plat::CFormat("%.*g", digits, v);
    if (plat::CStrtod(text.c_str()) == v) return text;
  }
  return plat::CFormat("%.17g", v);
}

// Pads a JSON header with spaces so that the next part starts on an 8-byte boundary
// (offset counts from the file start); the length stays a multiple of 4.
void PadJson(std::string& text, std::size_t offset) {
  while ((offset + text.size()) % 8) text += ' ';
}

// Every vertex gets the batch id of its mesh (the exported entity's position), which
// the tile format requires when a batch table is written.
void AddBatchIds(tinygltf::Model& model) {
  std::vector<unsigned char>& buf = model.buffers[0].data;
  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    for (tinygltf::Primitive& prim : model.meshes[m].primitives) {
      const std::size_t n = model.accessors[prim.attributes["POSITION"]].count;
      const std::size_t start = buf.size();
      buf.resize(start + n * 4);
      const float id = static_cast<float>(m);
      for (std::size_t i = 0; i < n; ++i) std::memcpy(buf.data() + start + 4 * i, &id, 4);
      tinygltf::BufferView view;
      view.buffer = 0;
      view.byteOffset = start;
      view.byteLength = n * 4;
      view.target = TINYGLTF_TARGET_ARRAY_BUFFER;
      model.bufferViews.push_back(view);
      tinygltf::Accessor acc;
      acc.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
      acc.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
      acc.type = TINYGLTF_TYPE_SCALAR;
      acc.count = n;
      acc.minValues = {static_cast<double>(id)};
      acc.maxValues = {static_cast<double>(id)};
      model.accessors.push_back(acc);
      prim.attributes["_BATCHID"] = static_cast<int>(model.accessors.size()) - 1;
    }
  }
}

// The box of every mesh in the drawing's own Z-up coordinates: node translation plus
// the accessor's box, turned back from Y-up when the content was written Y-up.
void DrawingBox(const tinygltf::Model& model, int z2y, double lo[3], double hi[3]) {
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::numeric_limits<double>::infinity();
    hi[k] = -std::numeric_limits<double>::infinity();
  }
  for (const tinygltf::Node& node : model.nodes) {
    if (node.mesh < 0) continue;
    const double t[3] = {node.translation.size() == 3 ? node.translation[0] : 0.0,
                         node.translation.size() == 3 ? node.translation[1] : 0.0,
                         node.translation.size() == 3 ? node.translation[2] : 0.0};
    for (const tinygltf::Primitive& prim : model.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
      const tinygltf::Accessor& a = model.accessors[prim.attributes.at("POSITION")];
      double mn[3], mx[3];
      for (int k = 0; k < 3; ++k) {
        mn[k] = t[k] + a.minValues[k];
        mx[k] = t[k] + a.maxValues[k];
      }
      if (z2y) {
        // Y-up (x, y, z) is the drawing's (x, -z, y).
        const double n1 = -mx[2], x1 = -mn[2];
        mn[2] = mn[1];
        mx[2] = mx[1];
        mn[1] = n1;
        mx[1] = x1;
      }
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], mn[k]);
        hi[k] = std::max(hi[k], mx[k]);
      }
    }
  }
}

// Moves the content so that it lies around the centre of its box; the centre goes to
// the feature table's RTC_CENTER (drawing coordinates, Z-up, in full precision), which
// viewers add after turning the content to Z-up.
void CentreContent(tinygltf::Model& model, int z2y, const double centre[3]) {
  double shift[3] = {centre[0], centre[1], centre[2]};
  if (z2y) {
    shift[1] = centre[2];
    shift[2] = -centre[1];
  }
  for (tinygltf::Node& node : model.nodes) {
    if (node.mesh < 0) continue;
    if (node.translation.size() != 3) node.translation = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) node.translation[k] -= shift[k];
  }
}

Json::Value BoundingBox(const double lo[3], const double hi[3]) {
  Json::Value box(Json::arrayValue);
  for (int k = 0; k < 3; ++k) box.append(lo[k] + (hi[k] - lo[k]) / 2);
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 3; ++k) box.append(k == row ? std::max((hi[k] - lo[k]) / 2, 1e-6) : 0.0);
  return box;
}

// The GLB inside a tile must end on an 8-byte boundary: four more spaces in its JSON
// chunk when its length is 4 past one (the chunks themselves are padded to 4).
void PadGlbTo8(std::string& glb) {
  if (glb.size() % 8 == 0 || glb.size() < 20) return;
  std::uint32_t json = 0;
  std::memcpy(&json, glb.data() + 12, 4);
  glb.insert(20 + static_cast<std::size_t>(json), 4, ' ');
  const std::uint32_t total = static_cast<std::uint32_t>(glb.size());
  json += 4;
  std::memcpy(glb.data() + 8, &total, 4);
  std::memcpy(glb.data() + 12, &json, 4);
}

std::string TilesetText(const double lo[3], const double hi[3], const std::string& contentName) {
  Json::Value root;
  root["asset"]["version"] = "1.0";
  root["asset"]["generator"] = "quorvid";
  Json::Value box = BoundingBox(lo, hi);
  const double size = 2 * std::sqrt(box[3].asDouble() * box[3].asDouble() +
                                    box[7].asDouble() * box[7].asDouble() +
                                    box[11].asDouble() * box[11].asDouble());
  root["geometricError"] = size;
  Json::Value& tile = root["root"];
  tile["boundingVolume"]["box"] = box;
  tile["geometricError"] = 0.0;
  tile["refine"] = "ADD";
  tile["content"]["uri"] = contentName;
  return JsonWriter().write(root);
}

}  // namespace

int J3DFile::Save3DTilesFile(const std::string& path, CIntArray& ids, JDatabase& db,
                             const std::string& options) {
  int progress = 0, z2y = 1;
  ParseOptions(options, &progress, &z2y);
  if (ids.empty()) {
    for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
      JImage* e = db.m_ImageArray[i];
      ids.push_back(e && e->m_nId >= 0 ? e->m_nId : i);
    }
  }
  if (progress) ViewGlobeInfo()->ProgressRange(0, db.m_ImageArray.GetSize(), "输出 b3dm 文件");
  tinygltf::Model model;
  quor::gltf::StartModel(model);
  const CIntArray exported = BuildGltfModel(ids, db, model, z2y, progress);
  int result = 0;
  if (!exported.empty()) {
    Json::Value batch;
    batch["batchId"] = Json::Value(Json::arrayValue);
    batch["name"] = Json::Value(Json::arrayValue);
    for (std::size_t k = 0; k < exported.size(); ++k) {
      if (JImage* e = db.OpenId(exported[k])) {
        batch["batchId"].append(static_cast<Json::UInt>(k));
        batch["name"].append(plat::MultibyteToUtf8(e->m_sGUID));
      }
    }
    AddBatchIds(model);
    double lo[3], hi[3], centre[3];
    DrawingBox(model, z2y, lo, hi);
    for (int k = 0; k < 3; ++k) centre[k] = lo[k] + (hi[k] - lo[k]) / 2;
    CentreContent(model, z2y, centre);
    std::string glb;
    if (quor::gltf::GlbBytes(model, glb)) {
      PadGlbTo8(glb);
      std::string feature = plat::CFormat("{\"BATCH_LENGTH\":%zu,\"RTC_CENTER\":[", model.meshes.size()) +
                            Number(centre[0]) + "," + Number(centre[1]) + "," + Number(centre[2]) + "]}";
      PadJson(feature, 28);
      std::string table = JsonWriter().write(batch);
      PadJson(table, 28 + feature.size());
      std::string file = "b3dm";
      AppendU32(file, 1);
      AppendU32(file, static_cast<std::uint32_t>(28 + feature.size() + table.size() + glb.size()));
      AppendU32(file, static_cast<std::uint32_t>(feature.size()));
      AppendU32(file, 0);
      AppendU32(file, static_cast<std::uint32_t>(table.size()));
      AppendU32(file, 0);
      file += feature;
      file += table;
      file += glb;
      const std::size_t slash = path.find_last_of("/\\");
      const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
      const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      result = plat::WriteFileAtomic(path, file) &&
                       plat::WriteFileAtomic(folder + "/tileset.json", TilesetText(lo, hi, name))
                   ? 1
                   : 0;
    }
    if (!result) plat::Ui().Diagnostic("3D Tiles file not written: " + path);
  }
  if (progress) ViewGlobeInfo()->ProgressKill();
  return result;
}
