// Entities of a drawing as a glTF 2.0 model: one mesh, material and node per exported
// solid, text or curve, named after the entity's layer; faces as triangles (every face
// triangulated as all mesh exports do), curves and stroked texts as lines.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GltfImages.h"
#include "GltfModelParts.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JCurve.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/MeshTriangles.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "point/PointMath.h"

namespace quor::gltf {

namespace {

// Values within 1e-8 of zero are written as zero, so min/max and data agree.
float Snap(double v) {
  const float f = static_cast<float>(v);
  return std::fabs(f) < 1e-8f ? 0.0f : f;
}

void PadTo4(std::vector<unsigned char>& b, unsigned char fill = 0) {
  while (b.size() % 4) b.push_back(fill);
}

template <class T>
void AppendRaw(std::vector<unsigned char>& b, const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  b.insert(b.end(), p, p + sizeof(T));
}

int AddView(tinygltf::Model& model, std::vector<unsigned char>& buffer, std::size_t start,
            int target) {
  PadTo4(buffer);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = start;
  view.byteLength = buffer.size() - start;
  view.target = target;
  model.bufferViews.push_back(std::move(view));
  return static_cast<int>(model.bufferViews.size()) - 1;
}

struct Corner {
  double pos[3];  // full precision; written relative to the mesh's node translation
  float normal[3];
  float tex[2];
};

using quorview::FinitePoint;

// The corners of every face's triangles, in face order, turned to Y-up when asked, each
// handed to visit. Called once to measure a mesh and once to write it, so that a terrain's
// millions of corners are never held as a list.
template <class Fn>
void ForEachCorner(const JFace3dArray& faces, int z2y, Fn&& visit) {
  std::vector<quor::CornerTriangle> tris;
  for (int f = 0; f < faces.GetSize(); ++f) {
    const JFace3d& face = faces[f];
    tris.clear();
    quor::FaceTriangles(face, tris);
    for (const auto& t : tris) {
      JPoint3d p[3];
      bool ok = true;
      for (int k = 0; k < 3; ++k) {
        p[k] = face.m_aVertex[t[k]].m_ptPos;
        ok = ok && FinitePoint(p[k]);
      }
      if (!ok) continue;
      // Normals must be unit vectors; a missing one takes the triangle's own.
      const JPoint3d a = p[1] - p[0], b = p[2] - p[0];
      JPoint3d fn(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
      double fl = fn.length();
      fn = fl > 1e-300 ? JPoint3d(fn.x / fl, fn.y / fl, fn.z / fl) : JPoint3d(0, 0, 1);
      for (int k = 0; k < 3; ++k) {
        const JVertex& v = face.m_aVertex[t[k]];
        JPoint3d pos = v.m_ptPos;
        JPoint3d n = v.m_ptNormal;
        const double nl = FinitePoint(n) ? n.length() : 0.0;
        n = nl > 1e-12 ? JPoint3d(n.x / nl, n.y / nl, n.z / nl) : fn;
        if (z2y) {
          pos.Z2YUp();
          n.Z2YUp();
        }
        Corner c;
        c.pos[0] = pos.x;
        c.pos[1] = pos.y;
        c.pos[2] = pos.z;
        c.normal[0] = Snap(n.x);
        c.normal[1] = Snap(n.y);
        c.normal[2] = Snap(n.z);
        const JPoint3d& tc = v.m_ptTexture;
        // Images go in unchanged (top row first); the suite's v runs from the bottom.
        c.tex[0] = std::isfinite(tc.x) ? Snap(tc.x) : 0.0f;
        c.tex[1] = std::isfinite(tc.y) ? Snap(1.0 - tc.y) : 0.0f;
        visit(c);
      }
    }
  }
}

// Curves are cut as the views cut them on screen: pieces per full turn of an arc.
constexpr double kCurvePieces = 64;

// A chain of points as line segments (each piece's two ends), turned to Y-up when asked.
void AddChain(const JPoint3dArray& pts, int z2y, std::vector<JPoint3d>& segments) {
  for (int i = 1; i < pts.GetSize(); ++i) {
    JPoint3d a = pts[i - 1], b = pts[i];
    if (!FinitePoint(a) || !FinitePoint(b) || (a.x == b.x && a.y == b.y && a.z == b.z)) continue;
    if (z2y) {
      a.Z2YUp();
      b.Z2YUp();
    }
    segments.push_back(a);
    segments.push_back(b);
  }
}

// What an entity exports as: faces (a solid's own, or those of the solids a text or a
// wide polyline explodes into), else line segments (a curve, or the strokes of a text
// that has no faces). Nothing of the entity or its database changes. Null for an
// entity that has neither; a solid's own faces are used in place.
const JFace3dArray* EntityFaces(JImage* e, JFace3dArray& faces, int z2y, std::vector<JPoint3d>& segments) {
  const std::string type = e->IsA();
  bool anySolid = false;
  auto addSolids = [&faces, &anySolid](JImageArray& list) {
    for (int i = 0; i < list.GetSize(); ++i) {
      JImage* part = list[i];
      if (!part || part->m_bErase || part->IsA() != "SOLID") continue;
      anySolid = true;
      const JFace3dArray& f = static_cast<JSolid*>(part)->m_Faces;
      for (int k = 0; k < f.GetSize(); ++k) faces.Add(f[k]);
    }
  };
  auto addCurves = [&](JImageArray& list) {
    for (int i = 0; i < list.GetSize(); ++i) {
      JImage* part = list[i];
      if (!part || part->m_bErase) continue;
      if (auto* c = dynamic_cast<JCurve*>(part)) AddChain(c->GetSmoothPoint(kCurvePieces, 0), z2y, segments);
    }
  };
  if (type == "SOLID") return &static_cast<JSolid*>(e)->m_Faces;
  if (type == "TEXT") {
    auto* text = static_cast<JText*>(e);
    // Outlines kept for the extent alone have no faces yet.
    JImageArray glyphs;
    JImageArray* parts = &glyphs;
    if (text->m_Outlines.GetSize() > 0 && !text->m_bFacesPending)
      parts = &text->m_Outlines;
    else
      text->explodeText(glyphs);
    addSolids(*parts);
    // A text drawn in strokes (a shape font, or outlines without fill) has no faces.
    if (!anySolid) addCurves(*parts);
    return &faces;
  }
  if (type == "POLYLINE") {
    auto* line = static_cast<JPolyLine*>(e);
    // A thin polyline without fill explodes into lines and arcs alone: no copy to
    // explode for faces it cannot have (a drawing holds thousands of contours).
    if (!line->m_bFill && line->isThin()) {
      AddChain(line->GetSmoothPoint(kCurvePieces, 0), z2y, segments);
      return &faces;
    }
    std::unique_ptr<JImage> copy(e->clone());
    JDatabase temp;
    static_cast<JPolyLine*>(copy.get())->explodeWidth(temp, 1);
    addSolids(temp.m_ImageArray);
    if (!anySolid) AddChain(static_cast<JPolyLine*>(e)->GetSmoothPoint(kCurvePieces, 0), z2y, segments);
    return &faces;
  }
  if (auto* c = dynamic_cast<JCurve*>(e)) {
    AddChain(c->GetSmoothPoint(kCurvePieces, 0), z2y, segments);
    return &faces;
  }
  return nullptr;
}

JMaterial EntityMaterial(JImage* e, JDatabase& db) {
  JMaterial m;
  if (e->m_nMaterial != 0) {
    m = JMaterial(e->m_nMaterial);
    m.m_sName = CStringOpr::Cn2PinYin(m.m_sName, 0, 1, 0, 0);
    return m;
  }
  JDatabase* owner = e->GetDatabase() ? e->GetDatabase() : &db;
  const int at = owner->m_MaterialArray.FindByName(e->m_sMaterial);
  if (!e->m_sMaterial.empty() && at >= 0) {
    m = owner->m_MaterialArray[static_cast<std::size_t>(at)];
    m.m_sName = CStringOpr::Cn2PinYin(m.m_sName, 0, 1, 0, 0);
    return m;
  }
  // A colour alone: the material is the layer's look.
  if (!e->m_sLayer.empty()) m.m_sName = e->m_sLayer;
  int rgb = GetRGBByIndex(e->GetColorIndex(), 0);
  if (rgb < 0) rgb = 0xFFFFFF;
  m.m_Diffuse = JGLColor((rgb & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                         ((rgb >> 16) & 0xFF) / 255.0f, 1.0f);
  return m;
}

double Clean(float v) { return std::fabs(v) < 1e-8f ? 0.0 : static_cast<double>(v); }

// Appends the material's decodable texture images; returns the texture index of the
// diffuse slot, -1 when it has none.
int AddTextures(tinygltf::Model& model, std::vector<unsigned char>& buffer, const JMaterial& m) {
  int diffuse = -1;
  std::vector<std::uint8_t> bytes;
  std::string mime;
  for (int slot = 0; slot < JMaterial::kTextureSlots; ++slot) {
    const JTexture& tex = m.m_Texture[slot];
    if (tex.m_aData.empty()) continue;
    // A texture that cannot be decoded is left out whole, so no entry points nowhere.
    if (!ImageForGltf(tex.m_aData, bytes, mime)) continue;
    const std::size_t start = buffer.size();
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    tinygltf::Image image;
    image.bufferView = AddView(model, buffer, start, 0);
    // The image view holds the file's bytes exactly; the padding lies after it.
    model.bufferViews.back().byteLength = bytes.size();
    image.mimeType = mime;
    model.images.push_back(std::move(image));
    tinygltf::Texture texture;
    texture.sampler = 0;
    texture.source = static_cast<int>(model.images.size()) - 1;
    model.textures.push_back(std::move(texture));
    if (slot == 1) diffuse = static_cast<int>(model.textures.size()) - 1;
  }
  return diffuse;
}

int AddMaterial(tinygltf::Model& model, std::vector<unsigned char>& buffer, const JMaterial& m) {
  tinygltf::Material mat;
  mat.name = plat::MultibyteToUtf8(m.m_sName);
  const JGLColor& d = m.m_Diffuse;
  mat.pbrMetallicRoughness.baseColorFactor = {Clean(d.m_fRed), Clean(d.m_fGreen),
                                              Clean(d.m_fBlue), Clean(d.m_fAlpha)};
  mat.pbrMetallicRoughness.metallicFactor = 0;
  mat.pbrMetallicRoughness.roughnessFactor = 1;
  // The ambient image is a colour image, never a normal map: it is not referenced.
  const int diffuse = AddTextures(model, buffer, m);
  if (diffuse >= 0) mat.pbrMetallicRoughness.baseColorTexture.index = diffuse;
  const double a = d.m_fAlpha;
  mat.alphaMode = std::fabs(a - 1) < 1e-5 ? "OPAQUE" : (std::fabs(a) < 1e-5 ? "MASK" : "BLEND");
  mat.doubleSided = true;
  model.materials.push_back(std::move(mat));
  return static_cast<int>(model.materials.size()) - 1;
}

// How many corners a mesh has and their box.
struct CornerBounds {
  std::size_t n = 0;
  double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity()};
  double hi[3] = {-std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity()};
};

template <class Corners>
CornerBounds Measure(Corners&& corners) {
  CornerBounds b;
  corners([&b](const Corner& c) {
    ++b.n;
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = std::min(b.lo[k], c.pos[k]);
      b.hi[k] = std::max(b.hi[k], c.pos[k]);
    }
  });
  return b;
}

// A mesh of the one primitive and its node, both named, the node at origin.
void AddNode(tinygltf::Model& model, tinygltf::Primitive&& prim, const double origin[3], const std::string& name) {
  tinygltf::Mesh mesh;
  mesh.name = name;
  mesh.primitives.push_back(std::move(prim));
  model.meshes.push_back(std::move(mesh));
  tinygltf::Node node;
  node.name = name;
  node.mesh = static_cast<int>(model.meshes.size()) - 1;
  if (origin[0] != 0 || origin[1] != 0 || origin[2] != 0)
    node.translation = {origin[0] + 0.0, origin[1] + 0.0, origin[2] + 0.0};
  model.nodes.push_back(std::move(node));
}

// One mesh of the corners that corners(fn) hands to fn, measured as bounds: sequential
// indices, then positions, normals and texture coordinates, each block with its range.
template <class Corners>
void AddMesh(tinygltf::Model& model, std::vector<unsigned char>& buffer, Corners&& corners,
             const CornerBounds& bounds, int material, const std::string& name) {
  const std::size_t n = bounds.n;
  const int first = static_cast<int>(model.accessors.size());

  // Indices: the smallest type that holds n - 1 (and never a type's restart value).
  int componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  if (n < 256)
    componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  else if (n < 65536)
    componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
  std::size_t start = buffer.size();
  const std::size_t width = componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ? 1
                            : componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2 : 4;
  buffer.resize(start + n * width);
  unsigned char* out = buffer.data() + start;
  for (std::size_t i = 0; i < n; ++i) {
    if (width == 1) {
      out[i] = static_cast<unsigned char>(i);
    } else if (width == 2) {
      const auto v = static_cast<std::uint16_t>(i);
      std::memcpy(out + 2 * i, &v, 2);
    } else {
      const auto v = static_cast<std::uint32_t>(i);
      std::memcpy(out + 4 * i, &v, 4);
    }
  }
  {
    tinygltf::Accessor acc;
    acc.bufferView = AddView(model, buffer, start, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    acc.componentType = componentType;
    acc.type = TINYGLTF_TYPE_SCALAR;
    acc.count = n;
    acc.minValues = {0.0};
    acc.maxValues = {static_cast<double>(n - 1)};
    model.accessors.push_back(std::move(acc));
  }

  // Floats keep about seven digits: at survey coordinates they would move corners by
  // centimetres. Positions are written relative to the centre of the mesh's box, which
  // the node carries as its translation in full precision.
  double origin[3];
  for (int k = 0; k < 3; ++k) origin[k] = bounds.lo[k] + (bounds.hi[k] - bounds.lo[k]) / 2;

  // The three blocks follow each other (whole floats, so none needs padding) and are
  // filled in one more pass over the corners.
  struct Block {
    int components, type;
    std::size_t at;
    double lo[3], hi[3];
  };
  Block blocks[3] = {{3, TINYGLTF_TYPE_VEC3, 0, {}, {}},
                     {3, TINYGLTF_TYPE_VEC3, 0, {}, {}},
                     {2, TINYGLTF_TYPE_VEC2, 0, {}, {}}};
  for (Block& b : blocks) {
    PadTo4(buffer);
    b.at = buffer.size();
    buffer.resize(b.at + n * b.components * sizeof(float));
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = std::numeric_limits<double>::infinity();
      b.hi[k] = -std::numeric_limits<double>::infinity();
    }
  }
  std::size_t i = 0;
  corners([&](const Corner& c) {
    if (i >= n) return;
    const float local[3] = {Snap(c.pos[0] - origin[0]), Snap(c.pos[1] - origin[1]),
                            Snap(c.pos[2] - origin[2])};
    const float* src[3] = {local, c.normal, c.tex};
    for (int m = 0; m < 3; ++m) {
      Block& b = blocks[m];
      unsigned char* f = buffer.data() + b.at + i * b.components * sizeof(float);
      for (int k = 0; k < b.components; ++k) {
        std::memcpy(f + k * sizeof(float), &src[m][k], sizeof(float));
        b.lo[k] = std::min(b.lo[k], static_cast<double>(src[m][k]));
        b.hi[k] = std::max(b.hi[k], static_cast<double>(src[m][k]));
      }
    }
    ++i;
  });
  for (const Block& b : blocks) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = b.at;
    view.byteLength = n * b.components * sizeof(float);
    view.target = TINYGLTF_TARGET_ARRAY_BUFFER;
    model.bufferViews.push_back(std::move(view));
    tinygltf::Accessor acc;
    acc.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    acc.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    acc.type = b.type;
    acc.count = n;
    acc.minValues.assign(b.lo, b.lo + b.components);
    acc.maxValues.assign(b.hi, b.hi + b.components);
    model.accessors.push_back(std::move(acc));
  }

