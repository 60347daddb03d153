#pragma once
// Classes of Quorcode are exported whole: its window library and tests reach them.
#define QUORCODE_EXPORT __attribute__((visibility("default")))
