// Functions on the host itself as scripts call them: the script kept for view changes,
// layers made or updated, and suite commands refused when they carry keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

using funcstest::DrawingRun;

bool HostHasLayer(AcDbDatabase* db, const char* name, int* colour = nullptr) {
  AcDbLayerTable* table = nullptr;
  if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbLayerTableRecord* rec = nullptr;
  const bool has = table->getAt(name, rec, AcDb::kForRead) == Acad::eOk;
  table->close();
  if (has) {
    if (colour) *colour = rec->color().colorIndex();
    rec->close();
  }
  return has;
}

class ViewScript : public DrawingRun {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    dir = quortest::FreshDir("funcs-view");
  }
  void TearDown() override {
    // Nothing of a view script outlives the test.
    STDGlobeInfo()->RunFunction("QC_AcViewChanged", "0");
    DrawingRun::TearDown();
  }
  // A script file whose actions each make the layer they name.
  std::string Saved(const std::string& name, std::vector<std::pair<std::string, std::string>> actions) {
    JScript s;
    for (auto& [act, code] : actions) s.m_actions.Add(quortest::MakeAction(act, {std::string(quortest::kQcPrelude), code}));
    s.SetCurrentAction(0);
    const std::string path = dir + "/" + name;
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }
  static std::string MakesLayer(const std::string& layer) { return "qc('AcadAddLayer', '" + layer + "', 1, '', 0)"; }
  // Switched from a running script whose own file is in dir (or has none).
  std::string Switch(const std::string& args, bool fromFile = true) {
    EXPECT_EQ(Run({"print(qc('AcViewChanged', " + args + "))"}, fromFile ? dir + "/run.qcf" : ""), 1);
    return lines.empty() ? std::string() : lines[0];
  }
  void ViewChanges() { STDGlobeInfo()->RunFunction(CCADSTDGlobeInfo::kViewChanged, std::vector<std::string>(6)); }
  bool Watching() const { return STDGlobeInfo()->HasFunction(CCADSTDGlobeInfo::kViewChanged) != 0; }
  std::string dir;
};

TEST_F(ViewScript, OffAnswersOneWhateverWasOn) {
  for (const char* off : {"0", "-1", "''", "'abc'"}) {
    EXPECT_EQ(Switch(off), "1") << off;
    EXPECT_FALSE(Watching()) << off;
  }
  Saved("view.qcf", {{"A0", MakesLayer("SEEN")}});
  ASSERT_EQ(Switch("1, 'view.qcf', 'A0'"), "1");
  ASSERT_TRUE(Watching());
  EXPECT_EQ(Switch("0"), "1");
  EXPECT_FALSE(Watching());
  ViewChanges();
  EXPECT_FALSE(HostHasLayer(db(), "SEEN"));
}

TEST_F(ViewScript, TheScriptBesideTheRunningOneRunsOnEveryViewChange) {
  Saved("view.qcf", {{"A0", MakesLayer("SEEN")}});
  ASSERT_EQ(Switch("1, 'view.qcf', 'A0'"), "1");
  EXPECT_FALSE(HostHasLayer(db(), "SEEN"));
  ViewChanges();
  EXPECT_TRUE(HostHasLayer(db(), "SEEN"));
}

TEST_F(ViewScript, ABareRelativePathIsNotTakenFromTheWorkingFolder) {
  Saved("view.qcf", {{"A0", MakesLayer("SEEN")}});
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  const std::string answer = Switch("1, 'view.qcf', 'A0'", false);
  ASSERT_EQ(chdir(before), 0);
  EXPECT_EQ(answer, "0");
  EXPECT_FALSE(Watching());
  // The same file by its absolute path is taken.
  EXPECT_EQ(Switch("1, '" + dir + "/view.qcf', 'A0'", false), "1");
  EXPECT_TRUE(Watching());
}

