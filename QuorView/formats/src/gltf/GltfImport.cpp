// glTF 2.0 models (".gltf" text or binary) read into a drawing: one mesh solid per
// triangle primitive of the default scene, placed by its nodes, turned to Z-up.
// Everything taken from the file is checked before use, referenced files are read
// only from the model's own folder, and the drawing changes only when the whole file
// was read.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GltfImages.h"
#include "GltfModelParts.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JSolid.h"
#include "QuorView/ModelFiles.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

using Mat4 = std::array<double, 16>;  // column-major, as glTF stores it

constexpr Mat4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Counted from 0 at a scene's root nodes, so 65 levels are read and the next one is refused. This
// bounds the recursion in ReadNode whatever the file says.
constexpr int kMaxNodeDepth = 64;

// Element (row, column) sits at column * 4 + row. The product applies b first and a second, so a
// parent's matrix goes on the left and its child's on the right.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

// A full matrix of 16 numbers wins over translation, rotation and scale. A part whose array has
// another length, such as an absent one, keeps the identity and so changes nothing.
Mat4 NodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    Mat4 m;
    for (int i = 0; i < 16; ++i) m[i] = n.matrix[i];
    return m;
  }
  Mat4 t = kIdentity, r = kIdentity, s = kIdentity;
  if (n.translation.size() == 3) {
    t[12] = n.translation[0];
    t[13] = n.translation[1];
    t[14] = n.translation[2];
  }
  if (n.rotation.size() == 4) {
    const double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
    // Each row of this initialiser is one column of the matrix, and the formula is the one for a
    // unit quaternion. A quarter turn about z has z = w = 0.7071, which makes the first column (0,
    // 1, 0): the x axis goes to the y axis.
    r = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
         0,                       0,                       0,                       1};
  }
  if (n.scale.size() == 3) {
    s[0] = n.scale[0];
    s[5] = n.scale[1];
    s[10] = n.scale[2];
  }
  // Points are scaled first, then rotated, then moved, as glTF orders them. Another order would
  // scale the translation or skew the rotated axes.
  return Multiply(t, Multiply(r, s));
}

// Only the upper three rows take part, so the matrix is taken as affine and there is no division
// by w.
JPoint3d TransformPoint(const Mat4& m, double x, double y, double z) {
  return JPoint3d(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                  m[2] * x + m[6] * y + m[10] * z + m[14]);
}

// Normals go through the inverse transpose of the linear part: its cofactor matrix.
JPoint3d TransformNormal(const Mat4& m, const JPoint3d& n) {
  // The letters a to i name the 3x3 part row by row. Stretching x by 2 gives cofactors 1, 2, 2 on
  // the diagonal, so the normal (1, 1, 0) becomes (1, 2, 0) before scaling to length 1, and stays
  // square to the stretched surface. Nothing is divided by the determinant, so a matrix that
  // flattens a model to a plane causes no division by zero.
  const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
               i = m[10];
  const double c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
  const double c10 = c * h - b * i, c11 = a * i - c * g, c12 = b * g - a * h;
  const double c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
  JPoint3d r(c00 * n.x + c10 * n.y + c20 * n.z, c01 * n.x + c11 * n.y + c21 * n.z,
             c02 * n.x + c12 * n.y + c22 * n.z);
  const double l = r.length();
  // A zero, vanishing, infinite or NaN length cannot be normalised, so a fixed unit vector stands
  // in and no NaN reaches the solid.
  return l > 1e-300 && std::isfinite(l) ? r * (1.0 / l) : JPoint3d(0, 0, 1);
}

