#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "QuorFakeBatchWindow.h"
#include "QcFileRun.h"
#include "QuorStd/ZipKit.h"
#include "QuorFullDisk.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

namespace fs = std::filesystem;
using FakeProgress = quortest::FakeBatchWindow;
using qcfiletest::FileRun;
using quortest::FreshDir;
using quortest::ReadFile;
using quortest::WriteFile;

unsigned long Crc32(const std::string& data) {
  unsigned long crc = 0xFFFFFFFFul;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFFul;
}

// A stored (uncompressed) archive with exactly the given names, whatever they hold:
// the kit refuses to write unsafe names, so hostile archives are made by hand.
std::string HandMadeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto u16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::string& s, unsigned long v) {
    u16(s, v & 0xFFFF);
    u16(s, (v >> 16) & 0xFFFF);
  };
  std::string body, central;
  for (const auto& [name, data] : entries) {
    const unsigned long crc = Crc32(data);
    const unsigned long offset = body.size();
    body += "PK\3\4";
    u16(body, 20), u16(body, 0), u16(body, 0), u16(body, 0), u16(body, 0x21);
    u32(body, crc), u32(body, data.size()), u32(body, data.size());
    u16(body, name.size()), u16(body, 0);
    body += name + data;
    central += "PK\1\2";
    u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0), u16(central, 0),
        u16(central, 0x21);
    u32(central, crc), u32(central, data.size()), u32(central, data.size());
    u16(central, name.size()), u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0);
    u32(central, 0), u32(central, offset);
    central += name;
  }
  std::string end = "PK\5\6";
  u16(end, 0), u16(end, 0), u16(end, entries.size()), u16(end, entries.size());
  u32(end, central.size()), u32(end, body.size()), u16(end, 0);
  return body + central + end;
}

std::vector<std::string> EntryNames(const std::string& archive) {
  std::vector<std::string> names;
  HZIP h = OpenZipU(archive, 0, ZIP_FILENAME);
  if (!h) return names;
  ZIPENTRY all;
  GetZipItemW(h, -1, &all);
  for (int i = 0; i < all.index; ++i) {
    ZIPENTRY e;
    if (GetZipItemW(h, i, &e) == ZR_OK) names.push_back(e.name);
  }
  CloseZipU(h);
  return names;
}

class Archives : public FileRun {};

