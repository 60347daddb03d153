#pragma once
// A set of elevation points: plan positions without duplicates, one elevation each,
// with a plan index over the positions. Answers the ground height near a plan point by
// inverse-distance weighting of the three nearest positions within a radius.
#include <string>

#include "QuorStd/CDoubleArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JElevationPoint {
 public:
  // Shown (through the diagnostic hook, never a window) when a set is too small.
  static const char* const kTooFewText;

  JElevationPoint();
  explicit JElevationPoint(JPoint3dArray& points);
  // The copy's index covers all its positions, so it answers as the source does.
  JElevationPoint(const JElevationPoint& other);
  JElevationPoint& operator=(const JElevationPoint& other);
  ~JElevationPoint();

  void Reset();
  // Adds the points in order; a position already held keeps its first elevation, and a
  // point with a coordinate that is not a finite number is left out.
  // Returns the number of positions held.
  int AddElevation(JPoint3dArray& points);
  // One point per position: its x, y and its elevation as z.
  void GetElevation(JPoint3dArray& out);
  // 1 when at least 3 positions are held; otherwise reports kTooFewText, 0.
  int IsValid();
  // "x,y,z" per position joined by ":".
  std::string Save();
  // Adds the points of a text form (the set is not emptied first).
  void Load(const std::string& text);
  // 1 with the weighted elevation in z; 0 (z = 0) when the set holds 3 positions or
  // fewer, or fewer than 3 lie strictly within radius.
  int FindNearElevation(double& z, JPoint3d point, double radius);

  int GetCount() const { return m_aPosition.GetSize(); }

  JPoint3dArray m_aPosition;
  CDoubleArray m_aElevation;
};