  tinygltf::Primitive prim;
  prim.attributes["POSITION"] = first + 1;
  prim.attributes["NORMAL"] = first + 2;
  prim.attributes["TEXCOORD_0"] = first + 3;
  prim.indices = first;
  prim.material = material;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  AddNode(model, std::move(prim), origin, name);
}

// Line segments (ends in pairs) as one mesh of a LINES primitive, placed like AddMesh's.
void AddLines(tinygltf::Model& model, std::vector<unsigned char>& buffer, const std::vector<JPoint3d>& ends,
              int material, const std::string& name) {
  double lo[3] = {ends[0].x, ends[0].y, ends[0].z}, hi[3] = {lo[0], lo[1], lo[2]};
  for (const JPoint3d& p : ends) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], c[k]);
      hi[k] = std::max(hi[k], c[k]);
    }
  }
  double origin[3];
  for (int k = 0; k < 3; ++k) origin[k] = lo[k] + (hi[k] - lo[k]) / 2;
  PadTo4(buffer);
  const std::size_t at = buffer.size();
  buffer.resize(at + ends.size() * 3 * sizeof(float));
  double blo[3], bhi[3];
  for (int k = 0; k < 3; ++k) {
    blo[k] = std::numeric_limits<double>::infinity();
    bhi[k] = -std::numeric_limits<double>::infinity();
  }
  for (std::size_t i = 0; i < ends.size(); ++i) {
    const float local[3] = {Snap(ends[i].x - origin[0]), Snap(ends[i].y - origin[1]), Snap(ends[i].z - origin[2])};
    std::memcpy(buffer.data() + at + i * 3 * sizeof(float), local, sizeof local);
    for (int k = 0; k < 3; ++k) {
      blo[k] = std::min(blo[k], static_cast<double>(local[k]));
      bhi[k] = std::max(bhi[k], static_cast<double>(local[k]));
    }
  }
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = at;
  view.byteLength = ends.size() * 3 * sizeof(float);
  view.target = TINYGLTF_TARGET_ARRAY_BUFFER;
  model.bufferViews.push_back(std::move(view));
  tinygltf::Accessor acc;
  acc.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
  acc.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
  acc.type = TINYGLTF_TYPE_VEC3;
  acc.count = ends.size();
  acc.minValues.assign(blo, blo + 3);
  acc.maxValues.assign(bhi, bhi + 3);
  model.accessors.push_back(std::move(acc));
  tinygltf::Primitive prim;
  prim.attributes["POSITION"] = static_cast<int>(model.accessors.size()) - 1;
  prim.material = material;
  prim.mode = TINYGLTF_MODE_LINE;
  AddNode(model, std::move(prim), origin, name);
}

