#pragma once
// What the tests of the drawing's script functions share: the functions registered for
// a test's scope (the frame library's back afterwards), a side drawing made working, and
// scripts run through the suite's script engine that call the functions by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/AcDbPlan3D.h"
#include "QuorCADStd/AcJScript.h"
#include "QuorPython.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/CadHost.h"
#include "cadhost/AcDbDatabase.h"

namespace funcstest {

inline const AcGePoint3d kSite(512345.5, 4012345.25, 0);

class Registered {
 public:
  Registered() { AcJScript::Init(); }
  ~Registered() { AcJScript::Close(); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
};

// A run of Lua lines inside "the host": the functions and the script entity registered,
// a new drawing document current (its settings are the drawing's).
class DrawingRun : public quortest::ScriptRunBase {
 protected:
  void SetUp() override {
    quortest::ScriptRunBase::SetUp();
    AcDbPlan3D::rxInit();
    AcDbJScript3D::rxInit();
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    ASSERT_NE(acDocManager->curDocument(), nullptr);
  }
  void TearDown() override {
    quortest::ScriptRunBase::TearDown();
    AcDbJScript3D::rxUninit();
    AcDbPlan3D::rxUninit();
  }
  AcDbDatabase* db() const { return acDocManager->curDocument()->database(); }
  // Runs the calls, each one's results printed on a line of its own joined by "|"
  // (path: where the run's script lies, the default when empty); the lines joined.
  std::string CallLines(const std::vector<std::string>& calls, const std::string& path = std::string()) {
    std::vector<std::string> code;
    for (const std::string& c : calls) code.push_back("print(table.concat({" + c + "}, '|'))");
    EXPECT_EQ(Run(code, path), 1) << (lines.empty() ? "" : lines[0]);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }
  cadhost::Host host;
  Registered registered;
};

inline std::vector<AcDbObjectId> ModelIds(AcDbDatabase* db) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids = ms->entityIds();
  ms->close();
  return ids;
}

inline std::string RunPeer(const char* code, const std::vector<std::string>& args) {
  std::string out;
  EXPECT_EQ(quortest::RunPython(code, args, out), 0) << out;
  return out;
}

}  // namespace funcstest
