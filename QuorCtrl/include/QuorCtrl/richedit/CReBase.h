#pragma once
// Scope objects that work on any rich-text control: the document with undo and redo,
// suspending undo recording, restoring the caret, and putting a file into the text.
// A widget that is not a rich-text control makes every operation do nothing (FALSE).
#include <QPointer>
#include <QTextEdit>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QTextDocument;

class QUORCTRL_EXPORT CReBase {
 public:
  explicit CReBase(QWidget* wnd);
  virtual ~CReBase();
  CReBase(const CReBase&) = delete;
  CReBase& operator=(const CReBase&) = delete;

 protected:
  QPointer<QTextEdit> m_hwndRE;  // null for a widget that is not a rich-text control
};

class QUORCTRL_EXPORT CTextDocument : public CReBase {
 public:
  explicit CTextDocument(QWidget* wnd);
  ~CTextDocument() override;

  int Valid() const { return m_pDoc != nullptr; }
  operator QTextDocument*() const { return m_pDoc; }
  // One step; TRUE exactly when there was a step to take.
  int Undo();
  int Redo();

 protected:
  QPointer<QTextDocument> m_pDoc;
};

// Changes made while it lives are not recorded for undo. Qt keeps no history across a
// pause of recording, so the steps recorded before are dropped when it begins.
class QUORCTRL_EXPORT CRePauseUndo : public CTextDocument {
 public:
  explicit CRePauseUndo(QWidget* wnd);
  ~CRePauseUndo() override;

 private:
  bool m_bPaused = false;
};

// Collapses the selection to its saved end when it goes out of scope; a caret that was
// at the end of the text goes to the end as it is then.
class QUORCTRL_EXPORT CReSaveCaret : public CReBase {
 public:
  static constexpr int kAtEnd = 0x7FFFFFFF;
  explicit CReSaveCaret(QWidget* wnd);
  ~CReSaveCaret() override;

 private:
  int m_lCaret = 0;
};

// Puts a file at the selection: a picture Qt can read is embedded, any other document
// becomes a file link. Nothing is ever run or activated.
class QUORCTRL_EXPORT CReFileObject : public CReBase {
 public:
  explicit CReFileObject(QWidget* wnd);
  ~CReFileObject() override;
  // TRUE when something was inserted; a missing file or a folder inserts nothing.
  int Insert(const std::string& szFilePath);

 protected:
  int Create(const std::string& szFilePath);
  void Reset();

 private:
  std::string m_sPath;
  bool m_bPicture = false;
};
