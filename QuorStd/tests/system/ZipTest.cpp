#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ZipKit.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Entropy.h"
#include "platform/NumText.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;
using quortest::ReadFile;
using quortest::WriteFile;

namespace {

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A stored (uncompressed) archive with the names exactly as given, as other tools may
// write them.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out, central;
  for (const auto& [name, data] : entries) {
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint32_t crc = Crc32(data);
    out += "PK\x03\x04";
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, 0);  // stored
    Put16(out, 0);
    Put16(out, 0x21);
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(data.size()));
    Put32(out, static_cast<uint32_t>(data.size()));
    Put16(out, static_cast<unsigned>(name.size()));
    Put16(out, 0);
    out += name + data;
    central += "PK\x01\x02";
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0x21);
    Put32(central, crc);
    Put32(central, static_cast<uint32_t>(data.size()));
    Put32(central, static_cast<uint32_t>(data.size()));
    Put16(central, static_cast<unsigned>(name.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, name.back() == '/' ? 0x10 : 0);
    Put32(central, offset);
    central += name;
  }
  uint32_t cdOffset = static_cast<uint32_t>(out.size());
  out += central;
  out += "PK\x05\x06";
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<unsigned>(entries.size()));
  Put16(out, static_cast<unsigned>(entries.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, cdOffset);
  Put16(out, 0);
  return out;
}

std::vector<std::string> EntryNames(const std::string& archive) {
  std::vector<std::string> names;
  HZIP h = OpenZipU(archive, 0, ZIP_FILENAME);
  if (!h) return names;
  ZIPENTRY e;
  GetZipItemW(h, -1, &e);
  for (int i = 0, n = e.index; i < n; ++i) {
    if (GetZipItemW(h, i, &e) == ZR_OK) names.push_back(e.name);
  }
  CloseZipU(h);
  return names;
}

