#pragma once
// Hosts a whole document, frame and view in a dialog in place of a placeholder control.
#include <QWidget>

#include <cstdint>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/frame/CDFVDocTemplate.h"

class QUORCTRL_EXPORT CDFVCtrl {
 public:
  CDFVCtrl();
  virtual ~CDFVCtrl();

  // 1 when the placeholder was found and the document and its frame were made. A
  // missing placeholder still makes them, at an empty rectangle, and answers 0.
  int Create(QWidget* pParent, int nPlaceholderID, unsigned nIDResource, CDFVDocFactory docClass,
             CDFVFrameFactory frameClass, CViewFactory viewClass, uint32_t dwStyle,
             uint32_t dwExStyle);
  CDFVDocTemplate* GetTemplate() const { return m_pTemplate; }

  QWidget* m_pParent = nullptr;
  CDFVDocTemplate* m_pTemplate = nullptr;
};
