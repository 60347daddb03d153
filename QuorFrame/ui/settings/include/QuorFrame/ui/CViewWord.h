#pragma once
// A small word processor: one rich-text control with character effects, alignment,
// indents, bullets and numbering, a size box in drawing units, RTF open and save, and a
// guard that keeps red placeholder parentheses short. It serves as a pane of other
// windows (the echo output writes into it) and as a tab of its own frame, CFrameWord;
// only there do the tool bars, the ruler and the status panes exist.
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/richedit/CRulerRichEdit.h"
#include "QuorFrame/IRichTextView.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CFrameWord;
class CMainToolBar;
class CRulerBar;
class QComboBox;

// The character format record of the rich edit (CHARFORMAT2), with its mask and effect
// bits; colours have red in the low byte.
struct QUORFRAMEUI_EXPORT CharFormat {
  enum : std::uint32_t {
    CFM_BOLD = 0x1,
    CFM_ITALIC = 0x2,
    CFM_UNDERLINE = 0x4,
    CFM_STRIKEOUT = 0x8,
    CFM_SUBSCRIPT = 0x30000,
    CFM_SUPERSCRIPT = 0x30000,
    CFM_BACKCOLOR = 0x04000000,
    CFM_FACE = 0x20000000,
    CFM_COLOR = 0x40000000,
    CFM_SIZE = 0x80000000,
  };
  enum : std::uint32_t {
    CFE_BOLD = 0x1,
    CFE_ITALIC = 0x2,
    CFE_UNDERLINE = 0x4,
    CFE_STRIKEOUT = 0x8,
    CFE_SUBSCRIPT = 0x10000,
    CFE_SUPERSCRIPT = 0x20000,
    CFE_AUTOBACKCOLOR = 0x04000000,
    CFE_AUTOCOLOR = 0x40000000,
  };
  unsigned cbSize = 116;
  std::uint32_t dwMask = 0;
  std::uint32_t dwEffects = 0;
  int yHeight = 0;  // twips
  std::uint32_t crTextColor = 0;
  std::uint32_t crBackColor = 0;
  std::string szFaceName;
};
using ParaFormat = PARAFORMAT;

class QUORFRAMEUI_EXPORT CViewWord : public QWidget, public CQRViewHooks, public IRichTextView {
 public:
  // Command ids of the frame's menu and tool bars.
  enum : int {
    kRichEditId = 0xC6B5,
    ID_SUPERSCRIPT = 0x801B,
    ID_SUBSCRIPT = 0x801D,
    ID_EDIT_FILE3 = 0x8020,
    ID_UNDERLINE = 0x8021,
    ID_EDIT_FILE = 0x8023,
    ID_FILE_NEW = 0x8027,
    ID_STRIKEOUT = 0x8028,
    ID_FILE_OPEN = 0x802A,
    ID_BLUE = 0x802B,
    ID_FILE_SAVE = 0x802D,
    ID_GREY = 0x802E,
    ID_EMPTY_8031 = 0x8031,
    ID_UNDO = 0x8034,
    ID_FORMAT = 0x8035,
    ID_REDO = 0x8037,
    ID_IMPORT_EXCEL = 0x803A,
    ID_LEFT = 0x803F,
    ID_SIZE_BOX = 0x8041,
    ID_BULLET = 0x8042,
    ID_EMPTY_8044 = 0x8044,
    ID_BOLD = 0x8045,
    ID_CENTER = 0x8047,
    ID_DICT = 0x8049,
    ID_ITALIC = 0x804B,
    ID_HELP = 0x804C,
    ID_RIGHT = 0x804E,
    ID_CUT = 0x804F,
    ID_COPY = 0x8051,
    ID_PLACEHOLDER = 0x8052,
    ID_PASTE = 0x8053,
    ID_OUTDENT = 0x8055,
    ID_INDENT = 0x8058,
    ID_CLOSE = 0x8059,
    ID_EDIT_BOX = 0x805D,
    ID_NUMBER_LIST = 0x805F,
  };
  static constexpr const char* kDefaultFace = "宋体";
  static constexpr const char* kRtfFilter = "RTF 格式 (*.rtf)|*.rtf||";

