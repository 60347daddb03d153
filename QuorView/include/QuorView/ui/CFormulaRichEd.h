#pragma once
// The edit control of formula definitions: refuses typed characters that may not stand
// in a definition and colours the text as it is typed (equation names and "tol",
// macros, numbers, range variables). Positions count characters (code points).
#include <QTextEdit>
#include <cstdint>
#include <string>

#include "QuorView/IFormulaEditView.h"
#include "QuorView/ui/QuorViewUiExport.h"

class QUORVIEWUI_EXPORT CFormulaRichEd : public QTextEdit, public IFormulaEditView {
 public:
  // Colours as Windows colour values, 0x00BBGGRR.
  static constexpr uint32_t kEquationColor = 0xFF0000;
  static constexpr uint32_t kMacroColor = 0xA000A0;
  static constexpr uint32_t kNumberColor = 0x000088;
  static constexpr uint32_t kRangeColor = 0x7F7F7F;

  explicit CFormulaRichEd(QWidget* parent = nullptr);
  ~CFormulaRichEd() override;

  // Height in twips (1/20 point).
  void SetFontSize(int twips);
  int GetFontSize() const;
  // At most 31 characters, as the format's face-name field holds.
  void SetFontName(const std::string& face);
  std::string GetFontName() const;
  // Switches the change notifications (and with them the colouring) on or off.
  void ActivateEventMask(int on);
  // The text between two positions; the visible selection stays as it was.
  void GetSelectionText(std::string& text, int start, int end) const;
  int CanPaste(unsigned format = 0) const;

  // The checker's view of this control.
  bool HasWindow() const override { return true; }
  void SetSel(int start, int end) override;

  static QColor ToQColor(uint32_t colorref);
  // The text colour at a character position, as a colour value.
  uint32_t ColorAt(int index) const;

 protected:
  void SetSelectionColor(int start, int end, uint32_t colorref);
  void Colorize();
  void OnChange();
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int Utf16Pos(int index) const;
  std::vector<int> m_utf16;  // character index -> position in the document
  bool m_events = true;
  bool m_colouring = false;
};
