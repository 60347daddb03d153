#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QTextEdit>

#include <filesystem>

#include "QuorCtrl/window/CDlgProgress.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorStd/CDataFile.h"
#include "QuorWidgetTest.h"
#include "platform/Folders.h"

namespace {

class AnchorDialog : public CResizingDialog {
 public:
  AnchorDialog() : CResizingDialog(7000) {
    setWindowTitle("Options");
    resize(300, 200);
    const int flags[] = {3, 12, 0x10, 0x11};
    for (int i = 0; i < 4; ++i) {
      auto* b = new QPushButton(QString::number(flags[i]), this);
      b->setGeometry(10, 10 + i * 30, 100, 20);
      SetDlgCtrlID(b, 100 + i);
      SetControlInfo(100 + i, flags[i]);
    }
    SetControlInfo(999, 3);  // no such control: skipped
  }
  QWidget* Item(int i) { return GetDlgItem(100 + i); }
};

TEST(CResizingDialog, ControlsFollowTheirAnchors) {
  quortest::WidgetApp();
  AnchorDialog d;
  d.m_bRememberSize = 0;
  d.show();
  quortest::Settle(20);
  ASSERT_NE(d.m_wndSizeGrip, nullptr);
  const QRect grip = d.m_wndSizeGrip->geometry();
  EXPECT_EQ(grip.right() + 1, d.width());
  EXPECT_EQ(grip.bottom() + 1, d.height());

  d.resize(340, 230);
  quortest::Settle(20);
  EXPECT_EQ(d.Item(0)->geometry(), QRect(50, 40, 100, 20));   // moves both ways
  EXPECT_EQ(d.Item(1)->geometry(), QRect(10, 40, 140, 50));   // grows both ways
  EXPECT_EQ(d.Item(2)->geometry(), QRect(10, 70, 120, 20));   // half wider
  EXPECT_EQ(d.Item(3)->geometry(), QRect(30, 100, 120, 20));  // 20 right, 20 wider
  EXPECT_EQ(d.m_wndSizeGrip->geometry(), grip.translated(40, 30));
  EXPECT_EQ(d.m_bLaidOut, 1);

  // Smaller than at creation is not allowed.
  d.resize(100, 100);
  quortest::Settle(20);
  EXPECT_EQ(d.size(), QSize(300, 200));
  EXPECT_EQ(d.minimumSize(), QSize(300, 200));
  d.reject();
}

TEST(CResizingDialog, PlacementIsRememberedUnderTheCaption) {
  quortest::WidgetApp();
  const std::string file = plat::UniqueTempPath("dlg", ".ini");
  {
    AnchorDialog d;
    d.m_sSettFile = file;
    d.show();
    quortest::Settle(20);
    d.setGeometry(60, 70, 380, 260);
    quortest::Settle(20);
    d.accept();
  }
  CDataFile f(file);
  EXPECT_EQ(f.GetData("Options", "left", 0), 60);
  EXPECT_EQ(f.GetData("Options", "right", 0), 440);

  AnchorDialog again;
  again.m_sSettFile = file;
  again.show();
  quortest::Settle(20);
  EXPECT_EQ(again.geometry(), QRect(60, 70, 380, 260));
  // The restored size laid the controls out from the size at creation.
  EXPECT_EQ(again.Item(0)->geometry(), QRect(90, 70, 100, 20));
  again.reject();

  // Not remembering: nothing read, nothing written.
  std::filesystem::remove(file);
  AnchorDialog off;
  off.m_sSettFile = file;
  off.SetRememberSize(0);
  off.show();
  quortest::Settle(20);
  EXPECT_EQ(off.size(), QSize(300, 200));
  off.accept();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(CResizingDialog, ProgressDialogHoldsARichTextLog) {
  quortest::WidgetApp();
  CDlgProgress d(8601);
  ASSERT_NE(d.m_wndInfo, nullptr);
  d.m_wndInfo->setHtml("<b>built</b>");
  EXPECT_EQ(d.m_wndInfo->toPlainText(), "built");
  EXPECT_EQ(d.m_nTemplateID, 8601u);
}

}  // namespace
