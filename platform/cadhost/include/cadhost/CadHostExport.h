#pragma once
// Classes and functions of the CAD host library are exported whole; plug-in modules
// link against them by name.
#define CADHOST_EXPORT __attribute__((visibility("default")))
