#pragma once
// Conversions between the grid's font description and Qt fonts.
#include <string>

#include <QFont>

#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/GridDefs.h"

class QUORGRID_EXPORT GridFont {
 public:
  // A negative height is the character height, a positive one the cell height; both
  // become pixel sizes.
  static QFont ToQFont(const LOGFONTW& lf);
  static LOGFONTW FromQFont(const QFont& font);
  static std::string FaceName(const LOGFONTW& lf);
  // Cut to 31 UTF-16 units, as the record holds.
  static void SetFaceName(LOGFONTW& lf, const std::string& face);
};
