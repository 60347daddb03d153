// OBJ import: progress and cancel around the parser, materials and one solid per
// triangle.
#include "QuorView/CObjFileReader.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JMaterial.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JSolid.h"
#include "QuorView/ModelFiles.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// Material libraries named by "mtllib", read only from inside the model's folder and
// only up to the referenced-file cap.
class InsideMaterialReader : public tinyobj::MaterialReader {
 public:
  explicit InsideMaterialReader(std::string folder) : folder_(std::move(folder)) {}
  bool operator()(const std::string& matId, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* matMap, std::string* warn,
                  std::string* err) override {
    const std::string path = quor::ResolveInside(folder_, matId);
    std::vector<unsigned char> bytes;
    if (path.empty() || !quor::ReadFileCapped(path, bytes)) {
      if (warn) *warn += "Material file [ " + matId + " ] not read from " + folder_ + "\n";
      return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    tinyobj::LoadMtl(matMap, materials, &in, warn, err);
    return true;
  }

 private:
  std::string folder_;
};

// Reads a file for the parser and stops at the start of every kProgressLines-th line
// to report the bytes read so far and ask whether the person cancelled; a cancel ends
// the stream.
class ProgressFileBuf : public std::streambuf {
 public:
  ProgressFileBuf(std::FILE* f, uint64_t size) : file_(f), size_(size), buf_(1 << 16) {
    range_ = size > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
  }
  int Range() const { return range_; }
  bool Cancelled() const { return cancelled_; }
  bool ReadFailed() const { return readFailed_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (cancelled_) return traits_type::eof();
    if (next_ >= valid_) {
      valid_ = std::fread(buf_.data(), 1, buf_.size(), file_);
      next_ = 0;
      if (valid_ == 0) {
        if (std::ferror(file_)) readFailed_ = true;
        return traits_type::eof();
      }
    }
    if (lines_ >= nextReport_) {
      if (!Report()) {
        cancelled_ = true;
        return traits_type::eof();
      }
      nextReport_ += CObjFileReader::kProgressLines;
    }
    // Hand out up to the line end that completes the next reporting line, so the next
    // call comes exactly at the start of that line.
    std::size_t end = next_;
    while (end < valid_) {
      const void* nl = std::memchr(buf_.data() + end, '\n', valid_ - end);
      if (!nl) {
        end = valid_;
        break;
      }
      end = static_cast<std::size_t>(static_cast<const char*>(nl) - buf_.data()) + 1;
      if (++lines_ >= nextReport_) break;
    }
    setg(buf_.data() + next_, buf_.data() + next_, buf_.data() + end);
    bytes_ += end - next_;
    next_ = end;
    return traits_type::to_int_type(*gptr());
  }

 private:
  bool Report() {
    CViewGlobeInfo* info = ViewGlobeInfo();
    // The sum of the line lengths, line feeds not counted.
    const uint64_t pos = bytes_ - lines_;
    const int shown = size_ ? static_cast<int>(pos * static_cast<uint64_t>(range_) / size_) : 0;
    info->ProgressShow(shown, range_, "");
    if (info->ProgressCancelled()) {
      info->ProgressKill();
      return false;
    }
    return true;
  }

