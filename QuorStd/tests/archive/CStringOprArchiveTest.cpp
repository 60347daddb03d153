#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorFullDisk.h"
#include "QuorTestUtil.h"
#include "platform/Archive.h"

using plat::CArchive;

namespace {

using ByteVector = std::vector<uint8_t>;

std::string FileHeader() {
  std::string h(40, '\0');
  for (int i = 0; i < 6; ++i) h[i] = 'P';
  return h;
}

// Sets or clears the obfuscation key setting for one test.
struct KeySetting {
  explicit KeySetting(const char* hex) { setenv("QUORVID_BYTEARRAY_KEY", hex, 1); }
  ~KeySetting() { unsetenv("QUORVID_BYTEARRAY_KEY"); }
};

ByteVector HexToBytes(const std::string& hex) {
  ByteVector b;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    b.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return b;
}

}  // namespace

TEST(ArchiveFiles, EmptyRecordIsHeaderWordAndTag) {
  std::string path = quortest::FreshDir("arfile") + "/rec.dat";
  CArchive* ar = nullptr;
  ASSERT_EQ(CStringOpr::SaveArFile(path, "ABC", ar), 1);
  ASSERT_NE(ar, nullptr);
  EXPECT_EQ(CStringOpr::CloseArFile(ar), 1);
  EXPECT_EQ(ar, nullptr);
  EXPECT_EQ(quortest::ReadFile(path), FileHeader() + std::string(4, '\0') +
                                          "\x03"
                                          "ABC");
  EXPECT_EQ(CStringOpr::CloseArFile(ar), 0);  // nothing open
}

TEST(ArchiveFiles, RecordRoundTripAndOldFileKeptUntilClose) {
  std::string path = quortest::FreshDir("arfile") + "/rec.dat";
  quortest::WriteFile(path, "previous");
  CArchive* ar = nullptr;
  ASSERT_EQ(CStringOpr::SaveArFile(path, "JLayer", ar), 1);
  *ar << int32_t{7} << std::string("图层");
  EXPECT_EQ(quortest::ReadFile(path), "previous");
  ASSERT_EQ(CStringOpr::CloseArFile(ar), 1);

  ASSERT_EQ(CStringOpr::LoadArFile(path, ar), "JLayer");
  ASSERT_NE(ar, nullptr);
  EXPECT_TRUE(ar->IsLoading());
  int32_t v = 0;
  std::string s;
  *ar >> v >> s;
  EXPECT_EQ(v, 7);
  EXPECT_EQ(s, "图层");
  EXPECT_EQ(CStringOpr::CloseArFile(ar), 1);
}

