#include "QuorFrame/JImgMenuArray.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// How a file came: code page 936 (or plain ASCII), UTF-8 without or with its mark, or
// UTF-16 little-endian with its mark.
enum class Enc { kGbk, kUtf8, kUtf8Bom, kUtf16 };

std::string Format(const char* format, const std::string& s) {
  std::string out;
  std::size_t at = std::string(format).find("%s");
  out = std::string(format).substr(0, at) + s + std::string(format).substr(at + 2);
  return out;
}

// The one line splitter of menu files: the lines of a text one at a time, ended by
// CR LF, LF or a lone CR (a final line end adds no empty line), so a file of millions
// of short lines is never held as millions of strings. Each line's own end is handed
// out too, so a rewrite can keep the bytes of every line it does not change.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool operator()(std::string_view& line, std::string_view* ending = nullptr) {
    if (at_ >= text_.size()) return false;
    std::size_t end = at_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    line = text_.substr(at_, end - at_);
    at_ = end;
    if (at_ < text_.size()) {
      if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
      ++at_;
    }
    if (ending) *ending = text_.substr(end, at_ - end);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The file's text as UTF-8 and the encoding it came in. False for bytes that are no
// menu text (a binary or truncated file).
bool Decode(const std::string& bytes, std::string& text, Enc& enc) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    if (bytes.size() % 2) return false;
    std::u16string u;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      u += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
    text = plat::Utf16ToUtf8(u);
    enc = Enc::kUtf16;
  } else {
    std::string_view v(bytes);
    const bool marked = v.size() >= 3 && v.substr(0, 3) == "\xEF\xBB\xBF";
    if (marked) v.remove_prefix(3);
    if (plat::IsValidUtf8(v)) {
      text = std::string(v);
      enc = marked ? Enc::kUtf8Bom : plat::IsAscii(v) ? Enc::kGbk : Enc::kUtf8;
    } else {
      if (!plat::ConvertEncoding(v, "GBK", "UTF-8", text)) return false;
      enc = Enc::kGbk;
    }
  }
  return text.find('\0') == std::string::npos;
}

std::string Encode(const std::string& text, Enc enc) {
  static const std::string kBom = "\xEF\xBB\xBF";
  const auto marked = [&](const std::string& s) { return s.compare(0, kBom.size(), kBom) == 0; };
  if (enc == Enc::kGbk) {
    bool ok = false;
    const std::string gbk = plat::Utf8ToGbk(text, &ok);
    // Code-page bytes that begin like a UTF-8 mark ("锘" and a following character) would
    // be read back as UTF-8 and lose the menu: such a text goes out as marked UTF-8.
    if (ok && !marked(gbk)) return gbk;
    if (ok) return kBom + text;
  }
  if (enc == Enc::kUtf16) {
    std::string out = "\xFF\xFE";
    for (char16_t c : plat::Utf8ToUtf16(text)) {
      out += static_cast<char>(c & 0xFF);
      out += static_cast<char>(c >> 8);
    }
    return out;
  }
  // A file read as UTF-8 is written back as UTF-8, with its mark when it had one: nothing
  // can be lost. A text that itself begins with the mark's character keeps it behind a
  // mark of its own.
  return enc == Enc::kUtf8Bom || marked(text) ? kBom + text : text;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\r\n";
  return t;
}

// Name and current group of the header line: "name,group".
void ParseHeader(const std::string& line, std::string& name, int* group) {
  std::vector<std::string> f;
  if (!CStringOpr::SpliteStrToAry(line, ",", f)) return;
  name = f[0];
  if (f.size() >= 2 && group) *group = std::atoi(f[1].c_str());
}

bool IsGroupLine(std::string_view line) { return line.substr(0, 3) == "***"; }

template <class Next>
int ParseMenu(JImgMenuArray& menu, Next&& next, const std::string& path, int bResolve,
              int bPreview);

}  // namespace

JImgMenuArray& JImgMenuArray::operator=(const JImgMenuArray& other) {
  if (this != &other) std::vector<JImgMenuItem>::operator=(other);
  return *this;
}

