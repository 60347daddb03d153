#pragma once
// Drawings with mesh solids, an independent reader of GLB containers (jsoncpp over the
// JSON chunk) and the Khronos validator as the peer that judges written files.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JSolid.h"
#include "QuorView/JVertexArray.h"

namespace gltftest {

// A 2x2 RGB PNG: red, blue / green, white.
inline const std::vector<std::uint8_t>& Png2x2() {
  static const std::vector<std::uint8_t> bytes = [] {
    const char data[] =
        "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00"
        "\x00\x00\x02\x08\x02\x00\x00\x00\xFD\xD4\x9A\x73\x00\x00\x00\x12\x49\x44\x41\x54\x78"
        "\x9C\x63\xF8\xCF\x00\x04\xFF\x41\xE8\xFF\xFF\xFF\x00\x1F\xEE\x05\xFB\x6D\xDC\xCE\xAD"
        "\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82";
    return std::vector<std::uint8_t>(data, data + sizeof(data) - 1);
  }();
  return bytes;
}

// An axis-aligned box of six quadrilateral faces (as the default box primitive keeps
// them), normals outward, texture coordinates at the corners.
inline JSolid* QuadBox(double x0, double y0, double z0, double x1, double y1, double z1) {
  JFace3dArray faces;
  auto quad = [&faces](JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d, JPoint3d n) {
    JVertexArray v;
    const JPoint3d t[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const JPoint3d p[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) v.Add(JVertex(p[i], n, t[i]));
    JFace3d f(v);
    faces.Add(f);
  };
  quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0, -1});
  quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
  quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
  quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0});
  quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {-1, 0, 0});
  quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
  return new JSolid(faces);
}

// A solid of count separate triangles (3 * count corners).
inline JSolid* Triangles(int count) {
  JFace3dArray faces;
  for (int i = 0; i < count; ++i) {
    JFace3d f(JPoint3d(i, 0, 0), JPoint3d(i + 1, 0, 0), JPoint3d(i, 1, 0));
    faces.Add(f);
  }
  return new JSolid(faces);
}

struct Glb {
  Json::Value json;
  std::string bin;
  std::string error;
};

inline std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Splits a GLB container and checks its framing.
inline Glb ReadGlb(const std::string& bytes) {
  Glb g;
  if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0 || U32(bytes, 4) != 2 ||
      U32(bytes, 8) != bytes.size() || bytes.compare(16, 4, "JSON") != 0) {
    g.error = "bad GLB header";
    return g;
  }
  const std::uint32_t j = U32(bytes, 12);
  if (j % 4 || 20 + j > bytes.size()) {
    g.error = "bad JSON chunk";
    return g;
  }
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  if (!r->parse(bytes.data() + 20, bytes.data() + 20 + j, &g.json, &g.error)) return g;
  std::size_t at = 20 + j;
  if (at < bytes.size()) {
    const std::uint32_t n = U32(bytes, at);
    if (n % 4 || bytes.compare(at + 4, 4, std::string("BIN\0", 4)) != 0 ||
        at + 8 + n != bytes.size()) {
      g.error = "bad BIN chunk";
      return g;
    }
    g.bin = bytes.substr(at + 8, n);
  }
  return g;
}

// The float components of an accessor (tightly packed, as the suite writes them).
inline std::vector<float> Floats(const Glb& g, int accessor) {
  const Json::Value& a = g.json["accessors"][accessor];
  const Json::Value& v = g.json["bufferViews"][a["bufferView"].asInt()];
  const int comps = a["type"].asString() == "VEC3" ? 3 : a["type"].asString() == "VEC2" ? 2 : 1;
  std::vector<float> out(static_cast<std::size_t>(a["count"].asInt() * comps));
  std::memcpy(out.data(), g.bin.data() + v.get("byteOffset", 0).asUInt() + a.get("byteOffset", 0).asUInt(),
              out.size() * 4);
  return out;
}

// The translation of the node that shows the mesh (0, 0, 0 when it has none).
inline std::array<double, 3> MeshTranslation(const Glb& g, int mesh) {
  for (const Json::Value& n : g.json["nodes"])
    if (n.get("mesh", -1).asInt() == mesh && n.isMember("translation"))
      return {n["translation"][0].asDouble(), n["translation"][1].asDouble(),
              n["translation"][2].asDouble()};
  return {0, 0, 0};
}

