/*
 * Moves text between files on disk and strings, line vectors, or edit and list box controls. A
 * call that gets an empty name asks for one through a file dialog and hands the chosen path back
 * through the same reference. Reads run line by line through ReadLines, whole-file writes go
 * through WriteWhole, and the control overloads check the window first and then use those text
 * functions. Results are 1 or 0, and m_sError holds the message when a file operation or the
 * window check fails.
 */
#include "QuorStd/CTextFile.h"

#include "QuorStd/CStdioFileEx.h"
#include "platform/ArchiveFile.h"
#include "platform/UiHooks.h"

using plat::CFile;

CTextFile::EditControl::~EditControl() = default;
CTextFile::ListBoxControl::~ListBoxControl() = default;

CTextFile::CTextFile(const std::string& extension, const std::string& eol)
    : m_sExtension(extension), m_sEol(eol) {}

CTextFile::~CTextFile() = default;

int CTextFile::GetFilename(int save, std::string& name) {
  plat::FileDialogRequest req;
  req.open = save == 0;
  req.defaultExt = m_sExtension;
  // With the extension txt the filter reads "txt-files (*.txt)|*.txt|All Files (*.*)|*.*||", label
  // and pattern in pairs. Without an extension the request keeps its default filter.
  if (!m_sExtension.empty())
    req.filter = m_sExtension + "-files (*." + m_sExtension + ")|*." + m_sExtension +
                 "|All Files (*.*)|*.*||";
  std::vector<std::string> chosen;
  // A cancelled dialog and an empty selection both give 0, leaving name and m_sError as they were.
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return 0;
  name = chosen.front();
  return 1;
}

bool CTextFile::EnsureName(int save, std::string& name) {
  return !name.empty() || GetFilename(save, name);
}

// Callers pass the null test and IsWindow in one expression, so a null control is reported here
// without being dereferenced.
bool CTextFile::ValidParam(bool alive) {
  ClearError();
  if (alive) return true;
  m_sError = "Bad Window handle as parameter";
  return false;
}

int CTextFile::ReadLines(std::string& name,
                         const std::function<void(const std::string&)>& take) {
  ClearError();
  if (!EnsureName(0, name)) return 0;
  // Text mode, so UTF-16 files with a byte-order mark are recognised here too.
  CStdioFileEx file;
  plat::CFileException e;
  if (!file.Open(name, CFile::modeRead | CFile::typeText, &e)) {
    m_sError = e.GetErrorMessage(255);
    return 0;
  }
  try {
    std::string line;
    while (file.ReadString(line)) take(line);
  } catch (const plat::CException& ex) {
    m_sError = ex.GetErrorMessage(255);
    return 0;
  }
  return 1;
}

int CTextFile::ReadTextFile(std::string& name, std::vector<std::string>& lines) {
  // Lines are collected aside and swapped in only on success, so a failed read leaves the caller's
  // vector unchanged. The string overload clears its target first instead.
  std::vector<std::string> read;
  if (!ReadLines(name, [&](const std::string& l) { read.push_back(l); })) return 0;
  lines.swap(read);
  return 1;
}

int CTextFile::ReadTextFile(std::string& name, std::string& text) {
  text.clear();
  // Each line is followed by m_sEol, the last one too: lines a and b become a, m_sEol, b, m_sEol.
  return ReadLines(name, [&](const std::string& l) { text += l + m_sEol; });
}

int CTextFile::WriteWhole(std::string& name, const std::string& content) {
  plat::CAtomicFile file;
  plat::CFileException e;
  if (!file.Open(name, CFile::modeCreate | CFile::modeWrite, &e)) {
    m_sError = e.GetErrorMessage(255);
    return 0;
  }
  try {
    file.Write(content.data(), content.size());
    // Close stays inside the try so that a failure while closing is reported like a failed write.
    file.Close();
  } catch (const plat::CException& ex) {
    m_sError = ex.GetErrorMessage(255);
    return 0;
  }
  return 1;
}

int CTextFile::WriteTextFile(std::string& name, const std::vector<std::string>& lines) {
  ClearError();
  if (!EnsureName(1, name)) return 0;
  std::string content;
  for (const std::string& l : lines) content += l + m_sEol;
  return WriteWhole(name, content);
}

int CTextFile::WriteTextFile(std::string& name, const std::string& text) {
  ClearError();
  if (!EnsureName(1, name)) return 0;
  return WriteWhole(name, text);
}

int CTextFile::AppendFile(std::string& name, const std::vector<std::string>& lines) {
  if (!EnsureName(1, name)) return 0;
  CStdioFileEx file;
  plat::CFileException e;
  // modeNoTruncate together with modeCreate keeps an existing file's content and still creates a
  // file that is not there.
  if (!file.Open(name, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, &e)) {
    m_sError = e.GetErrorMessage(255);
    return 0;
  }
  try {
    // Opening leaves the position at the start, so without this seek the new lines would overwrite
    // the old ones.
    file.SeekToEnd();
    for (const std::string& l : lines) file.WriteString(l + m_sEol);
    file.Close();
  } catch (const plat::CException& ex) {
    m_sError = ex.GetErrorMessage(255);
    return 0;
  }
  return 1;
}

int CTextFile::AppendFile(std::string& name, const std::string& text) {
  if (!EnsureName(1, name)) return 0;
  // A plain CFile takes the bytes as they stand; unlike the vector overload, no m_sEol is added.
  CFile file;
  plat::CFileException e;
  if (!file.Open(name, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, &e)) {
    m_sError = e.GetErrorMessage(255);
    return 0;
  }
  try {
    file.SeekToEnd();
    file.Write(text.data(), text.size());
    file.Close();
  } catch (const plat::CException& ex) {
    m_sError = ex.GetErrorMessage(255);
    return 0;
  }
  return 1;
}

int CTextFile::Load(std::string& name, EditControl* edit) {
  if (!ValidParam(edit && edit->IsWindow())) return 0;
  std::string text;
  if (!ReadTextFile(name, text)) return 0;
  edit->SetWindowText(text);
  return 1;
}

int CTextFile::Load(std::string& name, ListBoxControl* list) {
  if (!ValidParam(list && list->IsWindow())) return 0;
  std::vector<std::string> lines;
  if (!ReadTextFile(name, lines)) return 0;
  // Empty lines are skipped, and the entries already in the list stay, so the new ones join them.
  for (const std::string& l : lines)
    if (!l.empty()) list->AddString(l);
  return 1;
}

int CTextFile::Save(std::string& name, EditControl* edit) {
  if (!ValidParam(edit && edit->IsWindow())) return 0;
  return WriteTextFile(name, edit->GetWindowText());
}

int CTextFile::Save(std::string& name, ListBoxControl* list) {
  if (!ValidParam(list && list->IsWindow())) return 0;
  std::vector<std::string> lines;
  for (int i = 0, n = list->GetCount(); i < n; ++i) lines.push_back(list->GetText(i));
  return WriteTextFile(name, lines);
}
