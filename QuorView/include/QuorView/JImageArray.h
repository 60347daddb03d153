#pragma once
// Entity lists. JImagePtrArray is a plain list of entity pointers that never deletes
// anything. JImageArray owns its entities (reset, destruction and every removal delete
// them; marking an entity erased keeps it), keeps a plan extent and a 3-D box, and
// addresses entities by id, an id being a position in the list.
#include <string>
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
  int AddImgToDb(JImage* entity, JDatabase* owner, JDatabase* maps);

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
  // ---- end drawing and rendering ----

  JRect m_Rect;
  JBoundingBox m_Box;
  int m_nReserved = -1;
  int m_bRenderIncomplete = 0;
  int m_bShowProgress = 0;
  int m_bRendering = 0;
};
