// The slider pane and its title buttons driven with the mouse: layout around the active
// view, clicks, drag swaps, check boxes, removal, the slide and the title tip; and the
// buttons' cached images.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <string>
#include <vector>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorGrid/ui/CTitleTip.h"
#include "QuorWidgetTest.h"

namespace {

class SliderPane : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    pane = new CWndSliderView;
    pane->setAttribute(Qt::WA_DontShowOnScreen);
    pane->resize(200, 400);
    for (const char* title : {"网络", "用户", "例子"})
      ASSERT_GE(pane->CreateView(
                    title, [](QWidget* parent) { return new QWidget(parent); }, 0, -1),
                0);
    pane->m_onActiveChanged = [this](int i) { notified.push_back(i); };
    pane->show();
    quortest::Settle();
  }
  void TearDown() override { delete pane; }
  QPoint Centre(int i) const { return pane->GetButtonRect(i).center(); }
  void Click(int i) { QTest::mouseClick(pane, Qt::LeftButton, {}, Centre(i)); }
  // True when view i is the one inside the pane.
  bool Inside(int i) const {
    return pane->rect().contains(pane->GetView(i)->geometry());
  }

  CWndSliderView* pane = nullptr;
  std::vector<int> notified;
};

TEST_F(SliderPane, ButtonsSitAroundTheActiveView) {
  ASSERT_EQ(pane->GetViewCount(), 3);
  pane->SetActiveView(1, 1);
  // Buttons 0 and 1 at the top, 2 at the bottom, each 23 pixels thick.
  EXPECT_EQ(pane->GetButtonRect(0), QRect(0, 0, 200, 23));
  EXPECT_EQ(pane->GetButtonRect(1), QRect(0, 24, 200, 23));
  EXPECT_EQ(pane->GetButtonRect(2), QRect(0, 376, 200, 23));
  EXPECT_EQ(pane->GetView(1)->geometry(), QRect(0, 48, 200, 376 - 48));
  EXPECT_FALSE(Inside(0));
  EXPECT_TRUE(Inside(1));
  EXPECT_FALSE(Inside(2));
  EXPECT_EQ(pane->GetCheckPlacement(2), QRect(170, 379, 30, 17));
  // Side by side, the same in columns.
  pane->ModifyViewStyle(CWndSliderView::kVertical, 0, 1);
  EXPECT_EQ(pane->GetButtonRect(0), QRect(0, 0, 23, 400));
  EXPECT_EQ(pane->GetButtonRect(2), QRect(176, 0, 23, 400));
  EXPECT_EQ(pane->GetView(1)->geometry(), QRect(48, 0, 176 - 48, 400));
  EXPECT_TRUE(Inside(1));
  EXPECT_EQ(pane->ButtonHitTest(QPoint(24, 100)), 1);
  EXPECT_EQ(pane->ButtonHitTest(QPoint(100, 100)), -1);
  // A new view made at an index; a factory that fails adds nothing.
  EXPECT_EQ(pane->CreateView("x", [](QWidget*) -> QWidget* { return nullptr; }, 0, 0), -1);
  EXPECT_EQ(pane->GetViewCount(), 3);
  EXPECT_EQ(pane->CreateView("首", [](QWidget* p) { return new QWidget(p); }, 0, 0), 0);
  EXPECT_EQ(pane->GetButton(0)->GetButtonTitle(), "首");
  EXPECT_EQ(CWndSliderView::GetViewID(2), 61103);
  EXPECT_EQ(CResizingDialog::GetDlgCtrlID(pane->GetView(3)), 61103);
}

TEST_F(SliderPane, AClickActivatesAnotherViewAndTellsTheOwner) {
  Click(2);
  EXPECT_EQ(pane->GetActiveView(), 2);
  EXPECT_TRUE(Inside(2));
  EXPECT_FALSE(Inside(0));
  EXPECT_EQ(notified, (std::vector<int>{2}));
  // The active button: nothing changes, no word to the owner.
  Click(2);
  EXPECT_EQ(pane->GetActiveView(), 2);
  EXPECT_EQ(notified.size(), 1u);
  // The owner's own switch is not announced back.
  pane->SetActiveView(0, 1);
  EXPECT_EQ(notified.size(), 1u);
  EXPECT_TRUE(Inside(0));
  // An index with no button changes nothing.
  EXPECT_EQ(pane->SetActiveView(9, 1), 0);
  EXPECT_EQ(pane->GetActiveView(), 0);
}