// Writes through write into a temporary file beside path and renames it over path, as
// plat::WriteFileAtomic does for a text in memory: a terrain's buffer runs to hundreds
// of megabytes, and a text of the whole file would hold it twice more.
bool WriteStreamAtomic(const std::string& path, const std::function<bool(std::ostream&)>& write) {
  // Made new beside path, with the mode of the file being replaced.
  std::string tmp;
  const int fd = plat::OpenTempBeside(path, tmp);
  if (fd < 0) return false;
  ::close(fd);
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    try {
      ok = out.is_open() && write(out);
    } catch (...) {
      ok = false;
    }
    out.flush();
    ok = ok && out.good();
  }
  if (ok) {
    const int sync = ::open(tmp.c_str(), O_RDONLY);
    ok = sync >= 0 && fsync(sync) == 0;
    if (sync >= 0) ::close(sync);
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

void StartModel(tinygltf::Model& model) {
  model = tinygltf::Model();
  model.asset.version = "2.0";
  model.asset.generator = "quorvid";
  tinygltf::Sampler sampler;
  sampler.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR;
  sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  sampler.wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT;
  sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
  model.samplers.push_back(sampler);
}

bool GlbBytes(const tinygltf::Model& model, std::string& out) {
  try {
    std::ostringstream s(std::ios::binary);
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, s, false, true)) return false;
    out = s.str();
    return !out.empty();
  } catch (...) {
    return false;
  }
}

