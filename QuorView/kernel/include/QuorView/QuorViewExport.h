#pragma once
// Classes of QuorView are exported whole.
#define QUORVIEW_EXPORT __attribute__((visibility("default")))