TEST_F(ViewScript, AnUnreadableFileAnswersZeroAndKeepsWhatWasOn) {
  Saved("view.qcf", {{"A0", MakesLayer("SEEN")}});
  ASSERT_EQ(Switch("1, 'view.qcf', 'A0'"), "1");
  EXPECT_EQ(Switch("1, 'missing.qcf', 'A0'"), "0");
  ViewChanges();
  EXPECT_TRUE(HostHasLayer(db(), "SEEN"));
}

TEST_F(ViewScript, TheSecondScriptReplacesTheFirstAndTheActionIsFoundByNameFirst) {
  Saved("first.qcf", {{"A0", MakesLayer("FIRST")}});
  Saved("second.qcf", {{"A0", MakesLayer("L_A0")}, {"A1", MakesLayer("L_A1")}, {"1", MakesLayer("L_NAMED1")},
                       {"A3", MakesLayer("L_A3")}});
  ASSERT_EQ(Switch("1, 'first.qcf', '0'"), "1");
  struct Case {
    const char* action;
    const char* layer;
  } cases[] = {{"'1'", "L_NAMED1"}, {"'A1'", "L_A1"}, {"3", "L_A3"}, {"'none'", "L_A0"}};
  for (const Case& c : cases) {
    ASSERT_EQ(Switch(std::string("1, 'second.qcf', ") + c.action), "1") << c.action;
    ViewChanges();
    EXPECT_TRUE(HostHasLayer(db(), c.layer)) << c.action;
  }
  EXPECT_FALSE(HostHasLayer(db(), "FIRST"));
  EXPECT_FALSE(HostHasLayer(db(), "L_A1") && HostHasLayer(db(), "L_A3") && !HostHasLayer(db(), "L_NAMED1"));
}

TEST_F(ViewScript, AFailingScriptSwitchesItselfOff) {
  Saved("bad.qcf", {{"A0", "error('no view for you')"}});
  ASSERT_EQ(Switch("1, 'bad.qcf', 'A0'"), "1");
  ViewChanges();
  EXPECT_FALSE(Watching());
  EXPECT_FALSE(STDGlobeInfo()->HasCalc("ACVIEWCHANGED"));
}

TEST_F(DrawingRun, LayersAreMadeOrUpdatedAsAsked) {
  struct Case {
    const char* call;
    const char* answer;
    int colour;
  } cases[] = {
      {"'ROAD', 3, 'CONTINUOUS', 0", "1 1", 3},  // made
      {"'ROAD', 5, 'CONTINUOUS', 0", "1 0", 3},  // there; left as it was
      {"'ROAD', 5, 'CONTINUOUS', 1", "1 0", 5},  // there; updated
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({std::string("local a, b = qc('AcadAddLayer', ") + c.call + ") print(a .. ' ' .. b)"}), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.answer) << c.call;
    int colour = -1;
    EXPECT_TRUE(HostHasLayer(db(), "ROAD", &colour));
    EXPECT_EQ(colour, c.colour) << c.call;
  }
}

// Host commands go for the user's own script (the session's other tests); a key in the
// text, an expression or nothing at all is not sent.
TEST_F(DrawingRun, CommandsWithKeysOrExpressionsAreNotSent) {
  // The argument list stays as the last sent command left it.
  std::vector<std::string> before = {"kept"};
  CADSTDGlobeInfo()->RunACmd("", before);
  const int count = CADSTDGlobeInfo()->GetACmdParameterCount();
  const std::string first = CADSTDGlobeInfo()->GetACmdParameter(0);
  for (const char* text : {"QR_OPTION|a\\nLINE", "QR_OPTION\\r", "QR_OPTION|\\27", "", "(command \"SHELL\")",
                           "\\'ZOOM E", "_(setq a 1)"}) {
    ASSERT_EQ(Run({std::string("qc('AcadCommand', '") + text + "', 'x')"}), 1) << text;
    EXPECT_EQ(CADSTDGlobeInfo()->GetACmdParameterCount(), count) << text;
    EXPECT_EQ(CADSTDGlobeInfo()->GetACmdParameter(0), first) << text;
  }
}

}  // namespace