TEST_F(Archives, PackAndUnpackKeepTheTreeWithSlashNamesAndTheCurrentFolder) {
  const std::string dir = FreshDir("zip-round");
  WriteFile(dir + "/src/a.txt", "alpha");
  WriteFile(dir + "/src/sub/deep/b.txt", "beta");
  WriteFile(dir + "/src/.hidden", "h");
  fs::create_directories(dir + "/out");
  const fs::path before = fs::current_path();
  ASSERT_EQ(Run({"print(qc('ZipFile', " + Lit(dir + "/t.zip") + ", " + Lit(dir + "\\src") + "))",
                 "print(qc('UnZipFile', " + Lit(dir + "/t.zip") + ", " + Lit(dir + "/out/") + "))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(EntryNames(dir + "/t.zip"),
            (std::vector<std::string>{".hidden", "a.txt", "sub/deep/b.txt"}));
  EXPECT_EQ(ReadFile(dir + "/out/sub/deep/b.txt"), "beta");
  EXPECT_EQ(ReadFile(dir + "/out/.hidden"), "h");
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(Archives, EntriesThatLeaveTheTargetAreRefusedAndTheRestExtracted) {
  const std::string dir = FreshDir("zip-slip");
  fs::create_directories(dir + "/target");
  fs::create_directories(dir + "/outside");
  fs::create_symlink(dir + "/outside", dir + "/target/link");
  WriteFile(dir + "/evil.zip",
            HandMadeZip({{"../escaped.txt", "x"},
                         {"ok/../../escaped2.txt", "x"},
                         {dir + "/outside/abs.txt", "x"},
                         {"link/through.txt", "x"},
                         {"link/made/", ""},
                         {"link/", ""},
                         {"good/file.txt", "fine"}}));
  ASSERT_EQ(Run({"print(qc('UnZipFile', " + Lit(dir + "/evil.zip") + ", " + Lit(dir + "/target") + "))"}),
            1)
      << out.m_sError;
  // Partly refused: not a success, but the sound entry is there.
  EXPECT_EQ(lines, (std::vector<std::string>{"0"}));
  EXPECT_EQ(ReadFile(dir + "/target/good/file.txt"), "fine");
  EXPECT_FALSE(fs::exists(dir + "/escaped.txt"));
  EXPECT_FALSE(fs::exists(dir + "/escaped2.txt"));
  EXPECT_FALSE(fs::exists(dir + "/outside/abs.txt"));
  EXPECT_FALSE(fs::exists(dir + "/outside/through.txt"));
  // Folder entries through the link make nothing outside, and the link stays a link.
  EXPECT_FALSE(fs::exists(dir + "/outside/made"));
  EXPECT_TRUE(fs::is_symlink(dir + "/target/link"));
  EXPECT_TRUE(fs::is_empty(dir + "/outside"));
}

TEST_F(Archives, UnpackedReadOnlyFilesBecomeWritableAndBadInputAnswersZero) {
  const std::string dir = FreshDir("zip-ro");
  WriteFile(dir + "/src/ro.txt", "r");
  ::chmod((dir + "/src/ro.txt").c_str(), 0444);
  fs::create_directories(dir + "/out");
  WriteFile(dir + "/junk.zip", "PK\3\4 not really");
  fs::create_directories(dir + "/emptydir");
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  ASSERT_EQ(Run({"print(qc('ZipFile', " + Lit(dir + "/t.zip") + ", " + Lit(dir + "/src") + "))",
                 "print(qc('UnZipFile', " + Lit(dir + "/t.zip") + ", " + Lit(dir + "/out") + "))",
                 "print(qc('UnZipFile', " + Lit(dir + "/junk.zip") + ", " + Lit(dir + "/out") + "))",
                 "print(qc('UnZipFile', " + Lit(dir + "/t.zip") + ", " + Lit(dir + "/nope") + "))",
                 "print(qc('ZipFile', " + Lit(dir + "/none.zip") + ", " + Lit(dir + "/none") + "))",
                 "print(qc('ZipFile', " + Lit(dir + "/empty.zip") + ", " + Lit(dir + "/emptydir") + "))"}),
            1)
      << out.m_sError;
  // A folder that is not there makes no archive; an empty one makes an empty archive.
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1", "0", "0", "0", "1"}));
  // Each answer of 0 says why, once.
  EXPECT_EQ(ui.diagnostics,
            (std::vector<std::string>{
                "UnZipFile: " + dir + "/junk.zip is no archive that can be read; nothing was written",
                "UnZipFile: the target folder " + dir + "/nope is not there; nothing of " + dir + "/t.zip was written",
                "ZipFile: the folder " + dir + "/none to pack is not there; no archive was written"}));
  EXPECT_FALSE(fs::exists(dir + "/nope"));
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/out/ro.txt").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_FALSE(fs::exists(dir + "/none.zip"));
  EXPECT_TRUE(fs::exists(dir + "/empty.zip"));
  EXPECT_TRUE(EntryNames(dir + "/empty.zip").empty());
}

// Sets the frame's unpacking limit for the life of the object.
struct UnzipLimit {
  explicit UnzipLimit(const char* mb) {
    plat::WritePrivateProfileString("Files", "UnzipLimitMB", mb, STDGlobeInfo()->GetSettFile().c_str());
  }
  ~UnzipLimit() {
    plat::WritePrivateProfileString("Files", "UnzipLimitMB", nullptr, STDGlobeInfo()->GetSettFile().c_str());
  }
};

// A small archive that would unpack to more than the limit writes nothing and says why;
// within the limit it unpacks. The size an entry states bounds what is written, so a
// header that claims little cannot be used to write more.
TEST_F(Archives, UnpackingIsBoundedByTheLimitSetting) {
  const std::string dir = FreshDir("zip-bomb");
  WriteFile(dir + "/src/small.txt", "s");
  WriteFile(dir + "/src/zeros.dat", std::string(3 << 20, '\0'));
  fs::create_directories(dir + "/out");
  fs::create_directories(dir + "/out2");
  ASSERT_EQ(Run({"print(qc('ZipFile', " + Lit(dir + "/bomb.zip") + ", " + Lit(dir + "/src") + "))"}), 1);
  ASSERT_EQ(lines, (std::vector<std::string>{"1"}));
  ASSERT_LT(fs::file_size(dir + "/bomb.zip"), 64u * 1024u);
  {
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    UnzipLimit limit("2");
    ASSERT_EQ(Run({"print(qc('UnZipFile', " + Lit(dir + "/bomb.zip") + ", " + Lit(dir + "/out") + "))"}), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"0"}));
    EXPECT_TRUE(fs::is_empty(dir + "/out"));
    ASSERT_EQ(ui.diagnostics.size(), 1u);
    EXPECT_NE(ui.diagnostics[0].find("UnzipLimitMB"), std::string::npos) << ui.diagnostics[0];
  }
  {
    UnzipLimit limit("4");
    ASSERT_EQ(Run({"print(qc('UnZipFile', " + Lit(dir + "/bomb.zip") + ", " + Lit(dir + "/out2") + "))"}), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"1"}));
    EXPECT_EQ(fs::file_size(dir + "/out2/zeros.dat"), 3u << 20);
  }
  // Without the setting the default bound (1 GB) refuses an entry that claims 4 GB.
  std::string huge = HandMadeZip({{"big.dat", "x"}});
  const std::size_t at = huge.find("PK\1\2") + 24;  // uncompressed size in the central record
  for (int k = 0; k < 4; ++k) huge[at + k] = static_cast<char>(0xFF);
  huge[at] = static_cast<char>(0xF0);
  WriteFile(dir + "/huge.zip", huge);
  ASSERT_EQ(Run({"print(qc('UnZipFile', " + Lit(dir + "/huge.zip") + ", " + Lit(dir + "/out") + "))"}), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"0"}));
  EXPECT_TRUE(fs::is_empty(dir + "/out"));
}

