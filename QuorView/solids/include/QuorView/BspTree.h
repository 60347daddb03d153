#pragma once
// Binary space partitioning tree of the planar faces of one solid. It splits faces by
// planes and classifies the faces of another solid against this one (outside, inside,
// on a face of the same or of the opposite orientation); its complement serves the
// union and the difference. With the faces of a closed solid whose normals point out,
// a null front child stands for space outside the solid, a null back child for space
// inside it.
//
// Large face lists are first cut into boxes by axis planes that carry no face (the
// box of an empty cell gets a small node that says whether it is inside or outside),
// so that a convex mesh of many faces does not become one chain as deep as its face
// count. Nothing is dropped silently: degenerate faces are skipped, and a build that
// runs out of its budget says so (complete()).
#include <vector>

#include "QuorView/JArray.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JPlane.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT BspTree {
 public:
  enum Method { Union = 0, Intersection = 1, Difference = 2 };
  enum FaceClassify { None = 0, Spanning = 1, Front = 2, Back = 3, Coplanar = 4 };

  // One planar polygon, closed implicitly from the last point to the first.
  class QUORVIEW_EXPORT BspFace {
   public:
    BspFace() = default;
    BspFace(const BspFace&) = default;
    BspFace& operator=(const BspFace&) = default;
    BspFace(BspFace&&) noexcept = default;
    BspFace& operator=(BspFace&&) noexcept = default;
    virtual ~BspFace();

    // Appends p; with unique, an earlier point closer than 1e-5 is removed first (so
    // re-adding the first point of a loop rotates it without changing its order).
    bool addPoint(const JPoint3d& p, bool unique);
    // Inserts p before index (appends past the end); with unique, refuses a point
    // closer than 1e-5 to one already held.
    bool insertPoint(int index, const JPoint3d& p, bool unique);
    void reverse();
    // JGeo::checkOrientation of the first two edges about n; 0 below three points.
    double orientation(const JVector& n) const;
    JBoundingBox getBound() const;
    // Point i as a vector (w = 0); an index outside the face throws
    // std::invalid_argument.
    JVector operator[](unsigned int i) const;
    bool valid() const { return points.GetSize() > 2; }

    JPoint3dArray points;
    int tag = 0;
  };

  struct BspNode {
    JPlane plane;
    JArray<BspFace> faces;
    BspNode* front = nullptr;
    BspNode* back = nullptr;
  };

  explicit BspTree(unsigned int numSearchBestDivider = 5);
  // Copies rebuild their own nodes from the copied faces: no node is shared.
  BspTree(const BspTree& other);
  BspTree& operator=(const BspTree& other);
  virtual ~BspTree();

  void addFace(const BspFace& f);
  // Replaces the node structure by one built from faces; the bound only grows.
  virtual void buildBspTree();
  JArray<BspFace> getBspFaceArray() const { return faces; }
  JBoundingBox getBound() const { return bound; }
  BspNode* getRoot() const { return root; }
  void setNumSearchBestDivider(unsigned int n) { numSearchBestDivider = n; }
  // False when a build since the last buildBspTree ran out of budget and left faces
  // out: the tree then does not describe the whole solid.
  bool complete() const { return m_bComplete; }

  BspNode* createBspNode(JArray<BspFace>& list, int budget);
  BspNode* createBspNode2D(JArray<BspFace>& coplanarFaces, int budget);
  static void destroyBspNode(BspNode*& node);
  static BspNode* reverseBspNode(const BspNode* node);
  static JArray<BspFace> reverseFaces(const JArray<BspFace>& list);
  static FaceClassify partitionFace(const JPlane& pl, const BspFace& f, BspFace& front,
                                    BspFace& back);
  BspFace findBestDivider(JArray<BspFace>& list, unsigned int& index);
  void analyzeFace(const BspNode* node, const BspFace& f, JArray<BspFace>& outside,
                   JArray<BspFace>& inside, JArray<BspFace>& sameFacing,
                   JArray<BspFace>& oppositeFacing);
  void analyzeFace2D(const BspNode* node, const BspFace& f, JArray<BspFace>& outer,
                     JArray<BspFace>& inner);

  // The plane of a face: through its first three points when they make one, else its
  // Newell plane. False when the face has no plane (fewer than three points, all on
  // one line, not finite).
  static bool facePlane(const BspFace& f, JPlane& pl);

  JArray<BspFace> faces;
  BspNode* root = nullptr;
  JBoundingBox bound;
  unsigned int numSearchBestDivider = 5;
  Method method = Intersection;

  // Face lists up to this size are built as one face tree.
  static constexpr int kCellFaces = 16;
  static constexpr int kBudget = 20000;

 private:
  struct RayGrid;
  BspNode* buildCell(JArray<BspFace>& list, const JBoundingBox& cell, int depth,
                     RayGrid& grid);
  BspNode* emptyCell(const JBoundingBox& cell, bool inside) const;
  bool m_bComplete = true;
  bool m_bHasBound = false;
  double m_minCell = 0;  // cells are not cut below this size
};
