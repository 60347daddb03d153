/*
 * Shows marked-up help text in a small frameless window near a given point. ShowHelpTooltip
 * measures the text and places the window, and paintEvent lays the same text out again to draw it.
 */
#include "QuorCtrl/editor/CPPToolTip.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

CPPToolTip::CPPToolTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  // Keeps the keyboard focus in the editor while the tip appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Help files are outside data: no link is followed from the tip, and the drawer
  // refuses to load code for resources whatever the markup says.
  m_drawer.SetCallbackHyperlink(nullptr);
  m_drawer.SetMaxWidth(480);
}

CPPToolTip::~CPPToolTip() = default;

// The parent serves to map coordinates; it does not become the Qt parent and so will not delete
// the tip.
bool CPPToolTip::Create(QWidget* pParent, bool) {
  m_pParent = pParent;
  return true;
}

void CPPToolTip::ShowHelpTooltip(const QPoint* pt, const std::string& sText, const void*) {
  if (!pt) return;
  m_ptAnchor = *pt;
  m_sText = sText;
  // The size is needed before the window is placed, so a one-pixel image stands in as the paint
  // device for measuring.
  QImage probe(1, 1, QImage::Format_ARGB32);
  QPainter measure(&probe);
  QSize size;
  m_drawer.PrepareOutput(&measure, sText, &size);
  measure.end();
  m_szText = size;
  const int margin = 4;
  QSize full(std::max(1, size.width()) + 2 * margin, std::max(1, size.height()) + 2 * margin);
  QPoint global = m_pParent ? m_pParent->mapToGlobal(*pt) : *pt;
  // The direction names the tip's side of the anchor: a 100 by 20 text gives a 108 by 28 window,
  // which LEFT_TOP moves up by 28. By default the top left corner lies on the anchor.
  switch (m_nDirection) {
    case LEFT_TOP: global -= QPoint(0, full.height()); break;
    case RIGHT_TOP: global -= QPoint(full.width(), full.height()); break;
    case RIGHT_BOTTOM: global -= QPoint(full.width(), 0); break;
    default: break;
  }
  resize(full);
  move(global);
  show();
  raise();
  update();
}

void CPPToolTip::HideTooltip() {
  m_sText.clear();
  hide();
}

void CPPToolTip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(255, 255, 225));
  p.setPen(QColor(118, 118, 118));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (m_sText.empty()) return;
  QSize size;
  m_drawer.PrepareOutput(&p, m_sText, &size);
  // The offset of 4 must equal the margin in ShowHelpTooltip, or the text will not sit centred in
  // the frame.
  m_drawer.DrawPreparedOutput(&p, QRect(QPoint(4, 4), size));
}
