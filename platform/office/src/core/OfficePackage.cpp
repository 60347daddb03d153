/*
 * Carries out the save and open steps that workbooks and documents share. SavePackage hands over
 * to SavePackageAs, which picks the way by the ending: the legacy one through a temporary native
 * file and ConvertWithLibreOffice, native ones straight through the writer, others through the
 * extra writer if there is one. The package's name and saved mark change only after success; a
 * failure leaves them alone and puts its reason into the application, if one is given.
 * OpenablePath, FileHead and IsLegacyCompoundFile serve the opening side.
 */
#include "OfficePackage.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace plat::office {

std::string PackageFullName(const PackageData* p) {
  if (!p) return std::string();
  return p->fullName.empty() ? p->newName : p->fullName;
}

std::string PackageName(const std::string& fullName) {
  const size_t s = fullName.find_last_of('/');
  return s == std::string::npos ? fullName : fullName.substr(s + 1);
}

std::string LowerExt(const std::string& path) {
  std::string e = fs::path(path).extension().string();
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

bool SavePackageAs(PackageData& p, PackageApp* app, const std::string& path, const PackageFormat& f,
                   const PackageWriter& write, const ExtraWriter& extra) {
  if (path.empty()) return false;
  std::string target = path, why;
  for (char& c : target)
    if (c == '\\') c = '/';
  const std::string ext = LowerExt(target);
  bool ok = false, handled = false;
  if (ext == f.legacyExt) {
    // Written in the native form first, then converted.
    std::string tmp = UniqueTempPath(f.tempStem, f.nativeExt), conv;
    // The conversion runs only when the native file was written, so why keeps the reason of the
    // first step that failed. Adding 1 skips the dot, as the converter takes "xls", not ".xls".
    ok = write(tmp, why) && ConvertWithLibreOffice(tmp, f.legacyExt + 1, conv, why);
    std::error_code ec;
    if (ok) {
      std::string bytes;
      ok = ReadWholeFile(conv, bytes) && WriteFileAtomic(target, bytes);
      if (!ok) why = "cannot write " + target;
      fs::remove(conv, ec);
    }
    fs::remove(tmp, ec);
  } else if (std::find(f.nativeEnds.begin(), f.nativeEnds.end(), ext) != f.nativeEnds.end()) {
    ok = write(target, why);
  } else if (extra && (ok = extra(target, ext, handled, why), handled)) {
  } else {
    // Reached when there is no extra writer or it left handled unset. Its handled mark decides,
    // not its result, so a failed extra save keeps its own reason.
    ok = false;
    why = std::string("cannot save a ") + f.noun + " as \"" + ext + "\": " + f.choices;
  }
  if (!ok) {
    if (app) app->Fail(why);
    return false;
  }
  // Stored as an absolute path, so a later change of the working directory does not move the
  // package's file.
  p.fullName = fs::absolute(target).lexically_normal().string();
  p.saved = true;
  return true;
}

bool SavePackage(PackageData& p, PackageApp* app, const PackageFormat& f, const PackageWriter& write,
                 const ExtraWriter& extra) {
  if (p.fullName.empty()) {
    if (app) app->Fail(std::string("the ") + f.noun + " has no file yet");
    return false;
  }
  return SavePackageAs(p, app, p.fullName, f, write, extra);
}

std::string OpenablePath(const std::string& path, const char* noun, PackageApp* app) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  std::error_code ec;
  if (p.empty() || !fs::is_regular_file(p, ec)) {
    if (app) app->Fail(std::string("cannot find the ") + noun + " \"" + path + "\"");
    return std::string();
  }
  return fs::absolute(p, ec).lexically_normal().string();
}

std::string FileHead(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string head(n, '\0');
  in.read(head.data(), static_cast<std::streamsize>(n));
  // A file shorter than n gives a shorter text, and one that cannot be read gives an empty one.
  head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return head;
}

bool IsLegacyCompoundFile(const std::string& head) {
  return head.size() >= 8 && head.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0;
}

}  // namespace plat::office
