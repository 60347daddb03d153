#pragma once
// A formula such as "r*cos(t)+2" as a tree of nodes over one independent variable:
// parsed against a variable library (names, numbers, macros), evaluated, printed back,
// simplified and differentiated. Every node is a CExpression that owns its children.
// Failures are a result of 0 with a numbered error code (texts: FormulaUtil).
// Texts are UTF-8; error positions and lengths count characters (code points).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorView/QuorViewExport.h"

class CVariableLib;

class QUORVIEW_EXPORT CExpression {
 public:
  // Node kinds. Binary operators are their character codes, functions 1000-1031.
  enum : unsigned {
    kPassThrough = 0,
    kMod = '%', kMul = '*', kAdd = '+', kSub = '-', kDiv = '/', kPow = '^',
    kFuncPow = 1000, kFuncExp, kFuncLog, kFuncLn, kFuncSin, kFuncCos, kFuncTan, kFuncAsin,
    kFuncAcos, kFuncAtan, kFuncAtan2, kFuncHypot, kFuncSinh, kFuncCosh, kFuncTanh, kFuncAsinh,
    kFuncAcosh, kFuncAtanh, kFuncSqrt, kFuncInt, kFuncAbs, kFuncFabs, kFuncFmod, kFuncFloor,
    kFuncCeil, kFuncMax, kFuncMin, kFuncAver, kFuncSum,
    kNegate = 1029,
    // The derivative of max/min: dmax(a1..an, a1'..an') is the ai' of the largest ai.
    kFuncDmax = 1030, kFuncDmin = 1031,
    kInteger = 2001, kDouble = 2002, kVariable = 2003, kNamedValue = 2004, kFuncMark = 2005,
  };

  // Error codes (messages: FormulaUtil::formula_getErrorDescription).
  enum : unsigned {
    kErrUnknownFunction = 1, kErrUndefinedVariable = 2, kErrSyntax = 4, kErrBracket = 5,
    kErrEmpty = 6, kErrInvalidVariable = 7, kErrFunctionAsVariable = 8,
    kErrOperatorExpected = 9, kErrLessParameters = 10, kErrExponent = 23,
    kErrTooDeep = 24, kErrMacroCycle = 25,
    kErrDivideByZero = 51, kErrInfinite = 52, kErrTrigonometric = 53, kErrHyperbolic = 54,
    kErrInvalidParameter = 55, kErrUninitialized = 56,
  };

  // Bounds on outside input: nesting (brackets, operands inside operands; a flat chain
  // such as a+b+...+z is one level however long), macro expansion, tree size, and the
  // parse's work. Each level scans the text it holds, so nesting around a long text, or
  // a chain that nests per operator (a^b^...^z, ---z), is scanned once per level: the
  // items scanned and the bytes handed down over all levels are bounded by a base plus
  // a share per byte, and a formula past either is refused as too deep instead of
  // taking minutes.
  static constexpr int kMaxDepth = 1000;
  static constexpr int kMaxMacroDepth = 64;
  static constexpr long kMaxNodes = 1000000;
  static constexpr long kMaxMacroNodes = 200000;
  static constexpr std::size_t kMaxScannedItemsBase = std::size_t{1} << 20;
  static constexpr std::size_t kMaxScannedItemsPerByte = 2;
  static constexpr std::size_t kMaxScannedBytesBase = std::size_t{1} << 26;
  static constexpr std::size_t kMaxScannedBytesPerByte = 64;

  CExpression();
  explicit CExpression(const std::string& text);
  virtual ~CExpression();
  // A node owns its subtree: copy with CopyFrom only.
  CExpression(const CExpression&) = delete;
  CExpression& operator=(const CExpression&) = delete;

  // Frees the subtree and makes this an empty pass-through; the error fields stay.
  void Empty();

  // Builds the tree of text. Names are looked up in lib, the process-wide library when
  // null. A lenient parse (strict 0) only admits comma-list functions of one argument.
  int ParseFormula(const std::string& text, int strict = 1, const CVariableLib* lib = nullptr);
  // Evaluates with the value of the independent variable (none: nullptr).
  int Execute(double* result, const double* variable = nullptr);
  int Execute(double* result, double variable) { return Execute(result, &variable); }
  // Evaluates with several named variables (a surface's two parameters); a variable
  // without a value is error 56. Names compare without regard to case.
  int Execute(double* result, const std::vector<std::pair<std::string, double>>& values);

  void GetFormulaString(std::string& out) const;
  std::string GetFormulaString() const;
  const std::string& GetOriginalFormula() const { return m_text; }
  int GetAllVar(std::vector<std::string>& out) const;

