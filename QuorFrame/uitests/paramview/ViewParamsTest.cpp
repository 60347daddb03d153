// The parameter view in a run frame: the folder pane's events as the pane sends them,
// and what the hosted dialog and the frame show afterwards.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CViewParams.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

namespace fs = std::filesystem;

// Path the fake opener last received. AddFunction takes a plain function pointer, which cannot
// capture the fixture, so the value goes through a global, and the test clears it before relying
// on it.
std::string g_menuOpened;

// Takes its argument and gives its answer through the global function registry, as a registered
// function does, so it needs no parameters of its own.
void FakeImageMenu() {
  g_menuOpened = STDGlobeInfo()->GetParameter(0);
  STDGlobeInfo()->SetResult("1");
}

// A run frame: the parameter view beside a folder pane whose state the test sets.
class FakeRunFrame : public QWidget, public IParamRunFrame, public CViewParamsFrame {
 public:
  FakeRunFrame() {
    resize(500, 360);
    view = new CViewParams(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view);
  }
  void ShowFrame(bool) override {}
  int OnDrawimage(CRunJScriptOut&) override { return 1; }
  int NewDlgScriptWindow(JScript&, CRunJScriptOut&) override { return 0; }
  void OnSetupDeclined(int) override {}
  int SaveScriptFile(int) override { return 1; }
  std::string GetWndName() const override { return "runframe"; }
  // Copies out whatever the test put in tree. False stands for a frame with no pane state to
  // offer, and the view must then load nothing.
  bool GetTreeState(CParamViewRules::TreeState& state) override {
    state = tree;
    return hasTree;
  }
  // Counts calls besides keeping the text, so a test can tell a title set to empty from a title
  // never set; the initial "unset" serves the same end.
  void SetTitle(const std::string& file) override {
    title = file;
    ++titles;
  }
  void ShowMinimized() override { ++minimized; }

  // Created as a child of this widget, so Qt deletes it with the frame.
  CViewParams* view;
  CParamViewRules::TreeState tree;
  bool hasTree = true;
  std::string title = "unset";
  int titles = 0, minimized = 0;
};

class ViewParams : public ::testing::Test {
 protected:
  // The settings are written before the dialog is built, so they are in place whenever it reads
  // them. The dialog has no Qt parent at first; SetDialog hands it to the view.
  void SetUp() override {
    quortest::WidgetApp();
    FrameGlobeInfo()->m_bBuildScript = 0;
    dir = quortest::FreshDir("paramview");
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_nCurCols", "1"}, {"m_bAutoPre", "0"}});
    frame = std::make_unique<FakeRunFrame>();
    frame->setAttribute(Qt::WA_DontShowOnScreen);
    dlg = new CDlgScriptParam(nullptr);
    dlg->m_pFrame = frame.get();
    frame->view->SetDialog(dlg);
    frame->show();
    quortest::Settle(10);
  }
  // The dialog holds a pointer to the frame, so it is detached before the frame is destroyed.
  // DelDialog must also bear a second call with no dialog set, as happens after the last test. The
  // menu function is removed because the registry outlives the fixture, and the image menu test
  // begins with no opener registered.
  void TearDown() override {
    // As the run frame does when its window goes.
    frame->view->DelDialog();
    frame.reset();
    STDGlobeInfo()->DelFunction("QR_OPEN_IMAGE_MENU");
    quortest::Settle(5);
  }

  // Saves a script with one variable and one action. JVariable takes the value before the name, so
  // ("a.qcf", "width", "5") yields a variable named width that holds 5.
  std::string MakeScript(const std::string& name, const std::string& var,
                         const std::string& value) {
    JScript s;
    JVariable v(0, value, var, "");
    s.m_variables.Add(v);
    JAction a;
    a.m_sName = "draw";
    s.m_actions.Add(a);
    s.SetCurrentAction(0);
    s.m_nOption = 0;
    const std::string path = dir + "/" + name;
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }
  // The pane reports a double click (dbl 1) or a selection change (dbl 0) on path.
  void Event(const std::string& path, int dbl = 1, bool listed = true) {
    // The state is complete before the update is sent, because the view fetches it from the frame
    // through GetTreeState.
    frame->tree.path = path;
    frame->tree.selPath = path;
    frame->tree.dblClick = dbl;
    frame->tree.listed = listed;
    CQRDocument::SendInitialUpdate(frame->view);
    quortest::Settle(5);
  }
  // The first variable's name tells which script is loaded, since each script made here uses a
  // different one; empty means no variables.
  std::string Shown() const {
    return dlg->m_script.m_variables.GetSize() ? dlg->m_script.m_variables[0].m_sName : "";
  }

  // Declared before scoped, which keeps its address, so that it is also destroyed after it.
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir;
  std::unique_ptr<FakeRunFrame> frame;
  // Not owned by the fixture. After SetDialog(nullptr) the object gets deleted, so this pointer
  // must not be used from then on.
  CDlgScriptParam* dlg = nullptr;
};

