#pragma once
// Formula libraries: named curve definitions in a text file, and the checker of one
// definition (equations, parameter ranges, tolerance, macros). Texts are UTF-8;
// indexes and lengths count characters. Checking works in a variable library of its
// own (or the caller's), never in the process-wide one.
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"
#include "QuorView/SelfVariable.h"

class CExpression;
class CVariableLib;
class IFormulaEditView;

class QUORVIEW_EXPORT CFormulaLibFile {
 public:
  static constexpr const char* kHeader = "Quorvid Formula Library";
  static constexpr const char* kDefaultFile = "Formula.txt";

  // Where an error of DoChecking lies.
  struct CheckError {
    unsigned code = 0;
    int start = 0;
    int length = 0;
  };

  virtual ~CFormulaLibFile();

  // Keeps the folder of path, its final separator ("/" or "\") included.
  static void GetLibraryPath(std::string& path);
  // Replaces the file name with Formula.txt; 0 when the path has no folder part.
  static int GetFormulaLibFile(std::string& path);
  // The library next to the QuorView library file.
  static std::string DefaultLibraryFile();
  static bool IsMyLibraryFile(const std::string& path);
  // pairs: name 0, text 0, name 1, text 1, ...
  static int ReadFormulaFromFile(const std::string& path, std::vector<std::string>& pairs);
  static int SaveFormulaToFile(const std::string& path, const std::vector<std::string>& pairs);
  static int IndexOfArray(const std::string& text, const std::vector<std::string>& pairs);

  // The bounds and values are evaluated against lib (the process-wide one when null).
  static bool ExtractTolerance(const std::string& text, double* tol, const CVariableLib* lib = nullptr);
  static int ExtractFieldRange(const std::string& text, SelfVarVector* ranges,
                               const CVariableLib* lib = nullptr);

  // Checks a definition; fills the three coordinate expressions, the first range
  // (low, high) and the tolerance. A surface's two ranges both become variables; every
  // range goes to ranges. lib receives the definition's names (a private table when
  // null). With an edit view on screen an error is shown and its characters selected.
  static int DoChecking(const std::string& text, IFormulaEditView* edit, CExpression* equations,
                        double* range, double* tol, CVariableLib* lib = nullptr,
                        SelfVarVector* ranges = nullptr, CheckError* error = nullptr);

  // "x= ..;y= ..;z= ..;t: low ~ high; tol: ..;" with numbers that read back exactly.
  static std::string MakeString(const std::string& x, const std::string& y, const std::string& z,
                                double low, double high, double tol);

  static int FindWordBefore(const std::u32string& text, int index);
  static int FindWordAfter(const std::u32string& text, int index);
  static int FindOperandItem(const std::u32string& text, int index);
  static int ReverseFindOperandItem(const std::u32string& text, int index);
  static int FindWordBefore(const std::string& text, int index);
  static int FindWordAfter(const std::string& text, int index);
  static int FindOperandItem(const std::string& text, int index);
  static int ReverseFindOperandItem(const std::string& text, int index);

  static int IsMacro(const std::string& name);
  static int IsValidCharacter(char32_t c);

 protected:
  // Defines the macro whose "=" is at pos and whose name starts at start; on success
  // start receives the index of the value's last character.
  static bool TreatMacro(const std::u32string& text, const std::string& name, int& pos, int& start,
                         int& errorLength, unsigned& errorCode, CVariableLib& lib);
};
