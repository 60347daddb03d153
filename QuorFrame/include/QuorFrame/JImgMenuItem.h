#pragma once
// One group of an image menu: a tab page of picture buttons, each a script (or any
// file) to run or open, with the page's grid and picture settings.
#include <string>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/JButtonArray.h"

class QUORFRAME_EXPORT JImgMenuItem {
 public:
  JImgMenuItem() = default;
  virtual ~JImgMenuItem();
  JImgMenuItem(const JImgMenuItem&) = default;
  JImgMenuItem& operator=(const JImgMenuItem&) = default;

  void Reset();
  // The group line's text: ten "|" fields (name, tip, rows, columns, cell width and
  // height, current button, background, colour, tips).
  std::string GetString() const;
  // A button's line: path ("?" and the parameters with ";" as "&" when there are any),
  // tip, action, run-directly flag, close-menu flag.
  static std::string ButtonLine(const CJButtonParam& button);

  std::string m_sGroupName;
  std::string m_sGroupTip;
  int m_nRowCount = 3;
  int m_nColCount = 3;
  double m_dCellWidth = 25.0;
  double m_dCellHeight = 25.0;
  int m_nBlackBack = 1;
  int m_nColorful = 1;
  int m_nShowTip = 1;
  JButtonArray m_aButtons;
  int m_nCurSel = 0;
};
