// Quorvid's main window as a person uses it: scripts open in tabs with their windows,
// save (also from a tab in the back), close with a question when changed, and the
// layout, project tabs and recent files come back at the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QToolBar>
#include <QStatusBar>
#include <QMimeData>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QSet>
#include <filesystem>
#include <string>

#include "QuorShots.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorGLTestApp.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "app/QuorvidCore.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "ui/main/CMainFrame.h"

namespace fs = std::filesystem;
using quorvid::CMainFrame;
using quorvid::CQuorvidView;

namespace {

int Colours(const QImage& img) {
  QSet<QRgb> seen;
  for (int y = 0; y < img.height(); y += 4)
    for (int x = 0; x < img.width(); x += 4) seen.insert(img.pixel(x, y));
  return seen.size();
}

class MainFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dir = quortest::FreshDir("quorvid_main");
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
    a = MakeScript("a.qcf", "12.5");
    b = MakeScript("b.qcf", "7");
  }
  void TearDown() override {
    if (frame) {
      ui.messageAnswers.assign(8, plat::IDNO);
      frame->close();
      delete frame;
    }
    quortest::SettleRounds();
  }
  std::string MakeScript(const std::string& name, const std::string& width) {
    JScript s;
    JVariable w(0, width, "width", "宽度");
    s.m_variables.Add(w);
    JAction act;
    act.m_sName = "绘制";
    act.m_asCode = {"print(width)"};
    s.m_actions.Add(act);
    s.SetCurrentAction(0);
    const std::string path = dir + "/" + name;
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }
  CMainFrame* Start() {
    frame = new CMainFrame;
    frame->show();
    frame->LoadLayout();
    quortest::SettleRounds();
    return frame;
  }
  std::vector<std::string> TabTexts() const {
    std::vector<std::string> t;
    for (int i = 0; i < frame->GetTabCtrl().GetItemCount(); ++i) t.push_back(frame->GetTabCtrl().GetItemText(i));
    return t;
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir, a, b;
  CMainFrame* frame = nullptr;
};

TEST_F(MainFrame, OpensScriptsInTabsWithTheirWindows) {
  Start();
  CQuorvidView* va = frame->OpenDocumentFile(a);
  CQuorvidView* vb = frame->OpenDocumentFile(b);
  quortest::SettleRounds();
  ASSERT_NE(va, nullptr);
  ASSERT_NE(vb, nullptr);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"a.qcf", "b.qcf"}));
  EXPECT_EQ(frame->windowTitle().toStdString(), "Quorvid - [b.qcf]");
  std::string said;
  for (const auto& m : ui.messages) said += m.text + "\n";
  for (const auto& d : ui.diagnostics) said += d + "\n";
  EXPECT_NE(va->ScriptWindow(), nullptr) << "a script without a window description still shows one\n" << said;
  // The script's own actions are as they were read.
  EXPECT_EQ(va->Doc()->script.m_actions.GetSize(), 1);
  EXPECT_EQ(va->Doc()->script.m_actions[0].m_asCode, (std::vector<std::string>{"print(width)"}));
  // Opening the same file again shows its tab instead of a second document.
  EXPECT_EQ(frame->OpenDocumentFile(a), va);
  EXPECT_EQ(TabTexts().size(), 2u);
  // A file that is not a script opens nothing and says so.
  const std::string junk = dir + "/junk.qcf";
  quortest::WriteFile(junk, "not a script");
  EXPECT_EQ(frame->OpenDocumentFile(junk), nullptr);
  EXPECT_EQ(TabTexts().size(), 2u);
  ASSERT_FALSE(ui.messages.empty());

  frame->resize(1000, 700);
  quortest::SettleRounds();
  // The about box names the program and its version.
  QString body;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    if (auto* l = dlg->findChild<QLabel*>(QStringLiteral("body"))) body = l->text();
    dlg->accept();
  });
  for (QAction* act : frame->findChildren<QAction*>())
    if (act->data().toInt() == 57664) {
      act->trigger();
      break;
    }
  EXPECT_NE(body.indexOf(QStringLiteral("Quorvid 5.6.60105")), -1) << body.toStdString();

  const QImage shot = frame->grab().toImage();
  shot.save(QString::fromStdString(dir + "/main.png"));
  quortest::SaveShot(shot, QStringLiteral("quorvid-main"));
  EXPECT_GT(Colours(shot), 8);
}

