#pragma once
// What the new-table dialog decides: a blank table of so many rows and columns with
// default sizes, or a header template enlarged in the directions its kind allows (1 rows
// may be added, 2 columns may be added, any other kind nothing).
#include <string>
#include <vector>

#include "QuorGrid/CTableTitleParam.h"
#include "Quorsheet/CSheetFiles.h"
#include "Quorsheet/QuorsheetExport.h"

class QUORSHEET_EXPORT CTableInit {
 public:
  explicit CTableInit(std::string folder = CSheetFiles::Folder());

  // The template of that name ("" a blank table); false when there is none.
  bool ChooseName(const std::string& name);
  // Brings the counts and sizes within what the choice allows.
  void UpdateParams();
  // Which of the row count, column count, row height and column width may be edited.
  bool RowsEditable() const;
  bool ColsEditable() const;
  // The table to start from.
  CTableParam Build();

  std::vector<CSheetFiles::Template> m_aTemplates;
  int m_nRows = 6, m_nCols = 6, m_nRowHeight = 8, m_nColWidth = 20;
  int m_nMinRows = 1, m_nMinCols = 1;
  int m_bUseHeader = 0;
  CTableTitleParam m_TitleParam;
  std::string m_sName;
};
