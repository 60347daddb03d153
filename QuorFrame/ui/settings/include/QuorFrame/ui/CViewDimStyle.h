#pragma once
// A dimension-style page view of its own, kept for plug-ins that name it; the options
// frame hosts the dimension-style dialog page in a plain CViewOptions instead.
#include "QuorFrame/ui/CViewOptions.h"

class QUORFRAMEUI_EXPORT CViewDimStyle : public CViewOptions {
 public:
  explicit CViewDimStyle(QWidget* parent = nullptr);
  ~CViewDimStyle() override;
};
