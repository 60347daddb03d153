#pragma once
// The output side of a rich-text view on any text widget, shared by the output pane and
// the word-processor view: caret, formats, text, pictures and RTF in and out.
#include <QTextEdit>
#include <string>

#include "QuorFrame/IRichTextView.h"

namespace richout {

int TextLength(const QTextEdit& e);
void MoveToEnd(QTextEdit& e);
RichCharFormat GetSelCharFormat(const QTextEdit& e);
RichParaFormat GetParaFormat(const QTextEdit& e);
void SetSelCharFormat(QTextEdit& e, const RichCharFormat& f);
void SetParaFormat(QTextEdit& e, const RichParaFormat& p);
void ReplaceSel(QTextEdit& e, const std::string& text);
bool InsertPicture(QTextEdit& e, const std::string& path);
bool LoadRTF(QTextEdit& e, const std::string& rtf);
std::string SaveRTF(const QTextEdit& e);

}  // namespace richout
