#pragma once
// The text-style editor list: one row per CAD text style, cells edited in place (the
// style name and the sizes in an edit box, the font and big font in a font list). The
// host fills m_fonts and the font lists, calls OninitList, and reads m_fonts back
// after UpdateParam. Each row keeps the record it was made from, so the fields the
// list does not show survive an edit.
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/cad/CFontPreviewCombo.h"
#include "QuorCtrl/cad/CListCtrlEdit.h"
#include "QuorStd/CLanguage.h"
#include "QuorStd/JFontArray.h"

class QUORCTRL_EXPORT CFontCtrl : public QTableWidget {
 public:
  enum TYPE { TYPE_TEXT = 0, TYPE_INT = 1, TYPE_DOUBLE = 2 };

  explicit CFontCtrl(QWidget* parent = nullptr);
  ~CFontCtrl() override;

  void OninitList();
  // Commits an open editor and rebuilds m_fonts from the rows; 0 (m_fonts unchanged)
  // when the editor holds a rejected value.
  int UpdateParam();
  // Commits an open editor: 0 when its text is rejected (the editor stays open).
  int EditData();
  void SetEditColumn(int column, TYPE type);
  void SetItemHeight(int height);

  // Cell text helpers (row, column).
  std::string CellText(int row, int col) const;
  void SetCellText(int row, int col, const std::string& text);
  // Opens the editor of a cell, as a click there does.
  void StartEdit(int row, int col);

  static bool IsIntegerText(const std::string& text);
  static bool IsDecimalText(const std::string& text);
  // The row's big-font cell shows one of the two placeholders.
  bool IsBigFontPlaceholder(const std::string& text) const;

  CLanguage m_language;
  JFontArray m_fonts;
  std::vector<std::string> m_arShxFont;
  std::vector<std::string> m_arBigFont;
  CFontPreviewCombo* m_pFontCombo = nullptr;  // 3001
  CListCtrlEdit* m_pEdit = nullptr;           // 3002
  int m_bEditing = 0;
  int m_nEditCol = -1;
  std::vector<int> m_arEditCol;
  std::vector<TYPE> m_arEditType;
  int m_nItemHeight = 16;
  // Sent after every accepted change of a cell (row, column, new text).
  std::function<void(int, int, const std::string&)> onCellChanged;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void CreateEditors();
  void OnEditNotify(int code);
  int EditType(int col) const;
  QWidget* EditorOf(int col) const;
  void SetColumnWidths();
  std::vector<JFont> m_rowSource;
  bool m_bCommitting = false;
};
