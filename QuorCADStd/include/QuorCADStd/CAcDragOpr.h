#pragma once
// Placing things with the cursor: entities dragged along and moved to the picked point,
// and rectangles and points asked while a jig runs. Static members only; the drag
// offset the drag callback reads is one value for the process, so one drag runs at a
// time.
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/adsdef.h"

class QUORCADSTD_EXPORT CAcDragOpr {
 public:
  CAcDragOpr() = default;
  virtual ~CAcDragOpr();

  // Drags the entities with the base point under the cursor and moves them to the
  // picked point, which the base point then receives (world coordinates). Erased
  // entries leave the list, null ones are passed over. RTNORM when they were moved,
  // else the drag's status (RTCAN, RTNONE, RTKWORD) or -1; nothing moves then.
  static int Draggen(const char* prompt, AcArray<AcDbObjectId>& ids, AcGePoint3d& base);
  // Drags the set, previewed at the cursor plus the offset (three doubles, world
  // coordinates); the picked point goes to result in user coordinates. Moves nothing.
  // The status of the drag, or -1 when the set's length cannot be read.
  static int SSDraggen(const ads_name set, std::string prompt, double* offset, double* result,
                       int cursor);
  // As Draggen with the caller's preview callback; -1 for any failure. The int is not read.
  static int CustumDraggen(const char* prompt, AcArray<AcDbObjectId>& ids, int unused,
                           int (*callback)(double*, double (*)[4]), AcGePoint3d& base);

  // The preview callback of the drags: the cursor (user coordinates) as a world point
  // plus the drag offset, written back into point and set as the matrix's translation.
  static int dragmove(double* point, double (*matrix)[4]);
  static void ident_init(double (*matrix)[4]);
  // out = matrix applied to the point in (the last column as its translation).
  static void xformpt(double (*matrix)[4], double* in, double* out);

  // Asks a rectangle; on status 0 low and high get its corners ordered in X and Y (each
  // keeping the Z of its own pick) and *rightToLeft (when given) 1 when the first
  // corner lay right of the second. Else the status of the jig (a keyword's number,
  // -1 for Enter, -4 for Esc) and nothing is written.
  static int SelectRect(AcGePoint3d& low, AcGePoint3d& high, std::string prompt, int* rightToLeft,
                        std::string keywords);
  // Asks a point; written only on status 0.
  static int SelectRect(AcGePoint3d& point, std::string prompt);
};
