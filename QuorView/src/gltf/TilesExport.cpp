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

// Writes chosen entities as a b3dm tile, with a tileset.json in the same folder that points to it.
// Save3DTilesFile has the glTF model built, adds a batch id to each vertex, then joins header,
// feature table, batch table and GLB bytes into one string. The tileset's box and error come from
// the position bounds in that same model. A mesh's index is its batch id, so meshes and exported
// ids must keep the same order.
void AppendU32(std::string& out, std::uint32_t v) {
  char b[4];
  std::memcpy(b, &v, 4);
  out.append(b, 4);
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
      // The ids go at the end of the buffer, so byte offsets already held by other views stay
      // valid.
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

// The tile's box in the tileset's Z-up frame: viewers turn Y-up content (x, y, z) into
// (x, -z, y).
Json::Value BoundingBox(const tinygltf::Model& model) {
  double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity()};
  // Starts inverted (low at +infinity, high at -infinity), so the first primitive replaces both.
  double hi[3] = {-lo[0], -lo[1], -lo[2]};
  for (const tinygltf::Mesh& mesh : model.meshes) {
    for (const tinygltf::Primitive& prim : mesh.primitives) {
      const tinygltf::Accessor& a = model.accessors[prim.attributes.at("POSITION")];
      // Negating z swaps its bounds: z from 2 to 5 becomes y from -5 to -2, so the minimum is
      // taken from maxValues.
      const double mn[3] = {a.minValues[0], -a.maxValues[2], a.minValues[1]};
      const double mx[3] = {a.maxValues[0], -a.minValues[2], a.maxValues[1]};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], mn[k]);
        hi[k] = std::max(hi[k], mx[k]);
      }
    }
  }
  Json::Value box(Json::arrayValue);
  for (int k = 0; k < 3; ++k) box.append((lo[k] + hi[k]) / 2);
  // After the centre come three half-axis vectors, nonzero only on the diagonal. The 1e-6 floor
  // keeps a flat model from giving a box with no thickness.
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 3; ++k) box.append(k == row ? std::max((hi[k] - lo[k]) / 2, 1e-6) : 0.0);
  return box;
}

std::string TilesetText(const tinygltf::Model& model, const std::string& contentName) {
  Json::Value root;
  root["asset"]["version"] = "1.0";
  root["asset"]["generator"] = "quorvid";
  Json::Value box = BoundingBox(model);
  // Elements 3, 7 and 11 are the half-lengths, so this is the box's full diagonal: halves 3, 4 and
  // 12 give 26.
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
  // An empty list means the whole drawing, and the caller's ids is filled in place. An entity
  // without a non-negative id is listed by its array index.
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
  // With nothing exported, no file is written and 0 is returned without a diagnostic.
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
    // Must run before GlbBytes, which serializes the model with the id data included.
    AddBatchIds(model);
    std::string glb;
    if (quor::gltf::GlbBytes(model, glb)) {
      std::string feature = plat::CFormat("{\"BATCH_LENGTH\":%zu}", model.meshes.size());
      // The header takes 28 bytes: the magic and six 32-bit fields. With 3 meshes the feature text
      // has 18 characters, and two spaces bring the end from 46 to 48.
      PadJson(feature, 28);
      std::string table = JsonWriter().write(batch);
      PadJson(table, 28 + feature.size());
      std::string file = "b3dm";
      AppendU32(file, 1);
      AppendU32(file, static_cast<std::uint32_t>(28 + feature.size() + table.size() + glb.size()));
      AppendU32(file, static_cast<std::uint32_t>(feature.size()));
      // This zero and the later one are the binary lengths of the feature and batch tables; both
      // tables are JSON only.
      AppendU32(file, 0);
      AppendU32(file, static_cast<std::uint32_t>(table.size()));
      AppendU32(file, 0);
      file += feature;
      file += table;
      file += glb;
      const std::size_t slash = path.find_last_of("/\\");
      const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
      const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
      // The tileset is written only once the tile is in place; if either write fails, the result
      // is 0.
      result = plat::WriteFileAtomic(path, file) &&
                       plat::WriteFileAtomic(folder + "/tileset.json", TilesetText(model, name))
                   ? 1
                   : 0;
    }
    if (!result) plat::Ui().Diagnostic("3D Tiles file not written: " + path);
  }
  if (progress) ViewGlobeInfo()->ProgressKill();
  return result;
}