double Determinant(const Mat4& m) {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// Thrown by the reading functions at any depth and caught in LoadGltfFile, which reports the text
// and gives up the whole import.
struct ReadError {
  std::string text;
};

// count elements of comps components of one component type from a buffer view, after
// checking that every byte read lies inside the view and its buffer. Integers are
// normalised to 0..1 unless raw (indices).
void ReadElements(const tinygltf::Model& model, const std::string& where, int viewIndex,
                  std::uint64_t byteOffset, std::uint64_t count, int comps, int componentType,
                  bool useStride, bool raw, double* out) {
  // Has to come before the range check, where count - 1 would wrap round to a huge number for a
  // count of zero.
  if (count == 0) return;
  if (viewIndex < 0 || viewIndex >= static_cast<int>(model.bufferViews.size()))
    throw ReadError{where + " has no valid buffer view"};
  const tinygltf::BufferView& v = model.bufferViews[static_cast<std::size_t>(viewIndex)];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size()))
    throw ReadError{where + " has no valid buffer"};
  const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(v.buffer)].data;
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType));
  if (size <= 0) throw ReadError{where + " has an unknown component type"};
  const std::uint64_t elem = static_cast<std::uint64_t>(comps) * static_cast<std::uint64_t>(size);
  // A stride of 0 means elements packed one after another. Interleaved float positions may have
  // elem 12 and stride 32, the other 20 bytes belonging to other attributes. Sparse data is read
  // with useStride off, as it is packed.
  const std::uint64_t stride = useStride && v.byteStride ? v.byteStride : elem;
  if (stride < elem) throw ReadError{where + " has a stride shorter than its element"};
  // byteOffset + (count - 1) * stride + element size must fit the view and the buffer.
  if (count > data.size() || byteOffset > data.size() || v.byteOffset > data.size() ||
      v.byteLength > data.size())
    throw ReadError{where + " lies outside its buffer"};
  // The last element needs its own bytes but not a full stride: 3 elements of 12 bytes with stride
  // 32 end at 76, not 96. The offsets, the length and the count were each held to the buffer's
  // size first, which keeps these sums from starting with absurd values.
  const std::uint64_t end = byteOffset + (count - 1) * stride + elem;
  if (end > v.byteLength || v.byteOffset + v.byteLength > data.size())
    throw ReadError{where + " lies outside its buffer"};
  const unsigned char* base = data.data() + v.byteOffset + byteOffset;
  for (std::uint64_t i = 0; i < count; ++i) {
    const unsigned char* p = base + i * stride;
    for (int k = 0; k < comps; ++k, p += size) {
      double value = 0;
      switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float f;
          // Copied instead of read through a cast pointer, because offsets from the file need not
          // be aligned for the type. The bytes are taken in the machine's own order, which must be
          // little-endian like glTF's.
          std::memcpy(&f, p, 4);
          value = f;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          value = *p;
          // Maps 255 to exactly 1.0 and 51 to 0.2. Indices skip this, since they must stay whole
          // numbers.
          if (!raw) value /= 255.0;
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t u;
          std::memcpy(&u, p, 2);
          value = raw ? u : u / 65535.0;
          break;
        }
        // ReadAccessor lets through floats and unsigned bytes, shorts and ints, so what arrives
        // here is an unsigned int. A double holds every 32-bit value exactly, so indices lose
        // nothing.
        default: {
          std::uint32_t u;
          std::memcpy(&u, p, 4);
          value = u;
        }
      }
      // The output is packed whatever the stride of the source was, and the caller must provide
      // room for count * comps values.
      out[i * static_cast<std::uint64_t>(comps) + static_cast<std::uint64_t>(k)] = value;
    }
  }
}