// A disk that fills up part way through leaves no half-unpacked tree behind.
TEST_F(Archives, UnpackingCutShortRemovesWhatItWrote) {
  const std::string dir = FreshDir("zip-full");
  WriteFile(dir + "/src/a/first.txt", "first");
  WriteFile(dir + "/src/b/zeros.dat", std::string(3 << 20, '\0'));
  fs::create_directories(dir + "/out");
  WriteFile(dir + "/out/kept.txt", "kept");
  ASSERT_EQ(Run({"print(qc('ZipFile', " + Lit(dir + "/t.zip") + ", " + Lit(dir + "/src") + "))"}), 1);
  ASSERT_EQ(lines, (std::vector<std::string>{"1"}));
  const int code = quortest::RunWithFileSizeLimit(1 << 20, [&] {
    if (Run({"print(qc('UnZipFile', " + Lit(dir + "/t.zip") + ", " + Lit(dir + "/out") + "))"}) != 1) return 2;
    return lines == std::vector<std::string>{"0"} ? 0 : 3;
  });
  ASSERT_EQ(code, 0);
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(dir + "/out")) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, (std::vector<std::string>{"kept.txt"}));
}

// Names outside ASCII carry the UTF-8 flag, so other programs read them as written.
TEST_F(Archives, NonAsciiNamesReadBackInOtherUnzipPrograms) {
  const std::string dir = FreshDir("zip-utf8");
  WriteFile(dir + "/src/场地/平面图.txt", "p");
  WriteFile(dir + "/src/plain.txt", "a");
  ASSERT_EQ(Run({"print(qc('ZipFile', " + Lit(dir + "/n.zip") + ", " + Lit(dir + "/src") + "))"}), 1);
  ASSERT_EQ(lines, (std::vector<std::string>{"1"}));
  const std::string check = dir + "/names.txt";
  const std::string cmd = "/usr/bin/python3 -c \"import sys, zipfile\n"
                          "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                          "    sys.stdout.buffer.write(('%s %d\\n' % (i.filename, i.flag_bits >> 11 & 1)).encode())\" " +
                          dir + "/n.zip > " + check;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(ReadFile(check), "plain.txt 0\n场地/平面图.txt 1\n");
}

