/*
 * Keeps two host programs in step with the settings file. Scan reads the Addins section into one
 * record per host, and Apply writes each load flag back before it changes the host's own files.
 * One host gets an add-in manifest copied from a template or deleted; the other gets a line added
 * to, rewritten in or removed from its configuration file. SetAllLoad and Apply work on the
 * records already in the array, so a Scan has to fill it first. Separately, running processes can
 * be found by executable name through /proc.
 */
#include "QuorvidSetup/SetupAddins.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "QuorvidSetup/SetupUpdate.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace {

// Compared with text that has been through Lower, so it must stay in lower case to match.
const char kMarker[] = "quorvidms.ma";

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Ini(const char* key, const char* def) {
  char buf[4096] = {0};
  plat::GetPrivateProfileString("Addins", key, def, buf, sizeof buf, SetupUpdateSettings::SettingsFile().c_str());
  return buf;
}

}  // namespace

JHostProductArray::~JHostProductArray() = default;

std::string JHostProduct::GetDisplayName() const {
  // Name and version are joined by an underscore, and trailing underscores are dropped: version
  // "2020" gives "Autodesk Revit_2020", an empty version just the name.
  std::string s = m_sProductName;
  if (!m_sVersion.empty()) s += "_" + m_sVersion;
  while (!s.empty() && s.back() == '_') s.pop_back();
  return s;
}

void JHostProductArray::Scan() {
  // Without this a second Scan would append the same hosts again.
  clear();
  JHostProduct revit;
  revit.m_nHostKind = 0;
  revit.m_sProductName = "Autodesk Revit";
  revit.m_sVersion = Ini("RevitVersion", "");
  revit.m_sAddinPath = Ini("RevitAddinsFolder", "");
  // Just the exact text "1" turns loading on; a missing key reads as "0".
  revit.m_bLoad = Ini("Revit", "0") == "1";
  push_back(revit);
  JHostProduct ms;
  ms.m_nHostKind = 1;
  ms.m_sProductName = "Bentley MicroStation";
  ms.m_sAddinPath = Ini("PersonalUcf", "");
  ms.m_bLoad = Ini("MicroStation", "0") == "1";
  push_back(ms);
}

void JHostProductArray::SetAllLoad(int on) {
  for (JHostProduct& h : *this) h.m_bLoad = on;
}

bool JHostProductArray::Apply(const std::string& installFolder, std::string& why) const {
  const std::string file = SetupUpdateSettings::SettingsFile();
  plat::MakeDirs(plat::ConfigDir());
  bool ok = true;
  for (const JHostProduct& h : *this) {
    // The write stands left of "&& ok", so it still runs after an earlier failure, while one
    // failure keeps the result false.
    ok = plat::WritePrivateProfileString("Addins", h.m_nHostKind == 0 ? "Revit" : "MicroStation",
                                         h.m_bLoad ? "1" : "0", file.c_str()) != 0 && ok;
    // With no path the flag is stored but no host file is touched, and that is not a failure.
    if (h.m_sAddinPath.empty()) continue;
    if (h.m_nHostKind == 0) {
      const std::string target = h.m_sAddinPath + "/" + h.m_sVersion + "/#QuorvidForRevit.addin";
      if (h.m_bLoad) {
        if (!CopyAddinTemplate(installFolder + "/Revit/common/#QuorvidForRevit.addin", target,
                               installFolder + "/Revit/" + h.m_sVersion + "/")) {
          why = "无法写入 " + target;
          ok = false;
        }
      } else {
        ::unlink(target.c_str());
      }
    } else if (::access(h.m_sAddinPath.c_str(), F_OK) == 0) {
      if (!EditPersonalUcf(h.m_sAddinPath, installFolder + "/Sys20x64/QuorvidMs.ma", !h.m_bLoad)) {
        why = "无法写入 " + h.m_sAddinPath;
        ok = false;
      }
    }
  }
  return ok;
}

// Reads each source character once, so the ampersands it writes are not escaped again: a&b becomes
// a&amp;b.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  return out;
}

