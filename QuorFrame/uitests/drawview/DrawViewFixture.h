#pragma once
// A drawing view laid out off the screen, 400 x 300 pixels, active, with the UI
// recorder installed; every case runs at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <string>

#include "QuorFrame/ui/CDrawTool.h"
#include "QuorFrame/ui/CPolyTool.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorView/JLine.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

struct Site {
  const char* name;
  double x0, y0;
};

inline const Site kSites[] = {{"Origin", 0.0, 0.0}, {"Survey", 5e5, 4e6}, {"Zone", 3.9e7, 4e6}};

class DrawViewTest : public ::testing::TestWithParam<Site> {
 protected:
  static constexpr int kW = 400, kH = 300;

  void SetUp() override {
    quortest::WidgetApp();
    plat::SetUiHost(&rec);
    CDrawTool::c_drawShape = shapeSelection;
    if (auto* poly = static_cast<CPolyTool*>(CDrawTool::FindTool(shapePoly))) poly->OnCancel();
    view = MakeView();
  }
  void TearDown() override {
    delete view;
    plat::SetUiHost(nullptr);
  }

  CViewDraw* MakeView() {
    auto* v = new CViewDraw();
    v->setAttribute(Qt::WA_DontShowOnScreen);
    v->resize(kW, kH);
    v->show();
    v->OnActivateView(true);
    quortest::Settle();
    return v;
  }

  double X(double x) const { return GetParam().x0 + x; }
  double Y(double y) const { return GetParam().y0 + y; }

  // A line given relative to the site's origin; the view owns it.
  JLine* AddLine(CViewDraw* v, double x1, double y1, double x2, double y2, int colour = 1) {
    auto* line = new JLine(JPoint3d(X(x1), Y(y1), 0), JPoint3d(X(x2), Y(y2), 0), std::string());
    line->m_nColor = colour;
    v->Add(line);
    return line;
  }

  // The client pixel over a drawing point given relative to the site's origin.
  QPoint Pixel(double x, double y) const {
    const QPointF p = view->DrawingToClient(JPoint3d(X(x), Y(y), 0));
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
  }

  // Pixels that differ from the black background within r of (x, y).
  static int InkNear(const QImage& img, QPoint at, int r) {
    int n = 0;
    for (int y = at.y() - r; y <= at.y() + r; ++y)
      for (int x = at.x() - r; x <= at.x() + r; ++x)
        if (img.rect().contains(x, y) && (img.pixel(x, y) & 0xFFFFFF) != 0) ++n;
    return n;
  }

  QImage Grab() { return view->grab().toImage(); }

  void Wheel(QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
  }

  // A pointer move with no button down.
  void Hover(QPoint at) {
    QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
  }

  // Press, move in steps, release: a drag as a hand makes it.
  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(view, button, mods, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(view, from + (to - from) * i / 4);
    QTest::mouseRelease(view, button, mods, to);
  }

  plat::UiRecorder rec;
  CViewDraw* view = nullptr;
};
