#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "QuorStd/CReg.h"
#include "QuorTestUtil.h"

namespace {

using namespace plat;

class CRegTest : public ::testing::Test {
 protected:
  // The settings folder is the program's: put the test main's back for the other tests.
  void SetUp() override {
    if (const char* old = std::getenv("QUORVID_CONFIG_DIR")) oldDir_ = old;
    setenv("QUORVID_CONFIG_DIR", quortest::FreshDir("creg").c_str(), 1);
  }
  void TearDown() override {
    if (oldDir_) {
      setenv("QUORVID_CONFIG_DIR", oldDir_->c_str(), 1);
    } else {
      unsetenv("QUORVID_CONFIG_DIR");
    }
  }
  std::optional<std::string> oldDir_;
};

TEST_F(CRegTest, TextAndIntegerValues) {
  EXPECT_EQ(CReg::SetValue(HKEY_CURRENT_USER, "Software\\Quorvid\\Setup", "C:\\Quorvid", "Path"),
            0);
  std::string value;
  std::uint32_t type = 0;
  EXPECT_EQ(
      CReg::QueryValueEx(HKEY_CURRENT_USER, "software\\quorvid\\setup", "path", value, 0, &type),
      0);
  EXPECT_EQ(value, "C:\\Quorvid");
  EXPECT_EQ(type, static_cast<std::uint32_t>(REG_SZ));
  EXPECT_EQ(CReg::SetValue(HKEY_CURRENT_USER, "Software\\Quorvid\\Setup", "default", ""), 0);
  EXPECT_EQ(CReg::QueryValueEx(HKEY_CURRENT_USER, "Software\\Quorvid\\Setup", "", value), 0);
  EXPECT_EQ(value, "default");

  struct Case {
    std::int32_t v;
    const char* text;
  } cases[] = {{70000, "70000"}, {-1, "-1"}, {0, "0"}, {-2147483647 - 1, "-2147483648"}};
  for (const auto& c : cases) {
    ASSERT_EQ(CReg::SetValue(HKEY_LOCAL_MACHINE, "Software\\N", c.v, "n", 1), 0);
    EXPECT_EQ(CReg::QueryValueEx(HKEY_LOCAL_MACHINE, "Software\\N", "n", value, 0, &type), 0);
    EXPECT_EQ(value, c.text);
    EXPECT_EQ(type, static_cast<std::uint32_t>(REG_DWORD));
  }
  // A 64-bit integer written through the platform reads as its decimal text.
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\N", 0, KEY_ALL_ACCESS, &k), 0);
  std::int64_t big = -5000000000;
  ASSERT_EQ(RegSetValueEx(k, "q", REG_QWORD, &big, 8), 0);
  RegCloseKey(k);
  EXPECT_EQ(CReg::QueryValueEx(HKEY_LOCAL_MACHINE, "Software\\N", "q", value), 0);
  EXPECT_EQ(value, "-5000000000");
}

TEST_F(CRegTest, QueryFailuresLeaveTheValue) {
  std::string value = "untouched";
  std::uint32_t type = 99;
  EXPECT_EQ(CReg::QueryValueEx(HKEY_CURRENT_USER, "Missing", "v", value, 0, &type),
            ERROR_FILE_NOT_FOUND);
  CReg::SetValue(HKEY_CURRENT_USER, "Q", "x", "small");
  EXPECT_EQ(CReg::QueryValueEx(HKEY_CURRENT_USER, "Q", "absent", value, 0, &type),
            ERROR_FILE_NOT_FOUND);

  // The query holds 260 characters with the terminator: 259 fit, 300 do not; a
  // character is a character, not its UTF-8 bytes.
  CReg::SetValue(HKEY_CURRENT_USER, "Q", std::string(259, 'a'), "fits");
  CReg::SetValue(HKEY_CURRENT_USER, "Q", std::string(300, 'a'), "long");
  std::string cjk;
  for (int i = 0; i < 200; ++i) cjk += "\xE4\xB8\xAD";
  CReg::SetValue(HKEY_CURRENT_USER, "Q", cjk, "cjk");
  EXPECT_EQ(CReg::QueryValueEx(HKEY_CURRENT_USER, "Q", "long", value, 0, &type), ERROR_MORE_DATA);
  EXPECT_EQ(value, "untouched");
  EXPECT_EQ(type, 99u);
  EXPECT_EQ(CReg::QueryValueEx(HKEY_CURRENT_USER, "Q", "fits", value), 0);
  EXPECT_EQ(value, std::string(259, 'a'));
  EXPECT_EQ(CReg::QueryValueEx(HKEY_CURRENT_USER, "Q", "cjk", value), 0);
  EXPECT_EQ(value, cjk);
}

TEST_F(CRegTest, DelValue) {
  CReg::SetValue(HKEY_CURRENT_USER, "D", 5, "v");
  EXPECT_EQ(CReg::DelValue(HKEY_CURRENT_USER, "D", "V"), 0);
  std::string value;
  EXPECT_EQ(CReg::QueryValueEx(HKEY_CURRENT_USER, "D", "v", value), ERROR_FILE_NOT_FOUND);
  // A missing key is created on the way and the deletion reports the missing value.
  EXPECT_EQ(CReg::DelValue(HKEY_CURRENT_USER, "New\\Key", "v"), ERROR_FILE_NOT_FOUND);
  std::vector<std::string> names;
  EXPECT_EQ(CReg::enumKeyName(HKEY_CURRENT_USER, "New", names), 1);
  EXPECT_EQ(names, std::vector<std::string>{"Key"});
}

TEST_F(CRegTest, EnumKeyName) {
  std::vector<std::string> names{"stale"};
  EXPECT_EQ(CReg::enumKeyName(HKEY_CURRENT_USER, "Nothing", names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"stale"});
  CReg::SetValue(HKEY_CURRENT_USER, "E", 1, "v");
  EXPECT_EQ(CReg::enumKeyName(HKEY_CURRENT_USER, "E", names), 1);
  EXPECT_TRUE(names.empty());

  // A name of 128 characters or more ends the list early.
  for (const std::string& n :
       {std::string("c"), std::string("a"), std::string(128, 'b'), std::string("\xE4\xB8\xAD")})
    CReg::SetValue(HKEY_CURRENT_USER, "E\\" + n, 1, "v");
  EXPECT_EQ(CReg::enumKeyName(HKEY_CURRENT_USER, "E", names, 1), 1);
  EXPECT_EQ(names, std::vector<std::string>{"a"});
  CReg::DelTreeKey(HKEY_CURRENT_USER, "E\\" + std::string(128, 'b'));
  EXPECT_EQ(CReg::enumKeyName(HKEY_CURRENT_USER, "E", names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "\xE4\xB8\xAD"}));
}

