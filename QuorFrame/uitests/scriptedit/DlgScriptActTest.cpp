// The action dialog driven as the script editor and a user drive it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "QuorFrame/ui/CDlgScriptAct.h"
#include "QuorWidgetTest.h"

namespace {

// Tests fill the dialog's members first, then call Show, work the controls and close with control
// 1 (accept) or 2 (reject). The results are read from the same members afterwards.
class DlgScriptAct : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is constructed, so this call has to
    // stay ahead of the dialog.
    quortest::WidgetApp();
    owned = std::make_unique<CDlgScriptAct>();
    dlg = owned.get();
  }
  void Show() {
    // Has to be set before show. The dialog then counts as visible and is laid out, but no window
    // appears.
    dlg->setAttribute(Qt::WA_DontShowOnScreen);
    dlg->show();
    quortest::Settle(5);
  }
  void Click(int id) {
    QWidget* w = dlg->Control(id);
    ASSERT_NE(w, nullptr) << id;
    // Clicks near the left edge, where a check box or radio button has its indicator. The centre
    // of a wide control may lie to the right of its label, where a click does nothing.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    quortest::Settle(1);
  }
  std::string Name() const { return dlg->NameCombo()->currentText().toStdString(); }
  std::vector<std::string> Suggestions() const {
    std::vector<std::string> out;
    for (int i = 0; i < dlg->NameCombo()->count(); ++i)
      out.push_back(dlg->NameCombo()->itemText(i).toStdString());
    return out;
  }
  void TypeName(const QString& text) {
    QLineEdit* edit = dlg->NameCombo()->lineEdit();
    edit->setFocus();
    // With the old name selected, the committed string replaces it instead of being inserted into
    // it.
    edit->selectAll();
    // Chinese text arrives from the input method as a committed string.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
  }

  std::unique_ptr<CDlgScriptAct> owned;
  // Borrowed from owned, which destroys the dialog.
  CDlgScriptAct* dlg = nullptr;
};

TEST_F(DlgScriptAct, NewActionTakesKindNamesAndPosition) {
  dlg->m_arPosition = {"新增", "0-绘制", "1-运算"};
  dlg->m_nPosition = 0;
  Show();
  EXPECT_EQ(dlg->windowTitle().toStdString(), "新建动作");
  EXPECT_EQ(Name(), "绘制");
  // The opening dialog proposes a name without filling the list; the eight suggestions for drawing
  // arrive when its radio button is clicked.
  EXPECT_EQ(dlg->NameCombo()->count(), 0);
  EXPECT_EQ(dlg->PositionCombo()->currentIndex(), 0);
  EXPECT_TRUE(static_cast<QCheckBox*>(dlg->Control(CDlgScriptAct::IDC_AUTO_NAME))->isChecked());

  Click(2019);  // 输出&Excel
  // With the automatic name on, and no name typed yet, the name follows the kind.
  EXPECT_EQ(Name(), "输出表格");
  EXPECT_TRUE(Suggestions().empty());
  Click(2017);  // 绘图(&D)
  EXPECT_EQ(Name(), "绘制");
  EXPECT_EQ(Suggestions().size(), 8u);
  EXPECT_EQ(Suggestions().front(), "平面图");

  // A typed name survives a change of kind; the suggestions follow the kind.
  TypeName("计算土方");
  Click(2021);  // 无(&N)
  EXPECT_EQ(Name(), "计算土方");
  EXPECT_EQ(Suggestions(), (std::vector<std::string>{"清零", "下一个", "上一个", "定位"}));

  Click(CDlgScriptAct::IDC_PREVIEW_ONLY);
  Click(CDlgScriptAct::IDC_PRIORITY);
  dlg->PositionCombo()->setCurrentIndex(2);
  QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(1)), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(dlg->m_action.m_sName, "计算土方");
  // The last kind clicked counts. Read back across these tests, control 2017 gives kind 0, 2018
  // gives 1 and 2021 gives 3.
  EXPECT_EQ(dlg->m_action.m_nKind, 3);
  EXPECT_EQ(dlg->m_action.m_bPreviewOnly, 1);
  EXPECT_EQ(dlg->m_action.m_bPriority, 1);
  EXPECT_EQ(dlg->m_action.m_bDragLast, 1);  // as a new action has it
  EXPECT_EQ(dlg->m_nPosition, 2);
}

TEST_F(DlgScriptAct, EditedActionKeepsItsNameAndAPositionOutsideGivesMinusOne) {
  dlg->m_bEdit = 1;
  dlg->m_action.m_sName = "平面图";
  dlg->m_action.m_nKind = 0;
  dlg->m_action.m_sValue = "附注";
  dlg->m_arPosition = {"0-平面图"};
  // Outside the single entry of the list, so the combo box has no selection and accepting hands
  // back -1 rather than the 5.
  dlg->m_nPosition = 5;
  Show();
  EXPECT_EQ(dlg->windowTitle().toStdString(), "编辑动作");
  EXPECT_FALSE(static_cast<QCheckBox*>(dlg->Control(CDlgScriptAct::IDC_AUTO_NAME))->isChecked());
  EXPECT_EQ(dlg->PositionCombo()->currentIndex(), -1);
  EXPECT_TRUE(static_cast<QRadioButton*>(dlg->Control(2017))->isChecked());
  Click(2018);  // 输出&Word
  // The automatic name is off for an existing action, so a new kind leaves the name alone.
  EXPECT_EQ(Name(), "平面图");
  QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(1)), Qt::LeftButton);
  EXPECT_EQ(dlg->m_nPosition, -1);
  EXPECT_EQ(dlg->m_action.m_nKind, 1);
  // No control was used for this text, and accepting must carry it through unchanged.
  EXPECT_EQ(dlg->m_action.m_sValue, "附注");
}

TEST_F(DlgScriptAct, CancelLeavesActionAndPosition) {
  dlg->m_action.m_sName = "绘制";
  dlg->m_arPosition = {"新增"};
  dlg->m_nPosition = 0;
  Show();
  Click(2034);
  // The click has already changed the name on screen. The action itself still has the old name and
  // kind after Cancel, so the dialog writes them no earlier than on accepting.
  EXPECT_EQ(Name(), "确定");
  QTest::mouseClick(static_cast<QPushButton*>(dlg->Control(2)), Qt::LeftButton);
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_EQ(dlg->m_action.m_sName, "绘制");
  EXPECT_EQ(dlg->m_action.m_nKind, 0);
  EXPECT_EQ(dlg->m_nPosition, 0);
}

}  // namespace
