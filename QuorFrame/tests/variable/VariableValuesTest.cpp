/*
 * Checks how a variable's value is set and read as text for each kind, and how file variables
 * store and hand out their bytes. Numbers, group members, table cells and choice lists all go
 * through SetValue, GetValue and related calls on one variable. The InternalFile fixture prepares
 * a file variable with four bytes of data, records the messages shown to the user and removes what
 * a test wrote to the temporary folder. Its tests set out where a file may be written, when it may
 * be replaced and what is reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "QuorArchiveTest.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorTestUtil.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;

namespace {

// Numbers are read up to the first character that does not fit, so " 7e2xyz" is 700 and "abc" is
// 0. They are written without trailing zeros and without a negative zero. A text holding the
// separator just once is kept whole; types 3 and 6 have no text value.
TEST(VariableValues, NumberAndTextForms) {
  struct Case {
    int type;
    const char* in;
    const char* out;
  } cases[] = {
      {0, "12.50", "12.5"}, {0, "-0", "0"},        {0, "abc", "0"},         {0, " 7e2xyz", "700"},
      {0, "0.123456789", "0.12345679"}, {5, "2.5", "2.5"}, {1, "a=||=b", "a=||=b"}, {3, "x", ""},
      {6, "x", ""},
  };
  for (const Case& c : cases) {
    JVariable v;
    // Set before the value, because SetValue interprets the text according to the kind.
    v.m_nType = c.type;
    v.SetValue(c.in);
    EXPECT_EQ(v.GetValue(), c.out) << c.type << " " << c.in;
  }
}

TEST(VariableValues, SixPartTextSetsPromptUnitAndCodes) {
  JVariable v;
  v.m_nType = 1;
  // Six pieces carry value, prompt, unit and three codes. The codes change the variable from text
  // to number, and the 5 ends up in m_dValue, so the value is stored according to the new kind.
  v.SetValue("5=||=宽度=||=m=||=0=||=1=||=0");
  EXPECT_EQ(v.m_nType, 0);
  EXPECT_EQ(v.m_nStat, 1);
  EXPECT_EQ(v.m_nCust, 0);
  EXPECT_EQ(v.m_sInfo, "宽度");
  EXPECT_EQ(v.m_sUnit, "m");
  EXPECT_DOUBLE_EQ(v.m_dValue, 5);
  EXPECT_EQ(v.GetViewInfo(), "宽度(m)");
  v.m_sInfo.clear();
  v.m_sUnit.clear();
  v.m_sName = "w";
  // With prompt and unit empty, the name is shown instead.
  EXPECT_EQ(v.GetViewInfo(), "w");
}

TEST(VariableValues, CustomGroupMembersTakePiecesInOrder) {
  JVariable g(2, "", "g", "");
  g.m_nStat = 2;
  for (const char* name : {"a", "b", "c"}) {
    JVariable m(1, "old", name, "");
    g.GetVarArrayPtr()->Add(m);
  }
  // Two pieces for three members: a and b are set, and c keeps "old".
  g.SetValue("1,2");
  EXPECT_EQ(g.GetValue(), "1,2,old");
  g.GetVarArrayPtr()->ElementAt(1).SetValue("");
  // Empty members are left out together with their comma. The result "1,old" therefore no longer
  // tells which member was empty, and setting it again would give "old" to b.
  EXPECT_EQ(g.GetValue(), "1,old");
  g.GetVarArrayPtr()->ElementAt(0).m_sValue = "";
  g.GetVarArrayPtr()->ElementAt(1).m_sValue = "x";
  EXPECT_EQ(g.GetValue(), "x,old");
}

// The text is row, column and content, counted from 0.
TEST(VariableValues, TableGroupValueSetsOneCell) {
  JVariable tb(2, "", "tb", "");
  tb.m_nStat = 1;
  tb.SetValue("2,1,abc");
  EXPECT_EQ(tb.GetGroupValue("2,1"), "abc");
  tb.SetValue("only,two");
  tb.SetValue("-1,0,neg");
  // Writing to row 2 made three rows. The text with two pieces and the one with a negative row
  // changed nothing.
  EXPECT_EQ(tb.GetVarArrayPtr()->m_sets.GetSize(), 3);
  EXPECT_EQ(tb.GetValue(), "");
}

TEST(VariableValues, ChoiceListsLiveInTheSubList) {
  JVariable v(0, "1", "w", "");
  v.m_nStat = 2;
  std::vector<std::string> choices = {"1.5", "2", "3.25"};
  v.SetDefaultValue(choices);
  std::vector<std::string> back = {"stale"};
  v.GetDefaultValue(back);
  EXPECT_EQ(back, (std::vector<std::string>{"1.5", "2", "3.25"}));
  // The choices take over type and stat from the variable they belong to.
  for (const JVariable& choice : *v.m_pVarArray) {
    EXPECT_EQ(choice.m_nType, 0);
    EXPECT_EQ(choice.m_nStat, 2);
  }
  std::vector<std::string> shorter = {"9"};
  v.SetDefaultValue(shorter);
  EXPECT_EQ(v.m_pVarArray->GetSize(), 1);
  std::vector<std::string> none;
  // A shorter list replaces the old one, but an empty list is ignored and the choice "9" stays.
  v.SetDefaultValue(none);
  EXPECT_EQ(v.m_pVarArray->GetSize(), 1);
}

// Type 4 with stat 0 is a file whose bytes are kept inside the variable.
class InternalFile : public ::testing::Test {
 protected:
  void SetUp() override {
    var.m_nType = 4;
    var.m_nStat = 0;
    var.m_nCust = 0;
    var.m_sName = "f";
    var.m_aData = {'d', 'a', 't', 'a'};
    // Remembers what was in the folder before the test, so that TearDown removes just the new
    // entries.
    for (const auto& e : fs::directory_iterator(plat::ProcessTempDir())) before.insert(e.path());
  }
  // The files written into the private temporary folder go, so that later tests find
  // the folder as they would in a program of their own.
  void TearDown() override {
    // The error code variant keeps a missing folder from throwing during cleanup.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(plat::ProcessTempDir(), ec))
      if (!before.count(e.path())) fs::remove_all(e.path(), ec);
  }
  std::set<fs::path> before;
  plat::UiRecorder ui;
  // Declared after ui because it points to it: members are destroyed in reverse order, so the
  // recorder is still alive when the scope ends.
  plat::ScopedUiHost scope{&ui};
  JVariable var;
};

TEST_F(InternalFile, WritesIntoThePrivateTempFolderUnderTheBaseName) {
  const fs::path temp = plat::ProcessTempDir();
  const std::string a = var.ReadDataFile("", "");
  EXPECT_EQ(fs::path(a), temp / "~QcTmp.jif");
  EXPECT_EQ(quortest::ReadFile(a), "data");

  // A name climbing out of the folder keeps only its last part.
  const std::string b = var.ReadDataFile("../../x/evil.txt", "");
  EXPECT_EQ(fs::path(b), temp / "evil.txt");
  // Backslashes separate folders too, whatever the platform.
  const std::string c = var.ReadDataFile("..\\..\\win.dwg", "");
  EXPECT_EQ(fs::path(c), temp / "win.dwg");
  // Nothing usable is left of "..", so the default name is taken.
  EXPECT_EQ(fs::path(var.ReadDataFile("..", "")), temp / "~QcTmp.jif");

  // With another cust code, no file is written and the returned path is empty.
  var.m_nCust = 1;
  EXPECT_EQ(var.ReadDataFile("", ""), "");
}

TEST_F(InternalFile, NeverOverwritesAFileOutsideTheAllowedFolder) {
  const std::string dir = quortest::FreshDir("readdata");
  const std::string existing = dir + "/keep.txt";
  quortest::WriteFile(existing, "precious");
  EXPECT_EQ(var.ReadDataFile("x", existing), "");
  EXPECT_EQ(quortest::ReadFile(existing), "precious");
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find(existing), std::string::npos);

  // Through ".." from inside the temp folder it is still the same file.
  const std::string sneaky = plat::ProcessTempDir() + "/../" +
                             fs::relative(existing, fs::path(plat::ProcessTempDir()).parent_path()).string();
  EXPECT_EQ(var.ReadDataFile("x", sneaky), "");
  EXPECT_EQ(quortest::ReadFile(existing), "precious");

  // A new file at a caller path is written; an existing one in the temp folder replaced.
  const std::string fresh = dir + "/new.bin";
  // A given target path is used as it is and the name "x" plays no part in it.
  EXPECT_EQ(var.ReadDataFile("x", fresh), fresh);
  EXPECT_EQ(quortest::ReadFile(fresh), "data");
  const std::string inTemp = plat::ProcessTempDir() + "/again.bin";
  quortest::WriteFile(inTemp, "old");
  EXPECT_EQ(var.ReadDataFile("x", inTemp), inTemp);
  EXPECT_EQ(quortest::ReadFile(inTemp), "data");
}

TEST_F(InternalFile, ReadingAFileReportsItsSource) {
  const std::string dir = quortest::FreshDir("savedata");
  const std::string src = dir + "/in.txt";
  quortest::WriteFile(src, "bytes");
  var.SetValue(src);  // stat 0: the file is taken in
  EXPECT_EQ(std::string(var.m_aData.begin(), var.m_aData.end()), "bytes");
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find(src), std::string::npos);

  // A source that cannot be read leaves the earlier bytes in place and adds no report.
  var.SaveDataFile(dir + "/missing.txt");
  var.SaveDataFile(dir);  // a folder is not a file
  EXPECT_EQ(std::string(var.m_aData.begin(), var.m_aData.end()), "bytes");
  EXPECT_EQ(ui.diagnostics.size(), 1u);

  var.m_nStat = 1;  // other file kinds keep only the path
  var.SetValue(dir + "/in.txt");
  EXPECT_EQ(var.GetValue(), src);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

TEST_F(InternalFile, DecodesAPictureOrGivesNull) {
  // A 2 x 1 24-bit BMP: a red pixel, then a blue one.
  using quortest::Bytes;
  using quortest::Le32;
  // The 54 header bytes are followed by one row. Two pixels of three bytes make 6, padded to a
  // multiple of four, so 8 bytes and 62 in total. Pixels are stored blue, green, red: 0, 0, 255 is
  // red.
  std::string bmp = "BM" + Le32(62) + Le32(0) + Le32(54) + Le32(40) + Le32(2) + Le32(1) + Bytes({1, 0, 24, 0}) +
                    Le32(0) + Le32(8) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0) +
                    Bytes({0, 0, 255, 255, 0, 0, 0, 0});
  var.m_aData.assign(bmp.begin(), bmp.end());
  JVariable::Bitmap pic = var.ReadBitmapFile();
  ASSERT_FALSE(pic.IsNull());
  EXPECT_EQ(pic.width, 2);
  EXPECT_EQ(pic.height, 1);
  // The decoded order is red, green, blue and an opaque alpha of 255.
  EXPECT_EQ(std::vector<uint8_t>(pic.rgba.begin(), pic.rgba.begin() + 8),
            (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
  var.m_aData = {'n', 'o', 't'};
  EXPECT_TRUE(var.ReadBitmapFile().IsNull());
}

TEST_F(InternalFile, OfficeDocumentsAreRefusedAndTheUserIsTold) {
  EXPECT_EQ(var.ReadExcelFile("a.xlsx"), 0);
  EXPECT_EQ(var.SaveExcelFile("a.xlsx"), 0);
  EXPECT_EQ(var.ReadWordFile("a.docx"), 0);
  EXPECT_EQ(var.SaveWordFile("a.docx"), 0);
  // One message per call, shown to the user rather than written as a diagnostic.
  EXPECT_EQ(ui.messages.size(), 4u);
}

}  // namespace
