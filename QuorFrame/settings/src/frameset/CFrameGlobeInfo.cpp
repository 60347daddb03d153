/*
 * Provides the one frame settings object, built on the first FrameGlobeInfo() call, and the path
 * of its Frame.ini file.
 */
#include "QuorFrame/CFrameGlobeInfo.h"

#include "QuorStd/CSTDGlobeInfo.h"

CFrameGlobeInfo::CFrameGlobeInfo() {
  m_cellText.Reset();
  m_previewItem.Reset();
}

CFrameGlobeInfo::~CFrameGlobeInfo() = default;

std::string CFrameGlobeInfo::GetSettFile() const {
  return STDGlobeInfo()->GetLocaPath() + "Frame.ini";
}

CFrameGlobeInfo* FrameGlobeInfo() {
  static CFrameGlobeInfo info;
  return &info;
}
