/*
 * Loads real test modules into a host and checks what each one brings in, what its unload takes
 * away and when an unload is refused. Modules are loaded and unloaded through the acrx calls or
 * the ARX command, and their effects are read from the host's output, messages, command table,
 * timers and class registry. Queued script lines take effect in RunUntilIdle, so that call comes
 * before the checks on a command's result. The function registry tests first register entries of
 * their own, so that a module has something to replace and its unload something to restore.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "../CadHostTestUtil.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostTimers.h"
#include "cadhost/acedads.h"
#include "platform/Entropy.h"

namespace {

using cadhost::Host;
namespace fs = std::filesystem;

using cadhosttest::kModules;
using cadhosttest::kStagedModules;

class LinkerTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own host, and
  // modules still loaded at the end go when this member is destroyed.
  Host host;
};

TEST_F(LinkerTest, ArxNamesLoadTheModuleFileAndItsCommandsGoWithIt) {
  AcRxDynamicLinker& l = host.Linker();
  // Bare module names are looked up in these folders. The .arx name stands for a .so file:
  // HostTestPlugin.arx is loaded from HostTestPlugin.so, as the output checked below shows.
  l.searchPath = {kModules};
  ASSERT_TRUE(acrxLoadModule("HostTestPlugin.arx", false)) << (host.Messages().empty() ? "" : host.Messages().back());
  EXPECT_TRUE(l.isLoaded("hosttestplugin.ARX")) << "loaded applications compare without case";
  EXPECT_EQ(l.loadedApps(), (std::vector<std::string>{"HostTestPlugin.arx"}));
  // The entry point learnt its own file while it started.
  EXPECT_NE(host.Output().find("init " + kModules + "/HostTestPlugin.so"), std::string::npos) << host.Output();
  ASSERT_NE(host.Commands().lookupGlobalCmd("HELLO"), nullptr);
  EXPECT_EQ(host.Commands().lookupGlobalCmd("HELLO")->commandFlags(), 3);

  // Loading again changes nothing.
  EXPECT_TRUE(acrxLoadModule("HostTestPlugin.arx", false));
  EXPECT_EQ(l.loadedApps().size(), 1u);

  // The second line answers the point prompt of HELLO. The large coordinates with fractions must
  // come back exact to three decimals.
  host.Input().AddScriptLines({"HELLO", "500000.5,4000000.25"});
  host.RunUntilIdle();
  EXPECT_NE(host.Output().find("hello 500000.500,4000000.250"), std::string::npos);

  ASSERT_TRUE(acrxUnloadModule("HostTestPlugin.arx"));
  EXPECT_NE(host.Output().find("unload"), std::string::npos);
  // HELLO and FORGOTTEN are both looked up after the unload, since a command left in the table
  // would call into code that is no longer mapped.
  EXPECT_EQ(host.Commands().lookupGlobalCmd("HELLO"), nullptr);
  EXPECT_EQ(host.Commands().lookupGlobalCmd("FORGOTTEN"), nullptr) << "the host removes what the module left";
  EXPECT_FALSE(l.isLoaded("HostTestPlugin.arx"));
  EXPECT_FALSE(acrxUnloadModule("HostTestPlugin.arx")) << "not loaded any more";
}

// A module's timer goes with it: stopped by the module itself, or by the host when the
// module forgot it (its procedure would run in unmapped code between the next commands).
TEST_F(LinkerTest, TimersAModuleLeavesStopWhenItUnloads) {
  host.Linker().searchPath = {kModules};
  // The clock is pinned to a fixed time, 50 years of 365 days after the clock's epoch, so timers
  // come due by the steps below and not by how fast the test runs.
  const auto start = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
  plat::FixClock(start);
  for (const std::string module : {"HostTestReactors.arx", "HostTestReactorsLeft.arx"}) {
    // Timers are counted against this baseline, so any that already run in the host do not disturb
    // the check.
    const int before = cadhostRunningTimers();
    ASSERT_TRUE(acrxLoadModule(module.c_str(), false)) << module;
    host.Input().AddScriptLines({"BLINK"});
    host.RunUntilIdle();
    EXPECT_EQ(cadhostRunningTimers(), before + 1) << module;
    // One second on, exactly one timer is due, and its output proves that the module's procedure
    // ran.
    plat::FixClock(start + std::chrono::seconds(1));
    EXPECT_EQ(cadhostRunDueTimers(), 1) << module;
    EXPECT_NE(host.Output().find("blink"), std::string::npos) << host.Output();
    ASSERT_TRUE(acrxUnloadModule(module.c_str())) << module;
    EXPECT_EQ(cadhostRunningTimers(), before) << module;
    // Another second later the timer would be due again if it were still registered; zero shows
    // that nothing is left to call. The clock then goes back so the second module starts from the
    // same time.
    plat::FixClock(start + std::chrono::seconds(2));
    EXPECT_EQ(cadhostRunDueTimers(), 0) << module;
    plat::FixClock(start);
  }
  plat::UnfixClock();
  bool said = false;
  for (const std::string& m : host.Messages())
    said = said || m == "HostTestReactorsLeft.arx left 1 timer running when it unloaded; the host stopped it.";
  EXPECT_TRUE(said) << (host.Messages().empty() ? "" : host.Messages().back());
  for (const std::string& m : host.Messages())
    EXPECT_EQ(m.find("HostTestReactors.arx left"), std::string::npos) << "it stopped its own: " << m;
}

TEST_F(LinkerTest, ModulesHearOfEveryDrawingWithItCurrent) {
  host.Linker().searchPath = {kModules};
  // Both drawings are opened before the module is loaded, so it has to be told of them afterwards,
  // in the order they were opened, each being current while it hears of it. Drawing2 must be
  // current again at the end.
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  ASSERT_TRUE(acrxLoadModule("HostTestPlugin.arx", false));
  EXPECT_NE(host.Output().find("load dwg Drawing1.dxf\nload dwg Drawing2.dxf\n"), std::string::npos) << host.Output();
  EXPECT_STREQ(acDocManager->curDocument()->docTitle(), "Drawing2.dxf") << "the current drawing stays current";
  // Clearing the output lets the next check compare the whole text, which also proves that the
  // older drawings are not announced again.
  host.ClearOutput();
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  EXPECT_EQ(host.Output(), "load dwg Drawing3.dxf\n");
  host.ClearOutput();
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  // The iterator starts at the oldest drawing, Drawing1. Deleting the iterator does not touch the
  // document, so the pointer can still be used to close it.
  AcApDocument* first = it->document();
  delete it;
  ASSERT_EQ(acDocManager->closeDocument(first), Acad::eOk);
  EXPECT_EQ(host.Output(), "unload dwg Drawing1.dxf\n");
  EXPECT_STREQ(acDocManager->curDocument()->docTitle(), "Drawing3.dxf") << "closing another drawing keeps this one";
}

TEST_F(LinkerTest, FullPathsPrefixedFilesAndLockedModules) {
  // A full path in another case still finds the file (paths compare without case).
  const std::string path = kModules + "/hosttestprefixed.ARX";
  ASSERT_TRUE(acrxLoadModule(path.c_str(), false)) << (host.Messages().empty() ? "" : host.Messages().back());
  EXPECT_NE(host.Commands().lookupGlobalCmd("PREFIXED"), nullptr);
  // A module stays locked until it unlocks itself. The unload is refused with a message, and the
  // module remains in the loaded list instead of being half removed.
  EXPECT_FALSE(acrxUnloadModule("hosttestprefixed.arx")) << "it never unlocked itself";
  EXPECT_NE(host.Messages().back().find("locked"), std::string::npos);
  EXPECT_TRUE(host.Linker().isLoaded("hosttestprefixed.arx"));
}

TEST_F(LinkerTest, ModulesThatCannotLoadLeaveNothingBehind) {
  host.Linker().searchPath = {kModules};
  const std::string garbage = quortest::FreshDir("mods") + "/Garbage.arx";
  // The text is written under the .so name because that is the file the linker opens for
  // Garbage.arx. The file therefore exists, and the load fails only when it is opened as an object
  // file.
  std::ofstream(fs::path(garbage).replace_extension(".so")) << "not an object file";
  struct Case {
    std::string name, reason;
  };
  // Each case stops at a different stage: finding the file, finding its entry point, running its
  // initialisation, and opening it as a library.
  const Case cases[] = {
      {"Missing.arx", "no such module file"},
      {"HostTestNoEntry.arx", "no acrxEntryPoint"},
      {"HostTestFailInit.arx", "initialisation failed"},
      {garbage, "Unable to load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument asks for the failure to be printed as well, so the same message must
    // appear both in the message list and in the output.
    EXPECT_FALSE(acrxLoadModule(c.name.c_str(), true));
    ASSERT_FALSE(host.Messages().empty());
    EXPECT_NE(host.Messages().back().find(c.reason), std::string::npos) << host.Messages().back();
    EXPECT_NE(host.Output().find(host.Messages().back()), std::string::npos) << "printit shows it too";
  }
  // After all four failures no module counts as loaded, and the command HALFDONE is not in the
  // table.
  EXPECT_TRUE(host.Linker().loadedApps().empty());
  EXPECT_EQ(host.Commands().lookupGlobalCmd("HALFDONE"), nullptr);
}

TEST_F(LinkerTest, ArxAndApploadCommandsFromAScript) {
  host.Linker().searchPath = {kModules};
  // The lines form one dialogue: ARX Load with a file, HELLO with its point, ARX ? for the list,
  // ARX U with the file to unload it, then APPLOAD. The last path is quoted because it contains a
  // space; the refused load is recorded without the quotes.
  host.Input().AddScriptLines({"ARX", "Load", "HostTestPlugin.arx", "HELLO", "1,2", "ARX", "?", "ARX", "U",
                               "HostTestPlugin.arx", "APPLOAD", "\"" + kModules + "/Other Tools.dvb\""});
  host.RunUntilIdle();
  const std::string& out = host.Output();
  EXPECT_NE(out.find("hello 1.000,2.000"), std::string::npos);
  EXPECT_NE(out.find("\nHostTestPlugin.arx\n"), std::string::npos) << "ARX ? lists the module";
  EXPECT_NE(out.find("unloaded"), std::string::npos);
  ASSERT_EQ(host.RefusedLoads().size(), 1u);
  EXPECT_EQ(host.RefusedLoads()[0], "VBA project: " + kModules + "/Other Tools.dvb");
  EXPECT_EQ(host.Failures(), 1) << "the refused load is the run's only failure";
}

// What a suite function answers now: its result, "missing" when the name is not registered.
std::string Call(const std::string& name) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  // The name is checked first because RunFunction also accepts command words, which would hide
  // that a function is gone.
  if (!g->FindFunction(name)) return "missing";
  g->RunFunction(name);
  return g->GetResult(0);
}

// A command word, run as the registry runs a name that is no function.
std::string CallWord(const std::string& word) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  // A false return means that the name is neither a function nor a word, so no result is read.
  return g->RunFunction(word) ? g->GetResult(0) : "missing";
}

// Registers the suite's functions and word before any module is loaded, so that a module's changes
// land on top of them. The word HOSTTESTWORD runs HOSTTEST_SHARED, so its answer shows whether the
// word, the function or both were replaced.
class SuiteFunctionsTest : public LinkerTest {
 protected:
  void SetUp() override {
    host.Linker().searchPath = {kModules};
    CSTDGlobeInfo* g = STDGlobeInfo();
    g->AddFunction("HOSTTEST_SHARED", [] { STDGlobeInfo()->SetResult("the suite's own"); }, 0);
    g->AddFunction("HOSTTEST_DOOMED", [] { STDGlobeInfo()->SetResult("doomed"); }, 0);
    g->AddCmd("HOSTTESTWORD", "HOSTTEST_SHARED");
  }
  // The registry is reached through STDGlobeInfo and not through the fixture's host, so the
  // entries are taken out here by name. This runs before the host member is destroyed.
  void TearDown() override {
    STDGlobeInfo()->DelFunction(std::vector<std::string>{"HOSTTEST_"}, 1);
    for (const char* w : {"HOSTTESTWORD", "HOSTTESTWORDA", "HOSTTESTWORDB"}) STDGlobeInfo()->DelCmd(w);
  }
  // Looks the word up in the registry's list without running it. The comparison is exact, so
  // callers pass the upper-case spelling, whereas CallWord also finds a word typed in mixed case.
  static bool HasWord(const std::string& word) {
    std::vector<std::pair<std::string, std::string>> words;
    STDGlobeInfo()->GetAllCmd(words);
    for (const auto& w : words)
      if (w.first == word) return true;
    return false;
  }
};

TEST_F(SuiteFunctionsTest, AModulesReplacementsAreUndoneWhenItUnloads) {
  ASSERT_TRUE(acrxLoadModule("HostTestFunctionsA.arx", false));
  EXPECT_EQ(Call("HOSTTEST_SHARED"), "shared from A");
  EXPECT_EQ(Call("HOSTTEST_OWN_A"), "own A");
  // The module also took a suite function away, so its unload has to restore removals as well as
  // replacements.
  EXPECT_EQ(Call("HOSTTEST_DOOMED"), "missing");
  // A function the module registers later, from one of its commands.
  host.Input().AddScriptLines({"REGLATEA"});
  // This registration happens long after the load call returned, so the host must go on noting
  // what belongs to the module while its commands run.
  host.RunUntilIdle();
  EXPECT_EQ(Call("HOSTTEST_LATE_A"), "late A");

  // Command words the module added or took over while it started.
  EXPECT_EQ(CallWord("hosttestword"), "own A");
  EXPECT_EQ(CallWord("HostTestWordA"), "own A");

  ASSERT_TRUE(acrxUnloadModule("HostTestFunctionsA.arx"));
  EXPECT_EQ(Call("HOSTTEST_SHARED"), "the suite's own");
  EXPECT_EQ(CallWord("HostTestWord"), "the suite's own") << "the suite's word comes back";
  EXPECT_FALSE(HasWord("HOSTTESTWORDA")) << "the module's own word goes with it";
  EXPECT_EQ(Call("HOSTTEST_DOOMED"), "doomed") << "what the module removed comes back";
  EXPECT_EQ(Call("HOSTTEST_OWN_A"), "missing");
  EXPECT_EQ(Call("HOSTTEST_LATE_A"), "missing") << "nothing may point into the unloaded code";
}

TEST_F(SuiteFunctionsTest, TwoModulesReplacingOneNameUnloadInEitherOrder) {
  struct Case {
    const char* first;
    const char* second;
    const char* afterFirst;  // what the shared name answers once `first` is unloaded
    const char* wordAfterFirst;  // and the shared command word
  };
  // Loaded A then B; unloaded in load order, then in reverse.
  const Case cases[] = {
      {"HostTestFunctionsA.arx", "HostTestFunctionsB.arx", "shared from B", "own B"},
      {"HostTestFunctionsB.arx", "HostTestFunctionsA.arx", "shared from A", "own A"},
  };
  // B is loaded last, so it answers first in both cases. When A goes first, B's entry must stay in
  // place, and B's later unload must restore the suite's function, not A's. When B goes first, A's
  // entry must come back, and the suite's only after A has gone too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_TRUE(acrxLoadModule("HostTestFunctionsA.arx", false));
    ASSERT_TRUE(acrxLoadModule("HostTestFunctionsB.arx", false));
    EXPECT_EQ(Call("HOSTTEST_SHARED"), "shared from B");
    EXPECT_EQ(CallWord("HOSTTESTWORD"), "own B");
    ASSERT_TRUE(acrxUnloadModule(c.first));
    EXPECT_EQ(Call("HOSTTEST_SHARED"), c.afterFirst);
    EXPECT_EQ(CallWord("HOSTTESTWORD"), c.wordAfterFirst);
    ASSERT_TRUE(acrxUnloadModule(c.second));
    EXPECT_EQ(Call("HOSTTEST_SHARED"), "the suite's own");
    EXPECT_EQ(CallWord("HOSTTESTWORD"), "the suite's own");
    // Once both modules are out, their own words and functions are gone and the suite's removed
    // function is back, whichever order was used.
    EXPECT_FALSE(HasWord("HOSTTESTWORDA"));
    EXPECT_FALSE(HasWord("HOSTTESTWORDB"));
    EXPECT_EQ(Call("HOSTTEST_DOOMED"), "doomed");
    EXPECT_EQ(Call("HOSTTEST_OWN_A"), "missing");
    EXPECT_EQ(Call("HOSTTEST_OWN_B"), "missing");
  }
}

TEST_F(SuiteFunctionsTest, AModuleThatFailsToStartLeavesTheRegistryAsItWas) {
  // A failed load gets no later unload call, so whatever the module changed before it failed has
  // to be undone within the load itself.
  EXPECT_FALSE(acrxLoadModule("HostTestFailInit.arx", false));
  EXPECT_EQ(Call("HOSTTEST_SHARED"), "the suite's own");
}

// A module's custom entities live in its code: an unload that would strand them is
// refused while a drawing holds one, and a host that goes away closes its drawings
// before it unloads the module.
TEST(LinkerLifeTest, AModuleStaysWhileItsObjectsLive) {
  // The host lives in an inner block here instead of a fixture, so that the test can look at the
  // class registry after the host has been destroyed.
  const std::string module = kStagedModules + "/HostTestEntity.arx";
  std::string pegClass;
  {
    Host host;
    ASSERT_TRUE(acrxLoadModule(module.c_str(), false)) << (host.Messages().empty() ? "" : host.Messages().back());
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    // The first drawing stays empty and the peg is drawn in the second, so the refusal has to name
    // Drawing2.dxf alone.
    AcApDocument* first = acDocManager->curDocument();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    host.Input().AddScriptLines({"DRAWPEG", "512345.25,4012345.75", "P1"});
    host.RunUntilIdle();
    ASSERT_NE(host.Output().find("peg drawn"), std::string::npos) << host.Output();

    // The refusal must come before anything is torn down: the module stays loaded, and COUNTPEGS
    // below still finds a real peg and no proxy.
    EXPECT_FALSE(acrxUnloadModule("HostTestEntity.arx"));
    EXPECT_TRUE(host.Linker().isLoaded("HostTestEntity.arx"));
    ASSERT_FALSE(host.Messages().empty());
    EXPECT_EQ(host.Messages().back(),
              "Cannot unload HostTestEntity.arx: 1 object of its classes is in the open drawings (Drawing2.dxf); "
              "close them first.");
    // The peg is still itself.
    host.ClearOutput();
    host.Input().AddScriptLines({"COUNTPEGS"});
    host.RunUntilIdle();
    EXPECT_NE(host.Output().find("pegs 1 proxies 0 P1"), std::string::npos) << host.Output();

    // The drawing without pegs does not hold the module; the one with it does until closed.
    ASSERT_EQ(acDocManager->closeDocument(first), Acad::eOk);
    EXPECT_FALSE(acrxUnloadModule("HostTestEntity.arx"));
    // With the last peg's drawing closed, nothing in an open drawing needs the module's code, and
    // the same unload call now succeeds.
    ASSERT_EQ(acDocManager->closeDocument(acDocManager->curDocument()), Acad::eOk);
    EXPECT_TRUE(acrxUnloadModule("HostTestEntity.arx")) << host.Messages().back();
    EXPECT_FALSE(host.Linker().isLoaded("HostTestEntity.arx"));

    // Loaded again with a peg in a drawing, the host's end takes both away in order.
    ASSERT_TRUE(acrxLoadModule(module.c_str(), false));
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    host.Input().AddScriptLines({"DRAWPEG", "0,0", "P2"});
    host.RunUntilIdle();
    ASSERT_NE(host.Output().find("peg drawn"), std::string::npos);
    AcRxClass* cls = acrxFindClass("HostTestPeg");
    ASSERT_NE(cls, nullptr);
    // The name is copied into a string outside the block, because the class object itself will not
    // outlive the host.
    pegClass = cls->name();
  }
  // The copied name proves that the class was registered just before the host ended, so the null
  // that follows comes from the teardown and not from a load that never worked.
  EXPECT_EQ(pegClass, "HostTestPeg");
  EXPECT_EQ(acrxFindClass("HostTestPeg"), nullptr) << "the module removed its class at unload";
}

// A class the module forgot to remove would create objects from unmapped code: it goes
// with the module.
TEST(LinkerLifeTest, AClassAModuleLeavesBehindGoesWithIt) {
  Host host;
  const std::string module = kModules + "/HostTestLeftClass.arx";
  ASSERT_TRUE(acrxLoadModule(module.c_str(), false)) << (host.Messages().empty() ? "" : host.Messages().back());
  ASSERT_NE(acrxFindClass("HostTestLeftPeg"), nullptr);
  ASSERT_TRUE(acrxUnloadModule("HostTestLeftClass.arx"));
  EXPECT_EQ(acrxFindClass("HostTestLeftPeg"), nullptr);
  // The class can be reached by its class name and by its DXF name, so both lookups must come up
  // empty. AcDbLine then shows that only the module's classes were removed.
  EXPECT_EQ(acrxFindClassByDxfName("HOSTTESTLEFTPEG"), nullptr);
  EXPECT_NE(acrxFindClass("AcDbLine"), nullptr) << "the host's own classes stay";
}

}  // namespace
