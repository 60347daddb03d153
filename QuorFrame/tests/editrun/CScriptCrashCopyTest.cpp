#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "QuorFrame/CScriptCrashCopy.h"
#include "QuorFrame/JScript.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"

namespace {

// A pid that named a process which has ended.
long EndedPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

class CrashCopy : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(STDGlobeInfo()->GetLocaPath(), ec))
      if (e.path().filename().string().rfind("AutoSaveScript", 0) == 0)
        std::filesystem::remove(e.path());
  }
};

TEST_F(CrashCopy, EachFrameHasItsOwnCopyThatCarriesTheEditedPath) {
  JScript a = quortest::MakeScript("", {{"print('a')"}});
  JScript b = quortest::MakeScript("", {{"print('b')"}});
  const int stamp = a.m_nSaveStamp;
  CScriptCrashCopy first("CFrameScript=|=1"), second("CFrameScript=|=2"), odd("CFrameScript/|1");
  EXPECT_NE(first.Path(), second.Path());
  EXPECT_NE(first.Path(), odd.Path());
  EXPECT_NE(first.Path().find(std::to_string(getpid())), std::string::npos);
  EXPECT_EQ(std::filesystem::path(odd.Path()).parent_path().string() + "/",
            STDGlobeInfo()->GetLocaPath())
      << "a key with a separator stays in the folder";

  ASSERT_TRUE(first.Write(a, "/home/u/一/a.qcf"));
  ASSERT_TRUE(second.Write(b, ""));
  EXPECT_EQ(a.m_nSaveStamp, stamp) << "the editor's document is not touched";
  struct stat st {};
  ASSERT_EQ(stat(first.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  JScript back;
  std::string path;
  ASSERT_TRUE(CScriptCrashCopy::Read(first.Path(), back, path));
  EXPECT_EQ(path, "/home/u/一/a.qcf");
  ASSERT_EQ(back.m_actions.GetSize(), 1);
  EXPECT_EQ(back.m_actions.GetAt(0).m_asCode, std::vector<std::string>{"print('a')"});
  ASSERT_TRUE(CScriptCrashCopy::Read(second.Path(), back, path));
  EXPECT_EQ(path, "");
  EXPECT_EQ(back.m_actions.GetAt(0).m_asCode, std::vector<std::string>{"print('b')"});

  first.Remove();
  EXPECT_FALSE(std::filesystem::exists(first.Path()));
  EXPECT_TRUE(std::filesystem::exists(second.Path())) << "one frame never removes another's copy";
  first.Remove();  // nothing left: no harm
}

TEST_F(CrashCopy, LeftoversAreTheCopiesOfEndedProcessesOnly) {
  JScript s = quortest::MakeScript("", {{"x = 1"}});
  CScriptCrashCopy mine("CFrameScript=|=1");
  ASSERT_TRUE(mine.Write(s, "/a.qcf"));
  const std::string dir = STDGlobeInfo()->GetLocaPath();
  const std::string dead =
      dir + "AutoSaveScript-" + std::to_string(EndedPid()) + "-CFrameScript_1_0.qcf";
  std::filesystem::copy_file(mine.Path(), dead);
  const std::string parent = dir + "AutoSaveScript-" + std::to_string(getppid()) + "-x.qcf";
  std::filesystem::copy_file(mine.Path(), parent);
  quortest::WriteFile(dir + "AutoSaveScript-notapid-x.qcf", "x");
  quortest::WriteFile(dir + "Other.qcf", "x");
  EXPECT_EQ(CScriptCrashCopy::FindLeftovers(), std::vector<std::string>{dead});
}

TEST_F(CrashCopy, DamagedCopiesAreRefused) {
  JScript s = quortest::MakeScript("", {{"x = 1"}});
  CScriptCrashCopy copy("k");
  ASSERT_TRUE(copy.Write(s, "/p/a.qcf"));
  const std::string whole = quortest::ReadFile(copy.Path());
  const std::string dir = quortest::FreshDir("crashcopy");
  const std::vector<std::string> damaged = {
      "",
      "QuorvidCrashCopy 1\n",
      "QuorvidCrashCopy 1\n99999\n/p",
      "QuorvidCrashCopy 1\n-3\n/p/a.qcf",
      "QuorvidCrashCopy 2\n8\n/p/a.qcf",
      whole.substr(0, whole.size() / 2),
  };
  for (const std::string& bytes : damaged) {
    quortest::WriteFile(dir + "/c.qcf", bytes);
    JScript back;
    std::string path;
    EXPECT_FALSE(CScriptCrashCopy::Read(dir + "/c.qcf", back, path)) << bytes.size();
  }
  EXPECT_FALSE([&] {
    JScript back;
    std::string path;
    return CScriptCrashCopy::Read(dir + "/missing.qcf", back, path);
  }());
}

}  // namespace
