#pragma once
// Point octree: the spatial index a point list attaches to itself. Every node holds one
// point and splits space at it into eight octants; a node's text is the list position
// of its point, so search results lead back into the list.
//
// The tree keeps the shape its insertion order gives it (the answers of the searches
// depend on that shape: "first" means first in depth-first slot order). Nothing walks
// it recursively, and an index (nodes created through Octree) carries side structures
// -- chains of single descents searched by bisection, a point index and the depth-first
// order kept as labels -- so sorted input, which makes the tree a chain, still inserts
// and searches in logarithmic time. Nodes built by hand outside an index work by plain
// walks. Points that AddPoint8 finds to be new wait in the point index and are placed
// in the tree together when the tree is next looked at (a search, GetRoot, a member of
// a node of the index): the tree is then exactly what adding them one by one makes.
//
// Threads: searches toggle no enabled flag while they run, but FindNear* re-enable
// every entry when they end, as the list's searches always have, a search may first
// place waiting points, and insertion changes the side structures. One index is used
// from one thread at a time. A node of an index takes about 250 bytes with its side
// structures.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorView/QuorViewExport.h"

class JPoint3d;
class JPoint3dArray;
class JBoundingBox;
class Octree;

namespace quorview_octree {
// Entry or exit mark of an index node: its label in the index's depth-first order.
struct OrderToken {
  uint64_t label = 0;
};
}  // namespace quorview_octree

class QUORVIEW_EXPORT OctreeNode {
 public:
  // Point p, text id, no children, enabled, slot -1, no parent.
  OctreeNode(JPoint3d p, std::string id);
  // Deletes the whole subtree (iteratively). Nodes inside an index are removed
  // through the index (Octree::Remove), never deleted directly.
  ~OctreeNode();
  // A copy would share the children with its source.
  OctreeNode(const OctreeNode&) = delete;
  OctreeNode& operator=(const OctreeNode&) = delete;
  // Nodes of an index live in blocks of their index; others on the heap.
  static void operator delete(OctreeNode* p, std::destroying_delete_t);

  // Octant of p around the centre (this node's point, or *pCentre): 2 when x >= cx,
  // 1 when y >= cy, 4 when z >= cz, summed; -1 when p equals the centre (1e-6 per axis).
  int findChild(JPoint3d p, JPoint3d* pCentre = nullptr) const;
  // Inserts p below this node; returns the node that holds p. *pbNew (when given) is
  // 1 when a node was created, 0 when p coincided with a node (whose non-empty text
  // then gets ":" + id appended).
  OctreeNode* add(JPoint3d p, std::string id, int* pbNew);
  // Radius search in this subtree. Mode 0: the first enabled node (depth first, slot
  // order, node before its children) strictly closer than r. Mode 1: the first
  // enabled node, children before their parent, whose point lies in the cube p +- r.
  OctreeNode* find(JPoint3d p, double r, int mode);
  // Box search: as above over the box grown by r on every side.
  OctreeNode* find(const JBoundingBox& box, double r, int mode);
  // Grows every ancestor's box by this node's point; returns the number of ancestors.
  int depthReverse();
  // Recomputes heights and boxes of this subtree; returns the height (1 for a leaf).
  int depth();
  // Sets the enabled flag of every node below this one (not this node's own).
  void Enable(int b);
  // Adds this subtree's points to out with AddPoint(point, 1e-5), depth first.
  void GetPoint(JPoint3dArray& out);
  // Appends the points and texts of every node below this one, depth first in slot
  // order (this node excluded).
  void SubNodeData(JPoint3dArray& pts, std::vector<std::string>& ids);

  // ---- fields ----
  JPoint3d GetPt() const;
  double X() const { return m_x; }
  double Y() const { return m_y; }
  double Z() const { return m_z; }
  // A node of an index whose text is its list position keeps only the number; the text
  // is made when it is first asked for.
  const std::string& GetID() const;
  void SetID(const std::string& id);
  // The list position the text names (leading integer, 0 when unreadable).
  int GetIndexValue() const;
  // Box enclosing this node's point and every point below it.
  JBoundingBox GetBox();
  int GetDepth() const { return m_nDepth; }
  OctreeNode* GetParent() const { return m_pParent; }
  OctreeNode* GetChild(int slot) const { return slot >= 0 && slot < 8 ? m_pChild[slot] : nullptr; }
  // Slot in the parent; -1 for a root.
  int GetIndex() const { return m_nIndex; }
  int IsEnabled() const;
  void SetEnable(int b);

 private:
  friend class Octree;
  using Token = quorview_octree::OrderToken;

  // No box: an index hands its nodes theirs when they are asked for.
  OctreeNode(double x, double y, double z, const std::string& id);
  // The text is value in decimal, made when it is asked for.
  OctreeNode(double x, double y, double z, int value);
  std::string& Text() const;
  // Appends ":" and id to a text that is not empty (a coincident insertion).
  void AppendID(const std::string& id);
  OctreeNode* literalAdd(double x, double y, double z, const std::string& id, int* pbNew);
  OctreeNode* literalFind(double x, double y, double z, double r, int mode);
  OctreeNode* literalFindBox(const double lo[3], const double hi[3], int mode);
  void growBoxBy(double x, double y, double z);
  void refreshBoxes();

