/*
 * A plain value made of a rectangle, three names, two settings and two numbers; Reset assigns a
 * default-made object, which puts both settings back to 1 and both numbers to 0.
 */
#pragma once
// The settings of one plot area, kept by a plot-range entity.
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorView/JRect.h"

class QUORCADSTD_EXPORT CPlotRange {
 public:
  CPlotRange() = default;
  CPlotRange(const CPlotRange&) = default;
  CPlotRange& operator=(const CPlotRange&) = default;
  virtual ~CPlotRange();

  bool operator==(const CPlotRange& other) const;
  bool operator!=(const CPlotRange& other) const { return !(*this == other); }
  void Reset() { *this = CPlotRange(); }

  int m_nSetting1 = 1;
  JRect m_rect;
  double m_dNumber1 = 0;
  std::string m_sName1, m_sName2, m_sName3;
  int m_nSetting2 = 1;
  double m_dNumber2 = 0;
};