std::string Binary(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

TEST(IsZipFile, TestsTheLocalHeaderSignature) {
  std::string dir = quortest::FreshDir("iszip");
  WriteFile(dir + "/empty", "");
  WriteFile(dir + "/three", std::string("PK\x03", 3));
  WriteFile(dir + "/text", "PKZIP is a name, not an archive");
  WriteFile(dir + "/sig", std::string("PK\x03\x04", 4));
  WriteFile(dir + "/real.zip", StoredZip({{"a.txt", "a"}}));
  struct Case {
    std::string path;
    int expected;
  } cases[] = {{dir + "/missing", 0}, {dir + "/empty", 0}, {dir + "/three", 0}, {dir + "/text", 0},
               {dir, 0},              {dir + "/sig", 1},   {dir + "/real.zip", 1}};
  for (const Case& c : cases) EXPECT_EQ(CStringOpr::IsZipFile(c.path), c.expected) << c.path;
}

TEST(ZipFile, PacksUnpacksAndDeletesTheSourceOnlyOnSuccess) {
  std::string dir = quortest::FreshDir("zipfile");
  const std::string data = Binary(300 * 1024);
  WriteFile(dir + "/src.bin", data);
  WriteFile(dir + "/pack.zip", "stale archive");
  WriteFile(dir + "/out.bin", "stale target");

  ASSERT_EQ(CStringOpr::ZipFile(dir + "/src.bin", dir + "/pack.zip"), 1);
  EXPECT_FALSE(fs::exists(dir + "/src.bin"));
  EXPECT_EQ(CStringOpr::IsZipFile(dir + "/pack.zip"), 1);
  EXPECT_EQ(EntryNames(dir + "/pack.zip"), std::vector<std::string>{"file.dat"});
  EXPECT_LT(fs::file_size(dir + "/pack.zip"), data.size() + 1024);

  ASSERT_EQ(CStringOpr::UnZipFile(dir + "\\pack.zip", dir + "/out.bin"), 1);
  EXPECT_EQ(ReadFile(dir + "/out.bin"), data);

  // Nothing but the results is left in the folder.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"out.bin", "pack.zip"}));
}

TEST(ZipFile, FailureKeepsTheSourceAndLeavesNoStaleArchive) {
  std::string dir = quortest::FreshDir("zipfail");
  WriteFile(dir + "/src.txt", "keep me");
  EXPECT_EQ(CStringOpr::ZipFile(dir + "/src.txt", dir + "/no/such/folder/a.zip"), 0);
  EXPECT_EQ(ReadFile(dir + "/src.txt"), "keep me");

  WriteFile(dir + "/old.zip", "stale");
  EXPECT_EQ(CStringOpr::ZipFile(dir + "/missing.txt", dir + "/old.zip"), 0);
  EXPECT_FALSE(fs::exists(dir + "/old.zip"));

  // An empty source packs and unpacks as an empty file.
  WriteFile(dir + "/empty", "");
  ASSERT_EQ(CStringOpr::ZipFile(dir + "/empty", dir + "/e.zip"), 1);
  ASSERT_EQ(CStringOpr::UnZipFile(dir + "/e.zip", dir + "/e.out"), 1);
  EXPECT_EQ(ReadFile(dir + "/e.out"), "");
}

// A small archive of a large file unpacks only within the setting's bound; over it
// nothing is written and an older target stays.
TEST(ZipFile, UnpackingIsBoundedByTheLimitSetting) {
  std::string dir = quortest::FreshDir("zipbound");
  WriteFile(dir + "/zeros.bin", std::string(3 << 20, '\0'));
  ASSERT_EQ(CStringOpr::ZipFile(dir + "/zeros.bin", dir + "/z.zip"), 1);
  ASSERT_LT(fs::file_size(dir + "/z.zip"), 64u * 1024u);
  WriteFile(dir + "/out.bin", "older");
  const std::string ini = STDGlobeInfo()->GetSettFile();
  plat::WritePrivateProfileString("Files", "UnzipLimitMB", "2", ini.c_str());
  EXPECT_EQ(UnzipBudget(dir), uint64_t(2) << 20);
  {
    // A run without a window learns why nothing came out, and which setting says so.
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    EXPECT_EQ(CStringOpr::UnZipFile(dir + "/z.zip", dir + "/out.bin"), 0);
    ASSERT_EQ(ui.diagnostics.size(), 1u);
    EXPECT_NE(ui.diagnostics[0].find("UnzipLimitMB"), std::string::npos) << ui.diagnostics[0];
    EXPECT_NE(ui.diagnostics[0].find("z.zip"), std::string::npos) << ui.diagnostics[0];
    EXPECT_TRUE(ui.messages.empty());
  }
  EXPECT_FALSE(fs::exists(dir + "/out.bin"));
  plat::WritePrivateProfileString("Files", "UnzipLimitMB", "3.5", ini.c_str());
  {
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    EXPECT_EQ(CStringOpr::UnZipFile(dir + "/z.zip", dir + "/out.bin"), 1);
    EXPECT_TRUE(ui.diagnostics.empty());
  }
  EXPECT_EQ(fs::file_size(dir + "/out.bin"), 3u << 20);
  plat::WritePrivateProfileString("Files", "UnzipLimitMB", nullptr, ini.c_str());
  // Without the setting: 1 GiB, or less when the disk has less free.
  EXPECT_LE(UnzipBudget(dir), uint64_t(1) << 30);
  EXPECT_GT(UnzipBudget(dir), 0u);
}

TEST(ZipFile, PackingAFileOntoItsOwnPathKeepsTheArchive) {
  std::string dir = quortest::FreshDir("zipinplace");
  const std::string data = Binary(4096);
  for (const std::string& archive : {dir + "/same.bin", dir + "/./same.bin", dir + "\\same.bin"}) {
    WriteFile(dir + "/same.bin", data);
    ASSERT_EQ(CStringOpr::ZipFile(dir + "/same.bin", archive), 1) << archive;
    ASSERT_EQ(CStringOpr::IsZipFile(dir + "/same.bin"), 1) << archive;
    ASSERT_EQ(CStringOpr::UnZipFile(dir + "/same.bin", dir + "/back.bin"), 1) << archive;
    EXPECT_EQ(ReadFile(dir + "/back.bin"), data) << archive;
  }
}

TEST(ZipFile, ExistingFilesAreFoundWithoutRegardToCase) {
  std::string dir = quortest::FreshDir("zipcase");
  fs::create_directories(dir + "/Sub");
  WriteFile(dir + "/Sub/Data.BIN", "payload");
  ASSERT_EQ(CStringOpr::ZipFile(dir + "\\sub\\data.bin", dir + "/Sub/Pack.zip"), 1);
  EXPECT_FALSE(fs::exists(dir + "/Sub/Data.BIN"));
  EXPECT_EQ(CStringOpr::IsZipFile(dir + "/SUB/PACK.ZIP"), 1);
  ASSERT_EQ(CStringOpr::UnZipFile(dir + "/sub/pack.ZIP", dir + "/out.bin"), 1);
  EXPECT_EQ(ReadFile(dir + "/out.bin"), "payload");
}

TEST(UnZipFile, TakesTheFirstEntryAndReportsFailures) {
  std::string dir = quortest::FreshDir("unzip");
  WriteFile(dir + "/multi.zip", StoredZip({{"first.txt", "one"}, {"second.txt", "two"}}));
  ASSERT_EQ(CStringOpr::UnZipFile(dir + "/multi.zip", dir + "/t"), 1);
  EXPECT_EQ(ReadFile(dir + "/t"), "one");

  struct Case {
    const char* name;
    std::string bytes;
  } bad[] = {
      {"not a zip", "plain text"},
      {"folder first", StoredZip({{"dir/", ""}, {"dir/a.txt", "a"}})},
      {"no entries", StoredZip({})},
      {"truncated", StoredZip({{"a.txt", std::string(100, 'x')}}).substr(0, 60)},
  };
  for (const Case& c : bad) {
    WriteFile(dir + "/bad.zip", c.bytes);
    WriteFile(dir + "/stale", "stale");
    EXPECT_EQ(CStringOpr::UnZipFile(dir + "/bad.zip", dir + "/stale"), 0) << c.name;
    EXPECT_FALSE(fs::exists(dir + "/stale")) << c.name;
  }
  EXPECT_EQ(CStringOpr::UnZipFile(dir + "/missing.zip", dir + "/x"), 0);
  EXPECT_FALSE(fs::exists(dir + "/x"));
}

TEST(UnZipFile, RejectsAnEntryThatFailsItsCheck) {
  std::string dir = quortest::FreshDir("unzip-crc");
  std::string zip = StoredZip({{"a.txt", "hello world"}});
  zip[30 + 5] = 'X';  // flip a data byte; the stored CRC no longer fits
  WriteFile(dir + "/crc.zip", zip);
  EXPECT_EQ(CStringOpr::UnZipFile(dir + "/crc.zip", dir + "/out"), 0);
  EXPECT_FALSE(fs::exists(dir + "/out"));
}

TEST(ZipKit, ReadsBackslashNamesAsSlashes) {
  std::string dir = quortest::FreshDir("zipkit-names");
  WriteFile(dir + "/w.zip", StoredZip({{"dir\\sub\\a.txt", "a"}, {"plain.txt", "p"}}));
  EXPECT_EQ(EntryNames(dir + "/w.zip"), (std::vector<std::string>{"dir/sub/a.txt", "plain.txt"}));
}

TEST(ZipKit, EntryNamesNeverLeaveTheTargetFolder) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"a/b.txt", "/t/a/b.txt"},     {"a\\b.txt", "/t/a/b.txt"},   {"./a//b.txt", "/t/a/b.txt"},
      {"../evil", ""},               {"a/../../evil", ""},         {"a\\..\\..\\evil", ""},
      {"/etc/passwd", ""},           {"\\etc\\passwd", ""},        {"C:\\Windows\\x", ""},
      {"", ""},                      {".", ""},                    {"a/..b/c", "/t/a/..b/c"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZipEntryPathBelow("/t/", c.name), c.expected) << c.name;

  // A relative target may not climb out of the current folder either.
  std::string dir = quortest::FreshDir("zipkit-unsafe");
  WriteFile(dir + "/a.zip", StoredZip({{"a.txt", "a"}}));
  HZIP h = OpenZipU(dir + "/a.zip", 0, ZIP_FILENAME);
  ASSERT_TRUE(h);
  EXPECT_TRUE(IsZipHandleU(h));
  EXPECT_EQ(UnzipItem(h, 0, "../../escaped.txt", 0, ZIP_FILENAME), static_cast<ZRESULT>(ZR_UNSAFE));
  EXPECT_EQ(UnzipItem(h, 1, dir + "/x", 0, ZIP_FILENAME), static_cast<ZRESULT>(ZR_NOTFOUND));
  EXPECT_EQ(UnzipItem(h, 0, dir + "/sub/dir/a.txt", 0, ZIP_FILENAME), static_cast<ZRESULT>(ZR_OK));
  EXPECT_EQ(ReadFile(dir + "/sub/dir/a.txt"), "a");
  EXPECT_EQ(CloseZip(h), static_cast<ZRESULT>(ZR_OK));
}

