/*
 * Builds the HTML help for a script keyword from its name, brief text, function entries and detail
 * text.
 */
#include "QuorCtrl/editor/CScriptKeyWord.h"

#include "platform/NumText.h"

void CFunctionHelp::Reset() {
  m_sName.clear();
  m_aArgs.clear();
  // -1 stands for no current argument, as 0 would be a valid index.
  m_nCurArg = -1;
  m_sText.clear();
}

bool CFunctionHelp::IsFunction(const std::string&, const std::string&, std::vector<std::string>*) { return false; }

std::string CFunctionHelp::GetString() const { return "<p align=right><i>Quorcode</i></p>"; }

void CScriptKeyWord::Reset() {
  m_sKeyWord.clear();
  m_aFunctions.clear();
  m_sBrief.clear();
  m_sDetail.clear();
}

std::string CScriptKeyWord::GetSimpleString() const {
  return "<b>" + m_sKeyWord + "</b> - " + m_sBrief + "<br><hr color=blue>";
}

// Stores nCurArg in the function entries before asking for their text, so it changes them and
// cannot be const.
std::string CScriptKeyWord::GetString(int nCurArg) {
  std::string functions;
  for (auto& f : m_aFunctions) {
    f.m_nCurArg = nCurArg;
    functions += f.GetString();
  }
  return "<h3>" + m_sKeyWord + " - " + m_sBrief + "</h3><br><hr color=blue>" + functions + "<br>" + m_sDetail;
}
