#include "Quorsheet/CTableInit.h"

#include <algorithm>
#include <cmath>

CTableInit::CTableInit(std::string folder) : m_aTemplates(CSheetFiles::List(folder)) {}

bool CTableInit::ChooseName(const std::string& name) {
  m_sName = name;
  m_bUseHeader = 0;
  m_TitleParam = CTableTitleParam();
  const CSheetFiles::Template* t = CSheetFiles::Find(m_aTemplates, name);
  if (t && CSheetFiles::ReadTemplate(*t, m_TitleParam)) m_bUseHeader = 1;
  else m_TitleParam = CTableTitleParam();
  UpdateParams();
  return m_bUseHeader == 1;
}

bool CTableInit::RowsEditable() const { return !m_bUseHeader || m_TitleParam.m_nTitleData == 1; }
bool CTableInit::ColsEditable() const { return !m_bUseHeader || m_TitleParam.m_nTitleData == 2; }

void CTableInit::UpdateParams() {
  if (!m_bUseHeader) {
    m_nMinRows = m_nMinCols = 1;
  } else {
    const CTableTitleParam& t = m_TitleParam;
    m_nMinRows = std::max(1, t.m_nRow);
    m_nMinCols = std::max(1, t.m_nCol);
    if (t.m_nTitleData == 1) {
      m_nCols = t.m_nCol;
      if (!t.m_aRowHeight.empty()) m_nRowHeight = static_cast<int>(std::trunc(t.m_aRowHeight.back()));
    } else if (t.m_nTitleData == 2) {
      m_nRows = t.m_nRow;
      if (!t.m_aColWidth.empty()) m_nColWidth = static_cast<int>(std::trunc(t.m_aColWidth.back()));
    } else {
      m_nRows = t.m_nRow;
      m_nCols = t.m_nCol;
    }
  }
  m_nRows = std::max(m_nRows, m_nMinRows);
  m_nCols = std::max(m_nCols, m_nMinCols);
  m_nRowHeight = std::max(m_nRowHeight, 1);
  m_nColWidth = std::max(m_nColWidth, 1);
}

CTableParam CTableInit::Build() {
  UpdateParams();
  CTableParam t = m_bUseHeader ? static_cast<CTableParam>(m_TitleParam) : CTableParam();
  t.m_nRow = m_nRows;
  t.m_nCol = m_nCols;
  t.m_aRowHeight.push_back(m_nRowHeight);
  t.m_aColWidth.push_back(m_nColWidth);
  t.ReviseParam();
  return t;
}