TEST(ArchiveFiles, LoadTestsTheKindByteAlone) {
  std::string dir = quortest::FreshDir("arload");
  std::string odd = "P" + std::string(39, '\x7E') + std::string(4, '\x55') +
                    "\x02"
                    "XY";
  quortest::WriteFile(dir + "/odd.dat", odd);
  CArchive* ar = nullptr;
  EXPECT_EQ(CStringOpr::LoadArFile(dir + "/odd.dat", ar), "XY");
  EXPECT_EQ(CStringOpr::CloseArFile(ar), 1);

  struct Case {
    const char* name;
    std::string content;
  };
  const Case bad[] = {
      {"wrong-kind", "Q" + std::string(43, '\0') +
                         "\x01"
                         "T"},
      {"short-header", "PPPPPP"},
      {"cut-tag", FileHeader() + std::string(4, '\0') +
                      "\x09"
                      "AB"},
      {"cut-word", FileHeader() + "\x01"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    quortest::WriteFile(dir + "/" + c.name, c.content);
    ar = nullptr;
    EXPECT_EQ(CStringOpr::LoadArFile(dir + "/" + c.name, ar), "");
    EXPECT_EQ(ar, nullptr);
  }
  // A missing file or a folder leaves the pointer as it was.
  auto* sentinel = reinterpret_cast<CArchive*>(0x1);
  ar = sentinel;
  EXPECT_EQ(CStringOpr::LoadArFile(dir + "/missing.dat", ar), "");
  EXPECT_EQ(CStringOpr::LoadArFile(dir, ar), "");
  EXPECT_EQ(ar, sentinel);
}

TEST(ArchiveFiles, SaveInMissingFolderFails) {
  CArchive* ar = nullptr;
  EXPECT_EQ(CStringOpr::SaveArFile(quortest::FreshDir("arsave") + "/no/such/rec.dat", "T", ar), 0);
  EXPECT_EQ(ar, nullptr);
}

TEST(ArchiveFiles, AFailedOrAbandonedSaveKeepsTheOldFile) {
  // Files may grow to 1000 bytes in the child, as if the disk then were full.
  enum End { kClose, kAbort };
  struct Case {
    const char* name;
    std::size_t recordBytes;
    End end;
    int endResult;
    bool replaced;
  };
  const Case cases[] = {
      {"record write fails, then close", 5000, kClose, 0, false},
      {"record write fails, then abandon", 5000, kAbort, 1, false},
      {"flush at close fails", 2000, kClose, 0, false},
      {"abandoned after a good write", 100, kAbort, 1, false},
      {"fits", 100, kClose, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = quortest::FreshDir("arfull");
    std::string path = dir + "/rec.dat";
    quortest::WriteFile(path, "previous record");
    int code = quortest::RunWithFileSizeLimit(1000, [&] {
      CArchive* ar = nullptr;
      if (CStringOpr::SaveArFile(path, "T", ar) != 1 || !ar) return 1;
      try {
        std::string record(c.recordBytes, 'x');
        ar->Write(record.data(), record.size());
      } catch (const plat::CException&) {
        if (c.recordBytes < 4096) return 2;  // only a write past the buffer reaches the file
      }
      int r = c.end == kClose ? CStringOpr::CloseArFile(ar) : CStringOpr::AbortArFile(ar);
      if (ar) return 3;
      return r == c.endResult ? 0 : 4;
    });
    EXPECT_EQ(code, 0);
    std::string content = quortest::ReadFile(path);
    if (c.replaced)
      EXPECT_EQ(content.size(), 46 + c.recordBytes);
    else
      EXPECT_EQ(content, "previous record");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
  }
  CArchive* none = nullptr;
  EXPECT_EQ(CStringOpr::AbortArFile(none), 0);
}

TEST(ArchiveStrings, EmptyRecordIsNinetySixDigitsAndLoadsBack) {
  CArchive* ar = nullptr;
  ASSERT_EQ(CStringOpr::SaveArStringBegin("ABC", ar), 1);
  std::string text;
  ASSERT_EQ(CStringOpr::SaveArString(text, ar), 1);
  EXPECT_EQ(ar, nullptr);
  ASSERT_EQ(text.size(), 96u);
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);

  // The digits carry the obfuscated archive: passing them through the same step
  // once more gives the string header, the word 0 and the tag.
  plat::CMemFile mem;
  CStringOpr::SaveByteArrayToFile(HexToBytes(text), &mem);
  std::string want = std::string("\x18") + std::string(5, '\x16') + std::string(34, '\0') +
                     std::string(4, '\0') +
                     "\x03"
                     "ABC";
  EXPECT_EQ(mem.ToString(), want);

  EXPECT_EQ(CStringOpr::LoadArString(text, ar), "ABC");
  ASSERT_NE(ar, nullptr);
  EXPECT_EQ(ar->BytesLeft(), 0u);
  EXPECT_EQ(CStringOpr::LoadArStringEnd(ar), 1);
}

TEST(ArchiveStrings, RecordTravelsAsText) {
  CArchive* ar = nullptr;
  ASSERT_EQ(CStringOpr::SaveArStringBegin("CTableParam", ar), 1);
  std::vector<std::string> names = {"甲", "b", std::string(300, 'c')};
  *ar << 2.5;
  CStringOpr::ESerialize(*ar, names);
  std::string text;
  ASSERT_EQ(CStringOpr::SaveArString(text, ar), 1);

  ASSERT_EQ(CStringOpr::LoadArString(text, ar), "CTableParam");
  double d = 0;
  std::vector<std::string> back;
  *ar >> d;
  EXPECT_EQ(CStringOpr::ESerialize(*ar, back), 1);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(back, names);
  EXPECT_EQ(CStringOpr::LoadArStringEnd(ar), 1);
}

TEST(ArchiveStrings, BadTextsGiveAnEmptyTag) {
  CArchive* ar = nullptr;
  ASSERT_EQ(CStringOpr::SaveArStringBegin("ABC", ar), 1);
  std::string good;
  ASSERT_EQ(CStringOpr::SaveArString(good, ar), 1);

  auto* sentinel = reinterpret_cast<CArchive*>(0x1);
  ar = sentinel;
  EXPECT_EQ(CStringOpr::LoadArString("", ar), "");
  EXPECT_EQ(CStringOpr::LoadArString(good.substr(0, 78), ar), "");  // fewer than 40 bytes
  EXPECT_EQ(ar, sentinel);

  std::string wrongKind = good;
  wrongKind[0] = wrongKind[0] == '0' ? '1' : '0';
  EXPECT_EQ(CStringOpr::LoadArString(wrongKind, ar), "");
  EXPECT_EQ(ar, nullptr);

  // Lower-case letters are not digits here, and a cut tag is refused.
  std::string lower = good;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower != good) {
    EXPECT_EQ(CStringOpr::LoadArString(lower, ar), "");
    EXPECT_EQ(ar, nullptr);
  }
  EXPECT_EQ(CStringOpr::LoadArString(good.substr(0, 92), ar), "");
  EXPECT_EQ(ar, nullptr);
}

