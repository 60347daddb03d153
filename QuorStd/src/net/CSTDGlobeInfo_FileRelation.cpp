// File associations. The registry keys are what the suite's tools read back; the desktop
// sees an association through a .desktop entry and a shared-mime-info package in the
// user's data home, and through xdg-mime's default-application list when that tool is
// installed.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

#include "QuorStd/CReg.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "core/StdText.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/UiHooks.h"

namespace {

const char* const kInvalidText =
    "Cannot register the file type: the extension, type name or program path is not valid.";

bool HasControl(const std::string& s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// An extension becomes a registry key name and a file-name glob: no key separators,
// blanks or glob characters.
bool ValidExt(const std::string& ext) {
  if (ext.empty() || ext == "." || ext.size() > 64 || HasControl(ext)) return false;
  return ext.find_first_of("\\/ *?[]\"") == std::string::npos;
}

// The program goes into quoted command lines: a quote character could end the quoting.
bool ValidProgram(const std::string& program) {
  return !program.empty() && !HasControl(program) && program.find('"') == std::string::npos;
}

using quorstd_detail::Slashes;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// ---- desktop side ----

// The data home the suite's data folder belongs to ($XDG_DATA_HOME, or what the
// QUORVID_DATA_DIR override stands in for).
std::string DataHome() {
  std::string dir = plat::DataDir();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : dir.substr(0, slash);
}

// "qcf" for ".qcf", ".QCF" or "qcf"; bytes other than ASCII letters and digits as "_xx".
std::string Slug(const std::string& ext) {
  std::string out;
  for (unsigned char c : ext.substr(ext[0] == '.' ? 1 : 0)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "_%02x", c);
      out += buf;
    }
  }
  return out;
}

struct DesktopFiles {
  std::string desktopId, desktopFile, mimeType, packageFile, appsDir, mimeDir;
};

DesktopFiles FilesFor(const std::string& ext) {
  DesktopFiles f;
  std::string home = DataHome();
  std::string slug = Slug(ext);
  f.appsDir = home + "/applications";
  f.mimeDir = home + "/mime";
  f.desktopId = "quorvid-" + slug + ".desktop";
  f.desktopFile = f.appsDir + "/" + f.desktopId;
  f.mimeType = "application/x-quorvid-" + slug;
  f.packageFile = f.mimeDir + "/packages/quorvid-" + slug + ".xml";
  return f;
}

// A value of a desktop entry: the string escapes of the format.
std::string EntryValue(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}

// One argument of an Exec line: always quoted, with the characters that stay special
// inside quotes escaped, and "%" doubled so it is no field code.
std::string ExecArgument(const std::string& arg) {
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

// An icon file given as "path" or "path,index"; only image files mean anything here.
std::string IconFile(std::string icon) {
  std::size_t comma = icon.rfind(',');
  if (comma != std::string::npos &&
      icon.find_first_not_of("-0123456789", comma + 1) == std::string::npos)
    icon.resize(comma);
  if (icon.size() >= 2 && icon.front() == '"' && icon.back() == '"')
    icon = icon.substr(1, icon.size() - 2);
  icon = Slashes(icon);
  if (icon.empty() || icon[0] != '/') return std::string();
  std::size_t dot = icon.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : plat::AsciiLower(icon.substr(dot));
  return (ext == ".png" || ext == ".svg" || ext == ".svgz" || ext == ".xpm") ? icon : std::string();
}

std::string StripControls(const std::string& s) {
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  return out;
}

std::string FindOnPath(const char* name) {
  const char* env = std::getenv("PATH");
  std::stringstream path(env ? env : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(path, dir, ':')) {
    if (dir.empty()) continue;
    std::string cand = dir + "/" + name;
    struct stat st {};
    if (::stat(cand.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(cand.c_str(), X_OK) == 0)
      return cand;
  }
  return std::string();
}

// Runs a desktop tool when it is installed, bounded in time; its output is of no use.
void RunTool(const char* name, std::vector<std::string> args) {
  std::string program = FindOnPath(name);
  if (program.empty()) return;
  args.insert(args.begin(), program);
  plat::Process p;
  if (!p.Start(args)) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string out;
  while (!p.TryWait()) {
    if (std::chrono::steady_clock::now() > deadline) {
      p.Kill();
      return;
    }
    out.clear();
    p.Read(out, 100);
  }
}

bool WriteDesktopFiles(const std::string& ext, const std::string& program, const std::string& name,
                       const std::string& comment, const std::string& icon) {
  DesktopFiles f = FilesFor(ext);
  std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + EntryValue(name) +
                      "\nExec=" + EntryValue(ExecArgument(program)) +
                      " %f\nMimeType=" + f.mimeType + ";\n";
  std::string iconFile = IconFile(icon);
  if (!iconFile.empty()) entry += "Icon=" + EntryValue(iconFile) + "\n";
  entry += "NoDisplay=true\nTerminal=false\n";

  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node info = doc.append_child("mime-info");
  info.append_attribute("xmlns") = "http://www.freedesktop.org/standards/shared-mime-info";
  pugi::xml_node type = info.append_child("mime-type");
  type.append_attribute("type") = f.mimeType.c_str();
  type.append_child("comment").text().set(StripControls(comment).c_str());
  std::string glob = "*" + std::string(ext[0] == '.' ? "" : ".") + ext;
  type.append_child("glob").append_attribute("pattern") = glob.c_str();
  std::ostringstream xml;
  doc.save(xml, "  ");

  if (!plat::MakeDirs(f.appsDir) || !plat::MakeDirs(f.mimeDir + "/packages")) return false;
  if (!plat::WriteFileAtomic(f.packageFile, xml.str()) ||
      !plat::WriteFileAtomic(f.desktopFile, entry))
    return false;
  RunTool("update-mime-database", {f.mimeDir});
  RunTool("update-desktop-database", {f.appsDir});
  RunTool("xdg-mime", {"default", f.desktopId, f.mimeType});
  return true;
}

void RemoveDesktopFiles(const std::string& ext) {
  DesktopFiles f = FilesFor(ext);
  bool removed = ::unlink(f.packageFile.c_str()) == 0;
  removed = (::unlink(f.desktopFile.c_str()) == 0) || removed;
  if (!removed) return;
  RunTool("update-mime-database", {f.mimeDir});
  RunTool("update-desktop-database", {f.appsDir});
}

// The program name people see, from its file name.
std::string ProgramTitle(const std::string& program) {
  std::string p = Slashes(program);
  return p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1);
}

}  // namespace

