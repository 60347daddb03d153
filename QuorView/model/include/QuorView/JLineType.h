#pragma once
// Dash patterns of named line types, read from .lin files, and the walk that cuts a
// device-space path into the pattern's dashes for the 2-D drawing of curves.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QuorView/QuorViewExport.h"

namespace plat {
class CDC;
}
class JDatabase;
class JImage;
class JLayerArray;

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

// The line types one drawing defines itself (a DXF file's LTYPE table), by upper-case
// name. A type defined without a gap draws solid, whatever the suite's own file says.
class QUORVIEW_EXPORT JLineTypeTable {
 public:
  void Set(const std::string& name, const JLinePattern& pattern);
  // The pattern of a type this table defines, null when it draws solid; defined tells
  // whether the table has the name at all.
  const JLinePattern* Find(const std::string& name, bool& defined) const;
  // Takes every type of other, replacing those of the same name.
  void AddValue(const JLineTypeTable& other);
  bool empty() const { return patterns_.empty(); }
  std::size_t size() const { return patterns_.size(); }
  void clear() { patterns_.clear(); }
  const std::map<std::string, JLinePattern>& Patterns() const { return patterns_; }

 private:
  std::map<std::string, JLinePattern> patterns_;
};

// What a 2-D drawing pass on this thread draws entities with: the layers their by-layer
// colours and line types come from, the drawing's own line types (looked up before the
// suite's file) and its line-type scale ($LTSCALE), on top of each entity's own.
struct QUORVIEW_EXPORT JDrawingStyles {
  const JLayerArray* layers = nullptr;
  const JLineTypeTable* lineTypes = nullptr;
  double lineTypeScale = 1.0;

  static JDrawingStyles Of(const JDatabase& db);
  // The styles of the innermost scope; none outside every scope.
  static const JDrawingStyles& Current();

  // The colour index, line-type name, pattern and pattern scale e is drawn with under the
  // current styles: by layer through its layer; by block (what is left of it once a
  // block reference has handed its own down) in the foreground colour, solid.
  static int ColourOf(const JImage& e);
  static std::string LineTypeOf(const JImage& e);
  static const JLinePattern* PatternOf(const JImage& e);
  static double PatternScaleOf(const JImage& e);
};

class QUORVIEW_EXPORT JDrawingStylesScope {
 public:
  explicit JDrawingStylesScope(const JDrawingStyles& styles);
  ~JDrawingStylesScope();
  JDrawingStylesScope(const JDrawingStylesScope&) = delete;
  JDrawingStylesScope& operator=(const JDrawingStylesScope&) = delete;

 private:
  JDrawingStyles styles_;
  const JDrawingStyles* prev_;
};

// Strokes the device path pts (already scaled) with pattern, whose lengths are
// multiplied by unit (device units per pattern unit). Falls back to the solid path when
// the pattern would be finer than minDash device units or need too many strokes. Dots
// (elements of length 0) are the device's points of the selected pen.
// Returns 1 when dashed, 0 when drawn solid.
QUORVIEW_EXPORT int StrokePattern(plat::CDC* dc, const std::vector<std::pair<double, double>>& pts,
                  const JLinePattern* pattern, double unit, double minDash);
