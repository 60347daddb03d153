#pragma once
// Classes of QuorStd are exported whole.
#define QUORSTD_EXPORT __attribute__((visibility("default")))
