#include "QuorFrame/CQcStoreSite.h"

#include <cstdlib>
#include <filesystem>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/QcsArray.h"
#include "QuorFrame/QcsItem.h"
#include "platform/Encoding.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"
#include "core/FrameText.h"
#include "store/StoreCaption.h"

namespace {

using qcstore::kCaption;

std::string Setting(const char* section, const std::string& key, const std::string& def) {
  std::string value = def;
  plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), section, key, value);
  return value;
}

std::string TrimSiteText(const std::string& s) {
  const char* ws = " \t\r\n";
  const std::size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

struct Origin {
  std::string scheme, host, port;
  bool userInfo = false;
};

// Scheme, host and port of an http(s) address; false for anything else.
bool OriginOf(const std::string& url, Origin& o) {
  const std::size_t sep = url.find("://");
  if (sep == std::string::npos) return false;
  o.scheme = plat::AsciiLower(url.substr(0, sep));
  if (o.scheme != "http" && o.scheme != "https") return false;
  const std::size_t end = url.find_first_of("/?#\\", sep + 3);
  std::string authority =
      url.substr(sep + 3, end == std::string::npos ? std::string::npos : end - sep - 3);
  const std::size_t at = authority.rfind('@');
  o.userInfo = at != std::string::npos;
  if (o.userInfo) authority = authority.substr(at + 1);
  std::string host = authority, port;
  if (!host.empty() && host[0] == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos) return false;
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
  } else {
    const std::size_t colon = host.rfind(':');
    if (colon != std::string::npos) {
      port = host.substr(colon);
      host = host.substr(0, colon);
    }
  }
  if (!port.empty()) {
    port = port.substr(1);
    for (char c : port)
      if (c < '0' || c > '9') return false;
  }
  if (port.empty()) port = o.scheme == "https" ? "443" : "80";
  o.host = plat::AsciiLower(host);
  o.port = std::to_string(std::atoi(port.c_str()));
  return !o.host.empty();
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

}  // namespace

std::string CQcStoreSite::Server() {
  std::string s = TrimSiteText(Setting(kSection, kServerKey, kDefaultServer));
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

std::string CQcStoreSite::ServerProblem(const std::string& server) {
  Origin o;
  if (!OriginOf(server, o)) return "商店服务器地址无效：" + server;
  if (o.userInfo) return "商店服务器地址中不能含用户名或密码";
  if (server.find_first_of("?#") != std::string::npos)
    return "商店服务器地址中不能含查询或锚点：" + server;
  for (unsigned char c : server)
    if (c <= 0x20 || c >= 0x7F) return "商店服务器地址中含无效字符：" + server;
  // Packages are code: plain http is accepted only from this machine.
  if (o.scheme != "https" && !IsLoopback(o.host)) return "商店服务器只接受 https 地址：" + server;
  return std::string();
}

std::string CQcStoreSite::CatalogueUrl() { return Server() + "/qcstore/list.txt"; }
std::string CQcStoreSite::StorePage() { return Server() + "/qcstore/index.php#myqc"; }
std::string CQcStoreSite::PackageUrl(const std::string& key) {
  return Server() + "/qcstore/qcdown.php?key=" + UrlEncode(key) + "&downmode=1";
}

bool CQcStoreSite::IsStoreUrl(const std::string& url) {
  Origin a, b;
  if (!OriginOf(url, a) || a.userInfo || !OriginOf(Server(), b)) return false;
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

long CQcStoreSite::TimeoutSeconds() {
  const long n = std::atol(Setting(kSection, kTimeoutKey, "10").c_str());
  return n >= 1 && n <= 600 ? n : 10;
}

std::uint64_t CQcStoreSite::MaxPackageBytes() {
  const long long n = std::atoll(Setting(kSection, kMaxPackageKey, "256").c_str());
  return static_cast<std::uint64_t>(n >= 1 && n <= 65536 ? n : 256) << 20;
}

bool CQcStoreSite::AllowUncheckedPackages() {
  return TrimSiteText(Setting(kSection, kUncheckedKey, "0")) == "1";
}

std::string CQcStoreSite::UrlEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool CQcStoreSite::IsValidKey(const std::string& key) {
  if (key.empty() || key.size() > 128) return false;
  for (char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

bool CQcStoreSite::IsValidZipName(const std::string& name) {
  if (name.size() < 5 || name.size() > 200 || name[0] == '.' || name[0] == ' ') return false;
  if (!plat::EqualsNoCase(name.substr(name.size() - 4), ".zip")) return false;
  if (!plat::IsValidUtf8(name)) return false;
  // Package names are often Chinese, so letters beyond ASCII pass; of ASCII only
  // letters, digits and ". _ -" and blanks do.
  for (unsigned char c : name) {
    if (c >= 0x80) continue;
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-' || c == ' ';
    if (!ok) return false;
  }
  return name.find("..") == std::string::npos;
}

bool CQcStoreSite::ConfirmRun(const QcsItem& item, const std::string& file) {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  if (TrimSiteText(Setting(kSection, kTrustAllKey, "0")) == "1") return true;
  // The group key is the catalogue's text: only a bare name may become a settings key.
  std::string group = IsValidKey(item.m_sGuid) ? item.m_sGuid : item.m_sID;
  if (!IsValidKey(group)) group.clear();
  std::string confirmed;
  if (!group.empty() && plat::ReadProfileString(sett, kTrustedSection, group, confirmed) &&
      confirmed == item.m_sVer && !item.m_sVer.empty())
    return true;
  const std::string text = "“" + item.m_sName + "”（" + item.m_sVer +
                           "）是从商店下载的包，其中的脚本可以读写文件并运行程序。\n" + file +
                           "\n\n只有信任此包的来源时才运行它。现在打开并运行吗？";
  const int answer = plat::Ui().Question(
      text, kCaption, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2, plat::IDNO);
  if (answer == plat::IDYES) {
    // A stamp with control characters is no value of a settings line.
    bool plain = !group.empty();
    for (unsigned char c : item.m_sVer) plain = plain && c >= 0x20;
    if (plain)
      plat::WritePrivateProfileString(kTrustedSection, group.c_str(), item.m_sVer.c_str(),
                                      sett.c_str());
    return true;
  }
  plat::Ui().MessageBox("未打开商店包“" + item.m_sName +
                            "”：尚未确认信任此包。请在窗口中打开它并确认，或在 " + sett + " 的 [" +
                            kSection + "] 中设置 " + kTrustAllKey + "=1 以信任所有商店包。",
                        kCaption, plat::MB_OK | plat::MB_ICONWARNING);
  return false;
}

namespace fs = std::filesystem;

bool CQcStoreSite::ConfirmRunOf(const std::string& file) {
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(fs::path(file), ec);
  if (ec) return true;
  QcsArray local;
  QcsArray::GetLocalQcsList(local);
  for (const QcsItem& item : local) {
    for (const std::string& f : item.m_aFile) {
      std::error_code e2;
      if (fs::weakly_canonical(fs::path(f), e2) == target && !e2) return ConfirmRun(item, file);
    }
  }
  return true;
}

namespace {

// The function library runs a script by its button only once the store has asked about
// the package that holds it.
struct StoreRunConfirmation {
  StoreRunConfirmation() { CRunJImage::SetRunConfirmation(&CQcStoreSite::ConfirmRunOf); }
} g_storeRunConfirmation;

}  // namespace