TEST_F(MainFrame, SaveWritesTheViewsOwnScriptAndSaveAsRenamesTheTab) {
  Start();
  CQuorvidView* va = frame->OpenDocumentFile(a);
  CQuorvidView* vb = frame->OpenDocumentFile(b);
  ASSERT_TRUE(va && vb);
  // b is in front; saving a writes a's script, not b's.
  ASSERT_EQ(frame->CurrentView(), vb);
  ASSERT_TRUE(frame->SaveDocument(va));
  JScript back, other;
  ASSERT_EQ(back.ReadFile(a, 0), 1);
  ASSERT_EQ(other.ReadFile(b, 0), 1);
  ASSERT_EQ(back.m_variables.GetSize(), 1);
  EXPECT_TRUE(back.m_variables[0] == va->Doc()->script.m_variables[0]);
  EXPECT_FALSE(back.m_variables[0] == other.m_variables[0]) << "b's script went into a";

  const std::string c = dir + "/c.qcf";
  ui.fileDialogAnswers.push_back({true, {c}});
  ASSERT_TRUE(frame->SaveDocumentAs(va));
  EXPECT_TRUE(fs::exists(c));
  EXPECT_EQ(TabTexts()[0], "c.qcf");
  EXPECT_EQ(frame->RecentFiles().front(), c);

  // A save that cannot be written reports it and leaves the document's file alone.
  const std::string before = quortest::ReadFile(c);
  const size_t messages = ui.messages.size();
  EXPECT_FALSE(frame->SaveDocument(va, dir + "/no-such-folder/d.qcf"));
  EXPECT_GT(ui.messages.size(), messages);
  EXPECT_EQ(va->Doc()->path, c);
  EXPECT_EQ(quortest::ReadFile(c), before);
}

// Another window (the IDE opened from here) saves the file; a save from the main window
// then asks before writing over it: cancel keeps both, no overwrites, yes takes the
// file's version. Nobody to ask counts as cancel. Saved with Ctrl+S through the window.
TEST_F(MainFrame, ASaveOverAnotherWindowsSaveAsksFirst) {
  Start();
  CQuorvidView* va = frame->OpenDocumentFile(a);
  ASSERT_TRUE(va);
  QTest::qWaitForWindowExposed(frame, quortest::kStateWaitMs);
  frame->activateWindow();
  quortest::SettleRounds();
  const std::vector<std::string> ideCode = {"print(width)", "print('added in the IDE')"};
  auto ideSaves = [&](const std::vector<std::string>& code) {
    JScript ide;
    ASSERT_EQ(ide.ReadFile(a, 0), 1);
    ide.m_actions[0].m_asCode = code;
    ASSERT_EQ(ide.SaveFile(a, 1), 1);
  };
  auto codeOnDisk = [&] {
    JScript back;
    EXPECT_EQ(back.ReadFile(a, 0), 1);
    return back.m_actions.GetSize() ? back.m_actions[0].m_asCode : std::vector<std::string>{};
  };
  auto save = [&] {
    ui.messages.clear();
    quortest::ActivateForInput(frame->window());
    QTest::keyClick(frame->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    quortest::SettleRounds();
  };
  ideSaves(ideCode);
  const std::string ideBytes = quortest::ReadFile(a);

  // Cancel, asked or not: nothing written, no failure box, the document keeps its edits.
  for (const bool asked : {true, false}) {
    SCOPED_TRACE(asked ? "cancel" : "nobody answers");
    ui.messageAnswers.clear();
    if (asked) ui.messageAnswers = {plat::IDCANCEL};
    save();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].style & 0xF, plat::MB_YESNOCANCEL);
    EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDCANCEL);
    EXPECT_EQ(quortest::ReadFile(a), ideBytes);
  }
  // Yes: the window now shows the file's version, which counts as saved.
  ui.messageAnswers = {plat::IDYES};
  save();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(quortest::ReadFile(a), ideBytes);
  EXPECT_EQ(va->CurrentScript().m_actions[0].m_asCode, ideCode);
  EXPECT_FALSE(frame->IsModified(va));
  // Its next save knows the file: written without a question.
  save();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(codeOnDisk(), ideCode);

  // No: the main window's version goes over the other save; a later save asks nothing.
  ideSaves({"print('a second IDE save')"});
  ui.messageAnswers = {plat::IDNO};
  save();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(codeOnDisk(), ideCode);
  save();
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MainFrame, ClosingAModifiedDocumentAsksAndKeepsItOnCancel) {
  Start();
  CQuorvidView* va = frame->OpenDocumentFile(a);
  ASSERT_NE(va, nullptr);
  // Unchanged: closes without a question.
  const size_t before = ui.messages.size();
  ASSERT_TRUE(frame->CloseDocument(va));
  quortest::SettleRounds();
  EXPECT_EQ(ui.messages.size(), before);
  EXPECT_TRUE(TabTexts().empty());

  va = frame->OpenDocumentFile(a);
  ASSERT_NE(va, nullptr);
  va->Doc()->savedText = "changed since";  // as after an edit in its window
  ui.messageAnswers = {plat::IDCANCEL};
  EXPECT_FALSE(frame->CloseDocument(va));
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().keepAnswer, plat::IDCANCEL);
  EXPECT_EQ(TabTexts().size(), 1u);
  // Without an answer (a headless host) the document is kept too.
  ui.messageAnswers.clear();
  EXPECT_FALSE(frame->CloseDocument(va));
  EXPECT_EQ(TabTexts().size(), 1u);
  ui.messageAnswers = {plat::IDNO};
  EXPECT_TRUE(frame->CloseDocument(va));
  EXPECT_TRUE(TabTexts().empty());
}

