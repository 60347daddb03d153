#include "QuorCtrl/richedit/CReBase.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "QuorCtrl/richedit/CRichEditHelper.h"
#include "QuorCtrl/richedit/CUrlRichEditCtrl.h"
#include "QuorCtrl/window/CResizingDialog.h"

CReBase::CReBase(QWidget* wnd) : m_hwndRE(qobject_cast<QTextEdit*>(wnd)) {}

CReBase::~CReBase() { m_hwndRE = nullptr; }

CTextDocument::CTextDocument(QWidget* wnd) : CReBase(wnd) {
  if (m_hwndRE) m_pDoc = m_hwndRE->document();
}

CTextDocument::~CTextDocument() { m_pDoc = nullptr; }

int CTextDocument::Undo() {
  if (!m_pDoc || !m_hwndRE || !m_pDoc->isUndoAvailable()) return 0;
  m_hwndRE->undo();
  return 1;
}

int CTextDocument::Redo() {
  if (!m_pDoc || !m_hwndRE || !m_pDoc->isRedoAvailable()) return 0;
  m_hwndRE->redo();
  return 1;
}

CRePauseUndo::CRePauseUndo(QWidget* wnd) : CTextDocument(wnd) {
  if (m_pDoc && m_pDoc->isUndoRedoEnabled()) {
    m_pDoc->setUndoRedoEnabled(false);
    m_bPaused = true;
  }
}

CRePauseUndo::~CRePauseUndo() {
  if (m_pDoc && m_bPaused) m_pDoc->setUndoRedoEnabled(true);
}

CReSaveCaret::CReSaveCaret(QWidget* wnd) : CReBase(wnd) {
  if (!m_hwndRE) return;
  const QTextCursor c = m_hwndRE->textCursor();
  const int len = m_hwndRE->document()->characterCount() - 1;
  m_lCaret = c.selectionEnd() >= len ? kAtEnd : c.selectionEnd();
}

CReSaveCaret::~CReSaveCaret() {
  if (!m_hwndRE) return;
  QTextCursor c = m_hwndRE->textCursor();
  const int len = m_hwndRE->document()->characterCount() - 1;
  c.setPosition(m_lCaret > len ? len : m_lCaret);
  m_hwndRE->setTextCursor(c);
}

CReFileObject::CReFileObject(QWidget* wnd) : CReBase(wnd) {}

CReFileObject::~CReFileObject() { Reset(); }

void CReFileObject::Reset() {
  m_sPath.clear();
  m_bPicture = false;
}

int CReFileObject::Create(const std::string& szFilePath) {
  if (!m_hwndRE) return 0;
  const QFileInfo fi(QString::fromStdString(szFilePath));
  if (szFilePath.empty() || !fi.exists() || fi.isDir()) return 0;
  Reset();
  m_sPath = fi.absoluteFilePath().toStdString();
  m_bPicture = !QImageReader::imageFormat(fi.absoluteFilePath()).isEmpty();
  return 1;
}

int CReFileObject::Insert(const std::string& szFilePath) {
  if (!Create(szFilePath)) return 0;
  QTextCursor c = m_hwndRE->textCursor();
  if (m_bPicture) {
    QImage img(QString::fromStdString(m_sPath));
    if (img.isNull()) return 0;
    const QUrl name = QUrl::fromLocalFile(QString::fromStdString(m_sPath));
    m_hwndRE->document()->addResource(QTextDocument::ImageResource, name, img);
    c.insertImage(img, name.toString());
  } else if (auto* url = dynamic_cast<CUrlRichEditCtrl*>(m_hwndRE.data())) {
    url->PathReplaceSel(m_sPath, 1);
    return 1;
  } else {
    c.insertText(QString::fromStdString(CUrlRichEditCtrl::CreateFileLink(m_sPath)));
  }
  m_hwndRE->setTextCursor(c);
  return 1;
}

int CRichEditHelper::InitRichEdit() { return 1; }

int CRichEditHelper::CreateRichEdit20(QTextEdit& wnd, unsigned dwStyle, const QRect& rect,
                                      QWidget* pParent, unsigned nID) {
  InitRichEdit();
  wnd.setParent(pParent);
  wnd.setGeometry(rect);
  wnd.setReadOnly((dwStyle & ES_READONLY) != 0);
  wnd.setEnabled((dwStyle & WS_DISABLED) == 0);
  if (dwStyle & ES_AUTOHSCROLL) wnd.setLineWrapMode(QTextEdit::NoWrap);
  CResizingDialog::SetDlgCtrlID(&wnd, static_cast<int>(nID));
  if (dwStyle & WS_VISIBLE) wnd.show();
  return 1;
}

void CRichEditHelper::ClearUndo(QWidget* hwnd) {
  auto* edit = qobject_cast<QTextEdit*>(hwnd);
  if (edit && edit->document()) edit->document()->clearUndoRedoStacks();
}
