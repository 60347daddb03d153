#include "QuorCADStd/CPlotRange.h"

#include "QuorCADStd/CPlotDwg.h"
#include "QuorStd/CStringOpr.h"

CPlotRange::~CPlotRange() = default;

bool CPlotRange::operator==(const CPlotRange& o) const {
  return m_nSetting1 == o.m_nSetting1 && !(m_rect != o.m_rect) && m_dNumber1 == o.m_dNumber1 &&
         m_sName1 == o.m_sName1 && m_sName2 == o.m_sName2 && m_sName3 == o.m_sName3 &&
         m_nSetting2 == o.m_nSetting2 && m_dNumber2 == o.m_dNumber2;
}

CPlotDwg::~CPlotDwg() = default;

bool CPlotDwg::operator==(const CPlotDwg& o) const {
  return m_sName == o.m_sName && m_nSetting1 == o.m_nSetting1 && m_nSetting2 == o.m_nSetting2 &&
         CStringOpr::IsSame(m_saList, o.m_saList);
}
