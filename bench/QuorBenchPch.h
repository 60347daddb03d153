// Precompiled for the benchmark programs: the libraries' standard headers and the
// benchmark library's own.
#include "../cmake/pch/QuorPchStd.h"
#include <benchmark/benchmark.h>
