/*
 * Reads the text of a curve or surface definition, pulls out equations by name, decides the
 * coordinate system and writes a check report. The helpers scan the text afresh and keep nothing
 * between calls; what carries over is the CVariableLib table a caller passes in. The report fills
 * such a table through formula_getCoordinateType, gathers the equations into three slots, rewrites
 * non-Cartesian ones as Cartesian text, then parses, simplifies, prints and differentiates them.
 * Equation names are compared with case, unlike the table's lookups. Separate functions list the
 * formula library files in a folder and sort names.
 */
#include "QuorView/FormulaUtil.h"

#include <algorithm>
#include <filesystem>

#include "QuorView/CExpression.h"
#include "QuorView/CFormulaLibFile.h"
#include "QuorView/CVariableLib.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace {

std::string TrimSeps(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  // A blank string has to leave here, as substr throws when the start is npos.
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

bool FormulaUtil::formula_isVariable(const std::string& n) {
  return n == "t" || n == "theta" || n == "phi" || n == "u" || n == "v" || n == "x" || n == "y" ||
         n == "z";
}

// Holds the names that formula_getDimensionDefined can place on an axis; t and v get none there
// and are absent.
bool FormulaUtil::formula_isMagic(const std::string& n) {
  return n == "x" || n == "y" || n == "z" || n == "u" || n == "r" || n == "rho" || n == "theta" ||
         n == "phi";
}

bool FormulaUtil::formula_isWhichMagic(const std::string& name, const std::string& which) {
  return name == which;
}

bool FormulaUtil::formula_isMagicU(const std::string& n) { return n == "u"; }

bool FormulaUtil::formula_isMagicXYZ(const std::string& n) { return n == "x" || n == "y" || n == "z"; }

// Gives the slot, 0 to 2, that an equation's left side fills in the given system, or -1 if it has
// no place there: phi is 2 in the spherical system but -1 in the cylindrical one. Here u needs
// uAllowed and has no slot in the spherical system.
int FormulaUtil::formula_getDimensionDefined(const std::string& n, int system, bool uAllowed) {
  switch (system) {
    case kCartesian:
      if (n == "x") return 0;
      if (n == "y") return 1;
      if (n == "z" || (uAllowed && n == "u")) return 2;
      return -1;
    case kCylindrical:
      if (n == "r" || n == "rho") return 0;
      if (n == "theta") return 1;
      // formula_getCoordinateType calls a text with just one of x, y and z cylindrical, so
      // whichever is present takes the third slot.
      if (n == "z" || n == "x" || n == "y" || (uAllowed && n == "u")) return 2;
      return -1;
    case kSpherical:
      if (n == "r" || n == "rho") return 0;
      if (n == "theta") return 1;
      if (n == "phi") return 2;
      return -1;
    default:
      return -1;
  }
}

// Counts how many of x, y and z have equations: two or more mean Cartesian, one means cylindrical.
// With none, the system is spherical only if phi, theta and either r or rho are present and phi
// doesn't reduce to a constant. So "r=2; theta=t; phi=pi/4" is cylindrical, as is a text with no
// equations.
int FormulaUtil::formula_getCoordinateType(const std::string& text, CVariableLib* lib) {
  CVariableLib own(0);
  CVariableLib& work = lib ? *lib : own;
  // Wipes a table passed by the caller, which then holds pi, e and the range variables.
  // formula_outputCheckReport goes on to use that content.
  work.Initialize();
  work.ImportSelVariable(text);
  std::string f;
  int xyz = 0;
  for (const char* name : {"x", "y", "z"}) xyz += formula_extractEquation(text, name, f) ? 1 : 0;
  if (xyz >= 2) return kCartesian;
  if (xyz == 1) return kCylindrical;
  std::string phi, rho, theta;
  double v = 0.0;
  if (formula_extractEquation(text, "phi", phi) && !formula_computeExpression(phi, &v, &work) &&
      formula_extractRhoEquation(text, rho) && formula_extractEquation(text, "theta", theta))
    return kSpherical;
  return kCylindrical;
}

int FormulaUtil::formula_getParameterCount(const std::string& text) {
  const CVariableLib defaults(0);
  SelfVarVector ranges;
  return CFormulaLibFile::ExtractFieldRange(text, &ranges, &defaults);
}

// Looks for '=' from the end backwards, so the last equation of a name wins: "x=1;x=2" gives "2".
// The right side runs to the next semicolon or the end of the text; a line break doesn't end it. A
// true result can still come with an empty formula, as for "x= ;".
bool FormulaUtil::formula_extractEquation(const std::string& text, const std::string& name,
                                          std::string& formula) {
  formula.clear();
  const std::u32string t = plat::Utf8ToUtf32(text);
  // Starts at the last character but one, since an '=' at the very end has nothing after it. The
  // cast comes before the subtraction so that an empty text gives -2 and skips the loop, where an
  // unsigned size would wrap.
  int i = static_cast<int>(t.size()) - 2;
  while (i >= 0) {
    if (t[static_cast<std::size_t>(i)] != U'=') {
      --i;
      continue;
    }
    const int ws = CFormulaLibFile::FindWordBefore(t, i);
    const std::string word = TrimSeps(plat::Utf32ToUtf8(t.substr(static_cast<std::size_t>(ws),
                                                                 static_cast<std::size_t>(i - ws))));
    if (word == name) {
      const std::size_t semi = t.find(U';', static_cast<std::size_t>(i) + 1);
      const std::size_t end = semi == std::u32string::npos ? t.size() : semi;
      formula = TrimSeps(plat::Utf32ToUtf8(t.substr(static_cast<std::size_t>(i) + 1,
                                                    end - static_cast<std::size_t>(i) - 1)));
      return true;
    }
    // Goes on before the word just rejected; min makes i fall by at least one even when ws equals
    // i, so the loop ends.
    i = std::min(i, ws) - 1;
  }
  return false;
}

// An r equation hides any rho equation, even when its right side is empty.
bool FormulaUtil::formula_extractRhoEquation(const std::string& text, std::string& formula) {
  return formula_extractEquation(text, "r", formula) || formula_extractEquation(text, "rho", formula);
}

// Accepts u as the height only if it parses and is not constant after Minimize. Otherwise formula
// is cleared, so a caller can test for an empty string and ignore the result.
bool FormulaUtil::formula_treatUCoordinateAsZ(const std::string& text, std::string& formula,
                                              const CVariableLib* lib) {
  if (formula_extractEquation(text, "u", formula)) {
    CExpression e;
    if (e.ParseFormula(formula, 1, lib)) {
      e.Minimize();
      if (!e.IsConstant()) return true;
    }
  }
  formula.clear();
  return false;
}

// Both start and the result count code points, not bytes; a start outside the text gives -1.
int FormulaUtil::formula_find(const std::string& text, char32_t c, int start) {
  const std::u32string t = plat::Utf8ToUtf32(text);
  if (start < 0 || start >= static_cast<int>(t.size())) return -1;
  const std::size_t at = t.find(c, static_cast<std::size_t>(start));
  return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

// Succeeds only for an expression that parses, is constant once simplified and executes. The value
// is written on success alone, and the pointer may be null when just the test is wanted.
bool FormulaUtil::formula_computeExpression(const std::string& formula, double* value,
                                            const CVariableLib* lib) {
  CExpression e;
  if (!e.ParseFormula(formula, 1, lib)) return false;
  e.Minimize();
  if (!e.IsConstant()) return false;
  double v = 0.0;
  if (!e.Execute(&v, nullptr)) return false;
  if (value) *value = v;
  return true;
}

bool FormulaUtil::formula_isSeparateChars(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U' ' || c == U'\t';
}

// Keeps the first range of each name and erases later ones, starting over after each erase: a, b,
// a, a becomes a, b, a and then a, b. With checkOnly it stops at the first pair and leaves the
// list unchanged.
bool FormulaUtil::formula_removeDuplicates(SelfVarVector& ranges, bool checkOnly) {
  const std::size_t before = ranges.size();
  bool again = true;
  while (again) {
    again = false;
    for (std::size_t i = 0; i < ranges.size() && !again; ++i) {
      for (std::size_t j = i + 1; j < ranges.size(); ++j) {
        if (!ranges[i].IsSameNameWith(ranges[j])) continue;
        if (checkOnly) return true;
        ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(j));
        again = true;
        break;
      }
    }
  }
  return ranges.size() < before;
}

std::string FormulaUtil::formula_getErrorDescription(unsigned code) {
  switch (code) {
    case 1: return "#!未知函数";
    case 2: return "#!未定义变量";
    case 3: return "#!无效常量";
    case 4: return "Synatx error";
    case 5: return "A ']' or ')' is expected.";
    case 6: return "Empty expression";
    case 7: return "#!无效变量";
    case 8: return "Variable cannot be a built-in function";
    case 9: return "An operator is expected";
    case 10: return "Less parameters";
    case 11: return "A constant is expected";
    case 12: return "A positive constant is expected";
    case 13: return "Wrong field range";
    case 14: return "Expression or variable is redefined";
    case 15: return "Invalid character";
    case 20: return "No equation is defined";
    case 21: return "No field range is defined";
    case 22: return "No deviation tolerance is defined";
    case 23: return "Expected exponent value but wrong";
    case 24: return "The expression is nested too deeply";
    case 25: return "A macro refers to itself";
    case 51: return "#!除数为0";
    case 52: return "The result is infinite";
    case 53: return "Invalid parameter for trigonometric functions";
    case 54: return "Invalid parameter for hyperbolic functions";
    case 55: return "Invalid parameter";
    case 56: return "Uninitialized parameter";
    case 57: return "A constant expression is expected";
    default: return std::string();
  }
}

// Returns -1 when no entry ends in .txt, which includes a folder that can't be opened, and 0 when
// such entries exist but none is a library file. A directory named old.txt counts as an entry, so
// alone it gives 0. The names come back without their folder.
int FormulaUtil::formulalib_searchFiles(std::vector<std::string>& names, const std::string& folder) {
  namespace fs = std::filesystem;
  names.clear();
  std::string dir = folder;
  for (char& c : dir)
    if (c == '\\') c = '/';
  const fs::path root = dir.empty() ? fs::path(".") : fs::path(dir);
  std::error_code ec;
  int matches = 0;
  std::vector<std::string> found;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test keeps size() - 4 from wrapping on short names.
    if (name.size() < 4 || plat::AsciiLower(name.substr(name.size() - 4)) != ".txt") continue;
    ++matches;
    if (it->is_directory(ec)) continue;
    if (CFormulaLibFile::IsMyLibraryFile(it->path().string())) found.push_back(name);
  }
  if (matches == 0) return -1;
  std::sort(found.begin(), found.end());  // directory order is arbitrary here
  names = found;
  return static_cast<int>(names.size());
}