TEST_F(SliderPane, DraggingAButtonOntoAnotherSwapsThem) {
  QWidget* v0 = pane->GetView(0);
  QWidget* v2 = pane->GetView(2);
  QTest::mousePress(pane, Qt::LeftButton, {}, Centre(0));
  QTest::mouseMove(pane, Centre(2));
  QTest::mouseRelease(pane, Qt::LeftButton, {}, Centre(2));
  EXPECT_EQ(pane->GetView(0), v2);
  EXPECT_EQ(pane->GetView(2), v0);
  EXPECT_EQ(pane->GetButton(0)->GetButtonTitle(), "例子");
  EXPECT_EQ(pane->GetActiveView(), 0);
  EXPECT_TRUE(notified.empty());

  // Released outside every button: no swap, and the next click is a plain click.
  const QPoint outside(100, 200);
  ASSERT_EQ(pane->ButtonHitTest(outside), -1);
  QTest::mousePress(pane, Qt::LeftButton, {}, Centre(0));
  QTest::mouseMove(pane, Centre(1));
  QTest::mouseRelease(pane, Qt::LeftButton, {}, outside);
  EXPECT_EQ(pane->GetView(0), v2);
  EXPECT_EQ(pane->m_bDragging, 0);
  Click(1);
  EXPECT_EQ(pane->GetActiveView(), 1);
  EXPECT_EQ(pane->GetView(2), v0);
}

TEST_F(SliderPane, CheckBoxesFlipWithoutActivating) {
  pane->ModifyViewStyle(0, CWndSliderView::kCheckBoxes, 1);
  ASSERT_TRUE(pane->IsShowCheckBox());
  const QPoint box = pane->GetCheckPlacement(2).center();
  QTest::mouseClick(pane, Qt::LeftButton, {}, box);
  EXPECT_EQ(pane->GetButton(2)->m_bChecked, 0);
  EXPECT_EQ(pane->GetActiveView(), 0);
  EXPECT_EQ(pane->m_bMouseDown, 0);
  QTest::mouseClick(pane, Qt::LeftButton, {}, box);
  EXPECT_EQ(pane->GetButton(2)->m_bChecked, 1);
  // Away from the box the button is a button.
  Click(2);
  EXPECT_EQ(pane->GetActiveView(), 2);
}

TEST_F(SliderPane, RemovingViewsKeepsAViewActive) {
  QPointer<QWidget> first = pane->GetView(0);
  QWidget* second = pane->GetView(1);
  EXPECT_EQ(pane->RemoveView(0), 1);
  quortest::Settle();
  EXPECT_TRUE(first.isNull());  // closed and gone
  EXPECT_EQ(pane->GetActiveView(), 0);
  EXPECT_EQ(pane->GetView(0), second);
  EXPECT_TRUE(Inside(0));
  // Removing one before the active view keeps that view active.
  pane->SetActiveView(1, 1);
  QWidget* last = pane->GetView(1);
  EXPECT_EQ(pane->RemoveView(0), 1);
  EXPECT_EQ(pane->GetView(pane->GetActiveView()), last);
  // Bad indexes and buttons without views change nothing.
  EXPECT_EQ(pane->RemoveView(5), 0);
  EXPECT_EQ(pane->RemoveView(-1), 0);
  EXPECT_EQ(pane->GetView(7), nullptr);
  EXPECT_EQ(pane->GetButton(7), nullptr);
  EXPECT_EQ(pane->CreateView("空", CWndSliderView::ViewFactory(), 0, -1), 1);
  EXPECT_EQ(pane->RemoveView(1), 0);
  EXPECT_EQ(pane->GetViewCount(), 2);
  pane->RecalcLayout(1);  // a button without a view lays out
  pane->DeleteAllButton();
  EXPECT_EQ(pane->GetViewCount(), 0);
  EXPECT_NE(last->parent(), nullptr);  // the views stay
}

TEST_F(SliderPane, TheSlideDrawsAtMostFiveFrames) {
  Click(2);
  EXPECT_GE(pane->LastAnimationFrames(), 1);
  EXPECT_LE(pane->LastAnimationFrames(), 5);
  Click(0);
  EXPECT_LE(pane->LastAnimationFrames(), 5);
  EXPECT_EQ(pane->GetActiveView(), 0);
  // Without the button's animation bit there is no slide.
  pane->GetButton(1)->ModifyButtonStyle(CSliderButton::kAnimate, 0);
  Click(1);
  EXPECT_EQ(pane->LastAnimationFrames(), 0);
  EXPECT_EQ(pane->GetActiveView(), 1);
}