bool JImgMenuArray::operator==(const JImgMenuArray& other) const {
  if (size() != other.size()) return false;
  for (std::size_t i = 0; i < size(); ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}

int JImgMenuArray::FindItem(const std::string& name) const {
  for (std::size_t i = 0; i < size(); ++i)
    if (plat::EqualsNoCase((*this)[i].m_sGroupName, name)) return static_cast<int>(i);
  return -1;
}

void JImgMenuArray::GetDefaultContent(std::vector<std::string>& lines) {
  lines.clear();
  const std::string local = STDGlobeInfo()->GetLocaPath();
  if (!local.empty()) {
    std::string file = local;
    if (file.back() != '/') file += '/';
    CStringOpr::LoadTextFile(lines, file + "DefaultMni.mni", "chs");
    if (!lines.empty()) return;
  }
  lines = {
      "示例菜单,0",
      "//说明",
      "//文件第一行格式:[菜单窗口名称]，[上次选择的分组]",
      "//***分组名称|分组提示文字|行数|列数|行宽|列高|当前选择项|白底0\\黑底1|黑白0\\彩色1|显示提示",
      "//文件路径（可为菜单文件的相对路径，如：..\\例子\\x.qcf）|文件提示文字|运行第几个动作[默认1]|是否直接运行|是否关闭菜单",
      "",
      "***示例分组1|提示文字|2|3|80|80|1|1|1|1",
      "您得Quorcode文件所在目录及文件名.qcf|提示文字||0|0",
      ".\\示例.qcf|提示文字||0|0",
      "..\\示例.qcf|提示文字||0|0",
      "***示例分组2|提示文字|3|3|50|50|1|1|1|1",
      "D:\\示例.qcf|提示文字||0|0",
      "D:\\目录\\示例.qcf|提示文字||0|0",
  };
}

int JImgMenuArray::LoadToolbarFile(const std::string& path, int bResolve, int bPreview) {
  clear();
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    plat::Ui().MessageBox(Format(kOpenFailText, path), "", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  // The size is known before a byte is read: a file of gigabytes is refused unread.
  const auto damaged = [&](const std::string& why) {
    plat::Ui().MessageBox(std::string(kLoadFailText) + "\n" + path + "\n" + why, "",
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  };
  const auto tooLarge = [&](std::uintmax_t size) {
    char why[160];
    std::snprintf(why, sizeof why, "文件大小 %.1f MB，超过菜单文件 %d MB 的上限，未读取。",
                  static_cast<double>(size) / (1 << 20), static_cast<int>(kMaxFileBytes >> 20));
    return damaged(why);
  };
  if (bytes > kMaxFileBytes) return tooLarge(bytes);
  std::string data;
  if (!plat::ReadFileHead(path, data, kMaxFileBytes + 1)) {
    plat::Ui().MessageBox(Format(kOpenFailText, path), "", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  std::string text;
  Enc enc = Enc::kGbk;
  // A file that grew past the bound since it was measured is as damaged.
  if (data.size() > kMaxFileBytes) return tooLarge(data.size());
  if (!Decode(data, text, enc))
    return damaged("文件内容不是菜单文本（含有二进制数据，或编码既非 UTF-8、UTF-16，也非 GBK）。");
  if (text.empty()) {
    m_sMenuName = CStringOpr::getNameWithoutPath(path);
    // Only the menu file itself is written, and only while it is empty.
    std::vector<std::string> content;
    GetDefaultContent(content);
    plat::WriteFileAtomic(path, Encode(JoinCrLf(content), Enc::kGbk));
    return 0;
  }
  data = std::string();
  return ParseMenu(*this, LineCursor(text), path, bResolve, bPreview);
}

namespace {

// Reads the menu from next (which hands out one line at a time), within the bounds.
template <class Next>
int ParseMenu(JImgMenuArray& menu, Next&& next, const std::string& path, int bResolve,
              int bPreview) {
  menu.clear();
  menu.m_sMenuName = CStringOpr::getNameWithoutPath(path);
  std::string_view line;
  if (!next(line)) return 0;
  ParseHeader(std::string(line), menu.m_sMenuName, &menu.m_nCurGroup);
  bool more = false;  // any line after the header
  JImgMenuItem group;
  bool open = false, cut = false;
  std::size_t buttons = 0;
  std::vector<std::string> f;
  while (next(line)) {
    more = true;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsGroupLine(line)) {
      if (open) menu.push_back(std::move(group));
      open = false;
      if (menu.size() >= JImgMenuArray::kMaxGroups) {
        cut = true;
        break;
      }
      group.Reset();
      group.SetString(std::string(line.substr(3)));
      open = true;
      continue;
    }
    if (!open || line.empty()) continue;
    if (group.m_aButtons.size() >= JImgMenuArray::kMaxGroupButtons) {
      cut = true;
      continue;
    }
    if (buttons >= JImgMenuArray::kMaxButtons) {
      cut = true;
      break;
    }
    CStringOpr::SpliteStrToAry(std::string(line), "|", f);
    CJButtonParam b;
    if (bResolve) {
      std::string params;
      const std::string file = CStringOpr::SpliteString(f[0], "?", &params);
      for (char& c : params)
        if (c == '&') c = ';';
      b.m_sCommand = params;
      b.m_sName = CStringOpr::GetAbsolutePath(file, path);
      if (b.m_sName.empty()) b.m_sName = file;
      if (f.size() >= 2) b.m_sCaption = f[1];
      if (b.m_sCaption.empty()) b.m_sCaption = b.m_sName;
    } else {
      b.m_sName = f[0];
      if (f.size() >= 2) b.m_sCaption = f[1];
    }
    if (f.size() >= 3) b.m_sInfo = f[2];
    if (f.size() >= 4) b.m_sBitmap2 = f[3];
    if (f.size() >= 5) b.m_sBitmap = f[4];
    group.m_aButtons.push_back(std::move(b));
    ++buttons;
  }
  if (!more) return 0;
  if (open && !group.m_aButtons.empty()) menu.push_back(std::move(group));
  // Growth left room for twice the buttons; a menu is kept for as long as it is shown.
  for (JImgMenuItem& g : menu) g.m_aButtons.shrink_to_fit();
  menu.shrink_to_fit();
  if (cut)
    plat::Ui().MessageBox(plat::CFormat(JImgMenuArray::kTooManyText, path.c_str(),
                                        static_cast<int>(JImgMenuArray::kMaxGroups),
                                        static_cast<int>(JImgMenuArray::kMaxGroupButtons),
                                        static_cast<int>(JImgMenuArray::kMaxButtons)),
                          "", plat::MB_OK | plat::MB_ICONWARNING);
  menu.m_sFilePath = path;
  if (menu.empty()) return 0;
  if (bPreview && bResolve) menu.GetAllPreview(1);
  return 1;
}

}  // namespace

int JImgMenuArray::LoadToolbarLines(const std::vector<std::string>& lines,
                                    const std::string& path, int bResolve, int bPreview) {
  std::size_t i = 0;
  auto next = [&](std::string_view& line) {
    if (i >= lines.size()) return false;
    line = lines[i++];
    return true;
  };
  return ParseMenu(*this, next, path, bResolve, bPreview);
}

namespace {

// The file's text with what the reader keeps of the menu: no more groups, buttons of a
// group or buttons in all than it reads, so a menu read back is the menu written. What
// is left out is counted into the non-null counts.
std::string MenuText(const JImgMenuArray& menu, std::size_t* groupsLeft, std::size_t* buttonsLeft) {
  std::string t = menu.m_sMenuName + "," + std::to_string(menu.m_nCurGroup) + "\r\n";
  t += "\r\n";
  t += "//说明\r\n";
  t += "//文件第一行表示菜单窗口名称，上次选择的分组\r\n";
  t += "//***分组名称|分组提示文字|行数|列数|行宽|列高|当前选择项|白底0\\黑底1|黑白0\\彩色1|显示提示\r\n";
  t += "//文件路径（可为菜单文件的相对路径，如：..\\例子\\x.qcf）|文件提示文字|运行第几个动作[默认1]|是否直接运行|是否关闭菜单\r\n";
  t += "\r\n";
  std::size_t groups = 0, buttons = 0, groupsOut = 0, buttonsOut = 0;
  for (const JImgMenuItem& g : menu) {
    if (groups >= JImgMenuArray::kMaxGroups || buttons >= JImgMenuArray::kMaxButtons) {
      ++groupsOut;
      buttonsOut += g.m_aButtons.size();
      continue;
    }
    ++groups;
    t += "***" + g.GetString() + "\r\n";
    const std::size_t room = std::min(JImgMenuArray::kMaxGroupButtons, JImgMenuArray::kMaxButtons - buttons);
    const std::size_t n = std::min(room, g.m_aButtons.size());
    for (std::size_t i = 0; i < n; ++i) t += JImgMenuItem::ButtonLine(g.m_aButtons[i]) + "\r\n";
    buttons += n;
    buttonsOut += g.m_aButtons.size() - n;
    t += "\r\n";
  }
  if (groupsLeft) *groupsLeft = groupsOut;
  if (buttonsLeft) *buttonsLeft = buttonsOut;
  return t;
}

}  // namespace

std::string JImgMenuArray::ToText() const { return MenuText(*this, nullptr, nullptr); }

int JImgMenuArray::SaveToolbarFile(const std::string& path) const {
  std::size_t groups = 0, buttons = 0;
  const std::string text = MenuText(*this, &groups, &buttons);
  if (!plat::WriteFileAtomic(path, Encode(text, Enc::kGbk))) return 0;
  if (groups || buttons)
    plat::Ui().MessageBox(plat::CFormat(kCutText, path.c_str(), static_cast<int>(kMaxGroups),
                                        static_cast<int>(kMaxGroupButtons), static_cast<int>(kMaxButtons),
                                        static_cast<int>(buttons), static_cast<int>(groups)),
                          "", plat::MB_OK | plat::MB_ICONWARNING);
  return 1;
}

int JImgMenuArray::SaveToolbarPostion(const std::string& path) const {
  std::string data;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) ||
      std::filesystem::file_size(path, ec) > kMaxFileBytes ||
      !plat::ReadFileHead(path, data, kMaxFileBytes + 1) || data.size() > kMaxFileBytes)
    return 0;
  std::string text;
  Enc enc = Enc::kGbk;
  if (!Decode(data, text, enc)) return 0;
  // Lines as the reader splits them, each written back with its own line end; only the
  // header and the group lines whose position changed are rewritten.
  LineCursor next(text);
  std::string_view line, ending;
  if (!next(line, &ending)) return 0;
  std::string out;
  out.reserve(text.size() + 64);
  std::string name;
  int fileGroup = 0;
  ParseHeader(std::string(line), name, &fileGroup);
  const bool headerHasGroup = line.find(',') != std::string_view::npos;
  if (headerHasGroup && fileGroup == m_nCurGroup)
    out += line;
  else
    out += name + "," + std::to_string(m_nCurGroup);
  out += ending;
  int g = 0;
  while (next(line, &ending)) {
    if (IsGroupLine(line)) {
      JImgMenuItem parsed;
      parsed.SetString(std::string(line.substr(3)));
      const bool ours = g < GetSize() && (*this)[g].m_sGroupName == parsed.m_sGroupName;
      ++g;
      if (ours && parsed.m_nCurSel != (*this)[g - 1].m_nCurSel) {
        parsed.m_nCurSel = (*this)[g - 1].m_nCurSel;
        out += "***" + parsed.GetString();
        out += ending;
        continue;
      }
    }
    out += line;
    out += ending;
  }
  const std::string bytes = Encode(out, enc);
  if (bytes == data) return 1;
  return plat::WriteFileAtomic(path, bytes) ? 1 : 0;
}

void JImgMenuArray::GetAllPreview(int reread) {
  for (JImgMenuItem& g : *this) g.GetAllPreview(reread);
}
