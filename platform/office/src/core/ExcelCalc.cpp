// Formula results the workbook does not hold, computed when a cell is read. A formula is
// read with the spreadsheet's grammar into an expression of numbers that the installed
// calculator evaluates; the cells it reads that need results of their own are computed
// first, without recursion, so a long chain of formulas costs no stack.
#include "ExcelCalc.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ExcelObjects.h"
#include "FormulaText.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace plat::office {

namespace {
std::atomic<FormulaCalculator> g_calculator{nullptr};
}  // namespace

void SetFormulaCalculator(FormulaCalculator calc) { g_calculator.store(calc); }
FormulaCalculator GetFormulaCalculator() { return g_calculator.load(); }

namespace xl {

// What has been computed for one state of a book.
struct FormulaResults {
  uint64_t edits = ~0ull;
  std::vector<std::unordered_set<uint64_t>> stale;  // by sheet index, cell keys
  std::map<std::string, size_t> sheetByKey;
  struct Result {
    bool ok = false;
    double value = 0;
    std::string why;
  };
  std::unordered_map<uint64_t, Result> done;  // by CellId
  bool told = false;                          // the book's uncomputed cells were named
};

namespace {

constexpr int kMaxNesting = 256;  // brackets and calls inside each other

uint64_t CellId(size_t sheet, uint64_t key) { return (static_cast<uint64_t>(sheet) << 40) | key; }
size_t IdSheet(uint64_t id) { return static_cast<size_t>(id >> 40); }
uint64_t IdKey(uint64_t id) { return id & ((uint64_t{1} << 40) - 1); }

std::string Number(double v) { return "(" + CFormat("%.17g", v) + ")"; }

// A cell's name as a formula writes it: 汇总!B2, 'O''Brien 2'!A1.
std::string CellName(const std::string& sheet, int r, int c) {
  bool plain = !sheet.empty() && !(sheet[0] >= '0' && sheet[0] <= '9');
  for (char ch : sheet) plain = plain && IsNameByte(ch);
  std::string s = sheet;
  if (!plain) {
    s = "'";
    for (char ch : sheet) s += ch == '\'' ? std::string("''") : std::string(1, ch);
    s += "'";
  }
  return s + "!" + XlsxColumnName(c) + CFormat("%d", r);
}

bool NeedsResult(const FormulaResults& res, size_t s, uint64_t key, const CellData& cell) {
  if (cell.Formula().empty()) return false;
  return cell.kind == Variant::Empty || (s < res.stale.size() && res.stale[s].count(key));
}

FormulaResults& ResultsOf(BookData& book) {
  if (!book.results) book.results = std::make_shared<FormulaResults>();
  FormulaResults& res = *book.results;
  if (res.edits != book.edits) {
    res.edits = book.edits;
    res.stale = StaleFormulas(book);
    res.sheetByKey.clear();
    for (size_t s = 0; s < book.sheets.size(); ++s) res.sheetByKey.emplace(SheetKey(book.sheets[s]->name), s);
    res.done.clear();
    res.told = false;
  }
  return res;
}

// One formula read into the calculator's expression.
class Translator {
 public:
  Translator(const BookData& book, const FormulaResults& res, size_t sheet, uint64_t self,
             const std::unordered_set<uint64_t>& waiting, std::vector<uint64_t>& missing)
      : book_(book), res_(res), sheet_(sheet), self_(self), waiting_(waiting), missing_(missing) {}

  enum Outcome { kFailed, kNeedsCells, kReady };
  Outcome Run(const std::string& f, std::string& out, std::string& why) {
    f_ = &f;
    i_ = 0;
    Operand o;
    bool ok = Expr(o) && Space() && i_ == f.size();
    if (ok && o.kind == Operand::Area) ok = Fail("区域只能作为函数的参数");
    if (ok) ok = AsNumber(o);
    if (!ok && why_.empty()) why_ = "公式无法解析";
    if (!ok) {
      why = why_;
      return kFailed;
    }
    out = o.text;
    return missing_.empty() ? kReady : kNeedsCells;
  }

 private:
  // What an operand stands for: a number, one cell, or an area. A cell or an area named
  // bare as a function's argument gives only its numbers, as the spreadsheet's functions
  // skip the empty cells, texts and logical values of references; in an operation an
  // empty cell counts as 0 and anything but a number cannot be computed.
  struct Operand {
    enum Kind { Value, Ref, Area } kind = Value;
    std::string text;    // Value and a Ref that is a number or empty
    std::string list;    // Ref and Area: their numbers, "(1),(2)"
    std::string refWhy;  // a Ref that cannot stand in an operation: why
  };