TEST_F(SliderPane, LongTitlesGetATip) {
  pane->GetButton(1)->SetButtonTitle(std::string(80, 'W'));
  EXPECT_TRUE(pane->TipWanted(1));
  EXPECT_FALSE(pane->TipWanted(0));
  pane->m_nTipMode = 0;
  EXPECT_FALSE(pane->TipWanted(1));
  pane->m_nTipMode = 1;
  EXPECT_TRUE(pane->TipWanted(0));
  pane->m_nTipMode = 2;
  pane->GetButton(0)->m_sTip = std::string(80, 'W');
  EXPECT_TRUE(pane->TipWanted(0));
  EXPECT_EQ(pane->TipText(0), std::string(80, 'W'));
  // A hover (no button down) as the window system delivers it.
  QMouseEvent hover(QEvent::MouseMove, QPointF(Centre(1)), QPointF(pane->mapToGlobal(Centre(1))),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(pane, &hover);
  EXPECT_EQ(pane->m_nHover, 1);
  ASSERT_NE(pane->GetTitleTip(), nullptr);
  EXPECT_EQ(pane->GetTitleTip()->GetText(), std::string(80, 'W'));
}

QImage Render(CSliderButton& b, const QSize& size, uint32_t flags) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter p(&img);
  b.Size(QRect(QPoint(0, 0), size), flags);
  b.Draw(&p, QRect(QPoint(0, 0), size), flags);
  return img;
}

TEST(SliderButton, ImagesAreRebuiltOnlyWhenTheirSizeOrTitleChanges) {
  quortest::WidgetApp();
  CSliderButton b;
  const uint32_t vertical = CSliderButton::kVertical;
  Render(b, QSize(120, 23), vertical | CSliderButton::kNormal);
  EXPECT_EQ(b.m_bDirty, 0);
  b.Size(QRect(0, 50, 120, 40), vertical);  // only the height: kept
  EXPECT_EQ(b.m_bDirty, 0);
  b.Size(QRect(0, 50, 130, 23), vertical);  // the width: rebuilt
  EXPECT_EQ(b.m_bDirty, 1);
  Render(b, QSize(130, 23), vertical | CSliderButton::kNormal);
  b.SetButtonTitle("用户");
  EXPECT_EQ(b.m_bDirty, 1);
  Render(b, QSize(130, 23), vertical | CSliderButton::kNormal);
  b.OnSysColorChange();
  EXPECT_EQ(b.m_bDirty, 1);
}

TEST(SliderButton, GradientRunsFromFaceAndPressedTheOtherWay) {
  quortest::WidgetApp();
  CSliderButton b;
  const QSize size(100, 40);
  const QImage normal = Render(b, size, CSliderButton::kVertical | CSliderButton::kNormal);
  b.m_bDirty = 1;
  const QImage pressed = Render(b, size, CSliderButton::kVertical | CSliderButton::kPressed);
  // Inside the frames: rows differ from top to bottom, and in opposite directions.
  const int x = 50;
  const QRgb nTop = normal.pixel(x, 3), nBottom = normal.pixel(x, 36);
  const QRgb pTop = pressed.pixel(x, 3), pBottom = pressed.pixel(x, 36);
  EXPECT_NE(nTop, nBottom);
  EXPECT_EQ(qGray(nTop) < qGray(nBottom), qGray(pTop) > qGray(pBottom));
  // Nothing of the background outside the button shows through.
  EXPECT_FALSE(normal.pixelColor(x, 20) == QColor(Qt::magenta));

  // No gradient and no title: one flat colour inside the frame.
  CSliderButton flat;
  flat.ModifyButtonStyle(CSliderButton::kGradient, 0);
  const QImage img = Render(flat, size, CSliderButton::kVertical | CSliderButton::kNormal);
  for (int y = 2; y < 38; ++y)
    for (int xx = 2; xx < 98; ++xx) ASSERT_EQ(img.pixel(xx, y), img.pixel(2, 2)) << xx << "," << y;
  // A title draws into it.
  flat.SetButtonTitle("例子");
  const QImage titled = Render(flat, size, CSliderButton::kVertical | CSliderButton::kNormal);
  EXPECT_NE(titled, img);
}

}  // namespace
