// Parsing, evaluation and printing of formula trees. The parser works on the UTF-8
// bytes: every character with a meaning in a formula is ASCII, so a name in another
// script is just a run of bytes inside a word. Offsets become characters at the API.
#include "QuorView/CExpression.h"

#include <cmath>
#include <cstring>

#include "ExpressionChain.h"
#include "QuorView/CVariableLib.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsOperatorChar(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == '%';
}
bool IsFore(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsBack(char c) { return c == ')' || c == ']' || c == '}'; }
bool IsDeriv(char c) { return c == '\'' || c == '"'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns s.size() when only blanks remain, so callers test the result against the size before
// they read a character.
std::size_t SkipBlanks(const std::string& s, std::size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// Trims blanks and strips enclosing bracket pairs from [b, e); returns how many pairs.
int StripPairs(const std::string& s, std::size_t& b, std::size_t& e, int budget) {
  // b and e are narrowed in place, so offsets into the stripped text still count from the start of
  // s. Blanks are trimmed again after each pair: " ( (a) ) " ends at "a" with two pairs.
  int pairs = 0;
  for (;;) {
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    // A pair needs two characters, so this also ends the loop on an empty or one-character range.
    if (e - b < 2 || !IsFore(s[b])) return pairs;
    int idx = -1;
    if (!CExpression::FindMatchedBracket(std::string_view(s).substr(b + 1, e - b - 1), s[b], idx))
      return pairs;
    // The first bracket must close at the last character. In "(a)+(b)" it closes at index 2 while
    // the last one is 6, so nothing is stripped and the sum stays whole.
    if (b + 1 + static_cast<std::size_t>(idx) != e - 1) return pairs;
    ++b;
    --e;
    // Stops one pair past the budget. A result greater than budget is how ParseImpl learns that
    // the nesting is too deep.
    if (++pairs > budget) return pairs;
  }
}

// A decimal number as the formula syntax writes it: digits with at most one point, then
// an optional exponent whose sign may be left out ("1e5", "1e-5", "2.5E+3").
bool ScanNumber(const std::string& w, bool& isInteger) {
  std::size_t i = 0, n = w.size();
  int digits = 0;
  while (i < n && IsDigit(w[i])) ++i, ++digits;
  bool point = false;
  if (i < n && w[i] == '.') {
    point = true;
    ++i;
    while (i < n && IsDigit(w[i])) ++i, ++digits;
  }
  // Digits are counted on both sides of the point together, so "5." and ".5" pass while "." alone
  // does not.
  if (digits == 0) return false;
  bool exponent = false;
  if (i < n && (w[i] == 'e' || w[i] == 'E')) {
    exponent = true;
    ++i;
    if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
    int expDigits = 0;
    while (i < n && IsDigit(w[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  // Anything left over makes the word no number: "1.2.3" stops at its second point, "2x" at the x.
  // isInteger is written only when the scan succeeds.
  if (i != n) return false;
  // The spelling decides, not the value: "1e5" and "2.0" are whole but count as doubles.
  isInteger = !point && !exponent;
  return true;
}

// The order here must match the kFunc constants from kFuncPow on: GetFuncIdOfName adds the index
// to kFuncPow and GetFuncNameOfId subtracts it again. Inserting a name in one place only would
// shift the functions after it.
const char* const kFuncNames[] = {"pow",   "exp",   "log",   "ln",    "sin",  "cos",  "tan",
                                  "asin",  "acos",  "atan",  "atan2", "hypot", "sinh", "cosh",
                                  "tanh",  "asinh", "acosh", "atanh", "sqrt", "int",  "abs",
                                  "fabs",  "fmod",  "floor", "ceil",  "max",  "min",  "aver",
                                  "sum"};

bool IsFixedTwo(unsigned k) {
  return k == CExpression::kFuncPow || k == CExpression::kFuncAtan2 ||
         k == CExpression::kFuncHypot || k == CExpression::kFuncFmod;
}
// The range from exp to ceil also holds atan2, hypot and fmod, which take two arguments and are
// therefore excluded by IsFixedTwo.
bool IsOneArgFunc(unsigned k) {
  return k >= CExpression::kFuncExp && k <= CExpression::kFuncCeil && !IsFixedTwo(k);
}
bool IsListFunc(unsigned k) {
  return (k >= CExpression::kFuncMax && k <= CExpression::kFuncSum) || k == CExpression::kFuncDmax ||
         k == CExpression::kFuncDmin;
}

// Turns a byte offset into a count of code points. With one two-byte letter before the fault, byte
// 3 becomes character 2. A negative offset stays -1 for "no position", and one past the end is
// clamped to the end.
int CharOffset(const std::string& s, int bytePos) {
  if (bytePos <= 0) return bytePos < 0 ? -1 : 0;
  const std::size_t b = std::min(s.size(), static_cast<std::size_t>(bytePos));
  return static_cast<int>(plat::CodePointCount(std::string_view(s).substr(0, b)));
}

}  // namespace

// State shared by reference through the whole recursion of one ParseFormula call. Macro texts are
// parsed with the same context, so they draw on the same budgets as the formula that names them.
struct CExpression::ParseContext {
  const CVariableLib* lib = nullptr;
  int strict = 1;
  int depth = 0;
  long nodes = 0;
  long macroNodes = 0;  // made while expanding macros, which can double at every level
  // Items scanned and bytes handed to the levels so far, and their bounds.
  std::size_t items = 0, itemBudget = 0, bytes = 0, byteBudget = 0;
  std::vector<std::string> macros;  // names being expanded, outermost first
  // Counts one more node; false once the tree has grown past its bounds.
  bool CountNode() {
    // A node made inside a macro counts against both limits. The count only grows, so once it is
    // over a limit each later call fails too.
    ++nodes;
    if (!macros.empty()) ++macroNodes;
    return nodes <= kMaxNodes && macroNodes <= kMaxMacroNodes;
  }
};

// The input and the fault code of one evaluation. When values is set, variables are looked up
// there by name; otherwise var supplies a single number for whichever variable name occurs.
struct CExpression::Eval {
  const double* var = nullptr;
  const std::vector<std::pair<std::string, double>>* values = nullptr;
  unsigned code = 0;
};

CExpression::CExpression() = default;

CExpression::CExpression(const std::string& text) : m_text(text) {}

// Letting the unique_ptrs destroy a long chain would recurse once per operator, so the children
// are taken apart by a loop first.
CExpression::~CExpression() { FreeChildren(); }

// True from two linked operators on, such as a+b+c. A lone a+b is handled by the ordinary switch.
// The callers use this to walk the left operands with a Spine instead of recursing into them.
bool CExpression::HeadsChain() const {
  return IsChainKind(m_kind) && m_args.size() == 2 && m_args[0] && IsChainKind(m_args[0]->m_kind) &&
         m_args[0]->m_args.size() == 2;
}

void CExpression::FreeChildren() {
  if (m_args.empty()) return;
  // Grandchildren are detached first, so every node is destroyed without children. A
  // child may already have been moved out (null) by a simplification.
  std::vector<std::unique_ptr<CExpression>> pending;
  // Only children that have children of their own are moved to the list. Leaves stay behind and go
  // with the clear, as destroying them cannot recurse.
  for (auto& a : m_args)
    if (a && !a->m_args.empty()) pending.push_back(std::move(a));
  m_args.clear();
  while (!pending.empty()) {
    std::unique_ptr<CExpression> p = std::move(pending.back());
    pending.pop_back();
    for (auto& a : p->m_args)
      if (a && !a->m_args.empty()) pending.push_back(std::move(a));
    // What remains here are leaves and null pointers, so destroying p at the end of the round goes
    // no deeper.
    p->m_args.clear();
  }
}

// Resets value, text and children but leaves the error fields and m_parsed as they are;
// ClearErrorFlag resets the former.
void CExpression::Empty() {
  FreeChildren();
  m_dValue = 0.0;
  m_nValue = 0;
  m_text.clear();
  m_kind = kPassThrough;
}

CExpression* CExpression::AddArg() {
  m_args.push_back(std::make_unique<CExpression>());
  return m_args.back().get();
}

// Gives a node of fixed arity its empty children, replacing any it had. m_text is left untouched,
// and ParseChain depends on that because its s may be this node's own m_text.
void CExpression::AllocMem(unsigned kind) {
  FreeChildren();
  int count = 0;
  if (kind == kMod || kind == kMul || kind == kAdd || kind == kSub || kind == kDiv || kind == kPow ||
      IsFixedTwo(kind))
    count = 2;
  else if (IsOneArgFunc(kind) || kind == kNegate)
    count = 1;
  // List functions, leaves and unknown kinds end here: their old children are gone, but m_kind
  // keeps its former value. ParseCall sets the kind of a list function itself and adds arguments
  // one by one.
  if (count == 0) return;
  m_kind = kind;
  for (int i = 0; i < count; ++i) AddArg();
}

// Positions count bytes in the text that was handed to this node; each caller shifts them to its
// own text on the way up.
void CExpression::SetError(unsigned code, int bytePos, int byteLength) {
  m_errCode = code;
  m_errPos = bytePos;
  m_errLen = byteLength;
}

// offset is where the child's text begins in the parent's. In "1+(x)" with x undefined, the
// operand "(x)" starts at 2 and reports the fault at 1, so the parent gets 3, the place of the x.
// A position of -1 means none and must not be shifted.
void CExpression::TakeErrorFrom(const CExpression& child, int offset) {
  m_errCode = child.m_errCode;
  m_errLen = child.m_errLen;
  m_errPos = child.m_errPos < 0 ? -1 : child.m_errPos + offset;
}

void CExpression::TakeFrom(CExpression& other) {
  m_kind = other.m_kind;
  m_dValue = other.m_dValue;
  m_nValue = other.m_nValue;
  m_text = std::move(other.m_text);
  // other may live inside m_args: keep it alive until the move is done.
  auto args = std::move(other.m_args);
  m_args = std::move(args);
  other.m_args.clear();
}

void CExpression::ClearErrorFlag() {
  m_errPos = -1;
  m_errCode = 0;
  m_errLen = -1;
}

// ---- parsing ----

int CExpression::ParseFormula(const std::string& text, int strict, const CVariableLib* lib) {
  ParseContext ctx;
  // Without a library from the caller, the one from variableLib_getPtr is used.
  ctx.lib = lib ? lib : variableLib_getPtr();
  ctx.strict = strict;
  // Both budgets grow linearly with the text. Nested brackets are scanned again at each level,
  // which without a bound could cost far more than the length suggests.
  ctx.itemBudget = kMaxScannedItemsBase + kMaxScannedItemsPerByte * text.size();
  ctx.byteBudget = kMaxScannedBytesBase + kMaxScannedBytesPerByte * text.size();
  // The untrimmed input is kept because error offsets refer to it; m_text will hold only the
  // stripped part.
  m_parsed = text;
  // Bracket nesting beyond the limit is refused before any work is spent on it.
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // This counts nesting, not brackets: "(a)+(b)" reaches a depth of 1. The kinds are not told
    // apart here; mismatches are found by FindMatchedBracket later.
    if (IsFore(text[i]) && ++depth > kMaxDepth) {
      Empty();
      SetError(kErrTooDeep, static_cast<int>(i), 1);
      return 0;
    }
    // A stray closing bracket must not push the depth below zero, or it would give credit for
    // extra opening brackets further on.
    if (IsBack(text[i]) && depth > 0) --depth;
  }
  return ParseImpl(text, ctx);
}

int CExpression::ParseImpl(const std::string& text, ParseContext& ctx) {
  // This clears m_text before text is read, so text must not refer to this node's own m_text.
  // Callers pass a substring, a macro's string or the original input.
  Empty();
  ctx.bytes += text.size();
  // Each call pays for one node and for all bytes of its text, so wide trees, deep trees and
  // repeated scanning are each stopped by their own limit.
  if (!ctx.CountNode() || ctx.depth > kMaxDepth || ctx.bytes > ctx.byteBudget) {
    SetError(kErrTooDeep, 0, 0);
    return 0;
  }
  if (text.empty()) {
    SetError(kErrEmpty, 0, 0);
    return 0;
  }
  std::size_t b = 0, e = text.size();
  // Only the levels still left are granted, so stripped pairs and recursion share one depth limit.
  const int pairs = StripPairs(text, b, e, kMaxDepth - ctx.depth);
  if (ctx.depth + pairs > kMaxDepth) {
    SetError(kErrTooDeep, static_cast<int>(b), 0);
    return 0;
  }
  if (b >= e) {
    // A blank formula is no formula; a blank operand or "()" is an empty expression.
    if (ctx.depth == 0 && pairs == 0) return 0;
    SetError(kErrEmpty, static_cast<int>(b), 0);
    return 0;
  }
  // s refers to this node's m_text, so m_text must not change while the operands are being cut
  // from s.
  m_text = text.substr(b, e - b);
  const std::string& s = m_text;
  // Where s starts in text. Offsets found in s need it added to be right for the caller: for "
  // (x)" it is 2.
  const int base = static_cast<int>(b);

  std::vector<std::pair<std::size_t, char>> ops;
  if (!ScanOperators(s, base, ops, ctx)) return 0;

  ++ctx.depth;
  // Restores the depth on each way out, including failures, as sibling operands go on using the
  // same context.
  struct DepthGuard {
    int& d;
    ~DepthGuard() { --d; }
  } guard{ctx.depth};
  return ops.empty() ? ParseItem(s, base, ctx) : ParseChain(s, base, ops, ctx);
}

// The top-level scan chooses the operator that binds loosest. Every choice is kept:
// the operator chosen before the last one is the one its left operand would choose,
// and so on down, so a chain a+b+...+z is split in this one scan.
bool CExpression::ScanOperators(const std::string& s, int base,
                                std::vector<std::pair<std::size_t, char>>& ops, ParseContext& ctx) {
  // Example: in "a+b*c-d" the '+' at 1 is chosen, the '*' at 3 is not because a sum already binds
  // looser, and the '-' at 5 is. So ops holds '+' and '-'; the last is the root, its left operand
  // is "a+b*c", and that splits at the '+'.
  const std::size_t n = s.size();
  // The operator or derivative mark passed last; it decides how the next character may be read.
  char prev = 0;
  std::size_t i = 0;
  for (;;) {
    i = SkipBlanks(s, i);
    if (i >= n) break;
    int len = -1;
    unsigned kind = 0;
    // After a derivative mark an operator follows directly: "t'+1", "t'*2".
    const bool opAfterMark = IsDeriv(prev) && IsOperatorChar(s[i]);
    if (++ctx.items > ctx.itemBudget) {
      SetError(kErrTooDeep, base + static_cast<int>(i), 0);
      return false;
    }
    if (opAfterMark) {
      len = 0;
    } else if (!ExtractItem(s, i, len, kind, ctx)) {
      // ExtractItem reports positions in s; base makes them positions in the text ParseImpl was
      // given.
      if (m_errPos >= 0) m_errPos += base;
      return false;
    }
    const std::size_t j = i + static_cast<std::size_t>(len);
    if (j >= n) break;
    const char c = s[j];
    const char chosen = ops.empty() ? 0 : ops.back().second;
    // ExtractItem gives length 0 when it stands right on a minus, which means the minus has no
    // operand before it and is a sign.
    const bool emptyItem = len == 0 && !opAfterMark;
    bool choose = false;
    if ((c == '+' || c == '-') && !emptyItem) {
      // A later sum operator replaces an earlier one, which makes sums group to the left: "a-b-c"
      // is (a-b)-c.
      choose = true;
    } else if (c == '-' && emptyItem && IsDeriv(prev)) {
      choose = true;
    } else if (c == '-' && emptyItem) {
      // A sign counts as the operator only at the very start. "-a*b" becomes -(a*b) and "-2^2"
      // gives -4, while in "2*-3" the sign is left to the right operand "-3".
      choose = !chosen;
    } else if (c == '*' || c == '/' || c == '%') {
      // The last of the product operators wins unless a sum or a leading sign was chosen, so
      // "a/b*c" is (a/b)*c.
      choose = chosen != '+' && chosen != '-';
    } else if (c == '^') {
      // The first '^' is kept, which makes powers group to the right: "a^b^c" is a^(b^c). A
      // derivative mark binds tighter and gives way, so "t'^2" squares the derivative.
      choose = !chosen || IsDeriv(chosen);
    } else if (IsDeriv(c)) {
      // A mark after another chosen operator belongs to that operator's right operand: "2*t'" is a
      // product whose right side is t'.
      choose = !chosen;
    } else {
      // Reached when two items follow each other without an operator, as in "2 3" or "(a)(b)".
      SetError(kErrOperatorExpected, base + static_cast<int>(j), 1);
      return false;
    }
    if (choose) ops.emplace_back(j, c);
    prev = c;
    i = j + 1;
  }
  return true;
}

// Builds the left spine of the tree in a loop, so a long chain needs no recursion on its left
// side. For "a-b-c" this node takes the '-' at 3 with "c" on its right, its left child takes the
// '-' at 1 with "b", and the child below receives "a".
int CExpression::ParseChain(const std::string& s, int base,
                            const std::vector<std::pair<std::size_t, char>>& ops, ParseContext& ctx) {
  const std::size_t n = s.size();
  // Down the left operands: each node of the chain takes its operator and its right
  // operand's place; the walk ends at a negation, a derivative or a plain first operand.
  struct Pending {
    CExpression* node;
    std::size_t from, to;
  };
  // Filled from the last operand to the first, and therefore walked backwards when the operands
  // are parsed.
  std::vector<Pending> rights;
  CExpression* cur = this;
  std::size_t end = n;
  // Inner nodes of a long chain would each copy most of the text: keep their texts
  // within a budget in proportion to the text.
  std::size_t textBudget = 8 * n + 4096;
  std::size_t k = ops.size();
  enum { kPlain, kNegation, kDerivative } bottom = kPlain;
  while (k > 0) {
    const std::size_t pos = ops[k - 1].first;
    const char op = ops[k - 1].second;
    // This node was counted and given its text by ParseImpl; the inner nodes are made here and
    // need both. The first operand is counted by its own ParseImpl call.
    if (cur != this) {
      if (!ctx.CountNode()) {
        SetError(kErrTooDeep, base, 0);
        return 0;
      }
      std::size_t te = end;
      while (te > 0 && IsBlank(s[te - 1])) --te;
      // An inner node whose text does not fit in the remaining budget is left with an empty
      // m_text. The budget goes down by each text kept, and a shorter text lower in the chain may
      // still fit.
      if (te <= textBudget) {
        cur->m_text = s.substr(0, te);
        textBudget -= te;
      }
    }
    if (IsDeriv(op)) {
      // Only blanks may follow a mark up to the next chosen operator, so "t' b" is refused at the
      // b.
      const std::size_t after = SkipBlanks(s, pos + 1);
      if (after < end) {
        SetError(kErrOperatorExpected, base + static_cast<int>(after), 1);
        return 0;
      }
      bottom = kDerivative;
      break;
    }
    // Only blanks before the minus make it a sign. ScanOperators chooses a sign or a mark only
    // when nothing was chosen before, so it is the first entry of ops and ending the walk here
    // skips no operator.
    if (op == '-' && SkipBlanks(s, 0) >= pos) {
      cur->AllocMem(kNegate);
      rights.push_back({cur->m_args[0].get(), pos + 1, end});
      bottom = kNegation;
      break;
    }
    // The kinds of the binary operators are their character codes, so the character serves
    // directly as the kind; GetFormulaString casts it back.
    cur->AllocMem(static_cast<unsigned char>(op));
    rights.push_back({cur->m_args[1].get(), pos + 1, end});
    cur = cur->m_args[0].get();
    // The left operand ends where this operator stands, and the next operator down splits just
    // that part.
    end = pos;
    --k;
  }
  // Operands are parsed left to right, so the first faulty one is the one reported.
  if (bottom == kDerivative) {
    // The operand of a mark is parsed in a node of its own, because cur is to receive the
    // derivative and not the operand.
    CExpression operand;
    const std::size_t pos = ops[k - 1].first;
    if (!operand.ParseImpl(s.substr(0, pos), ctx)) {
      TakeErrorFrom(operand, base);
      return 0;
    }
    const std::string keep = cur->m_text;
    if (!operand.GetFirstDerivative(cur)) return 0;
    cur->m_text = keep;
  } else if (bottom == kPlain && !cur->ParseImpl(s.substr(0, end), ctx)) {
    // The first operand begins at the start of s, so base alone is the shift; a right operand
    // below also needs its own starting place.
    TakeErrorFrom(*cur, base);
    return 0;
  }
  for (std::size_t r = rights.size(); r-- > 0;) {
    const Pending& p = rights[r];
    CExpression* operand = p.node;
    if (!operand->ParseImpl(s.substr(p.from, p.to - p.from), ctx)) {
      TakeErrorFrom(*operand, base + static_cast<int>(p.from));
      return 0;
    }
  }
  return 1;
}

// One item: a function call, a number, a variable or a library name.
int CExpression::ParseItem(const std::string& s, int base, ParseContext& ctx) {
  int wlen = 0;
  unsigned kind = 0;
  std::string word;
  if (!FindFuncName(s, 0, wlen, kind, word, ctx)) {
    if (m_errPos >= 0) m_errPos += base;
    return 0;
  }
  // For a call, wlen reaches up to the '(' itself and not just to the end of the name, so it is
  // the index of the opening bracket in s.
  if (kind == kFuncMark) return ParseCall(s, base, static_cast<std::size_t>(wlen), word, ctx);
  if (kind == kInteger || kind == kDouble) {
    bool isInteger = false;
    // The result needs no check: FindFuncName has already run the same scan on this word and
    // accepted it. Only isInteger is wanted.
    ScanNumber(word, isInteger);
    const double v = plat::CStrtod(word.c_str());
    // A whole number outside the 32-bit range becomes a double instead of overflowing: 2147483647
    // is a kInteger, 3000000000 a kDouble.
    if (isInteger && v >= -2147483648.0 && v <= 2147483647.0) {
      m_kind = kInteger;
      m_nValue = static_cast<int32_t>(v);
    } else {
      m_kind = kDouble;
      m_dValue = v;
    }
    return 1;
  }
  if (kind == kVariable) {
    m_kind = kVariable;
    return 1;
  }
  return ParseLibraryName(word, base, ctx);
}

// A call: the name's bracket split at its top-level commas, each piece an argument.
int CExpression::ParseCall(const std::string& s, int base, std::size_t open, const std::string& word,
                           ParseContext& ctx) {
  const std::size_t n = s.size();
  const unsigned id = GetFuncIdOfName(word);
  int idx = -1;
  if (!FindMatchedBracket(std::string_view(s).substr(open + 1), '(', idx)) {
    SetError(kErrBracket, base + static_cast<int>(open), 1);
    return 0;
  }
  std::size_t ab = open + 1, ae = open + 1 + static_cast<std::size_t>(idx);
  // Doubled brackets around the whole list are dropped before it is split, so "max((a,b))" has two
  // arguments.
  StripPairs(s, ab, ae, kMaxDepth);
  // Arguments split at the commas outside any bracket.
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  // Commas separate arguments only for functions that can take more than one. For the others the
  // whole bracket is handed on as a single argument.
  if (HasMultiParams(word)) {
    int depth = 0;
    std::size_t from = ab;
    for (std::size_t k = ab; k < ae; ++k) {
      if (IsFore(s[k])) ++depth;
      else if (IsBack(s[k])) --depth;
      else if (s[k] == ',' && depth == 0) pieces.emplace_back(from, k), from = k + 1;
    }
    // The last piece is added even when it is empty. The count is thus the number of commas plus
    // one, and "max(a,)" fails on its blank second argument.
    pieces.emplace_back(from, ae);
  } else {
    pieces.emplace_back(ab, ae);
  }
  const int count = static_cast<int>(pieces.size());
  const bool listFunc = IsListFunc(id);
  // Outside strict mode max, min, aver and sum accept a single argument. dmax and dmin need two in
  // either mode, as they work on pairs.
  if ((IsFixedTwo(id) || (listFunc && ctx.strict) || id == kFuncDmax || id == kFuncDmin) && count < 2) {
    SetError(kErrLessParameters, base + static_cast<int>(open), static_cast<int>(n - open));
    return 0;
  }
  // dmax and dmin need an even count because the first half are the values compared and the second
  // half the values returned.
  if ((IsFixedTwo(id) && count > 2) || ((id == kFuncDmax || id == kFuncDmin) && count % 2)) {
    // A surplus argument is reported at the comma before it: in "pow(1,2,3)" the third piece
    // starts at 8, so the fault is at 7.
    const std::size_t comma = IsFixedTwo(id) ? pieces[2].first - 1 : open;
    SetError(kErrSyntax, base + static_cast<int>(comma), 1);
    return 0;
  }
  m_kind = id;
  for (const auto& piece : pieces) {
    CExpression* arg = AddArg();
    // This runs at a depth above zero, so a blank argument is an error here and not the quiet "no
    // formula" of the top level.
    if (!arg->ParseImpl(s.substr(piece.first, piece.second - piece.first), ctx)) {
      TakeErrorFrom(*arg, base + static_cast<int>(piece.first));
      if (m_errCode == 0) SetError(kErrEmpty, base + static_cast<int>(piece.first), 0);
      return 0;
    }
  }
  return 1;
}

// A library name: a number becomes a constant, a formula text is expanded in place.
int CExpression::ParseLibraryName(const std::string& word, int base, ParseContext& ctx) {
  if (ctx.lib->HasValue(word)) {
    m_kind = kDouble;
    // The number is stored in the tree, so a later change of the library's value does not reach a
    // formula already parsed.
    m_dValue = ctx.lib->GetValueOf(word);
    return 1;
  }
  std::string macro;
  // A name the library knows but has neither a number nor a text for stays a kNamedValue, which
  // Evaluate refuses.
  if (!ctx.lib->GetValueOf(word, macro)) {
    m_kind = kNamedValue;
    return 1;
  }
  const int wordLen = static_cast<int>(word.size());
  // Names are compared without regard to case. If a expands to b and b names A again, A is found
  // among the open names and the expansion ends there.
  for (const std::string& open : ctx.macros) {
    if (plat::EqualsNoCase(open, word)) {
      SetError(kErrMacroCycle, base, wordLen);
      return 0;
    }
  }
  if (static_cast<int>(ctx.macros.size()) >= kMaxMacroDepth) {
    SetError(kErrTooDeep, base, wordLen);
    return 0;
  }
  // While a name is on this list, CountNode also charges new nodes to the macro limit. It must
  // come off again on failure as well, which is why the pop stands before the test of ok.
  ctx.macros.push_back(word);
  const std::string keep = m_text;
  // The text is parsed into this same node, so it acts as if it stood in brackets: with k as
  // "a+b", "2*k" is 2*(a+b).
  const int ok = ParseImpl(macro, ctx);
  ctx.macros.pop_back();
  m_text = keep;
  if (!ok) {
    // The fault lies in the macro's own text: point at the name that brought it in.
    SetError(m_errCode ? m_errCode : static_cast<unsigned>(kErrEmpty), base, wordLen);
    return 0;
  }
  return 1;
}

// Measures one operand and the blanks after it, so that from + itemLength is where the next
// operator must stand. Returning 0 without an error means only blanks were left.
int CExpression::ExtractItem(const std::string& s, std::size_t from, int& itemLength,
                             unsigned& itemKind, ParseContext& ctx) {
  itemLength = -1;
  itemKind = 0;
  const std::size_t n = s.size();
  std::size_t i = SkipBlanks(s, from);
  if (i >= n) return 0;
  const char c = s[i];
  if (c == '-') {
    itemLength = static_cast<int>(i - from);
    return 1;
  }
  // An operand cannot start with one of these. A leading '+' is therefore refused, while a leading
  // '-' was already let through above as a sign.
  if (IsOperatorChar(c) || IsBack(c) || IsDeriv(c)) {
    SetError(kErrSyntax, static_cast<int>(i), 1);
    return 0;
  }
  std::size_t end = 0;
  // A bracket is skipped as one unit. What is inside it is checked only when the operand is
  // parsed.
  if (IsFore(c)) {
    int idx = -1;
    if (!FindMatchedBracket(std::string_view(s).substr(i + 1), c, idx)) {
      SetError(kErrBracket, static_cast<int>(i), 1);
      return 0;
    }
    end = i + 1 + static_cast<std::size_t>(idx) + 1;
  } else {
    int wlen = 0;
    std::string word;
    if (!FindFuncName(s, i, wlen, itemKind, word, ctx)) return 0;
    if (itemKind == kFuncMark) {
      // wlen leads to the '(' of the call, past any blanks after the name.
      const std::size_t open = i + static_cast<std::size_t>(wlen);
      int idx = -1;
      if (!FindMatchedBracket(std::string_view(s).substr(open + 1), '(', idx)) {
        SetError(kErrBracket, static_cast<int>(open), 1);
        return 0;
      }
      end = open + 1 + static_cast<std::size_t>(idx) + 1;
    } else {
      end = i + static_cast<std::size_t>(wlen);
    }
  }
  end = SkipBlanks(s, end);
  itemLength = static_cast<int>(end - from);
  return 1;
}

// Reads the word at from and sorts it into number, function, variable or library name. wordLength
// counts from from, leading blanks included; for a function it runs up to the '('.
int CExpression::FindFuncName(const std::string& s, std::size_t from, int& wordLength, unsigned& kind,
                              std::string& word, ParseContext& ctx) {
  const std::size_t n = s.size();
  const std::size_t start = SkipBlanks(s, from);
  std::size_t i = start;
  // The first character decides that a word is a number, so "2x" is reported as a bad number and
  // is not looked up as a name.
  const bool numeric = i < n && (IsDigit(s[i]) || s[i] == '.');
  bool signUsed = false;
  while (i < n) {
    const char c = s[i];
    if (IsFore(c) || IsBack(c) || IsDeriv(c) || IsBlank(c)) break;
    if (IsOperatorChar(c)) {
      // Only the sign of a number's exponent continues a word (1e-5).
      if (!signUsed && numeric && (c == '+' || c == '-') && i > start &&
          (s[i - 1] == 'e' || s[i - 1] == 'E')) {
        // One sign is allowed, so in "1e-5-2" the first minus continues the number and the second
        // ends it.
        signUsed = true;
        ++i;
        continue;
      }
      break;
    }
    ++i;
  }
  word = s.substr(start, i - start);
  const int ws = static_cast<int>(start), wl = static_cast<int>(word.size());
  if (word.empty()) {
    SetError(kErrEmpty, ws, 0);
    return 0;
  }
  if (numeric) {
    bool isInteger = false;
    if (!ScanNumber(word, isInteger)) {
      // An e in a faulty number points to the exponent: "1e" gets kErrExponent, "2x" gets
      // kErrInvalidVariable.
      const bool hasE = word.find_first_of("eE") != std::string::npos;
      SetError(hasE ? kErrExponent : kErrInvalidVariable, ws, wl);
      return 0;
    }
    kind = isInteger ? kInteger : kDouble;
    wordLength = static_cast<int>(i - from);
    return 1;
  }
  // Blanks may stand between a name and its bracket, as in "sin (x)". Only a round bracket makes a
  // call.
  const std::size_t k = SkipBlanks(s, i);
  const bool call = k < n && s[k] == '(';
  // Function names are tested before the library is asked, so a library entry of the same name
  // cannot be reached from a formula.
  if (GetFuncIdOfName(word)) {
    if (!call) {
      SetError(kErrFunctionAsVariable, ws, wl);
      return 0;
    }
    kind = kFuncMark;
    wordLength = static_cast<int>(k - from);
    return 1;
  }
  if (call) {
    SetError(kErrUnknownFunction, ws, wl);
    return 0;
  }
  const int type = ctx.lib->GetTypeOf(word);
  if (type <= 0) {
    SetError(kErrUndefinedVariable, ws, wl);
    return 0;
  }
  // Numbers and macro texts are not told apart here; ParseLibraryName does that.
  kind = type == CVariableLib::kVariable ? kVariable : kNamedValue;
  wordLength = static_cast<int>(i - from);
  return 1;
}

// t begins just after the opening bracket and index counts from there. Brackets nest by rank:
// round ones may hold only round ones, square ones round and square, curly ones all three. A
// breach of this or a missing partner returns 0.
int CExpression::FindMatchedBracket(std::string_view t, char open, int& index) {
  index = -1;
  int round = 0, square = 0, curly = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (open == '(') {
      if (c == '[' || c == ']' || c == '{' || c == '}') return 0;
      if (c == '(') {
        ++round;
      } else if (c == ')') {
        if (round == 0) {
          index = static_cast<int>(i);
          return 1;
        }
        --round;
      }
    } else if (open == '[') {
      if (c == '{' || c == '}') return 0;
      if (c == '(') {
        ++round;
      } else if (c == ')') {
        if (--round < 0) return 0;
      } else if (c == '[') {
        // A square bracket may not open inside a round one.
        if (round > 0) return 0;
        ++square;
      } else if (c == ']') {
        if (square == 0) {
          index = static_cast<int>(i);
          // An inner round bracket still open at this point means the brackets cross, as in
          // "[(a]", so there is no match.
          return round == 0 ? 1 : 0;
        }
        --square;
      }
    } else if (open == '{') {
      if (c == '(') {
        ++round;
      } else if (c == ')') {
        if (--round < 0) return 0;
      } else if (c == '[') {
        // Only counts are kept in this branch, so "{([a])}" finds its end here. The '[' inside '('
        // is refused once the round bracket itself is matched.
        ++square;
      } else if (c == ']') {
        if (--square < 0) return 0;
      } else if (c == '{') {
        ++curly;
      } else if (c == '}') {
        if (curly == 0) {
          index = static_cast<int>(i);
          return round == 0 && square == 0 ? 1 : 0;
        }
        --curly;
      }
    } else {
      return 0;
    }
  }
  return 0;
}

// Trims blanks even when there is no pair to remove: " ((a+b)) " becomes "a+b" with a result of 2,
// and " a " becomes "a" with 0.
int CExpression::TrimBracketPair(std::string& text) {
  std::size_t b = 0, e = text.size();
  const int pairs = StripPairs(text, b, e, kMaxDepth);
  text = text.substr(b, e - b);
  return pairs;
}

int CExpression::HasMultiParams(const std::string& name) {
  const unsigned id = GetFuncIdOfName(name);
  return IsListFunc(id) || IsFixedTwo(id) ? 1 : 0;
}

// Case is ignored. The result 0 means "no function", and FindFuncName uses it as that test.
unsigned CExpression::GetFuncIdOfName(const std::string& name) {
  const std::string low = plat::AsciiLower(name);
  for (unsigned i = 0; i < sizeof(kFuncNames) / sizeof(kFuncNames[0]); ++i)
    if (low == kFuncNames[i]) return kFuncPow + i;
  if (low == "dmax") return kFuncDmax;
  if (low == "dmin") return kFuncDmin;
  return 0;
}

std::string CExpression::GetFuncNameOfId(unsigned id) {
  if (id >= kFuncPow && id <= kFuncSum) return kFuncNames[id - kFuncPow];
  if (id == kFuncDmax) return "dmax";
  if (id == kFuncDmin) return "dmin";
  return std::string();
}

// ---- values ----

void CExpression::SetConstant(int value) {
  Empty();
  m_kind = kInteger;
  m_nValue = value;
}

void CExpression::SetConstant(double value) {
  Empty();
  m_kind = kDouble;
  m_dValue = value;
}

void CExpression::SetVariable(const std::string& name) {
  Empty();
  m_kind = kVariable;
  m_text = name;
}

// A node that is no constant also gives 0.0, so a caller that must tell it from a real zero has to
// look at the kind.
double CExpression::GetConstant() const {
  if (m_kind == kInteger) return m_nValue;
  if (m_kind == kDouble) return m_dValue;
  return 0.0;
}

// Copies kind, text, values and children, but no error state. The source must not lie below this
// node, since Empty destroys the children before anything is read.
void CExpression::CopyFrom(const CExpression* source) {
  if (!source || source == this) return;
  Empty();
  // A work list instead of recursion: a copied chain may be as long as its text.
  std::vector<std::pair<CExpression*, const CExpression*>> todo;
  CExpression* to = this;
  const CExpression* from = source;
  for (;;) {
    to->m_kind = from->m_kind;
    to->m_text = from->m_text;
    to->m_dValue = from->m_dValue;
    to->m_nValue = from->m_nValue;
    to->m_args.reserve(from->m_args.size());
    // The list may hold these pointers because each child is a heap object of its own, which does
    // not move when its parent's m_args grows.
    for (const auto& arg : from->m_args) todo.emplace_back(to->AddArg(), arg.get());
    if (todo.empty()) break;
    to = todo.back().first;
    from = todo.back().second;
    todo.pop_back();
  }
}

// ---- evaluation ----

int CExpression::Execute(double* result, const double* variable) {
  Eval ev;
  ev.var = variable;
  // An expression without content succeeds and leaves result as it was, so callers that may pass
  // one should set result beforehand.
  if (m_kind == kPassThrough && m_args.empty()) return 1;
  double v = 0.0;
  if (!Evaluate(v, ev)) {
    // A failure that carries no code, such as that of a kNamedValue, leaves the earlier m_errCode
    // in place.
    if (ev.code) m_errCode = ev.code;
    return 0;
  }
  // result is written only on success and may be null when just the success matters.
  if (result) *result = v;
  return 1;
}

int CExpression::Execute(double* result, const std::vector<std::pair<std::string, double>>& values) {
  Eval ev;
  ev.values = &values;
  if (m_kind == kPassThrough && m_args.empty()) return 1;
  double v = 0.0;
  if (!Evaluate(v, ev)) {
    if (ev.code) m_errCode = ev.code;
    return 0;
  }
  if (result) *result = v;
  return 1;
}

// No variable source is set, so a formula that holds a variable fails here. The fault code is
// dropped with ev and m_errCode stays unchanged.
int CExpression::EvaluateQuietly(double& out) {
  Eval ev;
  return Evaluate(out, ev);
}

namespace {

int Fail(unsigned& code, unsigned c) {
  code = c;
  return 0;
}

// Truncation toward zero to a 32-bit integer where the value fits; beyond that the
// whole part itself (a cast would be undefined there).
double TruncInt(double x) {
  // A NaN fails both comparisons and so does not reach the cast.
  if (x >= -2147483648.0 && x <= 2147483647.0) return static_cast<double>(static_cast<int32_t>(x));
  return std::trunc(x);
}

// Overflow and undefined results are errors, never values handed on.
int Checked(double v, double& out, unsigned& code) {
  if (std::isnan(v)) return Fail(code, CExpression::kErrInvalidParameter);
  if (std::isinf(v)) return Fail(code, CExpression::kErrInfinite);
  out = v;
  return 1;
}

// The operators of a chain (see IsChainKind).
int ApplyChainOp(unsigned kind, double a, double b, double& out, unsigned& code) {
  switch (kind) {
    case CExpression::kAdd: return Checked(a + b, out, code);
    case CExpression::kSub: return Checked(a - b, out, code);
    case CExpression::kMul: return Checked(a * b, out, code);
    case CExpression::kDiv:
      // Tested before dividing, so that the caller gets kErrDivideByZero and not the infinity code
      // that Checked would give.
      if (b == 0.0) return Fail(code, CExpression::kErrDivideByZero);
      return Checked(a / b, out, code);
    case CExpression::kMod: {
      // The remainder works on whole parts: 7.9 % 2.5 is 7 % 2, which is 1. A divisor of 0.5
      // becomes 0 and counts as a division by zero.
      const double ta = std::trunc(a), tb = std::trunc(b);
      // Below this bound doubles still hold whole numbers exactly and the casts to int64_t stay in
      // range.
      if (std::fabs(ta) > 9.0e15 || std::fabs(tb) > 9.0e15) return Fail(code, CExpression::kErrInvalidParameter);
      const int64_t ib = static_cast<int64_t>(tb);
      if (ib == 0) return Fail(code, CExpression::kErrDivideByZero);
      // The sign follows the left operand, as for C++ integers: -7 % 3 is -1.
      out = static_cast<double>(static_cast<int64_t>(ta) % ib);
      return 1;
    }
    default: return 0;
  }
}

}  // namespace

int CExpression::EvaluateChain(double& out, Eval& ev) {
  const Spine spine(this);
  double acc = 0.0;
  if (!spine.First().Evaluate(acc, ev)) return 0;
  // The spine lists the topmost node first, so counting down applies the operators from left to
  // right. For 10-4-3 acc goes from 10 to 6 to 3, and out is written only at the end.
  for (std::size_t i = spine.size(); i-- > 0;) {
    CExpression* node = spine[i];
    double b = 0.0;
    if (!node->m_args[1]->Evaluate(b, ev)) return 0;
    if (!ApplyChainOp(node->m_kind, acc, b, acc, ev.code)) return 0;
  }
  out = acc;
  return 1;
}

int CExpression::Evaluate(double& out, Eval& ev) {
  if (HeadsChain()) return EvaluateChain(out, ev);
  const std::size_t n = m_args.size();
  switch (m_kind) {
    case kDouble:
      out = m_dValue;
      // A constant that is not finite is refused here, before it can enter a calculation.
      return std::isfinite(out) ? 1 : Fail(ev.code, kErrInfinite);
    case kInteger:
      out = m_nValue;
      return 1;
    case kVariable:
      if (ev.values) {
        for (const auto& nv : *ev.values) {
          // Names are compared without regard to case, and the first match in the list wins.
          if (plat::EqualsNoCase(nv.first, m_text)) {
            out = nv.second;
            return 1;
          }
        }
        return Fail(ev.code, kErrUninitialized);
      }
      if (!ev.var) return Fail(ev.code, kErrUninitialized);
      out = *ev.var;
      return 1;
    case kPassThrough:
      // Nothing to compute: this succeeds and leaves out as the caller set it.
      if (n == 0) return 1;
      return m_args[0]->Evaluate(out, ev);
    case kNamedValue:
    case kFuncMark:
      return 0;
    default:
      break;
  }
  if (n == 0) return Fail(ev.code, kErrLessParameters);
  double a = 0.0, b = 0.0;
  // Argument lists are short: no heap for the usual few.
  double small[8];
  std::vector<double> large;
  double* many = small;
  if (IsListFunc(m_kind)) {
    if (n > 8) {
      large.resize(n);
      many = large.data();
    }
    // All arguments are evaluated before the function is chosen, so a fault in one fails the call
    // even if its value would not have mattered.
    for (std::size_t i = 0; i < n; ++i)
      if (!m_args[i]->Evaluate(many[i], ev)) return 0;
  } else {
    if (!m_args[0]->Evaluate(a, ev)) return 0;
    if (n > 1 && !m_args[1]->Evaluate(b, ev)) return 0;
  }
  const bool two = m_kind == kAdd || m_kind == kSub || m_kind == kMul || m_kind == kDiv ||
                   m_kind == kMod || m_kind == kPow || IsFixedTwo(m_kind);
  // Without this check a node with one child would be computed with b at its initial 0.
  if (two && n < 2) return Fail(ev.code, kErrLessParameters);
  switch (m_kind) {
    case kAdd:
    case kSub:
    case kMul:
    case kDiv:
    case kMod: return ApplyChainOp(m_kind, a, b, out, ev.code);
    case kPow:
    case kFuncPow:
      // Any fractional exponent of a negative base has no real value.
      if (a < 0.0 && b != std::trunc(b)) return Fail(ev.code, kErrInvalidParameter);
      // Zero to a negative power would be infinite, so it is refused before std::pow is called.
      if (a == 0.0 && b < 0.0) return Fail(ev.code, kErrInfinite);
      out = std::pow(a, b);
      break;
    case kNegate: out = -a; break;
    case kFuncExp: out = std::exp(a); break;
    case kFuncLog:
      // Written as a negation so that a NaN is refused along with zero and negative values.
      if (!(a > 0.0)) return Fail(ev.code, kErrInfinite);
      out = std::log10(a);
      break;
    case kFuncLn:
      if (!(a > 0.0)) return Fail(ev.code, kErrInfinite);
      out = std::log(a);
      break;
    case kFuncSin: out = std::sin(a); break;
    case kFuncCos: out = std::cos(a); break;
    case kFuncTan: out = std::tan(a); break;
    case kFuncAsin:
      if (std::fabs(a) > 1.0) return Fail(ev.code, kErrTrigonometric);
      out = std::asin(a);
      break;
    case kFuncAcos:
      if (std::fabs(a) > 1.0) return Fail(ev.code, kErrTrigonometric);
      out = std::acos(a);
      break;
    case kFuncAtan: out = std::atan(a); break;
    case kFuncAtan2: out = std::atan2(a, b); break;
    case kFuncHypot: out = std::hypot(a, b); break;
    case kFuncSinh: out = std::sinh(a); break;
    case kFuncCosh: out = std::cosh(a); break;
    case kFuncTanh: out = std::tanh(a); break;
    case kFuncAsinh: out = std::asinh(a); break;
    case kFuncAcosh:
      if (a < 1.0) return Fail(ev.code, kErrHyperbolic);
      out = std::acosh(a);
      break;
    case kFuncAtanh:
      // Both bounds: outside (-1, 1) there is no real value.
      if (!(std::fabs(a) < 1.0)) return Fail(ev.code, kErrHyperbolic);
      out = std::atanh(a);
      break;
    case kFuncSqrt:
      if (a < 0.0) return Fail(ev.code, kErrInvalidParameter);
      out = std::sqrt(a);
      break;
    case kFuncInt: out = TruncInt(a); break;
    case kFuncAbs:
    case kFuncFabs: out = std::fabs(a); break;
    case kFuncFmod:
      if (b == 0.0) return Fail(ev.code, kErrDivideByZero);
      // Unlike the % operator this keeps fractions: fmod(7.5,2) is 1.5, while 7.5%2 is 1.
      out = std::fmod(a, b);
      break;
    case kFuncFloor: out = std::floor(a); break;
    case kFuncCeil: out = std::ceil(a); break;
    case kFuncMax:
    case kFuncMin: {
      out = many[0];
      for (std::size_t i = 1; i < n; ++i)
        if (m_kind == kFuncMax ? many[i] > out : many[i] < out) out = many[i];
      break;
    }
    case kFuncDmax:
    case kFuncDmin: {
      // The first half is searched and the value at the same place in the second half returned:
      // dmax(1,5,3,10,20,30) finds 5 at index 1 and gives many[4], which is 20. On equal values
      // the first one counts.
      const std::size_t half = n / 2;
      if (half == 0) return Fail(ev.code, kErrLessParameters);
      std::size_t best = 0;
      for (std::size_t i = 1; i < half; ++i)
        if (m_kind == kFuncDmax ? many[i] > many[best] : many[i] < many[best]) best = i;
      out = many[half + best];
      break;
    }
    case kFuncAver:
    case kFuncSum: {
      out = 0.0;
      for (std::size_t i = 0; i < n; ++i) out += many[i];
      if (m_kind == kFuncAver) out /= static_cast<double>(n);
      break;
    }
    default:
      return 0;
  }
  // Functions can overflow for finite arguments, exp(1000) for one, and that turns into an error
  // here. Checked takes its value by copy, so passing out twice does no harm.
  return Checked(out, out, ev.code);
}

// ---- printing ----

namespace {

std::string NumberText(const char* fmt, double v) {
  // With "%g" six significant digits are printed, so the text can be less exact than the value:
  // 0.1234567 prints as 0.123457. A large value such as 1e+06 is a form ScanNumber reads back.
  std::string t = plat::CFormat(fmt, v);
  // The brackets keep a negative number in one piece behind an operator, as in "a-(-3)".
  return !t.empty() && t[0] == '-' ? "(" + t + ")" : t;
}

}  // namespace

void CExpression::GetFormulaString(std::string& out) const { out = GetFormulaString(); }

std::string CExpression::GetFormulaString() const {
  if (HeadsChain()) {
    // Printed in one pass: "((a-b)-c)" is as many "(" as "+"/"-" nodes, the first
    // operand, then each operator and right operand upwards.
    const Spine spine(const_cast<CExpression*>(this));
    std::size_t opens = 0;
    // Sums bring their own brackets, and all their opening ones come first because the spine runs
    // down the left side. Each is closed below after its node's right operand.
    for (std::size_t i = 0; i < spine.size(); ++i)
      opens += spine[i]->m_kind == kAdd || spine[i]->m_kind == kSub;
    std::string t(opens, '(');
    t += spine.First().GetFormulaString();
    for (std::size_t i = spine.size(); i-- > 0;) {
      const CExpression* node = spine[i];
      const CExpression& right = *node->m_args[1];
      t += static_cast<char>(node->m_kind);
      // Without brackets a/(b*c) would print as "a/b*c", which reads back as (a/b)*c.
      const bool wrap = node->m_kind == kDiv && right.m_args.size() > 1;
      if (wrap) t += '(';
      t += right.GetFormulaString();
      if (wrap) t += ')';
      if (node->m_kind == kAdd || node->m_kind == kSub) t += ')';
    }
    return t;
  }
  const std::size_t n = m_args.size();
  switch (m_kind) {
    case kInteger: {
      std::string t = plat::CFormat("%d", m_nValue);
      return t[0] == '-' ? "(" + t + ")" : t;
    }
    case kDouble: return NumberText("%g", m_dValue);
    case kVariable: return m_text;
    case kPassThrough: return n ? m_args[0]->GetFormulaString() : std::string();
    case kNegate: return n ? "(-" + m_args[0]->GetFormulaString() + ")" : std::string();
    default: break;
  }
  if (m_kind >= kFuncPow && m_kind <= kFuncDmin && m_kind != kNegate) {
    const std::string name = GetFuncNameOfId(m_kind);
    if (IsFixedTwo(m_kind)) {
      // A node that lacks its operands prints as an empty string instead of reading past m_args.
      if (n < 2) return std::string();
      return name + "(" + m_args[0]->GetFormulaString() + "," + m_args[1]->GetFormulaString() + ")";
    }
    if (IsListFunc(m_kind)) {
      std::string t = name + "(";
      for (std::size_t i = 0; i < n; ++i) t += m_args[i]->GetFormulaString() + ",";
      while (!t.empty() && t.back() == ',') t.pop_back();
      return t + ")";
    }
    return n ? name + "(" + m_args[0]->GetFormulaString() + ")" : std::string();
  }
  if ((m_kind == kAdd || m_kind == kSub || m_kind == kMul || m_kind == kDiv || m_kind == kMod ||
       m_kind == kPow) &&
      n == 2) {
    std::string l = m_args[0]->GetFormulaString(), r = m_args[1]->GetFormulaString();
    if (m_kind == kDiv && m_args[1]->m_args.size() > 1) r = "(" + r + ")";
    if (m_kind == kPow) {
      // A base with two operands needs brackets, or (a*b)^c would print as "a*b^c" and raise only
      // b. A negation has one child and prints its own brackets.
      if (m_args[0]->m_args.size() > 1) l = "(" + l + ")";
      if (m_args[1]->m_args.size() > 1) r = "(" + r + ")";
    }
    std::string t = l + static_cast<char>(m_kind) + r;
    // A sum is bracketed wherever it stands, so the products around it need no test of their own:
    // (a+b)*c prints correctly from its parts.
    if (m_kind == kAdd || m_kind == kSub) t = "(" + t + ")";
    return t;
  }
  return std::string();
}

// Appends the text of each leaf from left to right, whatever its kind. out is not cleared first
// and repeated names stay repeated.
int CExpression::GetAllVar(std::vector<std::string>& out) const {
  if (HeadsChain()) {
    const Spine spine(const_cast<CExpression*>(this));
    spine.First().GetAllVar(out);
    for (std::size_t i = spine.size(); i-- > 0;) spine[i]->m_args[1]->GetAllVar(out);
    return 1;
  }
  if (m_args.empty()) {
    out.push_back(m_text);
    return 1;
  }
  for (const auto& arg : m_args) arg->GetAllVar(out);
  return 1;
}

// ---- errors ----

int CExpression::CheckFormula(const std::string& text, int& errorLength, unsigned& errorCode,
                              const CVariableLib* lib) {
  CExpression scratch;
  // -1 stands for a formula without fault, and errorLength and errorCode are then left unset. The
  // parse is strict, so a list function with one argument is a fault here.
  if (scratch.ParseFormula(text, 1, lib)) return -1;
  std::string rest;
  rest = scratch.GetErrorPos(errorLength, errorCode);
  const int off = scratch.GetErrorOffset();
  // A failure without a position, as for a blank formula, gives 0 so that it cannot be taken for
  // the -1 of success.
  return off < 0 ? 0 : off;
}

int CExpression::GetErrorOffset() const { return CharOffset(m_parsed, m_errPos); }

// Returns the input from the fault to its end. The length is counted in characters, while m_errPos
// and m_errLen are bytes.
std::string CExpression::GetErrorPos(int& errorLength, unsigned& errorCode) const {
  errorCode = m_errCode;
  if (m_errPos < 0 || m_errLen < 0) {
    errorLength = m_errLen;
  } else {
    // Both ends are clamped to the input, so the range counted stays inside m_parsed.
    const std::size_t from = std::min(m_parsed.size(), static_cast<std::size_t>(m_errPos));
    const std::size_t len = std::min(m_parsed.size() - from, static_cast<std::size_t>(m_errLen));
    errorLength = static_cast<int>(plat::CodePointCount(std::string_view(m_parsed).substr(from, len)));
  }
  if (m_errPos < 0 || static_cast<std::size_t>(m_errPos) > m_parsed.size()) return std::string();
  return m_parsed.substr(static_cast<std::size_t>(m_errPos));
}

// ---- coordinate conversions ----

bool CExpression::PolarToCartesian(const CExpression& rho, CExpression* x, CExpression* y,
                                   const std::string& angle) {
  const std::string name = angle.empty() ? std::string("t") : angle;
  CExpression* out[2] = {x, y};
  const unsigned fn[2] = {kFuncCos, kFuncSin};
  for (int i = 0; i < 2; ++i) {
    // Either target may be null when only one coordinate is wanted.
    if (!out[i]) continue;
    out[i]->Empty();
    out[i]->AllocMem(kMul);
    // Each target gets its own copy of rho, so the results share no nodes. rho must be a different
    // object from x and y, because they are emptied before it is read.
    out[i]->m_args[0]->CopyFrom(&rho);
    CExpression* f = out[i]->m_args[1].get();
    f->AllocMem(fn[i]);
    f->m_args[0]->SetVariable(name);
  }
  return true;
}

bool CExpression::PolarToCartesian(const std::string& rho, std::string* x, std::string* y,
                                   const std::string& angle) {
  const std::string name = angle.empty() ? std::string("t") : angle;
  // The brackets keep a sum whole: "1+t" gives "cos(t)*(1+t)". x must not point at the string
  // passed as rho, since y is built from rho afterwards.
  if (x) *x = "cos(" + name + ")*(" + rho + ")";
  if (y) *y = "sin(" + name + ")*(" + rho + ")";
  return true;
}

bool CExpression::SphericalToCartesian(const std::string& rho, const std::string& theta,
                                       const std::string& phi, std::string* x, std::string* y,
                                       std::string* z) {
  const std::string s = "sin(" + phi + ")*" + rho;
  if (x) *x = "cos(" + theta + ")*" + s;
  if (y) *y = "sin(" + theta + ")*" + s;
  if (z) *z = "cos(" + phi + ")*" + rho;
  return true;
}
