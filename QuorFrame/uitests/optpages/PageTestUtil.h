#pragma once
// Driving option pages as a person does: double-clicks on grid cells, answering the
// modal colour picker, grabbing what the grid shows.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <typeinfo>

#include "QuorCtrl/cad/CSetColorDlg.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorWidgetTest.h"
#include "QuorMouseTest.h"

namespace optpages {

inline QPoint CellCentre(CGridCtrl& grid, int r, int c) {
  QRect rect;
  grid.GetCellRect(r, c, &rect);
  return rect.center();
}

// What a window system delivers for a double click: press, release, press, double
// click, release.
inline void DoubleClickCell(CGridCtrl& grid, int r, int c) {
  const QPoint p = CellCentre(grid, r, c);
  QWidget* vp = grid.viewport();
  QTest::mouseClick(vp, Qt::LeftButton, {}, p);
  QTest::mousePress(vp, Qt::LeftButton, {}, p);
  quortest::DoubleClick(vp, Qt::LeftButton, {}, p);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
}

// Runs act on the next modal dialog once it is up.
inline void WhenModal(std::function<void(QWidget*)> act) {
  auto poll = std::make_shared<std::function<void(int)>>();
  // The poll holds itself weakly; the pending timer owns it, so it goes with the last try.
  std::weak_ptr<std::function<void(int)>> self = poll;
  *poll = [act, self](int tries) {
    if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
      act(w);
      return;
    }
    if (tries > 0)
      if (auto next = self.lock()) QTimer::singleShot(20, [next, tries] { (*next)(tries - 1); });
  };
  QTimer::singleShot(20, [poll] { (*poll)(250); });
}

// Picks colour index n in the grid's colour dialog, as a person types it and presses OK.
inline void AnswerColour(int n) {
  WhenModal([n](QWidget* w) {
    // The dialog class is compared by name: its type record is not shared across the
    // libraries, so a dynamic_cast from here does not see it.
    if (typeid(*w) != typeid(CSetColorDlg)) return;
    auto* dlg = static_cast<CSetColorDlg*>(w);
    // Into the index field, type, then OK takes the focus as the mouse press on it does.
    dlg->activateWindow();
    dlg->m_editIndex->setFocus();
    dlg->m_editIndex->selectAll();
    QTest::keyClicks(dlg->m_editIndex, QString::number(n));
    dlg->m_btnOK->setFocus();
    dlg->m_btnOK->click();
  });
}

inline QImage GrabGrid(CGridCtrl& grid) {
  quortest::Settle(20);
  return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour of the swatch a colour cell draws at its left.
inline QRgb SwatchColour(CGridCtrl& grid, const QImage& img, int r, int c) {
  QRect rect;
  grid.GetCellRect(r, c, &rect);
  return img.pixel(rect.left() + 10, rect.center().y()) & 0xFFFFFF;
}

}  // namespace optpages
