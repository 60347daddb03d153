#include "QuorCtrl/cad/CAcSysFileOpr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

CAcSysFileOpr::~CAcSysFileOpr() = default;

namespace {

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The first line of a font file, at most 256 bytes of it. False when the file cannot
// be read or holds nothing at all.
bool ReadHeaderLine(const fs::path& file, std::string& line) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  char buf[256];
  in.read(buf, sizeof buf);
  const std::streamsize got = in.gcount();
  if (got <= 0) return false;
  line.assign(buf, static_cast<size_t>(got));
  const size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  return true;
}

std::string AliasLine(const std::string& alias, const std::string& command) {
  return alias + ",\t*" + command;
}

bool HasControl(const std::string& s) {
  for (const unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c == 0x7f) return true;
  return false;
}

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A line break inside a record would make two lines of it, and the file one record more.
std::string OneLine(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') {
      out += s[i];
      continue;
    }
    while (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n')) ++i;
    out += ' ';
  }
  return out;
}

// How a text file was written: its encoding, byte-order mark and line end, so that a
// file read and written back unchanged keeps every byte.
struct TextForm {
  enum Enc { Utf8, Gbk, Utf16Le, Utf16Be } enc = Utf8;
  bool bom = false;
  std::string eol = "\r\n";
  bool finalEol = true;
};

TextForm FormOf(const std::string& bytes) {
  TextForm f;
  std::string text = bytes;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    f.bom = true;
    text = bytes.substr(3);
  } else if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) {
    f.enc = bytes[0] == '\xFF' ? TextForm::Utf16Le : TextForm::Utf16Be;
    f.bom = true;
    std::string utf8;
    plat::ConvertEncoding(bytes.substr(2), f.enc == TextForm::Utf16Le ? "UTF-16LE" : "UTF-16BE",
                          "UTF-8", utf8, true);
    text = utf8;
  } else if (!plat::IsValidUtf8(bytes)) {
    f.enc = TextForm::Gbk;
  }
  const size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) {
    if (text[end] == '\n')
      f.eol = "\n";
    else
      f.eol = text.compare(end, 2, "\r\n") == 0 ? "\r\n" : "\r";
  }
  f.finalEol = text.empty() || text.back() == '\n' || text.back() == '\r';
  return f;
}

// The lines in the file's form. False when a character cannot be written in its code page.
bool Encode(const std::vector<std::string>& lines, const TextForm& f, std::string& out) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || f.finalEol) text += f.eol;
  }
  switch (f.enc) {
    case TextForm::Utf8:
      out = (f.bom ? "\xEF\xBB\xBF" : "") + text;
      return true;
    case TextForm::Gbk: {
      bool ok = true;
      out = plat::Utf8ToGbk(text, &ok);
      return ok;
    }
    case TextForm::Utf16Le:
    case TextForm::Utf16Be: {
      const bool le = f.enc == TextForm::Utf16Le;
      if (!plat::ConvertEncoding(text, "UTF-8", le ? "UTF-16LE" : "UTF-16BE", out)) return false;
      out.insert(0, le ? "\xFF\xFE" : "\xFE\xFF");
      return true;
    }
  }
  return false;
}

}  // namespace

int CAcSysFileOpr::EnumerateShxFonts(std::vector<std::string>& normal,
                                     std::vector<std::string>& big, const std::string& folder,
                                     int* pnUnreadable) {
  normal.clear();
  big.clear();
  if (pnUnreadable) *pnUnreadable = 0;
  std::string dir = folder.empty() ? STDGlobeInfo()->GetShxsPath() : folder;
  std::replace(dir.begin(), dir.end(), '\\', '/');
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= 4) continue;
    const std::string upper = UpperAscii(name);
    if (upper.compare(upper.size() - 4, 4, ".SHX") != 0) continue;
    names.push_back(name);
  }
  // The directory gives no order of its own; name order keeps the lists stable.
  std::sort(names.begin(), names.end());
  int unreadable = 0;
  for (const std::string& name : names) {
    std::string header;
    if (!ReadHeaderLine(fs::path(dir) / name, header)) {
      // No font the host could load: listing it (as a big font the user may pick)
      // would only move the failure into the drawing.
      ++unreadable;
      continue;
    }
    (header.find("bigfont") != std::string::npos ? big : normal).push_back(name);
  }
  if (pnUnreadable) *pnUnreadable = unreadable;
  return 1;
}

