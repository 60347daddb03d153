#pragma once
// The standard arrowheads of dimensions and leaders. Each is a block of its own named
// "_<Name>" ("_Dot", "_ArchTick", "_Oblique", "_Open", "_None", ...), drawn for an
// arrow size of 1 with its tip at the block origin, pointing along +X; the block is
// made in the drawing the first time the arrow is asked for.
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcadErrorStatus.h"
#include "cadhost/adsdef.h"

class AcDbDatabase;

class CADHOST_EXPORT AcDmUtil {
 public:
  // The block of the arrow of that name (case ignored, with or without the leading
  // "_"), made when the drawing lacks it. The empty name is the default closed filled
  // arrow, which needs no block: eOk with the null id. eInvalidInput for a name that
  // is no standard arrow, eNoDatabase without a database (null: the working one).
  static Acad::ErrorStatus getArrowId(const ACHAR* name, AcDbObjectId& id, AcDbDatabase* db = nullptr);
  // Whether the name is one of the standard arrows.
  static bool isStandardArrow(const ACHAR* name);
};
