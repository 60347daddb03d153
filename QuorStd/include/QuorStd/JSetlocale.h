#pragma once
// Switches the C run-time locale of the whole process for the length of a scope and
// restores the previous one at its end. The numeric category always stays "C", so
// numbers keep their "." whatever locale a scope asks for.
#include <string>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JSetlocale {
 public:
  // "chs" and the other Windows names of the Chinese locale select a Chinese UTF-8
  // locale when the system has one, else the plain UTF-8 locale. An unknown name
  // leaves the locale as it is.
  explicit JSetlocale(const std::string& name = "chs");
  ~JSetlocale();
  JSetlocale(const JSetlocale&) = default;
  JSetlocale& operator=(const JSetlocale&) = default;

 private:
  std::string m_saved;
};
