#pragma once
// Classes of QuorFrame are exported whole.
#define QUORFRAME_EXPORT __attribute__((visibility("default")))
