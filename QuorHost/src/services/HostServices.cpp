/*
 * Answers host requests for file search, environment values, the status bar meter, the current UCS
 * and indexed colours. The environment map and the meter's state are shared by the whole process.
 * Setting the UCS goes to the host first and is then copied into the working drawing.
 */
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "QuorStd/ColorIndexTable.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedhost.h"
#include "platform/UiHooks.h"
#include "services/SupportFolder.h"

namespace {

// Only regular files count, so a folder with the wanted name is no match.
bool IsFoundFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The exact name wins. Otherwise the folder is scanned without regard to case, and the first match
// is returned in its spelling on disk: Logo.PNG can find logo.png.
std::string InDir(const std::string& dir, const std::string& name) {
  const std::string exact = dir + "/" + name;
  if (IsFoundFile(exact)) return exact;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::string();
  std::string found;
  while (dirent* e = ::readdir(d))
    if (::strcasecmp(e->d_name, name.c_str()) == 0 && IsFoundFile(dir + "/" + e->d_name)) {
      found = dir + "/" + e->d_name;
      break;
    }
  ::closedir(d);
  return found;
}

// A hit in "." becomes the working folder plus "/./" and the name. If getcwd() fails, the path
// stays relative.
std::string AbsoluteFound(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) + "/" + p : p;
}

int CopyOut(const std::string& s, ACHAR* out, std::size_t len) {
  // The extra one is for the terminator: a 4-character string needs a buffer of 5. On RTERROR
  // nothing is written.
  if (!out || s.size() + 1 > len) return RTERROR;
  std::memcpy(out, s.c_str(), s.size() + 1);
  return RTNORM;
}

std::map<std::string, std::string>& Env() {
  static std::map<std::string, std::string> env;
  return env;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

int64_t g_meterMin = 0;
bool g_meterOn = false;

}  // namespace

int acedFindFile(const ACHAR* nameIn, ACHAR* result, std::size_t bufLen) {
  if (!nameIn || !*nameIn || !result) return RTERROR;
  std::string name = nameIn;
  for (char& c : name)
    if (c == '\\') c = '/';
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) {
    // A path with a folder: that folder only (its last part compared without case).
    const std::string dir = slash == 0 ? "/" : name.substr(0, slash);
    const std::string found = InDir(dir, name.substr(slash + 1));
    return found.empty() ? RTERROR : CopyOut(AbsoluteFound(found), result, bufLen);
  }
  // A bare name is looked for in the working folder, the drawing's folder, the support paths and
  // the shipped folder, in that order, and the first hit wins.
  std::vector<std::string> dirs{"."};
  if (AcApDocument* doc = acDocManager->curDocument()) {
    const std::string f = doc->fileName();
    const std::size_t s = f.find_last_of('/');
    if (s != std::string::npos) dirs.push_back(f.substr(0, s));
  }
  for (const std::string& d : acdbHostApplicationServices()->supportPaths()) dirs.push_back(d);
  dirs.push_back(cadhostShippedSupportFolder());
  for (const std::string& d : dirs) {
    const std::string found = InDir(d, name);
    if (!found.empty()) return CopyOut(AbsoluteFound(found), result, bufLen);
  }
  return RTERROR;
}

int acedGetEnv(const ACHAR* name, ACHAR* value, std::size_t bufLen) {
  if (!name || !*name || !value) return RTERROR;
  // Values from acedSetEnv() hide the process's own variables and are found in any letter case.
  // getenv() gets the name as given, so case counts there.
  auto it = Env().find(Upper(name));
  if (it != Env().end()) return CopyOut(it->second, value, bufLen);
  if (const char* e = std::getenv(name)) return CopyOut(e, value, bufLen);
  return RTERROR;
}

int acedSetEnv(const ACHAR* name, const ACHAR* value) {
  if (!name || !*name || !value) return RTERROR;
  Env()[Upper(name)] = value;
  return RTNORM;
}

void cadhostUnsetEnv(const ACHAR* name) {
  // Removes only the value set here; acedGetEnv() then sees the process's variable again, if there
  // is one.
  if (name) Env().erase(Upper(name));
}

