// A download with the progress window: https only, written beside the target and
// renamed over it when complete, the password handed to the transfer and nowhere else.
#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "QuorCtrl/window/CWndOpr.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

struct Transfer {
  FILE* out = nullptr;
  bool cancelled = false;
};

size_t WriteBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  return std::fwrite(data, size, n, t->out) * size;
}

int OnProgress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  const int64_t pct = total > 0 ? done * 100 / total : 0;
  if (!plat::Ui().ProgressStep(pct, std::string())) {
    t->cancelled = true;
    return 1;
  }
  return 0;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

// The target file: absolute, no "..", an existing folder, inside folder when given.
bool TargetAllowed(const std::string& file, const std::string& folder, std::string& why) {
  const fs::path p(file);
  if (file.empty() || !p.is_absolute()) return why = "the target is not an absolute path", false;
  for (const auto& part : p)
    if (part == "..") return why = "the target path climbs with ..", false;
  if (!p.has_filename()) return why = "the target names no file", false;
  std::error_code ec;
  const fs::path dir = fs::canonical(p.parent_path(), ec);
  if (ec) return why = "the target folder does not exist", false;
  if (!folder.empty()) {
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return why = "the chosen folder does not exist", false;
    auto r = root.begin();
    auto d = dir.begin();
    for (; r != root.end(); ++r, ++d)
      if (d == dir.end() || *r != *d) return why = "the target lies outside the chosen folder", false;
  }
  return true;
}

// The address as shown to a person: without credentials written into it.
std::string Shown(const std::string& address) {
  const size_t start = address.find("://");
  if (start == std::string::npos) return address;
  const size_t end = address.find_first_of("/?#", start + 3);
  const size_t at = address.rfind('@', end == std::string::npos ? address.size() : end);
  if (at == std::string::npos || at < start) return address;
  return address.substr(0, start + 3) + address.substr(at + 1);
}

}  // namespace

int CWndOpr::DownLoadFile(const std::string& address, const std::string& file,
                          const std::string& user, const std::string& password,
                          const std::string& folder) {
  if (!StartsWithNoCase(address, "https://")) {
    plat::Ui().MessageBox("只能从 https 地址下载：" + Shown(address), "", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  std::string why;
  if (!TargetAllowed(file, folder, why)) {
    plat::Ui().MessageBox("无法保存下载的文件：" + file + "\n" + why, "", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  std::string part;
  const int fd = plat::OpenTempBeside(file, part);
  Transfer t;
  t.out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!t.out) {
    if (fd >= 0) plat::AbandonTempBeside(fd, part);
    plat::Ui().MessageBox("无法保存下载的文件：" + file, "", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  CURL* e = curl_easy_init();
  if (!e) {
    std::fclose(t.out);
    std::remove(part.c_str());
    return 0;
  }
  curl_easy_setopt(e, CURLOPT_URL, address.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  if (!user.empty()) {
    curl_easy_setopt(e, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
    // Credentials go to the first host only, never to a redirect target.
    curl_easy_setopt(e, CURLOPT_UNRESTRICTED_AUTH, 0L);
  }
  plat::Ui().ProgressBegin("Download", Shown(address), 100);
  const CURLcode rc = curl_easy_perform(e);
  plat::Ui().ProgressEnd();
  curl_easy_cleanup(e);
  const bool written = std::fclose(t.out) == 0;
  if (rc != CURLE_OK || !written) {
    std::remove(part.c_str());
    if (!t.cancelled) {
      // The address is shown, the credentials never.
      plat::Ui().MessageBox(std::string("下载失败：") + Shown(address) + "\n" + curl_easy_strerror(rc), "",
                            plat::MB_OK | plat::MB_ICONERROR);
    }
    return 0;
  }
  std::error_code ec;
  fs::rename(part, file, ec);
  if (ec) {
    std::remove(part.c_str());
    plat::Ui().MessageBox("无法保存下载的文件：" + file, "", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  return 1;
}
