// Workbook formulas computed with the grid's formula engine. The office layer hands over
// numbers, brackets, operators and the spreadsheet's function calls; the functions that
// mean the same in both are renamed to the engine's, and a few are written out in the
// engine's terms. Any other function is refused: a wrong number is worse than none.
#include <cctype>
#include <cmath>
#include <vector>

#include "QuorGrid/CTableOffice.h"
#include "QuorView/CExpression.h"
#include "QuorView/CVariableLib.h"
#include "QuorView/FormulaUtil.h"

namespace {

// Splits the arguments of a call whose "(" is at open; end is set past its ")".
bool Arguments(const std::string& s, size_t open, std::vector<std::string>& args, size_t& end) {
  int depth = 0;
  size_t from = open + 1;
  for (size_t i = open; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) {
        if (i > from || !args.empty()) args.push_back(s.substr(from, i - from));
        end = i + 1;
        return true;
      }
    } else if (c == ',' && depth == 1) {
      args.push_back(s.substr(from, i - from));
      from = i + 1;
    }
  }
  return false;
}

std::string Join(const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + args[i];
  return out;
}

// The expression in the engine's terms; false with why.
bool Translate(const std::string& s, std::string& out, std::string& why, int depth) {
  if (depth > 256) {
    why = "公式嵌套过深";
    return false;
  }
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!(std::isalpha(c) || c == '_')) {
      // A number's exponent ("1e+20") is not a name.
      if (std::isdigit(c) || c == '.') {
        while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == 'e' ||
                                s[i] == 'E' || ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
          out += s[i++];
        continue;
      }
      out += s[i++];
      continue;
    }
    size_t j = i;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '.')) ++j;
    const std::string name = s.substr(i, j - i);
    std::vector<std::string> raw, args;
    size_t end = j;
    if (j >= s.size() || s[j] != '(' || !Arguments(s, j, raw, end)) {
      why = "公式无法计算";
      return false;
    }
    for (const std::string& a : raw) {
      std::string t;
      if (!Translate(a, t, why, depth + 1)) return false;
      args.push_back(t);
    }
    const size_t n = args.size();
    auto arity = [&](size_t want) {
      if (n == want) return true;
      why = "函数 " + name + " 的参数个数不对";
      return false;
    };
    static const char* const kSame[] = {"ABS",  "SQRT", "EXP",  "LN",    "SIN",   "COS",   "TAN",  "ASIN",
                                        "ACOS", "ATAN", "SINH", "COSH",  "TANH",  "ASINH", "ACOSH", "ATANH"};
    std::string engine;
    for (const char* same : kSame)
      if (name == same) {
        if (!arity(1)) return false;
        engine = CExpression::GetFuncNameOfId(CExpression::GetFuncIdOfName(name)) + "(" + args[0] + ")";
      }
    // The engine's list functions want two numbers at least; the spreadsheet's take one
    // (an area of one cell, or one that holds a single number), which is its own total,
    // largest, smallest and mean.
    const bool list = name == "SUM" || name == "MAX" || name == "MIN" || name == "AVERAGE";
    if (!engine.empty()) {
    } else if (list && n == 1) {
      engine = "(" + args[0] + ")";
    } else if (name == "SUM" || name == "MAX" || name == "MIN") {
      // Over cells that hold no number the spreadsheet gives 0.
      engine = n == 0 ? std::string("(0)") : (name == "SUM" ? "sum(" : name == "MAX" ? "max(" : "min(") + Join(args) + ")";
    } else if (name == "AVERAGE") {
      if (n == 0) {
        why = "函数 AVERAGE 没有数值可平均";
        return false;
      }
      engine = "aver(" + Join(args) + ")";
    } else if (name == "LOG10" || (name == "LOG" && n == 1)) {
      if (!arity(1)) return false;
      engine = "log(" + args[0] + ")";
    } else if (name == "LOG") {
      if (!arity(2)) return false;
      engine = "(ln(" + args[0] + ")/ln(" + args[1] + "))";
    } else if (name == "POWER") {
      if (!arity(2)) return false;
      engine = "pow(" + args[0] + "," + args[1] + ")";
    } else if (name == "INT") {  // rounds down, the engine's int cuts toward zero
      if (!arity(1)) return false;
      engine = "floor(" + args[0] + ")";
    } else if (name == "ATAN2") {  // the spreadsheet's order is (x, y)
      if (!arity(2)) return false;
      engine = "atan2(" + args[1] + "," + args[0] + ")";
    } else if (name == "PI") {
      if (!arity(0)) return false;
      engine = "(pi)";
    } else {
      why = "函数 " + name;
      return false;
    }
    out += engine;
    i = end;
  }
  return true;
}

}  // namespace

bool CTableOffice::CalcSheetExpression(const std::string& expression, double& result, std::string& why) {
  result = 0;
  std::string text;
  if (!Translate(expression, text, why, 0)) return false;
  CVariableLib lib;  // its own: the process's shared library is never touched
  CExpression expr;
  double value = 0;
  if (!expr.ParseFormula(text, 1, &lib) || !expr.Execute(&value)) {
    const unsigned code = expr.GetErrorCode();
    why = code == CExpression::kErrDivideByZero ? std::string("除数为零") : FormulaUtil::formula_getErrorDescription(code);
    if (why.empty()) why = "公式无法计算";
    return false;
  }
  if (!std::isfinite(value)) {
    why = "结果不是有限的数";
    return false;
  }
  result = value;
  return true;
}
