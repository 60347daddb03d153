#pragma once
// A jig: the plug-in's sampler reads the pointer (or a typed answer), its update moves
// the entity being placed, and drag() runs that loop until a point is picked, a keyword
// or Enter is given, or the user cancels. Pointer samples equal to the one before are
// reported as kNoChange by the samplers, and update() is skipped for them.
#include <string>

#include "cadhost/AcArray.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcRxClass.h"
#include "cadhost/adsdef.h"

class AcDbEntity;
class AcDbObjectId;
class AcDbDimData;
typedef AcArray<AcDbDimData*> AcDbDimDataPtrArray;

class CADHOST_EXPORT AcEdJig : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  enum DragStatus {
    kModeless = -17,
    kNoChange = -6,
    kCancel = -4,
    kOther = -3,
    kNull = -1,
    kNormal = 0,
    kKW1 = 1,
    kKW2,
    kKW3,
    kKW4,
    kKW5,
    kKW6,
    kKW7,
    kKW8,
    kKW9,
  };
  enum UserInputControls {
    kGovernedByOrthoMode = 0x0001,
    kNullResponseAccepted = 0x0002,
    kDontEchoCancelForCtrlC = 0x0004,
    kDontUpdateLastPoint = 0x0008,
    kNoDwgLimitsChecking = 0x0010,
    kNoZeroResponseAccepted = 0x0020,
    kNoNegativeResponseAccepted = 0x0040,
    kAccept3dCoordinates = 0x0080,
    kAcceptMouseUpAsPoint = 0x0100,
    kAnyBlankTerminatesInput = 0x0200,
    kInitialBlankTerminatesInput = 0x0400,
    kAcceptOtherInputString = 0x0800,
  };
  enum CursorType {
    kNoSpecialCursor = -1,
    kCrosshair = 0,
    kRectCursor = 1,
    kRubberBand = 2,
    kNotRotated = 3,
    kTargetBox = 4,
    kRotatedCrosshair = 5,
    kCrosshairNoRotate = 6,
    kInvisible = 7,
    kEntitySelect = 8,
    kParallelogram = 9,
    kEntitySelectNoPersp = 10,
    kPkfirstOrGrips = 11,
    kCrosshairDashed = 12,
  };

  AcEdJig();
  ~AcEdJig() override;

  // Runs the jig; the status that ended it.
  DragStatus drag();
  virtual DragStatus sampler() = 0;
  virtual bool update() = 0;
  virtual AcDbEntity* entity() const = 0;
  // Dimensions a jig may show while it drags (none by default), and the value typed
  // into one of them (refused by default: the jig has none).
  virtual AcDbDimDataPtrArray* dimData(double dimScale);
  virtual Acad::ErrorStatus setDimValue(const AcDbDimData* dimData, double dimValue);
  // Adds entity() to the current space of the working database and closes it.
  AcDbObjectId append();

  // Inside sampler(): the sample as a world point (kNoChange when it equals the one
  // before), a distance or angle from the base point, or a typed string.
  DragStatus acquirePoint(AcGePoint3d& point);
  DragStatus acquirePoint(AcGePoint3d& point, const AcGePoint3d& basePoint);
  DragStatus acquireDist(double& distance);
  DragStatus acquireDist(double& distance, const AcGePoint3d& basePoint);
  DragStatus acquireAngle(double& angle);
  DragStatus acquireAngle(double& angle, const AcGePoint3d& basePoint);
  DragStatus acquireString(ACHAR* buffer, std::size_t bufLen = 133);

  const ACHAR* dispPrompt() const { return prompt_.c_str(); }
  void setDispPrompt(const ACHAR* prompt, ...);
  const ACHAR* keywordList() const { return keywords_.c_str(); }
  void setKeywordList(const ACHAR* list) { keywords_ = list ? list : ""; }
  UserInputControls userInputControls() const { return controls_; }
  void setUserInputControls(UserInputControls c) { controls_ = c; }
  void setUserInputControls(int c) { controls_ = static_cast<UserInputControls>(c); }
  CursorType specialCursorType() const { return cursor_; }
  void setSpecialCursorType(CursorType c) { cursor_ = c; }
  void setSpecialCursorType(int c) { cursor_ = static_cast<CursorType>(c); }

  // How many times update() ran in the last drag (for tests and the display).
  int updateCount() const { return updates_; }

 private:
  struct Pending;
  DragStatus Acquire(double* point, const double* base, int what, ACHAR* text, std::size_t textLen);
  std::string prompt_, keywords_;
  UserInputControls controls_ = static_cast<UserInputControls>(0);
  CursorType cursor_ = kCrosshair;
  Pending* pending_ = nullptr;
  bool havePrev_ = false;
  double prev_[3] = {0, 0, 0};
  int updates_ = 0;
};
