#include <filesystem>
#include <string>
#include <vector>

#include "QcFileRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"

namespace {

namespace fs = std::filesystem;
using qcfiletest::FileRun;
using quortest::FreshDir;
using quortest::ReadFile;
using quortest::WriteFile;

class SettingsFiles : public FileRun {};

TEST_F(SettingsFiles, IniValuesReadBackWithDefaultsForWhatIsMissing) {
  const std::string dir = FreshDir("ini");
  const std::string f = Lit(dir + "/new/s.ini");
  fs::create_directories(dir + "/new");
  ASSERT_EQ(Run({"print(qc('FileINISet', " + f + ", 'Main', 'Width', '12.5'))",
                 "print(qc('FileINIGet', " + f + ", 'MAIN', 'width', 'abc'))",
                 "print(qc('FileINIGet', " + f + ", 'Main', 'none', 'abc'))",
                 "print('[' .. qc('FileINIGet', " + f + ", 'Main', 'none', '') .. ']')",
                 "print(qc('FileINIGet', " + Lit(dir + "/missing.ini") + ", 'a', 'b', 'def'))",
                 "print(qc('FileINISet', " + f + ", 'Main', 'bad\\nkey', 'v'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "12.5", "abc", "[]", "def", "0"}));
  EXPECT_NE(ReadFile(dir + "/new/s.ini").find("[Main]"), std::string::npos);
}

TEST_F(SettingsFiles, XmlValuesAreStoredUnderTheRootAndDamagedFilesAreLeftAlone) {
  const std::string dir = FreshDir("xml");
  const std::string f = Lit(dir + "/s.xml");
  WriteFile(dir + "/bad.xml", "<xmlRoot><a>1</a");
  ASSERT_EQ(Run({"print(qc('FileXMLSet', " + f + ", 'View/Grid', 'Step', '2.5'))",
                 "print(qc('FileXMLGet', " + f + ", 'View/Grid/', 'Step', 'none'))",
                 "print(qc('FileXMLGet', " + f + ", 'View', 'Missing', 'none'))",
                 "print(qc('FileXMLSet', " + Lit(dir + "/bad.xml") + ", 'a', 'b', 'c'))",
                 "print(qc('FileXMLGet', " + Lit(dir + "/bad.xml") + ", 'a', 'b', 'dflt'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "2.5", "none", "0", "dflt"}));
  const std::string text = ReadFile(dir + "/s.xml");
  EXPECT_NE(text.find("<xmlRoot>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Step>2.5</Step>"), std::string::npos) << text;
  EXPECT_EQ(ReadFile(dir + "/bad.xml"), "<xmlRoot><a>1</a");
}

TEST_F(SettingsFiles, VersionsAreEmptyForFilesWithoutOne) {
  const std::string dir = FreshDir("ver");
  WriteFile(dir + "/plain.txt", "text");
  WriteFile(dir + "/tool", "bin");
  WriteFile(dir + "/tool.version", "2.7.41");
  ASSERT_EQ(Run({"print('[' .. qc('FileVer', " + Lit(dir + "/plain.txt") + ") .. ']')",
                 "print('[' .. qc('FileVer', " + Lit(dir + "/missing") + ") .. ']')",
                 "print(qc('FileVer', " + Lit(dir + "/tool") + "))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"[]", "[]", "2.7.41"}));
}

TEST_F(SettingsFiles, FileInfoAnswersFoldersAndVersionByKey) {
  ASSERT_EQ(Run({"print(qc('FileInfo', 'SETUP'))", "print(qc('FileInfo', 'ins'))",
                 "print(qc('FileInfo', 'Dll'))", "print(qc('FileInfo', 'Ver'))",
                 "print('[' .. qc('FileInfo', 'path') .. ']')"}),
            1)
      << out.m_sError;
  const CSTDGlobeInfo* g = STDGlobeInfo();
  ASSERT_FALSE(g->m_sRootPath.empty());
  EXPECT_EQ(lines, (std::vector<std::string>{g->m_sRootPath, g->m_sRootPath, g->m_sModulePath,
                                             CStringOpr::GetSoftwareVersion(), "[]"}));
}

}  // namespace
