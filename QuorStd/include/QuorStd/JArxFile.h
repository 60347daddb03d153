#pragma once
// One line of the CAD plug-in load list: a module name (or several joined by ","), the
// label shown for it in the configuration program, and the flag that says what kind of
// line it is and whether the module is switched on.
#include <cstdint>
#include <string>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JArxFile {
 public:
  JArxFile() = default;
  JArxFile(const JArxFile&) = default;
  JArxFile& operator=(const JArxFile&) = default;
  ~JArxFile() = default;

  // Shown in the configuration program's module list: every module line, that is every
  // line but the special ones (100 and above), so that each module that loads can be
  // switched off there.
  int IsView() const { return m_nFlag < 100 ? 1 : 0; }
  // Loaded by a module loader: switched on (any value but 0) and below the never-loaded
  // mark 99. The one rule for "switched on": the module list ticks exactly these.
  int IsLoad() const { return m_nFlag != 0 && m_nFlag < 99 ? 1 : 0; }
  // Switches a module line on or off. A line already in that state keeps its flag (a
  // flag the list's own programs use stays as it is); otherwise it becomes 1 or 0.
  void SetLoad(bool on) {
    if ((IsLoad() != 0) != on) m_nFlag = on ? 1 : 0;
  }

  // Reads one line of the list into entry: leading blanks and trailing tabs dropped,
  // key before the first "=", then the flag up to the first "," and the label after it.
  // A line without "=" is a module switched on, labelled by itself. 0 (entry untouched)
  // for a line that holds no entry (empty, or an empty key).
  static int ParseLine(const std::string& line, JArxFile& entry);
  // The flag text as the C run time's atoi reads it (blanks, sign, digits; 0 without
  // digits), clamped to the 32-bit range.
  static std::int32_t ParseFlag(const std::string& text);

  std::string m_sName;
  std::string m_sInfo;
  std::int32_t m_nFlag = 0;
};
