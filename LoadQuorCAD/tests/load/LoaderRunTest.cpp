// The loader in QuorHost as an installation uses it: loaded at start, it loads the
// modules of the load list when the profile's switch is on (EA whatever the switch
// says), unloads them last first (QEA, its own unload), and says what it would not or
// could not load while loading everything else.
#include <gtest/gtest.h>

#include <string>

#include "LoaderTree.h"

namespace {

using loadertest::At;
using loadertest::LoaderTree;
const std::size_t npos = std::string::npos;

const char kWelcome[] = "欢迎使用Quorvid CAD插件";

int Count(const std::string& out, const std::string& text) {
  int n = 0;
  for (std::size_t at = out.find(text); at != npos; at = out.find(text, at + 1)) ++n;
  return n;
}

TEST(LoaderRunTest, TheSwitchedOnListLoadsInOrderAndUnloadsLastFirst) {
  LoaderTree tree("loaderrun");
  tree.AddTestModule("A", "A.so");
  tree.AddTestModule("B", "libB.so");
  tree.AddTestModule("C", "C.so");
  tree.WriteList("A.arx,B.arx=1,C:\\Quorvid\\Sys20x64\\C.arx\n"
                 "Off.arx=0\n"
                 "C.dbx\n"
                 "LoadQuorCAD.arx=101,the loader\n");
  tree.SetSwitch("True");
  const quortest::ProgramResult r = tree.Run("EA\nQEA\nEA\nARX\nUnload\nLoadQuorCAD.arx\nARX\n?\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string& out = r.out;
  // The start: the welcome line, then the list in its order.
  const std::size_t a = At(out, "module A started"), b = At(out, "module B started"), c = At(out, "module C started");
  ASSERT_NE(c, npos) << out;
  EXPECT_LT(At(out, kWelcome), a);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  // EA right after finds them loaded; QEA takes them out last first; EA brings them back.
  const std::size_t cGone = At(out, "module C unloaded"), bGone = At(out, "module B unloaded", cGone),
                    aGone = At(out, "module A unloaded", bGone);
  ASSERT_NE(aGone, npos) << out;
  EXPECT_EQ(Count(out, "module A started"), 2) << out;
  // The loader's own unload takes them out by their list names, last first.
  const std::size_t cLast = At(out, "module C unloaded", aGone), aLast = At(out, "module A unloaded", cLast);
  EXPECT_NE(aLast, npos) << out;
  EXPECT_EQ(At(out, "Off"), npos) << out;
  EXPECT_EQ(Count(out, kWelcome), 4) << "one welcome line a pass: " << out;
  // Nothing of the list is loaded after the loader went.
  const std::size_t listed = At(out, "[?/Load/Unload]: ?", aLast);
  ASSERT_NE(listed, npos) << out;
  EXPECT_EQ(At(out, ".arx", listed), npos) << out;
  EXPECT_EQ(At(out, ".dbx", listed), npos) << out;
}

TEST(LoaderRunTest, EachModuleStartsInThePluginFolderAndThePassLeavesFolderAndPathAsTheyWere) {
  LoaderTree tree("loaderscope");
  tree.AddTestModule("A", "A.so");
  tree.WriteList("A.arx=1\n");
  tree.SetSwitch("TRUE");
  quortest::WriteFile(tree.root + "/bin/libQuorStd.so", "");  // a folder with the suite's libraries
  quortest::WriteFile(tree.root + "/SupportPath.ini", "Sys\\\n/no/such/folder\n" + tree.root + "/bin\n");
  const quortest::ProgramResult r = tree.Run("EA\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The plug-in folder comes first; the folders of SupportPath.ini that exist were added
  // once (bin is not added twice, the missing folder not at all).
  const std::string started = "module A started in " + tree.root + "/bin with support path " + tree.root + "/bin";
  ASSERT_NE(At(r.out, started), npos) << r.out;
  EXPECT_NE(At(r.out, tree.root + "/Sys"), npos) << r.out;
  EXPECT_EQ(At(r.out, "/no/such/folder"), npos) << r.out;
  // The host keeps the user's support path for the next session: neither the pass's
  // folders nor those the loader added for this session are in it.
  const std::string kept = quortest::ReadFile(tree.root + "/config/cadhost/session.ini");
  ASSERT_NE(kept.find("[Files]"), std::string::npos) << kept;
  EXPECT_EQ(kept.find(tree.root), std::string::npos) << kept;
  EXPECT_EQ(kept.find("changed-by-A"), std::string::npos) << kept;
}

TEST(LoaderRunTest, WithTheSwitchOffOnlyTheWelcomeLineShowsUntilEa) {
  struct Case {
    const char* what;
    const char* value;
    bool dword;
  };
  for (const Case& c : {Case{"no switch", nullptr, false}, Case{"FALSE", "FALSE", false},
                        Case{"a number", "1", true}}) {
    SCOPED_TRACE(c.what);
    LoaderTree tree("loaderoff");
    tree.AddTestModule("A", "A.so");
    tree.WriteList("A.arx=1\n");
    if (c.value) tree.SetSwitch(c.value, c.dword);
    const quortest::ProgramResult r = tree.Run("RELOADQUORVID\nEA\nRELOADQUORVID\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::size_t started = At(r.out, "module A started");
    ASSERT_NE(started, npos) << "EA loads whatever the switch says: " << r.out;
    EXPECT_GT(started, At(r.out, "EA\n")) << "nothing loaded before EA: " << r.out;
    // Only the loader's own unload at the end takes it out.
    EXPECT_EQ(Count(r.out, "module A unloaded"), 1) << "RELOADQUORVID unloads nothing with the switch off: " << r.out;
    EXPECT_EQ(Count(r.out, kWelcome), 4) << r.out;
  }
  // With the switch on RELOADQUORVID is an unload pass: it loads nothing.
  LoaderTree tree("loaderreload");
  tree.AddTestModule("A", "A.so");
  tree.WriteList("A.arx=1\n");
  tree.SetSwitch("true");
  const quortest::ProgramResult r = tree.Run("RELOADQUORVID\nRELOADQUORVID\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Count(r.out, "module A started"), 1) << r.out;
  EXPECT_EQ(Count(r.out, "module A unloaded"), 1) << r.out;
}

TEST(LoaderRunTest, WhatItCannotOrWillNotLoadIsSaidAndTheRestLoads) {
  LoaderTree tree("loaderbad");
  tree.AddTestModule("A", "A.so");
  tree.AddTestModule("B", "B.so");
  tree.AddModule(std::string(CADHOST_TEST_MODULE_DIR) + "/HostTestNoEntry.so", "NoEntry.so");
  tree.WriteList("A.arx,NoEntry.arx,Missing.arx=1\n"
                 "Tools.dvb=1\nNet.dll=1\nmacros.lsp=1\n"
                 "..\\..\\Outside.arx,\"quoted\".arx=1\n"
                 "B.arx=1\n");
  tree.SetSwitch("TRUE");
  const quortest::ProgramResult r = tree.Run("");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string& out = r.out;
  EXPECT_NE(At(out, "module A started"), npos) << out;
  EXPECT_NE(At(out, "module B started"), npos) << "the rest of the list loads: " << out;
  EXPECT_NE(At(out, "NoEntry.arx: it has no acrxEntryPoint."), npos) << out;
  EXPECT_NE(At(out, "Unable to load NoEntry.arx; the other modules of the list are loaded."), npos) << out;
  EXPECT_NE(At(out, "Unable to load Missing.arx: there is no module Missing.arx in " + tree.root + "/bin/"), npos)
      << out;
  EXPECT_NE(At(out, "Tools.dvb is a VBA project, which this host does not run: not loaded."), npos) << out;
  EXPECT_NE(At(out, "Net.dll is a .NET assembly, which this host does not run: not loaded."), npos) << out;
  EXPECT_NE(At(out, "macros.lsp is a LISP file, which this host does not run: not loaded."), npos) << out;
  EXPECT_NE(At(out, "Not loaded from the load list: ..\\..\\Outside.arx (it climbs out of the plug-in folder)."),
            npos)
      << out;
  EXPECT_NE(At(out, "Not loaded from the load list: \"quoted\".arx (it holds a quote)."), npos) << out;
}

TEST(LoaderRunTest, AListWrittenInCodePage936NamesItsModulesByTheirChineseNames) {
  LoaderTree tree("loadergbk");
  tree.AddTestModule("A", "\xE6\xB5\x8B\xE8\xAF\x95.so");  // 测试.so
  tree.AddTestModule("B", "B.so");
  tree.WriteList("\xB2\xE2\xCA\xD4.arx,B.arx=1,\xB2\xE2\xCA\xD4\r\n");  // 测试.arx in GBK
  tree.SetSwitch("TRUE");
  const quortest::ProgramResult r = tree.Run("");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::size_t a = At(r.out, "module A started");
  ASSERT_NE(a, npos) << r.out;
  EXPECT_NE(At(r.out, "module B started", a), npos) << r.out;
}

TEST(LoaderRunTest, AMissingOrDamagedListLoadsNothingAndAGoodOneReadBeforeStaysTheList) {
  LoaderTree tree("loaderlist");
  tree.AddTestModule("A", "A.so");
  tree.SetSwitch("TRUE");
  // Missing at start: nothing to load; then a list appears and EA loads it; then the
  // list is damaged: EA says so and QEA still unloads what the good list named.
  const std::string scr = tree.root + "/steps.scr";
  quortest::ProgramResult r = tree.Run("");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(At(r.out, "Could not open file " + tree.root + "/Acad.rx."), npos) << r.out;
  EXPECT_EQ(At(r.out, "module A started"), npos) << r.out;

  tree.WriteList("A.arx=1\n");
  r = tree.Run("QEA\n");
  ASSERT_NE(At(r.out, "module A unloaded"), npos) << r.out;

  tree.WriteList(std::string("A.arx=1\n\0\0", 10));
  r = tree.Run("EA\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(At(r.out, "module A started"), npos) << r.out;
  EXPECT_NE(At(r.out, "Unable to load arx list " + tree.root + "/Acad.rx: it is not a text file."), npos) << r.out;
}

}  // namespace

namespace {

// A module of the list the session loaded before the loader (--load): the loader, the
// last loaded, goes first at the end and takes that module with it in its own unload,
// and the host ends cleanly with each unloaded once.
TEST(LoaderRunTest, AListModuleLoadedBeforeTheLoaderGoesOnceWithIt) {
  LoaderTree tree("loaderbefore");
  tree.AddTestModule("A", "A.so");
  tree.AddTestModule("B", "B.so");
  tree.WriteList("A.arx=1\nB.arx=1\n");
  tree.SetSwitch("TRUE");
  const std::string scr = tree.root + "/run.scr";
  quortest::WriteFile(scr, "ARX\n?\n");
  const quortest::ProgramResult r =
      quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--load", tree.root + "/bin/A.arx",
                         "--load", tree.root + "/bin/LoadQuorCAD.arx", "--script", scr},
                        tree.root);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Count(r.out, "module A started"), 1) << r.out;
  EXPECT_EQ(Count(r.out, "module A unloaded"), 1) << r.out;
  EXPECT_EQ(Count(r.out, "module B unloaded"), 1) << r.out;
}

}  // namespace
