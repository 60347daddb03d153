#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <string>

#include "QuorArchiveTest.h"
#include "QuorFrame/CTurnTextArray.h"
#include "QuorTestUtil.h"

namespace {

using quortest::Bytes;
using quortest::Le32;

// The 40 header bytes: 'V', five format bytes, 34 zeros.
std::string Header() { return Bytes({0x56, 0x19, 0x19, 0x19, 0x19, 0x19}) + std::string(34, '\0'); }

// A wide archive string record, laid out by hand from UTF-16 code units.
std::string Wide(const std::u16string& text) {
  std::string s = Bytes({0xFF, 0xFE, 0xFF});
  const std::size_t n = text.size();
  if (n < 255) {
    s.push_back(static_cast<char>(n));
  } else {
    s += Bytes({0xFF, static_cast<int>(n & 0xFF), static_cast<int>(n >> 8)});
  }
  for (char16_t c : text) {
    s.push_back(static_cast<char>(c & 0xFF));
    s.push_back(static_cast<char>(c >> 8));
  }
  return s;
}

const std::u16string kHead0 = u"Quorvid软件常用词典文件 1.0";
const std::u16string kHead1 = u"Quorvid软件对照词典 1.0";
const std::u16string kHead2 = u"Quorvid软件替换词典 1.0";

CTurnText Entry(const std::string& a, const std::string& b = "", const std::string& c = "",
                const std::string& d = "", const std::string& e = "", const std::string& f = "") {
  CTurnText t;
  t.m_sText = a;
  t.m_sCadText = b;
  t.m_sFontName = c;
  t.m_sShxFile = d;
  t.m_sBigFont = e;
  t.m_sHint = f;
  return t;
}

class DictFile : public ::testing::Test {
 protected:
  void SetUp() override { dir = quortest::FreshDir("dictfile"); }
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    quortest::WriteFile(path, bytes);
    return path;
  }
  std::string dir;
};

TEST_F(DictFile, WritesTheBytesOfEachKind) {
  CTurnTextArray list;
  list.push_back(Entry("钢筋", "rebar", "宋体", "txt.shx", "hztxt.shx", "提示"));
  list.push_back(Entry("", "", "", "", "", "h"));
  // Kind 0 keeps field 1 only, kind 1 fields 1-2, kind 2 all six, empty ones included.
  EXPECT_EQ(list.SaveBytes(0),
            Header() + Le32(10) + Wide(kHead0) + Le32(2) + Wide(u"钢筋") + Wide(u""));
  EXPECT_EQ(list.SaveBytes(1), Header() + Le32(10) + Wide(kHead1) + Le32(2) + Wide(u"钢筋") +
                                   Wide(u"rebar") + Wide(u"") + Wide(u""));
  EXPECT_EQ(list.SaveBytes(2), Header() + Le32(10) + Wide(kHead2) + Le32(2) + Wide(u"钢筋") +
                                   Wide(u"rebar") + Wide(u"宋体") + Wide(u"txt.shx") +
                                   Wide(u"hztxt.shx") + Wide(u"提示") + Wide(u"") + Wide(u"") +
                                   Wide(u"") + Wide(u"") + Wide(u"") + Wide(u"h"));
  // No kind: an empty head and no fields after the count.
  EXPECT_EQ(list.SaveBytes(-1), Header() + Le32(10) + Wide(u"") + Le32(2));
  // An empty list ends right after its count.
  EXPECT_EQ(CTurnTextArray().SaveBytes(0), Header() + Le32(10) + Wide(kHead0) + Le32(0));

  const std::string path = dir + "/a.dat";
  ASSERT_EQ(list.SaveFile(path, 2), 1);
  EXPECT_EQ(quortest::ReadFile(path), list.SaveBytes(2));
}