bool GltfText(const tinygltf::Model& model, std::string& out) {
  try {
    std::ostringstream s;
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, s, false, false)) return false;
    out = s.str();
    return !out.empty();
  } catch (...) {
    return false;
  }
}

std::string LowerExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace quor::gltf

void J3DFile::ParseOptions(const std::string& options, int* progress, int* z2y) {
  int p = 0, z = 1;
  std::size_t start = 0;
  while (start <= options.size()) {
    std::size_t end = options.find('&', start);
    if (end == std::string::npos) end = options.size();
    std::string item = options.substr(start, end - start);
    for (char& c : item) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (item == "progress") p = 1;
    else if (item == "top") z = 0;
    else if (item == "z2y") z = 1;
    start = end + 1;
  }
  if (progress) *progress = p;
  if (z2y) *z2y = z;
}

namespace {

void FillAllIds(CIntArray& ids, JDatabase& db) {
  if (!ids.empty()) return;
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    JImage* e = db.m_ImageArray[i];
    ids.push_back(e && e->m_nId >= 0 ? e->m_nId : i);
  }
}

}  // namespace

CIntArray J3DFile::BuildGltfModel(CIntArray& ids, JDatabase& db, tinygltf::Model& model,
                                  int z2y, int progress) {
  CIntArray exported;
  std::vector<unsigned char> buffer;
  tinygltf::Scene scene;
  const int total = db.m_ImageArray.GetSize();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (progress && i % 100 == 0) {
      ViewGlobeInfo()->ProgressShow(static_cast<int>(i), static_cast<int>(ids.size()),
                                    plat::CFormat("输出 %d / %d ", static_cast<int>(i) + 1, total));
      if (ViewGlobeInfo()->ProgressCancelled()) {
        ViewGlobeInfo()->ProgressKill();
        return CIntArray();
      }
    }
    JImage* e = db.OpenId(ids[i]);
    if (!e || e->m_bErase) continue;
    JFace3dArray scratch;
    std::vector<JPoint3d> segments;
    const JFace3dArray* faces = quor::gltf::EntityFaces(e, scratch, z2y, segments);
    if (!faces) continue;
    auto corners = [&](auto&& fn) { quor::gltf::ForEachCorner(*faces, z2y, fn); };
    const quor::gltf::CornerBounds bounds = quor::gltf::Measure(corners);
    if (bounds.n == 0 && segments.empty()) continue;
    exported.push_back(ids[i]);
    const int material =
        quor::gltf::AddMaterial(model, buffer, quor::gltf::EntityMaterial(e, db));
    const std::string name = plat::MultibyteToUtf8(e->m_sLayer);
    if (bounds.n > 0)
      quor::gltf::AddMesh(model, buffer, corners, bounds, material, name);
    else
      quor::gltf::AddLines(model, buffer, segments, material, name);
    scene.nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
  }
  if (exported.empty()) return exported;
  model.scenes.push_back(std::move(scene));
  model.defaultScene = 0;
  tinygltf::Buffer buf;
  buf.data = std::move(buffer);
  model.buffers.push_back(std::move(buf));
  return exported;
}

int J3DFile::SaveGltfFile(const std::string& path, CIntArray& ids, JDatabase& db,
                          const std::string& options) {
  int progress = 0, z2y = 1;
  ParseOptions(options, &progress, &z2y);
  FillAllIds(ids, db);
  if (progress) ViewGlobeInfo()->ProgressRange(0, db.m_ImageArray.GetSize(), "输出 glb/gltf 文件");
  tinygltf::Model model;
  quor::gltf::StartModel(model);
  const CIntArray exported = BuildGltfModel(ids, db, model, z2y, progress);
  int result = 0;
  if (!exported.empty()) {
    const bool binary = quor::gltf::LowerExtension(path) != ".gltf";
    result = quor::gltf::WriteStreamAtomic(path, [&model, binary](std::ostream& out) {
      try {
        tinygltf::TinyGLTF writer;
        return writer.WriteGltfSceneToStream(&model, out, false, binary);
      } catch (...) {
        return false;
      }
    }) ? 1 : 0;
    if (!result) plat::Ui().Diagnostic("glTF file not written: " + path);
  }
  if (progress) ViewGlobeInfo()->ProgressKill();
  return result;
}
