#pragma once
// The suite's list of points: polyline vertices, polygon corners, elevation clouds,
// intersection sets. A plain ordered list for most callers; terrain and point-cloud
// code attach an octree index through the *8 members and AddPoint, which detects
// coincident points on insertion and answers radius and box searches.
//
// Threads: an index search writes to the index (it re-enables every entry when it
// ends; insertion updates the index), so one list is searched from one thread at a
// time.
#include <cstdint>
#include <string>

#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/JDoubleArray3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

class CXMLFile;
class JRect;
class JBoundingBox;
class Octree;
namespace plat {
class CArchive;
}

class QUORVIEW_EXPORT JPoint3dArray : public plat::CArray<JPoint3d, JPoint3d> {
 public:
  // Most points an archive record may hold; larger counts are refused as corrupt.
  static constexpr uint32_t kMaxArchiveCount = 1u << 27;
  // Every archive record of a list (and of a point) starts with a 4-byte version word.
  static constexpr uint32_t kArchiveRecordMinBytes = 4;

  JPoint3dArray();
  JPoint3dArray(JPoint3d p1, JPoint3d p2);
  JPoint3dArray(JPoint3d p1, JPoint3d p2, JPoint3d p3);
  JPoint3dArray(JPoint3d p1, JPoint3d p2, JPoint3d p3, JPoint3d p4);
  // Copies the points only: the copy has no index and an empty attached table.
  JPoint3dArray(const JPoint3dArray& other);
  // Moves take the index along (arrays of lists reallocate without losing indexes).
  JPoint3dArray(JPoint3dArray&& other) noexcept;
  ~JPoint3dArray() override;
  // Replaces the points; this list's index is dropped, the source's is not copied,
  // this list's attached table stays.
  JPoint3dArray& operator=(const JPoint3dArray& other);
  JPoint3dArray& operator=(JPoint3dArray&& other) noexcept;

  // Empties the points, the index and the attached table.
  void Reset();
  // Same count and pairwise point equality (1e-6 per axis).
  int operator==(const JPoint3dArray& other) const;
  int operator!=(const JPoint3dArray& other) const;
  // Move every point by +p / -p; formula texts stay. Return 1.
  int operator+=(JPoint3d p);
  int operator-=(JPoint3d p);

  // ---- derived lists and values (the list is unchanged) ----
  JPoint3dArray ZZero() const;
  JPoint3dArray get2d() const;
  // Point i takes z[i] when z has an element i.
  JPoint3dArray get3d(const CDoubleArray& z) const;
  // x values for 0, y for 1, z for anything else.
  CDoubleArray GetXYZ(int axis) const;
  // The points at the listed indexes in listed order; indexes outside are skipped.
  JPoint3dArray Get(const CIntArray& idx) const;
  // (0, 0, 0) for an empty list.
  JPoint3d first() const;
  JPoint3d last() const;
  // Mean of the points once consecutive repeats and a closing point are dropped.
  JPoint3d center() const;
  JRect GetRect() const;
  JBoundingBox GetBox() const;
  // Perimeter of the closed ring (closing edge included).
  double Length() const;
  // Signed plan area of the closed ring; positive counter-clockwise.
  double Area() const;
  // 1 for fewer than two points or when first and last lie within tol.
  int IsClose(double tol) const;
  // The farthest ordered pair (first found wins); a and b unchanged when there is none.
  void GetMaxDisPt(JPoint3d& a, JPoint3d& b) const;
  int isValid(int i) const;

