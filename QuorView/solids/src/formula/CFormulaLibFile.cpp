#include "QuorView/CFormulaLibFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "QuorView/CExpression.h"
#include "QuorView/CVariableLib.h"
#include "QuorView/FormulaUtil.h"
#include "QuorView/IFormulaEditView.h"
#include "QuorView/QuorViewModule.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

IFormulaEditView::~IFormulaEditView() = default;
CFormulaLibFile::~CFormulaLibFile() = default;

namespace {

bool IsSep(char32_t c) { return FormulaUtil::formula_isSeparateChars(c); }
bool IsBlankNl(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r'; }
bool IsOp(char32_t c) {
  return c == U'+' || c == U'-' || c == U'*' || c == U'/' || c == U'^' || c == U'%';
}
bool IsBracket(char32_t c) {
  return c == U'(' || c == U')' || c == U'[' || c == U']' || c == U'{' || c == U'}';
}
bool IsDeriv(char32_t c) { return c == U'\'' || c == U'"'; }
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0x80; }
bool IsDigitC(char32_t c) { return c >= U'0' && c <= U'9'; }

std::u32string U32(const std::string& s) { return plat::Utf8ToUtf32(s); }
std::string U8(const std::u32string& s) { return plat::Utf32ToUtf8(s); }

std::u32string Sub(const std::u32string& t, int b, int e) {
  b = std::max(0, b);
  e = std::min(static_cast<int>(t.size()), e);
  return e > b ? t.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b)) : std::u32string();
}

// Trims the given characters from both ends of [b, e).
void TrimRange(const std::u32string& t, int& b, int& e, bool (*pred)(char32_t)) {
  while (b < e && pred(t[static_cast<std::size_t>(b)])) ++b;
  while (e > b && pred(t[static_cast<std::size_t>(e - 1)])) --e;
}

std::string TrimAscii(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Shortest text that reads back as exactly the same double.
std::string ExactNumber(double v) {
  for (int digits = 15; digits <= 17; ++digits) {
    std::string t = plat::CFormat("%.*g", digits, v);
    if (plat::CStrtod(t.c_str()) == v) return t;
  }
  return plat::CFormat("%.17g", v);
}

}  // namespace

// ---- paths and files ----

void CFormulaLibFile::GetLibraryPath(std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  if (cut != std::string::npos) path.erase(cut + 1);
}

int CFormulaLibFile::GetFormulaLibFile(std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos) return 0;
  path.erase(cut + 1);
  path += kDefaultFile;
  return 1;
}

std::string CFormulaLibFile::DefaultLibraryFile() {
  std::string path = QuorViewModule::LibraryFile();
  if (!GetFormulaLibFile(path)) return kDefaultFile;
  return path;
}

namespace {

bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (f.bad()) return false;
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  text = plat::MultibyteToUtf8(text);
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t nl = text.find('\n', from);
    std::string line = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return lines;
}

}  // namespace

bool CFormulaLibFile::IsMyLibraryFile(const std::string& path) {
  std::string text;
  if (!ReadWhole(path, text)) return false;
  return text.compare(0, std::strlen(kHeader), kHeader) == 0;
}

int CFormulaLibFile::ReadFormulaFromFile(const std::string& path, std::vector<std::string>& pairs) {
  if (!IsMyLibraryFile(path)) return 0;
  std::string text;
  pairs.clear();
  if (!ReadWhole(path, text)) return 0;
  const std::vector<std::string> lines = Lines(text);
  std::size_t i = 0;
  auto isSection = [](const std::string& line) {
    const std::string t = TrimAscii(line);
    return !t.empty() && t[0] == '[';
  };
  while (i < lines.size() && !isSection(lines[i])) ++i;
  if (i >= lines.size()) return 0;
  while (i < lines.size()) {
    std::string name = TrimAscii(lines[i]);
    name.erase(0, name.find_first_not_of('['));
    while (!name.empty() && name.back() == ']') name.pop_back();
    pairs.push_back(name);
    std::string body;
    for (++i; i < lines.size() && !isSection(lines[i]); ++i) {
      if (TrimAscii(lines[i]).empty()) continue;
      body += lines[i] + "\n";
    }
    while (!body.empty() && body.back() == '\n') body.pop_back();
    pairs.push_back(body);
  }
  if (pairs.size() % 2) pairs.pop_back();
  return 1;
}