class CwdGuard {
 public:
  explicit CwdGuard(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~CwdGuard() { fs::current_path(old_); }

 private:
  fs::path old_;
};

TEST(AddFolderContent, AddsTheTreeRelativeToTheRootInOrder) {
  std::string root = quortest::FreshDir("folder-root");
  WriteFile(root + "/top/sub/f.txt", "deep");
  WriteFile(root + "/top/b.txt", "bee");
  WriteFile(root + "/top/a.txt", "ay");
  fs::create_directories(root + "/top/empty");
  fs::create_directory_symlink(root, root + "/top/sub/loop");  // a link back up is left out
  // Files are read from the root, not from the current folder of the process.
  std::string elsewhere = quortest::FreshDir("folder-cwd");
  WriteFile(elsewhere + "/top/a.txt", "wrong file");
  CwdGuard cwd(elsewhere);

  std::string zip = quortest::FreshDir("folder-out") + "/tree.zip";
  HZIP h = CreateZipZ(zip, 0, ZIP_FILENAME);
  ASSERT_TRUE(h);
  EXPECT_FALSE(IsZipHandleU(h));
  EXPECT_FALSE(fs::exists(zip));  // appears only when closed
  EXPECT_TRUE(AddFolderContent(h, root + "\\", "top"));
  ASSERT_EQ(CloseZip(h), static_cast<ZRESULT>(ZR_OK));

  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"top/", "top/a.txt", "top/b.txt", "top/empty/",
                                                       "top/sub/", "top/sub/f.txt"}));
  std::string out = quortest::FreshDir("folder-x");
  HZIP r = OpenZipU(zip, 0, ZIP_FILENAME);
  ASSERT_TRUE(r);
  ZIPENTRY e;
  ASSERT_EQ(GetZipItemW(r, 1, &e), static_cast<ZRESULT>(ZR_OK));
  EXPECT_FALSE(e.folder);
  EXPECT_EQ(e.uncSize, 2);
  ASSERT_EQ(UnzipItem(r, 1, ZipEntryPathBelow(out, e.name), 0, ZIP_FILENAME), static_cast<ZRESULT>(ZR_OK));
  ASSERT_EQ(GetZipItemW(r, 5, &e), static_cast<ZRESULT>(ZR_OK));
  ASSERT_EQ(UnzipItem(r, 5, ZipEntryPathBelow(out, e.name), 0, ZIP_FILENAME), static_cast<ZRESULT>(ZR_OK));
  ASSERT_EQ(GetZipItemW(r, 0, &e), static_cast<ZRESULT>(ZR_OK));
  EXPECT_TRUE(e.folder);
  CloseZipU(r);
  EXPECT_EQ(ReadFile(out + "/top/a.txt"), "ay");
  EXPECT_EQ(ReadFile(out + "/top/sub/f.txt"), "deep");
}

