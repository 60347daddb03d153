#pragma once
// Contour lines over a triangulated surface: the crossings of every triangle with the
// levels (multiples of the interval) become segments, and the segments join into lines
// that grow at both ends, merge when they meet and close when their ends meet. Open
// line ends are found through a hash of their plan positions. A vertex exactly at a
// level counts as lying above it, so a face gives each level two crossings or none.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPoint3dTable.h"
#include "QuorView/QuorViewExport.h"

class CTriangle3;

// The lines as four parallel lists: chain 1 and chain 2 of each line (the points
// added at its end 1 and end 2), its level and whether it is closed.
class QUORVIEW_EXPORT Line_two {
 public:
  Line_two();
  Line_two(const Line_two&) = default;
  Line_two& operator=(const Line_two&) = default;
  virtual ~Line_two();
  JPoint3dTable m_aLine1;
  JPoint3dTable m_aLine2;
  CDoubleArray m_aLevel;
  CIntArray m_aClosed;
};

class QUORVIEW_EXPORT JContour {
 public:
  JContour();
  JContour(const JContour& other);
  JContour& operator=(const JContour& other);
  virtual ~JContour();

  void AddTriangle(JPoint3d p1, JPoint3d p2, JPoint3d p3);
  // Every triangle of the triangulation, with progress (about a hundred reports).
  void AddTriangle(CTriangle3& triangulation);
  // Each line as a polyline (unless m_nLineMode is 1 or 2) and its level label; the
  // caller owns the entities.
  JImageArray Print_IsoLine(CIntArray colours, CIntArray heights);
  // The lines as they stand.
  const Line_two& Lines() const;
  int LineCount() const;

  double m_dMinZ = 999999999;
  double m_dMaxZ = -999999999;
  // Levels are its multiples; an interval of 0 or less (or not a number) gives no lines.
  double m_dInterval = 1.0;
  int m_nLineMode = 1;
  int m_nLabel = 1;
  double m_dTextHeight = 300.0;

 private:
  struct Pt {
    double x, y;
  };
  struct Line {
    std::vector<Pt> c1, c2;
    double level = 0;
    int closed = 0;
    bool removed = false;
  };

  // The level numbers k with lo < k * interval <= hi; false when there are none.
  bool LevelRange(double lo, double hi, int64_t& k0, int64_t& k1) const;
  static JPoint3d EdgeCrossing(const JPoint3d& lower, const JPoint3d& upper, double level);
  static bool IsVertex(const JPoint3d& x, const JPoint3d& a, const JPoint3d& b, const JPoint3d& c);
  static std::array<double, 4> EdgeKey(const JPoint3d& a, const JPoint3d& b);
  void AddLineMain(JPoint3d p, JPoint3d q);
  int AddLineMain2(JPoint3d pt, int line, int end);
  void AddIsoLine(JPoint3d p, JPoint3d q);
  void AddLine1Piont(JPoint3d pt, int line);
  void AddLine2Piont(JPoint3d pt, int line);

  static void AppendPt(std::vector<Pt>& chain, double x, double y);
  static uint64_t Key(int64_t ix, int64_t iy);
  static int64_t CellOf(double v);
  void Reg(int line, int end);
  void Unreg(int line, int end);
  // Open lines at the level with an end in the cells around (x, y).
  void Candidates(double x, double y, std::vector<int>& out) const;

  std::vector<Line> m_aLines;
  std::unordered_map<uint64_t, std::vector<int>> m_ends;  // cell -> line * 2 + (end - 1)
  // Face edges already traced as segments, both ends at the level.
  std::set<std::array<double, 4>> m_edgesAtLevel;
  mutable Line_two m_lines;
  mutable bool m_bLinesDirty = false;
};
