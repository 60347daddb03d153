#pragma once
// A single-document frame holding several views of one document, one shown at a time,
// chosen by a tab strip at the bottom of the frame. Only the shown view is attached to
// the document; the others wait hidden.
#include <QMainWindow>

#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/frame/CCustomTabCtrl.h"

class CQRDocument;
class QStackedLayout;

class QUORCTRL_EXPORT CTabSDIFrameWnd : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int AFX_IDW_PANE_FIRST = 0xE900;
  static constexpr uint32_t kTabStyle = 0x26E;

  explicit CTabSDIFrameWnd(QWidget* parent = nullptr);
  ~CTabSDIFrameWnd() override;

  // The frame's creation step: docking on all sides, title and the suite's icon.
  int OnCreate();
  bool CreateTabCtrl();
  CCustomTabCtrl& GetTabCtrl() { return *m_wndTabCtrl; }

  int AddView(const std::string& caption, QWidget* pView, const std::string& tooltip);
  int SetCurView(int nIndex);
  int DeleteActiveView();
  void DeleteContents();
  int GetCurView() const;
  QWidget* GetView(int nIndex) const;
  QWidget* GetActiveView() const { return m_pActiveView; }
  CQRDocument* GetActiveDocument() const { return m_pDocument; }

  void OnSelchangeTabctrl(int nItem, long* pResult);
  void OnClickTabctrl(int nItem, long* pResult);
  // Whether the shown view may be closed.
  virtual bool OnDeleteActiveView() { return true; }
  virtual void SetWindowTitle(const std::string& title);

  std::string m_sWindowTitle;
  int m_nTabCtrlID = AFX_IDW_PANE_FIRST;
  CCustomTabCtrl* m_wndTabCtrl = nullptr;

 protected:
  // Shows the new view in place of the old one and moves the document over.
  void SwapViews(QWidget* pNew, QWidget* pOld);
  QWidget* m_pViewHost = nullptr;
  QStackedLayout* m_pViewStack = nullptr;
  QWidget* m_pActiveView = nullptr;
  CQRDocument* m_pDocument = nullptr;
};
