/*
 * A text edit for formatted output that hands nearly all its work to the functions of richout,
 * passing itself as the editor. Those functions act at the edit's text cursor, so the order of
 * calls matters: MoveToEnd before ReplaceSel appends, and a character format set just before
 * applies to the inserted text. Only clearing and the counting of pictures are done here.
 */
#include "QuorFrame/ui/COutputRichView.h"

#include <QTextBlock>
#include <QTextDocument>

#include "RichOutOps.h"

COutputRichView::COutputRichView(QWidget* parent) : QTextEdit(parent) {}

int COutputRichView::GetTextLength() const { return richout::TextLength(*this); }
void COutputRichView::MoveToEnd() { richout::MoveToEnd(*this); }
RichCharFormat COutputRichView::GetSelCharFormat() const {
  return richout::GetSelCharFormat(*this);
}
RichParaFormat COutputRichView::GetParaFormat() const { return richout::GetParaFormat(*this); }
void COutputRichView::SetSelCharFormat(const RichCharFormat& f) {
  richout::SetSelCharFormat(*this, f);
}
void COutputRichView::SetParaFormat(const RichParaFormat& p) { richout::SetParaFormat(*this, p); }
void COutputRichView::ReplaceSel(const std::string& text) { richout::ReplaceSel(*this, text); }
void COutputRichView::ClearAll() { clear(); }
bool COutputRichView::InsertPicture(const std::string& path) {
  return richout::InsertPicture(*this, path);
}
bool COutputRichView::LoadRTF(const std::string& rtf) { return richout::LoadRTF(*this, rtf); }
std::string COutputRichView::SaveRTF() const { return richout::SaveRTF(*this); }

// Walks the blocks and their fragments and adds fragment lengths instead of counting fragments. Qt
// joins neighbours of equal format, so the same picture inserted twice in a row is one fragment of
// length 2.
int COutputRichView::PictureCount() const {
  int n = 0;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) n += it.fragment().length();
  return n;
}