TEST(ByteArrays, ObfuscationIsSelfInverseAndChangesEveryByte) {
  ByteVector all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  for (ByteVector key : {ByteVector{0x00}, ByteVector{0xFF, 0x12, 0x80}}) {
    ByteVector data = all;
    CStringOpr::EncryptByteData(data.data(), data.size(), key.data(), static_cast<int>(key.size()));
    for (int i = 0; i < 256; ++i) EXPECT_NE(data[i], all[i]) << "byte " << i;
    CStringOpr::EncryptByteData(data.data(), data.size(), key.data(), static_cast<int>(key.size()));
    EXPECT_EQ(data, all);
  }
  ByteVector data = all;
  CStringOpr::EncryptByteData(data.data(), data.size(), data.data(), 0);  // no key: nothing happens
  EXPECT_EQ(data, all);
}

TEST(ByteArrays, FileFormWithTheDefaultKey) {
  std::string path = quortest::FreshDir("bytes") + "/a.bin";
  ByteVector original;
  for (int i = 0; i < 18; ++i) original.push_back(static_cast<uint8_t>(i * 17));
  ASSERT_EQ(CStringOpr::SaveByteArrayToFile(original, path), 1);
  // Every deliverable reads these files: the stored bytes must not change.
  ByteVector want = {0x8D, 0x86, 0x5F, 0x14, 0x63, 0xD8, 0x1D, 0x5E, 0x71,
                0x46, 0x33, 0x30, 0x4E, 0x5A, 0x33, 0x47, 0xED, 0xA6};
  std::string stored = quortest::ReadFile(path);
  EXPECT_EQ(ByteVector(stored.begin(), stored.end()), want);
  ByteVector back = {1, 2};
  CStringOpr::ReadFileToByteArray(path, back);
  EXPECT_EQ(back, original);

  // The pointer form scrambles the caller's buffer; the array form does not.
  ByteVector buffer = original;
  ASSERT_EQ(CStringOpr::SaveByteArrayToFile(buffer.data(), buffer.size(), path), 1);
  EXPECT_EQ(buffer, want);
}

TEST(ByteArrays, KeyComesFromTheSetting) {
  std::string path = quortest::FreshDir("bytes") + "/k.bin";
  {
    KeySetting key("00");
    ASSERT_EQ(CStringOpr::SaveByteArrayToFile(ByteVector{0x00, 0x12}, path), 1);
    EXPECT_EQ(quortest::ReadFile(path), "\x77\xC9");  // nibbles swapped by the table alone
    ByteVector back;
    CStringOpr::ReadFileToByteArray(path, back);
    EXPECT_EQ(back, (ByteVector{0x00, 0x12}));
  }
  KeySetting invalid("xyz");  // not hexadecimal: the default key is used
  ASSERT_EQ(CStringOpr::SaveByteArrayToFile(ByteVector{0x00}, path), 1);
  EXPECT_EQ(quortest::ReadFile(path), "\x8D");
}

