#include "QuorGrid/grid/CGridClipboard.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

#include "platform/NumText.h"

// Names one copy: the process, a start-up nonce and a sequence number, so data from
// another process or an older copy never matches.
std::string CGridClipboard::NextMark() {
  static const long long nonce =
      static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  static std::atomic<long long> seq{0};
  return plat::CFormat("quorvid-grid:%ld:%lld:%lld", static_cast<long>(::getpid()), nonce, ++seq);
}

// Tab-separated text as spreadsheets exchange it: lines at "\n" (a "\r" before it is
// dropped: text from other programs), fields at tabs, a trailing tab adding no field. A
// field that starts with a quote runs to the closing quote, over tabs and line breaks,
// with doubled quotes standing for one; an opening quote never closed is plain text.
std::vector<std::vector<std::string>> CGridClipboard::Split(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::vector<std::string> fields;
  std::string field;
  bool fieldOpen = false;  // something of the current field has been read
  const size_t n = text.size();
  size_t i = 0;
  bool unclosed = false;  // a quote found no partner: no later one will, so none is looked for
  // A line ending right after a tab gets no further field.
  auto endLine = [&] {
    if (fieldOpen || fields.empty()) fields.push_back(std::move(field));
    field.clear();
    fieldOpen = false;
    lines.push_back(std::move(fields));
    fields.clear();
  };
  while (i < n) {
    if (!fieldOpen && !unclosed && text[i] == '"') {
      // Find the closing quote: one not doubled.
      std::string quoted;
      size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        if (text[j] == '"') {
          if (j + 1 < n && text[j + 1] == '"') {
            quoted += '"';
            j += 2;
            continue;
          }
          closed = true;
          break;
        }
        quoted += text[j++];
      }
      if (closed) {
        field = std::move(quoted);
        fieldOpen = true;
        i = j + 1;
        continue;
      }
      unclosed = true;
    }
    const char ch = text[i];
    if (ch == '\t') {
      fields.push_back(std::move(field));
      field.clear();
      fieldOpen = false;
      ++i;
      continue;
    }
    if (ch == '\n' || (ch == '\r' && i + 1 < n && text[i + 1] == '\n')) {
      i += ch == '\r' ? 2 : 1;
      endLine();
      continue;
    }
    field += ch;
    fieldOpen = true;
    ++i;
  }
  endLine();
  return lines;
}

// A field as written for other programs: quoted when it holds a tab, a line break or a
// quote, its quotes doubled.
std::string CGridClipboard::Field(const std::string& t) {
  if (t.find_first_of("\t\r\n\"") == std::string::npos) return t;
  std::string out = "\"";
  for (char ch : t) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
  return out;
}

std::string CGridClipboard::Join(const CCellRange& range, const LineShown& rowShown,
                                 const LineShown& colShown, const CellText& cellText) {
  std::string text;
  int lastShownCol = -1;
  for (int col = range.GetMaxCol(); col >= range.GetMinCol(); --col)
    if (colShown(col)) {
      lastShownCol = col;
      break;
    }
  for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
    if (!rowShown(row)) continue;
    const size_t lineStart = text.size();
    for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
      if (!colShown(col)) continue;
      std::string t;
      if (cellText(row, col, t)) text += t.empty() ? std::string(" ") : Field(t);
      if (col != lastShownCol) text += '\t';
    }
    if (text.size() == lineStart) text += ' ';
    text += '\n';
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
