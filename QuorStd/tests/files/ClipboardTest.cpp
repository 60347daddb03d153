#include <gtest/gtest.h>

#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

class Clipboard : public ::testing::Test {
 protected:
  plat::UiRecorder rec;
  plat::ScopedUiHost host{&rec};
};

TEST_F(Clipboard, TextRoundTripAndRefusals) {
  EXPECT_EQ(CStringOpr::SetClipBoardText("方案 A\r\nline 2"), 1);
  std::string text;
  EXPECT_EQ(CStringOpr::GetClipBoardText(text), 1);
  EXPECT_EQ(text, "方案 A\r\nline 2");

  EXPECT_EQ(CStringOpr::SetClipBoardText(""), 0);  // leaves the clipboard as it was
  EXPECT_EQ(CStringOpr::GetClipBoardText(text), 1);
  EXPECT_EQ(text, "方案 A\r\nline 2");

  rec.SetClipboard({{"image/png", "\x89PNG"}});
  text = "unchanged";
  EXPECT_EQ(CStringOpr::GetClipBoardText(text), 0);
  EXPECT_EQ(text, "unchanged");
}

TEST_F(Clipboard, OfferedFilesUseEncodedAddressesAndTheCutMarker) {
  CStringOpr::CutOrCopyFiles(std::vector<std::string>{"/data/a b.dwg", "\\data\\图.dwg"}, 1);
  std::string uris, marked;
  ASSERT_TRUE(rec.GetClipboard(plat::kClipUriList, uris));
  ASSERT_TRUE(rec.GetClipboard(plat::kClipCopiedFiles, marked));
  EXPECT_EQ(uris, "file:///data/a%20b.dwg\r\nfile:///data/%E5%9B%BE.dwg\r\n");
  EXPECT_EQ(marked, "copy\nfile:///data/a%20b.dwg\nfile:///data/%E5%9B%BE.dwg");
  // Offering files replaces any text that was there.
  std::string text;
  EXPECT_EQ(CStringOpr::GetClipBoardText(text), 0);
}

TEST_F(Clipboard, CopyFlagSurvivesTheRoundTrip) {
  const std::vector<std::string> files{"/工程/方案 1/图纸#1%.dwg", "/b/c.txt"};
  struct Case {
    int offered, seen;
  };
  for (Case c : {Case{1, 1}, Case{0, 0}, Case{2, 0}}) {
    CStringOpr::CutOrCopyFiles(files, c.offered);
    std::vector<std::string> got{"stale"};
    int copy = -1;
    EXPECT_EQ(CStringOpr::CheckClipboard(nullptr, got, copy), 1);
    EXPECT_EQ(got, files);
    EXPECT_EQ(copy, c.seen) << c.offered;
  }
}

TEST_F(Clipboard, ZeroSeparatedNamesStopAtTheLengthOrAnEmptyName) {
  const char names[] = "/a/x.dwg\0/a/y.dwg\0\0/a/z.dwg";
  CStringOpr::CutOrCopyFiles(names, sizeof names - 1, 1);
  std::vector<std::string> got;
  int copy = 0;
  CStringOpr::CheckClipboard(nullptr, got, copy);
  EXPECT_EQ(got, (std::vector<std::string>{"/a/x.dwg", "/a/y.dwg"}));

  const char unterminated[] = {'/', 'p', '\0', '/', 'q', 'r'};
  CStringOpr::CutOrCopyFiles(unterminated, 5, 1);  // must not read past five bytes
  CStringOpr::CheckClipboard(nullptr, got, copy);
  EXPECT_EQ(got, (std::vector<std::string>{"/p", "/q"}));

  // A list of any length goes across whole.
  std::vector<std::string> many;
  for (int i = 0; i < 100; ++i)
    many.push_back("/long/" + std::string(100, 'a' + i % 26) + std::to_string(i));
  CStringOpr::CutOrCopyFiles(many, 1);
  CStringOpr::CheckClipboard(nullptr, got, copy);
  EXPECT_EQ(got, many);
}

TEST_F(Clipboard, FilesPlacedByOtherPrograms) {
  struct Case {
    std::map<std::string, std::string> formats;
    std::vector<std::string> files;
    int copy;
  };
  const Case cases[] = {
      // A plain address list counts as copies.
      {{{plat::kClipUriList,
         "# comment\r\nfile:///a/1.txt\r\nhttp://x.org/2.txt\r\n"
         "file://localhost/a/3%203.txt\r\nfile://server/a/4.txt\r\n"}},
       {"/a/1.txt", "/a/3 3.txt"},
       1},
      {{{plat::kClipCopiedFiles, "cut\nfile:///a/1.txt"}}, {"/a/1.txt"}, 0},
      {{{plat::kClipUriList, "file:///a/1.txt\r\n"},
        {plat::kClipCopiedFiles, "cut\nfile:///a/1.txt"}},
       {"/a/1.txt"},
       0},
  };
  for (const auto& c : cases) {
    rec.SetClipboard(c.formats);
    std::vector<std::string> got;
    int copy = -1;
    EXPECT_EQ(CStringOpr::CheckClipboard(nullptr, got, copy), 1);
    EXPECT_EQ(got, c.files);
    EXPECT_EQ(copy, c.copy);
  }

  // No file list: 0, an emptied list and the flag left alone.
  rec.SetClipboard({{plat::kClipText, "file:///a/1.txt"}});
  std::vector<std::string> got{"stale"};
  int copy = 7;
  EXPECT_EQ(CStringOpr::CheckClipboard(nullptr, got, copy), 0);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(copy, 7);
}

}  // namespace