  bool Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
    return false;
  }
  bool Space() {
    while (i_ < f_->size() && ((*f_)[i_] == ' ' || (*f_)[i_] == '\n' || (*f_)[i_] == '\r' || (*f_)[i_] == '\t')) ++i_;
    return true;
  }
  bool At(char c) {
    Space();
    return i_ < f_->size() && (*f_)[i_] == c;
  }
  bool AsNumber(Operand& o) {
    if (o.kind == Operand::Area) return Fail("区域只能作为函数的参数");
    if (o.kind == Operand::Ref && !o.refWhy.empty()) return Fail(o.refWhy);
    o.kind = Operand::Value;
    return true;
  }

  bool Expr(Operand& o) {
    if (++depth_ > kMaxNesting) return Fail("公式嵌套过深");
    const bool ok = Compare(o);
    --depth_;
    return ok;
  }
  bool Compare(Operand& o) {
    if (!Concat(o)) return false;
    if (At('=') || At('<') || At('>')) return Fail("比较运算");
    return true;
  }
  bool Concat(Operand& o) {
    if (!Additive(o)) return false;
    if (At('&')) return Fail("文本连接运算");
    return true;
  }
  template <class Next>
  bool Chain(Operand& o, const char* ops, Next next) {
    if (!(this->*next)(o)) return false;
    for (;;) {
      Space();
      if (i_ >= f_->size() || !std::strchr(ops, (*f_)[i_]) || (*f_)[i_] == '\0') return true;
      const char op = (*f_)[i_++];
      Operand b;
      if (!AsNumber(o) || !(this->*next)(b) || !AsNumber(b)) return false;
      o.text = "(" + o.text + op + b.text + ")";
    }
  }
  bool Additive(Operand& o) { return Chain(o, "+-", &Translator::Term); }
  bool Term(Operand& o) { return Chain(o, "*/", &Translator::Power); }
  // The spreadsheet raises from left to right (2^3^2 is 64), and a sign binds closer than
  // the power (-2^2 is 4): each step is bracketed, so the calculator's rules never count.
  bool Power(Operand& o) { return Chain(o, "^", &Translator::Percent); }
  bool Percent(Operand& o) {
    if (!Unary(o)) return false;
    while (At('%')) {
      ++i_;
      if (!AsNumber(o)) return false;
      o.text = "(" + o.text + "/(100))";
    }
    return true;
  }
  bool Unary(Operand& o) {
    if (At('-') || At('+')) {
      const char sign = (*f_)[i_++];
      if (++depth_ > kMaxNesting) return Fail("公式嵌套过深");
      const bool ok = Unary(o) && AsNumber(o);
      --depth_;
      if (ok && sign == '-') o.text = "(-" + o.text + ")";
      return ok;
    }
    return Primary(o);
  }

  bool Primary(Operand& o) {
    Space();
    if (i_ >= f_->size()) return Fail("公式无法解析");
    const std::string& f = *f_;
    const char ch = f[i_];
    if (ch == '(') {
      ++i_;
      if (!Expr(o)) return false;
      if (!At(')')) return Fail("公式无法解析");
      ++i_;
      if (o.kind == Operand::Value) o.text = "(" + o.text + ")";
      return true;
    }
    if (ch == '"') return Fail("文本参与运算");
    if (ch == '#') return Fail("错误值参与运算");
    if (ch == '{') return Fail("数组常量");
    if (ch == '[') return Fail("外部或结构化引用");
    if ((ch >= '0' && ch <= '9') || ch == '.') {
      // A number, unless it begins a row area (1:3).
      FormulaArea a;
      size_t end = i_;
      if (ReadReference(f, i_, end, a)) return Reference(std::string(), a, end, o);
      const char* start = f.c_str() + i_;
      char* stop = nullptr;
      const double v = CStrtod(start, &stop);
      if (stop == start || !std::isfinite(v)) return Fail("公式无法解析");
      i_ += static_cast<size_t>(stop - start);
      o.kind = Operand::Value;
      o.text = Number(v);
      return true;
    }
    std::string sheet;
    size_t at = i_;
    if (ch == '\'' && !ReadSheetPrefix(f, i_, sheet, at)) return Fail("公式无法解析");
    if (ch != '\'' && !ReadSheetPrefix(f, i_, sheet, at)) at = i_;
    FormulaArea a;
    size_t end = at;
    if (ReadReference(f, at, end, a)) return Reference(sheet, a, end, o);
    if (!sheet.empty()) return Fail("无法读取的引用");
    // A function call or a name.
    size_t j = i_;
    while (j < f.size() && IsNameByte(f[j])) ++j;
    if (j == i_) return Fail("公式无法解析");
    std::string word = f.substr(i_, j - i_);
    i_ = j;
    if (!At('(')) {
      const std::string upper = AsciiUpper(word);
      if (upper == "TRUE" || upper == "FALSE") return Fail("逻辑值参与运算");
      return Fail("名称 " + word);
    }
    ++i_;
    return Call(AsciiUpper(word), o);
  }

