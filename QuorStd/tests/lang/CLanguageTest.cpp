/*
 * Exercises CLanguage against real files in fresh folders. The chosen language is one entry in the
 * shared settings file, while each object has its own folder in m_sPath. Look-ups join the two
 * into a path such as folder + "English.ini" and fall back to the shipped file when the folder has
 * no copy. The fixture clears the setting before each test, so the order of tests does not matter.
 * Expected shipped texts are read from the install tree, which must therefore hold the default
 * files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "QuorStd/CLanguage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/QuorStdModule.h"
#include "QuorTestUtil.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;
using quortest::ReadFile;
using quortest::WriteFile;

namespace {

std::string SettingsFile() { return STDGlobeInfo()->GetSettFile(); }

// Ends in a slash because callers append the bare file name.
std::string ShippedFolder() { return QuorStdModule::InstallRoot() + "/Support/Language/QuorSTD/"; }

// The [String] section comes last and stays open, so texts must be complete "KEY=value\r\n" lines;
// an empty texts gives a file that just declares its name.
std::string LanguageFile(const std::string& language, const std::string& texts) {
  return "[Setting]\r\nLanguage=" + language + "\r\n[String]\r\n" + texts;
}

class LanguageTest : public ::testing::Test {
 protected:
  // The setting lives in a file outside the fixture and would carry over from the test before, so
  // it is removed here. Tests that expect "Chinese" without choosing it rely on this.
  void SetUp() override {
    // Each test owns the library's folder name so the shipped defaults apply.
    folder_ = quortest::FreshDir("lang") + "/QuorSTD/";
    fs::create_directories(folder_);
    // The trailing slash matters: the tests build paths as folder_ + name, and the last folder
    // name, QuorSTD, selects which shipped defaults belong to this object.
    lang_.m_sPath = folder_;
    plat::RemoveProfileEntries(SettingsFile(), "Setting", "Language");
  }

  std::string folder_;
  CLanguage lang_;
};

TEST_F(LanguageTest, CurrentLanguageIsOneSettingForEveryObject) {
  EXPECT_EQ(lang_.GetCurLanguage(), "Chinese");
  EXPECT_EQ(lang_.GetCurLanguagePath(), folder_ + "Chinese.ini");

  CLanguage other;
  // This folder need not exist, since the path is only composed. Backslashes come back as forward
  // slashes, and the language chosen through lang_ shows up here.
  other.m_sPath = "/elsewhere\\Lang\\";
  EXPECT_EQ(lang_.SetCurLanguage("English"), 1);
  EXPECT_EQ(other.GetCurLanguage(), "English");
  EXPECT_EQ(other.GetCurLanguagePath(), "/elsewhere/Lang/English.ini");

  // Names that would leave the folder or break the settings line are refused.
  for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "x\ny"}) {
    // A refused name returns 0 and leaves the stored one alone, hence the check for the earlier
    // "English" after each attempt.
    EXPECT_EQ(lang_.SetCurLanguage(bad), 0) << bad;
    EXPECT_EQ(lang_.GetCurLanguage(), "English") << bad;
  }
  // A stored name of that kind (edited by hand) reads as the default language.
  ASSERT_TRUE(plat::WritePrivateProfileString("Setting", "Language", "../../etc/passwd",
                                              SettingsFile().c_str()));
  // The entry was written past SetCurLanguage, so this shows that the name is checked again on
  // reading, before it becomes part of a path.
  EXPECT_EQ(lang_.GetCurLanguage(), "Chinese");
  EXPECT_EQ(lang_.GetCurLanguagePath(), folder_ + "Chinese.ini");
}

TEST_F(LanguageTest, LoadStringReadsTheCurrentFile) {
  const std::string longValue(1500, 'x');
  std::string wide;
  // Each of these characters takes 3 bytes in UTF-8, so the value has 1200 characters in 3600
  // bytes; the expected cut keeps 999 characters, which is 2997 bytes.
  for (int i = 0; i < 1200; ++i) wide += "字";
  WriteFile(folder_ + "English.ini",
            LanguageFile("English", "IDS_TWO=first\\nsecond\\n\r\nIDS_LONG=" + longValue +
                                        "\r\nIDS_WIDE=" + wide + "\r\nIDS_EMPTY=\r\n"));
  ASSERT_EQ(lang_.SetCurLanguage("English"), 1);

  // The file holds a backslash followed by the letter n; the look-up turns each such pair into a
  // line feed. The next check shows that key names ignore letter case.
  EXPECT_EQ(lang_.LoadString("IDS_TWO"), "first\nsecond\n");
  EXPECT_EQ(lang_.LoadString("ids_two"), "first\nsecond\n");
  EXPECT_EQ(lang_.LoadString("IDS_LONG"), longValue.substr(0, 999));
  // The cut counts characters, not bytes.
  EXPECT_EQ(lang_.LoadString("IDS_WIDE"), wide.substr(0, 999 * 3));
  // A missing key gives the fixed default text, whereas a key present with no value gives an empty
  // string.
  EXPECT_EQ(lang_.LoadString("IDS_MISSING"), "Not found");
  EXPECT_EQ(lang_.LoadString("IDS_EMPTY"), "");

  // In this form text is both input and output: its old content is the default for a missing key,
  // and line breaks are replaced in that default too. The result is 1 whether or not the key
  // exists.
  std::string text = "caller's\\ntext";
  EXPECT_EQ(lang_.LoadString("IDS_MISSING", text), 1);
  EXPECT_EQ(text, "caller's\ntext");
  text = "old";
  EXPECT_EQ(lang_.LoadString("IDS_TWO", text), 1);
  EXPECT_EQ(text, "first\nsecond\n");

  // A language without a file gives the defaults.
  ASSERT_EQ(lang_.SetCurLanguage("Klingon"), 1);
  EXPECT_EQ(lang_.LoadString("IDS_TWO"), "Not found");
}

TEST_F(LanguageTest, ShippedFileIsReadUntilTheUserHasACopy) {
  std::string shippedText;
  ASSERT_TRUE(plat::ReadProfileString(ShippedFolder() + "English.ini", "String", "IDS_LAYER_NAME",
                                      shippedText))
      << "the install tree carries the default language files";
  // An empty text here would make the comparison below prove little.
  ASSERT_FALSE(shippedText.empty());
  ASSERT_EQ(lang_.SetCurLanguage("English"), 1);
  EXPECT_EQ(lang_.LoadString("IDS_LAYER_NAME"), shippedText);

  WriteFile(folder_ + "English.ini", LanguageFile("English", "IDS_LAYER_NAME=My layers\r\n"));
  EXPECT_EQ(lang_.LoadString("IDS_LAYER_NAME"), "My layers");
  // The user's copy replaces the shipped file whole: keys it lacks are not taken from there.
  EXPECT_EQ(lang_.LoadString("IDS_FONT_NAME"), "Not found");
}

TEST_F(LanguageTest, UnknownNameWritesOnlyMissingDefaultsAndChoosesChinese) {
  const std::string mine = LanguageFile("English", "IDS_LAYER_NAME=My layers\r\n");
  WriteFile(folder_ + "English.ini", mine);
  const std::string shippedEnglish = ReadFile(ShippedFolder() + "English.ini");
  const std::string shippedChinese = ReadFile(ShippedFolder() + "Chinese.ini");
  ASSERT_FALSE(shippedChinese.empty());

  // Letter case counts: no file declares "english".
  EXPECT_EQ(lang_.LoadLanguage("english"), 0);
  EXPECT_EQ(lang_.GetCurLanguage(), "Chinese");
  EXPECT_EQ(ReadFile(folder_ + "English.ini"), mine);
  EXPECT_EQ(ReadFile(folder_ + "Chinese.ini"), shippedChinese);
  EXPECT_EQ(ReadFile(ShippedFolder() + "English.ini"), shippedEnglish);
  EXPECT_EQ(ReadFile(ShippedFolder() + "Chinese.ini"), shippedChinese);

  // A later miss keeps the user's edits of the default file too.
  const std::string edited = LanguageFile("Chinese", "IDS_LAYER_NAME=我的图层\r\n");
  WriteFile(folder_ + "Chinese.ini", edited);
  EXPECT_EQ(lang_.LoadLanguage("Nowhere"), 0);
  EXPECT_EQ(ReadFile(folder_ + "Chinese.ini"), edited);
  EXPECT_EQ(ReadFile(folder_ + "English.ini"), mine);
  EXPECT_EQ(lang_.LoadString("IDS_LAYER_NAME"), "我的图层");
}

TEST_F(LanguageTest, UnknownNameInAMissingFolderCreatesItWithTheDefaults) {
  lang_.m_sPath = quortest::FreshDir("lang-new") + "/sub/QuorSTD\\";
  // Cuts the closing backslash, so the expected paths can be built with a forward slash whichever
  // separator m_sPath ends in. Neither "sub" nor "QuorSTD" exists yet.
  const std::string folder = fs::path(lang_.m_sPath.substr(0, lang_.m_sPath.size() - 1)).string();
  EXPECT_EQ(lang_.LoadLanguage("Nowhere"), 0);
  EXPECT_EQ(ReadFile(folder + "/English.ini"), ReadFile(ShippedFolder() + "English.ini"));
  EXPECT_EQ(ReadFile(folder + "/Chinese.ini"), ReadFile(ShippedFolder() + "Chinese.ini"));
}

TEST_F(LanguageTest, LoadLanguageFindsFilesByDeclaredName) {
  // The shipped files count as the folder's until the user has copies.
  EXPECT_EQ(lang_.LoadLanguage("English"), 1);
  EXPECT_EQ(lang_.GetCurLanguage(), "English");
  // Finding a language among the shipped files copies nothing; copies are made on a miss.
  EXPECT_TRUE(fs::is_empty(folder_));

  // An empty name keeps the current language when a file declares it.
  EXPECT_EQ(lang_.LoadLanguage(""), 1);
  EXPECT_EQ(lang_.GetCurLanguage(), "English");

  // Found under another file name, but look-ups read the file named after the language.
  WriteFile(folder_ + "Mine.ini", LanguageFile("Klingon", "IDS_A=Qapla'\r\n"));
  // The search goes by the name declared inside Mine.ini and succeeds, yet the current path is
  // Klingon.ini, which does not exist, so the string look-up gives the default. As this was no
  // miss, no Chinese.ini is written either.
  EXPECT_EQ(lang_.LoadLanguage("Klingon"), 1);
  EXPECT_EQ(lang_.GetCurLanguagePath(), folder_ + "Klingon.ini");
  EXPECT_EQ(lang_.LoadString("IDS_A"), "Not found");
  EXPECT_FALSE(fs::exists(folder_ + "Chinese.ini"));
}

TEST_F(LanguageTest, LoadAllLanguageListsDeclaredNamesInFileOrder) {
  WriteFile(folder_ + "Zulu.ini", LanguageFile("Zulu", ""));
  WriteFile(folder_ + "apanese.ini", LanguageFile("English", ""));  // duplicates stay
  WriteFile(folder_ + "NoName.ini", "[String]\r\nIDS_A=a\r\n");
  WriteFile(folder_ + "notes.txt", LanguageFile("Text", ""));
  fs::create_directories(folder_ + "Dir.ini");
  // The user's copy of a shipped file stands in its place.
  WriteFile(folder_ + "Chinese.ini", LanguageFile("Chinese2", ""));
  ASSERT_EQ(lang_.SetCurLanguage("Zulu"), 1);

  // The list is replaced, not appended to, so this entry must be gone afterwards.
  std::vector<std::string> names = {"stale"};
  std::string current;
  lang_.LoadAllLanguage(names, current);
  // File names sort without regard to case: apanese.ini (English), Chinese.ini (Chinese2), the
  // shipped English.ini (English), Zulu.ini (Zulu). The file without a name, the .txt file and the
  // folder called Dir.ini add nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"English", "Chinese2", "English", "Zulu"}));
  EXPECT_EQ(current, "Zulu");

  CLanguage none;
  none.m_sPath = quortest::FreshDir("lang-none") + "/";
  none.LoadAllLanguage(names, current);
  EXPECT_TRUE(names.empty());
}

TEST_F(LanguageTest, MalformedFilesAreReportedAndSkipped) {
  plat::UiRecorder ui;
  // Declared after ui, so it is destroyed first and the recorder outlives its use as host.
  plat::ScopedUiHost scoped(&ui);
  WriteFile(folder_ + "Evil.ini", LanguageFile("../../evil", "IDS_A=a\r\n"));
  // The explicit length keeps the embedded zero bytes; built from the bare literal, the string
  // would end at its first byte and be empty.
  WriteFile(folder_ + "Junk.ini",
            std::string("\0\xFF\xFE[\0=\r\n[Setting\r\nLanguage\r\n=x\0", 30));
  WriteFile(folder_ + "Good.ini", LanguageFile("Good", ""));

  // Evil.ini does declare this very name, but a name unfit for a file name counts as not found, so
  // the default language is chosen.
  EXPECT_EQ(lang_.LoadLanguage("../../evil"), 0);
  EXPECT_EQ(lang_.GetCurLanguage(), "Chinese");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(
      ui.messages[0].text,
      "语言文件" + folder_ + "Evil.ini声明的语言名“../../evil”不能用作文件名，已忽略该文件。");
  EXPECT_FALSE(fs::exists(folder_ + "../../evil.ini"));

  std::vector<std::string> names;
  std::string current;
  lang_.LoadAllLanguage(names, current);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Good"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "../../evil"), 0);
  // Each scan reports the file again: one message from LoadLanguage and one from LoadAllLanguage.
  // Junk.ini adds none.
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(lang_.LoadLanguage("Good"), 1);
}

TEST_F(LanguageTest, MakeResourceWritesTheShippedDefaults) {
  const std::string target = quortest::FreshDir("lang-res") + "/out.ini";
  EXPECT_EQ(lang_.MakeResource(CLanguage::kEnglishResource, target), 1);
  EXPECT_EQ(ReadFile(target), ReadFile(ShippedFolder() + "English.ini"));
  // Writes to the same target, so an existing file is overwritten.
  EXPECT_EQ(lang_.MakeResource(CLanguage::kChineseResource, target), 1);
  EXPECT_EQ(ReadFile(target), ReadFile(ShippedFolder() + "Chinese.ini"));

  // No such default: nothing written.
  const std::string other = fs::path(target).parent_path().string() + "/other.ini";
  EXPECT_EQ(lang_.MakeResource(6002, other), 0);
  EXPECT_FALSE(fs::exists(other));
  // A file that cannot be created is a failure, not a success.
  WriteFile(fs::path(target).parent_path().string() + "/plain", "x");
  EXPECT_EQ(lang_.MakeResource(CLanguage::kEnglishResource,
                               fs::path(target).parent_path().string() + "/plain/English.ini"),
            0);
  // A folder of a library that ships no language files has no defaults.
  CLanguage bare;
  bare.m_sPath = quortest::FreshDir("lang-bare") + "/NoSuchLibrary/";
  EXPECT_EQ(bare.MakeResource(CLanguage::kEnglishResource, other), 0);
  EXPECT_FALSE(fs::exists(other));
  // With no defaults to copy, a miss still returns 0 and the language still reads as Chinese.
  EXPECT_EQ(bare.LoadLanguage("Nowhere"), 0);
  EXPECT_EQ(bare.GetCurLanguage(), "Chinese");
}

TEST_F(LanguageTest, GlobalObjectsFolderReadsTheShippedFiles) {
  CLanguage& global = STDGlobeInfo()->m_language;
  std::string shippedText;
  ASSERT_TRUE(plat::ReadProfileString(ShippedFolder() + "Chinese.ini", "String", "IDS_LAYER_NAME",
                                      shippedText));
  // Switching to English first makes the following call a real change, not a repeat of the
  // default.
  EXPECT_EQ(global.LoadLanguage("English"), 1);
  ASSERT_EQ(global.LoadLanguage("Chinese"), 1);
  // One setting for every object: this fixture's object sees the switch.
  EXPECT_EQ(lang_.GetCurLanguage(), "Chinese");
  EXPECT_EQ(global.LoadString("IDS_LAYER_NAME"), shippedText);
}

// Stands in for a dialog and records what is set. Texts are addressed by position in ChildIds(),
// not by control id.
class RecordingDialog : public CLanguage::Dialog {
 public:
  explicit RecordingDialog(std::vector<int> ids) : ids_(std::move(ids)) {}
  void SetWindowText(const std::string& text) override { title = text; }
  std::vector<int> ChildIds() const override { return ids_; }
  void SetChildText(std::size_t position, const std::string& text) override {
    texts.emplace_back(position, text);
  }
  // A marker that tells a title never set from one set to an empty text.
  std::string title = "<unchanged>";
  std::vector<std::pair<std::size_t, std::string>> texts;

 private:
  std::vector<int> ids_;
};

TEST_F(LanguageTest, DialogTextsComeFromTheCurrentFile) {
  WriteFile(folder_ + "English.ini", LanguageFile("English",
                                                  "IDD202_Title=Settings\r\nIDD202_1001=OK\\n\r\n"
                                                  "IDD202_1002=\r\nIDD203_1003=Other dialog\r\n"
                                                  "IDD202_1004=Apply\r\n"));
  ASSERT_EQ(lang_.SetCurLanguage("English"), 1);

  RecordingDialog dialog({1001, 1002, 1003, 1004});
  // Keys are built from the dialog number and the control id, as in IDD202_1001. Control 1001 is
  // at position 0 and 1004 at position 3; 1002 has an empty value, and 1003 has an entry under
  // dialog 203 alone.
  lang_.SetDialogStrings(dialog, 202);
  EXPECT_EQ(dialog.title, "Settings");
  // Empty and missing entries leave the controls alone; no line-break replacement here.
  EXPECT_EQ(dialog.texts,
            (std::vector<std::pair<std::size_t, std::string>>{{0, "OK\\n"}, {3, "Apply"}}));

  RecordingDialog untouched({1001});
  // No key starts with IDD999, so neither the title nor the control is set.
  lang_.SetDialogStrings(untouched, 999);
  EXPECT_EQ(untouched.title, "<unchanged>");
  EXPECT_TRUE(untouched.texts.empty());
}

}  // namespace
