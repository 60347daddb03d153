#include "QuorvidSetup/SetupAddins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "QuorFullDisk.h"
#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;

class Addins : public ::testing::Test {
 protected:
  void SetUp() override {
    root = plat::UniqueTempPath("addins");
    fs::create_directories(root);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string Read(const std::string& p) {
    std::string s;
    plat::ReadWholeFile(p, s);
    return s;
  }
  void Write(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
  std::string root;
};

TEST_F(Addins, TheManifestGetsTheFolderEscaped) {
  Write(root + "/t.addin", "<Assembly>{InstallPath}QuorvidForRevit.dll</Assembly>\n<Path a=\"{InstallPath}\"/>");
  const std::string folder = "/opt/R&D <new>/\"x\"/";
  ASSERT_TRUE(CopyAddinTemplate(root + "/t.addin", root + "/2024/#QuorvidForRevit.addin", folder));
  EXPECT_EQ(Read(root + "/2024/#QuorvidForRevit.addin"),
            "<Assembly>/opt/R&amp;D &lt;new&gt;/&quot;x&quot;/QuorvidForRevit.dll</Assembly>\n"
            "<Path a=\"/opt/R&amp;D &lt;new&gt;/&quot;x&quot;/\"/>");
  EXPECT_FALSE(CopyAddinTemplate(root + "/missing", root + "/2024/#QuorvidForRevit.addin", folder));
  EXPECT_NE(Read(root + "/2024/#QuorvidForRevit.addin"), "");
}

TEST_F(Addins, PersonalUcfKeepsEveryOtherByte) {
  const std::string file = root + "/Personal.ucf";
  // CRLF line ends, a GBK comment that is not UTF-8, two lines naming the module in
  // other letter cases, and no line end at the very end.
  const std::string gbk = "# \xC9\xE8\xD6\xC3";
  const std::string before = gbk + "\r\nMS_DGNAPPS > c:/old/QUORVIDMS.MA\r\nKEEP = 1\r\nms_dgnapps > d:/x/QuorvidMs.ma\r\nLAST";
  Write(file, before);
  ASSERT_TRUE(EditPersonalUcf(file, "/opt/q\\Sys20x64/QuorvidMs.ma", false));
  EXPECT_EQ(Read(file), gbk + "\r\nKEEP = 1\r\nMS_DGNAPPS > /opt/q/Sys20x64/QuorvidMs.ma\r\nLAST");
  EXPECT_TRUE(IsPersonalUcfOn(file));
  ASSERT_TRUE(EditPersonalUcf(file, "/opt/q/Sys20x64/QuorvidMs.ma", true));
  EXPECT_EQ(Read(file), gbk + "\r\nKEEP = 1\r\nLAST");
  EXPECT_FALSE(IsPersonalUcfOn(file));
  // Switched on again with no line there: appended with the file's own line end.
  ASSERT_TRUE(EditPersonalUcf(file, "/opt/q/Sys20x64/QuorvidMs.ma", false));
  EXPECT_EQ(Read(file), gbk + "\r\nKEEP = 1\r\nLAST\r\nMS_DGNAPPS > /opt/q/Sys20x64/QuorvidMs.ma\r\n");
}

TEST_F(Addins, AFailedWriteLeavesTheFileWhole) {
  const std::string file = root + "/Personal.ucf";
  std::string before(4000, 'x');
  before += "\nA\n";
  Write(file, before);
  // The disk fills while the new copy is written: the old file must survive whole.
  const int code = quortest::RunWithFileSizeLimit(4002, [&] {
    return EditPersonalUcf(file, "/opt/a-long-install-folder/Sys20x64/QuorvidMs.ma", false) ? 1 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Read(file), before);
}

TEST_F(Addins, ProcessesAreFoundByTheirExactName) {
  std::vector<pid_t> kids;
  for (const char* name : {"QuorModel", "MyQuorModel", "QuorModel.bak"}) {
    const std::string copy = root + "/" + name;
    fs::copy_file("/bin/sleep", copy);
    ::chmod(copy.c_str(), 0755);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(copy.c_str(), name, "30", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    kids.push_back(pid);
  }
  // The children's programs are known once exec has replaced the forked copy of us.
  std::vector<int> found;
  for (int i = 0; i < 200 && found.empty(); ++i) {
    found = FindProcesses("QuorModel");
    if (found.empty()) ::usleep(10000);
  }
  EXPECT_EQ(found, std::vector<int>{kids[0]});
  for (pid_t k : kids) {
    ::kill(k, SIGKILL);
    ::waitpid(k, nullptr, 0);
  }
}

}  // namespace
