#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "platform/Encoding.h"

namespace fs = std::filesystem;

namespace {

std::string Base(const std::string& path) { return fs::path(path).filename().string(); }

std::vector<CStringOpr::FontFace> Installed() {
  CStringOpr::SetFontFolder(quortest::FreshDir("fonts-empty"));
  std::vector<CStringOpr::FontFace> faces;
  EXPECT_EQ(CStringOpr::GetRegisterFontFile(faces), 1);
  return faces;
}

// Files of the installed families named.
std::set<std::string> FilesOf(const std::vector<std::string>& families) {
  std::set<std::string> files;
  for (const auto& f : Installed())
    if (std::find(families.begin(), families.end(), f.face) != families.end()) files.insert(f.file);
  return files;
}

TEST(FontFiles, ListsInstalledFacesWithFilesAndKinds) {
  std::vector<CStringOpr::FontFace> faces{{"kept", "kept.ttf", ""}};
  CStringOpr::SetFontFolder(quortest::FreshDir("fonts-list"));
  ASSERT_EQ(CStringOpr::GetRegisterFontFile(faces), 1);
  ASSERT_GT(faces.size(), 2u);
  EXPECT_EQ(faces[0].face, "kept");  // appended, not cleared
  std::set<std::string> names;
  for (size_t i = 1; i < faces.size(); ++i) {
    EXPECT_TRUE(fs::is_regular_file(faces[i].file)) << faces[i].face;
    EXPECT_FALSE(faces[i].kind.empty()) << faces[i].face;
    EXPECT_TRUE(names.insert(faces[i].face).second) << "twice: " << faces[i].face;
  }
  // Every face of a collection names the same file.
  EXPECT_TRUE(names.count("WenQuanYi Zen Hei"));
  EXPECT_TRUE(names.count("文泉驿正黑"));
  EXPECT_EQ(FilesOf({"WenQuanYi Zen Hei"}), FilesOf({"文泉驿正黑"}));
}

TEST(FontFiles, ChineseFaceNamesResolveToCjkFonts) {
  std::set<std::string> sansCjk = FilesOf({"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Zen Hei",
                                           "WenQuanYi Micro Hei", "Droid Sans Fallback"});
  std::set<std::string> serifCjk = FilesOf({"Noto Serif CJK SC", "Source Han Serif SC", "AR PL UMing CN",
                                            "AR PL SungtiL GB", "AR PL UKai CN"});
  ASSERT_FALSE(sansCjk.empty());
  ASSERT_FALSE(serifCjk.empty());
  struct Case {
    const char* face;
    bool serif;
  } cases[] = {{"黑体", false},  {"SimHei", false}, {"simhei", false}, {"微软雅黑", false},
               {"宋体", true},   {"SimSun", true},  {"新宋体", true},  {"仿宋", true},
               {"楷体", true},   {"KaiTi", true}};
  for (const Case& c : cases) {
    std::string file = CStringOpr::GetSystemFontFile(c.face);
    EXPECT_TRUE(fs::is_regular_file(file)) << c.face << " -> " << file;
    EXPECT_TRUE((c.serif ? serifCjk : sansCjk).count(file)) << c.face << " -> " << file;
    EXPECT_EQ(CStringOpr::GetSystemFontPath(c.face), file) << c.face;
  }
}

TEST(FontFiles, ExactFamilyWinsOverLongerFacesWithTheSamePrefix) {
  Installed();
  struct Case {
    const char* face;
    const char* file;
  } cases[] = {
      {"dejavu sans", "DejaVuSans.ttf"},
      {"DEJAVU SANS MONO", "DejaVuSansMono.ttf"},
      {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
      {"dejavu sans mono b", "DejaVuSansMono-Bold.ttf"},  // no exact face: shortest with the prefix
  };
  for (const Case& c : cases) EXPECT_EQ(Base(CStringOpr::GetSystemFontFile(c.face)), c.file) << c.face;
  EXPECT_EQ(CStringOpr::GetSystemFontFile(""), "");
  EXPECT_EQ(CStringOpr::GetSystemFontFile("No Such Face Anywhere"), "");
}

TEST(FontFiles, FaceListFileAddsFacesOnlyFromTheFontFolders) {
  std::string folder = quortest::FreshDir("fonts-suite");
  std::string sysFile = CStringOpr::GetSystemFontFile("DejaVu Sans Mono");
  ASSERT_FALSE(sysFile.empty());
  quortest::WriteFile(folder + "/mine.ttf", "outline data");
  quortest::WriteFile(folder + "/bare.ttf", "outline data");
  quortest::WriteFile(folder + "/../outside.ttf", "not a font folder");
  std::string list =
      "MyFace=" + folder + "/mine.ttf\r\n"
      "Bare = bare.ttf\r\n"
      "Ghost=ghost.ttf\r\n"
      "黑体=" + sysFile + "\r\n"
      "Windows=C:\\Windows\\Fonts\\mine.ttf\r\n"
      "Evil=/etc/passwd\r\n"
      "Climb=../outside.ttf\r\n"
      "Linked=" + folder + "/../outside.ttf\r\n"
      "no separator line\r\n";
  quortest::WriteFile(folder + "/facename.txt", plat::Utf8ToGbk(list));  // stored in code page 936
  CStringOpr::SetFontFolder(folder);
  EXPECT_EQ(CStringOpr::GetFontFolder(), folder + "/");

  EXPECT_EQ(CStringOpr::FindFontFilePath("MyFace"), folder + "/mine.ttf");
  EXPECT_EQ(CStringOpr::GetSystemFontPath("MyFace"), folder + "/mine.ttf");
  EXPECT_EQ(CStringOpr::FindFontFilePath("Bare"), folder + "/bare.ttf");
  EXPECT_EQ(CStringOpr::FindFontFilePath("Windows"), folder + "/mine.ttf");
  EXPECT_EQ(CStringOpr::FindFontFilePath("黑体"), sysFile);  // the list wins over the installed fonts
  // A listed file that exists nowhere is looked for in the suite's folder.
  EXPECT_EQ(CStringOpr::FindFontFilePath("Ghost"), "ghost.ttf");
  EXPECT_EQ(CStringOpr::GetSystemFontPath("Ghost"), folder + "/ghost.ttf");
  for (const char* face : {"Evil", "Climb", "Linked"}) EXPECT_EQ(CStringOpr::FindFontFilePath(face), "") << face;
  // The map is case-sensitive: another case only reaches the installed fonts.
  EXPECT_EQ(CStringOpr::FindFontFilePath("myface"), "");

  // After the first look-up the list answers from the face map, pairs of the list included.
  std::vector<CStringOpr::FontFace> faces;
  ASSERT_EQ(CStringOpr::GetRegisterFontFile(faces), 1);
  auto mine = std::find_if(faces.begin(), faces.end(), [](const auto& f) { return f.face == "MyFace"; });
  ASSERT_NE(mine, faces.end());
  EXPECT_EQ(mine->file, folder + "/mine.ttf");
  EXPECT_EQ(mine->kind, "");
  EXPECT_EQ(std::count_if(faces.begin(), faces.end(), [](const auto& f) { return f.face == "Evil"; }), 0);

  // A new font folder forgets the map.
  CStringOpr::SetFontFolder(quortest::FreshDir("fonts-other"));
  EXPECT_EQ(CStringOpr::FindFontFilePath("MyFace"), "");
}

TEST(FontFiles, PathsAndUnknownFaces) {
  std::string folder = quortest::FreshDir("fonts-paths");
  CStringOpr::SetFontFolder(folder);
  std::string existing = folder + "/some.ttf";
  quortest::WriteFile(existing, "x");
  EXPECT_EQ(CStringOpr::FindFontFilePath(existing), existing);
  EXPECT_EQ(CStringOpr::GetSystemFontPath(existing), existing);

  EXPECT_EQ(CStringOpr::FindFontFilePath("No Such Face Anywhere"), "");
  // An unknown face gets the Arial file: the installed stand-in, else the name in the suite's folder.
  std::string arial = CStringOpr::FindFontFilePath("Arial");
  std::string path = CStringOpr::GetSystemFontPath("No Such Face Anywhere");
  if (arial.empty()) {
    EXPECT_EQ(path, folder + "/arial.ttf");
  } else {
    EXPECT_EQ(path, arial);
    EXPECT_TRUE(fs::is_regular_file(path));
  }
}

}  // namespace
