#pragma once
// The platform layers are linked whole into QuorStd and exported from it.
#define PLATFORM_EXPORT __attribute__((visibility("default")))
