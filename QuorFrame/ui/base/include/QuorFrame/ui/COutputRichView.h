#pragma once
// The rich-text output view: a text widget that the echo functions write into through
// IRichTextView, reading and writing its whole text as RTF with the shared codec.
#include <QTextEdit>

#include <map>
#include <string>

#include "QuorFrame/IRichTextView.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT COutputRichView : public QTextEdit, public IRichTextView {
 public:
  explicit COutputRichView(QWidget* parent = nullptr);

  int GetTextLength() const override;
  void MoveToEnd() override;
  RichCharFormat GetSelCharFormat() const override;
  RichParaFormat GetParaFormat() const override;
  void SetSelCharFormat(const RichCharFormat& format) override;
  void SetParaFormat(const RichParaFormat& format) override;
  void ReplaceSel(const std::string& text) override;
  void ClearAll() override;
  bool InsertPicture(const std::string& path) override;
  bool LoadRTF(const std::string& rtf) override;
  std::string SaveRTF() const override;

  // Number of pictures embedded in the document.
  int PictureCount() const;
};
