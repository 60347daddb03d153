#pragma once
// The jig that asks two corners of a rectangle, and the preview entity it drags.
#include <cstddef>
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcEdJig.h"
#include "cadhost/AcGePoint3d.h"

// Lives on the host's entity heap; draws the entities Create() gives (none here, so the
// host's cursor alone shows).
class QUORCADSTD_EXPORT CJigRectEnt : public AcDbEntity {
 public:
  CJigRectEnt() = default;
  ~CJigRectEnt() override;
  static void* operator new(std::size_t size);
  static void operator delete(void* p);

  bool subWorldDraw(AcGiWorldDraw* draw) override;
  AcArray<void*> Create() const;

  AcGePoint3d m_pt;
};

class QUORCADSTD_EXPORT CJigRect : public AcEdJig {
 public:
  CJigRect() = default;
  ~CJigRect() override;

  // Phase 0 asks the first corner, phase 1 the second; a status other than 0 at either
  // ends the jig with it. The preview entity lives for this call only.
  DragStatus doIt();

  DragStatus sampler() override;
  bool update() override;
  AcDbEntity* entity() const override;

  AcGePoint3d m_ptFirst;
  AcGePoint3d m_ptSecond;
  CJigRectEnt* m_pEnt = nullptr;
  std::string m_sPrompt;
  std::string m_sKeywords;  // handed to the host unchanged
  int m_nPhase = 0;
};
