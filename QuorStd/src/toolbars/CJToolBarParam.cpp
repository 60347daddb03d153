#include "QuorStd/CJToolBarParam.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "QuorStd/CStdioFileEx.h"
#include "QuorStd/CStringOpr.h"
#include "arrays/SeparatedText.h"
#include "platform/ArchiveFile.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string WithoutLeadingStars(const std::string& line) {
  std::size_t first = line.find_first_not_of('*');
  return first == std::string::npos ? std::string() : line.substr(first);
}

void Message(const char* format, const std::string& a, const std::string& b = std::string(),
             const std::string& c = std::string()) {
  std::vector<char> buf(a.size() + b.size() + c.size() + 256);
  std::snprintf(buf.data(), buf.size(), format, a.c_str(), b.c_str(), c.c_str());
  plat::Ui().MessageBox(buf.data(), "", plat::MB_OK);
}

std::string FileName(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A line of the file holds no line break: they go, and the text is noted as changed.
void OneLine(std::string& text, std::vector<std::string>& lost) {
  if (text.find_first_of("\r\n") == std::string::npos) return;
  lost.push_back(text);
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
}

// Leaves one "*" of the stars a text begins with, so a line it starts is no group list.
void OneStar(std::string& text) {
  std::size_t stars = text.find_first_not_of('*');
  if (stars == std::string::npos) stars = text.size();
  if (stars > 1) text.erase(0, stars - 1);
}

// Reads the lines of a tool-bar file; false (after the message) when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::string resolved = plat::CFile::ResolvePath(path);
  struct stat st {};
  CStdioFileEx file;
  if (::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      !file.Open(resolved, plat::CFile::modeRead | plat::CFile::typeText)) {
    Message("Could not open file %s.\n", path);
    return false;
  }
  try {
    std::string line;
    while (file.ReadString(line)) {
      // A NUL never occurs in a text file; reading on would turn binary data into buttons.
      if (line.find('\0') != std::string::npos) {
        Message("%s is not a toolbar file.\n", path);
        return false;
      }
      lines.push_back(line);
    }
  } catch (const plat::CException&) {
    plat::Ui().MessageBox("Unable to load Toolbar list", "", plat::MB_OK);
    return false;
  }
  return true;
}

}  // namespace

CJToolBarParam::~CJToolBarParam() = default;

void CJToolBarParam::Reset() {
  clear();
  m_sName.clear();
}

bool CJToolBarParam::operator==(const CJToolBarParam& other) const {
  return static_cast<const std::vector<JButtonArray>&>(*this) ==
         static_cast<const std::vector<JButtonArray>&>(other);
}

int CJToolBarParam::LoadToolbarFile(const std::string& sPath) {
  std::vector<std::string> lines;
  if (!ReadLines(sPath, lines)) return 0;

  JButtonArray current;
  JButtonArray remembered;  // header texts seen so far in the current group
  bool headerSeen = false;
  bool groupList = false;
  CJToolBarParam found;
  for (const std::string& line : lines) {
    if (StartsWith(line, "***")) {
      if (headerSeen && !current.empty()) found.push_back(current);
      // Every header starts afresh: a group list left open by a tool bar without
      // buttons must not swallow the buttons of the next one.
      groupList = false;
      current.Reset();
      int n = current.GetNameByCString(line.substr(3));
      if (!current.m_sGroup.empty() && current.m_sGroup != remembered.m_sGroup) remembered.Reset();
      std::string* cur[] = {&current.m_sGroup, &current.m_sModule, &current.m_sTitle,
                            &current.m_sBitmap, &current.m_sInfo};
      std::string* rem[] = {&remembered.m_sGroup, &remembered.m_sModule, &remembered.m_sTitle,
                            &remembered.m_sBitmap, &remembered.m_sInfo};
      // Trailing texts a header leaves out carry over from the last header of its group.
      for (int i = 0; i < 5; ++i) {
        if (n < i + 2)
          *cur[i] = *rem[i];
        else
          *rem[i] = *cur[i];
      }
      headerSeen = true;
      continue;
    }
    if (!headerSeen) continue;
    if (StartsWith(line, "**")) {
      // Each further group-list line lists the tool bar once more under another group.
      if (groupList && !current.empty()) found.push_back(current);
      groupList = true;
      current.m_sGroup = WithoutLeadingStars(line);
      continue;
    }
    if (groupList) continue;
    // Fewer than two pieces: no button. Only six are used, so the line is not split here.
    if (line.find('|') == std::string::npos) continue;
    CJButtonParam button;
    button.SetString(line, "|");
    button.m_sFile = sPath;
    current.push_back(std::move(button));
  }
  if (headerSeen && !current.empty()) found.push_back(std::move(current));

  reserve(size() + found.size());
  for (JButtonArray& bar : found) push_back(std::move(bar));
  return 1;
}