int CSTDGlobeInfo::RegisterFileRelation(const std::string& sExt, const std::string& sProgram,
                                        const std::string& sType, const std::string& sIcon,
                                        const std::string& sDescription) {
  if (!ValidExt(sExt) || !ValidProgram(sProgram) || sType.empty() || HasControl(sType) ||
      sType.find('\\') != std::string::npos) {
    plat::Ui().MessageBox(kInvalidText, "", plat::MB_OK);
    return 0;
  }
  struct Step {
    std::string key, value;
    const char* failure;
  } steps[] = {
      {sExt, sType, "errors11!"},
      {sType, sDescription, "errors22!"},
      {sType + "\\DefaultIcon", sIcon.empty() ? Quoted(sProgram) + ",3" : sIcon, "errors44!"},
      {sType + "\\Shell", "Open", "errors55!"},
      {sType + "\\Shell\\Open\\Command", Quoted(sProgram) + " " + Quoted("%1"), "errors66!"},
  };
  for (const Step& s : steps) {
    if (CReg::SetValue(plat::HKEY_CLASSES_ROOT, s.key, s.value, "") != plat::ERROR_SUCCESS) {
      plat::Ui().MessageBox(s.failure, "", plat::MB_OK);
      return 0;
    }
  }

  // A program given in Windows form ("C:\...") has no place on this desktop.
  std::string program = Slashes(sProgram);
  if (program[0] != '/') return 1;
  if (!WriteDesktopFiles(sExt, program, sDescription.empty() ? sType : sDescription,
                         sDescription.empty() ? sType : sDescription, sIcon)) {
    plat::Ui().MessageBox("Cannot write the desktop entry for " + sExt + " in " + DataHome() + ".",
                          "", plat::MB_OK);
    return 0;
  }
  return 1;
}

void CSTDGlobeInfo::SetRegFileType(const std::string& sProgram, const std::string& sExt,
                                   int bRemove, int nIconIndex) {
  // An empty or compound extension would name (and with bRemove delete) other keys.
  if (!ValidExt(sExt)) return;
  std::string base = "Software\\Classes\\" + sExt;
  if (bRemove) {
    CReg::DelTreeKey(plat::HKEY_LOCAL_MACHINE, base);
    RemoveDesktopFiles(sExt);
    return;
  }
  if (!ValidProgram(sProgram)) return;
  char icon[32];
  std::snprintf(icon, sizeof icon, ",%d", nIconIndex);
  CReg::SetValue(plat::HKEY_LOCAL_MACHINE, base + "\\DefaultIcon", sProgram + icon, "");
  // Quoted, so a path with blanks is one program and not a program plus arguments.
  CReg::SetValue(plat::HKEY_LOCAL_MACHINE, base + "\\shell\\open\\command",
                 Quoted(sProgram) + " " + Quoted("%1"), "");
  CReg::SetValue(plat::HKEY_LOCAL_MACHINE, base + "\\shell\\open\\ddeexec",
                 "[open(" + Quoted("%1") + ")]", "");
  std::string program = Slashes(sProgram);
  if (program[0] == '/') WriteDesktopFiles(sExt, program, ProgramTitle(program), sExt, "");
}
