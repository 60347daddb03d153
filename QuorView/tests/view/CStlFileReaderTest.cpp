/*
 * Writes small STL files into the process temp folder, loads them through CStlFileReader::Load and
 * checks the return value, the resulting solid and the error text. Binary builds file images in
 * memory, Write puts them on disk, and OnlySolid fetches the one expected solid from the database.
 * The first test covers input that must load, the second bad triangles and files that must be
 * refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "QuorView/CStlFileReader.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JSolid.h"
#include "platform/Folders.h"

namespace {

std::string Write(const std::string& name, const std::string& bytes) {
  const std::string path = plat::ProcessTempDir() + "/" + name;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller can open the path.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void PutF32(std::string& s, float f) {
  char b[4];
  std::memcpy(b, &f, 4);
  s.append(b, 4);
}

// Size is 80 header bytes, 4 count bytes and 50 per triangle (12 normal, 36 vertices, 2
// attribute), so one triangle gives 134 bytes.
std::string Binary(const std::vector<std::array<float, 9>>& tris, const std::string& header) {
  std::string s = header;
  s.resize(80, ' ');
  const auto n = static_cast<std::uint32_t>(tris.size());
  // The count goes low byte first: 300 becomes 2C 01 00 00.
  s.push_back(char(n & 0xFF)), s.push_back(char(n >> 8 & 0xFF)), s.push_back(char(n >> 16 & 0xFF)),
      s.push_back(char(n >> 24));
  for (const auto& t : tris) {
    for (int i = 0; i < 3; ++i) PutF32(s, 0);
    for (float v : t) PutF32(s, v);
    // The explicit length matters: a plain "\0\0" literal would append nothing.
    s += std::string(2, '\0');
  }
  return s;
}

JSolid* OnlySolid(JDatabase& db) {
  if (db.m_ImageArray.GetSize() != 1) return nullptr;
  return dynamic_cast<JSolid*>(db.m_ImageArray.GetAt(0));
}

}  // namespace

TEST(CStlFileReader, ReadsAsciiAndBinary) {
  const std::string ascii =
      "solid part\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
      "   vertex 0 1 0\n  endloop\n endfacet\n facet normal 0 0 1\n  outer loop\n"
      "   vertex 1 0 0\n   vertex 1 1 0\n   vertex 0 1 0.5e1\n  endloop\n endfacet\nendsolid part\n";
  JDatabase a;
  ASSERT_EQ(CStlFileReader::Load(Write("a.stl", ascii), a), 1);
  JSolid* s = OnlySolid(a);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_Faces.GetSize(), 2);
  // The last ASCII vertex has z written as 0.5e1, so 5 proves exponents are parsed.
  EXPECT_DOUBLE_EQ(s->m_Faces[1].m_aVertex[2].m_ptPos.z, 5);

  // A binary file whose header starts with "solid" is still binary.
  JDatabase b;
  ASSERT_EQ(CStlFileReader::Load(Write("b.stl", Binary({{0, 0, 0, 2, 0, 0, 0, 3, 0}}, "solid x")), b), 1);
  s = OnlySolid(b);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->m_Faces.GetSize(), 1);
  EXPECT_DOUBLE_EQ(s->m_Faces[0].m_aVertex[2].m_ptPos.y, 3);
}

TEST(CStlFileReader, SkipsBadTrianglesAndRefusesBadFiles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  JDatabase db;
  ASSERT_EQ(CStlFileReader::Load(Write("n.stl", Binary({{0, 0, 0, 1, 0, 0, 0, 1, 0},
                                                        {nan, 0, 0, 1, 0, 0, 0, 1, 0}}, "")), db), 1);
  EXPECT_EQ(OnlySolid(db)->m_Faces.GetSize(), 1);

  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string truncated = Binary({{0, 0, 0, 1, 0, 0, 0, 1, 0}}, "");
  // Byte 80 is the count's low byte; 100 triangles would need 5084 bytes, not 134.
  truncated[80] = 100;  // claims 100 triangles, holds one
  for (const Case& c : {Case{"empty.stl", ""}, Case{"text.stl", "hello world\n"},
                        Case{"trunc.stl", truncated},
                        Case{"badnum.stl", "solid s\nfacet\nouter loop\nvertex 1 x 2\n"},
                        Case{"none.stl", "solid s\nendsolid s\n"},
                        Case{"allnan.stl", Binary({{nan, 0, 0, 1, 0, 0, 0, 1, 0}}, "")}}) {
    // A fresh database per case keeps the zero-entity check independent of earlier loads.
    JDatabase d;
    std::string why;
    EXPECT_EQ(CStlFileReader::Load(Write(c.name, c.bytes), d, &why), 0) << c.name;
    EXPECT_EQ(d.m_ImageArray.GetSize(), 0) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
  JDatabase d;
  std::string why;
  EXPECT_EQ(CStlFileReader::Load(plat::ProcessTempDir() + "/missing.stl", d, &why), 0);
  EXPECT_NE(why.find("missing.stl"), std::string::npos);
}