  std::FILE* file_;
  uint64_t size_;
  int range_ = 0;
  std::vector<char> buf_;
  std::size_t valid_ = 0, next_ = 0;
  uint64_t lines_ = 0, bytes_ = 0, nextReport_ = 0;
  bool cancelled_ = false, readFailed_ = false;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string Utf8Name(const std::string& name) { return CStringOpr::ToUTF8(name); }

}  // namespace

JMaterial CObjFileReader::ToMaterial(const tinyobj::material_t& m, const std::string& folder) {
  JMaterial out;
  out.m_sName = Utf8Name(m.name);
  const float d = m.dissolve;
  out.m_Ambient = JGLColor(m.ambient[0], m.ambient[1], m.ambient[2], d);
  out.m_Diffuse = JGLColor(m.diffuse[0], m.diffuse[1], m.diffuse[2], d);
  out.m_Specular = JGLColor(m.specular[0], m.specular[1], m.specular[2], d);
  out.m_Emission = JGLColor(m.emission[0], m.emission[1], m.emission[2], 1);
  out.m_Transmission = JGLColor(m.transmittance[0], m.transmittance[1], m.transmittance[2], 1);
  out.m_fAmbientCoeff = out.m_fDiffuseCoeff = out.m_fSpecularCoeff = d;
  out.m_fShininess = m.shininess;
  out.m_nIllum = m.illum;
  out.m_fRefraction = m.ior;
  out.m_fOpacity = d;
  const std::string* names[JMaterial::kTextureSlots] = {
      &m.ambient_texname, &m.diffuse_texname, &m.specular_texname,
      &m.specular_highlight_texname, &m.bump_texname, &m.displacement_texname,
      &m.alpha_texname};
  out.m_saTexture.assign(JMaterial::kTextureSlots, std::string());
  for (int i = 0; i < JMaterial::kTextureSlots; ++i) {
    if (names[i]->empty()) continue;
    if (out.m_Texture[i].LoadImgFile(*names[i], folder))
      out.m_saTexture[static_cast<std::size_t>(i)] = out.m_Texture[i].m_sFileName;
  }
  return out;
}

namespace {

// The parser keeps a face's corner count in a byte: a face of more than 255 corners
// makes the counts disagree with the corner list.
bool FaceCountsAgree(const std::vector<tinyobj::shape_t>& shapes) {
  for (const tinyobj::shape_t& s : shapes) {
    std::size_t corners = 0;
    for (unsigned char n : s.mesh.num_face_vertices) corners += n;
    if (corners != s.mesh.indices.size()) return false;
  }
  return true;
}

void Corner(const tinyobj::attrib_t& a, const tinyobj::index_t& ix, JVertex& v) {
  const std::size_t pp = 3 * static_cast<std::size_t>(ix.vertex_index);
  v.m_ptPos = JPoint3d(a.vertices[pp], a.vertices[pp + 1], a.vertices[pp + 2]);
  if (ix.normal_index >= 0) {
    const std::size_t nn = 3 * static_cast<std::size_t>(ix.normal_index);
    v.m_ptNormal = JPoint3d(a.normals[nn], a.normals[nn + 1], a.normals[nn + 2]);
  }
  if (ix.texcoord_index >= 0) {
    const std::size_t tt = 2 * static_cast<std::size_t>(ix.texcoord_index);
    v.m_ptTexture = JPoint3d(a.texcoords[tt], a.texcoords[tt + 1], 0);
  }
}

// The 1-based line of the file that holds face corner number corner (0-based, counted
// over every face the parser keeps: "f" lines of three or more corners), and that
// corner's text; 0 when it is not found.
std::size_t CornerLine(const std::string& path, std::size_t corner, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::size_t number = 0;
  int c;
  bool more = true;
  while (more) {
    line.clear();
    while ((c = in.get()) != EOF && c != '\n' && c != '\r') line += static_cast<char>(c);
    if (c == '\r' && in.peek() == '\n') in.get();
    more = c != EOF;
    ++number;
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != 'f' || at + 1 >= line.size() ||
        (line[at + 1] != ' ' && line[at + 1] != '\t'))
      continue;
    std::vector<std::string> tokens;
    std::istringstream words(line.substr(at + 2));
    for (std::string w; words >> w;) tokens.push_back(w);
    if (tokens.size() < 3) continue;
    if (corner < tokens.size()) {
      text = tokens[corner];
      return number;
    }
    corner -= tokens.size();
  }
  return 0;
}

// A corner index that names nothing: the text of the message, "" when all are valid.
std::string BadCorner(const tinyobj::attrib_t& a, const std::vector<tinyobj::shape_t>& shapes,
                      const std::string& path) {
  const long nv = static_cast<long>(a.vertices.size() / 3);
  const long nn = static_cast<long>(a.normals.size() / 3);
  const long nt = static_cast<long>(a.texcoords.size() / 2);
  std::size_t ordinal = 0;
  for (const tinyobj::shape_t& shape : shapes) {
    for (const tinyobj::index_t& ix : shape.mesh.indices) {
      const char* what = nullptr;
      if (ix.vertex_index < 0 || ix.vertex_index >= nv)
        what = "a vertex";
      else if (ix.texcoord_index >= nt)
        what = "a texture coordinate";
      else if (ix.normal_index >= nn)
        what = "a normal";
      if (what) {
        std::string text;
        const std::size_t line = CornerLine(path, ordinal, text);
        return plat::CFormat("line %zu: the face corner \"%s\" names %s that the file does not have",
                             line, text.c_str(), what);
      }
      ++ordinal;
    }
  }
  return "";
}

// Corner-index triangles of one polygonal face. A convex face is a fan around its first
// corner; any other is cut by the geometry kernel's ear clipping, each triangle turned
// to the face's own side.
void FaceTriangles(const std::vector<JVertex>& corners, std::vector<std::array<std::size_t, 3>>& out) {
  out.clear();
  const std::size_t n = corners.size();
  auto fan = [&] {
    for (std::size_t k = 1; k + 1 < n; ++k) out.push_back({0, k, k + 1});
  };
  if (n <= 3) {
    fan();
    return;
  }
  // Relative to the first corner: the same answer at the origin and at survey points.
  const JPoint3d o = corners[0].m_ptPos;
  std::vector<JPoint3d> p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = corners[i].m_ptPos - o;
  auto cross = [](const JPoint3d& a, const JPoint3d& b) {
    return JPoint3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  };
  auto dot = [](const JPoint3d& a, const JPoint3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  JPoint3d normal(0, 0, 0);  // Newell's: twice the area, along the face's side
  for (std::size_t i = 0; i < n; ++i) normal = normal + cross(p[i], p[(i + 1) % n]);
  const double area = normal.length();
  bool convex = true;
  for (std::size_t i = 0; i < n && convex; ++i) {
    const JPoint3d e1 = p[i] - p[(i + n - 1) % n], e2 = p[(i + 1) % n] - p[i];
    convex = dot(cross(e1, e2), normal) >= -1e-12 * e1.length() * e2.length() * area;
  }
  if (convex || !(area > 0) || !std::isfinite(area)) {
    fan();
    return;
  }
  JPoint3dArray contour, cut;
  for (const JPoint3d& q : p) contour.Add(q);
  if (!CGeometry3D::TriangleProcess(contour, cut) || cut.GetSize() == 0) {
    fan();  // not a simple outline: the fan at least keeps every corner
    return;
  }
  // The kernel returns the corners' own points; repeated corners map to the first.
  auto cornerOf = [&](const JPoint3d& q) {
    for (std::size_t i = 0; i < n; ++i)
      if (p[i].x == q.x && p[i].y == q.y && p[i].z == q.z) return i;
    return n;
  };
  for (int k = 0; k + 2 < cut.GetSize(); k += 3) {
    std::array<std::size_t, 3> t = {cornerOf(cut[k]), cornerOf(cut[k + 1]), cornerOf(cut[k + 2])};
    if (t[0] == n || t[1] == n || t[2] == n) {
      out.clear();
      fan();
      return;
    }
    if (dot(cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]), normal) < 0) std::swap(t[1], t[2]);
    out.push_back(t);
  }
}

}  // namespace

