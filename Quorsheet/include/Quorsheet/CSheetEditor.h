#pragma once
// What the commands ask of a table editor window. The window library implements it;
// the plug-in's core reaches editors only through this face and the window registry,
// so that a run without a window loads no widget library.
#include <string>
#include <vector>

#include "QuorGrid/CLinkExcelInfo.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/CWndRegistry.h"
#include "Quorsheet/QuorsheetExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"

class QUORSHEET_EXPORT CSheetEditor : public CRegWnd {
 public:
  // Made by the window library when a window session starts; null without one.
  using Factory = CSheetEditor* (*)();
  static Factory s_factory;
  // The same for the import window, which hands its table and link over in these members.
  static Factory s_importFactory;
  // The new-table dialog, run modally: true on OK with the table and whether a header
  // template was chosen.
  using NewTable = bool (*)(CTableParam& table, int& useHeader);
  static NewTable s_newTable;

  CSheetEditor() = default;
  ~CSheetEditor() override;

  // Shows the data set into the members.
  virtual void InitDialog() = 0;
  virtual void ShowNormal() = 0;
  virtual void Minimize() = 0;
  virtual void Hide() = 0;
  // The grid's contents as a table.
  virtual CTableParam TableFromView() = 0;
  // The picture (a drawing's file in m_arFile, its block name in m_sImgName) becomes the
  // current cell's content.
  virtual void UpdateCellPreviewImage(const sCellText& picture) { (void)picture; }
  // The cells of the selection that head a cell (covered cells of merges left out), row
  // by row, left to right.
  virtual std::vector<sCellText> SelectedCells() { return {}; }
  // "first=|=second" of the editor in the window registry; the picture commands find it
  // by this key, never by an address.
  std::string RegistryKey() const { return m_sRegFirst + "=|=" + m_sRegSecond; }
  std::string m_sRegFirst = "CTableDlg", m_sRegSecond;

  CTableParam m_TableParam;
  CLinkExcelInfo m_LinkExcelInfo;
  int m_bWholeTable = 1;
  int m_nOpenMode = 0;
  int m_nFunctionMode = 0;
  std::string m_sWindowName;
  std::string m_sWndKey;
  std::string m_sFollowUp;
  int m_nFollowUpKind = 0;
  // The drawn table this editor's table was picked from: its entities and top-left
  // corner, kept with the editor so that a later pick of another table changes nothing
  // here. Empty when the table was not picked.
  AcArray<AcDbObjectId> m_aPickLines, m_aPickTexts, m_aPickImages;
  AcGePoint3d m_ptPickBase;
  int m_bPickWhole = 0;
};
