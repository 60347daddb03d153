#pragma once
// A code page of the script editor: an edit view with its own text buffer (so several
// pages live in one frame without a document) and the colouring of Lua source with
// C-style comments. The frame fills it with SetScript and reads it with GetScript.
#include <functional>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalEditView.h"
#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CViewScript : public CCrystalEditView {
 public:
  explicit CViewScript(QWidget* parent = nullptr);
  ~CViewScript() override;

  // The lines of the page; reading clears the error mark of every line.
  int GetScript(std::vector<std::string>& lines);
  // Replaces the text; the caret goes to the start and the page counts as unedited.
  int SetScript(const std::vector<std::string>& lines);
  // Replaces the text as one edit, which undo takes back (the lines it held return).
  int ReplaceScript(const std::vector<std::string>& lines);
  // Every line followed by "\r\n".
  std::string GetString();
  // Replaces the text from GetString's form, so that SetString(GetString()) keeps the text.
  void SetString(const std::string& text);

  bool OnNewDocument();
  void DeleteContents();
  bool OnOpenDocument(const std::string& path);
  // The buffer written to path; false when it could not be written.
  bool OnSaveDocument(const std::string& path);
  void OnInitialUpdate();

  CCrystalTextBuffer* LocateTextBuffer() override { return &m_TextBuffer; }
  CCrystalTextBuffer& Buffer() { return m_TextBuffer; }

  using KeywordTest = std::function<bool(const char* word, int length)>;
  // The colouring of one line: its colour runs and the state the next line starts in.
  static uint32_t ParseText(uint32_t cookie, const char* chars, int length,
                            std::vector<TEXTBLOCK>* blocks, const KeywordTest& isKeyword);
  // The built-in word table, used where no script keyword matches.
  static bool IsBuiltinKeyword(const char* word, int length);
  static bool IsNumber(const char* word, int length);

 protected:
  uint32_t ParseLine(uint32_t dwCookie, int nLineIndex, std::vector<TEXTBLOCK>* pBuf) override;
  bool IsCppKeyword(const char* word, int length);

 private:
  CCrystalTextBuffer m_TextBuffer;
};