// The close buttons of the tab strip and of the document's own window close the way
// File > Close does: a changed document is asked about, Cancel keeps it, and only that
// tab goes.
TEST_F(MainFrame, CloseButtonsAskLikeFileClose) {
  Start();
  CQuorvidView* va = frame->OpenDocumentFile(a);
  CQuorvidView* vb = frame->OpenDocumentFile(b);
  ASSERT_TRUE(va && vb);
  ASSERT_EQ(frame->CurrentView(), vb);
  vb->Doc()->savedText = "changed since";
  QToolButton* close = frame->GetTabCtrl().Button(CCustomTabCtrl::CTCID_CLOSEBUTTON);
  ASSERT_NE(close, nullptr);
  ui.messageAnswers = {plat::IDCANCEL};
  const size_t before = ui.messages.size();
  close->click();
  quortest::SettleRounds();
  ASSERT_EQ(ui.messages.size(), before + 1) << "a changed document is asked about";
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"a.qcf", "b.qcf"}));
  EXPECT_TRUE(frame->ParentFrameOf(vb)->isVisible()) << "Cancel keeps the window shown";

  ui.messageAnswers = {plat::IDNO};
  close->click();
  quortest::SettleRounds();
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"a.qcf"}));
  ASSERT_EQ(frame->Views().size(), 1u);
  EXPECT_EQ(frame->Views().front(), va);

  // The document window's own close: unchanged, it goes without a question.
  const size_t asked = ui.messages.size();
  frame->ParentFrameOf(va)->close();
  quortest::SettleRounds();
  EXPECT_EQ(ui.messages.size(), asked);
  EXPECT_TRUE(TabTexts().empty());
  EXPECT_TRUE(frame->Views().empty());
}

