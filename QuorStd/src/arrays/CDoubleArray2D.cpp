/*
 * Holds only the defaulted destructor of CDoubleArray2D, defined out of line.
 */
#include "QuorStd/CDoubleArray2D.h"

CDoubleArray2D::~CDoubleArray2D() = default;
