#pragma once
// Classes of QuorGrid are exported whole.
#define QUORGRID_EXPORT __attribute__((visibility("default")))
