#pragma once
// Classes of QuorFrameUi are exported whole.
#define QUORFRAMEUI_EXPORT __attribute__((visibility("default")))
