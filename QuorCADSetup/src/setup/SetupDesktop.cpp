#include "QuorCADSetup/SetupDesktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/Folders.h"
#include "platform/Opener.h"

namespace fs = std::filesystem;

namespace setupdesk {

namespace {

std::string EnvFolder(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  // A relative folder in these variables is not meant to be used: the default stands.
  if (v && v[0] == '/') return v;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/") + fallback;
}

std::string NoSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Copies from to a fresh file beside to and renames it there, so a font is never seen
// half-written.
bool CopyInto(const fs::path& from, const fs::path& to, std::string& why) {
  std::string data;
  if (!plat::ReadWholeFile(from.string(), data)) {
    why = "cannot be read";
    return false;
  }
  if (!plat::MakeDirs(to.parent_path().string())) {
    why = "the folder " + to.parent_path().string() + " cannot be made";
    return false;
  }
  if (!plat::WriteFileAtomic(to.string(), data)) {
    why = "cannot be written to " + to.string();
    return false;
  }
  return true;
}

void CopyKind(const std::string& folder, const std::string& target, const char* ext, std::vector<std::string>& copied,
              std::vector<std::string>& failed) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (e.is_symlink(ec) || !e.is_regular_file(ec)) continue;
    const fs::path name = e.path().filename();
    if (Lower(name.extension().string()) != ext) continue;
    const fs::path to = fs::path(target) / name;
    if (fs::exists(fs::symlink_status(to, ec))) continue;  // the user's or an earlier copy stays
    std::string why;
    if (CopyInto(e.path(), to, why))
      copied.push_back(name.string());
    else
      failed.push_back(name.string() + ": " + why);
  }
}

bool NeedsQuotes(const std::string& s) {
  if (s.empty()) return true;
  for (char c : s)
    if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos) return true;
  return false;
}

// One argument of an Exec line before the string escapes of the file format.
std::string QuoteArg(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return NeedsQuotes(s) ? "\"" + out + "\"" : out;
}

// A string value of the file format: only the backslash needs its escape here.
std::string StringValue(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

std::string EntryPath(const FileType& t) { return UserDataHome() + "/applications/" + t.entry; }
std::string MimePath(const FileType& t) {
  return UserDataHome() + "/mime/packages/" + std::string(t.entry).substr(0, std::string(t.entry).rfind('.')) + ".xml";
}
std::string MimeAppsPath() { return UserConfigHome() + "/mimeapps.list"; }

// The user's databases; a missing tool leaves them to the desktop's next scan.
void UpdateDatabases() {
  const std::string mime = UserDataHome() + "/mime", apps = UserDataHome() + "/applications";
  for (const char* tool : {"/usr/bin/update-mime-database", "/usr/bin/update-desktop-database"}) {
    if (::access(tool, X_OK) != 0) continue;
    const bool isMime = std::string(tool).find("mime") != std::string::npos;
    const std::string folder = isMime ? mime : apps;
    if (!fs::is_directory(folder)) continue;
    int status = 0;
    plat::StartProgram(tool, {folder}, std::string(), true, &status);
  }
}

// Nothing but section headers and blank lines: a list that says nothing.
bool HoldsNoEntry(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    start = nl + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    if (line[first] == '[' && line.back() == ']') continue;
    return false;
  }
  return true;
}

// Files that hold anything but those named in made.
bool HasOtherFiles(const std::string& folder, const std::vector<std::string>& made) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (std::find(made.begin(), made.end(), name) == made.end()) return true;
  }
  return false;
}

// Files of a given extension in the folder.
bool HasFilesOf(const std::string& folder, const char* ext) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (Lower(e.path().extension().string()) == ext) return true;
  return false;
}

// After our types went: a database that describes nothing any more is what the tools
// made for our types alone, and goes with them (the user's folders are left as they were
// before the suite came); one that still describes the user's own types is brought up
// to date instead.
void TidyDatabases() {
  UpdateDatabases();
  const std::string mime = UserDataHome() + "/mime", apps = UserDataHome() + "/applications";
  std::error_code ec;
  if (fs::is_directory(mime, ec) && !HasFilesOf(mime + "/packages", ".xml")) {
    // What update-mime-database writes from the packages.
    static const std::vector<std::string> made = {"aliases",    "generic-icons", "globs",      "globs2",
                                                  "icons",      "magic",         "mime.cache", "subclasses",
                                                  "treemagic",  "types",         "version",    "XMLnamespaces"};
    for (const char* folder : {"application", "packages"}) {
      const std::string f = mime + "/" + folder;
      if (fs::is_directory(f, ec) && fs::is_empty(f, ec)) fs::remove(f, ec);
    }
    if (!HasOtherFiles(mime, made)) {
      for (const std::string& n : made) fs::remove(mime + "/" + n, ec);
      fs::remove(mime, ec);
    }
  }
  if (fs::is_directory(apps, ec) && !HasFilesOf(apps, ".desktop")) {
    if (!HasOtherFiles(apps, {"mimeinfo.cache"})) fs::remove(apps + "/mimeinfo.cache", ec);
    if (fs::is_empty(apps, ec)) fs::remove(apps, ec);
  }
}