  bool Call(const std::string& name, Operand& o) {
    if (++depth_ > kMaxNesting) return Fail("公式嵌套过深");
    std::string args;
    bool first = true;
    if (At(')')) {
      ++i_;
    } else {
      for (;;) {
        Space();
        if (At(',') || At(')')) {
          --depth_;
          return Fail("函数 " + name + " 的参数为空");
        }
        Operand a;
        if (!Expr(a)) {
          --depth_;
          return false;
        }
        const std::string& piece = a.kind == Operand::Value ? a.text : a.list;
        if (!piece.empty()) {
          if (!first) args += ",";
          args += piece;
          first = false;
        }
        if (At(',')) {
          ++i_;
          continue;
        }
        if (!At(')')) {
          --depth_;
          return Fail("公式无法解析");
        }
        ++i_;
        break;
      }
    }
    --depth_;
    o.kind = Operand::Value;
    o.text = name + "(" + args + ")";
    return true;
  }

  // The value of one cell, or false with why. A formula cell without a result yet is
  // noted among the missing ones and counts as 0 until it has one.
  bool CellValue(size_t s, int r, int c, Variant::Type& kind, double& num, std::string& why) {
    const SheetData& sh = *book_.sheets[s];
    const CellData* cell = sh.Find(r, c);
    kind = Variant::Empty;
    num = 0;
    if (!cell) return true;
    const uint64_t key = CellKey(r, c);
    if (NeedsResult(res_, s, key, *cell)) {
      const uint64_t id = CellId(s, key);
      if (id == self_ || waiting_.count(id)) {
        why = "循环引用";
        return false;
      }
      auto it = res_.done.find(id);
      if (it == res_.done.end()) {
        missing_.push_back(id);
        kind = Variant::Number;
        return true;
      }
      if (!it->second.ok) {
        why = "引用的 " + CellName(sh.name, r, c) + " 无法计算";
        return false;
      }
      kind = Variant::Number;
      num = it->second.value;
      return true;
    }
    kind = cell->kind;
    num = cell->num;
    if (kind == Variant::Error) {
      why = "引用的 " + CellName(sh.name, r, c) + " 是错误值 " + cell->Str();
      return false;
    }
    return true;
  }

  bool Reference(const std::string& sheetName, const FormulaArea& a, size_t end, Operand& o) {
    i_ = end;
    size_t s = sheet_;
    if (!sheetName.empty()) {
      auto it = res_.sheetByKey.find(SheetKey(sheetName));
      if (it == res_.sheetByKey.end()) return Fail("工作表 " + sheetName + " 不存在");
      s = it->second;
    }
    if (a.Single()) {
      Variant::Type kind;
      double num;
      std::string why;
      if (!CellValue(s, a.r1, a.c1, kind, num, why)) return Fail(why);
      o.kind = Operand::Ref;
      o.text = Number(kind == Variant::Number ? num : 0);
      o.list = kind == Variant::Number ? o.text : std::string();
      if (kind == Variant::String) o.refWhy = "文本参与运算";
      if (kind == Variant::Bool) o.refWhy = "逻辑值参与运算";
      return true;
    }
    // The cells the area holds, row by row; the others are empty.
    o.kind = Operand::Area;
    const CellMap& cells = book_.sheets[s]->cells;
    for (auto it = cells.LowerBound(a.r1, a.c1); it != cells.end() && it.Row() <= a.r2;) {
      const int r = it.Row(), c = it.Col();
      if (c < a.c1) {
        it = cells.LowerBound(r, a.c1);
        continue;
      }
      if (c > a.c2) {
        it = cells.LowerBound(r + 1, a.c1);
        continue;
      }
      Variant::Type kind;
      double num;
      std::string why;
      if (!CellValue(s, r, c, kind, num, why)) return Fail(why);
      if (kind == Variant::Number) {
        if (!o.list.empty()) o.list += ",";
        o.list += Number(num);
      }
      ++it;
    }
    return true;
  }

