// The widget benchmarks' precompiled header: the window libraries' one and the
// benchmark library's own.
#include "../cmake/pch/QuorPchWidgets.h"
#include <benchmark/benchmark.h>
