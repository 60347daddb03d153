#pragma once
// Classes of QuorRtf are exported whole.
#define QUORRTF_EXPORT __attribute__((visibility("default")))
