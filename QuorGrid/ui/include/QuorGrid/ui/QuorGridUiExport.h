#pragma once
// Classes of QuorGridUi are exported whole.
#define QUORGRIDUI_EXPORT __attribute__((visibility("default")))
