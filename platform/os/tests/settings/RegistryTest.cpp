/*
 * Drives the registry calls against an XML file, registry.xml, in a settings folder named by an
 * environment variable. The fixture points that variable at a fresh folder before each test, and
 * tests reach the same file directly through dir_ to inspect it, damage it or rewrite it. Most
 * checks go through open key handles, which the tests close themselves. Between them the tests
 * cover name matching, value types, buffer sizes, access rights, damaged files and writes from
 * several processes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuorTestUtil.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

namespace {

using namespace plat;
using namespace std::string_literals;

// Every test gets its own settings folder, so each starts with an empty registry and a
// change of folder makes the registry be read from its file afresh.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old value is copied into a string before UseFolder calls setenv, because the pointer
    // from getenv may not stay valid after that.
    if (const char* old = std::getenv("QUORVID_CONFIG_DIR")) oldDir_ = old;
    UseFolder(quortest::FreshDir("registry"));
  }
  // The settings folder is the program's: put the test main's back for the other tests.
  void TearDown() override {
    if (oldDir_) {
      setenv("QUORVID_CONFIG_DIR", oldDir_->c_str(), 1);
    } else {
      unsetenv("QUORVID_CONFIG_DIR");
    }
  }
  // dir_ and the variable must change together: tests build the path of registry.xml from dir_,
  // while the registry finds its folder through the variable.
  void UseFolder(const std::string& dir) {
    dir_ = dir;
    setenv("QUORVID_CONFIG_DIR", dir.c_str(), 1);
  }
  // Reads the registry from its file again, as another process would.
  void Reload() {
    // The copy is made before UseFolder runs, since that overwrites dir_, the source path.
    // copy_file throws if there is no registry.xml yet, so a test has to write something before it
    // calls this.
    std::string next = quortest::FreshDir("registry");
    std::filesystem::copy_file(dir_ + "/registry.xml", next + "/registry.xml");
    UseFolder(next);
  }
  std::string dir_;
  // Empty means the variable was not set at all, which TearDown restores by unsetting it; a
  // variable set to an empty string is put back as such.
  std::optional<std::string> oldDir_;
};

// The caller owns the returned handle and closes it. A failure is recorded but does not stop the
// test, so the result may then be null.
HKEY Create(HKEY root, const char* path, std::uint32_t access = KEY_ALL_ACCESS) {
  HKEY k = nullptr;
  EXPECT_EQ(RegCreateKeyEx(root, path, REG_OPTION_NON_VOLATILE, access, &k), ERROR_SUCCESS) << path;
  return k;
}

std::string Query(HKEY k, const char* name, std::uint32_t* type = nullptr) {
  std::uint32_t size = 0;
  if (RegQueryValueEx(k, name, type, nullptr, &size) != ERROR_SUCCESS) return "<none>";
  std::string data(size, '\0');
  EXPECT_EQ(RegQueryValueEx(k, name, type, data.data(), &size), ERROR_SUCCESS);
  return data;
}

TEST_F(Registry, KeysAreCreatedOpenedAndMatchedWithoutCase) {
  HKEY k = nullptr;
  std::uint32_t disp = 0;
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Quorvid\\Paths", 0, KEY_ALL_ACCESS, &k, &disp),
      ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<std::uint32_t>(REG_CREATED_NEW_KEY));
  EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  // This key was never named as a target before; it exists because creating Software\Quorvid\Paths
  // also created its parents.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\quorvid", 0, KEY_ALL_ACCESS, &k, &disp),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, static_cast<std::uint32_t>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(k);

  // A trailing backslash does not count as a further, empty key name.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\QUORVID\\paths\\", 0, KEY_READ, &k),
            ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Other", 0, KEY_READ, &k),
            ERROR_FILE_NOT_FOUND);
  // Hives are separate trees; "/" is part of a name.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  HKEY mime = Create(HKEY_CLASSES_ROOT, "MIME\\Database\\Content Type\\text/plain");
  RegCloseKey(mime);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "MIME\\Database\\Content Type\\text", 0, KEY_READ, &k),
            ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyEx(reinterpret_cast<HKEY>(0x80000004), "x", 0, KEY_READ, &k),
            ERROR_INVALID_HANDLE);
  // The limit is on a single name: 256 characters without a backslash are refused as a bad
  // parameter.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, std::string(256, 'x').c_str(), 0, KEY_ALL_ACCESS, &k),
            ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, TypedValuesSurviveTheFile) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Types");
  const std::uint32_t dword = 70000;
  const std::uint64_t qword = 0x123456789ABCDEF0ull;
  // data is compared byte for byte. The s suffix keeps embedded and final zeros, so "a\0bc\0\0"s
  // is six bytes, while std::string("abc") has no terminator and must come back without one. The
  // unknown type 0x1234 must survive as well.
  struct Case {
    const char* name;
    std::uint32_t type;
    std::string data;
  } cases[] = {
      {"", REG_SZ, "default value\0"s},
      {"text", REG_SZ, "\xE4\xB8\xAD \"<&>\"\0"s},
      {"spaces", REG_SZ, "  \0"s},
      {"lines", REG_SZ, "a\r\nb\0"s},
      {"unterminated", REG_SZ, std::string("abc")},
      {"expand", REG_EXPAND_SZ, "%HOME%/x\0"s},
      {"multi", REG_MULTI_SZ, "a\0bc\0\0"s},
      {"binary", REG_BINARY, "\x00\x01\xFF\n"s},
      {"empty", REG_BINARY, std::string()},
      {"dword", REG_DWORD, std::string(reinterpret_cast<const char*>(&dword), 4)},
      {"qword", REG_QWORD, std::string(reinterpret_cast<const char*>(&qword), 8)},
      {"odd", 0x1234, std::string("zz")},
  };
  for (const auto& c : cases)
    ASSERT_EQ(
        RegSetValueEx(k, c.name, c.type, c.data.data(), static_cast<std::uint32_t>(c.data.size())),
        ERROR_SUCCESS)
        << c.name;
  RegCloseKey(k);
  Reload();
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\types", 0, KEY_READ, &k), ERROR_SUCCESS);
  for (const auto& c : cases) {
    std::uint32_t type = 0;
    EXPECT_EQ(Query(k, c.name, &type), c.data) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  RegCloseKey(k);
  // The file is readable text.
  std::string file = quortest::ReadFile(dir_ + "/registry.xml");
  // Numbers are stored in decimal. The closing quote in the text search below shows that the
  // string's terminator is not written into the attribute.
  EXPECT_NE(file.find("<value name=\"dword\" type=\"REG_DWORD\" dword=\"70000\""),
            std::string::npos);
  EXPECT_NE(file.find("text=\"default value\""), std::string::npos);
}

TEST_F(Registry, ValuesReplaceDeleteAndQueryWithBuffers) {
  HKEY k = Create(HKEY_CURRENT_USER, "V");
  // Sizes are in bytes and count the terminator: nine characters plus one here, five plus one for
  // "short".
  ASSERT_EQ(RegSetValueEx(k, "Name", REG_SZ, "long text", 10), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(k, "NAME", REG_SZ, "short", 6), ERROR_SUCCESS);  // same value
  char buf[16];
  std::memset(buf, 'X', sizeof buf);
  // size goes in as the buffer's capacity and comes out as the value's length. With 3 offered and
  // 6 needed, the call reports 6 and leaves the buffer untouched.
  std::uint32_t size = 3, type = 0;
  EXPECT_EQ(RegQueryValueEx(k, "name", &type, buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(buf[0], 'X');
  size = sizeof buf;
  EXPECT_EQ(RegQueryValueEx(k, "name", &type, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_STREQ(buf, "short");
  EXPECT_EQ(RegQueryValueEx(k, "name", &type, buf, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(k, "other", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

  // A number must have exactly the width of its type: 4 bytes for REG_DWORD and 8 for REG_QWORD,
  // so 5 and 4 bytes are refused.
  EXPECT_EQ(RegSetValueEx(k, "d", REG_DWORD, "12345", 5), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(k, "q", REG_QWORD, "1234", 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteValue(k, "Name"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(k, "Name"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Query(k, "name"), "<none>");
  RegCloseKey(k);
}

TEST_F(Registry, AccessRightsAreEnforced) {
  HKEY w = Create(HKEY_CURRENT_USER, "A\\B");
  RegCloseKey(w);
  HKEY r = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ | KEY_WOW64_64KEY, &r), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(r, "v", REG_SZ, "x", 2), ERROR_ACCESS_DENIED);
  // No value "v" exists, since the write above was refused. Getting access denied rather than not
  // found shows that rights are checked before the name is looked up.
  EXPECT_EQ(RegDeleteValue(r, "v"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(r, "New", 0, KEY_ALL_ACCESS, &sub), ERROR_ACCESS_DENIED);
  // The read-only parent handle matters only when a key has to be added; opening an existing one
  // through it works even when full access is asked for.
  EXPECT_EQ(RegCreateKeyEx(r, "B", 0, KEY_ALL_ACCESS, &sub), ERROR_SUCCESS);  // exists: opened
  RegCloseKey(sub);
  HKEY q = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_SET_VALUE, &q), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(q, "v", nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  char name[8];
  std::uint32_t size = sizeof name;
  EXPECT_EQ(RegEnumKeyEx(q, 0, name, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(q);
  // A key with sub-keys is not deleted by RegDeleteKey.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "A"), ERROR_ACCESS_DENIED);
  // Removing B leaves A without sub-keys, which lets the deletion through r below succeed.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "a\\b"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "a\\b"), ERROR_FILE_NOT_FOUND);
  // An empty path means the key the handle itself refers to.
  EXPECT_EQ(RegDeleteKey(r, ""), ERROR_SUCCESS);
  // The handle outlives its key.
  EXPECT_EQ(RegQueryValueEx(r, "v", nullptr, nullptr, &size), ERROR_KEY_DELETED);
  // A handle to a deleted key still has to be closed, and it can be closed only once.
  EXPECT_EQ(RegCloseKey(r), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(r), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, SubKeysListInSortedOrder) {
  for (const char* n : {"beta", "Alpha", "gamma", "ALPHA2", "delta"})
    RegCloseKey(Create(HKEY_USERS, (std::string("L\\") + n).c_str()));
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_USERS, "L", 0, KEY_READ, &k), ERROR_SUCCESS);
  std::vector<std::string> names;
  // size is set again on each turn because the call replaces the capacity with the name's length,
  // without the terminator. Any status other than success or the end of the list stops the test,
  // so the loop cannot run forever.
  for (std::uint32_t i = 0;; ++i) {
    char name[64];
    std::uint32_t size = sizeof name;
    std::int32_t st = RegEnumKeyEx(k, i, name, &size);
    if (st == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(st, ERROR_SUCCESS);
    names.emplace_back(name, size);
  }
  // The order ignores case: plain byte order would put "ALPHA2" before "Alpha", as 'L' sorts
  // before 'l'.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "delta", "gamma"}));
  char small[6];
  std::uint32_t size = sizeof small;
  EXPECT_EQ(RegEnumKeyEx(k, 1, small, &size), ERROR_MORE_DATA);  // "ALPHA2" needs 7
  size = sizeof small;
  // "Alpha" needs exactly the six bytes available, five characters and the terminator.
  EXPECT_EQ(RegEnumKeyEx(k, 0, small, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 5u);
  RegCloseKey(k);
}

TEST_F(Registry, DamagedFileIsReportedAndLeftAlone) {
  const std::string damaged = "<registry><hive name=\"HKEY_CURRENT_USER\"><key name=\"a\">";
  // The cases are XML that breaks off, a negative number, a digit that is not hexadecimal and a
  // wrong root element. One bad value under HKEY_USERS makes the whole file corrupt, so calls on
  // HKEY_CURRENT_USER fail too.
  for (const std::string& bytes :
       {damaged,
        std::string("<registry><hive name=\"HKEY_USERS\"><key name=\"k\"><value type=\"REG_DWORD\" "
                    "dword=\"-1\"/></key></hive></registry>"),
        std::string("<registry><hive name=\"HKEY_USERS\"><value type=\"REG_BINARY\" "
                    "hex=\"0g\"/></hive></registry>"),
        std::string("<other/>")}) {
    UseFolder(quortest::FreshDir("registry"));
    quortest::WriteFile(dir_ + "/registry.xml", bytes);
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "a", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT)
        << bytes;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "b", 0, KEY_ALL_ACCESS, &k),
              ERROR_REGISTRY_CORRUPT);
    // The refused creation must not have replaced the damaged file, whose contents could still be
    // recovered by hand.
    EXPECT_EQ(quortest::ReadFile(dir_ + "/registry.xml"), bytes);
  }
  // Deep nesting in a file is refused, not followed.
  std::string deep = "<registry><hive name=\"HKEY_USERS\">";
  // All 600 keys are properly closed, so the depth is the only reason to refuse this file.
  for (int i = 0; i < 600; ++i) deep += "<key name=\"k\">";
  for (int i = 0; i < 600; ++i) deep += "</key>";
  deep += "</hive></registry>";
  UseFolder(quortest::FreshDir("registry"));
  quortest::WriteFile(dir_ + "/registry.xml", deep);
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_USERS, "k", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT);
}

TEST_F(Registry, SeesChangesOfOtherWriters) {
  HKEY k = Create(HKEY_CURRENT_USER, "X");
  ASSERT_EQ(RegSetValueEx(k, "v", REG_SZ, "1", 2), ERROR_SUCCESS);
  EXPECT_EQ(Query(k, "v"), "1\0"s);
  // Replaces the file while k is open. The handle must follow the new contents rather than keep a
  // snapshot, and the text "2" gains its terminator when read.
  quortest::WriteFile(dir_ + "/registry.xml",
                      "<registry><hive name=\"HKEY_CURRENT_USER\"><key name=\"X\">"
                      "<value name=\"v\" type=\"REG_SZ\" text=\"2\"/></key></hive></registry>");
  EXPECT_EQ(Query(k, "v"), "2\0"s);
  RegCloseKey(k);
  // Writes went through renames: no temporary file is left beside the registry.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    std::string n = e.path().filename().string();
    EXPECT_TRUE(n == "registry.xml" || n == "registry.lock") << n;
  }
}

// Each child inherits the parent's cached registry through fork. A child that saved that copy plus
// its own value, without taking in what the others had written, would erase their values and lower
// the count at the end.
TEST_F(Registry, ProcessesDoNotLoseEachOthersWrites) {
  // Warm the cache in this process first, as a long-running program would have it.
  RegCloseKey(Create(HKEY_CURRENT_USER, "Shared"));
  constexpr int kProcesses = 4;
  constexpr int kValues = 25;
  std::vector<pid_t> kids;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      HKEY k = nullptr;
      int bad = RegCreateKeyEx(HKEY_CURRENT_USER, "Shared", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS;
      for (int i = 0; i < kValues && !bad; ++i) {
        std::string name = "p" + std::to_string(p) + "v" + std::to_string(i);
        std::uint32_t v = static_cast<std::uint32_t>(i);
        bad = RegSetValueEx(k, name.c_str(), REG_DWORD, &v, 4) != ERROR_SUCCESS;
      }
      // _exit ends the child without running the exit handlers or flushing the output buffers it
      // shares with the test program; bad becomes its exit status.
      _exit(bad);
    }
    kids.push_back(pid);
  }
  for (pid_t pid : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // The parent looks only after all children have ended, and its own cache dates from before their
  // writes, so finding all 4 * 25 = 100 values also shows that it reads the file again.
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Shared", 0, KEY_READ, &k), ERROR_SUCCESS);
  int found = 0;
  for (int p = 0; p < kProcesses; ++p)
    for (int i = 0; i < kValues; ++i) {
      std::string name = "p" + std::to_string(p) + "v" + std::to_string(i);
      std::uint32_t size = 0;
      found += RegQueryValueEx(k, name.c_str(), nullptr, nullptr, &size) == ERROR_SUCCESS;
    }
  EXPECT_EQ(found, kProcesses * kValues);
  RegCloseKey(k);
}

}  // namespace