// One accessor's elements as doubles: its buffer view (zeros when it has none), then
// the sparse substitutions.
std::vector<double> ReadAccessor(const tinygltf::Model& model, int index, int wantType,
                                 bool allowNormalisedInts, bool indices) {
  const std::string where = plat::CFormat("accessor %d", index);
  if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    throw ReadError{where + " does not exist"};
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  if (a.type != wantType) throw ReadError{where + " has the wrong element type"};
  const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  bool typeOk = false;
  // The indices flag both selects the accepted types and later keeps the values raw. For other
  // data, integers pass only if the caller allows them and the accessor is marked as normalised,
  // since their scale would otherwise be unclear.
  if (indices) {
    typeOk = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
             a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
             a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
  } else {
    typeOk = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
             (allowNormalisedInts && a.normalized &&
              (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
               a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
  }
  if (!typeOk || comps <= 0 || size <= 0)
    throw ReadError{where + plat::CFormat(" has the component type %d, which is not read", a.componentType)};
  std::vector<double> out;
  // An empty accessor is valid and gives an empty list, without its view being looked at.
  if (a.count == 0) return out;
  const std::uint64_t count = a.count;
  // Every element takes at least one byte of the file (a view's own, or for an
  // accessor without a view, whose elements start as zeros, any buffer's), so a made-up
  // count is refused before anything is allocated.
  std::uint64_t bytes = 0;
  if (a.bufferView >= 0) {
    // A view or buffer number out of range leaves bytes at 0. The count is at least 1 by now, so
    // the test below refuses it.
    if (a.bufferView < static_cast<int>(model.bufferViews.size())) {
      const int buffer = model.bufferViews[static_cast<std::size_t>(a.bufferView)].buffer;
      if (buffer >= 0 && buffer < static_cast<int>(model.buffers.size()))
        bytes = model.buffers[static_cast<std::size_t>(buffer)].data.size();
    }
  } else {
    for (const tinygltf::Buffer& b : model.buffers) bytes += b.data.size();
  }
  if (count > bytes) throw ReadError{where + " lies outside its buffer"};
  // The zeros are the final values of an accessor without a view, except where sparse entries
  // replace them.
  out.assign(static_cast<std::size_t>(count * comps), 0.0);
  if (a.bufferView >= 0)
    ReadElements(model, where, a.bufferView, a.byteOffset, count, comps, a.componentType, true,
                 indices, out.data());
  if (a.sparse.isSparse && a.sparse.count > 0) {
    const std::uint64_t n = static_cast<std::uint64_t>(a.sparse.count);
    const int it = a.sparse.indices.componentType;
    if (it != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && it != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        it != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      throw ReadError{where + " has sparse indices of a type that is not read"};
    // Count was already held to the file's size, so this also bounds the two lists allocated next.
    if (n > count) throw ReadError{where + " has more sparse elements than elements"};
    std::vector<double> at(static_cast<std::size_t>(n)), values(static_cast<std::size_t>(n * comps));
    // A negative offset is raised to 0 before the cast, which would otherwise turn it into an
    // enormous unsigned number.
    ReadElements(model, where + " (sparse indices)", a.sparse.indices.bufferView,
                 static_cast<std::uint64_t>(std::max(a.sparse.indices.byteOffset, 0)), n, 1, it,
                 false, true, at.data());
    // Replacement values have the accessor's own component type and get the same normalisation, so
    // they can be mixed with the values already in out.
    ReadElements(model, where + " (sparse values)", a.sparse.values.bufferView,
                 static_cast<std::uint64_t>(std::max(a.sparse.values.byteOffset, 0)), n, comps,
                 a.componentType, false, indices, values.data());
    for (std::uint64_t i = 0; i < n; ++i) {
      if (at[i] >= static_cast<double>(count))
        throw ReadError{where + " has a sparse index beyond its elements"};
      // Element 5 of a three-component accessor starts at out[15]. If an index occurs twice, the
      // later entry stays.
      const std::size_t to = static_cast<std::size_t>(at[i]) * static_cast<std::size_t>(comps);
      for (int k = 0; k < comps; ++k) out[to + k] = values[i * comps + k];
    }
  }
  return out;
}

// Handed to the file callbacks as their user pointer. It must outlive the loader, so LoadGltfFile
// declares it first, outside the try block.
struct FsContext {
  std::string folder;
};

// Goes through ResolveInside just as FsRead does, so a path that resolves to nothing counts as
// absent and both callbacks agree on which file is meant.
bool FsExists(const std::string& path, void* user) {
  const auto* ctx = static_cast<FsContext*>(user);
  const std::string inside = quor::ResolveInside(ctx->folder, path);
  return !inside.empty() && ::access(inside.c_str(), R_OK) == 0;
}

// Leaves a tilde or a variable name in a path as plain text, so the file's words cannot be
// expanded into another location before ResolveInside sees them.
std::string FsExpand(const std::string& path, void*) { return path; }

bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  const auto* ctx = static_cast<FsContext*>(user);
  const std::string inside = quor::ResolveInside(ctx->folder, path);
  if (inside.empty() || !quor::ReadFileCapped(inside, *out)) {
    if (err) *err += "referenced file not read (missing, too large or outside the model's folder): " + path + "\n";
    return false;
  }
  return true;
}

bool FsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "reading a model writes no file\n";
  return false;
}

// Image bytes are kept as the file has them (no decoding, no temporary file); bytes
// that are not a readable image give the image no data, so no texture refers to it.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string* warn, int, int,
                    const unsigned char* bytes, int size, void*) {
  int w = 0, h = 0, c = 0;
  if (size > 0 && quor::gltf::ImageInfo(bytes, static_cast<std::size_t>(size), w, h, c)) {
    image->image.assign(bytes, bytes + size);
    image->width = w;
    image->height = h;
    image->component = c;
    // Tells tinygltf that the data is still in its encoded form and not pixels. BuildMaterial
    // relies on this when it copies the bytes as a picture file.
    image->as_is = true;
  } else if (warn) {
    *warn += "an image that cannot be read is left out\n";
  }
  // True even for an unreadable picture: false would make the loader reject the whole model,
  // though its geometry may be sound.
  return true;
}

