#pragma once
// The base of every drawable entity: what lines, arcs, texts, polylines, blocks and
// solids share (colour, layer, line type, erase flag, id, GUID, bill, material, cached
// extents, the link to an object of another platform) and the virtual interface through
// which lists, views, files, scripts and the CAD bridge treat entities alike.
//
// 2-D drawing goes to a plat::CDC; 3-D rendering goes through JRenderer::Current().
// An entity keeps only the display-list handle its renderer gave it and hands it back
// (JRenderer::ReleaseList) when it changes or goes.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorStd/BillRecord.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"
#include "QuorView/QuorViewExport.h"
#include "platform/RuntimeClass.h"

namespace plat {
class CArchive;
class CDC;
}  // namespace plat

class JDatabase;
class JImageArray;
class JRenderer;

// The sizing cursor shown over a grip.
enum class JCursor { SizeNWSE, SizeNS, SizeNESW, SizeWE, SizeAll, Cross };

// A class with nothing in it, kept for libraries that pass it around.
class QUORVIEW_EXPORT JImageSet {
 public:
  JImageSet() = default;
  JImageSet(const JImageSet&) = default;
  JImageSet& operator=(const JImageSet&) = default;
  virtual ~JImageSet();
};

class QUORVIEW_EXPORT JImage : public plat::CObject {
  PLAT_DECLARE_SERIAL(JImage)

 public:
  enum TrackerState { noTracker = 0, selected = 1, active = 2 };

  JImage();
  explicit JImage(const std::string& platformData);
  JImage(const JImage& other);
  ~JImage() override;
  JImage& operator=(const JImage& other);

