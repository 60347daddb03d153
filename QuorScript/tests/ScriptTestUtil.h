#pragma once
// The staged install tree the program tests run from.
#include <filesystem>

#include "QuorProgramRun.h"

namespace scripttest {

inline std::filesystem::path Stage() { return quortest::StageDir(); }

}  // namespace scripttest