bool RewriteMimeApps(const std::string& mime, const std::string& entry, bool set, std::string& why) {
  const std::string path = MimeAppsPath();
  std::string text;
  const bool had = plat::ReadWholeFile(path, text);
  const std::string edited = EditMimeApps(text, mime, entry, set);
  if (edited == text) return true;
  if (!had && !set) return true;
  if (!set && HoldsNoEntry(edited)) {
    // Our defaults were all it said.
    std::error_code ec;
    fs::remove(path, ec);
    if (!ec) return true;
    why = path + " cannot be removed: " + ec.message();
    return false;
  }
  plat::MakeDirs(UserConfigHome());
  if (!plat::WriteFileAtomic(path, edited)) {
    why = path + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace

std::string UserDataHome() { return NoSlash(EnvFolder("XDG_DATA_HOME", "/.local/share")); }
std::string UserConfigHome() { return NoSlash(EnvFolder("XDG_CONFIG_HOME", "/.config")); }
std::string UserFontFolder() { return UserDataHome() + "/fonts/"; }

void CopyFonts(const std::string& shxFolder, const std::string& shxTarget, const std::string& ttfFolder,
               const std::string& ttfTarget, std::vector<std::string>& copied, std::vector<std::string>& failed) {
  if (!shxTarget.empty()) CopyKind(shxFolder, shxTarget, ".shx", copied, failed);
  if (!ttfTarget.empty()) CopyKind(ttfFolder, ttfTarget, ".ttf", copied, failed);
}

const FileType& QcfType() {
  static const FileType t{".qcf", "application/x-quorvid-qcf", "Quorcode 脚本", "quorvid-quorscript-qcf.desktop"};
  return t;
}
const FileType& MniType() {
  static const FileType t{".mni", "application/x-quorvid-mni", "Quorvid 图像菜单", "quorvid-quorscript-mni.desktop"};
  return t;
}

std::string ExecLine(const std::string& program, const std::vector<std::string>& args) {
  std::string line = QuoteArg(program);
  for (const std::string& a : args) line += " " + QuoteArg(a);
  line += " %f";
  // The file format's own escapes come on top of the quoting.
  return StringValue(line);
}

bool Associate(const FileType& type, const std::string& program, const std::vector<std::string>& args,
               std::string& why) {
  for (char c : program)
    if (static_cast<unsigned char>(c) < 0x20) {
      why = "the program's path holds a control character";
      return false;
    }
  const std::string entry = std::string("[Desktop Entry]\nType=Application\nName=QuorScript\nComment=") + type.comment +
                            "\nTryExec=" + StringValue(program) +
                            "\nExec=" + ExecLine(program, args) + "\nTerminal=false\nNoDisplay=true\nMimeType=" +
                            type.mime + ";\n";
  const std::string ext = std::string(type.ext).substr(1);
  const std::string xml = std::string(
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                              "  <mime-type type=\"") +
                          type.mime + "\">\n    <comment>" + type.comment + "</comment>\n    <glob pattern=\"*." + ext +
                          "\"/>\n  </mime-type>\n</mime-info>\n";
  for (const auto& [path, data] : {std::pair<std::string, std::string>{EntryPath(type), entry},
                                   std::pair<std::string, std::string>{MimePath(type), xml}}) {
    plat::MakeDirs(fs::path(path).parent_path().string());
    if (!plat::WriteFileAtomic(path, data)) {
      why = path + " cannot be written";
      return false;
    }
  }
  if (!RewriteMimeApps(type.mime, type.entry, true, why)) return false;
  UpdateDatabases();
  return true;
}

bool Dissociate(const FileType& type, std::string& why) {
  bool ok = true;
  for (const std::string& path : {EntryPath(type), MimePath(type)}) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
      why = path + " cannot be removed: " + ec.message();
      ok = false;
    }
  }
  std::string mimeWhy;
  if (!RewriteMimeApps(type.mime, type.entry, false, mimeWhy)) {
    why = mimeWhy;
    ok = false;
  }
  TidyDatabases();
  return ok;
}

std::string EditMimeApps(const std::string& text, const std::string& mime, const std::string& entry, bool set) {
  const std::string section = "[Default Applications]", line0 = mime + "=" + entry + ";\n";
  std::string out;
  bool inSection = false, sectionSeen = false, written = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size() - 1;
    const std::string raw = text.substr(start, nl - start + 1);
    start = nl + 1;
    std::string line = raw;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty() && line[0] == '[') {
      if (inSection && set && !written) {
        if (!out.empty() && out.back() != '\n') out += "\n";
        out += line0;
        written = true;
      }
      inSection = line == section;
      sectionSeen = sectionSeen || inSection;
      out += raw;
      continue;
    }
    if (inSection && line.compare(0, mime.size() + 1, mime + "=") == 0) {
      if (set) {
        if (!written) out += line0;
        written = true;
        continue;
      }
      std::string v = line.substr(mime.size() + 1);
      while (!v.empty() && (v.back() == ';' || v.back() == ' ')) v.pop_back();
      if (v == entry) continue;  // only a default naming our entry goes
    }
    out += raw;
  }
  if (set && !written) {
    if (!out.empty() && out.back() != '\n') out += "\n";
    if (!inSection) out += (sectionSeen || !out.empty() ? "\n" : "") + section + "\n";
    out += line0;
  }
  return out;
}

}  // namespace setupdesk
