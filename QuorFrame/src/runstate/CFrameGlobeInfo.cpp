/*
 * Gives the process one shared settings object, built on first use, and the path of Frame.ini.
 */
#include "QuorFrame/CFrameGlobeInfo.h"

#include "QuorStd/CSTDGlobeInfo.h"

CFrameGlobeInfo::CFrameGlobeInfo() = default;
CFrameGlobeInfo::~CFrameGlobeInfo() = default;

std::string CFrameGlobeInfo::GetSettFile() const { return STDGlobeInfo()->GetLocaPath() + "Frame.ini"; }

CFrameGlobeInfo* FrameGlobeInfo() {
  static CFrameGlobeInfo info;
  return &info;
}
