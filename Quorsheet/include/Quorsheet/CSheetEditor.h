#pragma once
// What the commands ask of a table editor window. The window library implements it;
// the plug-in's core reaches editors only through this face and the window registry,
// so that a run without a window loads no widget library.
#include <string>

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

  CSheetEditor() = default;
  ~CSheetEditor() override;

  // Shows the data set into the members.
  virtual void InitDialog() = 0;
  virtual void ShowNormal() = 0;
  virtual void Minimize() = 0;
  virtual void Hide() = 0;
  // The grid's contents as a table.
  virtual CTableParam TableFromView() = 0;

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
