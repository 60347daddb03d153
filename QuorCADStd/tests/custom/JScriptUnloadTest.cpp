// The library unloaded at process exit by a host made on first use (as test programs and
// tools that use the host without a window of their own do), with a script entity left in
// an open drawing: the unload that comes from the host's exit handler runs after the
// library's own statics have gone, and must still end cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CustomTestUtil.h"
#include "QuorProgramRun.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"

namespace {

// In the child process of the exit test: the whole session, then the process's exit.
[[noreturn]] void SessionLeftToExit() {
  cadhost::Host::Current();
  if (acDocManager->appContextNewDocument() != Acad::eOk) std::_Exit(2);
  const std::string module = (quortest::StageDir() / "bin" / "QuorCADStd.arx").string();
  if (!acrxDynamicLinker->loadModule(module.c_str(), false)) std::_Exit(3);
  auto* e = new AcDbJScript3D;
  e->SetScript(customtest::RowOfLines(2));
  customtest::AppendToModel(acdbHostApplicationServices()->workingDatabase(), e);
  if (e->ReDraw(1) != 1) std::_Exit(4);
  e->close();
  // Refused while the entity is in the drawing: the module stays for the exit.
  if (acrxDynamicLinker->unloadModule(module.c_str(), false)) std::_Exit(5);
  std::exit(0);
}

TEST(ScriptEntityUnload, AtExitWithScriptEntitiesLeftTheProcessEndsCleanly) {
  // A fresh process of its own: no host may exist before the session's.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SessionLeftToExit(), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