// Script files dropped on the window open as tabs; a tab number out of range leaves the
// tab in front; the window menu hides and shows the tool bar and the status bar.
TEST_F(MainFrame, DroppedFilesOpenAndBarsHide) {
  Start();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b))});
  const QPoint at = frame->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &drop);
  quortest::SettleRounds();
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"a.qcf", "b.qcf"}));

  const int cur = frame->GetTabCtrl().GetCurSel();
  EXPECT_EQ(frame->SetCurView(7), 0);
  EXPECT_EQ(frame->SetCurView(-1), 0);
  EXPECT_EQ(frame->GetTabCtrl().GetCurSel(), cur);
  EXPECT_EQ(frame->SetCurView(0), 1);
  EXPECT_EQ(frame->CurrentView()->Doc()->path, a);

  auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("MainToolBar"));
  ASSERT_NE(toolbar, nullptr);
  for (const char* name : {"ID_VIEW_TOOLBAR", "ID_VIEW_STATUS_BAR"}) {
    QAction* act = frame->findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(act, nullptr) << name;
    act->trigger();
  }
  quortest::SettleRounds();
  EXPECT_FALSE(toolbar->isVisible());
  EXPECT_FALSE(frame->statusBar()->isVisible());
  frame->findChild<QAction*>(QStringLiteral("ID_VIEW_TOOLBAR"))->trigger();
  quortest::SettleRounds();
  EXPECT_TRUE(toolbar->isVisible());
}

TEST_F(MainFrame, LayoutProjectTabsAndRecentFilesComeBack) {
  Start();
  ASSERT_NE(frame->ProjFrame(), nullptr);
  CWndSliderView* slider = frame->ProjFrame()->Slider();
  const int tabs = slider->GetViewCount();
  ASSERT_GE(frame->ProjFrame()->AddDirView("示例", dir, true), 0);
  ASSERT_NE(frame->OpenDocumentFile(a), nullptr);
  frame->setGeometry(40, 50, 900, 640);
  quortest::SettleRounds();
  const QRect geometry = frame->geometry();
  frame->close();
  delete frame;
  frame = nullptr;
  quortest::SettleRounds();

  Start();
  EXPECT_EQ(frame->size(), geometry.size());
  ASSERT_FALSE(frame->RecentFiles().empty());
  EXPECT_EQ(frame->RecentFiles().front(), a);
  slider = frame->ProjFrame()->Slider();
  ASSERT_EQ(slider->GetViewCount(), tabs + 1);
  EXPECT_EQ(slider->GetActiveView(), tabs);
  auto* view = dynamic_cast<CViewDirTree*>(slider->GetView(tabs));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_sStartPath, dir);
}

// The project bar's tab commands: a folder is a folder whatever its other attributes, a
// removal answered with No keeps the tab, and an image menu that is not there is named.
TEST_F(MainFrame, ProjectTabCommands) {
  Start();
  quorvid::CProjFrame* proj = frame->ProjFrame();
  CWndSliderView* slider = proj->Slider();
  const std::string sub = dir + "/工程";
  fs::create_directories(sub);
  // A read-only, hidden-looking folder is still a folder.
  const std::string odd = dir + "/.只读";
  fs::create_directories(odd);
  fs::permissions(odd, fs::perms::owner_read | fs::perms::owner_exec);
  const int base = proj->AddDirView("示例", dir, true);
  ASSERT_GE(base, 0);
  auto* view = proj->ActiveDirView();
  ASSERT_NE(view, nullptr);

  struct Case {
    std::string current;  // the tab's current file or folder
    std::string start;    // start folder of the new tab
    std::string title;
  };
  const std::vector<Case> cases = {
      {sub, sub, "工程"},
      {odd, odd, ".只读"},
      {a, dir, fs::path(dir).filename().string()},  // a file: its folder
  };
  for (const Case& c : cases) {
    slider->SetActiveView(base);
    view->m_sCurFile = c.current;
    const int before = slider->GetViewCount();
    proj->OnNewTab();
    ASSERT_EQ(slider->GetViewCount(), before + 1) << c.current;
    auto* made = proj->ActiveDirView();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_sStartPath, c.start) << c.current;
    EXPECT_EQ(slider->GetButton(slider->GetActiveView())->GetButtonTitle(), c.title) << c.current;
  }
  fs::permissions(odd, fs::perms::owner_all);

  const int count = slider->GetViewCount();
  ui.messageAnswers = {plat::IDNO};
  proj->OnDelete();
  EXPECT_EQ(slider->GetViewCount(), count);
  ui.messageAnswers = {plat::IDYES};
  proj->OnDelete();
  EXPECT_EQ(slider->GetViewCount(), count - 1);

  const size_t said = ui.messages.size();
  STDGlobeInfo()->RunFunction("QC_MENU", dir + "/missing.mni", "1");
  ASSERT_EQ(ui.messages.size(), said + 1);
  EXPECT_EQ(ui.messages.back().text, "找不到文件" + dir + "/missing.mni!");
}

