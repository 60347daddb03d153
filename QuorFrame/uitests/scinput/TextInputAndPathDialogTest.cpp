// The text-input dialog and the referenced-files dialog driven as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/ui/CDlgScriptPath.h"
#include "QuorFrame/ui/CDlgTextInput.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace {

class TextInputUi : public ::testing::Test {
 protected:
  void SetUp() override { quortest::WidgetApp(); }
  // Runs what a person does once the modal dialog is up.
  template <class Dlg>
  void WhenShown(std::function<void(Dlg*)> act) {
    QTimer::singleShot(0, [act] {
      auto* dlg = dynamic_cast<Dlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      act(dlg);
    });
  }
  plat::UiRecorder rec;
  plat::ScopedUiHost host{&rec};
};

QLineEdit* Edit(CDlgTextInput* d) {
  return qobject_cast<QLineEdit*>(d->Control(CDlgTextInput::IDC_TEXT));
}
QPushButton* Button(QWidget* w) { return qobject_cast<QPushButton*>(w); }

TEST_F(TextInputUi, EmptyAnswerIsRefusedWithThePromptThenTheTypedTextIsTaken) {
  CDlgTextInput dlg;
  std::string caption, shownDefault;
  bool stayedOpen = false;
  WhenShown<CDlgTextInput>([&](CDlgTextInput* d) {
    caption = d->windowTitle().toStdString();
    shownDefault = Edit(d)->text().toStdString();
    Edit(d)->clear();
    QTest::mouseClick(Button(d->Control(CDlgTextInput::IDC_OK)), Qt::LeftButton);
    stayedOpen = d->isVisible();
    QTest::keyClicks(Edit(d), "folder 1");
    QTest::mouseClick(Button(d->Control(CDlgTextInput::IDC_OK)), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.OpenDlgDoModal("默认", "", "名称"), plat::IDOK);
  EXPECT_EQ(caption, "Quorcode输入");
  EXPECT_EQ(shownDefault, "默认");
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, "名称不能为空!");
  EXPECT_EQ(dlg.GetText(), "folder 1");
  EXPECT_EQ(qobject_cast<QLabel*>(dlg.Control(CDlgTextInput::IDC_PROMPT))->text().toStdString(),
            "名称");
}

TEST_F(TextInputUi, EscapeCancelsWithTheGivenTitle) {
  CDlgTextInput dlg;
  std::string caption;
  WhenShown<CDlgTextInput>([&](CDlgTextInput* d) {
    caption = d->windowTitle().toStdString();
    QTest::keyClick(Edit(d), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.OpenDlgDoModal("abc", "新建文件", ""), plat::IDCANCEL);
  EXPECT_EQ(caption, "新建文件");
  EXPECT_TRUE(rec.messages.empty());
  EXPECT_EQ(dlg.GetText(), "");
}

TEST_F(TextInputUi, ADialogPlacedPastTheScreenEdgeIsMovedInside) {
  const CWndRect screen = CWndOpr::VirtualScreen();
  CDlgTextInput dlg;
  dlg.m_nLeft = screen.right + 500;
  dlg.m_nTop = -300;
  QRect placed;
  WhenShown<CDlgTextInput>([&](CDlgTextInput* d) {
    placed = d->frameGeometry();
    d->reject();
  });
  dlg.OpenDlgDoModal("x", "", "");
  EXPECT_LE(placed.x() + placed.width(), screen.right);
  EXPECT_GE(placed.x(), 0);
  EXPECT_EQ(placed.y(), 0);

  // Centred on a parent window that lies inside the screen.
  QWidget parent;
  parent.setGeometry(100, 100, 400, 300);
  parent.show();
  CDlgTextInput centred(&parent);
  WhenShown<CDlgTextInput>([&](CDlgTextInput* d) {
    placed = d->frameGeometry();
    d->reject();
  });
  centred.OpenDlgDoModal("x", "", "");
  EXPECT_NEAR(placed.center().x(), parent.frameGeometry().center().x(), 1);
  EXPECT_NEAR(placed.center().y(), parent.frameGeometry().center().y(), 1);
}

TEST_F(TextInputUi, ReferencedFilesDialogEndsAsItsButtonsSay) {
  CDlgScriptPath dlg;
  std::string caption;
  WhenShown<CDlgScriptPath>([&](CDlgScriptPath* d) {
    auto* tryRun = Button(d->Control(CDlgScriptPath::IDC_TRYRUN));
    QTest::mouseClick(tryRun, Qt::LeftButton);
    QTest::mouseClick(tryRun, Qt::LeftButton);
    caption = tryRun->text().toStdString();
    QTest::mouseClick(Button(d->Control(CDlgScriptPath::IDC_OK)), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(caption, "设定引用外部文件");
  EXPECT_EQ(dlg.windowTitle().toStdString(), "引用外部文件");
  EXPECT_FALSE(dlg.Control(CDlgScriptPath::IDC_LIST_FRAME)->isVisibleTo(&dlg));

  CDlgScriptPath cancelled;
  WhenShown<CDlgScriptPath>([&](CDlgScriptPath* d) {
    QTest::mouseClick(Button(d->Control(CDlgScriptPath::IDC_CANCEL)), Qt::LeftButton);
  });
  EXPECT_EQ(cancelled.DoModal(), plat::IDCANCEL);
}

}  // namespace
