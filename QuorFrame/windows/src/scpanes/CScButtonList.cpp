#include "QuorFrame/CScButtonList.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CStringOpr.h"
#include "core/FrameText.h"

namespace {

// A whole decimal integer, nothing else ("3", not "3;act::1").
bool WholeInt(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return end && *end == '\0' && std::isdigit(static_cast<unsigned char>(text[0]));
}

// The byte length of the UTF-8 character at text[i] (1 for a stray byte).
std::size_t CharLen(const std::string& text, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return i + n <= text.size() ? n : 1;
}

// The first command "act::n" without a view whose target is the current action.
bool MarksAction(const std::string& commands, int nCurAct) {
  for (const std::string& cmd : frametext::SplitKeepEmpty(commands, ";")) {
    std::size_t colons = cmd.find("::");
    if (colons == std::string::npos) continue;  // a bare word is its own kind, never "act"
    std::string kind = cmd.substr(0, colons);
    if (!kind.empty() && !frametext::EqualNoCase(kind, "act")) continue;
    std::string rest = cmd.substr(colons + 2);
    std::size_t arrow = rest.find(">>");
    if (arrow != std::string::npos) {
      std::string view = rest.substr(arrow + 2);
      view = view.substr(0, view.find("##"));
      if (!view.empty()) continue;
      rest.erase(arrow);
    }
    rest = rest.substr(0, rest.find("##"));
    if (std::atoi(rest.c_str()) == nCurAct) return true;
  }
  return false;
}

}  // namespace

void CScButtonList::FromScript(const JScript& script, const std::vector<std::string>& letters,
                               int bMarkCurAct, JButtonArray& out) {
  const int count = script.m_actions.GetSize();
  if (count == 0) {
    CJButtonParam b;
    b.m_sName = kEditCaption;
    b.m_sCommand = kEditCommand;
    out.push_back(b);
    return;
  }
  std::size_t letter = 0;
  for (int i = 0; i < count; ++i) {
    const JAction& act = script.m_actions[i];
    if (act.m_nKind == JAction::kPublic || act.m_nKind == JAction::kWindowLayout ||
        act.m_nKind == JAction::kBackground)
      continue;
    CJButtonParam b;
    b.m_sName = act.m_sName;
    if (letter < letters.size()) b.m_sName += "(&" + letters[letter++] + ")";
    if (bMarkCurAct && i == script.m_nCurAction) b.m_sName += kCurrentMark;
    b.m_sCommand = "act::" + std::to_string(i);
    out.push_back(b);
  }
}

void CScButtonList::FromDefinitions(const std::string& text, int bMarkCurAct, int nCurAct,
                                    JButtonArray& out) {
  for (const std::string& piece : frametext::SplitKeepEmpty(text, "|")) {
    CJButtonParam b;
    b.SetString(piece, ",");
    if (b.m_sName.empty()) b.m_sName = kDefaultCaption;
    long n = 0;
    if (WholeInt(b.m_sCommand, n) && n >= 0 && n <= 0x7fffffff) b.m_sCommand = "act::" + std::to_string(n);
    if (bMarkCurAct && MarksAction(b.m_sCommand, nCurAct)) b.m_sName += kCurrentMark;
    out.push_back(b);
  }
}

std::string CScButtonList::HotKeyLetter(const std::string& caption) {
  std::size_t amp = caption.find('&');
  if (amp == std::string::npos || amp + 1 >= caption.size()) return std::string();
  std::string letter = caption.substr(amp + 1, CharLen(caption, amp + 1));
  // Keys are named by their upper-case letter, whatever case the caption writes.
  if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z')
    letter[0] = static_cast<char>(letter[0] - 'a' + 'A');
  return letter;
}

bool CScButtonList::RunsIntoView(const std::string& commands) {
  return commands.find(">>") != std::string::npos;
}

BillItem CScButtonList::PaneItem(int nPane, int nIndex, const std::string& sName) {
  char value[32];
  std::snprintf(value, sizeof value, "%d-%d", nPane, nIndex);
  return BillItem(sName, std::string(value), std::string());
}

bool CScButtonList::ParseItem(const BillItem& item, int& nPane, int& nIndex) {
  // The pane id may itself be negative ("-1-0"): split at the first "-" after it.
  const std::string& v = item.m_sValue;
  std::size_t dash = v.find('-', v.empty() || v[0] != '-' ? 0 : 1);
  if (dash == std::string::npos) return false;
  long pane = 0, index = 0;
  if (!WholeInt(v[0] == '-' ? v.substr(1, dash - 1) : v.substr(0, dash), pane)) return false;
  if (!WholeInt(v.substr(dash + 1), index)) return false;
  nPane = static_cast<int>(v[0] == '-' ? -pane : pane);
  nIndex = static_cast<int>(index);
  return true;
}

int CScButtonList::RemovePaneItems(BillRecord& hotKeys, int nPane) {
  int removed = 0;
  for (int i = hotKeys.GetSize() - 1; i >= 0; --i) {
    int pane = 0, index = 0;
    if (ParseItem(hotKeys[static_cast<std::size_t>(i)], pane, index) && pane == nPane) {
      hotKeys.RemoveAt(i);
      ++removed;
    }
  }
  return removed;
}

bool CScButtonList::AddHotKeys(const JButtonArray& buttons, int nPane, BillRecord& hotKeys,
                               BillItem* pLastRun) {
  bool lastRun = false;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    BillItem item = PaneItem(nPane, static_cast<int>(i));
    if (RunsIntoView(Commands(buttons[i]))) {
      if (pLastRun) *pLastRun = item;
      lastRun = true;
    }
    std::string letter = HotKeyLetter(Caption(buttons[i]));
    if (!letter.empty()) {
      item.m_sName = letter;
      hotKeys.Add(item);
    }
  }
  return lastRun;
}
