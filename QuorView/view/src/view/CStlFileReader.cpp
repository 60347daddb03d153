// STL import. A file whose size is exactly that of the binary layout its triangle count
// gives is binary (binary files may start with "solid" too); any other is ASCII.
#include "QuorView/CStlFileReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "QuorView/JDatabase.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JSolid.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "point/PointMath.h"

namespace {

using quorview::FinitePoint;

// Builds the value from little-endian bytes, whatever the host's byte order; memcpy reinterprets
// the bits without an alignment or aliasing problem.
float ReadF32(const unsigned char* p) {
  std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                       static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Does no bounds checks: the caller must have matched the data size to the triangle count first.
bool ReadBinary(const std::string& data, JFace3dArray& faces) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::uint32_t count = static_cast<std::uint32_t>(p[80]) | static_cast<std::uint32_t>(p[81]) << 8 |
                              static_cast<std::uint32_t>(p[82]) << 16 | static_cast<std::uint32_t>(p[83]) << 24;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Records of 50 bytes follow the 84-byte head. The extra 12 skips the stored normal, and the
    // stride passes over the two trailing bytes. Triangle 1 starts at 134, its vertices at 146.
    const unsigned char* t = p + 84 + static_cast<std::size_t>(i) * 50 + 12;
    JPoint3d v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = JPoint3d(ReadF32(t + 12 * k), ReadF32(t + 12 * k + 4), ReadF32(t + 12 * k + 8));
    // A triangle with a NaN or infinite corner is dropped and the rest of the file is still read.
    if (FinitePoint(v[0]) && FinitePoint(v[1]) && FinitePoint(v[2]))
      faces.Add(JFace3d(v[0], v[1], v[2]));
  }
  return true;
}

// Line-based reader that acts only on solid, vertex and endloop; other lines, facet normals
// included, are passed over.
bool ReadAscii(const std::string& data, JFace3dArray& faces, std::string& error) {
  std::size_t at = 0;
  JPoint3d v[3];
  int n = 0;
  bool sawSolid = false;
  while (at < data.size()) {
    std::size_t end = data.find('\n', at);
    // A last line without a newline runs to the end of the data; at then passes the size and ends
    // the loop.
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(at, end - at);
    at = end + 1;
    std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos) continue;
    line = line.substr(b);
    if (line.compare(0, 5, "solid") == 0) sawSolid = true;
    if (line.compare(0, 6, "vertex") == 0) {
      const char* s = line.c_str() + 6;
      char* e = nullptr;
      double c[3];
      for (double& x : c) {
        x = plat::CStrtod(s, &e);
        if (e == s) {
          error = "STL 文件格式错误：顶点坐标无法读取";
          return false;
        }
        s = e;
      }
      // Extra vertices are counted but not stored, so n ends above 3 and endloop drops a loop of
      // four instead of cutting it to a triangle.
      if (n < 3) v[n] = JPoint3d(c[0], c[1], c[2]);
      ++n;
    } else if (line.compare(0, 7, "endloop") == 0) {
      if (n == 3 && FinitePoint(v[0]) && FinitePoint(v[1]) && FinitePoint(v[2]))
        faces.Add(JFace3d(v[0], v[1], v[2]));
      n = 0;
    }
  }
  if (!sawSolid) {
    error = "不是 STL 文件";
    return false;
  }
  return true;
}

}  // namespace

// Returns 1 on success and 0 on failure, and adds to the database only after the whole file has
// been read. error may be null.
int CStlFileReader::Load(const std::string& path, JDatabase& db, std::string* error) {
  std::string data, why;
  if (!plat::ReadWholeFile(path, data)) {
    if (error) *error = "无法读取文件：" + path;
    return 0;
  }
  JFace3dArray faces;
  bool ok = false;
  if (data.size() >= 84) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    // Held in 64 bits so that the size formula cannot wrap for a huge count. Two triangles need
    // exactly 184 bytes.
    const std::uint64_t count = static_cast<std::uint64_t>(p[80]) | static_cast<std::uint64_t>(p[81]) << 8 |
                                static_cast<std::uint64_t>(p[82]) << 16 | static_cast<std::uint64_t>(p[83]) << 24;
    if (84 + count * 50 == data.size()) ok = ReadBinary(data, faces);
  }
  if (!ok) ok = ReadAscii(data, faces, why);
  // Catches a well-formed file without usable triangles, including an 84-byte binary with count 0.
  if (ok && faces.GetSize() == 0) ok = false, why = why.empty() ? "STL 文件中没有三角形" : why;
  if (!ok) {
    if (error) *error = why.empty() ? "STL 文件格式错误" : why;
    return 0;
  }
  faces.ResetNormal(0);
  auto* solid = new JSolid(faces);
  // The database receives the raw pointer; nothing here deletes the solid.
  db.AddImgToDb(solid);
  db.m_ImageArray.GetBox();
  return 1;
}