TEST_F(DictFile, LengthPrefixGrowsAt255Units) {
  CTurnTextArray list;
  list.push_back(Entry(std::string(254, 'a')));
  list.push_back(Entry(std::string(255, 'b')));
  const std::string bytes = list.SaveBytes(0);
  const std::size_t first = 40 + 4 + Wide(kHead0).size() + 4;
  EXPECT_EQ(bytes.substr(first, 4), Bytes({0xFF, 0xFE, 0xFF, 254}));
  const std::size_t second = first + 4 + 254 * 2;
  EXPECT_EQ(bytes.substr(second, 6), Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}));
  EXPECT_EQ(bytes.size(), second + 6 + 255 * 2);
}

TEST_F(DictFile, ReadsWideAndEightBitTextsAndTakesTheKindFromTheFile) {
  // Kind 1 file: one pair in the wide form, one in the 8-bit forms (ASCII, and
  // "语言" in code page 936 with a 16-bit length after 0xFF).
  const std::string file = Header() + Le32(10) + Wide(kHead1) + Le32(2) + Wide(u"甲") + Wide(u"A") +
                           Bytes({3, 'a', 'b', 'c'}) + Bytes({0xFF, 4, 0, 0xD3, 0xEF, 0xD1, 0xD4});
  const std::string path = Put("pair.dat", file);
  CTurnTextArray list;
  list.push_back(Entry("old"));
  list.m_sTag = "tag";
  int kind = 0;  // whatever the caller passes, the file's kind wins
  ASSERT_EQ(list.ReadFile(path, kind), 1);
  EXPECT_EQ(kind, 1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], Entry("甲", "A"));
  EXPECT_EQ(list[1], Entry("abc", "语言"));
  EXPECT_EQ(list.m_sTag, "");

  // Other header bytes than the format bytes and zeros are not checked.
  std::string odd = file;
  odd[3] = 'x';
  odd[20] = 7;
  CTurnTextArray again;
  ASSERT_EQ(again.ReadFile(Put("odd.dat", odd), kind), 1);
  EXPECT_EQ(again, list);
}

TEST_F(DictFile, RoundTripKeepsTheKindsFields) {
  CTurnTextArray list;
  list.push_back(Entry("一", "二", "三", "四", "五", "六"));
  list.push_back(Entry("", "b", "", "", "", ""));
  for (int kind = 0; kind <= 2; ++kind) {
    const std::string path = dir + "/rt" + std::to_string(kind) + ".dat";
    ASSERT_EQ(list.SaveFile(path, kind), 1);
    CTurnTextArray back;
    int k = -1;
    ASSERT_EQ(back.ReadFile(path, k), 1);
    EXPECT_EQ(k, kind);
    ASSERT_EQ(back.size(), 2u);
    const CTurnText& e = back[0];
    EXPECT_EQ(e.m_sText, "一");
    EXPECT_EQ(e.m_sCadText, kind >= 1 ? "二" : "");
    EXPECT_EQ(e.m_sFontName, kind == 2 ? "三" : "");
    EXPECT_EQ(e.m_sHint, kind == 2 ? "六" : "");
    EXPECT_EQ(back[1].m_sCadText, kind >= 1 ? "b" : "");
  }
  // An empty list reads back empty, of the same kind.
  const std::string path = dir + "/empty.dat";
  ASSERT_EQ(CTurnTextArray().SaveFile(path, 2), 1);
  CTurnTextArray back;
  back.push_back(Entry("x"));
  int k = 0;
  ASSERT_EQ(back.ReadFile(path, k), 1);
  EXPECT_EQ(k, 2);
  EXPECT_TRUE(back.empty());
}

