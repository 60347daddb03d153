#pragma once
// Classes of QuorCADStd are exported whole: the other CAD plug-ins link them.
#define QUORCADSTD_EXPORT __attribute__((visibility("default")))
