#pragma once
// Classes of the CAD host's window library are exported whole.
#define CADHOSTUI_EXPORT __attribute__((visibility("default")))