// Every failure answers 0 and leaves the list (and, except for an unknown head, the
// kind) as it was; nothing throws.
TEST_F(DictFile, RefusesMissingForeignOldAndHostileFiles) {
  const std::string good = Header() + Le32(10) + Wide(kHead2) + Le32(1) + Wide(u"a") + Wide(u"b") +
                           Wide(u"c") + Wide(u"d") + Wide(u"e") + Wide(u"f");
  std::string wrongByte = good;
  wrongByte[0] = 'Q';
  struct Case {
    const char* what;
    std::string bytes;
    int kindAfter;  // 0 means "unchanged" (the caller passes 0)
  };
  const Case cases[] = {
      {"version 9", Header() + Le32(9) + Wide(kHead2) + Le32(0), 0},
      {"version -1", Header() + Le32(-1), 0},
      {"wrong first byte", wrongByte, 0},
      {"empty file", std::string(), 0},
      {"foreign head", Header() + Le32(10) + Wide(u"Quorvid软件替换词典 2.0") + Le32(0), -1},
      {"count beyond the file", Header() + Le32(10) + Wide(kHead0) + Le32(0x7FFFFFFF) + Wide(u"a"),
       0},
      {"count of -5", Header() + Le32(10) + Wide(kHead2) + Le32(-5), 0},
      {"count of -1 before entries", Header() + Le32(10) + Wide(kHead0) + Le32(-1) + Wide(u"a"), 0},
      {"count of 1000 with one entry",
       Header() + Le32(10) + Wide(kHead2) + Le32(1000) + std::string(6, '\0'), 0},
      {"more entries than a dictionary may hold",
       Header() + Le32(10) + Wide(kHead0) + Le32(CTurnTextArray::kMaxEntries + 1) +
           std::string(CTurnTextArray::kMaxEntries + 1, '\0'),
       0},
      {"count of 2 with one entry", Header() + Le32(10) + Wide(kHead0) + Le32(2) + Wide(u"a"), 0},
      {"32-bit text length",
       Header() + Le32(10) + Wide(kHead0) + Le32(1) +
           Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}),
       0},
      {"16-bit 8-bit length",
       Header() + Le32(10) + Wide(kHead0) + Le32(1) + Bytes({0xFF, 0xF0, 0xFF, 'a'}), 0},
  };
  for (const Case& c : cases) {
    CTurnTextArray list;
    list.push_back(Entry("keep"));
    int kind = 0;
    EXPECT_EQ(list.ReadFile(Put("bad.dat", c.bytes), kind), 0) << c.what;
    EXPECT_EQ(kind, c.kindAfter) << c.what;
    ASSERT_EQ(list.size(), 1u) << c.what;
    EXPECT_EQ(list[0].m_sText, "keep") << c.what;
  }
  // The good file reads, and every cut of it is refused.
  CTurnTextArray list;
  int kind = 0;
  ASSERT_EQ(list.ReadFile(Put("good.dat", good), kind), 1);
  EXPECT_EQ(list[0], Entry("a", "b", "c", "d", "e", "f"));
  for (std::size_t cut = 1; cut < good.size(); ++cut) {
    CTurnTextArray part;
    part.push_back(Entry("keep"));
    int k = 2;
    EXPECT_EQ(part.ReadFile(Put("cut.dat", good.substr(0, cut)), k), 0) << cut;
    EXPECT_EQ(part.size(), 1u) << cut;
    EXPECT_EQ(k, 2) << cut;
  }
  // A negative count is damage, and is said so.
  std::string why;
  EXPECT_EQ(list.ReadFile(Put("negative.dat", Header() + Le32(10) + Wide(kHead2) + Le32(-5)), kind, &why), 0);
  EXPECT_EQ(why, "词库文件已损坏：" + dir + "/negative.dat");
  why.clear();
  // A missing file, a folder: 0, and only the folder says why.
  EXPECT_EQ(list.ReadFile(dir + "/none.dat", kind, &why), 0);
  EXPECT_EQ(why, "");
  std::filesystem::create_directories(dir + "/folder.dat");
  EXPECT_EQ(list.ReadFile(dir + "/folder.dat", kind, &why), 0);
  EXPECT_NE(why, "");
  EXPECT_EQ(list.size(), 1u);
}