// Where a mesh's corners lie in the file's frame: its floats plus its node translation.
inline std::vector<double> PlacedPositions(const Glb& g, int mesh) {
  const int acc = g.json["meshes"][mesh]["primitives"][0]["attributes"]["POSITION"].asInt();
  const std::array<double, 3> t = MeshTranslation(g, mesh);
  std::vector<double> out;
  const std::vector<float> f = Floats(g, acc);
  for (std::size_t i = 0; i < f.size(); ++i) out.push_back(t[i % 3] + f[i]);
  return out;
}

// The placed box of a mesh (accessor min/max plus node translation), component k.
inline double PlacedMin(const Glb& g, int mesh, int k) {
  const int acc = g.json["meshes"][mesh]["primitives"][0]["attributes"]["POSITION"].asInt();
  return MeshTranslation(g, mesh)[static_cast<std::size_t>(k)] + g.json["accessors"][acc]["min"][k].asDouble();
}
inline double PlacedMax(const Glb& g, int mesh, int k) {
  const int acc = g.json["meshes"][mesh]["primitives"][0]["attributes"]["POSITION"].asInt();
  return MeshTranslation(g, mesh)[static_cast<std::size_t>(k)] + g.json["accessors"][acc]["max"][k].asDouble();
}

// An independent reader in double precision (Python's json and struct): the box of
// every mesh corner as a viewer places it, "minx miny minz maxx maxy maxz". A GLB gives
// the file's own frame (floats plus node translations); a b3dm tile turns its Y-up
// content to Z-up and adds RTC_CENTER, as 3D Tiles viewers do.
inline std::vector<double> PeerBox(const std::string& path) {
  static const char* const kScript = R"PY(
import json, struct, sys
data = open(sys.argv[1], 'rb').read()
rtc = None
if data[:4] == b'b3dm':
    ft, fb, bt, bb = struct.unpack_from('<4I', data, 12)
    feature = json.loads(data[28:28 + ft])
    rtc = feature.get('RTC_CENTER', [0, 0, 0])
    data = data[28 + ft + fb + bt + bb:]
jl = struct.unpack_from('<I', data, 12)[0]
doc = json.loads(data[20:20 + jl])
binary = data[20 + jl + 8:]
lo = [float('inf')] * 3
hi = [float('-inf')] * 3
for node in doc['nodes']:
    if 'mesh' not in node:
        continue
    t = node.get('translation', [0, 0, 0])
    for prim in doc['meshes'][node['mesh']]['primitives']:
        acc = doc['accessors'][prim['attributes']['POSITION']]
        view = doc['bufferViews'][acc['bufferView']]
        at = view.get('byteOffset', 0) + acc.get('byteOffset', 0)
        for i in range(acc['count']):
            p = [t[k] + v for k, v in enumerate(struct.unpack_from('<3f', binary, at + 12 * i))]
            if rtc is not None:
                p = [p[0] + rtc[0], -p[2] + rtc[1], p[1] + rtc[2]]
            lo = [min(a, b) for a, b in zip(lo, p)]
            hi = [max(a, b) for a, b in zip(hi, p)]
print(' '.join(repr(v) for v in lo + hi))
)PY";
  std::string out;
  quortest::RunPython(kScript, {path}, out);
  std::vector<double> box;
  const char* at = out.c_str();
  for (int k = 0; k < 6; ++k) {
    char* end = nullptr;
    const double v = std::strtod(at, &end);
    if (end == at) break;
    box.push_back(v);
    at = end;
  }
  if (box.size() != 6) ADD_FAILURE() << "the Python reader failed: " << out;
  return box;
}

inline std::string RepoRoot() { return std::string(QUOR_TEST_SOURCE_DIR) + "/../.."; }

// Runs the Khronos validator on a file; its exit code (0 no errors). A missing
// validator fails the test with a clear message.
inline int Validate(const std::string& path, std::string* report = nullptr) {
  // The test main gives HOME a fresh folder; the validator lives under the real one.
  std::string npm;
  if (const char* env = std::getenv("QUORVID_NPM_DIR")) {
    npm = env;
  } else if (const passwd* pw = ::getpwuid(::getuid())) {
    npm = std::string(pw->pw_dir) + "/.cache/quorvid/npm";
  }
  const std::string cmd = "QUORVID_NPM_DIR='" + npm + "' '" + RepoRoot() + "/scripts/gltf-validate' '" + path + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot start the glTF validator";
    return -1;
  }
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 2) ADD_FAILURE() << "the glTF validator is not installed (scripts/setup installs it): " << out;
  if (report) *report = out;
  return code;
}

}  // namespace gltftest