bool GlbHeaderOk(const std::vector<unsigned char>& b) {
  // Twelve bytes of file header and eight of the first chunk's header make 20, so the four reads
  // below stay inside the data.
  if (b.size() < 20 || std::memcmp(b.data(), "glTF", 4) != 0) return false;
  std::uint32_t version, length, jsonLength, jsonType;
  std::memcpy(&version, b.data() + 4, 4);
  std::memcpy(&length, b.data() + 8, 4);
  std::memcpy(&jsonLength, b.data() + 12, 4);
  std::memcpy(&jsonType, b.data() + 16, 4);
  // The lower limit on length must be tested before the next line, where length - 20 is unsigned
  // and would wrap round. Bytes after the stated length are tolerated.
  if (version != 2 || length > b.size() || length < 20 || jsonType != 0x4E4F534Au) return false;
  if (jsonLength == 0 || jsonLength > length - 20) return false;
  std::uint64_t at = 20ull + jsonLength;
  // The binary chunk is optional, so it is checked only if its eight-byte header fits. With length
  // 100 and jsonLength 60 it starts at 80 and may hold at most 12 bytes.
  if (at + 8 <= length) {
    std::uint32_t binLength;
    std::memcpy(&binLength, b.data() + at, 4);
    if (binLength > length - at - 8) return false;
  }
  return true;
}

JMaterial BuildMaterial(const tinygltf::Model& model, const tinygltf::Material& gm,
                        std::set<std::string>& usedNames) {
  JMaterial m;
  m.m_sName = plat::MultibyteToUtf8(gm.name);
  const std::vector<double>& f = gm.pbrMetallicRoughness.baseColorFactor;
  float* rgba[4] = {&m.m_Diffuse.m_fRed, &m.m_Diffuse.m_fGreen, &m.m_Diffuse.m_fBlue,
                    &m.m_Diffuse.m_fAlpha};
  // A factor list with fewer than four numbers leaves the remaining channels at the defaults of
  // JMaterial.
  for (std::size_t k = 0; k < f.size() && k < 4; ++k) *rgba[k] = static_cast<float>(f[k]);
  // Placed after the loop so that it takes the alpha from the file.
  m.m_fDiffuseCoeff = m.m_Diffuse.m_fAlpha;
  const std::vector<double>& e = gm.emissiveFactor;
  float* emission[3] = {&m.m_Emission.m_fRed, &m.m_Emission.m_fGreen, &m.m_Emission.m_fBlue};
  for (std::size_t k = 0; k < e.size() && k < 3; ++k) *emission[k] = static_cast<float>(e[k]);
  // The picture is reached through texture, source and image, and each number is checked. An
  // absent or bad link, or an image that KeepImageBytes left empty, gives a material without a
  // texture, not an error.
  const int t = gm.pbrMetallicRoughness.baseColorTexture.index;
  if (t >= 0 && t < static_cast<int>(model.textures.size())) {
    const int src = model.textures[static_cast<std::size_t>(t)].source;
    if (src >= 0 && src < static_cast<int>(model.images.size())) {
      const tinygltf::Image& img = model.images[static_cast<std::size_t>(src)];
      if (!img.image.empty()) {
        const bool png = img.image.size() > 4 && img.image[0] == 0x89 && img.image[1] == 'P';
        // A name from the file is reduced to a plain file name, unique in this import.
        std::string name = quor::UniqueFileName(img.name, usedNames);
        // An unusable name in the file falls back to one made from the material, such as
        // Wood_Kd.png for Wood, and then to a fixed one.
        if (name.empty())
          name = quor::UniqueFileName(m.m_sName + "_Kd" + (png ? ".png" : ".jpg"), usedNames);
        if (name.empty()) name = quor::UniqueFileName(png ? "Kd.png" : "Kd.jpg", usedNames);
        m.m_Texture[1].m_sFileName = name;
        m.m_Texture[1].m_aData.assign(img.image.begin(), img.image.end());
      }
    }
  }
  return m;
}