TEST_F(Archives, PackingReportsIntoTheBatchWindowAndStopsOnCancel) {
  const std::string dir = FreshDir("zip-progress");
  for (const char* n : {"a", "b", "c", "d"}) WriteFile(dir + "/src/" + n + ".txt", n);
  {
    FakeProgress wnd;
    wnd.pos = 10;
    ASSERT_EQ(Run({"print(qc('ZipFile', " + Lit(dir + "/p.zip") + ", " + Lit(dir + "/src") + ", '50'))"}),
              1);
    EXPECT_EQ(lines, (std::vector<std::string>{"1"}));
    EXPECT_EQ(wnd.positions, (std::vector<int>{10, 22, 35, 50}));
    EXPECT_EQ(wnd.log, "\n正在压缩 a.txt\n正在压缩 b.txt\n正在压缩 c.txt\n正在压缩 d.txt");
  }
  {
    FakeProgress wnd;
    wnd.cancelOnPump = 2;
    ASSERT_EQ(Run({"print(qc('ZipFile', " + Lit(dir + "/c.zip") + ", " + Lit(dir + "/src") + "))"}), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"0"}));
    // Cancelled while b was added: the archive keeps a and b.
    EXPECT_EQ(EntryNames(dir + "/c.zip"), (std::vector<std::string>{"a.txt", "b.txt"}));
  }
}

TEST_F(Archives, FolderListsCopiesAndNewFolders) {
  const std::string dir = FreshDir("dirs");
  WriteFile(dir + "/d/a.txt", "a");
  WriteFile(dir + "/d/b.dat", "b");
  WriteFile(dir + "/d/sub/c.txt", "c");
  fs::create_directories(dir + "/d/empty");
  ASSERT_EQ(Run({"print(qc('DirFile', 'd', '1', '*.txt'))", "print(qc('DirFile', 'd', '0', '*.txt'))",
                 "print(qc('DirFile', 'd', '2', '*.txt'))", "print(qc('DirFile', 'd', '0', '.TXT|.dat'))",
                 "print(qc('DirDir', 'd'))", "print('[' .. qc('DirDir', 'd/empty') .. ']')",
                 "print(qc('mkdir', 'out\\\\2024\\\\report.txt'))", "print(qc('mkdir', 'out/2024/data'))",
                 "print(qc('CopyDir', " + Lit(dir + "/d") + ", " + Lit(dir + "/copy") + ", '1'))",
                 "print(qc('CopyDir', " + Lit(dir + "/d") + ", " + Lit(dir + "/flat") + ", '0'))",
                 "print(qc('CopyDir', " + Lit(dir + "/missing") + ", " + Lit(dir + "/x") + ", '1'))"},
                dir + "/s.qcf"),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"a.txt=|=sub/c.txt", "a.txt", "a.txt", "a.txt=|=b.dat",
                                             "empty=|=sub", "[]", "1", "1", "3", "2", "0"}));
  EXPECT_TRUE(fs::is_directory(dir + "/out/2024"));
  EXPECT_FALSE(fs::exists(dir + "/out/2024/report.txt"));
  EXPECT_TRUE(fs::is_directory(dir + "/out/2024/data"));
  EXPECT_EQ(ReadFile(dir + "/copy/sub/c.txt"), "c");
  EXPECT_FALSE(fs::exists(dir + "/flat/sub/c.txt"));
}

}  // namespace