int CFormulaLibFile::SaveFormulaToFile(const std::string& path, const std::vector<std::string>& pairs) {
  std::string out = std::string(kHeader) + " V1.0";
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    out += "\n\n[" + pairs[i] + "]\n" + pairs[i + 1];
  }
  // Text mode of the system: CR LF on disk, in code page 936 where it holds the text.
  std::string crlf;
  for (char c : out) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  if (plat::CanEncodeGbk(crlf)) crlf = plat::Utf8ToGbk(crlf);
  // A new file beside the old one, renamed over it once complete.
  if (!plat::WriteFileAtomic(path, crlf)) return 0;
  return 1;
}

int CFormulaLibFile::IndexOfArray(const std::string& text, const std::vector<std::string>& pairs) {
  for (std::size_t i = 1; i < pairs.size(); i += 2)
    if (pairs[i] == text) return static_cast<int>(i / 2);
  return -1;
}

// ---- finders ----

int CFormulaLibFile::FindWordBefore(const std::u32string& t, int i) {
  int j = std::min(i, static_cast<int>(t.size())) - 1;
  while (j >= 0 && IsSep(t[static_cast<std::size_t>(j)])) --j;
  while (j >= 0 && t[static_cast<std::size_t>(j)] != U';' && !IsSep(t[static_cast<std::size_t>(j)])) --j;
  return j + 1;
}

int CFormulaLibFile::FindWordAfter(const std::u32string& t, int i) {
  const int n = static_cast<int>(t.size());
  int j = std::max(i + 1, 0);
  while (j < n && IsSep(t[static_cast<std::size_t>(j)])) ++j;
  while (j < n && t[static_cast<std::size_t>(j)] != U';' && !IsSep(t[static_cast<std::size_t>(j)])) ++j;
  return j - 1;
}

namespace {

bool EndsOperand(char32_t c) {
  return c == U';' || c == U'=' || c == U':' || c == U',' || c == U'~' || IsBracket(c) ||
         IsDeriv(c) || IsSep(c) || IsOp(c);
}

}  // namespace

int CFormulaLibFile::FindOperandItem(const std::u32string& t, int i) {
  const int n = static_cast<int>(t.size());
  if (i < 0 || i >= n) return i;
  const int start = ReverseFindOperandItem(t, i);
  const bool numeric = IsDigitC(t[static_cast<std::size_t>(start)]) || t[static_cast<std::size_t>(start)] == U'.';
  bool signUsed = false;
  int j = i + 1;
  while (j < n) {
    const char32_t c = t[static_cast<std::size_t>(j)];
    if ((c == U'+' || c == U'-') && numeric && !signUsed &&
        (t[static_cast<std::size_t>(j - 1)] == U'e' || t[static_cast<std::size_t>(j - 1)] == U'E')) {
      signUsed = true;
      ++j;
      continue;
    }
    if (EndsOperand(c)) break;
    ++j;
  }
  return j - 1;
}

int CFormulaLibFile::ReverseFindOperandItem(const std::u32string& t, int i) {
  const int n = static_cast<int>(t.size());
  if (i < 0 || i >= n) return i;
  int j = i - 1;
  while (j >= 0) {
    const char32_t c = t[static_cast<std::size_t>(j)];
    if ((c == U'+' || c == U'-') && j > 0 &&
        (t[static_cast<std::size_t>(j - 1)] == U'e' || t[static_cast<std::size_t>(j - 1)] == U'E')) {
      // The sign of an exponent when the run before the "e" is a number.
      int k = j - 2;
      while (k >= 0 && (IsDigitC(t[static_cast<std::size_t>(k)]) || t[static_cast<std::size_t>(k)] == U'.')) --k;
      if (k < j - 2 && (k < 0 || EndsOperand(t[static_cast<std::size_t>(k)]))) {
        j = k;
        break;
      }
    }
    if (EndsOperand(c)) break;
    --j;
  }
  return j + 1;
}

