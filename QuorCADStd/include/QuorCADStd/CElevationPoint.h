#pragma once
// The surveyed elevations of a drawing (elevation blocks or points, and optionally
// contour lines) as plan positions with an elevation each, and the elevation estimated
// at any plan point from its nearest neighbours. Which entities count comes from one
// section of a settings file.
#include <memory>
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"

class CTriangle;

class QUORCADSTD_EXPORT CElevationPoint {
 public:
  CElevationPoint(std::string settingsFile, std::string section);
  ~CElevationPoint();
  CElevationPoint(const CElevationPoint&) = delete;
  CElevationPoint& operator=(const CElevationPoint&) = delete;

  // Collects from the listed entities, replacing what an earlier collection held (a
  // second collection must not count every point twice). The number of points held.
  int GetAllElevation(AcArray<AcDbObjectId>& ids);
  // The same over the model space of db (null: the working drawing).
  int GetAllElevation(AcDbDatabase* db);
  // The held points; with withElevation each point's z is its elevation, else 0.
  AcGePoint3dArray GetPoint(int withElevation) const;
  // Collects over the working drawing (or the list, when not empty); 1 when at least 3
  // points are held, else a message and 0.
  int IsValid();
  int IsValid(AcArray<AcDbObjectId> ids);
  // Inverse-distance estimate (weights 1/d) over the points within k·radius of the plan
  // position, k the first whole number that takes in at least 3 distinct positions; a
  // held point closer than 0.01 gives its own elevation. NaN when there is no estimate:
  // fewer than 3 distinct positions, a radius that is not positive.
  double FindNearElevation(AcGePoint3d point, double radius);
  // The layer of the terrain faces.
  std::string GetFaceLayer() const;

  // Hands the surfaces on a layer of db (null: the working drawing) to the terrain model:
  // with faces non-zero 3-D faces and closed three- and four-sided outlines become its
  // faces (the model's result is returned); with faces zero every polyline becomes a grid
  // line of the model's drawing and their number is returned.
  static int GetAllFace(std::string layer, CTriangle& terrain, AcDbDatabase* db, int faces);

  // The message of IsValid.
  static const char* const kTooFewText;

 private:
  void Collect(AcArray<AcDbObjectId>& ids);
  void Add(const AcGePoint3d& p);
  void BuildIndex();

  AcGePoint3dArray m_points;
  AcArray<double> m_elevations;
  std::string m_settingsFile;
  std::string m_section;
  struct Index;
  std::unique_ptr<Index> m_index;
};
