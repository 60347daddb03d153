#pragma once
// The entity base record for readers that have already taken its first (version) word,
// such as an entity whose own record begins with a marker that tells it from the base
// record of older files.
#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}
class JImage;

// Reads the rest of e's base record of that version. 1, or 0 for an unknown version or
// a failed part.
QUORVIEW_EXPORT int ReadImageRecordAfterVersion(JImage& e, plat::CArchive& ar, int version);
