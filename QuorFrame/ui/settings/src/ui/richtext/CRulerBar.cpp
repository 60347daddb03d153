/*
 * Draws a horizontal ruler with centimetre ticks, two indent markers and optional tab stops for
 * the current paragraph. Update copies the paragraph values in and marks the bar dirty only when
 * one differs; OnUpdateCmdUI then turns that mark into a single repaint. The scale keeps no values
 * of its own and reads them from the bar while painting.
 */
#include "QuorFrame/ui/CRulerBar.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr double kTwipsPerCm = 567.0;

// The scale and markers; it reads what to show from its bar.
class RulerScale : public QWidget {
 public:
  explicit RulerScale(CRulerBar* bar) : QWidget(bar), m_bar(bar) {
    setMinimumHeight(18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    const int h = height();
    // One centimetre is 567 / 15 = 37.8 pixels. Each x is computed afresh from cm, so rounding
    // does not add up: the fifth tick lands on 189.
    for (int cm = 0; cm * kTwipsPerCm / kTwipsPerPixel < width(); ++cm) {
      const int x = static_cast<int>(cm * kTwipsPerCm / kTwipsPerPixel);
      p.drawLine(x, h - (cm % 5 == 0 ? 8 : 4), x, h);
    }
    auto px = [](int twips) { return static_cast<int>(twips / kTwipsPerPixel); };
    p.setPen(Qt::black);
    const int first = px(m_bar->m_nStartIndent),
              rest = px(m_bar->m_nStartIndent + m_bar->m_nOffset);
    p.drawPolygon(QPolygon({QPoint(first - 4, 0), QPoint(first + 4, 0), QPoint(first, 5)}));
    p.drawPolygon(
        QPolygon({QPoint(rest - 4, h - 1), QPoint(rest + 4, h - 1), QPoint(rest, h - 6)}));
    if (!m_bar->m_bShowTabs) return;
    for (int tab : m_bar->m_aTabs) {
      const int x = px(tab);
      p.drawLine(x, h / 2, x, h - 2);
      p.drawLine(x, h - 2, x + 4, h - 2);
    }
  }

 private:
  CRulerBar* m_bar;
};

}  // namespace

CRulerBar::CRulerBar(int bShowTabs, QWidget* parent) : QToolBar(parent), m_bShowTabs(bShowTabs) {
  setWindowTitle(QStringLiteral("标尺"));
  m_pScale = new RulerScale(this);
  addWidget(m_pScale);
}

CRulerBar::~CRulerBar() = default;

void CRulerBar::Update(const PARAFORMAT& pf) {
  // Trailing zero entries are unused stops; dropping them keeps them from being drawn at x 0.
  std::vector<int> tabs(pf.rgxTabs, pf.rgxTabs + 32);
  while (!tabs.empty() && tabs.back() == 0) tabs.pop_back();
  if (tabs != m_aTabs || pf.dxStartIndent != m_nStartIndent || pf.dxOffset != m_nOffset ||
      pf.dxRightIndent != m_nRightIndent) {
    m_aTabs = std::move(tabs);
    m_nStartIndent = pf.dxStartIndent;
    m_nOffset = pf.dxOffset;
    m_nRightIndent = pf.dxRightIndent;
    m_bDirty = true;
  }
  OnUpdateCmdUI();
}

void CRulerBar::OnUpdateCmdUI() {
  ++m_nUpdates;
  // Calls without a changed value stop here and cost no repaint.
  if (!m_bDirty) return;
  m_bDirty = false;
  m_pScale->update();
}
