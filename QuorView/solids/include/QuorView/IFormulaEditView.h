#pragma once
// What the formula checker needs of the control a definition is edited in: whether it
// is on screen, and a way to select the faulty characters after the error message.
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT IFormulaEditView {
 public:
  virtual ~IFormulaEditView();
  virtual bool HasWindow() const = 0;
  // Character positions, end exclusive.
  virtual void SetSel(int start, int end) = 0;
};
