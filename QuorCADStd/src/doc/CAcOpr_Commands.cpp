// Commands typed into the host and the host's system variables.
#include <cmath>
#include <cstdint>
#include <limits>

#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/HostMainWindow.h"
#include "cadhost/acedads.h"
#include "platform/Encoding.h"

namespace {

// Characters that act as keys or end a line at the command line: C0 and C1 controls,
// DEL, and the Unicode line and paragraph separators.
bool IsControl(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The suite's plug-ins' prefixes, and QD_ of the drawing plug-in its table frame asks
// to draw.
bool IsCommandWord(const std::string& word) {
  if (word.size() < 4) return false;
  const std::string prefix = word.substr(0, 3);
  if (prefix != "QR_" && prefix != "QC_" && prefix != "QS_" && prefix != "QD_") return false;
  for (char c : word.substr(3))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

int Read(const std::string& name, resbuf& rb) {
  rb.restype = RTNONE;
  return name.empty() ? RTERROR : acedGetVar(name.c_str(), &rb);
}

void Release(resbuf& rb) {
  if (rb.restype == RTSTR && rb.resval.rstring) acutDelString(rb.resval.rstring);
}

bool IsPointKind(int type) { return type == RTPOINT || type == RT3DPOINT; }

}  // namespace

void CAcOpr::SendAcadCommand(std::string text) {
  const std::u16string chars = plat::Utf8ToUtf16(text);
  plat::COPYDATASTRUCT cds;
  cds.dwData = 1;
  cds.cbData = static_cast<std::uint32_t>((chars.size() + 1) * 2);
  cds.lpData = const_cast<char16_t*>(chars.c_str());
  plat::HWND main = adsw_acadMainWnd();
  plat::SendMessageW(main, plat::WM_COPYDATA, reinterpret_cast<plat::WPARAM>(main),
                     reinterpret_cast<plat::LPARAM>(&cds));
}

void CAcOpr::SendAcadCommand(int character) {
  if (character <= 0 || character > 0xFFFF) return;
  const char16_t chars[2] = {static_cast<char16_t>(character), 0};
  plat::COPYDATASTRUCT cds;
  cds.dwData = 1;
  cds.cbData = 4;
  cds.lpData = const_cast<char16_t*>(chars);
  plat::HWND main = adsw_acadMainWnd();
  plat::SendMessageW(main, plat::WM_COPYDATA, reinterpret_cast<plat::WPARAM>(main),
                     reinterpret_cast<plat::LPARAM>(&cds));
}

bool CAcOpr::HasKeyCharacters(const std::string& text) {
  for (char32_t c : plat::Utf8ToUtf32(text))
    if (IsControl(c) || c == 0xFFFD) return true;
  return false;
}

// A space ends an answer at the command line, so a word after the command that it does
// not read would run as a command of its own: no argument may name a command the host
// knows (the suite's own too), start an expression or run transparently.
bool IsHarmlessArgument(const std::string& word) {
  if (word.empty()) return true;
  if (word[0] == '(' || word[0] == '\'') return false;
  std::string name = word;
  while (!name.empty() && (name[0] == '_' || name[0] == '.')) name.erase(0, 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return !acedRegCmds->lookupGlobalCmd(name.c_str()) && !acedRegCmds->lookupLocalCmd(name.c_str());
}

bool CAcOpr::IsSuiteCommand(const std::string& text) {
  if (HasKeyCharacters(text)) return false;
  std::vector<std::string> words;
  AnalyseCommand(text, words);
  if (words.empty() || !IsCommandWord(words[0])) return false;
  for (std::size_t i = 1; i < words.size(); ++i)
    if (words[i].find('"') == std::string::npos && !IsHarmlessArgument(words[i])) return false;
  return true;
}

int CAcOpr::ExecuteCommand(std::string command) {
  if (!command.empty() && !IsSuiteCommand(command)) {
    acutPrintf("\n命令被拒绝: 只发送本套件的命令(QR_/QC_/QS_/QD_), 不含控制字符。");
    return 0;
  }
  EnableCAD();
  SendAcadCommand(27);
  if (command.empty()) return 1;
  SendAcadCommand(command);
  SendAcadCommand(13);
  return 1;
}

void CAcOpr::EnableCAD() {
  if (AcadMainFrame* frame = acedGetAcadFrame()) frame->BringToFront();
}

int CAcOpr::IsRunningCmd() {
  int active = 0;
  if (GetVar("CMDACTIVE", active) != RTNORM || active != 1) return 0;
  std::string names;
  if (GetVar("CMDNAMES", names) != RTNORM) return 1;
  for (char& c : names) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return names.find("matchprop") == std::string::npos ? 1 : 0;
}

void CAcOpr::AnalyseCommand(std::string text, std::vector<std::string>& words) {
  words.clear();
  std::size_t start = 0, pos = text.find(' ');
  while (pos != std::string::npos) {
    std::string word = text.substr(start, pos - start);
    const std::size_t q = word.find('"');
    if (q != std::string::npos) {
      const std::size_t close = text.find('"', start + q + 1);
      const std::size_t sep = close == std::string::npos ? close : text.find(' ', close);
      if (sep == std::string::npos) break;  // the rest is the last word
      pos = sep;
      word = text.substr(start, pos - start);
    }
    words.push_back(word);
    start = pos + 1;
    pos = text.find(' ', start);
  }
  if (start < text.size()) words.push_back(text.substr(start));
}

int CAcOpr::Hilight(AcDbObjectId id) {
  if (id.isNull() || !id.isValid() || id.isErased()) return 0;
  if (!ActiveDoc(id.database())) return 0;
  ads_name ent, ss;
  if (acdbGetAdsName(ent, id) != Acad::eOk) return 0;
  if (acedSSAdd(ent, nullptr, ss) != RTNORM) return 0;
  const int r = acedSSSetFirst(ss, nullptr);
  acedSSFree(ss);
  return r == RTNORM ? 1 : 0;
}

int CAcOpr::GetVar(std::string name, int& value) {
  resbuf rb;
  const int r = Read(name, rb);
  if (r != RTNORM) return r;
  if (rb.restype == RTSHORT) value = rb.resval.rint;
  else if (rb.restype == RTLONG) value = rb.resval.rlong;
  else {
    Release(rb);
    return RTREJ;
  }
  return RTNORM;
}

int CAcOpr::GetVar(std::string name, double& value) {
  resbuf rb;
  const int r = Read(name, rb);
  if (r != RTNORM) return r;
  switch (rb.restype) {
    case RTREAL: value = rb.resval.rreal; return RTNORM;
    case RTSHORT: value = rb.resval.rint; return RTNORM;
    case RTLONG: value = rb.resval.rlong; return RTNORM;
    default: Release(rb); return RTREJ;
  }
}

int CAcOpr::GetVar(std::string name, std::string& value) {
  resbuf rb;
  const int r = Read(name, rb);
  if (r != RTNORM) return r;
  if (rb.restype != RTSTR) return RTREJ;
  value = rb.resval.rstring ? rb.resval.rstring : "";
  Release(rb);
  return RTNORM;
}

int CAcOpr::GetVar(std::string name, double (&value)[3]) {
  resbuf rb;
  const int r = Read(name, rb);
  if (r != RTNORM) return r;
  if (!IsPointKind(rb.restype)) {
    Release(rb);
    return RTREJ;
  }
  for (int i = 0; i < 3; ++i) value[i] = rb.resval.rpoint[i];
  if (rb.restype == RTPOINT) value[2] = 0;
  return RTNORM;
}

int CAcOpr::GetVar(std::string name, AcGePoint3d& point) {
  double p[3] = {0, 0, 0};
  const int r = GetVar(std::move(name), p);
  point = AcGePoint3d(p[0], p[1], p[2]);
  return r;
}

int CAcOpr::SetVar(std::string name, std::string value) {
  if (name.empty()) return RTERROR;
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSTR;
  rb.resval.rstring = value.data();
  return acedSetVar(name.c_str(), &rb);
}

int CAcOpr::SetVar(std::string name, int value) {
  resbuf rb;
  const int r = Read(name, rb);
  if (r != RTNORM) return r;
  switch (rb.restype) {
    case RTSHORT:
      if (value < std::numeric_limits<short>::min() || value > std::numeric_limits<short>::max()) return RTREJ;
      rb.resval.rint = static_cast<short>(value);
      break;
    case RTLONG: rb.resval.rlong = value; break;
    case RTREAL: rb.resval.rreal = static_cast<double>(value); break;
    default: Release(rb); return RTREJ;
  }
  rb.rbnext = nullptr;
  return acedSetVar(name.c_str(), &rb);
}

int CAcOpr::SetVar(std::string name, double value) {
  resbuf rb;
  const int r = Read(name, rb);
  if (r != RTNORM) return r;
  if (!std::isfinite(value)) {
    Release(rb);
    return RTREJ;
  }
  switch (rb.restype) {
    case RTREAL: rb.resval.rreal = value; break;
    case RTSHORT:
      // Only a whole number in range becomes an integer variable.
      if (std::floor(value) != value || value < std::numeric_limits<short>::min() ||
          value > std::numeric_limits<short>::max())
        return RTREJ;
      rb.resval.rint = static_cast<short>(value);
      break;
    case RTLONG:
      if (std::floor(value) != value || value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max())
        return RTREJ;
      rb.resval.rlong = static_cast<std::int32_t>(value);
      break;
    default: Release(rb); return RTREJ;
  }
  rb.rbnext = nullptr;
  return acedSetVar(name.c_str(), &rb);
}

int CAcOpr::SetVar(std::string name, double (&value)[3]) {
  resbuf rb;
  const int r = Read(name, rb);
  if (r != RTNORM) return r;
  if (!IsPointKind(rb.restype)) {
    Release(rb);
    return RTREJ;
  }
  for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = value[i];
  rb.rbnext = nullptr;
  return acedSetVar(name.c_str(), &rb);
}

int CAcOpr::SetVar(std::string name, AcGePoint3d point) {
  double p[3] = {point.x, point.y, point.z};
  return SetVar(std::move(name), p);
}
