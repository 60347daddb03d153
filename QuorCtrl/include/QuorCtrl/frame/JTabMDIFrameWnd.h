#pragma once
// The main frame of a multiple-document program: child windows in an MDI area and one
// tab per open child view, so that clicking a tab activates that child window.
#include <QMainWindow>

#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/frame/CCustomTabCtrl.h"

class QMdiArea;
class QMdiSubWindow;

class QUORCTRL_EXPORT JTabMDIFrameWnd : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kTabCtrlId = 1001;
  static constexpr uint32_t kTabStyle = 0x26A;

  explicit JTabMDIFrameWnd(QWidget* parent = nullptr);
  ~JTabMDIFrameWnd() override;

  // The strip below the MDI area, with the given id and style.
  bool CreateTabCtrl(uint32_t dwStyle = kTabStyle, int nID = kTabCtrlId);
  CCustomTabCtrl& GetTabCtrl() { return *m_wndTabCtrl; }
  QMdiArea* MdiClient() const { return m_pMdiArea; }
  // The MDI child window holding the view, null when none.
  static QMdiSubWindow* ParentFrameOf(QWidget* pView);

  int AddView(const std::string& caption, QWidget* pView, const std::string& tooltip);
  int DeleteView(QWidget* pView);
  QWidget* GetView(int nIndex) const;
  QWidget* GetCurView() const;
  int OnActivateView(QWidget* pView);
  int SetCurView(int nIndex);

  CCustomTabCtrl* m_wndTabCtrl = nullptr;

 protected:
  QMdiArea* m_pMdiArea = nullptr;
};