int CJToolBarParam::SaveToolbarFile(const std::string& sPath, int* pnLost) const {
  std::vector<std::string> lines;
  std::vector<std::string> lost;  // texts that lost line breaks or leading stars
  int lostToSeparator = 0;
  for (const JButtonArray& bar : *this) {
    JButtonArray head;
    head.m_sName = bar.m_sName;
    head.m_sGroup = bar.m_sGroup;
    head.m_sModule = bar.m_sModule;
    head.m_sTitle = bar.m_sTitle;
    head.m_sBitmap = bar.m_sBitmap;
    head.m_sInfo = bar.m_sInfo;
    for (std::string* t : {&head.m_sName, &head.m_sGroup, &head.m_sModule, &head.m_sTitle,
                           &head.m_sBitmap, &head.m_sInfo})
      OneLine(*t, lost);
    int n = 0;
    lines.push_back(head.GetString(&n));
    lostToSeparator += n;
    for (const CJButtonParam& original : bar) {
      CJButtonParam button = original;
      for (std::string* t : {&button.m_sName, &button.m_sCommand, &button.m_sCaption,
                             &button.m_sBitmap, &button.m_sBitmap2, &button.m_sInfo})
        OneLine(*t, lost);
      // A line starting "**" would read back as a group list or a header.
      if (StartsWith(button.m_sName, "**")) {
        lost.push_back(button.m_sName);
        OneStar(button.m_sName);
      }
      lines.push_back(button.GetString("|", &n));
      lostToSeparator += n;
      // A name that lost its "|" may still begin the line with "**".
      if (StartsWith(lines.back(), "**")) {
        lost.push_back(button.m_sName);
        OneStar(lines.back());
      }
    }
    lines.emplace_back();
  }
  if (!lost.empty())
    plat::Ui().Diagnostic(plat::CFormat("Tool-bar file %s: %zu text(s) held a line break or began "
                                        "with \"**\" and were written without them, first \"",
                                        sPath.c_str(), lost.size()) +
                          quorstd_detail::ShownText(lost[0]) + "\"");
  if (pnLost) *pnLost = lostToSeparator + static_cast<int>(lost.size());
  return CStringOpr::SaveTextFile(lines, sPath);
}

int CJToolBarParam::LoadToolbar(CJToolBarParam& set, const std::string& sMenuFolder,
                                const std::vector<std::string>& aryModules,
                                const std::string& sShippedMenuFolder) {
  // The user's files first, then the shipped ones the user has no copy of.
  std::vector<std::string> files;
  for (const std::string& folder : {sMenuFolder, sShippedMenuFolder}) {
    if (folder.empty()) continue;
    std::string pattern = folder;
    if (pattern.back() != '/' && pattern.back() != '\\') pattern += '/';
    pattern += "*.mns";
    std::vector<std::string> found;
    CStringOpr::getFilesInFolder(pattern.c_str(), found, std::vector<std::string>(), 0);
    for (const std::string& file : found) {
      bool shadowed = false;
      for (const std::string& have : files)
        if (plat::EqualsNoCase(FileName(have), FileName(file))) shadowed = true;
      if (!shadowed) files.push_back(file);
    }
  }
  std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    return plat::CompareNoCase(FileName(a), FileName(b)) < 0;
  });
  for (const std::string& file : files) {
    CJToolBarParam one;
    one.LoadToolbarFile(file);
    for (JButtonArray& bar : one) set.push_back(std::move(bar));
  }
  return GetToolbarByLoadMoudle(set, aryModules);
}

int CJToolBarParam::GetToolbarByLoadMoudle(CJToolBarParam& set,
                                           const std::vector<std::string>& aryModules) {
  std::erase_if(set, [&](const JButtonArray& bar) {
    if (bar.m_sModule.empty()) return false;
    for (const std::string& module : aryModules)
      if (plat::EqualsNoCase(bar.m_sModule, module)) return false;
    return true;
  });
  return 1;
}

void CJToolBarParam::GetAllGrpName(CJToolBarParam& out) const {
  CJToolBarParam result;
  for (const JButtonArray& bar : *this) {
    bool seen = false;
    for (const JButtonArray& have : result)
      if (have.m_sGroup == bar.m_sGroup) {
        seen = true;
        break;
      }
    if (!seen) result.push_back(bar);
  }
  out.Reset();
  out.assign(result.begin(), result.end());
}

int CJToolBarParam::GetToolBarByName(const std::string& sGroup, const std::string& sName,
                                     JButtonArray& out) const {
  for (std::size_t i = 0; i < size(); ++i) {
    const JButtonArray& bar = (*this)[i];
    if (bar.m_sGroup == sGroup && bar.m_sName == sName) {
      out = bar;
      return static_cast<int>(i);
    }
  }
  return -1;
}

int CJToolBarParam::GetToolBarByName(const std::string& sGroup, CJToolBarParam& out,
                                     int bFirstOfGroup) const {
  CJToolBarParam work;
  if (bFirstOfGroup)
    GetAllGrpName(work);
  else
    work = *this;
  out.Reset();
  int last = -1;
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (work[i].m_sGroup == sGroup) {
      out.push_back(work[i]);
      last = static_cast<int>(i);
    }
  }
  return last;
}
