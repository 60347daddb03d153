#pragma once
// What the plug-in's core knows of its tab panel in the host window (made by the
// plug-in's window module): whether its window exists, and the refill of its option-set
// list from the options and current selection stored in the working drawing.
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"

class QUORCADSTD_EXPORT CTabPanelBase {
 public:
  virtual ~CTabPanelBase();
  virtual bool HasWindow() const = 0;
  // Refills the list; choose (when not empty and among the options) becomes the chosen
  // set, else the drawing's current one stays chosen; the chosen set is stored back.
  virtual void RefreshCurOption(const std::string& choose) = 0;
};