TEST(ByteArrays, EmptyArraysAndMissingFiles) {
  std::string dir = quortest::FreshDir("bytes");
  EXPECT_EQ(CStringOpr::SaveByteArrayToFile(ByteVector{}, dir + "/empty.bin"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/empty.bin"));
  plat::CMemFile mem;
  CStringOpr::SaveByteArrayToFile(ByteVector{}, &mem);
  EXPECT_EQ(mem.GetLength(), 0u);
  ByteVector keep = {5, 6};
  CStringOpr::ReadFileToByteArray(dir + "/missing.bin", keep);
  EXPECT_EQ(keep, (ByteVector{5, 6}));
}

TEST(ByteArrays, MemoryFileReadsFromItsPositionWithAlignedKey) {
  ByteVector original;
  for (int i = 0; i < 45; ++i) original.push_back(static_cast<uint8_t>(i * 7 + 3));
  for (uint64_t start : {0u, 5u, 16u, 21u, 45u}) {
    SCOPED_TRACE(start);
    plat::CMemFile mem;
    CStringOpr::SaveByteArrayToFile(original, &mem);
    mem.Seek(static_cast<int64_t>(start), plat::CFile::begin);
    ByteVector back = {9, 9, 9};
    CStringOpr::ReadFileToByteArray(&mem, back);
    EXPECT_EQ(back, ByteVector(original.begin() + static_cast<std::ptrdiff_t>(start), original.end()));
  }
  // Written in two pieces at different positions, the file still reads whole.
  plat::CMemFile mem;
  CStringOpr::SaveByteArrayToFile(ByteVector(original.begin(), original.begin() + 7), &mem);
  CStringOpr::SaveByteArrayToFile(ByteVector(original.begin() + 7, original.end()), &mem);
  mem.SeekToBegin();
  ByteVector whole;
  CStringOpr::ReadFileToByteArray(&mem, whole);
  EXPECT_EQ(whole, original);
}

// ---- archive forms of platform types ----

namespace {

ByteVector StoreWith(const std::function<void(CArchive&)>& f) {
  plat::CMemFile mem;
  CArchive ar(&mem, CArchive::store);
  f(ar);
  ar.Close();
  return ByteVector(mem.Data(), mem.Data() + mem.GetLength());
}

}  // namespace

TEST(ArchiveForms, BitmapHeaderAndRows) {
  uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  plat::BITMAP bm;
  bm.bmType = 0, bm.bmWidth = 3, bm.bmHeight = 2, bm.bmWidthBytes = 4, bm.bmPlanes = 1,
  bm.bmBitsPixel = 8;
  bm.bmBits = rows;
  ByteVector b = StoreWith([&](CArchive& ar) { EXPECT_EQ(CStringOpr::ESerialize(ar, bm), 1); });
  ByteVector want = {0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(b, want);

  plat::CMemFile mem(want.data(), want.size());
  CArchive ar(&mem, CArchive::load);
  plat::BITMAP back;
  ASSERT_EQ(CStringOpr::ESerialize(ar, back), 1);
  EXPECT_EQ(back.bmWidth, 3);
  EXPECT_EQ(back.bmBitsPixel, 8);
  ASSERT_NE(back.bmBits, nullptr);
  EXPECT_EQ(std::memcmp(back.bmBits, rows, 8), 0);
  std::free(back.bmBits);
}

TEST(ArchiveForms, BitmapSizesFromTheFileAreChecked) {
  struct Case {
    const char* what;
    int32_t height, widthBytes;
  };
  const Case cases[] = {{"negative height", -2, 4},
                        {"negative row size", 2, -4},
                        {"more rows than data", 0x7FFFFFFF, 0x7FFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ByteVector b = StoreWith([&](CArchive& ar) {
      ar << int32_t{0} << int32_t{1} << c.height << c.widthBytes << uint16_t{1} << uint16_t{8};
    });
    b.insert(b.end(), 8, 0xAB);
    plat::CMemFile mem(b.data(), b.size());
    CArchive ar(&mem, CArchive::load);
    plat::BITMAP back;
    EXPECT_EQ(CStringOpr::ESerialize(ar, back), 0);
    EXPECT_EQ(back.bmBits, nullptr);
  }
}

TEST(ArchiveForms, ByteAndStringArraysUseA32BitCount) {
  ByteVector bytes = {7, 8};
  std::vector<std::string> texts = {"a", ""};
  ByteVector b = StoreWith([&](CArchive& ar) {
    CStringOpr::ESerialize(ar, bytes);
    CStringOpr::ESerialize(ar, texts);
  });
  EXPECT_EQ(b, (ByteVector{2, 0, 0, 0, 7, 8, 2, 0, 0, 0, 1, 'a', 0}));

  struct Case {
    const char* what;
    ByteVector data;
    bool strings;
    int result;
  };
  const Case cases[] = {
      {"bytes", {2, 0, 0, 0, 7, 8}, false, 1},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 1}, false, 0},
      {"2^31 count", {0, 0, 0, 0x80, 1, 2}, false, 0},
      {"count beyond data", {0xE8, 0x03, 0, 0, 1, 2, 3}, false, 0},
      {"strings", {2, 0, 0, 0, 1, 'a', 0}, true, 1},
      {"string count beyond data", {0x10, 0, 0, 0, 1, 'a'}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::CMemFile mem(c.data.data(), c.data.size());
    CArchive ar(&mem, CArchive::load);
    if (c.strings) {
      std::vector<std::string> out = {"old"};
      EXPECT_EQ(CStringOpr::ESerialize(ar, out), c.result);
      if (c.result) {
        EXPECT_EQ(out, (std::vector<std::string>{"a", ""}));
      }
    } else {
      ByteVector out = {1};
      EXPECT_EQ(CStringOpr::ESerialize(ar, out), c.result);
      if (c.result) {
        EXPECT_EQ(out, (ByteVector{7, 8}));
      }
    }
  }
}
