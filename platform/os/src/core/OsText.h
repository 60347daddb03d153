#pragma once
// Small text helpers several sources of this layer share.
#include <cstdlib>
#include <string>

namespace plat::detail {

// The variable's value; empty when unset or set to nothing.
inline std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

// A space or a tab: what separates words on a command line or in a date.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace plat::detail