bool CObjFileReader::LoadObj(tinyobj::attrib_t* attrib, std::vector<tinyobj::shape_t>* shapes,
                             std::vector<tinyobj::material_t>* materials, std::string* warn,
                             std::string* err, const char* filename, const char* mtl_basedir,
                             bool triangulate, bool default_vcols_fallback) {
  if (!filename) return false;
  std::ifstream in(filename, std::ios::binary);
  if (!in) {
    if (err) *err = std::string("Cannot open file [") + filename + "]\n";
    return false;
  }
  const std::string base = mtl_basedir && *mtl_basedir ? std::string(mtl_basedir)
                                                       : CStringOpr::getPath(filename);
  InsideMaterialReader reader(base);
  return tinyobj::LoadObj(attrib, shapes, materials, warn, err, &in, &reader, triangulate,
                          default_vcols_fallback);
}

bool CObjFileReader::LoadObj(tinyobj::attrib_t* attrib, std::vector<tinyobj::shape_t>* shapes,
                             std::vector<tinyobj::material_t>* materials, std::string* warn,
                             std::string* err, std::istream* inStream,
                             tinyobj::MaterialReader* readMatFn, bool triangulate,
                             bool default_vcols_fallback) {
  if (!inStream) return false;
  return tinyobj::LoadObj(attrib, shapes, materials, warn, err, inStream, readMatFn, triangulate,
                          default_vcols_fallback);
}

void CObjFileReader::LoadMtl(std::map<std::string, int>* material_map,
                             std::vector<tinyobj::material_t>* materials, std::istream* inStream,
                             std::string* warning, std::string* err) {
  if (!material_map || !materials || !inStream) return;
  tinyobj::LoadMtl(material_map, materials, inStream, warning, err);
}

