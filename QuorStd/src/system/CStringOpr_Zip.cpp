#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "QuorStd/CStringOpr.h"
#include "QuorStd/ZipKit.h"
#include "core/StdText.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

using quorstd_detail::Slashes;

// A fresh name beside path, so the final rename stays on one file system.
std::string TempBeside(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) return std::string();
  std::string temp;
  const int fd = plat::OpenTempBeside(p.string(), temp);
  if (fd < 0) return std::string();
  ::close(fd);
  return temp;
}

void RemoveStale(const std::string& path) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

}  // namespace

int CStringOpr::IsZipFile(const std::string& path) {
  std::FILE* f = std::fopen(plat::CFile::ResolvePath(path).c_str(), "rb");
  if (!f) return 0;
  struct stat st {};
  unsigned char sig[4];
  bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && std::fread(sig, 1, 4, f) == 4;
  std::fclose(f);
  return ok && sig[0] == 0x50 && sig[1] == 0x4B && sig[2] == 0x03 && sig[3] == 0x04 ? 1 : 0;
}

int CStringOpr::ZipFile(const std::string& source, const std::string& archive) {
  const std::string src = plat::CFile::ResolvePath(source);
  const std::string dst = Slashes(archive);
  std::error_code ec;
  if (!fs::is_regular_file(src, ec) || dst.empty()) {
    RemoveStale(dst);
    return 0;
  }
  const auto srcSize = static_cast<int64_t>(fs::file_size(src, ec));
  std::string temp = ec ? std::string() : TempBeside(dst);
  bool ok = !temp.empty();
  if (ok) {
    HZIP h = CreateZipZ(temp, 0, ZIP_FILENAME);
    ok = h != nullptr;
    if (ok) {
      ok = ZipAdd(h, "file.dat", src, 0, ZIP_FILENAME) == ZR_OK;
      ok = CloseZipZ(h) == ZR_OK && ok;
    }
  }
  // The source goes only once the closed archive reads back with the whole file in it.
  if (ok) {
    HZIP r = OpenZipU(temp, 0, ZIP_FILENAME);
    ZIPENTRY count, first;
    ok = r && GetZipItemW(r, -1, &count) == ZR_OK && count.index == 1 && GetZipItemW(r, 0, &first) == ZR_OK &&
         first.name == "file.dat" && first.uncSize == srcSize;
    if (r) CloseZipU(r);
  }
  if (ok) ok = std::rename(temp.c_str(), dst.c_str()) == 0;
  if (!ok) {
    if (!temp.empty()) ::unlink(temp.c_str());
    RemoveStale(dst);
    return 0;
  }
  // Packed in place (the archive path names the source): the archive is what remains.
  if (!fs::equivalent(src, dst, ec)) fs::remove(src, ec);
  return 1;
}

int CStringOpr::UnZipFile(const std::string& archive, const std::string& target) {
  const std::string dst = Slashes(target);
  HZIP h = OpenZipU(plat::CFile::ResolvePath(archive), 0, ZIP_FILENAME);
  std::string temp = h && !dst.empty() ? TempBeside(dst) : std::string();
  bool ok = false;
  if (h && !temp.empty()) {
    ZIPENTRY count, first;
    // The entry is written only when it fits the unpacking budget of the target's folder.
    ok = GetZipItemW(h, -1, &count) == ZR_OK && count.index > 0 && GetZipItemW(h, 0, &first) == ZR_OK &&
         !first.folder && first.uncSize >= 0;
    const uint64_t budget = ok ? UnzipBudget(fs::path(temp).parent_path().string()) : 0;
    if (ok && static_cast<uint64_t>(first.uncSize) > budget) {
      // A run without a window has no other way to learn why nothing came out.
      plat::Ui().Diagnostic(plat::CFormat(
          "UnZipFile: %s would unpack to %.1f MB, more than the %.1f MB allowed (setting "
          "UnzipLimitMB of section Files, free space); nothing was written",
          archive.c_str(), first.uncSize / 1048576.0, budget / 1048576.0));
      ok = false;
    }
    ok = ok && UnzipItem(h, 0, temp, 0, ZIP_FILENAME) == ZR_OK;
    if (ok) ok = std::rename(temp.c_str(), dst.c_str()) == 0;
  }
  if (h) CloseZipU(h);
  if (!temp.empty() && !ok) ::unlink(temp.c_str());
  if (!ok) RemoveStale(dst);
  return ok ? 1 : 0;
}
