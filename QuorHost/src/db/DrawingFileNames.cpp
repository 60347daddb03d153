/*
 * Chooses the file to read for a drawing name: when a name ending in .dwg has nothing on disk, a
 * .dxf beside it is taken instead. An atomic flag shared by the whole process limits the
 * diagnostic to the first replacement until it is set back. A separate check tells a binary
 * drawing by its first six bytes.
 */
#include "cadhost/DrawingFileNames.h"

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <fstream>

#include "platform/UiHooks.h"

namespace {

std::atomic<bool> g_said{false};

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string cadhostDrawingFileToRead(const std::string& name) {
  if (name.size() < 5) return name;
  // For "plan.DWG", 8 characters long, dot is 4 and the extension compared is "dwg".
  const std::size_t dot = name.size() - 4;
  if (name[dot] != '.') return name;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != "dwg" || Exists(name)) return name;
  // The sibling keeps the case of the stem; its extension is tried as written
  // in lower case, then in upper case.
  for (const char* sibling : {".dxf", ".DXF"}) {
    const std::string dxf = name.substr(0, dot) + sibling;
    if (!IsFile(dxf)) continue;
    // exchange returns the earlier value, so of several threads arriving together one reports.
    if (!g_said.exchange(true))
      plat::Ui().Diagnostic("Drawing " + name + " is read from " + dxf +
                            " (DXF is the drawing file of this platform).");
    return dxf;
  }
  return name;
}

bool cadhostDrawingSubstitutionSaid() { return g_said.load(); }
void cadhostSetDrawingSubstitutionSaid(bool said) { g_said.store(said); }

bool cadhostIsBinaryDwg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[6] = {};
  // A file that cannot be opened or holds fewer than six bytes gives false.
  if (!in.read(head, sizeof head)) return false;
  if (head[0] != 'A' || head[1] != 'C' || head[2] != '1') return false;
  for (int i = 3; i < 6; ++i)
    if (!std::isdigit(static_cast<unsigned char>(head[i]))) return false;
  return true;
}
