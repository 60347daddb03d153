/*
 * Turns hatch pattern files into line families and looks patterns up by name. The parser gathers
 * the lines under a header and stores them when the next header or the end of the stream comes.
 * Predefined patterns are parsed once per process into a static map, while a custom pattern's file
 * is found and parsed again on each call. Both lookups compare upper-case names and leave the
 * caller's lines untouched unless they succeed.
 */
#include "HatchPatterns.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "QuorStd/QuorStdModule.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/acedhost.h"

namespace cadhatch {

namespace {

// A pattern file of a few hundred patterns has well under this many numbers a line;
// anything longer is not a pattern line.
constexpr std::size_t kMaxDashes = 64;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Refuses an empty field, trailing characters and non-finite values. Numbers read before the
// failure stay in out, so a failed result must be dropped.
bool ReadNumbers(const std::string& line, std::vector<double>& out) {
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) {
    field = Trim(field);
    if (field.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    if (end == field.c_str() || *end || !std::isfinite(v)) return false;
    out.push_back(v);
    if (out.size() > kMaxDashes + 5) return false;
  }
  return true;
}

}  // namespace

PatternSet ParsePatterns(std::istream& in) {
  PatternSet set;
  std::string line, name;
  std::vector<PatternLine> current;
  // Runs at each header and once more at the end of input, or the last pattern would be lost. A
  // name given twice keeps its later definition.
  auto finish = [&]() {
    if (!name.empty() && !current.empty()) set[name] = current;
    current.clear();
  };
  while (std::getline(in, line)) {
    const std::size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);
    line = Trim(line);
    if (line.empty()) continue;
    if (line[0] == '*') {
      finish();
      // For "*ANSI31, Iron" the comma is at 7, so 6 characters from index 1 give "ANSI31".
      name = Upper(Trim(line.substr(1, line.find(',') == std::string::npos ? std::string::npos : line.find(',') - 1)));
      continue;
    }
    std::vector<double> v;
    if (name.empty() || !ReadNumbers(line, v) || v.size() < 5) continue;
    PatternLine p;
    p.angle = v[0] * M_PI / 180;
    p.baseX = v[1], p.baseY = v[2], p.shift = v[3], p.spacing = v[4];
    // Lines that fall on each other would never end.
    if (std::fabs(p.spacing) < 1e-12) continue;
    p.dashes.assign(v.begin() + 5, v.end());
    current.push_back(std::move(p));
  }
  finish();
  return set;
}

std::string ShippedPatternFile() { return QuorStdModule::InstallRoot() + "/Support/Hatch/quorvid.pat"; }

bool FindPredefined(const std::string& name, std::vector<PatternLine>& lines) {
  static PatternSet shipped;
  static std::once_flag once;
  // A file that does not open leaves the set empty for the rest of the process, since the read is
  // not tried again.
  std::call_once(once, [] {
    std::ifstream in(ShippedPatternFile());
    if (in) shipped = ParsePatterns(in);
  });
  auto it = shipped.find(Upper(name));
  if (it == shipped.end()) return false;
  lines = it->second;
  return true;
}

bool FindCustom(const std::string& name, std::vector<PatternLine>& lines) {
  // The name picks a file; it must not carry a folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") return false;
  char path[4096] = {0};
  if (acedFindFile((name + ".pat").c_str(), path, sizeof path) != RTNORM) return false;
  std::ifstream in(path);
  if (!in) return false;
  PatternSet set = ParsePatterns(in);
  auto it = set.find(Upper(name));
  if (it == set.end()) return false;
  lines = it->second;
  return true;
}

}  // namespace cadhatch
