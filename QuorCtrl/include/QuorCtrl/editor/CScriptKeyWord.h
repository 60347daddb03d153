#pragma once
// Help entries of the script editor's keyword tips: a keyword with its one-line brief,
// its detail lines and (for a signature recogniser) function entries. The texts are
// HTML fragments for the tip window.
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CFunctionHelp {
 public:
  CFunctionHelp() { Reset(); }
  void Reset();
  // Whether a description line of a keyword is a function signature, filling the
  // argument texts. No line is taken as one: help files hold plain descriptions.
  static bool IsFunction(const std::string& sKeyWord, const std::string& sLine, std::vector<std::string>* pArgs);
  // One fixed block, the same for every entry.
  std::string GetString() const;

  std::string m_sName;
  std::vector<std::string> m_aArgs;
  int m_nCurArg = -1;
  std::string m_sText;  // description lines joined with "<br>"
};

class QUORCTRL_EXPORT CScriptKeyWord {
 public:
  CScriptKeyWord() { Reset(); }
  void Reset();
  // "<b>keyword</b> - brief<br><hr color=blue>"
  std::string GetSimpleString() const;
  // The full help: heading, rule, function entries and detail.
  std::string GetString(int nCurArg);

  std::string m_sKeyWord;
  std::vector<CFunctionHelp> m_aFunctions;
  std::string m_sBrief;
  std::string m_sDetail;  // detail lines joined with "<br>"
};
