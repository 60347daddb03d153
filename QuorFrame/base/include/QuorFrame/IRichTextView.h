#pragma once
// A rich-text output view as the echo functions reach it: the caret goes to the end,
// formats are read and set there, text and pictures are inserted, and the whole text
// is loaded from or saved as RTF. The window library implements it on its text
// widgets; the core only sees this interface, so runs without a window need no
// widget library.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/IOutView.h"
#include "QuorFrame/QuorFrameExport.h"

// Character format of a selection, as the rich-edit record carries it.
struct RichCharFormat {
  enum Effect : unsigned { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8, kProtected = 16 };
  unsigned effects = 0;
  int yHeight = 200;             // twips
  int yOffset = 0;               // twips, positive raises
  std::uint32_t crTextColor = 0; // red in the low byte
  int bCharSet = 134;            // GB2312
  int bPitchAndFamily = 2;
  std::string szFaceName;        // UTF-8, at most 31 characters

  bool operator==(const RichCharFormat&) const = default;
};

// Paragraph format: alignment 1 left, 2 right, 3 centre, 4 justify; the first
// cTabCount entries of rgxTabs (twips) are the tab stops.
struct RichParaFormat {
  int wAlignment = 1;
  int cTabCount = 0;
  std::vector<int> rgxTabs;

  bool operator==(const RichParaFormat&) const = default;
};

class QUORFRAME_EXPORT IRichTextView : public IOutView {
 public:
  ~IRichTextView() override;
  int OutViewKind() const override { return kWordView; }

  // Length of the text in characters (code points).
  virtual int GetTextLength() const = 0;
  // Puts the caret (an empty selection) at the end of the text.
  virtual void MoveToEnd() = 0;
  virtual RichCharFormat GetSelCharFormat() const = 0;
  virtual RichParaFormat GetParaFormat() const = 0;
  virtual void SetSelCharFormat(const RichCharFormat& format) = 0;
  virtual void SetParaFormat(const RichParaFormat& format) = 0;
  // Replaces the selection by text ("\n" starts a new paragraph), without undo.
  virtual void ReplaceSel(const std::string& text) = 0;
  // Deletes all text at once.
  virtual void ClearAll() = 0;
  // Embeds the picture file at the selection at its natural size; the bytes are read
  // now, so the file may go afterwards. False when it is no picture the view can show.
  virtual bool InsertPicture(const std::string& path) = 0;
  // Replaces the whole text by an RTF document; false (text unchanged) when it is not one.
  virtual bool LoadRTF(const std::string& rtf) = 0;
  virtual std::string SaveRTF() const = 0;
};
