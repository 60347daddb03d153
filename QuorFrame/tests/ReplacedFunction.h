#pragma once
// A test's stand-in for a registered function. The library registers its functions once
// a program, so the stand-in puts the one it replaced back when it goes (or removes the
// name when there was none): the tests after it find the library as it was.

#include <string>
#include <utility>

#include "QuorStd/CSTDGlobeInfo.h"

namespace frametest {

class ReplacedFunction {
 public:
  ReplacedFunction(std::string name, CSTDGlobeInfo::Function with)
      : m_name(std::move(name)), m_real(STDGlobeInfo()->FindFunction(m_name)) {
    STDGlobeInfo()->AddFunction(m_name, with, 0);
  }
  ~ReplacedFunction() { Restore(); }
  ReplacedFunction(const ReplacedFunction&) = delete;
  ReplacedFunction& operator=(const ReplacedFunction&) = delete;

  void Restore() {
    if (m_restored) return;
    m_restored = true;
    if (m_real)
      STDGlobeInfo()->AddFunction(m_name, m_real, 0);
    else
      STDGlobeInfo()->DelFunction(m_name);
  }

 private:
  std::string m_name;
  CSTDGlobeInfo::Function m_real;
  bool m_restored = false;
};

}  // namespace frametest
