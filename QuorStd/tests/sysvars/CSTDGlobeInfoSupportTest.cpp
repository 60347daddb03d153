#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "platform/UiHooks.h"

namespace {

using Names = std::vector<std::string>;

// Writes the user's load list (the one the global object reads) for one test.
class LoadListTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = STDGlobeInfo()->GetRxFilePath(); }
  void TearDown() override { std::filesystem::remove(path_); }
  void Write(const std::string& content) { quortest::WriteFile(path_, content); }
  std::string path_;
};

TEST_F(LoadListTest, ModulesToLoadComeFromTheList) {
  Write(
      "A.arx,B.arx=1,Text\r\nC.arx=0,Text\r\nD.arx=00,Text\r\nE.arx=99,Text\r\nF.arx\r\n"
      "G.arx=0\r\nQuorProduct=100,p\r\n");
  Names names{"kept"};
  ASSERT_EQ(STDGlobeInfo()->GetAllArxFile(names), 1);
  EXPECT_EQ(names, (Names{"kept", "A.arx", "B.arx", "F.arx"}));
}

TEST_F(LoadListTest, SoftwareNameAndRegistryKey) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  std::filesystem::remove(path_);
  // Without a copy of the user's, the install's own list is read.
  EXPECT_EQ(g->GetSoftName(100), "QuorCAD");
  Names shipped;
  EXPECT_EQ(g->GetAllArxFile(shipped), 1);
  EXPECT_EQ(shipped, (Names{"QuorCADStd.arx", "Quorcode.arx", "Quorsheet.arx"}));
  EXPECT_FALSE(std::filesystem::exists(path_)) << "reading makes no copy";

  Write("M.arx=1,x\r\nFirst=100,p\r\nSecond=100,p\r\n");
  EXPECT_EQ(g->GetSoftName(100), "First");
  // The member is set at construction and the list is not asked while it holds a name.
  g->m_sSoftName = "QuorCAD";
  EXPECT_EQ(g->GetSoftName(), "QuorCAD");
  EXPECT_EQ(g->GetQuorBaseKey(), "Software\\Quorvid\\QuorCAD");
  g->m_sSoftName.clear();
  EXPECT_EQ(g->GetSoftName(), "First");
  EXPECT_EQ(g->m_sSoftName, "First");
  EXPECT_EQ(g->GetQuorBaseKey(), "Software\\Quorvid\\First");
  g->m_sSoftName = "QuorCAD";
}

TEST(SupportPathTest, RecordNamesTheScriptRunTimesFolders) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->m_billSupportPath.Add(BillItem("Stale", "x", "y"));
  g->InitSupportPath();
  const BillRecord& rec = g->m_billSupportPath;
  ASSERT_EQ(rec.size(), 4u);
  const std::pair<const char*, std::string> expected[] = {{"InstallPath", g->m_sRootPath},
                                                          {"SupportPath", g->GetSuppPath()},
                                                          {"SysScript", g->GetScriPath()},
                                                          {"SysLua", g->GetSysLuaPath()}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rec[i].m_sName, expected[i].first);
    EXPECT_EQ(rec[i].m_sValue, expected[i].second);
    EXPECT_EQ(rec[i].m_sInfo, "");
    EXPECT_TRUE(std::filesystem::is_directory(rec[i].m_sValue)) << rec[i].m_sValue;
  }
  EXPECT_EQ(rec.GetValue("SysLua").substr(0, g->m_sRootPath.size()), g->m_sRootPath);
}

int g_finderRuns = 0;
void FakeFinder() {
  ++g_finderRuns;
  CSTDGlobeInfo* g = STDGlobeInfo();
  if (g->GetParameter(0) == "C:\\known.txt")
    g->SetResult(Names{"1", "/found/known.txt"});
  else
    g->SetResult("0");
}

// Puts the built-in finder back whatever a test registered.
class FinderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    STDGlobeInfo()->AddFunction(CSTDGlobeInfo::kFindFileName, &CSTDGlobeInfo::findfile);
  }
};

TEST_F(FinderTest, ExistingPathIsTakenWithoutAskingTheFinder) {
  std::string dir = quortest::FreshDir("find");
  quortest::WriteFile(dir + "/Plan.QCF", "x");
  STDGlobeInfo()->AddFunction(CSTDGlobeInfo::kFindFileName, &FakeFinder);
  g_finderRuns = 0;
  for (std::string path : {dir + "/Plan.QCF", dir + "/plan.qcf", dir + "\\*.qcf"}) {
    std::string found = "old";
    EXPECT_EQ(CSTDGlobeInfo::FindFilePath(path, found), 1) << path;
    EXPECT_EQ(found, path);
  }
  EXPECT_EQ(g_finderRuns, 0);
}

TEST_F(FinderTest, MissingPathIsAnsweredByTheRegisteredFinder) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction(CSTDGlobeInfo::kFindFileName, &FakeFinder);
  std::string found;
  EXPECT_EQ(CSTDGlobeInfo::FindFilePath("C:\\known.txt", found), 1);
  EXPECT_EQ(found, "/found/known.txt");
  EXPECT_EQ(CSTDGlobeInfo::FindFilePath("C:\\other.txt", found), 0);
  EXPECT_EQ(found, "C:\\other.txt");

  // A run that leaves "1" behind must not answer for a finder that is gone.
  CSTDGlobeInfo::FindFilePath("C:\\known.txt", found);
  g->DelFunction(CSTDGlobeInfo::kFindFileName);
  EXPECT_EQ(CSTDGlobeInfo::FindFilePath("C:\\known.txt", found), 0);
  EXPECT_EQ(found, "C:\\known.txt");
}

TEST_F(FinderTest, BuiltInFinderLooksUpTheNameInTheSupportFolders) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction(CSTDGlobeInfo::kFindFileName, &CSTDGlobeInfo::findfile);
  // Test processes share the staged install tree, so the files carry this process's id.
  std::string id = std::to_string(::getpid());
  std::string shx = g->GetShxsPath() + "quortest-" + id + ".shx";
  std::string lua = g->GetSysLuaPath() + "quortest-" + id + ".lua";
  quortest::WriteFile(shx, "shx");
  quortest::WriteFile(lua, "lua");
  struct Case {
    std::string asked, found;  // found empty: not found
  };
  // The name is looked up without regard to letter case and answered as asked.
  for (const Case& c :
       {Case{"D:\\x\\quortest-" + id + ".shx", shx},
        {"/gone/QUORTEST-" + id + ".SHX", g->GetShxsPath() + "QUORTEST-" + id + ".SHX"},
        {"E:\\scripts\\quortest-" + id + ".lua", lua},
        {"D:\\x\\missing-" + id + ".shx", ""},
        {"D:\\x\\..", ""},
        {"D:\\x\\", ""}}) {
    std::string found;
    EXPECT_EQ(CSTDGlobeInfo::FindFilePath(c.asked, found), c.found.empty() ? 0 : 1) << c.asked;
    EXPECT_EQ(found, c.found.empty() ? c.asked : c.found);
  }
  // Run directly: the single result "0" when nothing matches.
  ASSERT_EQ(g->RunFunction(CSTDGlobeInfo::kFindFileName, "C:\\none-" + id + ".shx"), 1);
  EXPECT_EQ(g->GetResultCount(), 1);
  EXPECT_EQ(g->GetResult(0), "0");
  std::filesystem::remove(shx);
  std::filesystem::remove(lua);
}

}  // namespace