  // ---- the virtual interface ----
  void Serialize(plat::CArchive& ar) override;  // empty: records go through ESerialize
  virtual JImage* clone() const;
  virtual JImage* deepClone() const;
  virtual void cloneData(JImage* target) const;
  virtual JImageArray explode();
  virtual std::string IsA() const;
  virtual std::string IsB() const;
  virtual std::string IsC() const;
  virtual void Reset();
  virtual void ResetPlatform();
  virtual int ESerialize(plat::CArchive& ar);
  virtual int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption);
  virtual JRect GetRect();
  virtual int GetFaceCount();
  virtual void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags, int colourOption);
  virtual JBoundingBox GetBox();
  virtual void RenderSelect(JPoint3d origin, JBoundingBox& box, unsigned long flags);
  virtual void SetSelect(int selected);
  virtual std::string GetDataToString();
  virtual int SetDataByString(const std::string& text);
  virtual int transformBy(const JMatrix& m);
  virtual int LoadFile();
  virtual int GetHandleCount();
  virtual JPoint3d GetHandle(int i);
  virtual JCursor GetHandleCursor(int i);
  virtual int Intersects(const JRect& r);
  virtual int HitTest(JPoint3d p, int selected);
  virtual void MoveTo(const JRect& r);
  virtual void MoveHandleTo(int i, JPoint3d p);
  virtual void DrawTracker(plat::CDC* dc, JPoint3d origin, TrackerState state, double unit,
                           double scale, int option);
  virtual void OnEditProperties();
  virtual void SetDatabase(JDatabase* db);
  virtual JDatabase* GetDatabase();
  virtual int SetEnt(const std::string& key, const std::string& value);
  virtual std::string GetEnt(const std::string& key);
  // ---- as a member of a list's draw passes (see JEntityType::Trait) ----
  // Draws the entity as a member of list; Draw unless the entity draws from the list.
  virtual int DrawInList(plat::CDC* dc, JPoint3d origin, JImageArray* list, double scale,
                         int colourOption);
  // A closed area drawn filled.
  virtual bool IsFilledArea() const;
  // Puts the entity's placement (in the renderer's thousandths) on the current matrix.
  virtual void PushPlacement(JRenderer& r) const;
  // ---- as a member of a drawing database ----
  // Fills in what the entity takes from the database's style tables for display.
  virtual void TakeDatabaseStyles(JDatabase& db);
  // The symbol of the text style the entity uses; null when it uses none.
  virtual const std::string* TextStyleSymbol() const;

  // ---- other members ----
  int erase(int flag);
  int IsSelect() const { return m_bSelect; }
  int isPlatform() const;
  int IsLineOrPolyLine() const;
  int GetColorIndex() const;
  JRect GetHandleRect(int i);
  // Hands the display list back to the renderer (if there is one) and marks it unbuilt.
  void ReleaseDisplayList();

  // ---- static ----
  static std::string desc() { return "IMAGE"; }
  static void RxInit();
  // A new entity of a registered type name (caller owns), or null.
  static JImage* CreateByA(const std::string& name);
  // The same for an entity about to be read from a record: it makes no GUID of its
  // own, since the record holds one (a record too old to hold one gets a new one).
  static JImage* CreateToRead(const std::string& name);
  // The body of an entity text; first and second get the prefix numbers (−1 if absent).
  static std::string GetImageString(const std::string& text, int* first, int* second);
  // The entity an entity text describes (caller owns), or null.
  static JImage* CreateByFormula(const std::string& text);
  // Display modes: the seven names, the bits of a list position, the position of bits.
  static void GetDispList(std::vector<std::string>& list);
  static int GetDisp(int pos);
  static int GetDispPos(int bits);
  // Entity ids and entity commands as text.
  static std::string EntID2String(const CIntArray& ids);
  static std::string GetPFO_MoveEnt(const CIntArray& ids, JPoint3d from, JPoint3d to);
  static std::string GetPFO_CopyEnt(const CIntArray& ids, JPoint3d from, JPoint3d to);
  static std::string GetPFO_ScaleEnt(const CIntArray& ids, JPoint3d a, JPoint3d b);
  static std::string GetPFO_MirrorEnt(const CIntArray& ids, JPoint3d a, JPoint3d b, int flag);
  static std::string GetPFO_RotateEnt(const CIntArray& ids, JPoint3d base, double angle,
                                      JPoint3d b);
  static std::string GetPFO_TranformBy(const CIntArray& ids, const JMatrix& m);

  // ---- data, in declaration order ----
  std::string m_sReserve;
  JBoundingBox m_Box;
  int m_nDisplayList = -1;  // −1 none; −100 rendered inside the owner's list
  int m_nDisplayMode = 257;
  int m_nMaterial = 0;
  std::string m_sMaterial;
  BillRecord m_Bill;
  std::string m_sLayer;
  int m_nColor = 256;
  double m_dWidth = 0.0;
  JRect m_Rect;
  std::string m_sXData;
  std::string m_sHandle;
  std::string m_sLineType;
  double m_dLineTypeScale = 1.0;
  int m_bErase = 0;
  int m_nId = -1;
  int m_nRefId = -1;
  std::string m_sGUID;
  double m_dAlpha = 1.0;
  int m_nSpaceFlag = 0;
  std::vector<std::string> m_saReserve;
  double m_dSmooth = 24.0;
  double m_dSmoothLen = 1.0;
  int m_nWork1 = 1, m_nWork2 = 1;
  std::string m_sWork;
  int m_nWork3 = 0, m_nWork4 = -1;
  int m_nSelectColor = -1;
  std::string m_sPlatform;
  std::string m_sPlatformText;
  void* m_pPlatform = nullptr;  // not owned (see CreateByFormula for the "QUOR" platform)
  int m_nPlatformIndex = -1;
  std::string m_sPlatformHandle;
  std::string m_sPlatformData;
  std::vector<std::uint8_t> m_PlatformBytes;
  double m_dHandleSize = 1.0;
  JDatabase* m_pDatabase = nullptr;
  int m_bSelect = 0;

 protected:
  // Members at their defaults and no GUID: for copies, which take the source's.
  struct NoGuid {};
  explicit JImage(NoGuid);
  // Runs the platform's "EntityCreate"/"EntityOperation" function with this entity as
  // the call's object; nothing when the name is not registered.
  int RunPlatform(const std::string& suffix, const std::vector<std::string>& params);
};

// Registers and removes the entity types of this library (run when it loads/unloads).
QUORVIEW_EXPORT void InitEntityRxClasses();
QUORVIEW_EXPORT void TermEntityRxClasses();
