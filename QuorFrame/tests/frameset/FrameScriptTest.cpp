/*
 * Checks that FrameScript returns a registered window when it is a script editor frame, and null
 * otherwise. Windows are registered under two strings, which the lookup takes as one key joined by
 * "=|=". The registry is shared by the program, so the test removes its keys at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorFakeEditorFrame.h"

namespace {

using qctest::FakeEditor;

// Has the same script window interface as an editor but reports another type, so a cast alone
// cannot tell them apart.
class FakeRunFrame : public IScriptVarWnd {
 public:
  int ScriptWndType() const override { return kRunFrame; }
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
  void SetVarArray(const JVariableArray&) override {}
  void RefreshVariables(int) override {}
  void SetAutoName(const std::string&) override {}
};

// Is a registered window without the script interface at all.
class PlainWindow : public CRegWnd {
 public:
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
};

}  // namespace

TEST(FrameScriptTest, OnlyAScriptEditorFrameIsReturnedForItsKey) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  FakeEditor editor, single;
  FakeRunFrame runFrame;
  PlainWindow plain;
  g->WndSetAt("QcfEditTest", "/site/a.qcf", &editor);
  g->WndSetAt("QcfEditTest", "/site/b.qcf", &runFrame);
  g->WndSetAt("QcfEditTest", "/site/c.qcf", &plain);
  g->WndSetAt("QcfEditTestSingle", "", &single);

  EXPECT_EQ(CFrameGlobeInfo::FrameScript("QcfEditTest=|=/site/a.qcf"), &editor);
  EXPECT_EQ(CFrameGlobeInfo::FrameScript("QcfEditTest=|=/site/b.qcf"), nullptr);
  EXPECT_EQ(CFrameGlobeInfo::FrameScript("QcfEditTest=|=/site/c.qcf"), nullptr);
  EXPECT_EQ(CFrameGlobeInfo::FrameScript("QcfEditTest=|=/site/none.qcf"), nullptr);
  // Without a separator the second part of the key is empty, matching the registration above.
  EXPECT_EQ(CFrameGlobeInfo::FrameScript("QcfEditTestSingle"), &single);
  {
    auto gone = std::make_unique<FakeEditor>();
    g->WndSetAt("QcfEditTest", "/site/gone.qcf", gone.get());
    EXPECT_EQ(CFrameGlobeInfo::FrameScript("QcfEditTest=|=/site/gone.qcf"), gone.get());
  }
  // The window was destroyed but its key not removed, and the lookup must still give null and no
  // dangling pointer.
  EXPECT_EQ(CFrameGlobeInfo::FrameScript("QcfEditTest=|=/site/gone.qcf"), nullptr);
  for (const char* second : {"/site/a.qcf", "/site/b.qcf", "/site/c.qcf", "/site/gone.qcf"})
    g->WndRemoveKey("QcfEditTest", second);
  g->WndRemoveKey("QcfEditTestSingle", "");
}
