#pragma once
// Helpers around formula definitions: the names allowed before "=" and ":", the
// coordinate system a definition is written in, equation extraction, constant
// formulas, the messages of the error codes, library files and the check report.
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"
#include "QuorView/SelfVariable.h"

class CVariableLib;

class QUORVIEW_EXPORT FormulaUtil {
 public:
  static constexpr double kDefaultTolerance = 0.001;
  enum { kCartesian = 0, kCylindrical = 1, kSpherical = 2 };

  static bool formula_isVariable(const std::string& name);
  static bool formula_isMagic(const std::string& name);
  static bool formula_isWhichMagic(const std::string& name, const std::string& which);
  static bool formula_isMagicU(const std::string& name);
  static bool formula_isMagicXYZ(const std::string& name);
  static int formula_getDimensionDefined(const std::string& name, int system, bool uAllowed);
  // Works in lib (reset to "pi", "e" and the text's ranges) or, when null, in a table
  // of its own: the process-wide library is never touched.
  static int formula_getCoordinateType(const std::string& text, CVariableLib* lib = nullptr);
  static int formula_getParameterCount(const std::string& text);
  static bool formula_extractEquation(const std::string& text, const std::string& name,
                                      std::string& formula);
  static bool formula_extractRhoEquation(const std::string& text, std::string& formula);
  static bool formula_treatUCoordinateAsZ(const std::string& text, std::string& formula,
                                          const CVariableLib* lib = nullptr);
  static int formula_find(const std::string& text, char32_t c, int start);
  static bool formula_computeExpression(const std::string& formula, double* value,
                                        const CVariableLib* lib = nullptr);
  static bool formula_isSeparateChars(char32_t c);
  static bool formula_removeDuplicates(SelfVarVector& ranges, bool checkOnly);
  static std::string formula_getErrorDescription(unsigned code);
  static int formulalib_searchFiles(std::vector<std::string>& names, const std::string& folder);
  static void formulalib_sortStringArray(std::vector<std::string>& names);
  static bool formula_outputCheckReport(const std::string& text, std::string& report);
};
