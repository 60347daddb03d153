// The loader's document reactor: the LISP files of the last load pass are named again in
// every drawing made after it (this host runs none, so they are not loaded there
// either); a pass without them names nothing; the reactor leaves with the loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LoaderTree.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"

namespace {

using loadertest::At;
using loadertest::LoaderTree;

class LoaderDocReactor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    savedPath_ = acedGetAcadApplication()->Preferences()->Files()->SupportPath();
  }
  void TearDown() override {
    while (acDocManager->documentCount() > 0) acDocManager->closeDocument(acDocManager->curDocument());
    acedGetAcadApplication()->Preferences()->Files()->SetSupportPath(savedPath_);
  }
  void Run(const std::string& line) {
    host.Input().AddScriptLines({line});
    host.RunUntilIdle();
  }
  // What a new drawing prints.
  std::string NewDrawing() {
    host.ClearOutput();
    EXPECT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    return host.Output();
  }
  cadhost::Host host;
  std::string savedPath_;
};

TEST_F(LoaderDocReactor, EveryNewDrawingNamesTheLispFilesOfTheLastPass) {
  LoaderTree tree("loaderdocs");
  tree.AddTestModule("A", "A.so");
  std::filesystem::create_directories(tree.root + "/Sys");
  quortest::WriteFile(tree.root + "/Sys/helpers.lsp", "(princ)\n");
  tree.WriteList("A.arx=1\nhelpers.lsp=1\n");
  ASSERT_TRUE(acrxDynamicLinker->loadModule((tree.root + "/bin/LoadQuorCAD.arx").c_str(), true));
  EXPECT_EQ(NewDrawing().find(".lsp"), std::string::npos) << "no pass yet: nothing to name";

  Run("EA");
  EXPECT_TRUE(acrxDynamicLinker->isLoaded("A.arx"));
  for (int drawing = 0; drawing < 2; ++drawing) {
    const std::string out = NewDrawing();
    EXPECT_NE(At(out, tree.root + "/Sys/helpers.lsp is a LISP file, which this host does not run"),
              std::string::npos)
        << out;
  }

  tree.WriteList("A.arx=1\n");
  Run("EA");
  EXPECT_EQ(NewDrawing().find(".lsp"), std::string::npos) << "the next pass has none";

  tree.WriteList("A.arx=1\nhelpers.lsp=1\n");
  Run("EA");
  Run("QEA");
  EXPECT_EQ(NewDrawing().find(".lsp"), std::string::npos) << "an unload pass empties the list";

  Run("EA");
  ASSERT_TRUE(acrxDynamicLinker->unloadModule("LoadQuorCAD.arx"));
  EXPECT_EQ(NewDrawing().find(".lsp"), std::string::npos) << "the reactor went with the loader";
}

}  // namespace
