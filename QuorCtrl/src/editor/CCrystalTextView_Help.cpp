// The script text view's keyword help: the help files and the tip at the caret.
#include <QDir>

#include <algorithm>

#include "QuorCtrl/editor/CCrystalTextView.h"
#include "QuorCtrl/editor/CPPToolTip.h"
#include "QuorCtrl/editor/CScriptKeyWord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"

namespace {

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool EqualNoCase(const std::string& a, const std::string& b) { return UpperAscii(a) == UpperAscii(b); }

void AppendBr(std::string& text, const std::string& line) {
  if (!text.empty()) text += "<br>";
  text += line;
}

}  // namespace

// Appends a file's entries to the keyword list by walking its lines with a state: 0 before the
// first rule, 1 expects the keyword, 2 the brief, 3 collects detail and 4 collects the text of a
// function.
bool CCrystalTextView::LoadKeyFile(const std::string& sFile) {
  if (!m_pKeyWords) m_pKeyWords = new std::vector<CScriptKeyWord>;
  std::vector<std::string> lines;
  if (!CStringOpr::LoadTextFile(lines, sFile, "chs")) return false;
  int state = 0;
  CScriptKeyWord entry;
  CFunctionHelp function;
  auto finish = [&] {
    // The function being collected is not yet in the entry, so it is added before the entry is
    // stored.
    if (state == 4) {
      entry.m_aFunctions.push_back(function);
      function.Reset();
    }
    if (entry.m_sBrief.compare(0, 3, "===") == 0) {
      // The brief names an earlier entry whose help this keyword shares.
      const std::string other = entry.m_sBrief.substr(3);
      // The copy below replaces the whole entry, so its own keyword is saved first and put back
      // after. With no matching entry, the brief stays as written.
      const std::string own = entry.m_sKeyWord;
      for (const auto& k : *m_pKeyWords)
        if (EqualNoCase(k.m_sKeyWord, other)) entry = k;
      entry.m_sKeyWord = own;
    }
    m_pKeyWords->push_back(entry);
  };
  for (const std::string& line : lines) {
    if (line.find("<hr") != std::string::npos) {
      // A rule both closes the entry before it and opens the next one.
      if (state > 0) finish();
      entry.Reset();
      function.Reset();
      state = 1;
      continue;
    }
    std::vector<std::string> args;
    switch (state) {
      case 1:
        entry.m_sKeyWord = line;
        state = 2;
        break;
      case 2:
        entry.m_sBrief = line;
        state = 3;
        break;
      case 3:
      case 4:
        // Each line that reads as a call of the keyword opens another function, so one entry can
        // hold several forms with their own arguments and text.
        if (CFunctionHelp::IsFunction(entry.m_sKeyWord, line, &args)) {
          if (state == 4) {
            entry.m_aFunctions.push_back(function);
            function.Reset();
          }
          function.m_sName = entry.m_sKeyWord;
          function.m_aArgs = args;
          state = 4;
        } else if (state == 3) {
          AppendBr(entry.m_sDetail, line);
        } else {
          AppendBr(function.m_sText, line);
        }
        break;
      default:
        break;
    }
  }
  // A file whose last entry has no closing rule keeps that entry, as long as it has
  // a keyword at all (a trailing rule alone opens nothing).
  if (state > 1) finish();
  return true;
}

void CCrystalTextView::SetHelpFolder(const std::string& sFolder) {
  m_sHelpFolder = sFolder;
  if (!m_sHelpFolder.empty() && m_sHelpFolder.back() != '/') m_sHelpFolder += '/';
  if (!m_pKeyWords) m_pKeyWords = new std::vector<CScriptKeyWord>;
  // Drops everything loaded so far, which is why LoadKeyWords moves the caller's entries out
  // beforehand.
  m_pKeyWords->clear();
  // Set even for an empty folder, so that LoadKeyWords does not later replace the choice with the
  // default path.
  m_bKeyWordsLoaded = true;
  if (m_sHelpFolder.empty()) return;
  std::vector<std::string> files;
  CStringOpr::getFilesInFolder(m_sHelpFolder.c_str(), files, 1, "*.html");
  for (const auto& f : files) LoadKeyFile(f);
}

void CCrystalTextView::LoadKeyWords() {
  if (m_bKeyWordsLoaded) return;
  // Files a caller loaded itself stay in front of the help folder's.
  std::vector<CScriptKeyWord> own;
  if (m_pKeyWords) own.swap(*m_pKeyWords);
  SetHelpFolder(STDGlobeInfo()->GetScriptHelpPath());
  m_pKeyWords->insert(m_pKeyWords->begin(), own.begin(), own.end());
}

const std::vector<CScriptKeyWord>& CCrystalTextView::GetKeyWords() {
  // Makes sure the list has been loaded before it is dereferenced.
  LoadKeyWords();
  return *m_pKeyWords;
}

void CCrystalTextView::ShowToolTip() {
  LoadKeyWords();
  if (!m_pKeyWords) return;
  const std::string word = GetSelectionWord(true, false);
  if (word.empty()) {
    HideToolTip();
    return;
  }
  const std::string upper = UpperAscii(word);
  std::vector<std::size_t> matches;
  for (std::size_t i = 0; i < m_pKeyWords->size(); ++i) {
    const std::string key = UpperAscii((*m_pKeyWords)[i].m_sKeyWord);
    // Matches by prefix without regard to ASCII case: Get finds both GetName and GetLife.
    if (key.compare(0, upper.size(), upper) != 0) continue;
    if (key.size() == upper.size()) {
      // An exact match throws out the prefix matches gathered so far and ends the search, so a
      // keyword that begins longer ones still shows its own help.
      matches.assign(1, i);
      break;
    }
    matches.push_back(i);
  }
  if (matches.empty()) {
    HideToolTip();
    return;
  }
  std::string text;
  if (matches.size() == 1) {
    // A single match gets its full help, while several are listed in short form, one per row.
    text = (*m_pKeyWords)[matches[0]].GetString(-1);
  } else {
    for (std::size_t i = 0; i < matches.size(); ++i) {
      if (i) text += "<br>";
      text += (*m_pKeyWords)[matches[i]].GetSimpleString();
    }
  }
  // Created at the first tip and reused afterwards; HideToolTip allows for it not existing yet.
  if (!m_pToolTip) {
    m_pToolTip = new CPPToolTip;
    m_pToolTip->setParent(this, m_pToolTip->windowFlags());
    m_pToolTip->Create(viewport(), true);
  }
  // Relative image names in the help resolve inside the help folder, and only there.
  m_pToolTip->GetHtmlDrawer()->SetBaseFilePath(m_sHelpFolder);
  m_pToolTip->GetHtmlDrawer()->SetImageFolder(m_sHelpFolder);
  QPoint pt = TextToClient(m_ptCursor);
  // Shifts the tip 18 pixels down from the caret's position, so that it does not start on top of
  // the word.
  pt.ry() += 18;
  m_pToolTip->SetDirection(CPPToolTip::LEFT_BOTTOM);
  m_pToolTip->ShowHelpTooltip(&pt, text);
}

void CCrystalTextView::HideToolTip() {
  if (m_pToolTip) m_pToolTip->HideTooltip();
}