int CFormulaLibFile::FindWordBefore(const std::string& t, int i) { return FindWordBefore(U32(t), i); }
int CFormulaLibFile::FindWordAfter(const std::string& t, int i) { return FindWordAfter(U32(t), i); }
int CFormulaLibFile::FindOperandItem(const std::string& t, int i) { return FindOperandItem(U32(t), i); }
int CFormulaLibFile::ReverseFindOperandItem(const std::string& t, int i) {
  return ReverseFindOperandItem(U32(t), i);
}

int CFormulaLibFile::IsMacro(const std::string& name) {
  if (name.empty() || CExpression::GetFuncIdOfName(name)) return 0;
  const std::u32string u = U32(name);
  if (!IsLetter(u[0])) return 0;
  return name.find('.') == std::string::npos ? 1 : 0;
}

int CFormulaLibFile::IsValidCharacter(char32_t c) {
  if (IsLetter(c) || IsDigitC(c)) return 1;
  static const std::u32string allowed = U"\r\n +-*/%^:.,;()[]{}~='\"";
  return allowed.find(c) != std::u32string::npos ? 1 : 0;
}

// ---- tolerance and ranges ----

bool CFormulaLibFile::ExtractTolerance(const std::string& text, double* tol, const CVariableLib* lib) {
  const std::u32string t = U32(text);
  const std::size_t at = t.find(U"tol");
  if (at == std::u32string::npos) return false;
  if (at > 0 && !IsSep(t[at - 1])) return false;
  std::size_t k = at + 3;
  while (k < t.size() && IsSep(t[k])) ++k;
  if (k >= t.size() || t[k] != U':') return false;
  // The value runs from right after the ":" to the end of the word after it.
  const int last = FindWordAfter(t, static_cast<int>(k));
  if (last <= static_cast<int>(k)) return false;
  double v = 0.0;
  if (!FormulaUtil::formula_computeExpression(U8(Sub(t, static_cast<int>(k) + 1, last + 1)), &v, lib))
    return false;
  if (v < 1e-5) return false;
  if (tol) *tol = v;
  return true;
}

int CFormulaLibFile::ExtractFieldRange(const std::string& text, SelfVarVector* ranges,
                                       const CVariableLib* lib) {
  SelfVarVector local;
  SelfVarVector& out = ranges ? *ranges : local;
  out.clear();
  const std::u32string t = U32(text);
  const std::size_t n = t.size();
  std::size_t from = 0;
  for (;;) {
    const std::size_t colon = t.find(U':', from);
    if (colon == std::u32string::npos) break;
    std::size_t nb = colon;
    while (nb > 0 && t[nb - 1] != U';' && t[nb - 1] != U'\n') --nb;
    int b = static_cast<int>(nb), e = static_cast<int>(colon);
    TrimRange(t, b, e, IsSep);
    const std::string name = U8(Sub(t, b, e));
    if (plat::CodePointCount(name) > 33) return 0;
    std::size_t k = colon + 1;
    while (k < n && t[k] != U'~' && t[k] != U',' && t[k] != U';' && t[k] != U'\n') ++k;
    if (k >= n) break;
    if (t[k] == U';' || t[k] == U'\n') {
      from = k;
      continue;
    }
    std::size_t hiEnd = k + 1;
    while (hiEnd < n && t[hiEnd] != U';' && t[hiEnd] != U'\n') ++hiEnd;
    double low = 0.0, high = 0.0;
    if (!FormulaUtil::formula_computeExpression(U8(Sub(t, static_cast<int>(colon) + 1, static_cast<int>(k))), &low, lib) ||
        !FormulaUtil::formula_computeExpression(U8(Sub(t, static_cast<int>(k) + 1, static_cast<int>(hiEnd))), &high, lib))
      return 0;
    SelfVariable v;
    v.SetName(name);
    v.SetLow(low);
    v.SetHigh(high);
    out.push_back(v);
    from = hiEnd;
  }
  FormulaUtil::formula_removeDuplicates(out, false);
  return static_cast<int>(out.size());
}

// ---- checking ----

namespace {

// A constant formula's value, parsed against lib.
bool ConstantOf(const std::string& formula, const CVariableLib& lib, double& value) {
  return FormulaUtil::formula_computeExpression(formula, &value, &lib);
}

}  // namespace

