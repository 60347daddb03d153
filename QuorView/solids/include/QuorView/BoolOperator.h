#pragma once
// Union, intersection and difference of two mesh solids: the faces of each operand are
// classified against the other operand and the kept pieces become the faces of the
// result, as triangles. Only faces that come near the other operand are cut, each
// against a small BSP tree of the other operand's faces around it; the rest are kept
// or dropped by connected regions, one inside test per region. The static
// booleanOper is the entry the rest of the suite calls; it builds no whole-solid tree.
//
// Operands set as solids are worked on about a local origin (the centre of both
// operands' box) and at a scale where the trees' fixed tolerances are small against
// the operands' size, so that the answer does not depend on where the solids lie. An
// operand must be a closed, outward-facing, finite mesh; the result is sealed into a
// closed triangle mesh (corners welded, no vertex in the middle of an edge).
#include <string>

#include "QuorView/BspTree.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class JSolid;

class QUORVIEW_EXPORT BoolOperator {
 public:
  explicit BoolOperator(BspTree::Method m = BspTree::Intersection);
  // Each operator deletes its own trees, so operators are not copied.
  BoolOperator(const BoolOperator&) = delete;
  BoolOperator& operator=(const BoolOperator&) = delete;
  virtual ~BoolOperator();

  void setMethod(BspTree::Method m) { method = m; }
  // New trees from both solids (the old ones are deleted); nothing when either is null.
  void setOperands(JSolid* a, JSolid* b);
  // Takes over two ready trees.
  void setOperands(BspTree* a, BspTree* b);
  // Fills tree with the solid's triangles (degenerate ones skipped), tagged, in the
  // operator's local frame, and builds it. False, with the reason in lastError, for a
  // null solid or tree and for a solid that is not closed, faces inwards or has a
  // corner that is not a finite number.
  bool GetFacesFromSolid(BspTree* tree, JSolid* solid, int tag);
  // Replaces the faces of result by the operation's. False when a tree or its root is
  // missing, when a tree could not take all its faces, or when the pieces do not close
  // into a solid (nothing is changed then; lastError says why). After booleanOper's
  // own preparation the operands are read without trees.
  bool output(JSolid* result);

  // Replaces the solid's faces by the pieces, each stored as triangles (faces of three
  // vertices), so that no reader takes a polygon for a triangle list.
  static bool GetSolidFromFaces(const JArray<BspTree::BspFace>& faces, JSolid* solid);
  // a becomes the result (its edge list emptied), b is flagged erased. False, with both
  // solids unchanged and the reason in why, when either is null, when they are the same
  // solid, when either is not a closed, outward-facing, finite solid, or when the
  // operation could not run whole.
  static bool booleanOper(BspTree::Method m, JSolid* a, JSolid* b, std::string* why = nullptr);
  // Ear clipping of a simple polygon counter-clockwise about normal.
  static void triangulate(BspTree::BspFace face, JVector normal, JArray<BspTree::BspFace>& out);
  static bool checkDiagonal(const BspTree::BspFace& face, const JVector& normal, unsigned int i,
                            unsigned int j);

  BspTree::Method method;
  BspTree* treeA = nullptr;
  BspTree* treeB = nullptr;
  // Local coordinates are (p - origin) * scale; scale is a power of two, so that the
  // corners that no cut touches come back exactly.
  JPoint3d origin;
  double scale = 1.0;
  std::string lastError;

 private:
  // The operands as welded triangle meshes in the local frame.
  struct Operands;
  // Sets origin and scale for the two solids.
  void setFrame(const JSolid* a, const JSolid* b);
  // Operands read straight from the solids (no tree), for booleanOper; null otherwise.
  Operands* m_flat = nullptr;
};
