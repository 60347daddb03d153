/*
 * Translates the cursor an entity asks for over a grip into a Qt shape through a single switch,
 * inline so that several sources can include it.
 */
#pragma once
// The Qt cursor of an entity's grip cursor.
#include <Qt>

#include "QuorView/JImage.h"

inline Qt::CursorShape CursorOfGrip(JCursor c) {
  switch (c) {
    // Qt names the diagonals after slashes: the one from top left to bottom right is FDiag, the
    // other BDiag.
    case JCursor::SizeNWSE:
      return Qt::SizeFDiagCursor;
    case JCursor::SizeNS:
      return Qt::SizeVerCursor;
    case JCursor::SizeNESW:
      return Qt::SizeBDiagCursor;
    case JCursor::SizeWE:
      return Qt::SizeHorCursor;
    case JCursor::Cross:
      return Qt::CrossCursor;
    case JCursor::SizeAll:
    // An unlisted value gets the four-way arrow, so the function returns a usable shape for it.
    default:
      return Qt::SizeAllCursor;
  }
}