TEST_F(CRegTest, DelTreeKey) {
  for (const char* p :
       {"T\\Top\\A\\A1", "T\\Top\\A\\A2", "T\\Top\\B", "T\\Topper", "T\\Top\\B\\B1\\B2"})
    ASSERT_EQ(CReg::SetValue(HKEY_CURRENT_USER, p, "x", "v"), 0);
  EXPECT_EQ(CReg::DelTreeKey(HKEY_CURRENT_USER, "t\\top\\", 1), 0);
  std::vector<std::string> names;
  EXPECT_EQ(CReg::enumKeyName(HKEY_CURRENT_USER, "T", names), 1);
  EXPECT_EQ(names, std::vector<std::string>{"Topper"});
  EXPECT_EQ(CReg::DelTreeKey(HKEY_CURRENT_USER, "T\\Top"), ERROR_FILE_NOT_FOUND);
  // A top-level key goes straight from the hive; the hive itself is never emptied.
  EXPECT_EQ(CReg::DelTreeKey(HKEY_CURRENT_USER, ""), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CReg::DelTreeKey(HKEY_CURRENT_USER, "\\"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CReg::enumKeyName(HKEY_CURRENT_USER, "", names), 1);
  EXPECT_EQ(names, std::vector<std::string>{"T"});
  EXPECT_EQ(CReg::DelTreeKey(HKEY_CURRENT_USER, "T"), 0);
  EXPECT_EQ(CReg::enumKeyName(HKEY_CURRENT_USER, "", names), 1);
  EXPECT_TRUE(names.empty());
}

}  // namespace