  // An insertion reads a node's point, region and chain together, then its children:
  // they come first, so a step down the tree touches as few cache lines as it can.
  double m_x = 0, m_y = 0, m_z = 0;
  // Side data of nodes inside an index: the region that descends here.
  double m_cellLo[3] = {0, 0, 0}, m_cellHi[3] = {0, 0, 0};
  uint8_t m_cellMask = 0;  // bits 0-2: lower bound set, 3-5: upper bound set, 6: empty
  int8_t m_nIndex = -1;    // slot in the parent
  uint8_t m_bPooled = 0;   // lives in the blocks of its index
  int m_bEnable = 1;
  uint32_t m_nEnableEpoch = 0;
  uint32_t m_nChain = 0, m_nChainPos = 0;
  int m_nValue = 0;  // the leading integer of the text (appending ":..." keeps it)
  OctreeNode* m_pChild[8] = {};
  OctreeNode* m_pParent = nullptr;
  Octree* m_pOwner = nullptr;  // the index the node belongs to
  Token m_enter, m_exit;
  mutable std::string* m_pText = nullptr;  // null: the decimal form of m_nValue
  int m_nDepth = 0;
  // Box of the subtree (exact, inclusive): lo[3], hi[3]. Owned by a node outside an
  // index; inside one it comes from the index when boxes are first asked for.
  double* m_pBox = nullptr;
};

class QUORVIEW_EXPORT Octree {
 public:
  // The text shown when an index member is used on a list without index.
  static const char* const kMissingIndexText;

  Octree();
  ~Octree();
  Octree(const Octree&) = delete;
  Octree& operator=(const Octree&) = delete;

  // Deletes every node; keeps the 3-D flag.
  void Reset();
  // 0 when empty, else the root's height (recomputes the boxes).
  int depth();
  // Inserts p (z = 0 in a plan index); returns the node holding p; *pbNew as for
  // OctreeNode::add.
  OctreeNode* add(JPoint3d p, std::string id, int* pbNew);
  // The root's radius search in mode 0 / mode 1; null when empty.
  OctreeNode* find(JPoint3d p, double r);
  OctreeNode* nearest(JPoint3d p, double r);

  // The root, with every point added so far placed in the tree.
  OctreeNode* GetRoot();
  bool IsEmpty() const;
  int Is3D() const { return m_bIs3D; }
  void SetIs3D(int b) { m_bIs3D = b; }
  int GetCount() const;

  // ---- the point list's index members delegate here ----
  // Reports kMissingIndexText through the diagnostic hook (no window).
  static void ReportMissingIndex();
  // The index side of AddPoint8. nextIndex is the position p takes when appended.
  // An indexed point within tol of p (the nearest), or equal to p, makes the result -1
  // with idx set to that point's position; otherwise the entry is created with the
  // text of nextIndex, idx = nextIndex and the result is nextIndex (the caller then
  // appends p).
  int AddPoint8(const JPoint3d& p, int nextIndex, int& idx, double tol);
  // FindPoint8: the list position of the entry find(p, r) gives when it lies strictly
  // closer than r to p as given (in a plan index too, so a p off the plane may miss);
  // -1 otherwise.
  int FindPoint8(JPoint3d p, double r);
  // FindNearPoint8 (radius): positions of the entries strictly within r of p, each
  // once, in the order the list's passes find them; nMax passes (-1: 10000). The query
  // point is not flattened for a plan index. *pbTruncated (when given) is 1 when the
  // passes ran out while further entries were still to be offered. Every entry is
  // enabled afterwards.
  CIntArray FindNearPoint8(JPoint3d p, double r, int nMax, int* pbTruncated = nullptr);
  // FindNearPoint8 (box): positions of the entries inside the box grown by r;
  // nMax - 1 passes (-1: 9999); otherwise as above.
  CIntArray FindNearPoint8(const JBoundingBox& box, double r, int nMax, int* pbTruncated = nullptr);
  // DelPoint8: removes the entry find(p, r) gives and re-inserts the entries below it
  // with their texts. 1 on success, 0 when nothing is found.
  int DelPoint8(JPoint3d p, double r);
  // EnablePoint8(b): every entry; 0 when empty, else 1.
  int EnablePoint8(int b);
  // EnablePoint8(p, r, b): the entry find(p, r) gives; 0 when none.
  int EnablePoint8(JPoint3d p, double r, int b);

 private:
  friend class OctreeNode;
  struct Impl;

  // Grows the tree from the points AddPoint8 has added since it was last looked at.
  void place();

  void flatten(double& z) const {
    if (!m_bIs3D) z = 0;
  }

  OctreeNode* m_pRoot = nullptr;
  int m_bIs3D = 1;
  std::unique_ptr<Impl> m_impl;
};