int acedSetStatusBarProgressMeter(const ACHAR* label, int minPos, int maxPos) {
  if (maxPos < minPos) return -1;
  // A meter still running is ended first, so that begin and end calls stay paired.
  if (g_meterOn) plat::Ui().ProgressEnd();
  g_meterMin = minPos;
  g_meterOn = true;
  // The display counts from zero: 10 to 60 becomes a total of 50, and position 35 is later sent as
  // 25. The 64-bit cast keeps a very wide range from overflowing.
  plat::Ui().ProgressBegin(label ? label : "", label ? label : "", static_cast<int64_t>(maxPos) - minPos);
  return 0;
}

int acedSetStatusBarProgressMeterPos(int pos) {
  if (!g_meterOn) return -1;
  plat::Ui().ProgressStep(static_cast<int64_t>(pos) - g_meterMin, "");
  return 0;
}

void acedRestoreStatusBar() {
  // The flag makes repeated calls harmless, as only a running meter is ended.
  if (g_meterOn) plat::Ui().ProgressEnd();
  g_meterOn = false;
}

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat) {
  double o[3], x[3], y[3];
  cadhost::Host::Current().GetUcs(o, x, y);
  const AcGeVector3d xv(x[0], x[1], x[2]), yv(y[0], y[1], y[2]);
  // The host gives only the X and Y axes; Z is their cross product.
  mat.setCoordSystem(AcGePoint3d(o[0], o[1], o[2]), xv, yv, xv.crossProduct(yv));
  return Acad::eOk;
}

Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& m) {
  // The axes are the matrix's first two columns and the origin is its fourth. The Z column is not
  // read.
  const AcGeVector3d x(m.entry[0][0], m.entry[1][0], m.entry[2][0]);
  const AcGeVector3d y(m.entry[0][1], m.entry[1][1], m.entry[2][1]);
  // Scaling by both lengths makes this a test of the angle alone, so short axes at right angles
  // pass while parallel ones are refused.
  if (x.length() == 0 || y.length() == 0 || x.crossProduct(y).length() < 1e-12 * x.length() * y.length())
    return Acad::eInvalidInput;
  const double o[3] = {m.entry[0][3], m.entry[1][3], m.entry[2][3]};
  const double xa[3] = {x.x, x.y, x.z}, ya[3] = {y.x, y.y, y.z};
  cadhost::Host::Current().SetUcs(o, xa, ya);
  // The drawing keeps its UCS too, so a saved drawing opens with it: the paper
  // space's own while a layout works in its paper space.
  if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
    // Read back from the host so that the drawing stores the UCS as the host now holds it.
    double go[3], gx[3], gy[3];
    cadhost::Host::Current().GetUcs(go, gx, gy);
    const AcGePoint3d org(go[0], go[1], go[2]);
    const AcGeVector3d xd(gx[0], gx[1], gx[2]), yd(gy[0], gy[1], gy[2]);
    if (!db->tilemode() && db->cadhostPaperSpaceActive()) {
      db->setPucsorg(org);
      db->setPucsxdir(xd);
      db->setPucsydir(yd);
    } else {
      db->setUcs(org, xd, yd);
    }
  }
  return Acad::eOk;
}

// A null db means the working drawing, which takes the host's current UCS; another drawing uses
// the axes stored in it. False means there is no drawing at all.
bool acdbUcsMatrix(AcGeMatrix3d& mat, AcDbDatabase* db) {
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return false;
  if (db == acdbHostApplicationServices()->workingDatabase()) return acedGetCurrentUCS(mat) == Acad::eOk;
  const AcGeVector3d x = db->ucsxdir(), y = db->ucsydir();
  mat.setCoordSystem(db->ucsorg(), x, y, x.crossProduct(y));
  return true;
}

int32_t acedGetRGB(int colorIndex) {
  // Indexes outside 0 to 255 give -1 and never reach the table.
  if (colorIndex < 0 || colorIndex > 255) return -1;
  return GetRGBByIndex(colorIndex, 0);
}
