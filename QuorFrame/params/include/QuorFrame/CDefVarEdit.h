#pragma once
// What the default-value and group editor does with its grid, apart from the window:
// lays a variable's list out (choice table, value table, point list or value list),
// reads it back, keeps the "<新增>" placeholder row, inserts, adds and deletes rows,
// sizes a value table, imports and saves tab-separated files and prepares and takes
// back a preview run. The dialog owns the grid window and hands its model in.
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/QuorFrameExport.h"

class CGridModel;
class CTableParam;

class QUORFRAME_EXPORT CDefVarEdit {
 public:
  enum Kind : int { kChoiceTable = 0, kValueTable = 1, kPointList = 2, kValueList = 3 };
  static constexpr const char* kNewRow = "<新增>";
  static constexpr const char* kChoiceName = "0.选择项名称";
  static constexpr const char* kChangedQuestion = "内容已经更改，是否保存?";
  static constexpr const char* kCaption = "Quorvid软件";
  static constexpr const char* kDeleteQuestion = "确定删除第 %s 行？";
  static constexpr const char* kImportQuestion = "是否读入文件 %s，\n替换当前内容？";
  static constexpr const char* kSaveQuestion = "是否保存文件 %s";
  static constexpr const char* kTextFilter = "Text Files (*.txt)|*.txt||";

  explicit CDefVarEdit(CGridModel* grid);

  // The caller's part: the variable copy whose type and status choose the layout, the
  // edited list, the live variable of Apply, the script copy of the preview.
  JVariable m_var;
  JVariableArray m_arrVar;
  JVariable* m_pVar = nullptr;
  JScript m_script;
  int m_nVarIndex = -1;
  int m_nMode = 0;  // 0 default values, 1 setting groups
  // Fields of the dialog's edits and check box.
  int m_nVarCount = 1;
  int m_nColCount = 1;
  int m_nRowCount = 0;
  int m_bBindFile = 0;
  std::string m_sBindFile;
  JVariableArray m_arrSaved;

  Kind GetKind() const;
  CGridModel* Grid() const { return m_pGrid; }
  void SetGrid(CGridModel* grid) { m_pGrid = grid; }
  // "%s(%s){%s} - %s - 默认值" (or "设置组") of the variable copy.
  std::string GetTitle() const;
  // Section of the frame settings file for the counts of the mode.
  std::string GetSection() const;
  // Key of the grid's sizes in mode 0: script GUID + variable name.
  std::string GetSizeKey() const;

  // Start-up after the window exists: table size fields, first fill, snapshot.
  void Start();
  // Fills every row (row -1) or one row from list; append adds the placeholder row.
  void FillGrid(const JVariableArray& list, int row, int append);
  // The grid into list by the layout.
  void ReadGrid(JVariableArray& list);
  void AppendNewRow();
  // Numbers in column 0 as the layout shows them: from 1, down the data rows.
  void RenumberGrid();
  // After a cell edit: a placeholder row typed into becomes real, a new one follows.
  void OnEndEdit();

  // Insert (add 0) before or Add (add 1) after the first selected row; 1 when rows came.
  int InsertRows(int add);
  // The question Delete asks for the selected rows; "" when none is selected.
  std::string GetDeleteQuestion() const;
  // Deletes the selected data rows and keeps one placeholder row; the count deleted.
  int DeleteSelectedRows();
  void SelectBox();
  void ApplyRowCount();
  void ApplyColCount();

  // The rows of a text file placed at the first data cell, replacing the grid's data;
  // columns beyond the layout of a list are reported and not placed.
  void PlaceTable(const CTableParam& table);
  // The grid's data block as a table (the placeholder row left out).
  CTableParam GetGridTable() const;
  // The import and save commands with their questions and file choosers; path is the
  // text of the file-name field. 1 when something was read or written.
  int ImportFile(const std::string& path);
  int SaveFile(const std::string& path);

  // Apply: the live variable gets the list and its size text; 0 without one.
  int Apply();
  // Reads the grid back and compares with the snapshot.
  bool IsChanged();
  // "%d行%d列" of the list's table.
  static std::string GetSizeText(const JVariableArray& list);

  // Preview: 0 when there is no script to run; else the script copy made ready to run
  // action (its variable gets the list and its size text, preview flag 1, counter 0).
  int PreparePreview(int action);
  // After a successful run: the list as the script left it, the grid refilled.
  void TakePreviewResult();
  // True when the current action of the script copy draws (kind 0 or 6).
  bool PreviewShowsWindow() const;

 private:
  // Data rows and fixed rows of the layout.
  int FirstDataRow() const;
  int LayoutColumns() const;
  // Element index of a grid row in a value or point list.
  int ElementOfRow(int row) const;
  void FillChoice(const JVariableArray& list, int row);
  void FillValueTable(const JVariableArray& list);
  void FillPoints(const JVariableArray& list, int row);
  void FillValues(const JVariableArray& list, int row);
  JVariable NewElement(const std::string& value) const;
  bool IsPlaceholderRow(int row) const;
  bool HasPlaceholder() const;

  CGridModel* m_pGrid;
};
