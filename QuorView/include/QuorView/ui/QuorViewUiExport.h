#pragma once
// Classes of QuorViewUi are exported whole.
#define QUORVIEWUI_EXPORT __attribute__((visibility("default")))
