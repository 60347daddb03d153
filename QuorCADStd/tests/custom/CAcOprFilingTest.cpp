// The suite's values in a custom entity's binary stream: the fixed layout, and counts
// that do not fit in 16 bits refused in the filer instead of wrapped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "cadhost/AcDbDwgFiler.h"

namespace {

// Checks the byte layout and limits CAcOpr keeps when it files integers, strings, bills, points
// and scripts. A test writes into a memory filer, and this helper opens a second filer on a copy
// of the bytes, so that reading starts at the beginning. Values must be read in the order they
// were written. Integers and counts take 16 bits, and a value that does not fit leaves an error in
// the filer's status, which several tests check instead of the return values.
AcDbMemoryDwgFiler Reader(const AcDbMemoryDwgFiler& written) {
  return AcDbMemoryDwgFiler(nullptr, AcDb::kFileFiler, written.data());
}

// Copies the bytes because the offset may not be aligned for a 16-bit load. Nothing is
// range-checked: the caller must make sure that two bytes exist at the offset.
uint16_t U16At(const std::vector<unsigned char>& d, size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, d.data() + at, 2);
  return v;
}

// The cases sit on both sides of the 16-bit range. Plain narrowing would turn 65536 and 1048576
// into 0 and -1 into 65535, all of which would read back as valid numbers.
TEST(CAcOprFiling, IntegersAreSixteenBitAndOutOfRangeIsRefusedNotWrapped) {
  struct Case {
    int value;
    bool fits;
  } cases[] = {{0, true}, {1, true}, {65535, true}, {65536, false}, {-1, false}, {1 << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
    const Acad::ErrorStatus es = CAcOpr::writeItem(&w, c.value);
    if (!c.fits) {
      EXPECT_EQ(es, Acad::eFilerError);
      // The error is left in the filer as well as returned, so a caller can make several writes
      // and ask for the status once, as the next test does.
      EXPECT_EQ(w.filerStatus(), Acad::eFilerError);
      EXPECT_TRUE(w.data().empty()) << "nothing of a refused value is written";
      continue;
    }
    ASSERT_EQ(es, Acad::eOk);
    ASSERT_EQ(w.data().size(), 2u);
    AcDbMemoryDwgFiler r = Reader(w);
    // No case uses -7, so a read that reports success without storing a value is caught.
    int back = -7;
    EXPECT_EQ(CAcOpr::readItem(&r, back), Acad::eOk);
    EXPECT_EQ(back, c.value);
  }
}

TEST(CAcOprFiling, StringsBillsAndPointsReadBackInTheirLayout) {
  BillItem a;
  a.m_sName = "面积", a.m_sValue = "12.5", a.m_sInfo = "XDATA";
  BillItem b;
  b.m_sName = "layer";
  BillRecord bill;
  bill.Add(a);
  bill.Add(b);
  JPoint3d p(512345.125, 4012345.75, -3.5);
  p.SetFormulaX("a+1");
  JPoint3dArray pts;
  pts.Add(JPoint3d(1, 2, 3));
  pts.Add(JPoint3d(500000, 4000000, 12));

  AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
  CAcOpr::writeItem(&w, std::string("路线 A"));
  CAcOpr::writeItem(&w, bill);
  CAcOpr::writeItem(&w, p);
  CAcOpr::writeItem(&w, pts);
  ASSERT_EQ(w.filerStatus(), Acad::eOk);
  // The bill's count and the point's three doubles sit where the layout puts them.
  const size_t billAt = 4 + std::string("路线 A").size();
  // In UTF-8 the text is 8 bytes (3 + 3 + 1 + 1) and the string takes 4 more, so the bill's count
  // is at offset 12.
  EXPECT_EQ(U16At(w.data(), billAt), 2u);

  AcDbMemoryDwgFiler r = Reader(w);
  std::string text;
  BillRecord billBack;
  billBack.Add(b);  // reading starts from an empty bill
  JPoint3d pBack;
  JPoint3dArray ptsBack;
  ptsBack.Add(JPoint3d(-1, -1, -1));
  ptsBack.Add(JPoint3d(-2, -2, -2));  // reading appends to what the list holds
  EXPECT_EQ(CAcOpr::readItem(&r, text), Acad::eOk);
  EXPECT_EQ(CAcOpr::readItem(&r, billBack), Acad::eOk);
  EXPECT_EQ(CAcOpr::readItem(&r, pBack), Acad::eOk);
  EXPECT_EQ(CAcOpr::readItem(&r, ptsBack), Acad::eOk);
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(text, "路线 A");
  ASSERT_EQ(billBack.GetSize(), 2);
  EXPECT_EQ(billBack.GetAt(0).m_sName, "面积");
  EXPECT_EQ(billBack.GetAt(0).m_sValue, "12.5");
  EXPECT_EQ(billBack.GetAt(0).m_sInfo, "XDATA");
  EXPECT_EQ(billBack.GetAt(1).m_sName, "layer");
  EXPECT_EQ(pBack.x, p.x);
  EXPECT_EQ(pBack.y, p.y);
  EXPECT_EQ(pBack.z, p.z);
  EXPECT_EQ(pBack.sFormulaX(), "") << "formulas are not filed";
  // Two points were there before and two were read. The old ones keep places 0 and 1, and the
  // second filed point lands at index 3.
  ASSERT_EQ(ptsBack.GetSize(), 4);
  EXPECT_EQ(ptsBack[0].x, -1);
  EXPECT_EQ(ptsBack[1].x, -2);
  EXPECT_EQ(ptsBack[3].y, 4000000);
}

TEST(CAcOprFiling, BigStringsArePiecesOfCharacters) {
  struct Case {
    std::string text;
    int piece;
    // The number of pieces is the character count divided by the piece size, rounded down, plus
    // one. So 10000 by 5000 gives 3 with an empty last piece, 7 by 5 gives 2, 5 by 2 gives 3, and
    // an empty text still gives 1.
    std::vector<std::string> pieces;
  } cases[] = {
      {"", 5000, {""}},
      {std::string(10000, 'a'), 5000, {std::string(5000, 'a'), std::string(5000, 'a'), ""}},
      {std::string(7, 'b'), 5, {"bbbbb", "bb"}},
      // Characters, not bytes: a piece never splits one.
      {"地形地形地", 2, {"地形", "地形", "地"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
    EXPECT_EQ(CAcOpr::writeBigString(&w, c.text, c.piece), Acad::eOk);
    AcDbMemoryDwgFiler r = Reader(w);
    uint16_t n = 0;
    r.readUInt16(&n);
    ASSERT_EQ(n, c.pieces.size());
    for (const std::string& want : c.pieces) {
      std::string got;
      r.readString(got);
      EXPECT_EQ(got, want);
    }
    // The first reader has been used up by the piece-by-piece check, so the whole-string read
    // needs a new one.
    AcDbMemoryDwgFiler again = Reader(w);
    // The old text must be replaced, not added to.
    std::string back = "stale";
    EXPECT_EQ(CAcOpr::readBigString(&again, back), Acad::eOk);
    EXPECT_EQ(back, c.text);
  }
}

TEST(CAcOprFiling, CountsAbove65535AreAFilerError) {
  JPoint3dArray many;
  for (int i = 0; i < 65536; ++i) many.Add(JPoint3d(i, 0, 0));
  AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
  EXPECT_EQ(CAcOpr::writeItem(&w, many), Acad::eFilerError);
  EXPECT_EQ(w.filerStatus(), Acad::eFilerError);
  // The count has to be checked before anything is written; otherwise a refused list would leave
  // part of itself in the stream.
  EXPECT_TRUE(w.data().empty());

  many.RemoveAt(0);  // 65535 still fits
  AcDbMemoryDwgFiler ok(nullptr, AcDb::kFileFiler);
  EXPECT_EQ(CAcOpr::writeItem(&ok, many), Acad::eOk);
  EXPECT_EQ(U16At(ok.data(), 0), 65535u);

  AcDbMemoryDwgFiler pieces(nullptr, AcDb::kFileFiler);
  // With one character to a piece, 65536 characters fill 65536 pieces and the empty closing piece
  // makes one more.
  CAcOpr::writeBigString(&pieces, std::string(65536, 'x'), 1);
  EXPECT_EQ(pieces.filerStatus(), Acad::eFilerError) << "65537 pieces do not fit the count";
}

TEST(CAcOprFiling, ATruncatedStreamIsAnErrorNotAnAllocation) {
  // A count that claims more items than the stream holds.
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
    // 60000 is a valid 16-bit count, so reading the count itself succeeds. Only 8 bytes follow,
    // less than the 24 of a single point, so the failure has to come from the items.
    w.writeUInt16(60000);
    w.writeDouble(1.0);
    AcDbMemoryDwgFiler r = Reader(w);
    if (kind == 0) {
      JPoint3dArray pts;
      CAcOpr::readItem(&r, pts);
      // The list must stay empty: neither 60000 default points nor a half-read one may remain.
      EXPECT_EQ(pts.GetSize(), 0);
    } else if (kind == 1) {
      BillRecord bill;
      CAcOpr::readItem(&r, bill);
      EXPECT_EQ(bill.GetSize(), 0);
    } else {
      std::string s;
      CAcOpr::readBigString(&r, s);
      EXPECT_EQ(s, "");
    }
    // Any error will do here; the test does not fix which status a short stream gives.
    EXPECT_NE(r.filerStatus(), Acad::eOk);
  }
}

TEST(CAcOprFiling, AScriptTravelsWholeAsItsTextForm) {
  JScript script;
  script.Reset();
  JAction act;
  act.m_sName = "draw";
  act.m_asCode = {"local n = 3", "print(n)"};
  script.m_actions.Add(act);
  script.SetCurrentAction(0);
  // The second argument is the value and the third the name, as the checks at the end of the test
  // show.
  JVariable width(0, "2.5", "width", "宽度");
  script.m_variables.Add(width);
  AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
  ASSERT_EQ(CAcOpr::writeItem(&w, script), Acad::eOk);
  std::string text;
  // Saving from a temporary copy leaves the script that was filed untouched.
  JScript(script).SaveString(text, 1, 0);
  AcDbMemoryDwgFiler asText = Reader(w);
  std::string filed;
  // A script is filed as a big string, so readBigString can read the same bytes that readItem
  // turns back into a script below.
  CAcOpr::readBigString(&asText, filed);
  EXPECT_EQ(filed, text) << "the stream holds the script's hexadecimal text form";

  AcDbMemoryDwgFiler r = Reader(w);
  JScript back;
  EXPECT_EQ(CAcOpr::readItem(&r, back), Acad::eOk);
  ASSERT_EQ(back.m_actions.GetSize(), 1);
  EXPECT_EQ(back.m_actions[0].m_asCode, act.m_asCode);
  ASSERT_EQ(back.m_variables.GetSize(), 1);
  EXPECT_EQ(back.m_variables[0].m_sName, "width");
  EXPECT_EQ(back.m_variables[0].GetValue(), "2.5");
}

}  // namespace
