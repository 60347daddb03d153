#pragma once
// The editable view of the script editor: typing, line breaks with auto-indent,
// overwrite mode, block indent and unindent, Delete and Backspace, cut and paste, undo
// and redo with descriptive menu texts, the Replace dialog, dropping text, and the
// open and save-as commands. Every change goes to the buffer with an edit action, so
// it can be undone.
#include <QPoint>

#include <string>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/editor/CCrystalTextView.h"

class QAction;
class QMimeData;
class CEditReplaceDlg;

class QUORCTRL_EXPORT CCrystalEditView : public CCrystalTextView {
 public:
  enum FileCommand { ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_SAVE_AS = 57604 };

  explicit CCrystalEditView(QWidget* parent = nullptr);
  ~CCrystalEditView() override;

  bool GetAutoIndent() const { return m_bAutoIndent; }
  void SetAutoIndent(bool b) { m_bAutoIndent = b; }
  bool GetDisableBSAtSOL() const { return m_bNoBackspaceAtLineStart; }
  void SetDisableBSAtSOL(bool b) { m_bNoBackspaceAtLineStart = b; }
  bool GetOverwriteMode() const { return m_bOverwriteMode; }
  void SetOverwriteMode(bool b) {
    m_bOverwriteMode = b;
    ShowStatusPanes();
  }

  // Replaces the selection (false without one) and selects the new text. Its deletion
  // and insertion are undo groups of their own; bOneGroup makes them one, and
  // bMergeWithPrevious joins that to the group before (Replace All makes one group of
  // all its replacements).
  bool ReplaceSelection(const char* pszNewText, bool bMergeWithPrevious = false, bool bOneGroup = false);
  // Inserts dropped text at a client point; false when nothing was inserted.
  bool DoDropText(const QMimeData* data, const QPoint& ptClient);
  void DoDragScroll(const QPoint& point);
  void ShowDropIndicator(const QPoint& point);
  void HideDropIndicator();
  bool IsDropCaretShown() const { return m_bDropCaretShown; }
  QPoint GetDropPoint() const { return m_ptDropPoint; }

  // The view has a buffer and the buffer accepts edits.
  virtual bool QueryEditable();

  // Command handlers (also reached through OnCommand with their ids).
  void OnChar(char32_t nChar);
  void OnEditDelete();
  void OnEditDeleteBack();
  void OnEditTab();
  void OnEditUntab();
  void OnEditSwitchOvrmode() { SetOverwriteMode(!m_bOverwriteMode); }
  // "OVR" in the frame's overwrite pane while typing replaces characters.
  void ShowStatusPanes() override;
  void OnEditCut() { Cut(); }
  void OnEditPaste() { Paste(); }
  void OnEditUndo();
  void OnEditRedo();
  void OnEditReplace();
  void OnMenuitemNew() {}
  void OnMenuitemOpen();
  void OnMenuitemSaveas();

  // Update handlers: whether the command is enabled; the undo and redo ones also give
  // the menu text ("&Undo Typing\tCtrl+Z", "&Redo\tCtrl+Y", ...).
  bool OnUpdateEditCut();
  bool OnUpdateEditPaste();
  bool OnUpdateEditUndo(std::string* pMenuText = nullptr);
  bool OnUpdateEditRedo(std::string* pMenuText = nullptr);
  bool OnUpdateEditSwitchOvrmode() const { return m_bOverwriteMode; }
  bool OnUpdateIndicatorOvr() const { return m_bOverwriteMode; }
  bool OnUpdateIndicatorRead();
  bool OnUpdateIndicatorCol() const { return false; }
  // Applies an update handler's result to an action (enabled, text, checked).
  void UpdateAction(int nID, QAction* pAction);

  bool OnCommand(int nID) override;
  void ResetView() override;
  Qt::DropActions GetDropEffect() override;
  void OnDropSource(Qt::DropAction effect) override;
  void UpdateView(CCrystalTextView* pSource, CCrystalTextBuffer::CUpdateContext* pContext, uint32_t dwFlags,
                  int nLineIndex = -1) override;
  void OnEditOperation(int nAction, const char* pszText) override;

 protected:
  void Cut();
  void Paste();
  bool DeleteCurrentSelection();
  // Runs the Replace dialog modally; tests drive it without a modal loop.
  virtual int RunReplaceDialog(CEditReplaceDlg& dlg);
  // Moves the cursor to a point: selection, anchor, cursor, scrolled into view.
  void MoveCursorTo(QPoint pt);
  // Indents or unindents the lines of a multi-line selection; false without one.
  bool BlockIndent(bool bUnindent);

  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

  bool m_bOverwriteMode = false;
  bool m_bDropCaretShown = false;
  QPoint m_ptCaretBeforeDrop;
  QPoint m_ptDropPoint;
  bool m_bSelectionKept = false;
  QPoint m_ptKeptSelStart, m_ptKeptSelEnd;
  bool m_bAutoIndent = true;
  bool m_bNoBackspaceAtLineStart = false;
  bool m_bDropTarget = false;
};
