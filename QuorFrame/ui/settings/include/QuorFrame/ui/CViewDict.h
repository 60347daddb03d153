#pragma once
// The dictionary view: a grid showing the entries of one dictionary file in the
// columns of its kind, with a placeholder row "(新建词)" at the end into which new
// entries are typed. Opening another file first offers to save changed entries.
#include <QWidget>
#include <string>
#include <vector>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorFrame/CTurnTextArray.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"

class CGridCtrl;
class QContextMenuEvent;
class QMenu;

class QUORFRAMEUI_EXPORT CViewDict : public QWidget, public CQRViewHooks, public CGridOwner {
  Q_OBJECT

 public:
  static constexpr int kGridId = 50868;
  static constexpr const char* kNewItem = "(新建词)";
  static constexpr const char* kSaveQuestion = "保存修改的词库吗？";
  static constexpr const char* kResetQuestion = "确定要取消全部修改吗？";
  static constexpr const char* kResetCaption = "取消全部修改";
  static constexpr const char* kClipboardError = "不能打开剪贴板！请查看剪贴板是否已经打开。";

  explicit CViewDict(QWidget* parent = nullptr);
  ~CViewDict() override;

  // Makes the grid (or empties the one there is).
  void Create();
  // Offers to save, then opens the file the frame names (see OpenFile).
  void OnInitialUpdate() override;
  // Opens path as a dictionary: 1 when it was read. A path that is no readable
  // dictionary leaves the view with no file (no path, empty grid); a file that exists
  // but is damaged says so.
  int OpenFile(const std::string& path, int kind, int editMode = 1);
  // Asks to save entries that differ from the file's; 1 when it wrote them.
  int DoSaveDict();
  void UpdateViewFromData(CTurnTextArray& list);
  void UpdateDataFromView(CTurnTextArray& list);
  void OnNew();
  void OnDel();
  void OnReset();
  void SetRowToFontShxBigShx(int row);
  void boardToText(std::string& text);
  void textToBoard(const std::string&) {}
  // The grid's end-of-edit check: keeps one placeholder row at the end and renumbers.
  void CheckTail();
  // Whether a row is the placeholder: its first text column shows the marker and no
  // other column counted as an entry's is filled.
  bool IsPlaceholderRow(int row) const;

  CGridCtrl* GetGrid() const { return m_pGrid; }

  // The right-button menu: "&V 新建词汇", "&D 删除...", "&T 剪切", "&C 复制", "&P 粘贴",
  // "&S 发送". Its entries act only while a file is open; sending has no receiver here
  // and stays disabled.
  void BuildContextMenu(QMenu& menu);
  // Moves to the placeholder row's first text cell, ready for typing a new word.
  void OnNewWord();

  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

  std::vector<std::string> m_arShxFile;
  std::vector<std::string> m_arBigFont;
  CTurnTextArray m_arDict;
  std::string m_sFileName;
  int m_nDictType = 0;
  int m_bEditMode = 0;
  int m_nRowCount = -1;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  // Whether a column of the last row makes it an entry (the font columns of a
  // replacement dictionary do not).
  bool CountsForEntry(int col) const { return !(m_nDictType == 2 && col >= 4 && col <= 6); }
  bool IsFilled(int row, int col) const;
  void SetColumnWidths();
  void ClearGrid();

  CGridCtrl* m_pGrid = nullptr;
};
