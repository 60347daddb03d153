/*
 * Shows a script's output as editable text and turns a double click on a line into an action. A
 * line with LINE: marks that line in the code view that FindCodeView supplies; one with FILE:
 * opens the named frame script. Text is handed out with CR LF line ends and stored without the CR.
 */
#include "QuorFrame/ui/CViewOutput.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cctype>

#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorCtrl/editor/CCrystalTextView.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"

namespace {

// The leading decimal digits of text as a number (0 without any).
long LeadingNumber(const std::string& text) {
  long n = 0;
  // Stops after nine digits, so the largest result, 999999999, fits a 32-bit long.
  for (std::size_t i = 0;
       i < text.size() && i < 9 && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    n = n * 10 + (text[i] - '0');
  return n;
}

}  // namespace

CViewOutput::CViewOutput(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("CViewOutput"));
  setReadOnly(false);
}

CViewOutput::~CViewOutput() = default;

void CViewOutput::OnInitialUpdate() {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CCrystalTextView* CViewOutput::FindCodeView() const {
  // When m_findCodeView is set it decides alone, even if it returns null.
  if (m_findCodeView) return m_findCodeView();
  // The editor view class declares no meta-object: qobject_cast would take any scroll area.
  for (QWidget* w : window()->findChildren<QWidget*>())
    if (auto* view = dynamic_cast<CCrystalTextView*>(w);
        view && view->isVisible() && view->GetTextBuffer())
      return view;
  return nullptr;
}

std::string CViewOutput::GetOutputText() const {
  const std::string text = toPlainText().toStdString();
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void CViewOutput::SetOutputText(const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  // Drops a CR only directly before an LF: "a\r\nb" becomes "a\nb", while a lone CR is kept.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  setPlainText(QString::fromStdString(plain));
}

void CViewOutput::MarkErrorLine(int line) {
  CCrystalTextView* view = FindCodeView();
  if (!view || !view->GetTextBuffer()) return;
  CCrystalTextBuffer* buffer = view->GetTextBuffer();
  const int count = buffer->GetLineCount();
  if (count <= 0) return;
  // line counts from 0; a number outside the text moves to the first or last line.
  line = std::clamp(line, 0, count - 1);
  buffer->SetLineFlag(line, CCrystalTextBuffer::LF_ERROR_LINE, true, true);
  view->ScrollToLine(std::max(0, line - view->GetScreenLines() / 2), false, true);
}

bool CViewOutput::OnLButtonDblClk(int line) {
  const QTextBlock block = document()->findBlockByNumber(line);
  if (!block.isValid()) return false;
  const std::string text = block.text().toStdString();
  if (text.empty()) return false;
  const std::size_t lineAt = text.find("LINE:");
  if (lineAt != std::string::npos) {
    // "LINE:12" gives index 11. Without digits straight after the colon the number is 0, and the
    // mark lands on the first line.
    MarkErrorLine(static_cast<int>(LeadingNumber(text.substr(lineAt + 5))) - 1);
    return true;
  }
  const std::size_t fileAt = text.find("FILE:");
  if (fileAt != std::string::npos) {
    const std::string file = text.substr(fileAt + 5);
    std::string ext = CStringOpr::getExt(file);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (CStringOpr::FindFile(file) && ext == ".qcf")
      STDGlobeInfo()->RunFunction("QC_OpenFrameScript", file, "", "", "", "", "");
  }
  return true;
}

void CViewOutput::mouseDoubleClickEvent(QMouseEvent* e) {
  const int line = cursorForPosition(e->position().toPoint()).blockNumber();
  // False means the clicked line has no text: the event ends here and the base class does not
  // select a word.
  if (!OnLButtonDblClk(line)) {
    e->accept();
    return;
  }
  QPlainTextEdit::mouseDoubleClickEvent(e);
}
