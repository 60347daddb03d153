#pragma once
// Dash patterns of named line types, read from .lin files, and the walk that cuts a
// device-space path into the pattern's dashes for the 2-D drawing of curves.
#include <string>
#include <utility>
#include <vector>

#include "QuorView/QuorViewExport.h"

namespace plat {
class CDC;
}

struct QUORVIEW_EXPORT JLinePattern {
  // Drawing units: > 0 a dash, < 0 a gap, 0 a dot.
  std::vector<double> elements;
  double Length() const;
};

class QUORVIEW_EXPORT JLineTypes {
 public:
  // Reads every "*NAME,description" with its "A,..." pattern line from text; names are
  // kept upper case. Returns the number of patterns read.
  static int ParseLin(const std::string& text, std::vector<std::pair<std::string, JLinePattern>>& out);
  // Adds the patterns of a .lin file to the process table; 0 when it cannot be read.
  static int LoadFile(const std::string& path);
  // The pattern of a line type, or null when it draws solid (empty, CONTINUOUS, BYLAYER,
  // BYBLOCK, unknown or a pattern without a gap). The suite's support folder's
  // acadiso.lin is read on the first look-up.
  static const JLinePattern* Find(const std::string& name);
  // Forgets every pattern; the next look-up reads the support folder again.
  static void Clear();
};

// The drawing-wide line-type scale (a drawing's $LTSCALE) that patterns drawn on this
// thread take on top of each entity's own, for the scope of a drawing pass; 1 outside.
class QUORVIEW_EXPORT JLineTypeScaleScope {
 public:
  explicit JLineTypeScaleScope(double scale);
  ~JLineTypeScaleScope();
  JLineTypeScaleScope(const JLineTypeScaleScope&) = delete;
  JLineTypeScaleScope& operator=(const JLineTypeScaleScope&) = delete;
  static double Current();

 private:
  double prev_;
};

// Strokes the device path pts (already scaled) with pattern, whose lengths are
// multiplied by unit (device units per pattern unit). Falls back to the solid path when
// the pattern would be finer than minDash device units or need too many strokes.
// Returns 1 when dashed, 0 when drawn solid.
QUORVIEW_EXPORT int StrokePattern(plat::CDC* dc, const std::vector<std::pair<double, double>>& pts,
                  const JLinePattern* pattern, double unit, double minDash);
