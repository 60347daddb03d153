#pragma once
// The typed name table the formula engine reads: free variables (a curve's parameter),
// named numbers and named formula texts (macros). One process-wide table serves the
// parser, the formula library and the grid's cell formulas (variableLib_getPtr);
// editors and checkers build private ones so that they never disturb it.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CVariableLib {
 public:
  enum : uint8_t { kUnset = 0, kVariable = 1, kFloat = 2, kInteger = 3, kString = 4 };
  // Longest name kept, in characters; a longer one is cut.
  static constexpr int kMaxName = 33;

  struct QUORVIEW_EXPORT tagVAR {
    std::string name;
    uint8_t type = kUnset;
    double dValue = 0.0;
    int32_t nValue = 0;
    std::string text;  // the formula of a kString entry
    // Frees the text; the type stays.
    void Empty() { text.clear(); text.shrink_to_fit(); }
  };

  // flag 0: starts with the default macros "pi" and "e"; anything else: empty.
  explicit CVariableLib(int flag = 0);
  CVariableLib(const CVariableLib& other) = default;
  CVariableLib& operator=(const CVariableLib& other) = default;
  virtual ~CVariableLib();

  void SetDefaultMacro();
  bool Initialize();
  void UnInitialize();

  void Add(const std::string& name);
  void Add(const std::string& name, double value);
  void Add(const std::string& name, int value);
  void Add(const std::string& name, const std::string& text);
  void Add(const std::string& name, const char* text) { Add(name, std::string(text ? text : "")); }

  int GetTypeOf(const std::string& name) const;
  int IsValid(const std::string& name) const { return GetTypeOf(name) > 0 ? 1 : 0; }
  int IsVariable(const std::string& name) const { return GetTypeOf(name) == kVariable ? 1 : 0; }
  int IsFloat(const std::string& name) const { return GetTypeOf(name) == kFloat ? 1 : 0; }
  int IsInteger(const std::string& name) const { return GetTypeOf(name) == kInteger ? 1 : 0; }
  int HasValue(const std::string& name) const;
  double GetValueOf(const std::string& name) const;
  int GetValueOf(const std::string& name, std::string& text) const;
  int GetCount() const { return static_cast<int>(m_vars.size()); }
  int CountOfVariable() const;
  std::string GetVariableName() const;

  int SetValueOf(const std::string& name, double value);
  int SetValueOf(const std::string& name, int value);
  int SetValueOf(const std::string& name, const std::string& text);
  int SetValueOf(const std::string& name, const char* text) {
    return SetValueOf(name, std::string(text ? text : ""));
  }

  // Declares the range names of a definition text as variables; the number of ranges,
  // 0 (nothing added) when the text has none or a range is faulty.
  int ImportSelVariable(const std::string& text);

 private:
  const tagVAR* FindNewest(const std::string& name) const;
  tagVAR* FindNewest(const std::string& name);
  std::vector<tagVAR> m_vars;  // oldest first
};

// The process-wide table, alive while QuorView is loaded.
extern "C" QUORVIEW_EXPORT CVariableLib* variableLib_getPtr();
