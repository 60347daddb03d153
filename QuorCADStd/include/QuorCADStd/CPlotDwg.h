/*
 * A plain value holding a name, two whole-number settings that start at 1 and a list of strings;
 * Reset assigns a default-made object over the old one.
 */
#pragma once
// One drawing of a plot list.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"

class QUORCADSTD_EXPORT CPlotDwg {
 public:
  CPlotDwg() = default;
  CPlotDwg(const CPlotDwg&) = default;
  CPlotDwg& operator=(const CPlotDwg&) = default;
  virtual ~CPlotDwg();

  bool operator==(const CPlotDwg& other) const;
  bool operator!=(const CPlotDwg& other) const { return !(*this == other); }
  void Reset() { *this = CPlotDwg(); }

  std::string m_sName;
  int m_nSetting1 = 1;
  int m_nSetting2 = 1;
  std::vector<std::string> m_saList;
};