// An entry costs the same memory whatever its texts, so a file of empty entries (a byte
// each) would cost 190 times its size: beyond a free number of entries the memory they
// take is bounded by the file's size. Short real words still read.
TEST_F(DictFile, EmptyEntriesCannotMakeAFileCostFarMoreThanItsSize) {
  auto file = [](int count, const std::string& entry) {
    std::string body;
    body.reserve(static_cast<std::size_t>(count) * entry.size());
    for (int i = 0; i < count; ++i) body += entry;
    return Header() + Le32(10) + Wide(kHead0) + Le32(count) + body;
  };
  const std::string empty8(1, '\0');        // an 8-bit text of length 0
  const std::string word8 = Bytes({2, 'a', 'b'});
  {
    CTurnTextArray list;
    list.push_back(Entry("keep"));
    int kind = 2;
    std::string why;
    const std::size_t before = mallinfo2().uordblks;
    EXPECT_EQ(list.ReadFile(Put("empties.dat", file(1000000, empty8)), kind, &why), 0);
    EXPECT_LT(mallinfo2().uordblks, before + (1u << 20));
    EXPECT_NE(why.find("词条"), std::string::npos) << why;
    EXPECT_EQ(kind, 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_sText, "keep");
  }
  // Up to the free number empty entries read as they always did, and words as short as
  // two letters read in any number a dictionary may hold, at most 100 times the file.
  for (const auto& [count, entry] : {std::pair{CTurnTextArray::kFreeEntries, empty8},
                                     std::pair{300000, word8}}) {
    const std::string bytes = file(count, entry);
    CTurnTextArray list;
    int kind = -1;
    const std::size_t before = mallinfo2().uordblks;
    ASSERT_EQ(list.ReadFile(Put("many.dat", bytes), kind), 1) << count;
    const std::size_t kept = mallinfo2().uordblks - before;
    EXPECT_EQ(kind, 0);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(list.back().m_sText, entry == word8 ? "ab" : "");
    if (count > CTurnTextArray::kFreeEntries) {
      EXPECT_LE(kept, 100 * bytes.size()) << count;
    }
  }
}

TEST_F(DictFile, SavingIntoAnUncreatablePathKeepsTheOldFile) {
  CTurnTextArray list;
  list.push_back(Entry("a"));
  EXPECT_EQ(list.SaveFile(dir + "/no/such/folder/x.dat", 0), 0);
  std::filesystem::create_directories(dir + "/taken");
  EXPECT_EQ(list.SaveFile(dir + "/taken", 0), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/taken"));
}

TEST(TurnTextArray, EqualityIgnoresTheTagAndFollowsOrder) {
  CTurnTextArray a, b;
  a.push_back(Entry("x"));
  a.push_back(Entry("y", "1"));
  b = a;
  b.m_sTag = "other";
  EXPECT_TRUE(a == b);
  std::swap(b[0], b[1]);
  EXPECT_TRUE(a != b);
  b = a;
  b[1].m_sHint = "h";
  EXPECT_TRUE(a != b);
  b[1].m_sHint.clear();
  b[1].m_sText = "Y";  // case counts
  EXPECT_TRUE(a != b);
  b.push_back(Entry("z"));
  EXPECT_TRUE(a != b);
  // Self-assignment changes nothing; Reset empties entries and tag.
  CTurnTextArray& self = a;
  a = self;
  EXPECT_EQ(a.size(), 2u);
  a.m_sTag = "t";
  a.Reset();
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.m_sTag, "");
  EXPECT_EQ(CTurnTextArray::GetFileType("Quorvid软件对照词典 1.0"), 1);
  EXPECT_EQ(CTurnTextArray::GetFileType("quorvid软件对照词典 1.0"), -1);
  EXPECT_EQ(CTurnTextArray::GetFileHeadString(3), "");
}

}  // namespace