  // ---- edits ----
  // Grows with (0, 0, 0) up to i; 0 for a negative index.
  int setPoint(int i, JPoint3d p);
  void setID(const std::string& id);
  // Plan rotation about centre, radians counter-clockwise, z kept.
  void RotateArray(JPoint3d centre, double angle);
  // Reverses the order; drops the index.
  void reverse();
  // Reverses when the list's normal points away from dir.
  void SortByVector(JPoint3d dir);
  // Keeps the first of every group of coincident points (1e-5).
  void RemoveSamePoint();
  // Drops consecutive points closer than 1e-5 (and closing repeats of the first
  // point when bClosed); does nothing while the attached table holds data.
  void RemoveContinueSamePoint(int bClosed);
  void SortX();
  void SortY();
  // By distance from base, spatial when b3D, plan otherwise.
  void SortPtInLine(JPoint3d base, int b3D);
  // Along the arc about centre, counter-clockwise from a0.
  void SortPtInArc(JPoint3d centre, double a0, double a1);

  // ---- searches (linear unless stated) ----
  // First point closer than tol; -1 when none.
  int Find(JPoint3d p, double tol) const;
  // First point whose axis coordinate lies within 1e-5 of v; -1 when none.
  int FindX(double v, int axis) const;
  // Nearest point in plan; -1 for an empty list.
  int FindNearest(JPoint3d p) const;
  // Through the index when there is one, else as Find.
  int FindPoint(JPoint3d p, double tol);

  // ---- octree index ----
  // Creates an empty index when there is none; b 0 makes it a plan index.
  void SetTreeIs3D(int b);
  // Appends p unless an indexed point lies within tol of it (or is equal to it).
  // Returns the new position, or -1 with idx set to the existing point's position.
  int AddPoint8(const JPoint3d& p, int& idx, double tol = 1e-5);
  int AddPoint8(const JPoint3d& p, double tol = 1e-5);
  int AddPoint(const JPoint3d& p, double tol = 1e-5);
  int AddPoint(const JPoint3d& p, int& idx, double tol = 1e-5);
  // Position in this list of each point of other, appended or found.
  CIntArray AddPoint(const JPoint3dArray& other, double tol = 1e-5);
  // Re-adds every point through a fresh 3-D index (coincident points dropped).
  void RebuildTree(double tol = 1e-5);
  // Removes one index entry near p (the list keeps its points). 1 on success.
  int DelPoint8(JPoint3d p, double r);
  // Every entry's enabled flag; 0 without index or entries.
  int EnablePoint8(int b);
  // The enabled entry within r of p; 0 when none.
  int EnablePoint8(JPoint3d p, double r, int b);
  // List position of an indexed point within r of p; -1 when none.
  int FindPoint8(JPoint3d p, double r);
  // Positions of the points within r of p, each once; at most nMax passes (-1: 10000).
  CIntArray FindNearPoint8(JPoint3d p, double r, int nMax = -1);
  // Positions of the points inside box grown by r; nMax - 1 passes (-1: 9999).
  CIntArray FindNearPoint8(const JBoundingBox& box, double r, int nMax = -1);
  // Height of the index (recomputes its boxes); 0 without index.
  int depth();
  // True when a search stopped at its pass limit before running out of matches.
  bool LastSearchTruncated() const { return m_bTruncated; }

  // ---- stored forms ----
  // Points as "x,y,z" joined by sSep (an empty sSep runs them together).
  virtual std::string GetDataToString(const std::string& sSep = ":",
                                      const std::string& sFormat = std::string()) const;
  // Replaces the list by one point per part; always 1.
  virtual int SetDataByString(const std::string& text, const std::string& sSep = ":");
  // prefix + "/nCount" and prefix + "Item<i>" + point keys under sNode.
  void SaveAllDataToXML(const std::string& sNode, const std::string& sPrefix, CXMLFile xml) const;
  void LoadAllDataToXML(const std::string& sNode, const std::string& sPrefix, CXMLFile xml);
  // Version 0, count, point records. 0 for another version or a failing record.
  int ESerialize(plat::CArchive& ar);

  // Attached table owned by other code; only emptied and tested here.
  JDoubleArray3D m_aData3D;
  // The index; owned.
  Octree* m_pTree = nullptr;

 private:
  void DropTree();
  void Message() const;
  bool m_bTruncated = false;
};