// Sorts without regard to case, unlike the byte order of formulalib_searchFiles. Names differing
// only in case compare equal and may change places: b, B, a becomes a, B, b.
void FormulaUtil::formulalib_sortStringArray(std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j)
      if (plat::CompareNoCase(names[j], names[i]) < 0) std::swap(names[i], names[j]);
}

namespace {

// Parses, simplifies and prints one equation; a faulty one prints its error message.
std::string Printed(CExpression& e, const std::string& formula, const CVariableLib& lib, bool& ok) {
  // Stays false for an empty or faulty formula; on success e is left filled, ready for the
  // derivative step.
  ok = false;
  e.Empty();
  if (formula.empty()) return std::string();
  if (!e.ParseFormula(formula, 1, &lib)) {
    int len = 0;
    unsigned code = 0;
    e.GetErrorPos(len, code);
    e.Empty();
    return FormulaUtil::formula_getErrorDescription(code);
  }
  e.Minimize();
  ok = true;
  return e.GetFormulaString();
}

}  // namespace

// A faulty equation doesn't fail the report: its error message is printed in its place and the
// result is still true.
bool FormulaUtil::formula_outputCheckReport(const std::string& text, std::string& report) {
  report.clear();
  CVariableLib lib(0);
  // Must come first, as it also loads lib with the names that the ranges and the tolerance are
  // read against.
  const int system = formula_getCoordinateType(text, &lib);
  if (system < kCartesian || system > kSpherical) return false;
  // Macros and equation names of the definition, when it checks, so that the equations
  // print with them expanded.
  CVariableLib checked(0);
  const CVariableLib& names = CFormulaLibFile::DoChecking(text, nullptr, nullptr, nullptr, nullptr, &checked)
                                  ? checked
                                  : lib;
  const int params = formula_getParameterCount(text);
  std::string f[3];
  if (system == kCartesian) {
    formula_extractEquation(text, "x", f[0]);
    formula_extractEquation(text, "y", f[1]);
    formula_extractEquation(text, "z", f[2]);
    if (f[2].empty()) formula_treatUCoordinateAsZ(text, f[2], &names);
  } else {
    formula_extractRhoEquation(text, f[0]);
    formula_extractEquation(text, "theta", f[1]);
    if (system == kCylindrical) {
      formula_extractEquation(text, "z", f[2]);
      if (f[2].empty()) formula_treatUCoordinateAsZ(text, f[2], &names);
    } else {
      formula_extractEquation(text, "phi", f[2]);
    }
  }
  CExpression e[3];
  std::string printed[3];
  bool ok[3];
  for (int i = 0; i < 3; ++i) printed[i] = Printed(e[i], f[i], names, ok[i]);

  report += plat::CFormat("NOTE: This is formula of %s.", params == 2 ? "SURFACE" : "CURVE");
  report += "\n\n";
  static const char* const kSystems[] = {"Cartesian", "Cylindrical / Polar", "Spherical"};
  // The range check on system guards this index and the one into kLabels; both tables must keep
  // the order of the enum values.
  report += std::string("CORDINDATE SYSTEM: ") + kSystems[system] + "\n\n";
  report += "DOMAIN RANGE(S)";
  SelfVarVector ranges;
  CFormulaLibFile::ExtractFieldRange(text, &ranges, &lib);
  for (const SelfVariable& r : ranges) report += "\n" + r.FormatToString();
  report += "\n";
  double tol = 0.0;
  if (CFormulaLibFile::ExtractTolerance(text, &tol, &lib))
    report += plat::CFormat("DEVIATION TOLERANCE: %g", tol);
  else
    report += plat::CFormat("DEVIATION TOLERANCE: %g", kDefaultTolerance) + " (Use global settings)";
  report += "\n";
  static const char* const kLabels[3][3] = {
      {"x = ", "y = ", "z = "}, {"rho = ", "theta = ", "z = "}, {"rho = ", "theta = ", "phi = "}};
  report += "\nINPUT EQUATIONS:\n";
  for (int i = 0; i < 3; ++i) report += std::string(kLabels[system][i]) + printed[i] + "\n";

  if (system != kCartesian) {
    // The brackets keep a sum whole inside the product and also serve as the function call's own:
    // rho 1+t, theta 2*t and phi t give "cos(2*t)*sin(t)*(1+t)" for x.
    const std::string rho = "(" + f[0] + ")", theta = "(" + f[1] + ")", third = "(" + f[2] + ")";
    std::string c[3];
    if (system == kCylindrical) {
      CExpression::PolarToCartesian(rho, &c[0], &c[1], theta);
      c[2] = f[2];
      report += "\nCYLINDRICAL => CARTESIAN\n";
    } else {
      c[0] = "cos" + theta + "*sin" + third + "*" + rho;
      c[1] = "sin" + theta + "*sin" + third + "*" + rho;
      c[2] = "cos" + third + "*" + rho;
      report += "\nSPHERICAL SYSTEM => CARTESIAN SYSTEM\n";
    }
    for (int i = 0; i < 3; ++i) {
      // Without rho or theta all three rows stay blank, even a cylindrical z that has its own
      // equation.
      const bool present = !f[0].empty() && !f[1].empty() && (i < 2 || !f[2].empty() || system == kCylindrical);
      // Replaces the expressions parsed from the input, so the derivatives below are those of x, y
      // and z in whichever system the text was written.
      printed[i] = present ? Printed(e[i], c[i], names, ok[i]) : (ok[i] = false, std::string());
      report += std::string(kLabels[0][i]) + printed[i] + "\n";
    }
  }
  report += "\nFIRST DERIVATES EQUATIONS:\n";
  for (int i = 0; i < 3; ++i) {
    std::string d;
    // A row that didn't parse, or whose derivative fails, keeps its label with nothing after it.
    if (ok[i]) {
      CExpression de;
      if (e[i].GetFirstDerivative(&de)) d = de.GetFormulaString();
    }
    report += std::string(kLabels[0][i]) + d + "\n";
  }
  return true;
}
