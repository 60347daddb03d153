#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorView/CShape.h"

using ByteVec = std::vector<unsigned char>;

TEST(CShape, SplitStringKeepsEmptyPiecesAndRefusesEmptyText) {
  std::vector<std::string> parts{"kept"};
  EXPECT_EQ(CShape::SplitString("", ',', parts), -1);
  EXPECT_EQ(parts, std::vector<std::string>{"kept"});

  EXPECT_EQ(CShape::SplitString("a,,b,", ',', parts), 4);
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(CShape::SplitString("abc", ',', parts), 1);
  EXPECT_EQ(parts, std::vector<std::string>{"abc"});
}

TEST(CShape, DefinitionTextToBytes) {
  struct Case {
    const char* text;
    int encoding;
    ByteVec bytes;
  } cases[] = {
      // Hexadecimal pieces never start operands; decimal codes take theirs.
      {"2,14,8,(-2,-6),1,024,043,0", 2, {2, 14, 8, 0xFE, 0xFA, 1, 0x24, 0x43, 0}},
      // Subshape: two hexadecimal operands with encoding 0, one decimal otherwise.
      {"7,0,65", 0, {7, 0, 0x65}},
      {"7,0,65", 2, {7, 0, 65}},
      // A leading 0 marks hexadecimal in an operand too: "7,020" calls shape 0x20.
      {"7,020,0", 2, {7, 0x20, 0}},
      // Code 3 and 4 operands are not vectors; 3,16 would otherwise read as code and vector.
      {"3,2,4,2,0", 2, {3, 2, 4, 2, 0}},
      // Pairs up to the first 0,0; the 0 after them is a code again.
      {"9,(1,1),(2,-2),(0,0),0", 2, {9, 1, 1, 2, 0xFE, 0, 0, 0}},
      // Octant arc: radius decimal, octant code hexadecimal; "-0SC" is clockwise (high bit).
      {"10,(1,-043),10,(2,012),0", 2, {10, 1, 0xC3, 10, 2, 0x12, 0}},
      // Fractional arc: four decimal operands, then the octant code.
      {"11,(0,0,0,1,014),0", 2, {11, 0, 0, 0, 1, 0x14, 0}},
      {"12,(1,2,-127),0", 2, {12, 1, 2, 0x81, 0}},
      // Bulge groups of three until the zero pair, which has no bulge after it.
      {"13,(2,0,127),(0,2,-127),(0,0),0", 2, {13, 2, 0, 127, 0, 2, 0x81, 0, 0, 0}},
      // Pieces that run out in the middle of operands end the conversion there.
      {"8,(1", 2, {8, 1}},
      {"9,(1,1),(2", 2, {9, 1, 1, 2}},
      // A trailing comma is one more (zero) piece.
      {"1,2,", 2, {1, 2, 0}},
      {"", 2, {}},
  };
  for (const Case& c : cases) {
    CShape shape;
    shape.ReadSpecByteBinary(ByteVec{9, 9, 9}.data(), 3);
    shape.ReadSpecByteText(c.text, c.encoding);
    EXPECT_EQ(shape.m_pBytes, c.bytes) << c.text << " encoding " << c.encoding;
    EXPECT_EQ(shape.m_nByteCount, static_cast<int>(c.bytes.size())) << c.text;
  }
}

TEST(CShape, HeaderLineAndWrittenDefinitionReadBack) {
  CShape shape;
  shape.m_nNumber = 0x41;
  shape.m_nDefLength = 20;
  shape.m_sName = "A";
  ByteVec bytes;
  for (int k = 0; k < 20; ++k) bytes.push_back(static_cast<unsigned char>(k * 13));
  bytes.back() = 0;
  shape.ReadSpecByteBinary(bytes.data(), static_cast<int>(bytes.size()));
  EXPECT_EQ(shape.WriteShpString(), "*041,20,A\n");

  std::string text;
  shape.WriteShpFile(text);
  EXPECT_EQ(text.rfind("*041,20,A\n000,00D,01A,", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");

  // Whatever the bytes (codes with operands included) the lines read back unchanged,
  // joined as the text reader joins them.
  std::string joined;
  std::size_t start = text.find('\n') + 1;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    joined += text.substr(start, end - start);
    start = end + 1;
  }
  CShape back;
  back.ReadSpecByteText(joined, 0);
  EXPECT_EQ(back.m_pBytes, bytes);

  // A name made from the number is not written.
  shape.m_sName = "*041";
  EXPECT_EQ(shape.WriteShpString(), "*041,20\n");
}

TEST(CShape, CopiesOwnTheirBytes) {
  CShape a;
  a.m_nNumber = 7;
  a.m_sName = "X";
  a.m_nOffset = 99;
  const ByteVec bytes{1, 2, 0};
  a.ReadSpecByteBinary(bytes.data(), 3);
  CShape b(&a);
  CShape c;
  c = a;
  a.ReleaseData();
  EXPECT_EQ(a.m_nByteCount, 0);
  for (const CShape* s : {&b, &c}) {
    EXPECT_EQ(s->m_pBytes, bytes);
    EXPECT_EQ(s->m_nByteCount, 3);
    EXPECT_EQ(s->m_nNumber, 7);
    EXPECT_EQ(s->m_nOffset, 99);
    EXPECT_EQ(s->m_sName, "X");
  }
  CShape fromNull(static_cast<const CShape*>(nullptr));
  EXPECT_EQ(fromNull.m_nByteCount, 0);
}