// Holds all results until nothing more can be refused. If reading throws, the unique_ptrs free the
// finished solids and the drawing has seen none of them. The texture names are shared by all
// primitives so that no two pictures of one import get the same name.
struct Pending {
  std::vector<std::unique_ptr<JSolid>> solids;
  std::vector<JMaterial> materials;
  std::set<std::string> usedTextureNames;
};

// Gathers the attributes, brings the indices to a plain triangle list, then builds one face per
// triangle with m already applied. Corners are copied into each face, not shared between faces.
void ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Mat4& m,
                   Pending& out) {
  // tinygltf uses -1 for a mode that was not given, and glTF's default is triangles.
  const int mode = prim.mode == -1 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
  if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
      mode != TINYGLTF_MODE_TRIANGLE_FAN)
    return;  // points and lines
  auto attr = [&prim](const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? -1 : it->second;
  };
  const int posAt = attr("POSITION");
  // A primitive without positions has nothing to show and is skipped, while a broken position
  // accessor stops the import.
  if (posAt < 0) return;
  const std::vector<double> pos = ReadAccessor(model, posAt, TINYGLTF_TYPE_VEC3, false, false);
  const std::size_t nv = pos.size() / 3;
  std::vector<double> nor, tex;
  if (attr("NORMAL") >= 0) nor = ReadAccessor(model, attr("NORMAL"), TINYGLTF_TYPE_VEC3, false, false);
  if (attr("TEXCOORD_0") >= 0)
    tex = ReadAccessor(model, attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, true, false);
  // Normals or texture coordinates that do not match the vertex count are dropped, not treated as
  // an error. The loop below may therefore use a vertex number on them without a further check.
  if (nor.size() / 3 != nv) nor.clear();
  if (tex.size() / 2 != nv) tex.clear();
  std::vector<std::uint32_t> idx;
  if (prim.indices >= 0) {
    for (double d : ReadAccessor(model, prim.indices, TINYGLTF_TYPE_SCALAR, false, true)) {
      // This is what keeps every later access to the positions inside its list.
      if (d >= static_cast<double>(nv))
        throw ReadError{plat::CFormat("an index of accessor %d names no vertex", prim.indices)};
      idx.push_back(static_cast<std::uint32_t>(d));
    }
  } else {
    for (std::size_t i = 0; i < nv; ++i) idx.push_back(static_cast<std::uint32_t>(i));
  }
  // Strips and fans as lists of triangles, each turned as glTF defines it; the
  // repeated corners that join strips give no triangle.
  if (mode != TINYGLTF_MODE_TRIANGLES) {
    std::vector<std::uint32_t> list;
    // A strip 0, 1, 2, 3 gives 0, 1, 2 and then 1, 3, 2: the swap on odd steps keeps all triangles
    // facing the same way. A fan over the same indices gives 1, 2, 0 and 2, 3, 0. Writing the test
    // as i + 2 avoids unsigned wrap when there are fewer than three indices.
    for (std::size_t i = 0; i + 2 < idx.size(); ++i) {
      std::uint32_t t[3];
      if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        t[0] = idx[i];
        t[1] = idx[i + 1 + i % 2];
        t[2] = idx[i + 2 - i % 2];
      } else {
        t[0] = idx[i + 1];
        t[1] = idx[i + 2];
        t[2] = idx[0];
      }
      if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
      list.insert(list.end(), t, t + 3);
    }
    idx.swap(list);
  }
  // A negative determinant means the matrix mirrors, which reverses the winding of each triangle.
  // The corners are then taken in the order 2, 1, 0 to restore it.
  const bool mirrored = Determinant(m) < 0;
  JFace3dArray faces;
  // One or two indices left over at the end form no triangle and are ignored.
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    JVertexArray corners;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t i = idx[t + (mirrored ? 2 - k : k)];
      JPoint3d p = TransformPoint(m, pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]);
      JPoint3d n(0, 0, 0);
      if (!nor.empty()) n = TransformNormal(m, JPoint3d(nor[3 * i], nor[3 * i + 1], nor[3 * i + 2]));
      // The turn to Z-up comes after the node matrix, because node transforms are written for
      // glTF's Y-up space.
      p.Y2ZUp();
      n.Y2ZUp();
      // The suite's v runs from the image's bottom row; glTF's from its top.
      JPoint3d uv = tex.empty() ? JPoint3d(0, 0, 0) : JPoint3d(tex[2 * i], 1.0 - tex[2 * i + 1], 0);
      corners.Add(JVertex(p, n, uv));
    }
    // Without normals each face is shaded flat, with the cross product of two edges. The positions
    // are already turned and in corrected order, so the result needs neither step. Corners
    // (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and so does a triangle with no area, by the
    // fallback.
    if (nor.empty()) {
      const JPoint3d a = corners[1].m_ptPos - corners[0].m_ptPos;
      const JPoint3d b = corners[2].m_ptPos - corners[0].m_ptPos;
      JPoint3d fn(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
      const double l = fn.length();
      fn = l > 1e-300 ? fn * (1.0 / l) : JPoint3d(0, 0, 1);
      for (int k = 0; k < 3; ++k) corners[k].m_ptNormal = fn;
    }
    JFace3d face(corners);
    faces.Add(face);
  }
  auto solid = std::make_unique<JSolid>(faces);
  // A material number out of range is treated like none at all, so the geometry is still read.
  if (prim.material >= 0 && prim.material < static_cast<int>(model.materials.size())) {
    JMaterial mat = BuildMaterial(model, model.materials[static_cast<std::size_t>(prim.material)],
                                  out.usedTextureNames);
    // The solid refers to its material by name. The name must be copied before the next line moves
    // the material away.
    solid->m_sMaterial = mat.m_sName;
    out.materials.push_back(std::move(mat));
  }
  // A primitive without a material keeps the solid's default (no material name).
  out.solids.push_back(std::move(solid));
}