CIntArray CObjFileReader::LoadObj(const std::string& path, JDatabase& db, const JMatrix& placement) {
  CIntArray ids;
  const std::string folder = CStringOpr::getPath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return ids;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return ids;
  std::fseek(file.get(), 0, SEEK_END);
  const long end = std::ftell(file.get());
  std::rewind(file.get());
  const uint64_t size = end > 0 ? static_cast<uint64_t>(end) : 0;

  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  InsideMaterialReader reader(folder);
  CViewGlobeInfo* info = ViewGlobeInfo();
  bool ok;
  {
    ProgressFileBuf buf(file.get(), size);
    std::istream in(&buf);
    info->ProgressRange(0, buf.Range(), "读取文件...", nullptr);
    ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &reader, false, false);
    const bool cancelled = buf.Cancelled();
    info->ProgressKill();
    if (cancelled) return ids;
    if (!ok || buf.ReadFailed()) {
      // The parser stops at an index that is 0 or not a number and names its line.
      std::string why = err.empty() ? std::string("the file cannot be read") : err;
      const std::size_t at = err.rfind("line ");
      if (err.find("zero value") != std::string::npos && at != std::string::npos)
        why = plat::CFormat("line %ld: an index is 0 or not a number", std::atol(err.c_str() + at + 5));
      while (!why.empty() && why.back() == '\n') why.pop_back();
      plat::Ui().Diagnostic("OBJ file not read: " + path + ": " + why);
      return ids;
    }
  }
  // Every corner must name what the file has; a face that does not is an error in the
  // file, reported with its line, and nothing is imported.
  const std::string bad = BadCorner(attrib, shapes, path);
  if (!bad.empty()) {
    plat::Ui().Diagnostic("OBJ file not read: " + path + ": " + bad);
    return ids;
  }
  if (!FaceCountsAgree(shapes)) {
    // Faces too large for the parser's corner counts come back triangulated by it.
    std::rewind(file.get());
    ProgressFileBuf again(file.get(), size);
    std::istream in(&again);
    attrib = tinyobj::attrib_t();
    shapes.clear();
    materials.clear();
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &reader, true, false) ||
        again.ReadFailed() || !BadCorner(attrib, shapes, path).empty())
      return ids;
  }

  for (const tinyobj::material_t& m : materials) db.m_MaterialArray.SetByName(ToMaterial(m, folder));
  std::vector<std::string> materialNames;
  materialNames.reserve(materials.size());
  for (const tinyobj::material_t& m : materials) materialNames.push_back(Utf8Name(m.name));

  const bool moved = !(placement == JMatrix());
  std::vector<std::array<std::size_t, 3>> triangles;
  for (const tinyobj::shape_t& shape : shapes) {
    const std::string name = Utf8Name(shape.name);
    const tinyobj::mesh_t& mesh = shape.mesh;
    std::size_t offset = 0;
    int material = -1;
    std::vector<JVertex> corners;
    for (std::size_t f = 0; f < mesh.num_face_vertices.size(); ++f) {
      if (f < mesh.material_ids.size()) material = mesh.material_ids[f];
      const std::size_t n = mesh.num_face_vertices[f];
      if (offset + n > mesh.indices.size()) break;
      corners.assign(n, JVertex());
      for (std::size_t k = 0; k < n; ++k) Corner(attrib, mesh.indices[offset + k], corners[k]);
      offset += n;
      FaceTriangles(corners, triangles);
      if (moved)
        for (JVertex& v : corners) v.m_ptPos = placement * v.m_ptPos;
      for (const auto& t : triangles) {
        auto* solid = new JSolid(JVertexArray(corners[t[0]], corners[t[1]], corners[t[2]], 0));
        solid->m_sName = name;
        if (material >= 0 && static_cast<std::size_t>(material) < materialNames.size())
          solid->m_sMaterial = materialNames[static_cast<std::size_t>(material)];
        solid->m_Faces.ResetNormal(0);
        ids.push_back(db.AddImgToDb(solid));
      }
    }
  }
  return ids;
}

CIntArray J3DFile::ObjLoadFile(const std::string& path, JDatabase& db, const JMatrix& placement) {
  return CObjFileReader::LoadObj(path, db, placement);
}

namespace {

// References of a drawing load their ".obj" models through this reader.
struct ObjImporterAtLoad {
  ObjImporterAtLoad() {
    JXRefArray::SetModelImporter([](const std::string& path, JDatabase& db) {
      return CObjFileReader::LoadObj(path, db, JMatrix());
    });
  }
};
const ObjImporterAtLoad g_objImporterAtLoad;

}  // namespace
