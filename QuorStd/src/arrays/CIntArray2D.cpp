/*
 * Holds only the defaulted destructor of CIntArray2D, defined out of line.
 */
#include "QuorStd/CIntArray2D.h"

CIntArray2D::~CIntArray2D() = default;