  explicit CViewWord(QWidget* parent = nullptr);
  ~CViewWord() override;

  CRulerRichEdit& GetRichEditCtrl() const { return *m_wndRich; }
  CharFormat& GetCharFormatSelection();
  ParaFormat& GetParaFormatSelection();
  void SetCharFormat(CharFormat cf);
  int SetParaFormat(ParaFormat& pf);
  int SetParaFormat(PARAFORMAT2& pf);
  static void GetDefaultFormat(CharFormat& cf);

  // The frame's bars; null in a pane.
  CMainToolBar* GetToolBarFile() const;
  CMainToolBar* GetToolBarEdit() const;
  CRulerBar* GetRulerBar() const;
  void FlashStateBarPane();
  void SetWordWrap(int bWrap);
  // Inserts a text at the selection in red (kind 1), blue (kind 5) or black.
  void Replace(const std::string& text, int colorKind, const std::string& face);

  virtual void DoFont();
  virtual void DoColor();
  virtual void DoBold();
  virtual void DoItalic();
  virtual void DoUnderline();
  virtual void DoLeftAlign();
  virtual void DoCenterAlign();
  virtual void DoRightAlign();
  virtual void DoIndent();
  virtual void DoOutdent();
  virtual void DoBullet();
  virtual void DoNumberList();
  virtual void DoStrikethrough();
  virtual void DoSuperscript();
  virtual void DoSubscript();
  virtual void DoNothing() {}

  void SetCurrentFontName(const std::string& face);
  void SetCurrentFontSize(int twips);
  // 0xFF000000 sets the automatic colour; bText chooses text or background colour.
  void SetCurrentFontColor(std::uint32_t color, int bText);

  // A command of the frame's menu or tool bars; false when the view does not handle it.
  bool OnCommand(int id);
  // The size box: a list entry chosen, its text edited, the focus leaving it.
  void OnSizeSelChange();
  void OnSizeEditChange();
  void OnSizeKillFocus();
  // Refreshes the check states of the frame's tool bars from the selection.
  void UpdateToolBarStates();
  // The view's part of the initial update: the ruler refreshes itself once.
  void OnInitialUpdate() override;

  // The guard's saved content: the accepted text and the colour of each character.
  const std::u16string& SavedText() const { return m_sSavedText; }

  // IRichTextView: the echo output's way in; content placed here counts as accepted.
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

  int m_bBusy = 0;
  int m_nMargin[4] = {15, 1, 1, 1};  // left, top, right, bottom
  ParaFormat m_paraFormat;
  CharFormat m_charFormat;
  int m_nLogPixelsX = 96;
  int m_bWordWrap = 1;  // the 12300-twip line set at creation wraps
  int m_bInFrame = 0;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Ctrl+C, V, X, Y and Z; Escape and Enter go on to the control untouched.
  bool PreTranslateMessage(QKeyEvent* e);

 private:
  CFrameWord* Frame() const;
  QComboBox* SizeBox() const;
  void OnChange();
  void OnSelChange();
  void OnOpen();
  void OnSave();
  void OnNewTab();
  void ToggleEffect(int id, std::uint32_t mask, std::uint32_t effect);
  void ToggleColor(int id, std::uint32_t color);
  void Align(int id, int align);
  void Numbering(int id, bool numbers);
  void ApplySizeText(const std::string& text);
  // Seeds the guard's saved content with what the control holds now.
  void SaveContent();
  // Puts the saved content back, changing only the part that differs (from *pFrom on);
  // the change of length.
  int RestoreContent(int* pFrom);
  // Runs a programmatic change without the guard, then takes it as accepted.
  template <class F>
  void Programmatic(F&& f);

  CRulerRichEdit* m_wndRich = nullptr;
  std::u16string m_sSavedText;
  std::vector<std::uint32_t> m_aSavedColors;
};
