#pragma once
// The tabbed pane of the browsers: one view per tab, the active tab chosen by the user
// or by the owner; the owner hears of every change of the active tab.
#include <QTabWidget>
#include <functional>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CWndSliderView : public QTabWidget {
 public:
  explicit CWndSliderView(QWidget* parent = nullptr);
  ~CWndSliderView() override;

  // Puts the view (taken over) on a new tab at index, or at the end with -1; the tab's
  // index.
  int CreateView(const std::string& caption, QWidget* view, int index = -1);
  QWidget* GetView(int index) const;
  int GetActiveView() const { return currentIndex(); }
  // The index made active, or -1 for an index with no tab.
  int SetActiveView(int index, int redraw = 1);
  void RecalcLayout(int) { update(); }

  // Told the new index whenever the active tab changes (the notify window's message).
  std::function<void(int)> m_onActiveChanged;
};
