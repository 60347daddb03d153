#pragma once
// One tool bar: its descriptive texts and its buttons in order. The header line
// "***name|group|module|title|bitmap|info" and the one-line list form (button forms
// joined by "##") are how tool bars travel in files and table cells.
#include <string>
#include <vector>

#include "QuorStd/CJButtonParam.h"
#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JButtonArray : public std::vector<CJButtonParam> {
 public:
  JButtonArray() = default;
  JButtonArray(const JButtonArray&) = default;
  JButtonArray(JButtonArray&&) noexcept = default;
  JButtonArray& operator=(const JButtonArray&) = default;
  JButtonArray& operator=(JButtonArray&&) noexcept = default;
  virtual ~JButtonArray();

  void Reset();
  // Buttons only; the descriptive texts are not compared.
  bool operator==(const JButtonArray& other) const;
  bool operator!=(const JButtonArray& other) const { return !(*this == other); }

  // The header form. A text that holds "|" is written without it, so the texts after
  // it keep their places: *pnLost (when given) counts such texts, and the diagnostic
  // hook names them.
  std::string GetString() const;
  std::string GetString(int* pnLost) const;
  // Fills the texts from "name|group|module|title|bitmap|info" (the text after the
  // stars), each trimmed; texts without a piece keep their values. Returns the number
  // of pieces.
  int GetNameByCString(const std::string& sText);
  // The one-line form of the buttons, every button in it. Texts that hold "|", or a
  // "#" that would run into the "##" between buttons, are written without those:
  // *pnLost (when given) counts such texts, and the diagnostic hook names them.
  std::string GetArrayString() const;
  std::string GetArrayString(int* pnLost) const;
  // Replaces the buttons (the texts stay); returns their number.
  int GetArrayByCString(const std::string& sText);

  // First button of that exact name, or an empty button.
  CJButtonParam GetValueByName(const std::string& sName) const;
  // Replaces the first button of that exact name: 1, or 0 when there is none.
  int SetValueByName(const std::string& sName, CJButtonParam button);

  std::string m_sName;
  std::string m_sGroup;
  std::string m_sModule;  // module file the tool bar belongs to; empty for the suite's own
  std::string m_sTitle;
  std::string m_sBitmap;
  std::string m_sInfo;
};
