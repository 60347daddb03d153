/*
 * Pins the binary record format of a variable and of a variable list, byte by byte. Expected
 * records are put together from small encoders (W, Le32, Double), while the parts owned by other
 * classes come from their own writers. Store and Load run ESerialize over an in-memory file, and
 * LoadLeaving also tells how much was left unread. The tests cover the older versions, damaged or
 * oversized records, the nesting limit, and the comparison and copy rules that the round trips
 * rely on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "QuorArchiveTest.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "platform/Archive.h"

namespace {

using quortest::Bytes;
using quortest::Le32;

// An ASCII text in the wide archive string form.
std::string W(const std::string& s) {
  // The length takes a single byte, so the text has to be short. Each char is followed by a zero
  // byte: W("w") gives FF FE FF 01 77 00.
  std::string out = Bytes({0xFF, 0xFE, 0xFF, static_cast<int>(s.size())});
  for (char c : s) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

// Writes a value and returns its record. The archive is closed before the bytes are taken, so the
// record is finished by then.
template <class T>
std::string Store(T& value) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(value.ESerialize(ar, 0), 1);
  ar.Close();
  return file.ToString();
}

// Returns the ESerialize result, 1 for a complete record and 0 for a refused one. Exceptions from
// the archive pass through to the caller, which the truncation test relies on.
template <class T>
int Load(T& value, const std::string& bytes) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  return value.ESerialize(ar, 0);
}

// The records of the parts other classes write (an empty table, an empty entity list).
std::string EmptyTableAndImages() {
  // Taken from the real writers, so a change in the table or image format does not break the
  // variable tests.
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  CTableParam table;
  EXPECT_TRUE(table.ESerialize(ar, 0));
  JImageArray images;
  EXPECT_TRUE(images.ESerialize(ar, nullptr));
  ar.Close();
  return file.ToString();
}

std::string Double(double v) {
  std::string s(8, '\0');
  // Copies the bytes of the double as they lie in memory, without any conversion to text.
  std::memcpy(s.data(), &v, 8);
  return s;
}

// The bytes another library's writer produces for a record.
template <class Write>
std::string Written(Write write) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  write(ar);
  ar.Close();
  return file.ToString();
}

// The strings and codes mostly differ from each other, so two swapped fields would change the
// bytes. Texts left unset still take their place as empty strings.
TEST(VariableRecord, WritesFieldsInRecordOrder) {
  JVariable v;
  v.m_sAux1 = "a";
  v.m_sAux3 = "c";
  v.m_nCust = 2;
  v.m_sName = "w";
  v.m_sInfo = "i";
  v.m_nType = 4;
  v.m_nStat = 0;
  v.m_dValue = 1.5;
  v.m_sValue = "f";
  v.m_nMemory = 5;
  v.m_aData = {1, 2};
  // Starts with the version, 4. The byte block is its count, 2, followed by the bytes, and the
  // last zero stands for a variable without a sub-list.
  const std::string expected = Le32(4) + W("a") + W("") + W("c") + W("") + W("") + Le32(2) + W("w") +
                               W("i") + W("") + Le32(4) + Le32(0) + Double(1.5) + W("f") + Le32(5) +
                               Le32(2) + Bytes({1, 2}) + EmptyTableAndImages() + Le32(0);
  EXPECT_EQ(Store(v), expected);
}

TEST(VariableRecord, OlderVersionsLeaveLaterFieldsAtReset) {
  // Version 2: no fourth and fifth texts and no cust code.
  const std::string v2 = Le32(2) + W("x1") + W("x2") + W("x3") + W("len") + W("长") + W("m") + Le32(0) +
                         Le32(3) + Double(2.25) + W("") + Le32(0) + Le32(0) + EmptyTableAndImages() +
                         Le32(0);
  JVariable v;
  // Filled beforehand with values version 2 does not store, so the test fails if loading leaves
  // old contents in place of resetting them.
  v.m_nCust = 7;
  v.m_sAux4 = "old";
  ASSERT_EQ(Load(v, v2), 1);
  EXPECT_EQ(v.m_sAux1, "x1");
  EXPECT_EQ(v.m_sAux3, "x3");
  EXPECT_EQ(v.m_sAux4, "");
  EXPECT_EQ(v.m_sAux5, "");
  EXPECT_EQ(v.m_nCust, 0);
  EXPECT_EQ(v.m_sName, "len");
  EXPECT_EQ(v.m_nStat, 3);
  EXPECT_DOUBLE_EQ(v.m_dValue, 2.25);

  // Version 0: the record starts with the name.
  const std::string v0 = Le32(0) + W("n") + W("") + W("") + Le32(1) + Le32(0) + Double(0) + W("t") +
                         Le32(0) + Le32(0) + EmptyTableAndImages() + Le32(0);
  JVariable old;
  ASSERT_EQ(Load(old, v0), 1);
  EXPECT_EQ(old.m_sName, "n");
  EXPECT_EQ(old.GetValue(), "t");

  // The first numbers outside the accepted range 0 to 4. Only the four version bytes are
  // exchanged; the rest is a valid version 0 record.
  for (int bad : {-1, 5}) {
    JVariable refused;
    EXPECT_EQ(Load(refused, Le32(bad) + v0.substr(4)), 0) << bad;
  }
}

// Reads bytes and tells how many the record left unread (-1 when it failed).
template <class T>
int64_t LoadLeaving(T& value, const std::string& bytes) {
  // A result of 0 proves that the reader consumed exactly the record. Reading a field too few
  // would leave bytes behind even if the checked values happened to match.
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  if (!value.ESerialize(ar, 0)) return -1;
  return static_cast<int64_t>(ar.BytesLeft());
}

// A variable record of the given version, each field with its own value.
std::string VariableOfVersion(int version) {
  // Each version adds its fields in front of the name, and a version holds those of all earlier
  // ones. Version 0 goes straight from the number to "len", version 2 has three texts in between,
  // and version 4 five texts and the cust code. A reader that takes the wrong number of them would
  // misread the name and all that follows.
  std::string r = Le32(version);
  if (version >= 1) r += W("x1") + W("x2");
  if (version >= 2) r += W("x3");
  if (version >= 3) r += W("x4") + W("x5");
  if (version >= 4) r += Le32(6);
  return r + W("len") + W("info") + W("mm") + Le32(0) + Le32(3) + Double(2.25) + W("2.25") +
         Le32(4) + Le32(3) + Bytes({7, 8, 9}) + EmptyTableAndImages() + Le32(0);
}

TEST(VariableRecord, EveryVersionFromBytesLaidOutByHand) {
  for (int version = 0; version <= 4; ++version) {
    SCOPED_TRACE(version);
    JVariable v;
    // Aborts the test on failure, as the field checks mean nothing after a wrong read.
    ASSERT_EQ(LoadLeaving(v, VariableOfVersion(version)), 0);
    EXPECT_EQ(v.m_sAux1, version >= 1 ? "x1" : "");
    EXPECT_EQ(v.m_sAux2, version >= 1 ? "x2" : "");
    EXPECT_EQ(v.m_sAux3, version >= 2 ? "x3" : "");
    EXPECT_EQ(v.m_sAux4, version >= 3 ? "x4" : "");
    EXPECT_EQ(v.m_sAux5, version >= 3 ? "x5" : "");
    EXPECT_EQ(v.m_nCust, version >= 4 ? 6 : 0);
    EXPECT_EQ(v.m_sName, "len");
    EXPECT_EQ(v.m_sInfo, "info");
    EXPECT_EQ(v.m_sUnit, "mm");
    EXPECT_EQ(v.m_nType, 0);
    EXPECT_EQ(v.m_nStat, 3);
    EXPECT_EQ(v.m_dValue, 2.25);
    EXPECT_EQ(v.m_sValue, "2.25");
    EXPECT_EQ(v.m_nMemory, 4);
    EXPECT_EQ(v.m_aData, (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_EQ(v.m_pVarArray, nullptr);
  }
  for (int version : {-1, 5}) {
    // A complete version 4 record whose number alone is changed, so the refusal cannot come from
    // missing data.
    std::string bytes = VariableOfVersion(4);
    bytes.replace(0, 4, Le32(version));
    JVariable refused;
    EXPECT_EQ(LoadLeaving(refused, bytes), -1) << version;
  }
}

TEST(VariableRecord, EveryListVersionFromBytesLaidOutByHand) {
  // A table with real cells, so that a list record of version 1 or later can be told from one
  // where the table was skipped.
  const std::string sets = Written([](plat::CArchive& ar) {
    CTableParam table;
    table.m_nRow = 2;
    table.m_nCol = 1;
    table.ReviseParam();  // the cells a 2 x 1 table holds
    EXPECT_TRUE(table.ESerialize(ar, 0));
  });
  const std::string ints = Le32(0) + Le32(2) + Le32(5) + Le32(6);
  for (int version = 0; version <= 2; ++version) {
    SCOPED_TRACE(version);
    // The list version and the version of each variable inside it are independent: a list of
    // version 0 here holds a variable of version 4.
    std::string bytes = Le32(version) + W("list") + Le32(1) + VariableOfVersion(4);
    if (version >= 1) bytes += sets;
    if (version >= 2) bytes += Le32(0) + W("sets.tbl") + Le32(7) + ints;
    JVariableArray list;
    ASSERT_EQ(LoadLeaving(list, bytes), 0);
    EXPECT_EQ(list.m_sListText, "list");
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0].m_sName, "len");
    // Fields the version does not store must have their reset values: no rows, no file name, no
    // integers, and 1 as the list option.
    EXPECT_EQ(list.m_sets.m_nRow, version >= 1 ? 2 : 0);
    EXPECT_EQ(list.m_sDefaultFile, version >= 2 ? "sets.tbl" : "");
    EXPECT_EQ(list.m_nListOption, version >= 2 ? 7 : 1);
    EXPECT_EQ(list.m_aListInts, version >= 2 ? (CIntArray{5, 6}) : CIntArray{});
  }
  for (int version : {-1, 3}) {
    JVariableArray refused;
    EXPECT_EQ(LoadLeaving(refused, Le32(version) + W("list") + Le32(0)), -1) << version;
  }
}

// Saves a group holding a number and a table, then reads it into a fresh variable.
TEST(VariableRecord, RoundTripKeepsNestedListsAndUncomparedFields) {
  JVariable g(2, "", "g", "组");
  g.m_nStat = 2;
  JVariable x(0, "1.5", "x", "");
  g.GetVarArrayPtr()->Add(x);
  JVariable table(2, "", "tb", "");
  table.m_nStat = 1;
  // Tabs separate cells and line breaks separate rows, counted from 0. The text fills a and b in
  // row 0 and c in row 1; the next call puts q at row 1, column 1.
  table.SetGroupValue("a\tb\nc", "");
  table.SetGroupValue("q", "1,1");
  g.GetVarArrayPtr()->Add(table);
  g.m_aData = {9, 8, 7};
  g.m_sAux4 = "four";
  g.m_sAux5 = "five";
  g.GetVarArrayPtr()->m_sListText = "list";
  g.GetVarArrayPtr()->m_aListInts = {3, 4};

  JVariable back;
  ASSERT_EQ(Load(back, Store(g)), 1);
  EXPECT_TRUE(back == g);
  // The comparison operator passes over these fields, so the equality above would hold even if
  // they were lost.
  EXPECT_EQ(back.m_aData, g.m_aData);
  EXPECT_EQ(back.m_sAux4, "four");
  EXPECT_EQ(back.m_sAux5, "five");
  EXPECT_EQ(back.GetVarArrayPtr()->GetValue("tb,1,1"), "q");
  EXPECT_EQ(back.GetVarArrayPtr()->m_aListInts, (CIntArray{3, 4}));
}

TEST(VariableRecord, TruncatedRecordNeverReadsAsComplete) {
  JVariable v(1, "some text", "name", "prompt");
  v.m_aData = {1, 2, 3, 4, 5};
  // The variable gets a copy of itself as member, so the cuts also fall inside a nested record.
  v.GetVarArrayPtr()->Add(v);
  const std::string bytes = Store(v);
  // Tries every length short of the full one. Refusing with 0 and throwing are both accepted;
  // reporting 1 for a partial record is the one thing that must not happen.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    JVariable back;
    int result = -1;
    try {
      result = Load(back, bytes.substr(0, cut));
    } catch (const plat::CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << "cut at " << cut;
  }
}

TEST(VariableRecord, CountsLargerThanTheDataFailTheRecord) {
  // A byte block claiming 2 GB inside a short record.
  const std::string head = Le32(0) + W("n") + W("") + W("") + Le32(4) + Le32(0) + Double(0) + W("") + Le32(0);
  JVariable v;
  EXPECT_EQ(Load(v, head + Le32(0x7FFFFFFF) + std::string(64, '\0')), 0);
  // A negative count must fail as well, instead of turning into a huge unsigned size.
  EXPECT_EQ(Load(v, head + Le32(-1) + std::string(64, '\0')), 0);

  // A list claiming millions of variables.
  JVariableArray list;
  // Fifty million entries are claimed with 100 bytes behind them. The list has to stay empty after
  // the failure.
  EXPECT_EQ(Load(list, Le32(2) + W("") + Le32(50000000) + std::string(100, '\0')), 0);
  EXPECT_EQ(list.GetSize(), 0);
}

// A chain of variables each holding the next in its sub-list.
JVariable Chain(int levels) {
  JVariable inner(0, "1", "leaf", "");
  for (int i = 0; i < levels; ++i) {
    JVariable outer(2, "", "g", "");
    outer.m_nStat = 2;
    outer.GetVarArrayPtr()->Add(inner);
    inner = outer;
  }
  return inner;
}

// The limit itself still loads and one level more is refused. Writing has no such limit, because
// Store expects success for the deeper chain too.
TEST(VariableRecord, SubListNestingIsCappedOnRead) {
  JVariable ok = Chain(JVariable::kMaxNesting);
  JVariable back;
  EXPECT_EQ(Load(back, Store(ok)), 1);
  EXPECT_TRUE(back == ok);

  JVariable deep = Chain(JVariable::kMaxNesting + 1);
  JVariable refused;
  EXPECT_EQ(Load(refused, Store(deep)), 0);
}

// A difference of 0.00001 in the number counts as equal and 0.00002 does not. The data bytes, the
// fourth text and m_nRun3 do not take part in the comparison, while the third text does.
TEST(VariableRecord, ComparisonToleranceAndIgnoredFields) {
  JVariable a(0, "1", "w", "");
  JVariable b(a);
  b.m_dValue = 1.00001;
  EXPECT_TRUE(a == b);
  b.m_dValue = 1.00002;
  EXPECT_TRUE(a != b);
  b = a;
  b.m_aData = {1};
  b.m_sAux4 = "x";
  b.m_nRun3 = 9;
  EXPECT_TRUE(a == b);
  b.m_sAux3 = "x";
  EXPECT_TRUE(a != b);
  b = a;
  // Asking for the sub-list creates it, which is enough to make the two unequal.
  b.GetVarArrayPtr();
  EXPECT_TRUE(a != b);  // one has a sub-list, the other none
}

TEST(VariableRecord, CopiesAreDeepAndEmptySubListsAreDropped) {
  JVariable g(2, "", "g", "");
  g.m_nStat = 2;
  JVariable member(0, "1", "x", "");
  g.GetVarArrayPtr()->Add(member);
  JVariable copy(g);
  // Changing the copy must leave the original at "1"; a shared sub-list would change both.
  copy.GetVarArrayPtr()->ElementAt(0).SetValue("5");
  EXPECT_EQ(g.GetVarArrayPtr()->GetValue("x"), "1");
  // Self-assignment must not free the sub-list before it has been copied.
  g = g;
  EXPECT_EQ(g.GetVarArrayPtr()->GetSize(), 1);
  // Assigning a member of its own sub-list replaces the group with that member.
  JVariable outer(copy);
  // The source lies inside the list that the assignment replaces, so its contents must be taken
  // over before that list is released.
  outer = outer.GetVarArrayPtr()->ElementAt(0);
  EXPECT_EQ(outer.m_sName, "x");
  EXPECT_EQ(outer.GetValue(), "5");
  EXPECT_EQ(outer.m_pVarArray, nullptr);
  JVariableArray list;
  list.Add(copy);
  // The same overlap for lists: the right side belongs to an element of the left side.
  list = *list.ElementAt(0).m_pVarArray;
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0].m_sName, "x");

  JVariableArray empty;
  // An empty list is stored as no list at all. A list without variables but with a filled table,
  // as further down, counts as not empty and is kept.
  g.SetVarArray(empty);
  EXPECT_EQ(g.m_pVarArray, nullptr);
  JVariableArray tableOnly;
  tableOnly.m_sets.InsertItem(0, 0, sCellText("a"));
  g.SetVarArray(tableOnly);
  ASSERT_NE(g.m_pVarArray, nullptr);
  EXPECT_EQ(g.m_pVarArray->m_sets.GetSize(), 1);
}

// The path of the default file does not exist, and the record must still round-trip.
TEST(VariableRecord, ListRecordVersionsAndFields) {
  JVariableArray list;
  JVariable w(0, "2", "w", "");
  list.Add(w);
  list.m_sListText = "t";
  list.m_nListOption = 3;
  list.m_sDefaultFile = "/nowhere/sets.tbl";
  list.AddDefaultValueByName("s1");
  JVariableArray back;
  ASSERT_EQ(Load(back, Store(list)), 1);
  EXPECT_TRUE(back.IsSame(list, 1));
  // Checked on its own in addition to IsSame.
  EXPECT_EQ(back.m_nListOption, 3);

  // Version 0: text and variables only; later fields keep their reset values.
  JVariableArray old;
  // Old contents have to be gone after loading a version 0 record: the table is emptied and the
  // option returns to 1, not 9.
  old.m_nListOption = 9;
  old.m_sets.InsertItem(0, 0, sCellText("stale"));
  ASSERT_EQ(Load(old, Le32(0) + W("t") + Le32(0)), 1);
  EXPECT_EQ(old.m_sListText, "t");
  EXPECT_EQ(old.m_sets.GetSize(), 0);
  EXPECT_EQ(old.m_nListOption, 1);
  EXPECT_EQ(Load(old, Le32(3) + W("t") + Le32(0)), 0);
}

}  // namespace
