#pragma once
// Entity lists. JImagePtrArray is a plain list of entity pointers that never deletes
// anything. JImageArray owns its entities (reset, destruction and every removal delete
// them; marking an entity erased keeps it), keeps a plan extent and a 3-D box, and
// addresses entities by id.
//
// Ids are stable: an id is the number stored in the entity (m_nId). AddImgToDb gives
// one above every id the list holds or has given; an archive read numbers the entities
// it reads by their positions (0, 1, 2, ...), whatever ids were stored. Removing an
// entity renumbers nothing, and
// the id operations find an entity by its stored id, so an id taken from an earlier
// query never reaches another entity (it finds nothing once its entity is gone) until
// a reset or a read replaces the whole content. Only a slot whose entity carries no id
// (−1) is reached by its position. Walks by position use GetAt/operator[].
//
// Render passes: a pass brackets its walk with BeginRenderPass/EndRenderPass (or sets
// m_bRendering). Nothing waits for a pass; an entity that a removal or reset takes out
// of the list while a pass runs is deleted only after the pass has ended, so the pass
// never meets a deleted entity. A pass walks by position and re-reads GetSize().
#include <string>
#include <unordered_map>
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JRect.h"
#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

namespace plat {
class CArchive;
class CDC;
}  // namespace plat

class JDatabase;

class QUORVIEW_EXPORT JImagePtrArray : public plat::CArray<JImage*, JImage*> {
 public:
  JImagePtrArray() = default;
  JImagePtrArray(const JImagePtrArray& other);
  ~JImagePtrArray() override;
  JImagePtrArray& operator=(const JImagePtrArray& other);
  // A borrowed view of an owning list's entities.
  JImagePtrArray& operator=(const JImageArray& other);
  // Empties the list; deletes nothing.
  void Reset();
  void ClearNull();
};

class QUORVIEW_EXPORT JImageArray : public JImagePtrArray {
 public:
  JImageArray();
  JImageArray(const JImageArray& other);
  JImageArray(JImageArray&& other) noexcept;
  ~JImageArray() override;
  JImageArray& operator=(const JImageArray& other);
  JImageArray& operator=(JImageArray&& other) noexcept;

  // ---- life cycle and bulk operations ----
  void Reset();
  int RemoveErase();
  int RemoveNULL();
  int Append(JImageArray& source);
  int transformBy(const JMatrix& m);
  void SetColor(int colour);
  int SetDatabase(JDatabase* db);
  JDatabase* GetDatabase();

  // ---- ids ----
  int idValid(int id) const;
  JImage* OpenId(int id);
  void DelId(int id, int flag);
  void DelId(CIntArray& ids, int flag);
  void RemoveId(int id);
  void RemoveId(CIntArray& ids);
  int CloneById(JImageArray& target, const CIntArray& ids);
  CIntArray getID(int all);
  CIntArray findID(const std::string& layer, const std::string& type, int all);

  // ---- box and extent ----
  virtual JBoundingBox GetBox();
  JBoundingBox GetBox(const CIntArray& ids);
  JRect GetRect() const;

  // ---- database ----
  // Appends the entity (the list takes it over) under a new id. With maps, its GUID (a new one when maps already hold it for another
  // entity) and a block definition's name are entered in the look-up indexes.
  int AddImgToDb(JImage* entity, JDatabase* owner, JDatabase* maps);

  // ---- render passes ----
  void BeginRenderPass();
  // Ends a pass; the last one to end deletes the entities removed meanwhile.
  void EndRenderPass();

  // ---- extended data, selection by tag or type ----
  void SetXData(const std::string& value, int item);
  void SetXData(const std::string& name, const std::string& value);
  int FindByXData(CIntArray& positions, const std::string& value, int item);
  int FindByXData(JImageArray& target, const std::string& value, int item);
  void DelByXData(const std::string& value, int flag, int remove, int item);
  void DelByXData(const std::vector<std::string>& values, int flag, int remove, int item);
  void DelByType(const std::string& type, int flag, int remove);
  void SetDelele(int flag, int remove);

  // ---- archive, file, text form ----
  virtual int ESerialize(plat::CArchive& ar, JDatabase* db);
  // Writes the list file; 1 on success (the old file is kept when writing fails).
  int SaveFile(const std::string& path);
  // Reads the list file; 1 when the list was read, 0 otherwise (the list unchanged).
  int ReadFile(const std::string& path);
  virtual int GetDataToString(std::vector<std::string>& lines);
  virtual int SetDataByString(const std::vector<std::string>& lines);

  // ---- drawing and rendering (render) ----
  virtual int Draw(plat::CDC* dc, JRect viewRect, JRect drawRect, int width, int height,
                   double unit, double scale, int colourOption, int* pCount);
  virtual int Draw(plat::CDC* dc, JPoint3d origin, JRect clip, double scale, int colourOption,
                   int* pCount);
  virtual void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, unsigned int mode,
                      int colourOption);
  // Off-screen plan picture of the list fitted to box, rect.Width × rect.Height pixels,
  // drawn into dc (origin is not used). Needs an off-screen GL factory (JGLRenderer).
  void Render(plat::CDC* dc, JRect rect, JPoint3d origin, JBoundingBox& box, int colourOption);
  // The larger of b.Width / a.Width and b.Height / a.Height.
  static double ZoomScale(JRect a, JRect b);
  // Limits of one pass, settings of the process: at most maxEntities entities drawn in
  // full by Draw, at most maxFaces solid faces rendered by Render (values below 1 are
  // ignored). A pass that reaches a limit says so (m_bDrawIncomplete,
  // m_bRenderIncomplete and a diagnostic).
  static void SetDrawLimits(int maxEntities, int maxFaces);
  static int MaxDrawEntities();
  static int MaxRenderFaces();
  static constexpr int kDefaultMaxRenderFaces = 20000000;
  int m_bDrawIncomplete = 0;  // the last Draw left entities out
  long long m_nFacesLeftOut = 0;  // faces the last Render skipped for the face limit
  // ---- end drawing and rendering ----

  JRect m_Rect;
  JBoundingBox m_Box;
  int m_nReserved = -1;
  int m_bRenderIncomplete = 0;
  int m_bShowProgress = 0;
  int m_bRendering = 0;

 private:
  // Slot of a stored id (see above), or −1.
  int SlotOfId(int id) const;
  void RebuildIdIndex() const;
  // The id index: a table by id while ids are dense, else a hash map.
  int IndexGet(int id) const;
  void IndexPut(int id, int slot) const;
  // Appends an entity and keeps the id index current.
  void AddIndexed(JImage* entity);
  // Deletes an entity now, or after the render pass when one runs.
  void Dispose(JImage* entity);
  void FlushDeferred();
  // Removes (and disposes of) the slots whose flag is set, in one pass.
  void RemoveSlots(const std::vector<char>& remove);

  std::vector<JImage*> m_deferred;                  // removed during a render pass
  mutable std::vector<int> m_idDense;               // stored id → slot (−1 none)
  mutable std::unordered_map<int, int> m_idSparse;  // the same when ids are far apart
  mutable bool m_bSparseIds = false;
  mutable int m_nIndexed = 0;  // slot count the index describes; −1 stale
  mutable int m_nNextId = 0;   // above every id given or seen
};
