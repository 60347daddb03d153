/*
 * Checks that a settings file can be read and is well formed before its contents are used. Check
 * reads a bounded number of bytes, converts them to UTF-8 and tests one line after another,
 * stopping at the first damaged one. It reports through its result, the line number and a message,
 * and changes no settings itself.
 */
#include "QuorFrame/COptionFileCheck.h"

#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"

namespace {

// No settings file is this large; a larger one is not read at all (as the settings
// readers refuse it), so a chosen device or huge file costs no more than this.
constexpr std::size_t kMaxOptionFileBytes = std::size_t{16} << 20;

// The byte order mark decides the encoding; without one the text is taken as multibyte. With FF FE
// the bytes 41 00 become 0x0041, with FE FF the same unit is stored as 00 41. An odd last byte is
// dropped.
std::string Decode(const std::string& bytes) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF))) {
    const bool le = b(0) == 0xFF;
    std::u16string u;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      u.push_back(static_cast<char16_t>(le ? (b(i) | (b(i + 1) << 8)) : ((b(i) << 8) | b(i + 1))));
    return plat::Utf16ToUtf8(u);
  }
  if (bytes.size() >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) return bytes.substr(3);
  return plat::MultibyteToUtf8(bytes);
}

std::string TrimOptionLine(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(a, e - a + 1);
}

// Control characters are tested before trimming. Blank lines and comments pass, a section needs a
// name ("[a]" passes, "[]" does not), and other lines need a key before "="; the value may be
// empty.
bool LineIsSound(const std::string& raw) {
  if (raw.find('\0') != std::string::npos) return false;
  for (unsigned char c : raw)
    if (c < 0x20 && c != '\t' && c != '\r') return false;
  const std::string line = TrimOptionLine(raw);
  if (line.empty() || line[0] == ';' || line[0] == '#') return true;
  if (line[0] == '[') return line.size() > 2 && line.back() == ']';
  const size_t eq = line.find('=');
  return eq != std::string::npos && !TrimOptionLine(line.substr(0, eq)).empty();
}

}  // namespace

// On failure nLine is the damaged line counted from 1, or 0 when the file was unreadable or too
// large.
int COptionFileCheck::Check(const std::string& sFile, int& nLine, std::string& sMessage) {
  nLine = 0;
  sMessage.clear();
  std::string bytes;
  // One byte beyond the limit is requested, so a file of exactly the limit can be told from a
  // larger one.
  if (!plat::ReadFileHead(sFile, bytes, kMaxOptionFileBytes + 1)) {
    sMessage = plat::CFormat("无法读取配置文件 %s，当前设置未改变。", sFile.c_str());
    return 0;
  }
  if (bytes.size() > kMaxOptionFileBytes) {
    sMessage = plat::CFormat("配置文件 %s 大于 %d MB，不是配置文件，当前设置未改变。", sFile.c_str(),
                             static_cast<int>(kMaxOptionFileBytes >> 20));
    return 0;
  }
  const std::string text = Decode(bytes);
  size_t pos = 0;
  int n = 0;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    const size_t end = nl == std::string::npos ? text.size() : nl;
    ++n;
    if (!LineIsSound(text.substr(pos, end - pos))) {
      nLine = n;
      sMessage = plat::CFormat("配置文件 %s 第 %d 行已损坏，当前设置未改变。", sFile.c_str(), n);
      return 0;
    }
    pos = end + 1;
  }
  return 1;
}