  const BookData& book_;
  const FormulaResults& res_;
  size_t sheet_;
  uint64_t self_;
  const std::unordered_set<uint64_t>& waiting_;
  std::vector<uint64_t>& missing_;
  const std::string* f_ = nullptr;
  size_t i_ = 0;
  int depth_ = 0;
  std::string why_;
};

// The result of a formula cell that needs one, computing first the cells it reads that
// need theirs: a walk in depth whose waiting cells (those whose inputs are being computed)
// are the path from the first, so a cell that reads one of them closes a loop.
const FormulaResults::Result& Compute(const BookData& book, FormulaResults& res, uint64_t target) {
  if (auto it = res.done.find(target); it != res.done.end()) return it->second;
  const FormulaCalculator calc = GetFormulaCalculator();
  std::vector<uint64_t> stack{target};
  std::unordered_set<uint64_t> waiting;
  while (!stack.empty()) {
    const uint64_t id = stack.back();
    if (res.done.count(id)) {
      stack.pop_back();
      continue;
    }
    const size_t s = IdSheet(id);
    const uint64_t key = IdKey(id);
    const CellData* cell = book.sheets[s]->Find(KeyRow(key), KeyCol(key));
    FormulaResults::Result r;
    std::vector<uint64_t> missing;
    std::string expression;
    Translator t(book, res, s, id, waiting, missing);
    const Translator::Outcome outcome = cell ? t.Run(cell->Formula(), expression, r.why) : Translator::kFailed;
    if (outcome == Translator::kNeedsCells) {
      waiting.insert(id);
      for (uint64_t m : missing) stack.push_back(m);
      continue;
    }
    if (outcome == Translator::kReady) {
      if (!calc) {
        r.why = "没有可用的公式计算器";
      } else if (!calc(expression, r.value, r.why) || !std::isfinite(r.value)) {
        if (r.why.empty()) r.why = "无法计算";
        r.value = 0;
      } else {
        r.ok = true;
      }
    }
    res.done[id] = std::move(r);
    waiting.erase(id);
    stack.pop_back();
  }
  return res.done[target];
}

// Names the book's formula cells whose results cannot be computed, once a state.
void Tell(BookData& book, FormulaResults& res) {
  if (res.told) return;
  res.told = true;
  std::vector<std::string> lines;
  size_t count = 0;
  for (size_t s = 0; s < book.sheets.size(); ++s) {
    const SheetData& sh = *book.sheets[s];
    for (auto it = sh.cells.begin(); it != sh.cells.end(); ++it) {
      if (!NeedsResult(res, s, it.Key(), *it)) continue;
      const FormulaResults::Result& r = Compute(book, res, CellId(s, it.Key()));
      if (r.ok) continue;
      if (++count <= 20) lines.push_back(CellName(sh.name, it.Row(), it.Col()) + "（" + r.why + "）");
    }
  }
  if (!count) return;
  std::string text = "以下公式单元格的结果无法计算，读到的是工作簿中保存的值（可能已过期或为空）：";
  for (const std::string& l : lines) text += "\n" + l;
  if (count > lines.size()) text += CFormat("\n……共 %d 个", static_cast<int>(count));
  if (auto app = book.app.lock()) app->Fail(text);
  Ui().MessageBox(text, "Quorvid", MB_OK | MB_ICONWARNING);
}

}  // namespace

ShownValue ShowCell(const std::shared_ptr<SheetData>& sheet, int r, int c, const CellData& cell) {
  ShownValue v;
  v.kind = cell.kind;
  v.num = cell.num;
  v.str = &cell.Str();
  if (cell.Formula().empty()) return v;
  std::shared_ptr<BookData> book = sheet->book.lock();
  if (!book) return v;
  FormulaResults& res = ResultsOf(*book);
  size_t s = 0;
  while (s < book->sheets.size() && book->sheets[s] != sheet) ++s;
  if (s == book->sheets.size() || !NeedsResult(res, s, CellKey(r, c), cell)) return v;
  const FormulaResults::Result& result = Compute(*book, res, CellId(s, CellKey(r, c)));
  if (result.ok) {
    v.kind = Variant::Number;
    v.num = result.value;
    return v;
  }
  v.stale = true;
  Tell(*book, res);
  return v;
}

}  // namespace xl
}  // namespace plat::office
