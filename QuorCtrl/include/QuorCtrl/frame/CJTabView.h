#pragma once
// A view that shows one of several views by its own tab strip, for dialogs and panes.
// The hosted views are laid over the tab view's area beside the strip.
#include <QWidget>

#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/frame/CCustomTabCtrl.h"

class QUORCTRL_EXPORT CJTabView : public QWidget {
  Q_OBJECT
 public:
  explicit CJTabView(QWidget* parent = nullptr);
  ~CJTabView() override;

  // Makes the strip (at the bottom, or at the top after TopOrBottom(false)). -1 when it
  // cannot be made, else 0.
  int OnCreate();
  int AddView(const std::string& caption, QWidget* pView, const std::string& tooltip);
  void DeleteView(int nIndex);
  void DeleteAllView();
  QWidget* GetActiveView() const;
  int GetCurView() const;
  QWidget* GetView(int nIndex) const;
  int SetCurView(int nIndex);
  void ShowTabCtrl(bool bShow);
  void TopOrBottom(bool bBottom) { m_bTabBottom = bBottom; }
  void RepositionWindows();

  CCustomTabCtrl* m_wndTabCtrl = nullptr;
  int m_bShowTab = 1;
  int m_bTabBottom = 1;
  int m_nTabCtrlID = 33333;

 protected:
  void resizeEvent(QResizeEvent* e) override;
};