// Opening a script runs its window code: one from outside the trusted folders runs only
// once the person agrees, and No leaves it shown, not run, with a button to run it.
TEST_F(MainFrame, AnUntrustedScriptRunsOnlyWhenThePersonAgrees) {
  const std::string elsewhere = quortest::FreshDir("quorvid_untrusted");
  const std::string marker = elsewhere + "/ran";
  JScript s;
  JAction act;
  act.m_nKind = JAction::kWindowLayout;
  act.m_asCode = {"local f = io.open([[" + marker + "]], 'a') f:write('x') f:close()", "returnOK(0)"};
  s.m_actions.Add(act);
  const std::string path = elsewhere + "/downloaded.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  Start();
  ui.messageAnswers = {plat::IDNO};
  CQuorvidView* v = frame->OpenDocumentFile(path);
  ASSERT_NE(v, nullptr);
  quortest::SettleRounds();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("不在受信任的文件夹中"), std::string::npos) << ui.messages.back().text;
  EXPECT_EQ(ui.messages.back().keepAnswer, plat::IDNO) << "without an answer nothing runs";
  EXPECT_FALSE(fs::exists(marker)) << "No: the window code did not run";
  EXPECT_EQ(v->ScriptWindow(), nullptr);
  QWidget* holder = v->findChild<QWidget*>(QStringLiteral("NotRun"));
  ASSERT_NE(holder, nullptr);
  auto* run = holder->findChild<QPushButton*>();
  ASSERT_NE(run, nullptr);
  run->click();
  quortest::SettleRounds();
  EXPECT_TRUE(fs::exists(marker)) << "the button runs it";
  EXPECT_NE(v->ScriptWindow(), nullptr);
  // A script in a trusted folder is not asked about.
  const size_t asked = ui.messages.size();
  ASSERT_NE(frame->OpenDocumentFile(a), nullptr);
  EXPECT_EQ(ui.messages.size(), asked);
}

// The sample site script opens in a tab with its window.
TEST_F(MainFrame, OpensTheSampleSiteScript) {
  Start();
  const std::string sample = (quortest::StageDir() / "samples" / "site" / "site.qcf").string();
  ASSERT_TRUE(fs::exists(sample));
  ui.messageAnswers = {plat::IDYES};  // run its window code if asked
  CQuorvidView* v = frame->OpenDocumentFile(sample);
  ASSERT_NE(v, nullptr);
  quortest::SettleRounds();
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"site.qcf"}));
  ASSERT_NE(v->ScriptWindow(), nullptr);
  frame->resize(1000, 700);
  quortest::SettleRounds();
  const QImage shot = frame->grab().toImage();
  quortest::SaveShot(shot, QStringLiteral("quorvid-site"));
  EXPECT_GT(Colours(shot), 8);

  // The installation's sample is never written: saving it asks where to keep the copy.
  const std::string before = quortest::ReadFile(sample);
  const size_t said = ui.messages.size();
  EXPECT_FALSE(frame->SaveDocument(v, sample));
  ASSERT_EQ(ui.messages.size(), said + 1);
  EXPECT_NE(ui.messages.back().text.find("安装文件夹中的文件不能改写"), std::string::npos);
  const std::string mine = dir + "/my-site.qcf";
  ui.fileDialogAnswers.push_back({true, {mine}});
  ASSERT_TRUE(frame->SaveDocument(v));
  EXPECT_EQ(ui.fileDialogs.size(), 1u) << "Save asked for a place";
  EXPECT_EQ(v->Doc()->path, mine);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"my-site.qcf"}));
  JScript copy;
  EXPECT_EQ(copy.ReadFile(mine, 0), 1);
  EXPECT_EQ(quortest::ReadFile(sample), before);
}

