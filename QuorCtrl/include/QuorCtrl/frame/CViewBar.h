#pragma once
// A caption bar holding an inner frame with one view, so that any view of the suite can
// sit in a docking bar.
#include <QMainWindow>

#include "QuorCtrl/frame/CCreateContext.h"
#include "QuorCtrl/frame/CSizingControlBarCF.h"

class QUORCTRL_EXPORT CViewBar : public CSizingControlBarCF {
  Q_OBJECT
 public:
  explicit CViewBar(QWidget* parent = nullptr);
  using CSizingControlBar::Create;
  ~CViewBar() override;

  // With a context the view is made through it (and joins its document); without one
  // the frame's main window becomes the context's frame. False when the bar cannot be
  // made.
  virtual bool Create(QMainWindow* pParentWnd, CViewFactory viewClass, CCreateContext* pContext,
                      const std::string& title, uint32_t dwStyle, int nID);
  // Puts an already made view into the inner frame. 0 for null, else 1.
  int AddView(QWidget* pView);
  QMainWindow* GetInnerFrame() const { return m_pFrameWnd; }
  QWidget* GetView() const { return m_pView; }

  QMainWindow* m_pFrameWnd = nullptr;
  CCreateContext m_Context;
  QWidget* m_pView = nullptr;

 protected:
  int OnCreate();
};