TEST_F(ViewParams, DoubleClickedScriptLoadsOnce) {
  const std::string a = MakeScript("a.qcf", "width", "5");
  Event(a);
  EXPECT_EQ(Shown(), "width");
  EXPECT_EQ(dlg->m_sCurFilePath, a);
  EXPECT_EQ(dlg->m_sFile, a) << "the dialog saves to the file it shows";
  EXPECT_EQ(dlg->m_sSelPath, a);
  EXPECT_EQ(frame->title, a);
  EXPECT_FALSE(dlg->Grid()->EnableUndo());
  EXPECT_EQ(dlg->m_bNoAutoRun, 0);

  // The same file again (letter case aside) keeps what the person changed.
  dlg->m_script.m_variables[0].SetValue("9");
  // A reload would bring the 5 back from disk, so a surviving 9 proves that none took place.
  Event(dir + "/A.qcf");
  EXPECT_EQ(dlg->m_script.m_variables[0].GetValue(), "9");

  const std::string b = MakeScript("b.qcf", "height", "2");
  Event(b, 0);
  EXPECT_EQ(Shown(), "width") << "a selection change loads nothing";
  Event(b);
  EXPECT_EQ(Shown(), "height");
  EXPECT_EQ(frame->title, b);
}

TEST_F(ViewParams, UnlistedScriptsFoldersAndABusyDialogLoadNothing) {
  const std::string a = MakeScript("a.qcf", "width", "5");
  const std::string b = MakeScript("b.qcf", "height", "2");
  Event(a);
  // An unlisted path leaves the loaded script alone but empties the current path and the title.
  Event(b, 1, false);
  EXPECT_EQ(Shown(), "width");
  EXPECT_EQ(dlg->m_sCurFilePath, "");
  EXPECT_EQ(frame->title, "");

  // Restarted because the three events below must not even call SetTitle, which the text alone
  // could not show.
  frame->titles = 0;
  // A folder named like a script: the ending alone must not make the view load it.
  fs::create_directory(dir + "/sub.qcf");
  Event(dir + "/sub.qcf");
  // The busy mark is lifted before hasTree is cleared, so each refusal has just one cause.
  dlg->m_bNoAutoRun = 1;
  Event(b);
  dlg->m_bNoAutoRun = 0;
  frame->hasTree = false;
  Event(b);
  EXPECT_EQ(Shown(), "width");
  EXPECT_EQ(frame->titles, 0);
}

TEST_F(ViewParams, DamagedScriptKeepsTheShownOne) {
  const std::string a = MakeScript("a.qcf", "width", "5");
  Event(a);
  // The length is given by hand: two control bytes and seven letters make 9. The second escape
  // ends before the g, which is no hex digit.
  quortest::WriteFile(dir + "/bad.qcf", std::string("\x01\x02garbage", 9));
  Event(dir + "/bad.qcf");
  EXPECT_EQ(ui.messages.size(), 1u) << "the reader's message, once";
  EXPECT_EQ(Shown(), "width");
  EXPECT_EQ(dlg->m_sFile, a);
  EXPECT_EQ(frame->title, a);
}

TEST_F(ViewParams, ImageMenusOpenAndTheFrameGivesWay) {
  const std::string menu = dir + "/m.mni";
  quortest::WriteFile(menu, "[menu]\n");
  Event(menu);
  EXPECT_EQ(frame->minimized, 0) << "nothing opened it, so the frame stays";
  g_menuOpened.clear();
  // The same event is sent again, now with an opener registered, so the registration alone
  // accounts for the different outcome.
  STDGlobeInfo()->AddFunction("QR_OPEN_IMAGE_MENU", &FakeImageMenu, 0);
  Event(menu);
  EXPECT_EQ(g_menuOpened, menu);
  EXPECT_EQ(frame->minimized, 1);
  EXPECT_EQ(dlg->m_sCurFilePath, "");
}

TEST_F(ViewParams, OtherFilesGoToTheOpener) {
  const std::string a = MakeScript("a.qcf", "width", "5");
  Event(a);
  const std::string log = dir + "/args.txt";
  const std::string opener = dir + "/opener.sh";
  // The helper prints one argument per line into a temporary file and then renames it, so the log
  // appears only when complete and the polling below cannot read half of it.
  quortest::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + log + ".tmp\"\nmv \"" +
                                  log + ".tmp\" \"" + log + "\"\n");
  fs::permissions(opener, fs::perms::owner_all);
  quortest::WriteFile(dir + "/notes.txt", "notes");
  setenv("QUORVID_OPENER", opener.c_str(), 1);
  Event(dir + "/notes.txt");
  // The opener is a separate process, so its log is awaited for about 5 seconds at most (500
  // rounds of 10 ms).
  for (int i = 0; i < 500 && !fs::exists(log); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The environment belongs to the whole process, so it is restored before the ASSERT, which
  // leaves the test on failure.
  unsetenv("QUORVID_OPENER");
  ASSERT_TRUE(fs::exists(log));
  EXPECT_EQ(quortest::ReadFile(log), dir + "/notes.txt\n");
  EXPECT_EQ(Shown(), "width");
  EXPECT_EQ(dlg->m_sCurFilePath, a);
}

TEST_F(ViewParams, DialogFillsTheViewAndGoesWithIt) {
  frame->resize(640, 420);
  quortest::Settle(10);
  EXPECT_EQ(dlg->geometry(), frame->view->rect());
  frame->resize(300, 250);
  quortest::Settle(10);
  EXPECT_EQ(dlg->geometry(), frame->view->rect());

  QPointer<CDlgScriptParam> watch(dlg);
  // Detaching clears the dialog's frame pointer but keeps the object alive; it is
  // SetDialog(nullptr) further down that gets it deleted, once events have run.
  frame->view->DelDialog();
  EXPECT_EQ(dlg->m_pFrame, nullptr);
  const std::string a = MakeScript("a.qcf", "width", "5");
  Event(a);
  EXPECT_EQ(frame->titles, 0) << "a detached dialog no longer follows the pane";
  frame->view->SetDialog(nullptr);
  quortest::Settle(5);
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(frame->view->GetDialog(), nullptr);
}

}  // namespace