int CAcSysFileOpr::ReadLineTypeFile(JLayerArray& list, const std::string& path) {
  JLayer continuous;
  continuous.LineType = "Continuous";
  continuous.LineView = std::string(39, '_');
  list.push_back(continuous);

  std::vector<std::string> lines;
  if (!CStringOpr::LoadTextFile(lines, path, "chs")) return 0;
  for (const std::string& line : lines) {
    // A line type's name starts its line ("*DASHED,__ __"); a "*" elsewhere (comments,
    // pattern lines, the bytes of a file that is no line-type file) starts nothing.
    if (line.empty() || line[0] != '*') continue;
    const size_t comma = line.find(',');
    if (comma == std::string::npos || comma == 1 || HasControl(line)) continue;
    JLayer rec;
    rec.LineType = line.substr(1, comma - 1);
    rec.LineView = line.substr(comma + 1);
    list.push_back(rec);
  }
  return 1;
}

int CAcSysFileOpr::GetCmdAndSimCmd(const std::string& line, std::string& command,
                                   std::string& alias) {
  const size_t comma = line.find(',');
  if (comma == std::string::npos) return 0;
  alias = line.substr(0, comma);
  const size_t star = line.find('*');
  if (star == std::string::npos) return 0;
  command = line.substr(star + 1);
  return 1;
}

int CAcSysFileOpr::IsValidSimCmdString(const std::string& line) {
  if (line.find(';') != std::string::npos || HasControl(line)) return 0;
  const size_t star = line.find('*');
  if (star == std::string::npos) return 0;
  if (std::count(line.begin(), line.end(), ',') != 1) return 0;
  const size_t comma = line.find(',');
  // Neither the alias nor the command may be empty: "A,*" names no command.
  if (Trimmed(line.substr(0, comma)).empty()) return 0;
  return Trimmed(line.substr(star + 1)).empty() ? 0 : 1;
}

int CAcSysFileOpr::IsValidSimCmdString(const CJButtonParam& record) {
  // A command, and no text that would split the line it is written as.
  for (const std::string* t : {&record.m_sCommand, &record.m_sInfo})
    if (t->find_first_of(";,") != std::string::npos || HasControl(*t)) return 0;
  return Trimmed(record.m_sCommand).empty() ? 0 : 1;
}

int CAcSysFileOpr::LoadPgpFile(JButtonArray& list, const std::string& path) {
  list.Reset();
  std::vector<std::string> read;
  if (!CStringOpr::LoadTextFile(read, path, "chs")) return 0;
  // Files with CR line ends come as one line.
  std::vector<std::string> lines;
  for (const std::string& r : read) {
    size_t start = 0;
    for (size_t cr; (cr = r.find('\r', start)) != std::string::npos; start = cr + 1)
      lines.push_back(r.substr(start, cr - start));
    if (start < r.size() || start == 0) lines.push_back(r.substr(start));
  }
  for (const std::string& line : lines) {
    CJButtonParam rec;
    if (IsValidSimCmdString(line))
      GetCmdAndSimCmd(line, rec.m_sCommand, rec.m_sInfo);
    else
      rec.m_sCommand = line;
    rec.m_sFile = line;
    list.push_back(rec);
  }
  return 1;
}

int CAcSysFileOpr::SavePgpFile(JButtonArray& list, const std::string& path) {
  std::vector<std::string> lines;
  lines.reserve(list.size());
  for (const CJButtonParam& rec : list) {
    if (rec.m_sInfo.empty()) {
      lines.push_back(OneLine(rec.m_sCommand));
      continue;
    }
    // A line read from the file whose alias and command are still what it parses to
    // goes back as it was: the written form (one tab; "*X,Y" lines) would differ.
    std::string cmd, alias;
    if (!rec.m_sFile.empty() && IsValidSimCmdString(rec.m_sFile) &&
        GetCmdAndSimCmd(rec.m_sFile, cmd, alias) && cmd == rec.m_sCommand &&
        alias == rec.m_sInfo)
      lines.push_back(rec.m_sFile);
    else
      lines.push_back(AliasLine(OneLine(rec.m_sInfo), OneLine(rec.m_sCommand)));
  }
  // The host reads this file at start-up: it is written back in its own code page and
  // line ends, the previous one is kept beside it, and it is never left half-written.
  std::error_code ec;
  std::string old;
  TextForm form;
  const bool existed = fs::exists(path, ec);
  if (existed) {
    if (!plat::ReadWholeFile(path, old)) return 0;
    form = FormOf(old);
  }
  std::string bytes;
  if (!Encode(lines, form, bytes)) {
    plat::Ui().Diagnostic("命令别名文件\"" + path + "\"的代码页写不下其中的字符，文件未改动。");
    return 0;
  }
  if (existed && !plat::WriteFileAtomic(path + ".bak", old)) return 0;
  return plat::WriteFileAtomic(path, bytes) ? 1 : 0;
}
