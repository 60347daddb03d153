/*
 * Saves two scripts to disk, one that outputs a line and one that raises an error, lists both as
 * references, and checks what preparing each one leaves in the reference folder. The prepared
 * drawing is read back from its file, so the result is judged by what was stored.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "QuorFrame/JScript.h"
#include "QuorFrame/LuaArgs.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JXRef.h"
#include "UiRecorder.h"
#include "platform/UiHooks.h"

namespace {

JAction OneLineAction(const std::string& name, const std::string& code) {
  JAction a;
  a.m_sName = name;
  a.m_asCode = {code};
  return a;
}

// A drawing referenced as a script: the frame library runs the script without a window
// and the reference folder keeps the drawing it made.
TEST(ScriptReference, AScriptReferenceIsPreparedByRunningTheScript) {
  plat::UiRecorder ui;
  plat::SetUiHost(&ui);
  // The slash is added because file names are appended to these folders directly.
  const std::string src = quortest::FreshDir("sref_src") + "/";
  const std::string folder = quortest::FreshDir("sref_folder") + "/";
  JScript s;
  JLine line(JPoint3d(0, 0, 0), JPoint3d(10, 5, 0), "0");
  // The line's data becomes a quoted Lua string, so the script carries the entity in its own code.
  s.m_actions.Add(OneLineAction("draw", "outputimage(" + LuaQuote(line.GetDataToString()) + ")"));
  ASSERT_EQ(s.SaveFile(src + "road.qcf", 0), 1);
  JScript broken;
  broken.m_actions.Add(OneLineAction("draw", "error('boom')"));
  ASSERT_EQ(broken.SaveFile(src + "broken.qcf", 0), 1);

  ASSERT_TRUE(STDGlobeInfo()->HasFunction("QC_RunScriptToDatabase"));
  JXRefArray refs;
  refs.m_sFolder = folder;
  JXRef road;
  road.m_sName = "road";
  road.m_sFile = "road.qcf";
  road.m_nType = 2;
  refs.push_back(road);
  // Copied from road, so only the name and file differ.
  JXRef bad = road;
  bad.m_sName = "broken";
  bad.m_sFile = "broken.qcf";
  refs.push_back(bad);

  ASSERT_EQ(refs.PrepareDrawing(0, src + "road.qcf"), 1);
  JDatabase prepared;
  ASSERT_EQ(prepared.ReadFile(folder + "road.Jif", "", 0), 1);
  ASSERT_EQ(prepared.m_ImageArray.GetSize(), 1);
  EXPECT_EQ(prepared.OpenId(0)->IsA(), "LINE");

  // A failing script or a missing file prepares nothing.
  EXPECT_EQ(refs.PrepareDrawing(1, src + "broken.qcf"), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "broken.Jif"));
  // Entry 0 was prepared above; that earlier success must not hide the missing source.
  EXPECT_EQ(refs.PrepareDrawing(0, src + "missing.qcf"), 0);
  // The recorder is local, so the host pointer is cleared before it goes.
  plat::SetUiHost(nullptr);
}

}  // namespace
