#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorToolBarTest.h"

namespace {

using Names = std::vector<std::string>;

using quortest::MakeBar;

}  // namespace

TEST(ToolBarFile, GlobalSettingsGiveTheMenuFolderAndTheLoadList) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  std::string menu = globe->GetMenuPath();
  quortest::WriteFile(menu + "/toolbars-test.mns",
                      "***Own|G\r\no|1\r\n"
                      "***Loaded|G|QUORCODE.ARX\r\nl|1\r\n"
                      "***Off|G|QuorSheet.arx\r\nf|1\r\n"
                      "***Unlisted|G|Nowhere.arx\r\nu|1\r\n");
  // The load list is the user's; the settings tests that follow in this process read it.
  const std::string rx = globe->GetRxFilePath();
  const bool hadRx = std::filesystem::exists(rx);
  const std::string oldRx = hadRx ? quortest::ReadFile(rx) : std::string();
  quortest::WriteFile(
      rx,
      "Quorcode.arx=1,Script bridge\r\nQuorSheet.arx=0,Tables\r\nQuorvid=100,Product\r\n");

  CJToolBarParam set;
  EXPECT_EQ(CJToolBarParam::LoadToolbar(set), 1);
  std::vector<std::string> names;
  for (const JButtonArray& bar : set)
    if (!bar.empty() && bar[0].m_sFile.find("toolbars-test.mns") != std::string::npos)
      names.push_back(bar.m_sName);
  EXPECT_EQ(names, (Names{"Own", "Loaded"}));

  CJToolBarParam direct;
  direct.push_back(MakeBar("Off", "G", "quorsheet.arx", {"f"}));
  direct.push_back(MakeBar("On", "G", "quorcode.arx", {"o"}));
  EXPECT_EQ(CJToolBarParam::GetToolbarByLoadMoudle(direct), 1);
  ASSERT_EQ(direct.size(), 1u);
  EXPECT_EQ(direct[0].m_sName, "On");
  std::filesystem::remove(menu + "/toolbars-test.mns");
  if (hadRx)
    quortest::WriteFile(rx, oldRx);
  else
    std::filesystem::remove(rx);
}
