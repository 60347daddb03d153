// Clipboard text and file lists. File lists travel as file:// addresses, with the cut or
// copy marker that desktop file managers exchange beside them. A script kept in a
// drawing neither reads the clipboard (what the person copied from other programs)
// nor puts anything on it for them to paste elsewhere.
#include <filesystem>
#include <map>

#include "QuorStd/CStringOpr.h"
#include "files/FilesInternal.h"
#include "platform/Containment.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"

using namespace quorfiles;

namespace {

bool RefuseRead() { return plat::Containment::Refuse("clipboard", "reading the clipboard"); }
bool RefuseWrite() { return plat::Containment::Refuse("clipboard", "putting something on the clipboard"); }

std::string FileUri(const std::string& path) {
  std::string p = Slashes(path);
  std::error_code ec;
  if (p.empty() || p[0] != '/') p = std::filesystem::absolute(p, ec).lexically_normal().string();
  return "file://" + PercentEncode(p);
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local path of a file:// address; false for other addresses and other hosts.
bool PathOfUri(std::string uri, std::string& path) {
  while (!uri.empty() && (uri.back() == '\r' || uri.back() == ' ')) uri.pop_back();
  if (uri.size() < 7 || !plat::EqualsNoCase(uri.substr(0, 7), "file://")) return false;
  std::string rest = uri.substr(7);
  if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
  if (rest.empty() || rest[0] != '/') return false;
  path.clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && Hex(rest[i + 1]) >= 0 && Hex(rest[i + 2]) >= 0) {
      path += static_cast<char>(Hex(rest[i + 1]) * 16 + Hex(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return !path.empty();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    start = nl + 1;
  }
  return out;
}

}  // namespace

int CStringOpr::SetClipBoardText(const std::string& text, void*) {
  if (text.empty() || RefuseWrite()) return 0;
  return plat::Ui().SetClipboard({{plat::kClipText, text}}) ? 1 : 0;
}

int CStringOpr::GetClipBoardText(std::string& text, void*) {
  std::string data;
  if (RefuseRead() || !plat::Ui().GetClipboard(plat::kClipText, data)) return 0;
  text = plat::MultibyteToUtf8(data);
  return 1;
}

void CStringOpr::CutOrCopyFiles(const std::vector<std::string>& files, int copy) {
  std::string uris, marked = copy == 1 ? "copy" : "cut";
  for (const auto& f : files) {
    if (f.empty()) continue;
    std::string u = FileUri(f);
    uris += u + "\r\n";
    marked += "\n" + u;
  }
  if (uris.empty() || RefuseWrite()) return;
  plat::Ui().SetClipboard({{plat::kClipUriList, uris}, {plat::kClipCopiedFiles, marked}});
}

void CStringOpr::CutOrCopyFiles(const char* names, unsigned length, int copy) {
  std::vector<std::string> files;
  if (!names) return;
  size_t start = 0;
  for (size_t i = 0; i <= length; ++i) {
    if (i == length || names[i] == '\0') {
      if (i == start) break;  // an empty name ends the list
      files.emplace_back(names + start, i - start);
      start = i + 1;
    }
  }
  CutOrCopyFiles(files, copy);
}

int CStringOpr::CheckClipboard(void*, std::vector<std::string>& files, int& copy) {
  files.clear();
  if (RefuseRead()) return 0;
  std::string list, marked;
  bool haveList = plat::Ui().GetClipboard(plat::kClipUriList, list);
  bool haveMarker = plat::Ui().GetClipboard(plat::kClipCopiedFiles, marked);
  if (!haveList && !haveMarker) return 0;
  std::vector<std::string> markedLines = haveMarker ? Lines(marked) : std::vector<std::string>();
  std::vector<std::string> uriLines;
  if (haveList) {
    uriLines = Lines(list);
  } else if (!markedLines.empty()) {
    uriLines.assign(markedLines.begin() + 1, markedLines.end());
  }
  for (const auto& line : uriLines) {
    std::string path;
    if (line.empty() || line[0] == '#') continue;
    if (PathOfUri(line, path)) files.push_back(path);
  }
  // Without a marker the files are copies; an unknown marker leaves the flag alone.
  std::string effect = markedLines.empty() ? "copy" : markedLines.front();
  if (effect == "cut")
    copy = 0;
  else if (effect == "copy")
    copy = 1;
  return files.empty() ? 0 : 1;
}
