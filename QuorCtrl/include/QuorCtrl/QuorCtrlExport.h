#pragma once
// Classes of QuorCtrl are exported whole.
#define QUORCTRL_EXPORT __attribute__((visibility("default")))
