#pragma once
// The jig that asks one point, and the preview entity it drags.
#include <cstddef>
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcEdJig.h"
#include "cadhost/AcGePoint3d.h"

// Lives on the host's entity heap; draws the entities Create() gives (none here).
class QUORCADSTD_EXPORT CJigSelectEnt : public AcDbEntity {
 public:
  CJigSelectEnt() = default;
  ~CJigSelectEnt() override;
  static void* operator new(std::size_t size);
  static void operator delete(void* p);

  bool subWorldDraw(AcGiWorldDraw* draw) override;
  AcArray<void*> Create() const;

  AcGePoint3d m_pt1;
  AcGePoint3d m_pt2;
};

class QUORCADSTD_EXPORT CJigSelect : public AcEdJig {
 public:
  CJigSelect() = default;
  ~CJigSelect() override;

  // One drag; the preview entity lives for this call only.
  DragStatus doIt();

  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override;

  AcGePoint3d m_pt;
  CJigSelectEnt* m_pEnt = nullptr;
  std::string m_sPrompt;
  int m_nPhase = 0;
};
