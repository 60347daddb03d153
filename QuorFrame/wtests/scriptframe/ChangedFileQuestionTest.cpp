// The editor saving over a file another window saved meanwhile, as a person meets it: the
// real question box comes up, Enter alone keeps the typed code and writes nothing, and
// when the person does take the other version, Ctrl+Z in the code page brings the typed
// code back. Ctrl+S typed into the code page saves also when the window system has left
// no window active by Qt's account (after a box closed, with focus under the pointer).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "QuorCtrl/window/CQtUiHost.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "platform/UiHooks.h"
#include "../../tests/ScriptActionTestUtil.h"

namespace {

std::vector<std::string> PageLines(CViewScript* v) {
  std::vector<std::string> out;
  v->GetScript(out);
  return out;
}

std::vector<std::string> FirstActionOnDisk(const std::string& path) {
  JScript s;
  EXPECT_EQ(s.ReadFile(path, 0), 1);
  return s.m_actions.GetSize() > 0 ? s.m_actions[0].m_asCode : std::vector<std::string>{};
}

class ChangedFileQuestion : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    STDGlobeInfo()->m_bNoWindow = 0;
    dir = quortest::FreshDir("changed_file");
    qcf = dir + "/road.qcf";
    JScript s;
    s.m_actions.Add(frametest::Action("plan", JAction::kDrawing, {"local w = 3"}));
    s.m_nCurAction = 0;
    ASSERT_EQ(s.SaveFile(qcf, 0), 1);
    plat::SetUiHost(&CQtUiHost::Instance());
  }
  void TearDown() override {
    plat::SetUiHost(nullptr);  // the headless answers: closing keeps nothing asked
    if (frame) frame->close();
    quortest::SettleRounds();
    delete frame.data();
  }

  // Another window saves its own version of the file.
  void SaveElsewhere(const std::vector<std::string>& code) {
    JScript other;
    ASSERT_EQ(other.ReadFile(qcf, 0), 1);
    other.m_actions[0].m_asCode = code;
    ASSERT_EQ(other.SaveFile(qcf, 1), 1);
  }
  // Ctrl+S through the editor's window; the question box that comes up is answered by
  // `answer`, given the box, through the box's own window.
  void SaveAnswering(const std::function<void(QMessageBox*)>& answer) {
    asked.clear();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || !QTest::qWaitForWindowActive(box)) return;
      poll.stop();
      asked = box->text().toStdString();
      if (box->defaultButton()) {
        defaultText = box->defaultButton()->text().toStdString();
        defaultIsCancel = box->standardButton(box->defaultButton()) == QMessageBox::Cancel;
      }
      quortest::SaveShot(box->grab(), QStringLiteral("changed-file-question"));
      answer(box);
    });
    poll.start(20);
    quortest::WindowKey(view, Qt::Key_S, Qt::ControlModifier);
    quortest::SettleRounds(4);
    poll.stop();
  }

  // The editor on the file, active, with the keyboard in the first code page.
  void OpenEditor() {
    CFrameScript* f = nullptr;
    CFrameScript::CreateFrame(f, nullptr, 0);
    ASSERT_NE(f, nullptr);
    frame = f;
    f->SetFilePath(qcf);
    f->raise();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    view = f->GetCodeView(0);
    ASSERT_NE(view, nullptr);
    quortest::WindowClick(view, Qt::LeftButton);
    ASSERT_TRUE(view->hasFocus());
    quortest::WindowKey(view, Qt::Key_End, Qt::ControlModifier);
  }

  std::string dir, qcf, asked, defaultText;
  bool defaultIsCancel = false;
  QPointer<CFrameScript> frame;
  CViewScript* view = nullptr;
};

TEST_F(ChangedFileQuestion, CtrlSSavesWhenNoWindowCountsAsActive) {
  OpenEditor();
  quortest::WindowType(view, QStringLiteral("\nlocal typed = 1"));
  // Another window takes the activation; the keys still reach the editor's window.
  QWidget other;
  other.resize(50, 50);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  quortest::WindowKey(view, Qt::Key_S, Qt::ControlModifier);
  quortest::SettleRounds(2);
  EXPECT_EQ(FirstActionOnDisk(qcf), (std::vector<std::string>{"local w = 3", "local typed = 1"}));
}

TEST_F(ChangedFileQuestion, EnterKeepsTheTypedCodeAndAReloadCanBeUndone) {
  OpenEditor();
  quortest::WindowType(view, QStringLiteral("\nlocal mine = 2"));
  const std::vector<std::string> typed{"local w = 3", "local mine = 2"};
  ASSERT_EQ(PageLines(view), typed);
  SaveElsewhere({"local theirs = 1"});

  // Enter on the question: nothing is written, the typed code stays.
  SaveAnswering([](QMessageBox* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Return); });
  ASSERT_FALSE(asked.empty()) << "no question came up";
  EXPECT_NE(asked.find("其它窗口"), std::string::npos) << asked;
  EXPECT_TRUE(defaultIsCancel);
  EXPECT_EQ(defaultText, "取消");
  EXPECT_EQ(PageLines(view), typed);
  EXPECT_EQ(FirstActionOnDisk(qcf), (std::vector<std::string>{"local theirs = 1"}));

  // The person takes the other version: shown, and Ctrl+Z in the page brings the typed
  // code back; the next save writes it without asking again.
  SaveAnswering([](QMessageBox* box) {
    QWidget* yes = box->button(QMessageBox::Yes);
    ASSERT_NE(yes, nullptr);
    quortest::WindowClick(yes, Qt::LeftButton);
  });
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(PageLines(view), (std::vector<std::string>{"local theirs = 1"}));
  quortest::WindowClick(view, Qt::LeftButton);
  quortest::WindowKey(view, Qt::Key_Z, Qt::ControlModifier);
  quortest::SettleRounds(2);
  EXPECT_EQ(PageLines(view), typed);
  SaveAnswering([](QMessageBox* box) { box->reject(); });
  EXPECT_TRUE(asked.empty()) << asked;
  EXPECT_EQ(FirstActionOnDisk(qcf), typed);
}

}  // namespace
