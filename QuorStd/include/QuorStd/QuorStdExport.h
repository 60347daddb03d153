#pragma once
// Classes of QuorStd are exported whole.
#define QUORSTD_EXPORT __attribute__((visibility("default")))
// Private members on hot paths: kept out of the export table so that calls inside the
// library can be inlined.
#define QUORSTD_LOCAL __attribute__((visibility("hidden")))