// Walks the tree depth first and passes the accumulated matrix down, so a mesh used by several
// nodes is read once for each, at its own place.
void ReadNode(const tinygltf::Model& model, int node, const Mat4& parent, int depth,
              std::vector<bool>& onPath, Pending& out) {
  if (node < 0 || node >= static_cast<int>(model.nodes.size()))
    throw ReadError{plat::CFormat("node %d does not exist", node)};
  // onPath marks the nodes between the root and this one, so meeting a marked node means a cycle.
  // The range check above must come first, since it guards this lookup.
  if (depth > kMaxNodeDepth || onPath[static_cast<std::size_t>(node)])
    throw ReadError{"the node hierarchy is cyclic or too deep"};
  onPath[static_cast<std::size_t>(node)] = true;
  const tinygltf::Node& n = model.nodes[static_cast<std::size_t>(node)];
  const Mat4 m = Multiply(parent, NodeMatrix(n));
  if (n.mesh >= 0) {
    if (n.mesh >= static_cast<int>(model.meshes.size()))
      throw ReadError{plat::CFormat("node %d names no mesh", node)};
    for (const tinygltf::Primitive& prim : model.meshes[static_cast<std::size_t>(n.mesh)].primitives)
      ReadPrimitive(model, prim, m, out);
  }
  for (int child : n.children) ReadNode(model, child, m, depth + 1, onPath, out);
  // Unmarked on the way out, so that a node reached again by another branch is not mistaken for a
  // cycle. After a throw the marks stay, but the import ends there.
  onPath[static_cast<std::size_t>(node)] = false;
}

