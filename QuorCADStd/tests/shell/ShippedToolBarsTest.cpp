// The tool-bar file the install ships: each bar belongs to a plug-in of the shipped load
// list, and each button's command is one its plug-in registers in the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorProgramRun.h"
#include "QuorStd/CJToolBarParam.h"
#include "QuorStd/JArxFileArray.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"

namespace shippedbars {

std::string InStage(const std::string& rel) { return (quortest::StageDir() / rel).string(); }

TEST(ShippedToolBars, EveryButtonRunsACommandOfItsListedPlugin) {
  CJToolBarParam bars;
  bars.LoadToolbarFile(InStage("Support/Menu/Quorvid.mns"));
  ASSERT_GE(bars.size(), 2u);
  std::vector<std::string> listed;
  ASSERT_EQ(JArxFileArray::ReadModuleNames(InStage("Acad.rx"), listed), 1);

  cadhost::Host host;
  for (const JButtonArray& bar : bars) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), bar.m_sModule), listed.end())
        << bar.m_sName << " belongs to " << bar.m_sModule << ", which the load list does not load";
    ASSERT_TRUE(host.Linker().loadModule(InStage("bin/" + bar.m_sModule).c_str(), false)) << bar.m_sModule;
    for (const CJButtonParam& b : bar) {
      const std::string word = b.m_sCommand.substr(0, b.m_sCommand.find(' '));
      EXPECT_NE(host.Commands().lookupGlobalCmd(word.c_str()), nullptr) << bar.m_sName << ": " << b.m_sCommand;
      EXPECT_FALSE(b.m_sCaption.empty()) << b.m_sName;
    }
  }
  host.Linker().unloadAll();
}

}  // namespace shippedbars