  void SetConstant(int value);
  void SetConstant(double value);
  void SetVariable(const std::string& name);
  int IsConstant() const { return m_kind == kInteger || m_kind == kDouble ? 1 : 0; }
  double GetConstant() const;
  int IsZero() const { return IsConstant() && GetConstant() == 0.0 ? 1 : 0; }
  int IsUnit() const { return IsConstant() && GetConstant() == 1.0 ? 1 : 0; }

  void CopyFrom(const CExpression* source);

  // A strict parse in a scratch expression: -1 when the text is valid, else the
  // character offset of the error in text (0 when the failure has no position).
  static int CheckFormula(const std::string& text, int& errorLength, unsigned& errorCode,
                          const CVariableLib* lib = nullptr);
  // Copies out the error length and code; returns the parsed text from the error on.
  std::string GetErrorPos(int& errorLength, unsigned& errorCode) const;
  // Character offset of the error in the last parsed text, -1 when none.
  int GetErrorOffset() const;
  unsigned GetErrorCode() const { return m_errCode; }
  void ClearErrorFlag();

  static unsigned GetFuncIdOfName(const std::string& name);
  static std::string GetFuncNameOfId(unsigned id);

  static bool PolarToCartesian(const CExpression& rho, CExpression* x, CExpression* y,
                               const std::string& angle);
  static bool PolarToCartesian(const std::string& rho, std::string* x, std::string* y,
                               const std::string& angle);
  static bool SphericalToCartesian(const std::string& rho, const std::string& theta,
                                   const std::string& phi, std::string* x, std::string* y,
                                   std::string* z);

  // Derivatives and simplification.
  int ExpandDerivative(const std::string& text, const CVariableLib* lib = nullptr);
  int GetFirstDerivative(CExpression* target) const;
  void Minimize();

  unsigned GetKind() const { return m_kind; }
  int GetArgCount() const { return static_cast<int>(m_args.size()); }
  const CExpression* GetArg(int i) const { return m_args[static_cast<std::size_t>(i)].get(); }

  static int FindMatchedBracket(std::string_view text, char open, int& index);
  static int TrimBracketPair(std::string& text);
  static int HasMultiParams(const std::string& name);

 protected:
  struct ParseContext;
  struct Eval;
  struct Build;
  struct Spine;

  int ParseImpl(const std::string& text, ParseContext& ctx);
  // The steps of ParseImpl, on the text stripped of blanks and enclosing brackets, which
  // starts at byte base of the text handed in.
  bool ScanOperators(const std::string& s, int base, std::vector<std::pair<std::size_t, char>>& ops,
                     ParseContext& ctx);
  int ParseChain(const std::string& s, int base, const std::vector<std::pair<std::size_t, char>>& ops,
                 ParseContext& ctx);
  int ParseItem(const std::string& s, int base, ParseContext& ctx);
  int ParseCall(const std::string& s, int base, std::size_t open, const std::string& word,
                ParseContext& ctx);
  int ParseLibraryName(const std::string& word, int base, ParseContext& ctx);
  int ExtractItem(const std::string& text, std::size_t from, int& itemLength, unsigned& itemKind,
                  ParseContext& ctx);
  int FindFuncName(const std::string& text, std::size_t from, int& wordLength, unsigned& kind,
                   std::string& word, ParseContext& ctx);
  void AllocMem(unsigned kind);
  int GetCommonDeriv(unsigned kind, CExpression* target) const;
  int Evaluate(double& out, Eval& ev);
  int EvaluateChain(double& out, Eval& ev);
  // Whether this node heads a chain of at least two left-grouping operators (a-b-c):
  // such chains are walked in a loop, so their length costs no stack.
  bool HeadsChain() const;
  // The simplification of this node alone, its children already simplified.
  void MinimizeNode();
  // Frees the subtree without recursion, so a long chain cannot exhaust the stack.
  void FreeChildren();
  // Evaluates without a variable value, leaving the error fields alone.
  int EvaluateQuietly(double& out);
  void SetError(unsigned code, int bytePos, int byteLength);
  void TakeErrorFrom(const CExpression& child, int offset);
  void TakeFrom(CExpression& other);
  CExpression* AddArg();

 private:
  unsigned m_kind = kPassThrough;
  double m_dValue = 0.0;
  int32_t m_nValue = 0;
  std::vector<std::unique_ptr<CExpression>> m_args;
  std::string m_text;
  // The error as a byte offset into m_parsed (never a pointer into a caller's text).
  int m_errPos = -1;
  int m_errLen = -1;
  unsigned m_errCode = 0;
  std::string m_parsed;  // the text last handed to ParseFormula
};
