// The caption strip of a docking bar: title in active or inactive caption colours.
#include "QuorCtrl/frame/CSizingControlBarCF.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPainter>

namespace {
std::string CaptionFace() {
  return QFontDatabase::families().contains(QStringLiteral("Tahoma")) ? "Tahoma" : "Arial";
}
}  // namespace

CSizingControlBarCF::CSizingControlBarCF(QWidget* parent)
    : CSizingControlBarG(parent), m_sFontFace(CaptionFace()) {
  // Each bar follows the focus itself, so every bar whose state changed repaints.
  connect(qApp, &QApplication::focusChanged, this, [this] { OnUpdateCmdUI(); });
}

CSizingControlBarCF::~CSizingControlBarCF() = default;

// isAncestorOf is false for the bar itself, so only focus in a widget inside it makes the caption
// active. A repaint follows only when the state has changed.
void CSizingControlBarCF::OnUpdateCmdUI() {
  CSizingControlBarG::OnUpdateCmdUI();
  if (!HasGripper()) return;
  QWidget* focus = QApplication::focusWidget();
  const int active = focus && isAncestorOf(focus) ? 1 : 0;
  if (active == m_bActive) return;
  m_bActive = active;
  RepaintGripper();
}

void CSizingControlBarCF::changeEvent(QEvent* e) {
  CSizingControlBarG::changeEvent(e);
  if (e->type() == QEvent::WindowTitleChange) RepaintGripper();
}

QColor CSizingControlBarCF::CaptionColor() const {
  return palette().color(m_bActive ? QPalette::Highlight : QPalette::Mid);
}

QColor CSizingControlBarCF::CaptionGradientColor() const {
  // Factors 160 and 130 mean 60 and 30 percent brighter.
  return CaptionColor().lighter(m_bActive ? 160 : 130);
}

// The strip ends short of the hide button, so m_biHide must already have its place. Its 11 pixels
// widen by one on each side: with client top 20 and m_cyGripper 12, the strip of a bar docked at
// the left runs from 6 up to 19, 13 high.
QRect CSizingControlBarCF::CaptionRect(const QRect& rcClient) const {
  const QRect btn = m_biHide.GetRect();
  // Right and bottom exclusive, as the strip's rectangle is measured.
  int l = rcClient.left(), t = rcClient.top(), r = rcClient.right() + 1, b = rcClient.bottom() + 1;
  if (IsHorzDocked()) {
    l = rcClient.left() - m_cyGripper - 1;
    r = l + 11;
    t = btn.top() + 14;
    --l;
    ++r;
  } else {
    t = rcClient.top() - m_cyGripper - 1;
    b = t + 11;
    r = btn.left() - 3;
    --t;
    ++b;
  }
  return QRect(l, t, std::max(0, r - l), std::max(0, b - t));
}

void CSizingControlBarCF::NcPaintGripper(QPainter& dc, const QRect& rcClient) {
  if (!HasGripper()) return;
  const QRect rc = CaptionRect(rcClient);
  const bool horz = IsHorzDocked();
  const QColor c1 = CaptionColor(), c2 = CaptionGradientColor();
  // 64 bands from the caption colour to its gradient partner: bottom to top along a
  // bar docked at the top or bottom, left to right otherwise.
  const int size = horz ? rc.height() : rc.width();
  for (int i = 0; i < 64; ++i) {
    // Computing both ends from i leaves no gaps: at size 100 the first bands are 0 to 1, 1 to 3
    // and 3 to 4. Below 64 some bands are empty and skipped.
    const int from = i * size / 64, to = (i + 1) * size / 64;
    if (to <= from) continue;
    // The weights add up to 64, so the shift by 6 divides them out; band 0 is exactly the first
    // colour.
    auto mix = [i](int a, int b) { return (a * (64 - i) + b * i) >> 6; };
    const QColor c(mix(c1.red(), c2.red()), mix(c1.green(), c2.green()), mix(c1.blue(), c2.blue()));
    const QRect band = horz ? QRect(rc.left(), rc.bottom() + 1 - to, rc.width(), to - from)
                            : QRect(rc.left() + from, rc.top(), to - from, rc.height());
    dc.fillRect(band, c);
  }
  QFont font(QString::fromStdString(m_sFontFace));
  font.setPointSizeF(8.5);
  // Keeps the font, clip and rotation from reaching the hide button, which is painted after the
  // restore.
  dc.save();
  dc.setFont(font);
  dc.setPen(palette().color(m_bActive ? QPalette::HighlightedText : QPalette::WindowText));
  dc.setClipRect(rc);
  if (horz) {
    dc.translate(rc.left() - 1 + 1, rc.bottom() + 1 - 3);
    // Text now runs upwards, so the strip's height serves as the text's width.
    dc.rotate(-90);
    dc.drawText(QRect(0, 0, rc.height(), rc.width()), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
  } else {
    dc.drawText(QRect(rc.left() + 3, rc.top() - 1, rc.width() - 3, rc.height() + 1),
                Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
  }
  dc.restore();
  m_biHide.Paint(dc, palette());
}
