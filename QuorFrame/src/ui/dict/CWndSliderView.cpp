/*
 * Keeps views as tabs along the bottom edge and reports a change of tab through m_onActiveChanged,
 * if that is set.
 */
#include "QuorFrame/ui/CWndSliderView.h"

CWndSliderView::CWndSliderView(QWidget* parent) : QTabWidget(parent) {
  setTabPosition(QTabWidget::South);
  setDocumentMode(true);
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (m_onActiveChanged) m_onActiveChanged(index);
  });
}

CWndSliderView::~CWndSliderView() = default;

int CWndSliderView::CreateView(const std::string& caption, QWidget* view, int index) {
  if (!view) return -1;
  const QString text = QString::fromStdString(caption);
  // A negative index or one past the last tab appends: with 3 tabs, both -1 and 3 give tab 3.
  return index < 0 || index >= count() ? addTab(view, text) : insertTab(index, view, text);
}

QWidget* CWndSliderView::GetView(int index) const { return widget(index); }

int CWndSliderView::SetActiveView(int index, int redraw) {
  if (index < 0 || index >= count()) return -1;
  setCurrentIndex(index);
  if (redraw) update();
  return index;
}