TEST(AddFolderContent, NullFolderAddsTheRootContentAndAMissingFolderFails) {
  std::string root = quortest::FreshDir("folder-null");
  WriteFile(root + "/sub/f.txt", "x");
  std::string zip = quortest::FreshDir("folder-null-out") + "/n.zip";
  HZIP h = CreateZipZ(zip, 0, ZIP_FILENAME);
  ASSERT_TRUE(h);
  EXPECT_TRUE(AddFolderContent(h, root, nullptr));
  EXPECT_FALSE(AddFolderContent(h, root, "missing"));
  CloseZipZ(h);
  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"sub/", "sub/f.txt", "missing/"}));
}

}  // namespace

TEST(ZipKit, MemoryEntriesCarryTheRunClockAndReadBackInAPeer) {
  const std::string dir = quortest::FreshDir("zip-memory");
  const std::string zip = dir + "/parts.zip";
  const time_t fixed = 1767225600 + 3 * 3600 + 25 * 60 + 14;  // 2026-01-01 03:25:14 UTC
  plat::FixClock(std::chrono::system_clock::from_time_t(fixed));
  HZIP h = CreateZipZ(zip, 0, ZIP_FILENAME);
  ASSERT_TRUE(h);
  const std::string big = Binary(3 << 20);  // written in more than one piece
  EXPECT_EQ(ZipAdd(h, "[Content_Types].xml", "<Types/>", 0, ZIP_MEMORY), static_cast<ZRESULT>(ZR_OK));
  EXPECT_EQ(ZipAdd(h, "xl/media/big.bin", big, 0, ZIP_MEMORY), static_cast<ZRESULT>(ZR_OK));
  EXPECT_EQ(ZipAdd(h, "empty.txt", "", 0, ZIP_MEMORY), static_cast<ZRESULT>(ZR_OK));
  ASSERT_EQ(CloseZipZ(h), static_cast<ZRESULT>(ZR_OK));
  plat::UnfixClock();

  struct tm lt {};
  localtime_r(&fixed, &lt);
  std::string out;
  ASSERT_EQ(quortest::RunPython("import zipfile, zlib\n"
                                "z = zipfile.ZipFile(r'" + zip + "')\n"
                                "assert z.testzip() is None\n"
                                "for i in z.infolist():\n"
                                "  d = z.read(i)\n"
                                "  print(i.filename, len(d), '%08x' % zlib.crc32(d), i.compress_type, *i.date_time)\n",
                                out),
            0)
      << out;
  const std::string when = plat::CFormat(" 8 %d %d %d %d %d %d\n", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday,
                                         lt.tm_hour, lt.tm_min, lt.tm_sec & ~1);
  EXPECT_EQ(out, "[Content_Types].xml 8 " + plat::CFormat("%08x", Crc32("<Types/>")) + when +
                     "xl/media/big.bin " + std::to_string(big.size()) + plat::CFormat(" %08x", Crc32(big)) + when +
                     "empty.txt 0 00000000" + when);
}

TEST(ZipKit, AnArchiveThatReplacesAFileKeepsItsPermissions) {
  const std::string dir = quortest::FreshDir("zip-mode");
  const std::string kept = dir + "/private.zip", fresh = dir + "/fresh.zip";
  WriteFile(kept, "old");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (const std::string& path : {kept, fresh}) {
    HZIP h = CreateZipZ(path, 0, ZIP_FILENAME);
    ASSERT_TRUE(h);
    ASSERT_EQ(ZipAdd(h, "a.txt", "new", 0, ZIP_MEMORY), static_cast<ZRESULT>(ZR_OK));
    if (path == kept) {
      EXPECT_EQ(ReadFile(kept), "old");  // the old file stays until the close
    }
    ASSERT_EQ(CloseZipZ(h), static_cast<ZRESULT>(ZR_OK));
  }
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(static_cast<mode_t>(fs::status(fresh).permissions()), 0666 & ~mask);
  std::string data;
  ASSERT_EQ(UnzipFirstEntryInMemory(ReadFile(kept), data, 100), static_cast<ZRESULT>(ZR_OK));
  EXPECT_EQ(data, "new");
}
