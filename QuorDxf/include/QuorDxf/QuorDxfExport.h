#pragma once
// Classes and functions of QuorDxf are exported whole.
#define QUORDXF_EXPORT __attribute__((visibility("default")))