bool CFormulaLibFile::TreatMacro(const std::u32string& t, const std::string& name, int& pos, int& start,
                                 int& errorLength, unsigned& errorCode, CVariableLib& lib) {
  if (!IsMacro(name)) {
    errorCode = CExpression::kErrInvalidVariable;
    errorLength = pos - start;
    return false;
  }
  if (lib.IsValid(name)) {
    errorCode = 14;
    errorLength = pos - start;
    return false;
  }
  const int last = FindWordAfter(t, pos);
  const std::string value = U8(Sub(t, pos + 1, last + 1));
  int len = 0;
  unsigned code = 0;
  const int off = CExpression::CheckFormula(value, len, code, &lib);
  if (off >= 0) {
    start = pos + 1 + off;
    errorLength = len < 0 ? 0 : len;
    errorCode = code ? code : static_cast<unsigned>(CExpression::kErrSyntax);
    return false;
  }
  double v = 0.0;
  if (ConstantOf(value, lib, v))
    lib.Add(name, v);
  else
    lib.Add(name, TrimAscii(value));
  start = std::max(last, pos);
  return true;
}

int CFormulaLibFile::DoChecking(const std::string& text, IFormulaEditView* edit, CExpression* equations,
                                double* range, double* tol, CVariableLib* lib, SelfVarVector* ranges,
                                CheckError* error) {
  CVariableLib own(0);
  CVariableLib& work = lib ? *lib : own;
  const std::u32string t = U32(text);
  const int n = static_cast<int>(t.size());
  CheckError err;
  auto fail = [&](unsigned code, int start, int length) {
    err.code = code;
    err.start = start;
    err.length = length;
    return false;
  };
  auto checkPart = [&](int b, int e, double* value, unsigned notConstant) {
    TrimRange(t, b, e, IsSep);
    const std::string part = U8(Sub(t, b, e));
    int len = 0;
    unsigned code = 0;
    const int off = CExpression::CheckFormula(part, len, code, &work);
    if (off >= 0) return fail(code ? code : static_cast<unsigned>(CExpression::kErrSyntax), b + off, len < 0 ? 0 : len);
    if (value && !ConstantOf(part, work, *value)) return fail(notConstant, b, e - b);
    return true;
  };

  const bool ok = [&]() -> bool {
    const int system = FormulaUtil::formula_getCoordinateType(text);
    for (int i = 0; i < n; ++i)
      if (!IsValidCharacter(t[static_cast<std::size_t>(i)])) return fail(15, i, 1);
    work.SetDefaultMacro();
    // The parameters are known before the equations that use them, wherever the ranges
    // stand; a surface has two.
    SelfVarVector found;
    ExtractFieldRange(text, &found, &work);
    for (std::size_t k = 0; k < found.size() && k < 2; ++k) work.Add(found[k].GetName());
    std::set<std::string> rangeNames;
    std::string zFormula;
    const bool uAllowed = !FormulaUtil::formula_extractEquation(text, "z", zFormula);
    bool slots[3] = {false, false, false};
    bool haveTol = false;
    int rangeCount = 0;
    int i = 0;
    while (i < n) {
      const char32_t c = t[static_cast<std::size_t>(i)];
      if (c == U'\n' || c == U'\r' || c == U' ' || c == U';') {
        ++i;
      } else if (c == U'/') {
        if (i + 1 < n && t[static_cast<std::size_t>(i + 1)] == U'/') {
          const std::size_t nl = t.find(U'\n', static_cast<std::size_t>(i));
          i = nl == std::u32string::npos ? n : static_cast<int>(nl) + 1;
        } else {
          return fail(CExpression::kErrSyntax, i, 1);
        }
      } else if (c == U':') {
        int ws = FindWordBefore(t, i), we = i;
        TrimRange(t, ws, we, IsBlankNl);
        const std::string name = U8(Sub(t, ws, we));
        if (name.empty()) return fail(CExpression::kErrEmpty, ws, 0);
        if (name != "tol") {
          if (!FormulaUtil::formula_isVariable(name)) return fail(CExpression::kErrSyntax, ws, we - ws);
          std::size_t sep = t.find(U'~', static_cast<std::size_t>(i));
          if (sep == std::u32string::npos) sep = t.find(U',', static_cast<std::size_t>(i));
          if (sep == std::u32string::npos) return fail(CExpression::kErrSyntax, i, 0);
          const int s = static_cast<int>(sep);
          std::size_t semi = t.find(U';', sep + 1);
          const int hiEnd = semi == std::u32string::npos ? n : static_cast<int>(semi);
          double low = 0.0, high = 0.0;
          if (!checkPart(i + 1, s, &low, 57)) return false;
          if (!checkPart(s + 1, hiEnd, &high, 57)) return false;
          int hb = s + 1, he = hiEnd;
          TrimRange(t, hb, he, IsSep);
          const bool declared = work.IsVariable(name) && rangeNames.size() < 2 &&
                                !rangeNames.count(plat::AsciiLower(name));
          if (rangeNames.count(plat::AsciiLower(name)) || (work.IsValid(name) && !declared))
            return fail(14, hb, he - hb);
          if (std::fabs(high - low) < 1e-5) return fail(13, hb, 0);
          rangeNames.insert(plat::AsciiLower(name));
          if (rangeCount == 0 && range) range[0] = low, range[1] = high;
          ++rangeCount;
          i = hiEnd + 1;
        } else {
          if (haveTol) return fail(14, ws, we - ws);
          int vb = i + 1, ve = FindWordAfter(t, i) + 1;
          TrimRange(t, vb, ve, IsBlankNl);
          double v = 0.0;
          if (!checkPart(vb, ve, &v, 11)) return false;
          if (v < 1e-5) return fail(12, vb, ve - vb);
          if (tol) *tol = v;
          haveTol = true;
          i = std::max(ve, i + 1);
        }
      } else if (c == U'=') {
        if (i == 0) return fail(CExpression::kErrSyntax, 0, 1);
        int ws = FindWordBefore(t, i), we = i;
        TrimRange(t, ws, we, IsBlankNl);
        const std::string name = U8(Sub(t, ws, we));
        const int slot = FormulaUtil::formula_getDimensionDefined(name, system, uAllowed);
        if (slot < 0) {
          int pos = i, start = ws, len = 0;
          unsigned code = 0;
          if (!TreatMacro(t, name, pos, start, len, code, work)) return fail(code, start, len);
          i = start + 1;
        } else {
          const std::size_t semi = t.find(U';', static_cast<std::size_t>(i) + 1);
          const int fe = semi == std::u32string::npos ? n : static_cast<int>(semi);
          if (!checkPart(i + 1, fe, nullptr, 0)) return false;
          if (slots[slot]) return fail(14, i - 1, 2);
          const std::string formula = TrimAscii(U8(Sub(t, i + 1, fe)));
          if (equations) equations[slot].ParseFormula(formula, 1, &work);
          slots[slot] = true;
          work.Add(name, formula);
          i = fe + 1;
        }
      } else if (IsLetter(c) || IsDigitC(c) || IsOp(c) || IsDeriv(c) || IsBracket(c)) {
        ++i;
      } else {
        return fail(CExpression::kErrSyntax, i, 1);
      }
    }
    if (!slots[0] && !slots[1] && !slots[2]) return fail(20, 0, 0);
    if (rangeCount == 0) return fail(21, 0, 0);
    if (equations)
      for (int k = 0; k < 3; ++k)
        if (!slots[k]) equations[k].SetConstant(0.0);
    if (ranges) *ranges = found;
    return true;
  }();
  if (ok) return 1;
  if (error) *error = err;
  if (edit && edit->HasWindow()) {
    plat::Ui().MessageBox(FormulaUtil::formula_getErrorDescription(err.code), std::string(),
                          plat::MB_OK | plat::MB_ICONERROR);
    edit->SetSel(err.start, err.start + err.length);
  }
  return 0;
}

std::string CFormulaLibFile::MakeString(const std::string& x, const std::string& y, const std::string& z,
                                        double low, double high, double tol) {
  // An empty equation is left out: "z= ;" would not pass the checker, which takes a
  // missing coordinate as 0 (a plane curve).
  std::string s;
  if (!x.empty()) s += "x= " + x + ";";
  if (!y.empty()) s += "y= " + y + ";";
  if (!z.empty()) s += "z= " + z + ";";
  s += std::string(x.empty() ? "x" : "t") + ": " + ExactNumber(low) + " ~ " + ExactNumber(high) + ";";
  s += " tol: " + ExactNumber(tol) + ";";
  return s;
}