// A failing run inside a document's window leaves the program and its documents alone.
TEST_F(MainFrame, AFailingRunDoesNotTakeTheProgramDown) {
  Start();
  JScript s;
  JAction act;
  act.m_asCode = {"error('boom')"};
  s.m_actions.Add(act);
  s.SetCurrentAction(0);
  const std::string bad = dir + "/bad.qcf";
  ASSERT_EQ(s.SaveFile(bad, 0), 1);
  CQuorvidView* vb = frame->OpenDocumentFile(bad);
  CQuorvidView* va = frame->OpenDocumentFile(a);
  ASSERT_NE(vb, nullptr);
  ASSERT_NE(va, nullptr);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"bad.qcf", "a.qcf"}));
  EXPECT_TRUE(frame->isVisible());
}

// The program started as a user starts it, on a script: its window comes up.
TEST(QuorvidProgramOnADisplay, StartsOnAScript) {
  const std::string program = (quortest::StageDir() / "bin" / "Quorvid").string();
  ASSERT_TRUE(fs::exists(program));
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const std::string sample = (quortest::StageDir() / "samples" / "site" / "site.qcf").string();
  plat::Process p;
  plat::Process::Options opt;
  opt.mergeStderr = false;
  ASSERT_TRUE(p.Start({program, sample}, opt));
  std::string out, err;
  bool seen = false;
  for (int i = 0; i < 300 && !seen; ++i) {
    p.Read(out, err, 200);
    seen = quortest::RunArgv({"xwininfo", "-root", "-tree"}).out.find("Quorvid") != std::string::npos;
    if (p.OutputClosed()) break;
  }
  EXPECT_TRUE(seen) << err;
  p.Kill();
  p.Wait();
}

}  // namespace

// The editor and the run frame open the document's file: on a new script the person is
// asked to save it first; no keeps it unsaved and opens nothing, yes saves it and opens
// the saved file. Chosen from the menu with the mouse, through the windows.
TEST_F(MainFrame, OpeningANewScriptElsewhereSavesItFirst) {
  Start();
  ASSERT_NE(frame->NewDocument(), nullptr);
  quortest::SettleRounds();
  static std::vector<std::string>* opened = nullptr;
  std::vector<std::string> seen;
  opened = &seen;
  CSTDGlobeInfo* g = STDGlobeInfo();
  const CSTDGlobeInfo::Function real = g->FindFunction("QC_OpenFrameScript");
  g->AddFunction("QC_OpenFrameScript", [] { opened->push_back(STDGlobeInfo()->GetParameter(0)); }, 0);
  struct Restore {
    CSTDGlobeInfo::Function real;
    ~Restore() {
      if (real)
        STDGlobeInfo()->AddFunction("QC_OpenFrameScript", real, 0);
      else
        STDGlobeInfo()->DelFunction("QC_OpenFrameScript");
    }
  } restore{real};

  const auto choose = [&] {
    QMenuBar* bar = frame->menuBar();
    QAction* edit = nullptr;
    for (QAction* a : bar->actions())
      if (a->text() == QStringLiteral("编辑(&E)")) edit = a;
    ASSERT_NE(edit, nullptr);
    quortest::ActivateForInput(frame->window());
    QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(frame, bar->actionGeometry(edit).center()));
    quortest::SettleRounds();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    QAction* item = frame->findChild<QAction*>(QStringLiteral("ID_EDIT_QUORCODE"));
    ASSERT_NE(item, nullptr);
    quortest::ActivateForInput(popup->window());
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(item).center());
    quortest::SettleRounds();
  };

  const size_t asked = ui.messages.size();
  ui.messageAnswers = {plat::IDNO};
  choose();
  ASSERT_EQ(ui.messages.size(), asked + 1) << "the person is told why nothing opens";
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(frame->CurrentView()->Doc()->path.empty());

  const std::string saved = dir + "/new.qcf";
  ui.messageAnswers = {plat::IDYES};
  ui.fileDialogAnswers.push_back({true, {saved}});
  choose();
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_EQ(seen, std::vector<std::string>{saved});
}
