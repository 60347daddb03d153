#pragma once
// The suite's rich-text control: content in and out as RTF or plain text (strings, byte
// arrays, resources, files), toggles of character and paragraph formats on the
// selection, a non-modal find and replace dialog, and undo and redo. RTF always goes
// through the suite's codec; plain text is UTF-8 (bytes that are not UTF-8 are read as
// code page 936).
#include <QPointer>
#include <QTextEdit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QDialog;
class QMimeData;
class CRichFindDialog;

class QUORCTRL_EXPORT CRichEditBaseCtrl : public QTextEdit {
 public:
  explicit CRichEditBaseCtrl(QWidget* parent = nullptr);
  ~CRichEditBaseCtrl() override;

  // Content. bRTF chooses RTF (true) or plain text (false) for the way out; the way in
  // is RTF when the source starts with "{\rtf" (any case) and is longer than that.
  void GetRTF(std::string& s, bool bRTF = true) const;
  void GetRTF(std::vector<std::uint8_t>& a, bool bRTF = true) const;
  // False when RTF could not be read whole; what was read is shown all the same.
  bool SetRTF(const std::string& s);
  bool SetRTF(const std::vector<std::uint8_t>& a);
  // The RTF resource with that id among the program's Qt resources (":/RTF/<id>").
  // A missing or empty resource leaves the content unchanged.
  bool SetRTF(unsigned nID);
  // A file; a bad path or an unreadable file shows a message and changes nothing.
  bool LoadRTF(const std::string& strPath);
  // Bytes straight into the control; empty bytes make it empty.
  bool LoadRTF(const std::vector<std::uint8_t>& a);
  // Writes the content to the file (atomically); a failure shows a message.
  bool WriteRTF(const std::string& strPath, bool bRTF = true);
  void AppendText(const std::string& s);
  std::string GetSelText() const;
  void SetWordWrap(bool bWrap, int nLineWidth = 0);

  // Character effects: a selection that agrees is inverted, a mixed one switched on.
  void SetBold();
  void SetItalic();
  void SetUnderlined();
  void SetStrikeout();
  void SetProtected();
  void SetLink();
  // 1 or 0, -1 when the selection is mixed.
  int IsBold() const;
  int IsItalic() const;
  int IsUnderlined() const;
  int IsStrikeout() const;
  int IsProtected() const;
  int IsLinked() const;
  // Red in the low byte.
  void SetColour(std::uint32_t color);
  void SetFontName(const std::string& name);
  std::string GetFontName() const;
  void SetFontSize(int nPoints);
  int GetFontSize() const;
  // Paragraph alignment: left 1, right 2, centre 3, justify 4.
  void SetLeft();
  void SetCenter();
  void SetRight();
  void SetJustify();
  int IsLeft() const;
  int IsCentered() const;
  int IsRight() const;
  int IsJustified() const;
  void SetBullet();
  int IsBulleted() const;

  // Find and replace.
  void DoEditFind(const std::string& strTitle);
  void DoEditReplace(const std::string& strTitle);
  int FindTextW(const std::string& lpszFind, int bCase, int bWord);
  int FindTextW();
  int FindTextSimple(const std::string& lpszFind, int bCase, int bWord);
  int FindTextSimple();
  int SameAsSelected(const std::string& lpszCompare, int bCase, int bWord) const;
  void AdjustDialogPosition(QDialog* pDlg);
  void TextNotFound(const std::string& lpszFind);
  virtual void OnFindNext(const std::string& lpszFind, int bNext, int bCase, int bWord);
  virtual void OnReplaceSel(const std::string& lpszFind, int bNext, int bCase, int bWord,
                            const std::string& lpszReplace);
  virtual void OnReplaceAll(const std::string& lpszFind, const std::string& lpszReplace, int bCase,
                            int bWord);
  virtual void OnTextNotFound(const std::string& lpszFind);
  QDialog* FindDialog() const;

  int Undo();
  int Redo();

  // The owner hears of changes the rich edit sent to its parent window as commands
  // (id, notification code).
  std::function<void(int nID, int nCode)> onCommand;
  static constexpr int EN_CHANGE = 0x0300;
  static constexpr int EN_HSCROLL = 0x0601;

  // Embedding needs somewhere to keep objects; the document is that place here.
  virtual int GetNewStorage();
  // Whether pasted or dropped data is taken.
  virtual bool QueryAcceptData(const QMimeData* data);
  // The drop action for a drag over the control (fromHere: the drag began in it).
  virtual Qt::DropAction GetDragDropEffect(bool fromHere, Qt::KeyboardModifiers keys,
                                           Qt::DropActions allowed, Qt::DropAction proposed);
  // A request for a context menu at a screen point; the base shows none of its own and
  // leaves the request to the parent.
  virtual void GetContextMenu(const QPoint& screenPos);

 protected:
  void DoEditFindReplace(int bFindOnly, const std::string& strTitle);
  int FindAndSelect(int from, int to, int bCase, int bWord, const std::string& text);
  void Notify(int nCode);
  void ReplaceContent(const std::string& bytes);

  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

  // Search state.
  // While the content is replaced, change notices wait: a handler that makes cursors
  // on the document would do so while the document is being cleared.
  bool m_bReplacing = false;
  int m_nPendingNotify = 0;
  int m_lInitialSearchPos = 0;
  int m_bFirstSearch = 1;
  QPointer<CRichFindDialog> m_pFindReplaceDlg;
  int m_bFindOnly = 0;
  std::string m_strFind;
  std::string m_strReplace;
  int m_bCase = 0;
  int m_bNext = 1;
  int m_bWord = 0;
};
