#include <gtest/gtest.h>

#include "QuorCtrl/window/CMagDialog.h"
#include "QuorWidgetTest.h"

namespace {

class MagTest : public ::testing::Test {
 protected:
  MagTest() : app((quortest::WidgetApp(), 0)) {}
  void SetUp() override {
    for (CMagDialog* d : {&partner, &dlg}) d->m_bRememberSize = 0;
    partner.setGeometry(100, 100, 200, 200);  // right edge 300
    dlg.setGeometry(500, 400, 100, 100);
    dlg.EnableMagnetic(CMagDialog::kAny, &partner);
    partner.AddMagneticDialog(&dlg, 0, 0);
    partner.show();
    dlg.show();
    quortest::Settle(20);
  }
  // The partner's right edge, decorations included.
  int PR() const { return partner.frameGeometry().x() + partner.frameGeometry().width(); }
  void Drag(QWidget& w, int x, int y) {
    w.move(x, y);
    quortest::Settle(20);
  }
  int app;
  CMagDialog partner{7001};
  CMagDialog dlg{7001};
};

TEST_F(MagTest, SnapsToTheRightEdgeSlidesAlongItAndLeavesIt) {
  Drag(dlg, 330, 150);
  EXPECT_EQ(dlg.IsDocked(), 1);
  EXPECT_EQ(dlg.CurrentSide(), CMagDialog::kRight);
  EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(PR(), 150));  // on the partner's edge
  ASSERT_EQ(partner.Register().size(), 1u);
  EXPECT_EQ(partner.Register()[0].bDocked, 1);

  Drag(dlg, 320, 180);  // slides vertically only
  EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(PR(), 180));

  Drag(dlg, 360, 180);  // 60 away from the edge: undocked in that step
  EXPECT_EQ(dlg.IsDocked(), 0);
  EXPECT_EQ(partner.Register()[0].bDocked, 0);
  EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(360, 180));
}

TEST_F(MagTest, APartnerDraggedTakesItsDockedDialogAlong) {
  Drag(dlg, 330, 150);
  ASSERT_EQ(dlg.IsDocked(), 1);
  Drag(partner, 50, 120);
  EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(PR(), partner.frameGeometry().y()));  // top edges line up
  EXPECT_EQ(dlg.IsDocked(), 1);
}

TEST_F(MagTest, DockedDialogShownAgainReturnsToItsOffset) {
  Drag(dlg, 330, 150);
  ASSERT_EQ(dlg.IsDocked(), 1);
  EXPECT_EQ(dlg.OwnOffset(), partner.frameGeometry().y() - 150);
  dlg.hide();
  quortest::Settle(10);
  dlg.show();
  quortest::Settle(20);
  EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(PR(), 150));
}

TEST_F(MagTest, AllowedSidesLimitDocking) {
  dlg.EnableMagnetic(CMagDialog::kTop, &partner);
  Drag(dlg, 330, 150);  // next to the right edge
  EXPECT_EQ(dlg.IsDocked(), 0);
  EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(330, 150));
  Drag(dlg, 150, 20);  // bottom edge at 120, near the partner's top
  EXPECT_EQ(dlg.IsDocked(), 1);
  EXPECT_EQ(dlg.CurrentSide(), CMagDialog::kTop);
  // Its bottom edge on the partner's top edge.
  EXPECT_EQ(dlg.frameGeometry().topLeft(),
            QPoint(150, partner.frameGeometry().y() - dlg.frameGeometry().height()));
}

TEST_F(MagTest, NoSnapWithoutAPartnerAndNoResnapForNoMove) {
  CMagDialog lone(7001);
  lone.m_bRememberSize = 0;
  lone.setGeometry(330, 150, 100, 100);
  lone.show();
  quortest::Settle(20);
  Drag(lone, 310, 160);
  EXPECT_EQ(lone.frameGeometry().topLeft(), QPoint(310, 160));
  EXPECT_EQ(lone.IsDocked(), 0);
  CMagDialog::WindowPos wp{1, 2, 3, 4, 0x0001};
  lone.OnWindowPosChanging(&wp);
  EXPECT_EQ(wp.x, 1);

  Drag(dlg, 330, 150);
  ASSERT_EQ(dlg.IsDocked(), 1);
  CMagDialog::WindowPos still{400, 150, 100, 100, 0x0003};
  dlg.OnWindowPosChanging(&still);
  EXPECT_EQ(still.x, 400);  // no size, no move: left alone
  CMagDialog::WindowPos moved{400, 150, 100, 100, 0x0001};
  dlg.OnWindowPosChanging(&moved);
  EXPECT_EQ(moved.x, PR());
}

TEST(MagDialogState, TwoPairsKeepTheirOwnState) {
  quortest::WidgetApp();
  CMagDialog p1(1), d1(1), p2(1), d2(1);
  d1.EnableMagnetic(CMagDialog::kAny, &p1);
  p1.AddMagneticDialog(&d1, 1, CMagDialog::kLeft);
  d2.EnableMagnetic(CMagDialog::kBottom, &p2);
  p2.AddMagneticDialog(&d2, 0, 0);
  EXPECT_EQ(d1.CurrentSide(), CMagDialog::kLeft);
  EXPECT_EQ(d1.IsDocked(), 1);
  EXPECT_EQ(d2.IsDocked(), 0);
  EXPECT_EQ(d2.AllowedSides(), CMagDialog::kAny);  // AddMagneticDialog gives 1
  EXPECT_EQ(d1.Partner(), &p1);
  EXPECT_EQ(d2.Partner(), &p2);
  EXPECT_EQ(p1.Register().size(), 1u);
  EXPECT_EQ(p2.Register().size(), 1u);
}

}  // namespace
