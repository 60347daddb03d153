#pragma once
// Registered functions that a test changes. The library registers its functions once a
// program, so what a test replaces or removes comes back when the test is done (a name
// that had none is removed): the tests after it find the library as it was.

#include <string>
#include <utility>

#include "QuorStd/CSTDGlobeInfo.h"

namespace frametest {

// Keeps the function registered under a name now and puts it back when it goes.
class KeptFunction {
 public:
  explicit KeptFunction(std::string name)
      : m_name(std::move(name)), m_real(STDGlobeInfo()->FindFunction(m_name)) {}
  ~KeptFunction() { Restore(); }
  KeptFunction(const KeptFunction&) = delete;
  KeptFunction& operator=(const KeptFunction&) = delete;

  void Restore() {
    if (m_restored) return;
    m_restored = true;
    if (m_real)
      STDGlobeInfo()->AddFunction(m_name, m_real, 0);
    else
      STDGlobeInfo()->DelFunction(m_name);
  }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
  CSTDGlobeInfo::Function m_real;
  bool m_restored = false;
};

// A test's stand-in for a registered function, the replaced one put back when it goes.
class ReplacedFunction : public KeptFunction {
 public:
  ReplacedFunction(std::string name, CSTDGlobeInfo::Function with) : KeptFunction(std::move(name)) {
    STDGlobeInfo()->AddFunction(Name(), with, 0);
  }
};

}  // namespace frametest