bool CopyAddinTemplate(const std::string& templ, const std::string& target, const std::string& folder) {
  std::string text;
  if (!plat::ReadWholeFile(templ, text)) return false;
  const std::string with = XmlEscape(folder);
  const std::string place = "{InstallPath}";
  // The search resumes after the inserted text, so a folder that itself contains the placeholder
  // cannot make this loop forever.
  for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + with.size()))
    text.replace(at, place.size(), with);
  const std::size_t cut = target.find_last_of('/');
  if (cut != std::string::npos) plat::MakeDirs(target.substr(0, cut));
  return plat::WriteFileAtomic(target, text);
}

namespace {

struct Line {
  std::string text;  // without its end
  std::string end;   // "\r\n", "\n" or "" for a last line without one
};

// Joining text and end of each line gives back the input byte for byte. "a\r\nb" becomes {"a",
// "\r\n"} and {"b", ""}; empty input gives no lines.
std::vector<Line> SplitLines(const std::string& data) {
  std::vector<Line> out;
  std::size_t start = 0;
  while (start < data.size()) {
    const std::size_t nl = data.find('\n', start);
    Line l;
    if (nl == std::string::npos) {
      l.text = data.substr(start);
      start = data.size();
    } else {
      l.text = data.substr(start, nl - start);
      l.end = "\n";
      if (!l.text.empty() && l.text.back() == '\r') {
        l.text.pop_back();
        l.end = "\r\n";
      }
      start = nl + 1;
    }
    out.push_back(l);
  }
  return out;
}

}  // namespace

bool EditPersonalUcf(const std::string& file, const std::string& applicationPath, bool remove) {
  std::string data;
  if (!plat::ReadWholeFile(file, data)) return false;
  std::string app = applicationPath;
  std::replace(app.begin(), app.end(), '\\', '/');
  const std::string wanted = "MS_DGNAPPS > " + app;
  std::vector<Line> lines = SplitLines(data);
  // The file's own line end for a line that is added.
  std::string eol = "\n";
  for (const Line& l : lines)
    if (!l.end.empty()) {
      eol = l.end;
      break;
    }
  bool kept = false;
  // Going from last to first keeps the indexes still to be visited valid after an erase. It also
  // means the last matching line is the one kept and rewritten, and earlier duplicates are
  // removed.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (Lower(lines[i].text).find(kMarker) == std::string::npos) continue;
    if (remove || kept) {
      lines.erase(lines.begin() + static_cast<long>(i));
    } else {
      lines[i].text = wanted;
      kept = true;
    }
  }
  if (!remove && !kept) {
    // Without an end on the old last line, the added line would run on from it.
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
    lines.push_back({wanted, eol});
  }
  std::string out;
  for (const Line& l : lines) out += l.text + l.end;
  // An edit that changes nothing succeeds without writing, for example a removal when no line
  // matches.
  if (out == data) return true;
  return plat::WriteFileAtomic(file, out);
}

bool IsPersonalUcfOn(const std::string& file) {
  std::string data;
  return plat::ReadWholeFile(file, data) && Lower(data).find(kMarker) != std::string::npos;
}

std::vector<int> FindProcesses(const std::string& name) {
  std::vector<int> out;
  DIR* d = ::opendir("/proc");
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    // atoi gives 0 for entries such as "self", so just the numbered process folders pass.
    const int pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    char buf[4096];
    const std::string link = std::string("/proc/") + e->d_name + "/exe";
    // readlink adds no terminator, so the length comes from its result. Processes that have ended
    // or may not be inspected fail here and are skipped.
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    if (n <= 0) continue;
    std::string exe(buf, static_cast<std::size_t>(n));
    // Linux adds this suffix once the running executable has been deleted or replaced; cutting it
    // off lets such a process still match.
    const std::string tail = " (deleted)";
    if (exe.size() > tail.size() && exe.compare(exe.size() - tail.size(), tail.size(), tail) == 0)
      exe.resize(exe.size() - tail.size());
    const std::size_t slash = exe.find_last_of('/');
    if (exe.substr(slash + 1) == name) out.push_back(pid);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}