void Fail(const std::string& path, const std::string& why) {
  plat::Ui().Diagnostic("glTF file not read: " + path + ": " + why);
}

}  // namespace

// Works in two stages: read everything into Pending, then change db. Each failure is reported
// through Fail and returns an empty list with db untouched.
CIntArray J3DFile::LoadGltfFile(const std::string& path, JDatabase& db, const std::string&) {
  std::vector<unsigned char> bytes;
  if (!quor::ReadFileCapped(path, bytes)) {
    Fail(path, "the file cannot be opened or is too large");
    return CIntArray();
  }
  // For models/chair.gltf the folder is models; a bare file name uses the current folder.
  const std::size_t slash = path.find_last_of('/');
  FsContext ctx{slash == std::string::npos ? std::string(".") : path.substr(0, slash)};
  tinygltf::Model model;
  std::string err, warn;
  bool loaded = false;
  try {
    tinygltf::TinyGLTF loader;
    // The loads below pass an empty base folder, so file names arrive in these callbacks as the
    // model wrote them and are resolved against ctx.folder.
    loader.SetFsCallbacks({&FsExists, &FsExpand, &FsRead, &FsWrite, &ctx});
    loader.SetImageLoader(&KeepImageBytes, nullptr);
    // Insists on the version entry alone. A file without scenes still loads and is handled further
    // down.
    const unsigned sections = tinygltf::REQUIRE_VERSION;
    // The extension .gltf selects the text reader. Any other name must carry a sound binary header
    // before tinygltf gets the bytes.
    if (quor::gltf::LowerExtension(path) == ".gltf") {
      loaded = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                          static_cast<unsigned>(bytes.size()), "", sections);
    } else if (GlbHeaderOk(bytes)) {
      loaded = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                           static_cast<unsigned>(bytes.size()), "", sections);
    } else {
      err = "not a binary glTF container";
    }
  } catch (const std::exception& e) {
    err = e.what();
    loaded = false;
  }
  if (!loaded) {
    Fail(path, err.empty() ? std::string("malformed") : err);
    return CIntArray();
  }

  // A required extension changes what the data means; reading past it would give
  // wrong geometry.
  if (!model.extensionsRequired.empty()) {
    std::string names;
    for (const std::string& e : model.extensionsRequired) names += (names.empty() ? "" : ", ") + e;
    Fail(path, "it requires the extension " + names + ", which is not read");
    return CIntArray();
  }

  Pending pending;
  try {
    // Without scenes there are no placements to follow, so each mesh is read once, where its own
    // coordinates put it.
    if (model.scenes.empty()) {
      for (const tinygltf::Mesh& mesh : model.meshes)
        for (const tinygltf::Primitive& prim : mesh.primitives)
          ReadPrimitive(model, prim, kIdentity, pending);
    } else {
      // A file that names no default scene is read from its first one.
      const int s = model.defaultScene >= 0 ? model.defaultScene : 0;
      if (s >= static_cast<int>(model.scenes.size())) throw ReadError{"the default scene does not exist"};
      std::vector<bool> onPath(model.nodes.size(), false);
      for (int node : model.scenes[static_cast<std::size_t>(s)].nodes)
        ReadNode(model, node, kIdentity, 0, onPath, pending);
    }
  } catch (const ReadError& e) {
    Fail(path, e.text);
    return CIntArray();
  } catch (const std::bad_alloc&) {
    Fail(path, "out of memory");
    return CIntArray();
  }

  // Only now does the drawing change. A material replaces one of the same name.
  for (JMaterial& m : pending.materials) {
    const int at = db.m_MaterialArray.FindByName(m.m_sName);
    if (at >= 0)
      db.m_MaterialArray[static_cast<std::size_t>(at)] = m;
    else
      db.m_MaterialArray.push_back(m);
  }
  CIntArray ids;
  // The release gives up ownership to the database. The ids keep the order in which the primitives
  // were read.
  for (auto& solid : pending.solids) ids.push_back(db.AddImgToDb(solid.release()));
  return ids;
}
